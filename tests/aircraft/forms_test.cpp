/*
 * Checks the plane and meteorology form helpers. PlaneToForm and MetToForm turn a record into
 * field texts, and StorePlaneForm and StoreMetForm read the texts back, returning a check that is
 * false on refusal and names the field and its message. The tests trace round trips, unit mapping
 * and rounding, and show that a refused form leaves the record exactly as it was. They also cover
 * how AddPlane, ChangePlane and RemovePlane keep a name-ordered list without duplicates and return
 * the next selection.
 */
#include <gtest/gtest.h>

#include <functional>

#include "aircraft/met_form.h"
#include "aircraft/plane_form.h"
#include "support/plane_fixtures.h"

namespace {

TEST(PlaneForm, StoringTheShownFieldsKeepsTheAircraft) {
    const CPlane p = samplePlane();
    CPlane stored = p;
    const PlaneFormCheck check = StorePlaneForm(PlaneToForm(p), stored);
    ASSERT_TRUE(check) << check.message;
    // A form stored unedited must reproduce the aircraft exactly, so showing and reading back
    // loses nothing.
    EXPECT_EQ(stored, p);
    // The moment unit label is built from the arm unit and the mass unit, here metres and
    // kilograms.
    EXPECT_EQ(MomentUnitLabel(DIM_METER, DIM_KG), "mkg");
}

TEST(PlaneForm, StoresUnitsWholeSpeedsAndFlowsToOneDecimal) {
    CPlane p = samplePlane();
    PlaneForm f = PlaneToForm(p);
    f.name = "Cessna 172 Skyhawk";
    f.speedUnit = DIM_KMH;
    f.cruiseSpeed = "185.7";
    f.climbUnit = DIM_MPS;
    f.climbRate = "3.5";
    f.descentRate = "-2.5";
    f.volumeUnit = DIM_USGAL;
    f.cruiseFlow = "7.9";
    f.cost = " 250 ";
    ASSERT_TRUE(StorePlaneForm(f, p));
    // The name is cut to its first 11 characters, and the trailing space is kept.
    EXPECT_EQ(p.m_strName, "Cessna 172 ");
    // Speed and climb units are stored as distance units: km/h becomes DIM_KM and m/s becomes
    // DIM_METER.
    EXPECT_EQ(p.m_nSpeedUnit, DIM_KM);
    // Speeds are stored whole by dropping the fraction, so 185.7 becomes 185, not 186.
    EXPECT_EQ(p.m_fCruiseSpeed, 185.0f);
    EXPECT_EQ(p.m_nClimbUnit, DIM_METER);
    EXPECT_EQ(p.m_fClimbRate, 3.5f);
    EXPECT_EQ(p.m_nFuelUnit, DIM_USGAL);
    EXPECT_EQ(p.m_fCruiseFlow, 7.9f);
    // Spaces around a number are ignored when it is read.
    EXPECT_EQ(p.m_nCost, 250);
    EXPECT_EQ(p.m_nCgRows, 2);
}

// Values finer than their field shows (a flow of 9.5 US gal/h read from the
// file, a mass of 1042.4 kg) survive an edit of another field; typed flows
// keep one decimal.
TEST(PlaneForm, UnchangedFieldsKeepTheirValueAndFlowsKeepOneDecimal) {
    CPlane fine = samplePlane();
    fine.m_nFuelUnit = DIM_USGAL;
    fine.m_fClimbFlow = 9.5f;
    fine.m_fCruiseFlow = 8.26f;
    fine.m_fDescentFlow = 6.04f;
    fine.m_fCruiseSpeed = 105.6f;
    fine.m_fClimbRate = 650.25f;
    fine.m_fCgMass = {1111.7f, 885.3f};
    fine.m_fCgForward = {1.004f, 0.893f};
    fine.m_fEmptyMass = 680.4f;
    fine.m_fEmptyMoment = 675.555f;

    const PlaneForm shown = PlaneToForm(fine);
    // Shown flows are rounded to one decimal: 8.26 shows as 8.3 and 6.04 as 6.0, while the stored
    // values keep their finer digits.
    EXPECT_EQ(shown.climbFlow, "9.5");
    EXPECT_EQ(shown.cruiseFlow, "8.3");
    EXPECT_EQ(shown.descentFlow, "6.0");

    // Only the cost changes: every other value stays exactly as it was.
    CPlane p = fine;
    PlaneForm f = shown;
    f.cost = "200";
    ASSERT_TRUE(StorePlaneForm(f, p));
    CPlane expected = fine;
    expected.m_nCost = 200;
    EXPECT_EQ(p, expected);

    // Typed flows are kept to the decimal the field shows.
    struct Typed {
        const char* text;
        float flow;
    };
    // Each typed text is rounded to one decimal: in 12,5 the comma is read as a decimal point,
    // 9.56 becomes 9.6 and 0.04 becomes 0.0. The untouched climb flow keeps its stored 9.5 every
    // time.
    for (const Typed& t : {Typed{"9.5", 9.5f}, Typed{"12,5", 12.5f}, Typed{"9.56", 9.6f}, Typed{"38", 38.0f},
                           Typed{"0.04", 0.0f}}) {
        SCOPED_TRACE(t.text);
        p = fine;
        f = shown;
        f.cruiseFlow = t.text;
        ASSERT_TRUE(StorePlaneForm(f, p));
        EXPECT_EQ(p.m_fCruiseFlow, t.flow);
        EXPECT_EQ(p.m_fClimbFlow, 9.5f);
    }

    // A typed text other than the shown one is read, even when it means
    // the same number: "8.30" stores exactly 8.3.
    p = fine;
    f = shown;
    f.cruiseFlow = "8.30";
    ASSERT_TRUE(StorePlaneForm(f, p));
    EXPECT_EQ(p.m_fCruiseFlow, 8.3f);
}

TEST(PlaneForm, RefusedFieldsNameTheFieldAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(PlaneForm&)> edit;
        PlaneField field;
        std::string message;
    };
    // Each case edits one field of the sample's form. The messages show the sample's TOW mass of
    // 885 and the aft arm of 1.20 that the TOW forward arm is compared with; arms and moments are
    // printed with two decimals.
    const Case cases[] = {
        {"slow climb", [](PlaneForm& f) { f.climbSpeed = "4"; }, PlaneField::ClimbSpeed,
         "Die Fluggeschwindigkeit 4 sollte zwischen 5 und 1000 kt liegen!"},
        {"no cruise speed", [](PlaneForm& f) { f.cruiseSpeed = ""; }, PlaneField::CruiseSpeed,
         "Bitte geben Sie eine Fluggeschwindigkeit (in kt) ein!"},
        {"speed bound in km/h",
         [](PlaneForm& f) {
             // The speed bounds follow the chosen unit: 5 to 1000 kt appear as 9 to 1852 km/h, so
             // 8 km/h falls below the lower bound.
             f.speedUnit = DIM_KMH;
             f.climbSpeed = "8";
         },
         PlaneField::ClimbSpeed, "Die Fluggeschwindigkeit 8 sollte zwischen 9 und 1852 km/h liegen!"},
        {"descent flow", [](PlaneForm& f) { f.descentFlow = "2001"; }, PlaneField::DescentFlow,
         "Das Volumen 2001 sollte zwischen 0 und 2000 Liter liegen!"},
        {"no descent rate", [](PlaneForm& f) { f.descentRate = "abc"; }, PlaneField::DescentRate,
         "Bitte geben Sie eine Steigrate (in ft/min) ein!"},
        {"cost", [](PlaneForm& f) { f.cost = "30001"; }, PlaneField::Cost, IntegerRangeMessage(0, 30000)},
        {"TOW mass", [](PlaneForm& f) { f.towMass = "99"; }, PlaneField::TowMass,
         "Die Masse 99 sollte zwischen 100 und 15000 kg liegen!"},
        {"aft arm", [](PlaneForm& f) { f.mtowAft = "10.5"; }, PlaneField::MtowAft,
         "Der Hebelarm 10.50 sollte zwischen -5.00 und 10.00 m liegen!"},
        {"MTOW below TOW", [](PlaneForm& f) { f.mtowMass = "800"; }, PlaneField::MtowMass,
         "Tragen Sie bitte die Schwerpunkt-Grenzwerte für das maximale Abfluggewicht bei »MTOW« "
         "(Max.TakeOffWeight) ein!"},
        {"forward behind aft", [](PlaneForm& f) { f.towForward = "1.25"; }, PlaneField::TowForward,
         "Der vordere Hebelarm 1.25 muß kleiner als der hintere (1.20) sein!"},
        {"empty above TOW", [](PlaneForm& f) { f.emptyMass = "886"; }, PlaneField::EmptyMass,
         "Das Leergewicht 886 darf nicht größer als das Gewicht 885 bei TOW sein!"},
        {"moment", [](PlaneForm& f) { f.emptyMoment = "15000.5"; }, PlaneField::EmptyMoment,
         "Das Drehmoment 15000.50 sollte zwischen 100.00 und 15000.00 mkg liegen!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPlane before = samplePlane();
        CPlane p = before;
        PlaneForm f = PlaneToForm(p);
        c.edit(f);
        const PlaneFormCheck check = StorePlaneForm(f, p);
        EXPECT_FALSE(check);
        EXPECT_EQ(check.field, c.field);
        EXPECT_EQ(check.message, c.message);
        // Comparing with the unedited sample shows that a refused store writes no field at all,
        // not even the ones checked before the refused one.
        EXPECT_EQ(p, before);
    }
}

TEST(PlaneForm, ListCopyKeepsNamesApart) {
    std::vector<CPlane> list{samplePlane("C150"), samplePlane("PA28")};
    int index = -1;
    ASSERT_TRUE(AddPlane(list, samplePlane("DR400"), index));
    // The list is kept sorted by name, so DR400 goes between C150 and PA28.
    EXPECT_EQ(index, 1);  // placed by name
    const PlaneFormCheck dup = AddPlane(list, samplePlane("PA28"), index);
    EXPECT_FALSE(dup);
    EXPECT_EQ(dup.message, "Unter dieser Bezeichnung ist schon ein Eintrag vorhanden.");
    EXPECT_TRUE(AddPlane(list, samplePlane("pa28"), index));  // names differ in case
    EXPECT_EQ(list.size(), 4u);

    // Renaming entry 0 to DR400 is refused because entry 1 already carries that name.
    EXPECT_FALSE(ChangePlane(list, 0, samplePlane("DR400")));
    EXPECT_TRUE(ChangePlane(list, 1, samplePlane("DR400")));  // its own name
    EXPECT_EQ(list[0].m_strName, "C150");

    // RemovePlane returns the new selection. With four entries, removing index 2 selects 1, the
    // next two removals at index 0 each keep 0, and removing the last entry gives -1.
    EXPECT_EQ(RemovePlane(list, 2), 1);
    EXPECT_EQ(RemovePlane(list, 0), 0);
    EXPECT_EQ(RemovePlane(list, 0), 0);
    EXPECT_EQ(RemovePlane(list, 0), -1);
}

TEST(MetForm, StoresUnitsValuesAndWinds) {
    CMetDoc met;
    MetForm f = MetToForm(met);
    // A fresh met document shows 15 degrees, a QNH of 1013 and no wind speed.
    EXPECT_EQ(f.departure.temperature, "15");
    EXPECT_EQ(f.departure.qnh, "1013");
    EXPECT_EQ(f.speed[0], "0");

    f.departure.pressureUnit = DIM_INCHHG;
    // A QNH in inches of mercury is typed with a comma and stored in hundredths, so 29,92 becomes
    // 2992; it is shown again with a point.
    f.departure.qnh = "29,92";
    f.departure.wet = true;
    f.windUnit = DIM_MPS;
    f.direction[2] = "360";
    f.speed[2] = "12";
    // The copy is made on the form before storing, so the destination takes the departure's
    // pressure unit, QNH and wet flag.
    CopyDepartureToDestination(f);
    ASSERT_TRUE(StoreMetForm(f, met));
    EXPECT_EQ(met.m_nDepartureQnh, 2992);
    EXPECT_EQ(met.m_nDestinationQnh, 2992);
    EXPECT_EQ(met.m_nDestinationPressureUnit, DIM_INCHHG);
    EXPECT_EQ(met.m_bDestinationWet, 1);
    EXPECT_EQ(met.GetLayerWind(2), (LegWind{360, 12}));
    EXPECT_EQ(met.m_nWindUnit, DIM_MPS);
    EXPECT_EQ(MetToForm(met).departure.qnh, "29.92");
}

TEST(MetForm, RefusedFieldsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(MetForm&)> edit;
        MetField field;
        int layer;
    };
    const Case cases[] = {
        {"hot", [](MetForm& f) { f.departure.temperature = "71"; }, MetField::DepartureTemperature, -1},
        {"hot in F", [](MetForm& f) {
             // The temperature bound holds in the chosen unit too: 159 in Fahrenheit is refused
             // like 71 in Celsius.
             f.destination.temperatureUnit = DIM_F;
             f.destination.temperature = "159";
         }, MetField::DestinationTemperature, -1},
        {"low QNH", [](MetForm& f) { f.departure.qnh = "919"; }, MetField::DepartureQnh, -1},
        {"no QNH", [](MetForm& f) { f.destination.qnh = ""; }, MetField::DestinationQnh, -1},
        {"direction", [](MetForm& f) { f.direction[3] = "361"; }, MetField::WindDirection, 3},
        {"no direction", [](MetForm& f) { f.direction[1] = ""; }, MetField::WindDirection, 1},
        {"speed", [](MetForm& f) { f.speed[0] = "100"; }, MetField::WindSpeed, 0},
    };
    // Every case starts from a document with a wind of 90/5 in layer 0. The checks below show that
    // a refusal leaves both that wind and the default temperature untouched, and that layer is -1
    // for fields outside the wind layers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMetDoc met;
        met.SetLayerWind(0, 90, 5);
        MetForm f = MetToForm(met);
        c.edit(f);
        const MetFormCheck check = StoreMetForm(f, met);
        EXPECT_FALSE(check);
        EXPECT_FALSE(check.message.empty());
        EXPECT_EQ(check.field, c.field);
        EXPECT_EQ(check.layer, c.layer);
        EXPECT_EQ(met.GetLayerWind(0), (LegWind{90, 5}));
        EXPECT_EQ(met.m_nDepartureTemperature, 15);
    }
}

}  // namespace
