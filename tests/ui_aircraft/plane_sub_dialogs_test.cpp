/*
 * Drives the sub-dialogs of an aircraft: the runway table, the flight-plan block and the tanks.
 * Each dialog edits the CPlane it is given only on accept; a refused field puts up one message,
 * takes the focus and keeps the dialog open with the aircraft untouched, while reject leaves it as
 * it was. Values are read in the units the selectors show, empty table entries stay marked as not
 * given, and fields left alone keep the exact float they had, even when the field shows it
 * rounded.
 */
#include "aircraft/ui/plane_sub_dialogs.h"
#include "aircraft/ui/load_tanks_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "support/plane_fixtures.h"
#include "platform/scripted_prompt.h"
#include "shell/app_globals.h"

namespace {

using RunwayControls = CPlaneRunwayDialog::Controls;

TEST(PlaneRunwayDialog, ChecksEachFieldOfTheTableAndKeepsMissingValuesMissing) {
    ScriptedPrompt prompt;
    PromptScope scope(prompt);
    const CPlane before = samplePlane();
    CPlane plane = before;
    CPlaneRunwayDialog d(plane);
    d.SetPrompt(prompt);
    d.show();
    const RunwayControls& c = d.GetControls();
    // The fields show the values of the sample aircraft; takeOff and landing hold two rows, index
    // 0 and index 1.
    EXPECT_EQ(c.takeOff[0].mass->text(), "1111");
    EXPECT_EQ(c.takeOff[1].roll->text(), "220");
    EXPECT_EQ(c.landing[0].roll->text(), "");  // not given
    EXPECT_EQ(c.landing[1].obstacle->text(), "");

    struct Case {
        const char* what;
        QLineEdit* field;
        const char* text;
        // For an empty field the message carries no value, so a word of the request text is looked
        // for instead.
        const char* shownValue;  // part of the message
    };
    const Case cases[] = {
        {"max mass below 100 kg", c.takeOff[0].mass, "99", "99"},
        {"max obstacle distance missing", c.takeOff[0].obstacle, "", "Bitte"},
        {"landing max obstacle missing", c.landing[0].obstacle, "", "Bitte"},
        {"take-off min roll below 50 m", c.takeOff[1].roll, "49", "49"},
        {"landing min roll below 5 m", c.landing[1].roll, "4", "4"},
        {"min mass above 15000 kg", c.landing[1].mass, "15001", "15001"},
        {"roll beyond 5000 m", c.landing[0].roll, "5001", "5001"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        prompt.Clear();
        const QString old = k.field->text();
        // Each case puts one bad value into a table that is otherwise valid.
        k.field->setText(QString::fromUtf8(k.text));
        d.accept();
        ASSERT_EQ(prompt.Texts().size(), 1u);
        EXPECT_NE(prompt.Texts()[0].find(k.shownValue), std::string::npos) << prompt.Texts()[0];
        EXPECT_EQ(d.focusWidget(), k.field);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(plane, before);
        // The old text goes back so that the next case has only its own bad field.
        k.field->setText(old);
    }

    // A landing roll of 5 m at the low mass is allowed; the rolls left empty
    // stay "not given".
    prompt.Clear();
    // The landing roll at the low mass has 5 m as its lower bound: 4 was refused above and 5
    // passes.
    c.landing[1].roll->setText("5");
    d.accept();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(prompt.Texts().empty());
    EXPECT_EQ(plane.m_Landing.m_fRoll[1], 5.0f);
    // The landing roll left empty is stored as kDistanceNotGiven and not as zero.
    EXPECT_EQ(plane.m_Landing.m_fRoll[0], CPlane::kDistanceNotGiven);
    EXPECT_EQ(plane.m_Landing.m_fMass, before.m_Landing.m_fMass);

    // Values are read in the units the selectors show, and stored with them.
    CPlaneRunwayDialog feet(plane);
    feet.SetPrompt(prompt);
    feet.show();
    CDimDialog::SelectUnit(feet.GetControls().lengthUnit, DIM_FEET);
    CDimDialog::SelectUnit(feet.GetControls().massUnit, DIM_POUNDS);
    feet.GetControls().takeOff[0].obstacle->setText("1700");
    feet.GetControls().landing[1].roll->setText("20");
    feet.accept();
    ASSERT_TRUE(prompt.Texts().empty()) << prompt.Texts()[0];
    EXPECT_EQ(plane.m_nTableLengthUnit, DIM_FEET);
    EXPECT_EQ(plane.m_nTableMassUnit, DIM_POUNDS);
    // Stored as typed together with the units, so 1700 stays 1700 in feet and is not converted.
    EXPECT_EQ(plane.m_TakeOff.m_fObstacle[0], 1700.0f);
    EXPECT_EQ(plane.m_Landing.m_fRoll[1], 20.0f);
}

TEST(PlaneFlightPlanDialog, OkWritesTheBlockAndCancelLeavesIt) {
    ScriptedPrompt prompt;
    PromptScope scope(prompt);
    const CPlane before = samplePlane();
    CPlane plane = before;
    {
        // Built in its own scope: the edits below are rejected and must leave the aircraft equal
        // to before.
        CPlaneFlightPlanDialog d(plane);
        d.SetPrompt(prompt);
        d.show();
        const auto& c = d.GetControls();
        EXPECT_EQ(c.ident->text(), "DEFGH");
        EXPECT_EQ(c.transponder->currentText(), "C");
        EXPECT_TRUE(c.vhf->isChecked());
        EXPECT_FALSE(c.uhf->isChecked());
        c.ident->setText("DEFGHIJ");
        c.markings->setText(QString::fromUtf8("blau/weiß"));
        // The transponder choice is stored as its index, 2.
        c.transponder->setCurrentIndex(2);
        c.uhf->setChecked(true);
        d.reject();
    }
    EXPECT_EQ(plane, before);

    CPlaneFlightPlanDialog d(plane);

    d.SetPrompt(prompt);
    d.show();
    const auto& c = d.GetControls();
    c.ident->setText("DEFGHIJ");
    c.markings->setText(QString::fromUtf8("blau/weiß"));
    c.transponder->setCurrentIndex(2);
    c.uhf->setChecked(true);
    d.accept();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(plane.m_FlightPlan.m_strIdent, "DEFGHIJ");
    EXPECT_EQ(plane.m_FlightPlan.m_strMarkings, "blau/weiß");
    EXPECT_EQ(plane.m_FlightPlan.m_nTransponder, 2);
    EXPECT_EQ(plane.m_FlightPlan.m_bRadioUhf, 1);
    // The type was not edited and keeps its value.
    EXPECT_EQ(plane.m_FlightPlan.m_strType, "C172");
    EXPECT_TRUE(prompt.Texts().empty());
}

// Floats finer than their field shows (a tank of 50.5 l, a mass of
// 1042.4 kg) keep their value when the dialog is confirmed after another
// field was changed.
TEST(PlaneSubDialogs, UnchangedFieldsKeepTheirExactValue) {
    ScriptedPrompt prompt;
    PromptScope scope(prompt);
    CPlane plane = samplePlane();
    plane.m_TakeOff.m_fMass[0] = 1042.4f;
    plane.m_TakeOff.m_fRoll[1] = 220.6f;
    plane.m_fTankUsable[0] = 50.5f;
    plane.m_fTankUnusable[1] = 1.5f;
    {
        CPlaneRunwayDialog d(plane);
        d.SetPrompt(prompt);
        d.show();
        // 1042.4 kg is shown rounded to 1042; only the field for index 1 is edited.
        EXPECT_EQ(d.GetControls().takeOff[0].mass->text(), "1042");
        d.GetControls().takeOff[1].mass->setText("850");
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(plane.m_TakeOff.m_fMass[0], 1042.4f);
    EXPECT_EQ(plane.m_TakeOff.m_fRoll[1], 220.6f);
    EXPECT_EQ(plane.m_TakeOff.m_fMass[1], 850.0f);
    {
        CLoadTanksDialog d(plane);
        d.SetPrompt(prompt);
        d.show();
        // The 50.5 l tank is shown as 50, and only the arm of tank 1 is changed.
        EXPECT_EQ(d.GetControls().usable[0]->text(), "50");
        d.GetControls().arm[1]->setText("1.30");
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(plane.m_fTankUsable[0], 50.5f);
    EXPECT_EQ(plane.m_fTankUnusable[1], 1.5f);
    EXPECT_EQ(plane.m_fTankArm[1], 1.3f);
    EXPECT_TRUE(prompt.Texts().empty());
}

}  // namespace
