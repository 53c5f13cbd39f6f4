// The route editor's windows over their model: typing into "Name:",
// the buttons, and the position, bearing and waypoint dialogs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>

#include "route/ui/bearing_dialog.h"
#include "route/ui/position_dialogs.h"
#include "route/ui/route_edit_dialog.h"
#include "route/ui/waypoint_dialog.h"
#include "route_edit/route_edit_env.h"

namespace {

// Types `text` into the field key by key, as the user does.
void keyClicks(QLineEdit* edit, const QString& text) {
    // Each character is sent as its own press and release carrying the character as text, so the
    // field reacts to every key as it would to typing.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &release);
    }
}

class EditorWindow : public RouteEditEnv {
protected:
    // Each test starts from the demo data, which the name lookups rely on.
    void SetUp() override { loadDemo(); }
    CLocation demo(const char* name) {
        CLocation loc;
        // A failed lookup is reported with the name, and an empty location is returned.
        EXPECT_TRUE(settings.QuickFind().FindLocationByName(name, loc)) << name;
        return loc;
    }
};

TEST_F(EditorWindow, TypingAddingAndFinishingBuildTheRoute) {
    CRouteEditDlg dialog(route, settings, &dialogs);
    dialog.SetPrompt(prompt);
    dialog.show();
    const auto& c = dialog.GetControls();
    EXPECT_FALSE(c.change->isEnabled());  // the list is empty
    EXPECT_FALSE(c.ident->isEnabled());

    keyClicks(c.name, "Mainz F");
    // Mainz F completes to Mainz Finthen and selects the completed tail, so the next key would
    // replace it.
    EXPECT_EQ(c.name->text(), "Mainz Finthen");
    EXPECT_EQ(c.name->selectedText(), "inthen");
    EXPECT_GE(c.candidates->count(), 1);
    EXPECT_TRUE(c.ident->isEnabled());
    c.altitude->setText("2500");
    c.add->click();
    ASSERT_EQ(c.list->count(), 1);
    EXPECT_EQ(c.list->item(0)->text(), "Mainz Finthen");
    // The country label shows the model's text for the current entry.
    EXPECT_EQ(c.country->text(), QString::fromStdString(dialog.Model().CountryText()));

    // Selecting all first makes the typed ident replace the name instead of extending it.
    c.name->selectAll();
    keyClicks(c.name, "EDFE");
    c.add->click();
    ASSERT_EQ(c.list->count(), 2);
    // The new entry becomes the current row.
    EXPECT_EQ(c.list->currentRow(), 1);

    // Bad input: the message, the focus on the field, the list as it was.
    c.altitude->setText("hoch");
    c.change->click();
    EXPECT_EQ(prompt.Shown().back().text.rfind("Bitte geben Sie eine ganze Zahl", 0), 0u);
    EXPECT_EQ(dialog.Model().List()[1].GetPlannedAltitude(), 2500);
    EXPECT_EQ(c.altitude->selectedText(), "hoch");  // the field is selected for correction

    c.altitude->setText("3000");
    c.list->setCurrentRow(0);  // stores the fields into EDFE first
    // The altitude typed for row 1 is stored only when the selection moves away.
    EXPECT_EQ(dialog.Model().List()[1].GetPlannedAltitude(), 3000);
    c.remove->click();
    EXPECT_EQ(c.list->count(), 1);
    c.done->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting the dialog leaves the route alone; it changes only when Apply is called.
    ASSERT_TRUE(dialog.Model().Apply());
    ASSERT_EQ(route.GetCount(), 1);
    // The first entry was removed, leaving the one added by its ident.
    EXPECT_EQ(route.GetWayPoint(0).ShownText(), "EDFE");
}

TEST_F(EditorWindow, CancelLeavesTheRouteAlone) {
    route.Append(CWayPoint(demo("Mainz Finthen")));
    route.SetModifiedFlag(false);
    CRouteEditDlg dialog(route, settings, &dialogs);
    // Removing in the dialog and then cancelling must leave the route's count and modified flag
    // untouched.
    dialog.GetControls().remove->click();
    dialog.GetControls().cancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(route.GetCount(), 1);
    EXPECT_FALSE(route.IsModified());
}

TEST_F(EditorWindow, RelativePositionOpenedAndConfirmedTenTimesDoesNotMoveThePoint) {
    std::vector<CWayPoint> list{CWayPoint(demo("Mainz Finthen")), CWayPoint(demo("Frankfurt-Egelsb."))};
    CLocation loc = demo("Frankfurt-Egelsb.");
    loc.Set(49.8765432, 8.3456789);
    const CLocation start = loc;
    // Each round opens the dialog on the current location and accepts with no edits; any rounding
    // on accept would add up over ten rounds and show as a changed coordinate.
    for (int i = 0; i < 10; ++i) {
        CRelPositionDlg dialog(loc, list, 0, 0);
        dialog.SetPrompt(prompt);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(loc.m_dLat, start.m_dLat);
    EXPECT_EQ(loc.m_dLon, start.m_dLon);

    // A bearing and distance entered do move it there.
    CRelPositionDlg dialog(loc, list, 0, 0);
    dialog.SetPrompt(prompt);
    dialog.BearingEdit()->setText("90");
    dialog.DistanceEdit()->setText("10");
    CDimDialog::SelectUnit(dialog.DistanceUnit(), DIM_NM);
    dialog.accept();
    // The expected point comes from the same function with the location's variation, so latitude
    // can be compared exactly; the distance check confirms 10 NM from the first list entry.
    const CLatLon expected = RelativeDestination(list[0], 90, loc.GetVariation(), 10, DIM_NM);
    EXPECT_DOUBLE_EQ(loc.m_dLat, expected.m_dLat);
    EXPECT_NEAR(list[0].GreatCircle(loc).distance, 10.0, 1e-6);
}

TEST_F(EditorWindow, AbsolutePositionRefusesBadInputAndKeepsTheLocation) {
    CLocation loc = demo("Mainz Finthen");
    const CLocation start = loc;
    CAbsPositionDlg dialog(loc, 0);
    dialog.SetPrompt(prompt);
    EXPECT_TRUE(dialog.ShowsRunwayDirection());
    // Not a number, so the dialog stays open, shows a message and leaves the location.
    dialog.LatitudeEdit()->setText("4x 12");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(prompt.Shown().empty());
    EXPECT_TRUE(loc == start);
    dialog.LatitudeEdit()->setText("50 1 0 N");
    // A valid latitude with an elevation of 20000 is refused with exactly one message, still
    // before the location changes.
    dialog.GetControls().elevation->setText("20000");
    // Cleared so the count below holds only this attempt's message.
    prompt.Clear();
    dialog.accept();
    EXPECT_EQ(prompt.Shown().size(), 1u);
    EXPECT_TRUE(loc == start);
    dialog.GetControls().elevation->setText("700");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Worked number: 50 1 0 N reads as 50 degrees, 1 minute, 0 seconds north, 50 + 1/60 ≈ 50.0167.
    EXPECT_NEAR(loc.m_dLat, 50.0 + 1.0 / 60.0, 1e-9);
    EXPECT_EQ(loc.Elevation(), 700);
    // The longitude was not edited and stays as loaded.
    EXPECT_EQ(loc.m_dLon, start.m_dLon);
}

TEST_F(EditorWindow, BearingsFromTheStationsInRange) {
    CWayPoint wp(demo("Frankfurt-Egelsb."));
    CBearingDlg dialog(wp, &settings.QuickFind(), DIM_NM);
    // The demo data must hold at least one station in range of this point.
    ASSERT_GE(dialog.Stations()->count(), 1);
    // Remove is offered only while the current line holds a bearing.
    EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
    dialog.Stations()->setCurrentRow(0);
    dialog.TakeBearing();
    EXPECT_TRUE(dialog.RemoveButton()->isEnabled());
    EXPECT_FALSE(dialog.BearingLine(0)->text().isEmpty());
    // Switching to the second line makes it the edited one, still empty, so remove turns off
    // again.
    dialog.SecondBearing()->click();
    EXPECT_EQ(dialog.Edited(), 1);
    EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
    EXPECT_FALSE(wp.GetBearing(0).IsSet());  // not before "&Fertig"
    dialog.accept();
    EXPECT_TRUE(wp.GetBearing(0).IsSet());
    // The stored bearing names the station taken from row 0.
    EXPECT_EQ(wp.GetBearing(0).m_strStation, dialog.Stations()->item(0)->text().toStdString());
}

TEST_F(EditorWindow, WaypointDialogStoresNameAndAltitudeOnlyWithAName) {
    CWayPoint wp(demo("Mainz Finthen"));
    {
        // Scoped so the first dialog is gone before the second opens on the same waypoint.
        CWaypointDlg dialog(wp);
        dialog.SetPrompt(prompt);
        dialog.NameEdit()->setText("Finthen");
        dialog.AltitudeEdit()->setText("2500");
        dialog.accept();
    }
    EXPECT_EQ(wp.GetName(), "Finthen");
    EXPECT_EQ(wp.GetPlannedAltitude(), 2500);
    CWaypointDlg dialog(wp);
    dialog.SetPrompt(prompt);
    dialog.NameEdit()->clear();
    dialog.AltitudeEdit()->setText("3000");
    dialog.accept();
    // With the name cleared the accept stores nothing, so the altitude stays 2500.
    EXPECT_EQ(wp.GetPlannedAltitude(), 2500);
}

}  // namespace
