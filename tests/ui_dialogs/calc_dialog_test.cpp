/*
 * Tests the calculation presets dialog against a CCalcDoc built on a manual clock in UTC, with a
 * scripted prompt that catches its messages. The dialog fills its fields from the document when it
 * is built. OK or accept() checks each field, reports the first refusal through the prompt and
 * focuses that field, and writes back only when every field passes. The defaults button writes the
 * flight date to the document at once but resets the other fields only in the dialog, so Cancel
 * keeps everything except the date.
 */
#include "core/ui/calc_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/clock.h"
#include "platform/scripted_prompt.h"
#include "support/scoped_time_zone.h"

namespace {

// A fixed "now" (2024-03-15 10:00 UTC) in UTC.
class CalcDialogTest : public ::testing::Test {
protected:
    // The time zone is fixed so that the day, month and year derived from the clock do not depend
    // on the machine.
    ScopedTimeZone tz_{"UTC"};
    ManualClock clock_{1710496800};
    // Records prompt messages instead of showing them; the tests read Texts() and clear it between
    // cases.
    ScriptedPrompt prompt_;
};

}  // namespace

TEST_F(CalcDialogTest, ShowsThePresetsAndOkStoresThem) {
    CCalcDoc calc(clock_);
    // The great-circle unit is set to km so that its selector is expected to show "km" while the
    // other selectors show their defaults.
    calc.m_nGreatCircleThresholdUnit = DIM_KM;
    calc.m_nGreatCircleThreshold = 1852;
    calc.m_nDetour = 4;
    // The dialog reads the document when it is built, so these presets must be set before this
    // line.
    CCalcDialog d(calc);
    d.SetPrompt(prompt_);
    const auto& c = d.GetControls();
    EXPECT_EQ(d.windowTitle(), "Berechnung - Voreinstellungen");
    EXPECT_EQ(c.day->text(), "15");
    EXPECT_EQ(c.month->text(), "3");
    EXPECT_EQ(c.year->text(), "2024");
    EXPECT_EQ(c.taxi->text(), "10");
    EXPECT_EQ(c.reserve->text(), "30");
    EXPECT_EQ(c.climb->text(), "1500");
    EXPECT_EQ(c.climbUnit->currentText(), "ft");
    EXPECT_EQ(c.greatCircle->text(), "1852");
    EXPECT_EQ(c.greatCircleUnit->currentText(), "km");
    EXPECT_EQ(c.autoRouteUnit->currentText(), "NM");
    EXPECT_EQ(c.cruise->text(), "4500");
    // A detour of 4 is shown as "small"; picking "large" stores 2 below, and the defaults'
    // "medium" stores 3 in the last test.
    EXPECT_TRUE(c.small->isChecked());

    c.day->setText("29");
    c.month->setText("2");
    c.year->setText("2028");
    c.taxi->setText("5");
    // Index 1 of the climb selector is m, which the DIM_METER check below shows.
    c.climbUnit->setCurrentIndex(1);  // m
    c.climb->setText("3048");
    c.autoRoute->setText("100");
    // Index 1 of the cruise selector also stores DIM_METER.
    c.cruiseUnit->setCurrentIndex(1);
    c.cruise->setText("1500");
    c.large->click();
    d.OkButton()->click();
    // 29.02.2028 is a leap day, so it is accepted without a message.
    EXPECT_TRUE(prompt_.Texts().empty());
    ASSERT_EQ(d.result(), QDialog::Accepted);
    const CCalcDoc::Date date = calc.GetFlightDate();
    EXPECT_EQ(date.day, 29);
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.year, 2028);
    EXPECT_EQ(calc.m_nTaxiTime, 5);
    EXPECT_EQ(calc.m_nClimbThreshold, 3048);
    EXPECT_EQ(calc.m_nClimbThresholdUnit, DIM_METER);
    EXPECT_EQ(calc.m_nAutoRouteThreshold, 100);
    EXPECT_EQ(calc.m_nCruiseAltitude, 1500);
    EXPECT_EQ(calc.m_nCruiseAltitudeUnit, DIM_METER);
    EXPECT_EQ(calc.m_nDetour, 2);
}

TEST_F(CalcDialogTest, RefusedEntriesKeepThePresets) {
    struct Case {
        // A pointer to a Controls member, so that one loop can spoil a different field in each
        // case.
        QLineEdit* CCalcDialog::Controls::*field;
        const char* text;
        int unitIndex;  // of the field's selector, -1: unchanged
        const char* message;
    } cases[] = {
        {&CCalcDialog::Controls::day, "31", -1, "Das Datum 31.02.2024 gibt es nicht!"},
        {&CCalcDialog::Controls::month, "13", -1, "Bitte geben Sie eine ganze Zahl zwischen 1 und 12 ein."},
        {&CCalcDialog::Controls::year, "2100", -1,
         "Bitte geben Sie eine ganze Zahl zwischen 1990 und 2099 ein."},
        {&CCalcDialog::Controls::approach, "-5", -1,
         "Bitte geben Sie eine ganze Zahl zwischen 0 und 32767 ein."},
        {&CCalcDialog::Controls::climb, "", -1, "Bitte geben Sie eine Höhe (in ft) ein!"},
        {&CCalcDialog::Controls::semicircle, "100", 1, "Die Höhe 100 sollte zwischen 152 und 1524 m liegen!"},
        {&CCalcDialog::Controls::greatCircle, "9261", 1,
         "Die Entfernung 9261 sollte zwischen 463 und 9260 km liegen!"},
        {&CCalcDialog::Controls::autoRoute, "zehn", 2, "Bitte geben Sie eine Entfernung (in stm) ein!"},
        {&CCalcDialog::Controls::cruise, "", -1, "Bitte geben Sie eine Höhe (in ft) ein!"},
    };
    for (const Case& c : cases) {
        CCalcDoc calc(clock_);
        CCalcDialog d(calc);
        d.SetPrompt(prompt_);
        const auto& ctl = d.GetControls();
        // Month 2 is set in every case, so day 31 gives the date 31.02.2024 refused in the first
        // case; the year stays at the preset 2024.
        ctl.month->setText("2");
        QLineEdit* edit = ctl.*c.field;
        edit->setText(c.text);
        if (c.unitIndex >= 0) {
            // Picks the selector that belongs to the edited field; only these three fields have a
            // unitIndex in the cases.
            QComboBox* unit = edit == ctl.semicircle    ? ctl.semicircleUnit
                              : edit == ctl.greatCircle ? ctl.greatCircleUnit
                                                        : ctl.autoRouteUnit;
            unit->setCurrentIndex(c.unitIndex);
        }
        // Taxi 7 is valid, so its absence from the document shows that a refusal writes nothing at
        // all.
        ctl.taxi->setText("7");
        prompt_.Clear();
        d.accept();
        EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{c.message});
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.focusWidget(), c.field == &CCalcDialog::Controls::day ? ctl.day : edit) << c.text;
        EXPECT_EQ(calc.GetFlightDate().month, 3);
        EXPECT_EQ(calc.m_nTaxiTime, 10);
        // The semicircle case sets its selector to index 1, yet the stored unit stays at feet.
        EXPECT_EQ(calc.m_nSemicircleThresholdUnit, DIM_FEET);
    }
}

TEST_F(CalcDialogTest, DefaultsResetTheDateAtOnceAndTheRestOnOk) {
    CCalcDoc calc(clock_);
    // A date other than the clock's, so that the reset done by the defaults button can be seen.
    ASSERT_TRUE(calc.SetFlightDate(1, 6, 2025));
    calc.m_nReserveTime = 45;
    calc.m_nGreatCircleThresholdUnit = DIM_KM;
    calc.m_nDetour = 2;
    {
        CCalcDialog d(calc);
        d.SetPrompt(prompt_);
        d.GetControls().taxi->setText("99");
        d.GetControls().defaults->click();
        // The date is written to the document on the click itself, before OK or Cancel.
        EXPECT_EQ(calc.m_tFlightDate, clock_.Now());  // at once
        EXPECT_EQ(d.GetControls().day->text(), "15");
        EXPECT_EQ(d.GetControls().taxi->text(), "10");
        EXPECT_EQ(d.GetControls().reserve->text(), "30");
        EXPECT_EQ(d.GetControls().greatCircleUnit->currentText(), "NM");
        EXPECT_TRUE(d.GetControls().medium->isChecked());
        // Cancel throws away the other defaults shown in the fields.
        d.CancelButton()->click();
    }
    // Cancelled: only the date has changed.
    EXPECT_EQ(calc.m_nReserveTime, 45);
    EXPECT_EQ(calc.m_nDetour, 2);
    {
        CCalcDialog d(calc);
        d.SetPrompt(prompt_);
        d.GetControls().defaults->click();
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(calc.m_nReserveTime, 30);
    EXPECT_EQ(calc.m_nGreatCircleThresholdUnit, DIM_NM);
    // Accepting after the defaults stores the default reserve of 30, NM for the great-circle unit
    // and the medium detour 3.
    EXPECT_EQ(calc.m_nDetour, 3);
    EXPECT_EQ(calc.GetFlightDate().day, 15);
}
