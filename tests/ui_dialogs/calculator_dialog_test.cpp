/*
 * Tests the unit calculator dialog. A value is entered, a unit is clicked as the given unit, and
 * then the sought radio plus a unit of the same quantity produce the result label. Clicking a
 * given unit enables only the matching unit buttons and the sought radio; going back to "given"
 * clears the labels and enables every unit again. Fuel conversions use a density from the radio
 * choice or a typed value, and a density of 0 is refused through the prompt when the next result
 * is computed.
 */
#include "core/ui/calculator_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/scripted_prompt.h"

TEST(CalculatorDialog, ConvertsAndRestrictsTheButtons) {
    CCalculatorDialog d;
    EXPECT_EQ(d.windowTitle(), "Rechner");
    EXPECT_TRUE(d.GivenRadio()->isChecked());
    EXPECT_FALSE(d.SoughtRadio()->isEnabled());
    EXPECT_TRUE(d.DensityRadio(CUnitCalculator::Avgas)->isChecked());
    EXPECT_EQ(d.DensityEdit()->text(), "0.72");

    d.ValueEdit()->setText("10");
    d.UnitButton("NM")->click();
    EXPECT_EQ(d.GivenLabel()->text(), "NM");
    EXPECT_TRUE(d.SoughtRadio()->isEnabled());
    EXPECT_TRUE(d.UnitButton("km")->isEnabled());
    for (const char* other : {"Kt", "Liter", "Pounds", "hPa", "Grad C"})
        EXPECT_FALSE(d.UnitButton(other)->isEnabled()) << other;

    d.SoughtRadio()->click();
    d.UnitButton("km")->click();
    // 10 NM times 1.852 gives 18.52, shown with six decimals.
    EXPECT_EQ(d.ResultLabel()->text(), "18.520000");
    EXPECT_EQ(d.SoughtLabel()->text(), "km");

    d.GivenRadio()->click();
    EXPECT_EQ(d.ResultLabel()->text(), "");
    EXPECT_EQ(d.GivenLabel()->text(), "");
    EXPECT_TRUE(d.UnitButton("Grad C")->isEnabled());
    EXPECT_FALSE(d.SoughtRadio()->isEnabled());
}

TEST(CalculatorDialog, DensityChoiceAndRefusal) {
    CCalculatorDialog d;
    d.show();
    d.ValueEdit()->setText("100");
    d.UnitButton("Liter")->click();
    d.SoughtRadio()->click();
    d.DensityRadio(CUnitCalculator::Oil)->click();
    EXPECT_EQ(d.DensityEdit()->text(), "0.9");
    d.UnitButton("kg")->click();
    // 100 litres at density 0.9 would be exactly 90; the six-decimal display shows the float
    // rounding as 89.999998.
    EXPECT_EQ(d.ResultLabel()->text(), "89.999998");

    // A typed density selects "Sonstiges"; 0 is refused at the next result.
    d.DensityEdit()->setText("0");
    // setText does not emit textEdited, so the signal is emitted by hand to act like typing.
    emit d.DensityEdit()->textEdited("0");
    EXPECT_TRUE(d.DensityRadio(CUnitCalculator::Other)->isChecked());
    EXPECT_EQ(d.ResultLabel()->text(), "");
    ScriptedPrompt prompt;
    d.SetPrompt(prompt);
    d.UnitButton("Pounds")->click();
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Bitte geben Sie eine Dichte größer als 0 ein!"});
    EXPECT_EQ(d.focusWidget(), d.DensityEdit());
    EXPECT_EQ(d.ResultLabel()->text(), "");

    d.DoneButton()->click();
    EXPECT_FALSE(d.isVisible());
}
