// The flight log's page in the main window: it follows the documents it
// computes with, shows its warnings once per change of the route, and the
// "Anhang" dialog.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "shell/app_views.h"
#include "shell/ui/command_registry.h"
#include "shell/document_set.h"
#include "shell/ui/main_frame_views.h"
#include "shell/ui/view_commands.h"
#include "support/temp_dir.h"
#include "course_env.h"
#include "views/course_view.h"
#include "views/ui/appendix_dialog.h"
#include "views/ui/course_view_page.h"
#include "views/ui/text_view_commands.h"
#include "views/ui/text_view_widget.h"

namespace {

class CoursePage : public CourseEnv {
protected:
    // The warnings a visible page shows come after the update, from the
    // event loop.
    void settle() {
        // Events are processed a few times so that warnings posted after an update are shown
        // before the checks.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
};

TEST_F(CoursePage, RecomputesOnEveryChangeAndWarnsOncePerRouteChange) {
    // The planned 2500 ft is only 500 ft above the 2000 ft elevation, which gives the safety
    // warning for this point.
    CWayPoint low = wayPoint("Hügel", 50, 8.5, 2500);
    low.SetElevation(2000);
    low.SetElevationUnit(DIM_FEET);
    route.Append(wayPoint("A", 50, 8, 1000));
    route.Append(low);
    route.Append(wayPoint("B", 50, 9, 2500));
    const std::string warning = "Die Sicherheitsmindesthöhe wird über »Hügel« nicht eingehalten!";

    ViewPage page = MakeCourseViewPage(documents(), nullptr);
    // The page's widget has no parent, so the test owns it and deletes it at the end.
    std::unique_ptr<QWidget> window(page.widget);
    auto* widget = qobject_cast<TextViewWidget*>(page.widget);
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(dynamic_cast<CCourseView*>(&widget->View()), nullptr);
    widget->resize(600, 400);
    widget->show();
    settle();
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{warning});

    // New weather: the winds are computed again, the warning is not repeated.
    met.SetLayerWind(1, 300, 30);
    // A weather update recomputes the winds but is not a route change, so the count stays at one
    // warning.
    met.UpdateAllViews();
    settle();
    EXPECT_EQ(route.GetWayPoint(2).GetWindDirection(), 300);
    EXPECT_EQ(prompt.Texts().size(), 1u);

    // A change of the route shows it again.
    route.UpdateAllViews();
    settle();
    EXPECT_EQ(prompt.Texts().size(), 2u);

    // A new aircraft is computed with at once.
    CPlane faster = courseTestPlane();
    faster.m_fCruiseSpeed = 140;
    planes.CopyFrom({faster});
    planes.SelectByName("D-EPDF");
    // Checked without settle: the aircraft's 140 kt are used as soon as the update returns.
    planes.UpdateAllViews();
    EXPECT_EQ(route.GetWayPoint(1).GetTrueAirspeed(), 140);

    // The page prints, previews and copies.
    for (int command : {kPrintCommand, kPrintPreviewCommand, kCopyCommand}) {
        ASSERT_TRUE(page.state(command).has_value());
        EXPECT_TRUE(page.state(command)->enabled);
    }
    // A command the page does not handle gives no state at all, not a disabled one.
    EXPECT_FALSE(page.state(32880).has_value());
}

TEST_F(CoursePage, RegistersTheFirstViewAndTheAppendixCommand) {
    TempDir dir;
    CDocumentSet set(dir.path());
    // The factory registry is global, so it is cleared before and after to keep other tests'
    // registrations out.
    ClearViewFactories();
    RegisterCourseView();
    RegisterAppendixCommand(set);
    const ViewFactory factory = FindViewFactory(VIEW_COURSE);
    ASSERT_TRUE(factory);
    // The factory is called without a parent, so this test owns the widget it returns.
    ViewPage page = factory(nullptr);
    std::unique_ptr<QWidget> window(page.widget);
    EXPECT_NE(qobject_cast<TextViewWidget*>(page.widget), nullptr);
    EXPECT_TRUE(theCommands().Has(kAppendixCommand));
    ClearViewFactories();
}

// ---- "Anhang" ------------------------------------------------------------------------------------------

TEST_F(CoursePage, AppendixDialogEnablesTextsWithTheirBoxesAndStoresOnOk) {
    appendix.m_bWithFuel = 1;
    // Only the box of text 1 is on, so only that text field starts enabled.
    appendix.m_bWithText[1] = 1;
    appendix.SetText(1, "Zweiter Text");
    appendix.SetText(2, "bleibt");
    CAppendixDialog dialog(appendix);
    dialog.SetPrompt(prompt);
    const auto& c = dialog.GetControls();
    EXPECT_FALSE(c.winds->isChecked());
    EXPECT_TRUE(c.fuel->isChecked());
    EXPECT_FALSE(c.text[0]->isEnabled());
    EXPECT_TRUE(c.text[1]->isEnabled());
    EXPECT_FALSE(c.text[2]->isEnabled());
    EXPECT_EQ(c.text[1]->text().toStdString(), "Zweiter Text");
    // Each text field takes at most 80 characters.
    EXPECT_EQ(c.text[0]->maxLength(), 80);

    // Ticking a box enables its text field at once, and unticking disables it.
    c.withText[0]->setChecked(true);
    EXPECT_TRUE(c.text[0]->isEnabled());
    c.text[0]->setText(QString::fromUtf8("Frequenz Türme: 118,5"));
    c.winds->setChecked(true);
    c.withText[1]->setChecked(false);
    EXPECT_FALSE(c.text[1]->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(appendix.m_bWithWinds, 1);
    EXPECT_EQ(appendix.m_bWithFuel, 1);
    EXPECT_EQ(appendix.m_bWithSunset, 0);
    EXPECT_EQ(appendix.m_bWithText[0], 1);
    EXPECT_EQ(appendix.m_bWithText[1], 0);
    EXPECT_EQ(appendix.GetText(0), "Frequenz Türme: 118,5");
    EXPECT_EQ(appendix.GetText(1), "Zweiter Text");  // kept while its box is off
    // The appendix counts as on here, with winds, fuel and text 0 selected.
    EXPECT_TRUE(appendix.IsOn());
}

TEST_F(CoursePage, AppendixDialogCancelChangesNothing) {
    CAppendixDialog dialog(appendix);
    dialog.SetPrompt(prompt);
    dialog.GetControls().sunset->setChecked(true);
    dialog.GetControls().withText[2]->setChecked(true);
    dialog.GetControls().text[2]->setText("neu");
    // Reject drops the ticked sunset box and the typed text, so the appendix stays off and text 2
    // stays empty.
    dialog.reject();
    EXPECT_FALSE(appendix.IsOn());
    EXPECT_EQ(appendix.GetText(2), "");
}

}  // namespace
