/*
 * Tests the CDimDialog base through a sample subclass that has one field of each kind the base
 * supports: values bound to units, a moment with both arm and mass units, a plain integer and a
 * latitude. The constructor creates the edits and unit selectors, binds each field to a member of
 * a Values struct owned by the caller, with its unit, required flag and range, and then ShowFields
 * fills the edits. On accept the base reads each field in the unit its selector shows and refuses
 * the first bad one through the prompt, with focus and selection on that field. It then calls
 * Validate and, if that passes, Apply; after any refusal the Values are as they were.
 */
#include "core/ui/dim_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <functional>

#include "platform/scripted_prompt.h"
#include "shell/app_globals.h"

namespace {

// A dialog with one field of each sort the base exchanges.
class SampleDialog : public CDimDialog {
public:
    // These defaults are what the dialog starts from; the tests compare against a copy to show
    // that refusals keep every value.
    struct Values {
        int32_t altitude = 4500;
        int16_t altitudeUnit = DIM_FEET;
        int16_t wind = 20;
        int16_t windUnit = DIM_KT;
        int32_t distance = 12;
        int16_t distanceUnit = DIM_NM;
        int16_t armUnit = DIM_METER;
        float arm = 1.25f;
        int16_t massUnit = DIM_KG;
        float moment = 50.0f;
        int32_t count = 2;
        double latitude = 50.0;
    };

    // v is held by reference, so accepted entries land in the caller's struct.
    explicit SampleDialog(Values& v) : CDimDialog(QStringLiteral("Probe")), v_(v) {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit** e : {&altitude, &wind, &distance, &arm, &moment, &count, &latitude}) {
            *e = NewEdit();
            layout->addWidget(*e);
        }
        altitudeUnit = NewUnitSelector(PARAM_ALTITUDE);
        windUnit = NewUnitSelector(PARAM_WIND);
        distanceUnit = NewUnitSelector(PARAM_DISTANCE);
        armUnit = NewUnitSelector(PARAM_ARM);
        massUnit = NewUnitSelector(PARAM_MASS);
        layout->addWidget(MakeOkCancelButtons());

        // Each selector is bound before its field, and the field's Unit() names that selector, so
        // entry and range are read in the selected unit.
        UnitSelector(altitudeUnit, v_.altitudeUnit);
        Field(altitude, FieldKind::Altitude, v_.altitude).Unit(altitudeUnit).Required().Range(-1000, 10000);
        UnitSelector(windUnit, v_.windUnit);
        Field(wind, FieldKind::WindSpeed, v_.wind).Unit(windUnit).Range(0, 99);
        UnitSelector(distanceUnit, v_.distanceUnit);
        // The range is 0 to 1 NM; with the selector on m, a later test checks against 0 to 1852.
        Field(distance, FieldKind::Distance, v_.distance).Unit(distanceUnit).Range(0, 1);
        UnitSelector(armUnit, v_.armUnit);
        Field(arm, FieldKind::Arm, v_.arm).Unit(armUnit).Range(0, 5);
        UnitSelector(massUnit, v_.massUnit);
        // The moment takes its length unit from the arm selector and its mass unit from the mass
        // selector, so the range 0 to 1000 m*kg is converted to both units, for example 86796.62
        // Inch*lbs or 2204.63 m*lbs.
        Field(moment, FieldKind::Moment, v_.moment).Unit(armUnit).MassUnit(massUnit).Range(0, 1000);
        Integer(count, v_.count).Range(1, 12);
        Latitude(latitude, v_.latitude);
        SetHelpText(altitude, QStringLiteral("Hilfe zur Höhe"));
        ShowFields();
    }

    // An optional extra check run by Validate; when it is unset, the fields alone decide.
    std::function<bool(SampleDialog&)> validate;
    // Counts the calls to Apply; the refusal tests expect it to stay at 0.
    int applied = 0;

    QLineEdit *altitude, *wind, *distance, *arm, *moment, *count, *latitude;
    QComboBox *altitudeUnit, *windUnit, *distanceUnit, *armUnit, *massUnit;

protected:
    bool Validate() override { return validate ? validate(*this) : true; }
    void Apply() override { ++applied; }

public:
    using CDimDialog::Fail;

private:
    Values& v_;
};

// Compares field by field, with floats compared exactly, because a refused OK must leave them
// untouched.
bool sameValues(const SampleDialog::Values& a, const SampleDialog::Values& b) {
    return a.altitude == b.altitude && a.altitudeUnit == b.altitudeUnit && a.wind == b.wind &&
           a.windUnit == b.windUnit && a.distance == b.distance && a.distanceUnit == b.distanceUnit &&
           a.armUnit == b.armUnit && a.arm == b.arm && a.massUnit == b.massUnit && a.moment == b.moment &&
           a.count == b.count && a.latitude == b.latitude;
}

// Fills every field with a valid entry, the wind in km/h and the moment in m*lbs.
void fillValid(SampleDialog& d) {
    d.altitude->setText("5000");
    // 99 kt is 183 km/h after rounding, so 183 is the top of the wind range in this unit.
    d.windUnit->setCurrentIndex(2);  // km/h
    d.wind->setText("183");
    d.distance->setText("1");
    // A comma as the decimal mark is accepted.
    d.arm->setText("1,5");
    d.massUnit->setCurrentIndex(1);  // lbs
    // 2204.6 stays below 2204.63 m*lbs, the converted upper limit.
    d.moment->setText("2204.6");
    d.count->setText("3");
    // "50 30 S" is read as -50.5: south is negative, and 30 minutes are half a degree.
    d.latitude->setText("50 30 S");
}

}  // namespace

TEST(DimDialog, ShowsValuesInTheirUnits) {
    SampleDialog::Values v;
    v.armUnit = DIM_INCH;
    // The arm marker of the unit means that no arm is given; it is shown as an empty field.
    v.arm = ArmMarker(DIM_INCH);  // no arm given
    SampleDialog d(v);
    EXPECT_EQ(d.altitude->text(), "4500");
    EXPECT_EQ(d.altitudeUnit->currentText(), "ft");
    EXPECT_EQ(d.windUnit->currentText(), "kt");
    EXPECT_EQ(d.armUnit->currentText(), "Inch");
    EXPECT_EQ(d.arm->text(), "");
    EXPECT_EQ(d.moment->text(), "50.00");
    // The latitude is shown as degrees, minutes, seconds and hemisphere in fixed-width columns.
    EXPECT_EQ(d.latitude->text(), " 50  0  0 N");
    EXPECT_EQ(d.OkButton()->text(), "OK");
    EXPECT_EQ(d.CancelButton()->text(), "Abbrechen");
}

TEST(DimDialog, OkReadsEveryFieldInTheUnitItsSelectorShows) {
    SampleDialog::Values v;
    SampleDialog d(v);
    fillValid(d);
    // No arm given while the selector shows Inch: the arm marker of Inch.
    d.armUnit->setCurrentIndex(2);
    d.arm->clear();
    // 86800 is above the limit, so this first accept is refused.
    d.moment->setText("86800");  // 0..1000 m*kg is 0..86796.62 Inch*lbs
    ScriptedPrompt prompt;
    d.SetPrompt(prompt);
    d.accept();
    ASSERT_EQ(prompt.Texts(),
              std::vector<std::string>{
                  "Das Drehmoment 86800.00 sollte zwischen 0.00 und 86796.62 Inchlbs liegen!"});
    d.moment->setText("86795");
    d.accept();
    // The second accept adds no message, because a moment of 86795 is in range.
    EXPECT_EQ(prompt.Texts().size(), 1u);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.applied, 1);
    // Values are stored in the selected units without conversion: the wind as 183 in km/h and the
    // moment in Inch*lbs.
    EXPECT_EQ(v.altitude, 5000);
    EXPECT_EQ(v.wind, 183);
    EXPECT_EQ(v.windUnit, DIM_KMH);
    EXPECT_EQ(v.armUnit, DIM_INCH);
    EXPECT_EQ(v.arm, 3897.0f);
    EXPECT_EQ(v.massUnit, DIM_POUNDS);
    EXPECT_EQ(v.moment, 86795.0f);
    EXPECT_EQ(v.count, 3);
    EXPECT_DOUBLE_EQ(v.latitude, -50.5);
}

TEST(DimDialog, RefusesTheFirstBadFieldAndKeepsEveryValue) {
    struct Case {
        QLineEdit* SampleDialog::*field;
        const char* text;
        const char* message;
    } cases[] = {
        {&SampleDialog::altitude, "", "Bitte geben Sie eine Höhe (in ft) ein!"},
        {&SampleDialog::altitude, "hoch", "Bitte geben Sie eine Höhe (in ft) ein!"},  // no number is no 0
        {&SampleDialog::altitude, "10001", "Die Höhe 10001 sollte zwischen -1000 und 10000 ft liegen!"},
        {&SampleDialog::wind, "184", "Die Windgeschwindigkeit 184 sollte zwischen 0 und 183 km/h liegen!"},
        {&SampleDialog::distance, "2", "Die Entfernung 2 sollte zwischen 0 und 1 NM liegen!"},
        {&SampleDialog::moment, "2205",
         "Das Drehmoment 2205.00 sollte zwischen 0.00 und 2204.63 mlbs liegen!"},
        {&SampleDialog::count, "13", "Bitte geben Sie eine ganze Zahl zwischen 1 und 12 ein."},
        {&SampleDialog::count, "", "Bitte geben Sie eine ganze Zahl ein."},
        {&SampleDialog::count, "99999999999", "Bitte geben Sie eine ganze Zahl zwischen 1 und 12 ein."},
        {&SampleDialog::latitude, "95 N", "Bitte geben Sie eine Zahl zwischen -90 und 90 ein."},
    };
    // Each case builds a new dialog, fills every field with a valid entry and then spoils one, so
    // the message names only that field.
    for (const Case& c : cases) {
        SampleDialog::Values v;
        const SampleDialog::Values before = v;
        SampleDialog d(v);
        d.show();
        fillValid(d);
        QLineEdit* edit = d.*c.field;
        edit->setText(c.text);
        ScriptedPrompt prompt;
        d.SetPrompt(prompt);
        d.OkButton()->click();
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(d.result(), QDialog::Rejected) << c.text;
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), edit) << c.text;
        // The refused text is selected, so typing replaces it.
        EXPECT_EQ(edit->selectedText(), c.text);
        EXPECT_EQ(d.applied, 0);
        EXPECT_TRUE(sameValues(v, before)) << c.text;
    }
}

TEST(DimDialog, SelectorWithoutTheUnitKeepsItAndChecksInIt) {
    SampleDialog::Values v;
    v.distanceUnit = DIM_METER;  // not offered for distances
    v.distance = 1500;
    SampleDialog d(v);
    // The selector shows no entry when the stored unit is not offered, yet SelectedUnit still
    // reports meters.
    EXPECT_EQ(d.distanceUnit->currentIndex(), -1);
    EXPECT_EQ(CDimDialog::SelectedUnit(d.distanceUnit), DIM_METER);
    fillValid(d);
    d.distance->setText("2000");
    ScriptedPrompt prompt;
    d.SetPrompt(prompt);
    d.accept();
    EXPECT_EQ(prompt.Texts(),
              std::vector<std::string>{"Die Entfernung 2000 sollte zwischen 0 und 1852 m liegen!"});
    // 1852 m is the 1 NM limit converted to meters, so it is accepted and stored in meters.
    d.distance->setText("1852");
    d.accept();
    EXPECT_EQ(v.distance, 1852);
    EXPECT_EQ(v.distanceUnit, DIM_METER);
}

TEST(DimDialog, RefusalAfterTheFieldsUndoesTheirValues) {
    SampleDialog::Values v;
    const SampleDialog::Values before = v;
    SampleDialog d(v);
    fillValid(d);
    // Validate runs after the fields have been read into v, hence the altitude check inside it;
    // Fail shows the message, focuses count and returns false.
    d.validate = [&v](SampleDialog& dlg) {
        EXPECT_EQ(v.altitude, 5000);  // the checks see the new values
        return dlg.Fail(dlg.count, "Zu viele.");
    };
    ScriptedPrompt prompt;
    d.SetPrompt(prompt);
    d.accept();
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Zu viele."});
    EXPECT_EQ(d.focusWidget(), d.count);
    // The values written before Validate failed have been restored.
    EXPECT_TRUE(sameValues(v, before));
    EXPECT_EQ(d.applied, 0);

    d.reject();  // "Abbrechen" reads nothing
    EXPECT_TRUE(sameValues(v, before));
}

TEST(DimDialog, F1ShowsTheHelpOfTheFocusedControl) {
    SampleDialog::Values v;
    SampleDialog d(v);
    d.show();
    QApplication::setActiveWindow(&d);
    d.altitude->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(d.altitude, &f1);
    QWidget* popup = nullptr;
    // Any visible top-level widget other than the dialog counts as the help popup.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w != &d) popup = w;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(CDimDialog::ContextHelpText(d.altitude), "Hilfe zur Höhe");
    EXPECT_EQ(CDimDialog::ContextHelpText(d.wind), "");
    // Hides the popup so that it does not remain open for later tests.
    QWhatsThis::hideText();
}
