// "Farb-Tabelle" and "Graphik - Voreinstellungen": heights shown per row,
// the check of falling numbers, storing and saving, the group defaults and
// what OK and Cancel write back.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/units.h"
#include "maps/color_table_doc.h"
#include "maps/ui/color_dialog.h"
#include "maps/ui/elev_color_dialog.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"

namespace {

TEST(ElevColorDialog, HeightsFollowNumbersAndUnit) {
    CElevColorDoc sea(CElevColorDoc::kSeaLevel);
    sea.SetUnit(DIM_METER);
    CElevColorDialog d(sea);
    const auto& c = d.GetControls();
    EXPECT_EQ(c.heading->text().toStdString(), "Höhenangaben relativ zur Meereshöhe in: ");
    EXPECT_EQ(c.height[0]->text().toStdString(), "Weltmeere");
    // In metres, because the unit was set on the document before the dialog was built.
    EXPECT_EQ(c.height[2]->text().toStdString(), "125");  // number 5
    c.number[2]->setText("10");
    EXPECT_EQ(c.height[2]->text().toStdString(), "283");  // (80000-8000)/254
    c.unit->setCurrentIndex(0);                             // feet
    // The same height in feet: 283 m / 0.3048 is about 928.
    EXPECT_EQ(c.height[2]->text().toStdString(), "928");

    CElevColorDoc flight(CElevColorDoc::kFlightAltitude);
    flight.SetUnit(DIM_METER);
    CElevColorDialog f(flight);
    // The flight-altitude table labels its heights relative to the current flight altitude instead
    // of sea level.
    EXPECT_EQ(f.GetControls().height[0]->text().toStdString(), "akt. Flughöhe -4000");
    EXPECT_EQ(f.GetControls().height[4]->text().toStdString(), "akt. Flughöhe + 0");  // number 128
}

TEST(ElevColorDialog, FallingNumbersAreRefusedAndOkSavesAtOnce) {
    TempDir dir;
    ScriptedPrompt prompt;
    CElevColorDoc sea(CElevColorDoc::kSeaLevel);
    sea.SetPrompt(prompt);
    sea.SetPathName(dir.file("SeaElev.ctb"));
    CElevColorDialog d(sea);
    d.SetPrompt(prompt);
    d.SetColourChooser([](Colour, QWidget*) { return std::optional<Colour>(MakeRgb(1, 2, 3)); });
    const auto& c = d.GetControls();
    c.number[3]->setText("4");  // below row 3's 5
    d.accept();
    // The message counts rows from 1, so index 3 appears as the 4th colour number and is compared
    // with row 2's 5.
    EXPECT_TRUE(prompt.WasShown("Die 4. Farbnummer (4) darf nicht kleiner als 5 sein!"));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(sea.Points(), CElevColorDoc::DefaultPoints(CElevColorDoc::kSeaLevel));
    // A refused accept writes nothing back and saves no file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(sea.GetPathName())));

    c.number[3]->setText("20");
    c.colour[3]->ChangeButton()->click();
    // Index 1 is metres; index 0 is feet, as the first test shows.
    c.unit->setCurrentIndex(1);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    int number = 0;
    EXPECT_EQ(sea.GetControlPoint(3, number), MakeRgb(1, 2, 3));
    EXPECT_EQ(number, 20);
    EXPECT_EQ(sea.GetUnit(), DIM_METER);
    // Accept saves at once, so the document is no longer modified and the file reads back with
    // equal points.
    EXPECT_FALSE(sea.IsModified());
    CElevColorDoc back(CElevColorDoc::kSeaLevel);
    ASSERT_TRUE(back.OnOpenDocument(sea.GetPathName()));
    EXPECT_EQ(back.Points(), sea.Points());
}

TEST(ElevColorDialog, DefaultsAndCancel) {
    CElevColorDoc flight(CElevColorDoc::kFlightAltitude);
    // Rows 0 to 2 come from the three-row table and row 3 from the defaults, which explains 126
    // after 170.
    flight.NewTable(3);  // fewer rows than the dialog: the rest come from the defaults
    const auto before = flight.Points();
    CElevColorDialog d(flight);
    const auto& c = d.GetControls();
    EXPECT_EQ(c.number[0]->text(), "0");
    EXPECT_EQ(c.number[2]->text(), "170");
    EXPECT_EQ(c.number[3]->text(), "126");
    c.defaults->click();
    // The defaults button changes the controls only; reject then leaves the document's points as
    // they were.
    EXPECT_EQ(c.number[2]->text(), "124");
    d.reject();
    EXPECT_EQ(flight.Points(), before);
}

TEST(ColorDialog, GroupDefaultsOkAndCancel) {
    CColorDoc colours;
    colours.m_crRoute = MakeRgb(1, 1, 1);
    colours.m_nRouteWidth = 30;
    colours.m_crScanText = MakeRgb(9, 9, 9);
    CElevColorDoc sea(CElevColorDoc::kSeaLevel), flight(CElevColorDoc::kFlightAltitude);
    {
        CColorDialog d(colours, &sea, &flight);
        d.SetColourChooser([](Colour, QWidget*) { return std::optional<Colour>(MakeRgb(7, 8, 9)); });
        const auto& c = d.GetControls();
        EXPECT_EQ(c.routeWidth->text(), "30");
        c.bearing->ChangeButton()->click();
        c.reliefSea->setChecked(false);
        d.reject();
        // Cancel writes back nothing: the chosen bearing colour and the unchecked sea relief are
        // both dropped.
        EXPECT_EQ(colours.m_crBearing, MakeRgb(255, 0, 0));
        EXPECT_EQ(colours.m_bReliefSea, 1);
    }
    ScriptedPrompt prompt;
    CColorDialog d(colours, &sea, &flight);
    d.SetPrompt(prompt);
    d.SetColourChooser([](Colour, QWidget*) { return std::optional<Colour>(MakeRgb(7, 8, 9)); });
    const auto& c = d.GetControls();
    c.scanBearing->ChangeButton()->click();
    c.scanBearingWidth->setText("12");
    // Resets the route width to 10 but keeps the scan bearing width of 12, which is outside that
    // group.
    c.vectorDefaults->click();  // the drawn map's group only
    EXPECT_EQ(c.routeWidth->text(), "10");
    EXPECT_EQ(c.scanBearingWidth->text(), "12");
    c.reliefFlight->setChecked(false);
    c.routeWidth->setText("0");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Rejected);  // a width of 0 is refused
    // The refused width produced exactly one message.
    EXPECT_EQ(prompt.Shown().size(), 1u);
    c.routeWidth->setText("15");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The route colour was reset by the group defaults, while the scan text colour outside that
    // group keeps its 9, 9, 9.
    EXPECT_EQ(colours.m_crRoute, MakeRgb(255, 0, 255));
    EXPECT_EQ(colours.m_nRouteWidth, 15);
    EXPECT_EQ(colours.m_crScanBearing, MakeRgb(7, 8, 9));
    EXPECT_EQ(colours.m_nScanBearingWidth, 12);
    EXPECT_EQ(colours.m_crScanText, MakeRgb(9, 9, 9));
    EXPECT_EQ(colours.m_bReliefFlight, 0);
    EXPECT_EQ(colours.m_bReliefSea, 1);
}

}  // namespace
