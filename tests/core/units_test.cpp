/*
 * Table-driven tests of the unit layer. They cover conversion between units, unit names and code
 * strings, the order of units in each parameter's selector, derived speed, distance, climb and
 * altitude units, length comparison, and splitting durations into time parts. They then exercise
 * the CDimDoc preferences: its serialized record, conversion into the preferred unit, and the
 * standard defaults. Last come the dialog fields, whose reading, writing and range checks depend
 * on the unit selected for each field. Most tests loop over a const array of cases and report the
 * failing input with SCOPED_TRACE or a streamed message.
 */
#include "core/units.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/archive.h"
#include "core/unit_fields.h"
#include "platform/scripted_prompt.h"

namespace {

// Each converter is checked through one table, so unlike units, unknown codes and same-unit calls
// sit beside ordinary conversions. For example, 100 kt gives 185.2 km/h and 20 C gives 68 F.
TEST(Units, ConversionFactors) {
    struct Case {
        // Every converter shares the signature (value, from, to), so a single loop can call any of
        // them through this pointer.
        double (*fn)(double, int, int);
        double value;
        int from, to;
        double expected;
    };
    // Codes outside a converter's family leave the value as it is. DIM_FL has no length factor,
    // and a speed converter handed DIM_FEET returns 100 for 100. For lengths, DIM_UNKNOWN behaves
    // as the metre, so 5 becomes 500 cm.
    const Case cases[] = {
        {ConvertLength, 1, DIM_STM, DIM_NM, 1609.0 / 1852.0},
        {ConvertLength, 1000, DIM_FEET, DIM_METER, 304.8},
        {ConvertLength, 99, DIM_METER, DIM_INCH, 3897.6377952755906},
        {ConvertLength, 1, DIM_KM, DIM_CM, 100000},
        {ConvertLength, 3, DIM_YARD, DIM_FEET, 9},
        {ConvertLength, 5, DIM_FL, DIM_METER, 5},      // no length factor: 1
        {ConvertLength, 5, DIM_UNKNOWN, DIM_CM, 500},  // unknown counts as the metre
        {ConvertLength, 7, DIM_FEET, DIM_FEET, 7},
        {ConvertSpeed, 100, DIM_KT, DIM_KMH, 185.2},
        {ConvertSpeed, 1000, DIM_FTPM, DIM_MPS, 5.08},
        {ConvertSpeed, 100, DIM_MPH, DIM_KMH, 160.9},
        {ConvertSpeed, 100, DIM_KT, DIM_FEET, 100},  // foreign code: unchanged
        {ConvertVolume, 10, DIM_USGAL, DIM_LITER, 37.853},
        {ConvertVolume, 4.5459, DIM_LITER, DIM_BRGAL, 1},
        {ConvertVolume, 2, DIM_USQRT, DIM_BRQRT, 1.9 / 1.14},
        {ConvertMass, 100, DIM_POUNDS, DIM_KG, 45.359},
        {ConvertMass, 5, DIM_KG, DIM_LITER, 5},
        {ConvertPressure, 29.92, DIM_INCHHG, DIM_HPA, 29.92 * 33.862211},
        {ConvertPressure, 760, DIM_MMHG, DIM_HPA, 760 * 1.3331579},
        {ConvertTemperature, 20, DIM_C, DIM_F, 68},
        {ConvertTemperature, 68, DIM_F, DIM_C, 20},
        {ConvertTemperature, -40, DIM_C, DIM_F, -40},
        {ConvertTemperature, 15, DIM_C, DIM_UNKNOWN, 15},
        {ConvertFrequency, 118500, DIM_KHZ, DIM_MHZ, 118.5},
    };
    for (const Case& c : cases) {
        // The tolerance is one part in 1e9 of the expected value plus 1e-12, so it stays above
        // zero even for a small expected value.
        EXPECT_NEAR(c.fn(c.value, c.from, c.to), c.expected, 1e-9 * std::fabs(c.expected) + 1e-12)
            << c.value << " " << c.from << " -> " << c.to;
    }
}

// The arm marker is the same length, 99 m, expressed in each unit. That is 9900 cm, and 3897
// inches, which is 3897.64 with the fraction dropped. An unknown unit gets the metre marker.
TEST(Units, ArmMarkerPerUnit) {
    EXPECT_EQ(ArmMarker(DIM_METER), 99.0f);
    EXPECT_EQ(ArmMarker(DIM_CM), 9900.0f);
    EXPECT_EQ(ArmMarker(DIM_INCH), 3897.0f);
    EXPECT_EQ(ArmMarker(DIM_UNKNOWN), 99.0f);
}

// Units without a display name, such as the yard, 0, DIM_UNKNOWN and 29 (one past the last code),
// all give an empty string rather than failing.
TEST(Units, NamesAndCodes) {
    EXPECT_STREQ(UnitName(DIM_FEET), "ft");
    EXPECT_STREQ(UnitName(DIM_USGAL), "US Gall.");
    EXPECT_STREQ(UnitName(DIM_INCHHG), "InHg");
    EXPECT_STREQ(UnitName(DIM_MHZ), "MHz");
    EXPECT_STREQ(UnitName(DIM_YARD), "");
    EXPECT_STREQ(UnitName(0), "");
    EXPECT_STREQ(UnitName(DIM_UNKNOWN), "");
    EXPECT_STREQ(UnitName(29), "");

    // Starting from 0 makes the first check show that a successful parse writes the unit.
    int16_t unit = 0;
    EXPECT_TRUE(ParseUnitCode("DIM_FEET", unit));
    EXPECT_EQ(unit, DIM_FEET);
    EXPECT_TRUE(ParseUnitCode("DIM_MHZ", unit));
    EXPECT_EQ(unit, DIM_MHZ);
    // Parsing matches the exact, case-sensitive code string, so lowercase text, a trailing space
    // and unlisted names all fail. Each failure also sets unit to DIM_UNKNOWN, overwriting the
    // DIM_MHZ left by the last success.
    for (const char* bad : {"dim_feet", "DIM_FEET ", "", "DIM_NONE", "DIM_UNKNOWN", "FEET"}) {
        EXPECT_FALSE(ParseUnitCode(bad, unit)) << bad;
        EXPECT_EQ(unit, DIM_UNKNOWN);
    }
    // Every code from 1 to 28 survives a round trip: its name parses back to the same code.
    for (int code = 1; code <= 28; ++code) {
        ASSERT_TRUE(ParseUnitCode(UnitCodeName(code), unit));
        EXPECT_EQ(unit, code);
    }
}

// Each parameter type has a fixed, ordered list of units for its selector, and a unit's index is
// its position in that list. For example, pressure holds hPa at 0, mmHg at 1 and inHg at 2.
TEST(Units, SelectorPositions) {
    struct Case {
        int type;
        std::vector<int> units;
    };
    const Case cases[] = {
        {PARAM_ALTITUDE, {DIM_FEET, DIM_METER}},
        {PARAM_DISTANCE, {DIM_NM, DIM_KM, DIM_STM}},
        {PARAM_SPEED, {DIM_KT, DIM_KMH, DIM_MPH}},
        {PARAM_CLIMB, {DIM_FTPM, DIM_MPS}},
        {PARAM_RUNWAY, {DIM_METER, DIM_FEET}},
        {PARAM_MASS, {DIM_KG, DIM_POUNDS}},
        {PARAM_WIND, {DIM_KT, DIM_MPS, DIM_KMH}},
        {PARAM_TEMPERATURE, {DIM_C, DIM_F}},
        {PARAM_PRESSURE, {DIM_HPA, DIM_MMHG, DIM_INCHHG}},
        {PARAM_VOLUME, {DIM_LITER, DIM_USGAL, DIM_BRGAL}},
        {PARAM_ARM, {DIM_METER, DIM_CM, DIM_INCH}},
        {PARAM_FREQUENCY, {DIM_KHZ, DIM_MHZ}},
    };
    // UnitToIndex and IndexToUnit invert each other over the list. Indexes just outside it, -1 and
    // the list size, map to DIM_UNKNOWN.
    for (const Case& c : cases) {
        const auto units = SelectorUnits(c.type);
        EXPECT_EQ(std::vector<int>(units.begin(), units.end()), c.units) << c.type;
        for (size_t i = 0; i < c.units.size(); ++i) {
            EXPECT_EQ(UnitToIndex(c.type, c.units[i]), static_cast<int>(i));
            EXPECT_EQ(IndexToUnit(c.type, static_cast<int>(i)), c.units[i]);
        }
        EXPECT_EQ(IndexToUnit(c.type, -1), DIM_UNKNOWN);
        EXPECT_EQ(IndexToUnit(c.type, static_cast<int>(c.units.size())), DIM_UNKNOWN);
    }
    // The distance preference may be metres, which the selector does not hold.
    EXPECT_EQ(UnitToIndex(PARAM_DISTANCE, DIM_METER), -1);
    // Type 12 has no selector, so its list is empty and even index 0 has no unit.
    EXPECT_TRUE(SelectorUnits(12).empty());
    EXPECT_EQ(IndexToUnit(12, 0), DIM_UNKNOWN);
}

// A speed unit follows from a distance unit: km gives km/h, stm gives mph, and anything else,
// metres included, gives kt. The reverse maps m/s to NM. Climb and altitude pair metres with m/s
// and feet with ft/min in both directions.
TEST(Units, DerivedUnits) {
    EXPECT_EQ(SpeedUnitFor(DIM_KM), DIM_KMH);
    EXPECT_EQ(SpeedUnitFor(DIM_STM), DIM_MPH);
    EXPECT_EQ(SpeedUnitFor(DIM_NM), DIM_KT);
    EXPECT_EQ(SpeedUnitFor(DIM_METER), DIM_KT);
    EXPECT_EQ(DistanceUnitFor(DIM_KMH), DIM_KM);
    EXPECT_EQ(DistanceUnitFor(DIM_MPH), DIM_STM);
    EXPECT_EQ(DistanceUnitFor(DIM_MPS), DIM_NM);
    EXPECT_EQ(ClimbUnitFor(DIM_METER), DIM_MPS);
    EXPECT_EQ(ClimbUnitFor(DIM_FEET), DIM_FTPM);
    EXPECT_EQ(AltitudeUnitFor(DIM_MPS), DIM_METER);
    EXPECT_EQ(AltitudeUnitFor(DIM_FTPM), DIM_FEET);
}

// Both lengths are brought to a common unit before comparing, and the result is -1, 0 or 1. 1000
// ft equals 304.8 m, and 1 NM against 1852.000001 m still counts as equal. Two missing markers are
// equal, and a marker sorts below any real value on either side.
TEST(Units, CompareLengths) {
    const double m = NOVALUE_ALTITUDE;
    EXPECT_EQ(CompareLengths(1000, DIM_FEET, 304.8, DIM_METER, m), 0);
    EXPECT_EQ(CompareLengths(1001, DIM_FEET, 304.8, DIM_METER, m), 1);
    EXPECT_EQ(CompareLengths(999, DIM_FEET, 304.8, DIM_METER, m), -1);
    EXPECT_EQ(CompareLengths(1, DIM_NM, 1852.000001, DIM_METER, m), 0);
    EXPECT_EQ(CompareLengths(m, DIM_FEET, m, DIM_METER, m), 0);
    EXPECT_EQ(CompareLengths(m, DIM_FEET, 100, DIM_METER, m), -1);
    EXPECT_EQ(CompareLengths(100, DIM_FEET, m, DIM_METER, m), 1);
}

// The value is in minutes and is carried upward after rounding to whole seconds. For example,
// 59.999 min is 3599.94 s, which becomes 3600 s and prints as 1:00:00. Hours stop at 32767, and
// NaN yields all zeros.
TEST(Units, SplitMinutes) {
    struct Case {
        double minutes;
        int h, m, s;
    };
    const Case cases[] = {
        {60, 1, 0, 0},       {90.5, 1, 30, 30}, {0, 0, 0, 0},         {59.999, 1, 0, 0},
        {119.9999, 2, 0, 0}, {5.25, 0, 5, 15},  {1e12, 32767, 40, 0}, {NAN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TimeParts t = SplitMinutes(c.minutes);
        EXPECT_EQ(t.hours, c.h) << c.minutes;
        EXPECT_EQ(t.minutes, c.m) << c.minutes;
        EXPECT_EQ(t.seconds, c.s) << c.minutes;
    }
    // Seconds are added to the minutes before splitting: 59 min plus 125 s is 3665 s, which is 1 h
    // 1 min 5 s.
    const TimeParts t = SplitMinutesSeconds(59, 125);
    EXPECT_EQ(t.hours, 1);
    EXPECT_EQ(t.minutes, 1);
    EXPECT_EQ(t.seconds, 5);
    EXPECT_EQ(SplitMinutesSeconds(4000000000u, 0).hours, 32767);
}

// Serialize writes and reads the same twenty bytes, ten two-byte settings in a fixed order, and
// reading consumes exactly that many. The frequency unit is not among them, so a loaded document
// keeps its default DIM_MHZ.
TEST(DimDoc, SettingsRecordIsTenShorts) {
    CDimDoc doc;
    doc.m_nAltitude = DIM_METER;
    doc.m_nPressure = DIM_INCHHG;
    doc.m_nPositionFormat = 1;
    doc.m_nFrequency = DIM_KHZ;
    CArchive out;
    doc.Serialize(out);
    const std::vector<uint8_t> expected = {3, 0, 6, 0, 3, 0, 19, 0, 11, 0, 24, 0, 22, 0, 14, 0, 3, 0, 1, 0};
    EXPECT_EQ(out.Bytes(), expected);

    CArchive in(out.Bytes());
    CDimDoc back;
    back.Serialize(in);
    EXPECT_EQ(back.m_nAltitude, DIM_METER);
    EXPECT_EQ(back.m_nPressure, DIM_INCHHG);
    EXPECT_EQ(back.m_nPositionFormat, 1);
    EXPECT_EQ(back.m_nFrequency, DIM_MHZ);  // not stored
    EXPECT_EQ(in.BytesLeft(), 0u);

    // A record cut to eighteen bytes, one setting short, makes loading throw ArchiveError.
    CArchive shortRecord(std::vector<uint8_t>(expected.begin(), expected.begin() + 18));
    EXPECT_THROW(back.Serialize(shortRecord), ArchiveError);
}

// ConvertToPref turns a value given in some unit into the document's preferred unit for that
// parameter type. Preferences left untouched here still convert: runway and volume fall back to
// their defaults, so 1000 ft becomes 304.8 m and 10 US gal becomes 37.853 l. The scripted prompt
// records any message instead of showing it, and valid types show none.
TEST(DimDoc, ConvertToPreferredUnit) {
    CDimDoc doc;
    doc.m_nAltitude = DIM_METER;
    doc.m_nDistance = DIM_KM;
    doc.m_nTemperature = DIM_F;
    doc.m_nWind = DIM_KMH;
    doc.m_nArm = DIM_CM;
    ScriptedPrompt prompt;
    doc.SetPrompt(prompt);
    EXPECT_NEAR(doc.ConvertToPref(PARAM_ALTITUDE, 1000, DIM_FEET), 304.8, 1e-9);
    EXPECT_NEAR(doc.ConvertToPref(PARAM_DISTANCE, 1, DIM_NM), 1.852, 1e-12);
    EXPECT_NEAR(doc.ConvertToPref(PARAM_TEMPERATURE, 20, DIM_C), 68, 1e-12);
    EXPECT_NEAR(doc.ConvertToPref(PARAM_WIND, 100, DIM_KT), 185.2, 1e-9);
    EXPECT_NEAR(doc.ConvertToPref(PARAM_ARM, 1.5, DIM_METER), 150, 1e-9);
    EXPECT_NEAR(doc.ConvertToPref(PARAM_RUNWAY, 1000, DIM_FEET), 304.8, 1e-9);
    EXPECT_NEAR(doc.ConvertToPref(PARAM_VOLUME, 10, DIM_USGAL), 37.853, 1e-9);
    EXPECT_NEAR(doc.ConvertToPref(PARAM_FREQUENCY, 118500, DIM_KHZ), 118.5, 1e-9);
    EXPECT_TRUE(prompt.Shown().empty());

    // Speed and climb have no preference in this document (PrefUnit gives DIM_UNKNOWN), and 12 and
    // -1 are not types. Each of the four calls returns the value unchanged and records one prompt.
    for (int type : {int(PARAM_SPEED), int(PARAM_CLIMB), 12, -1}) {
        EXPECT_EQ(doc.ConvertToPref(type, 123.0, DIM_KT), 123.0);
    }
    EXPECT_EQ(prompt.Shown().size(), 4u);
    EXPECT_TRUE(prompt.WasShown("ConvertToPref: Unknown Paramtype"));
    EXPECT_EQ(doc.PrefUnit(PARAM_SPEED), DIM_UNKNOWN);
    EXPECT_EQ(doc.PrefUnit(PARAM_FREQUENCY), DIM_MHZ);
}

// StandardUnits returns a shared const document holding the defaults: feet, nautical miles, runway
// in metres and position format 0.
TEST(DimDoc, StandardUnitsAreTheDefaults) {
    const CDimDoc& standard = CDimDoc::StandardUnits();
    EXPECT_EQ(standard.m_nAltitude, DIM_FEET);
    EXPECT_EQ(standard.m_nDistance, DIM_NM);
    EXPECT_EQ(standard.m_nRunway, DIM_METER);
    EXPECT_EQ(standard.m_nPositionFormat, 0);
}

// ---- dialog fields ----------------------------------------------------------------

TEST(UnitFields, ReadingFields) {
    // ReadField parses dialog text for a field kind in its selected unit. Blank text yields that
    // kind's missing-value marker, while text holding no number yields nullopt. Trailing unit text
    // is ignored, and a comma counts as the decimal point. Integer kinds drop the fraction (12.7
    // gives 12) and clamp to their type's range. An empty arm field yields the unit's arm marker,
    // and tank fill text is a percentage divided by 100.
    struct Case {
        FieldKind kind;
        const char* text;
        int unit;
        std::optional<double> value;
    };
    const Case cases[] = {
        {FieldKind::Altitude, "", DIM_FEET, NOVALUE_ALTITUDE},
        {FieldKind::Altitude, "   ", DIM_FEET, NOVALUE_ALTITUDE},
        {FieldKind::Altitude, "3500", DIM_FEET, 3500},
        {FieldKind::Altitude, " 3500 ft", DIM_FEET, 3500},
        {FieldKind::Altitude, "12.7", DIM_FEET, 12},
        {FieldKind::Altitude, "abc", DIM_FEET, std::nullopt},  // no number: invalid, not 0
        {FieldKind::Altitude, "-", DIM_FEET, std::nullopt},
        {FieldKind::Altitude, "99999999999999", DIM_FEET, INT32_MAX},
        {FieldKind::Distance, "-99999999999999", DIM_NM, INT32_MIN},
        {FieldKind::RunwayLength, "99999", DIM_METER, INT16_MAX},  // clamped, not wrapped
        {FieldKind::Temperature, "-99999", DIM_C, INT16_MIN},
        {FieldKind::WindSpeed, "", DIM_KT, NOVALUE_SHORT},
        {FieldKind::RunwayLength, "", DIM_METER, NOVALUE_RUNWAY},
        {FieldKind::Volume, "", DIM_LITER, NOVALUE_LONG},
        {FieldKind::Pressure, "1013,25", DIM_HPA, static_cast<float>(1013.25)},
        {FieldKind::Pressure, "29.92", DIM_INCHHG, static_cast<float>(29.92)},
        {FieldKind::Pressure, "", DIM_HPA, NOVALUE_FLOAT},
        {FieldKind::Pressure, "hPa", DIM_HPA, std::nullopt},
        {FieldKind::Pressure, "1e39", DIM_HPA, std::nullopt},  // beyond float
        {FieldKind::Frequency, "118,500", DIM_MHZ, static_cast<float>(118.5)},
        {FieldKind::Arm, "", DIM_INCH, 3897},
        {FieldKind::Arm, "", DIM_METER, 99},
        {FieldKind::Arm, "1,25", DIM_METER, 1.25},
        {FieldKind::Moment, "", DIM_METER, NOVALUE_TORQUE},
        {FieldKind::TankFill, "50", DIM_UNKNOWN, 0.5},
        {FieldKind::TankFill, "", DIM_UNKNOWN, NOVALUE_FILL},
        {FieldKind::TankFill, "voll", DIM_UNKNOWN, std::nullopt},
        {FieldKind::Angle, "", DIM_UNKNOWN, NOVALUE_POSITION},
        {FieldKind::Angle, "12,3456789", DIM_UNKNOWN, 12.3456789},
        // Only the first 18 characters are read.
        {FieldKind::Angle, "123456789012345678.9e-10", DIM_UNKNOWN, 123456789012345678.0},
    };
    // The tolerance is relative, one part in a million, because pressure, frequency and arm values
    // pass through float.
    for (const Case& c : cases) {
        const auto v = ReadField(c.kind, c.text, c.unit);
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_NEAR(*v, *c.value, 1e-6 * std::fabs(*c.value));
        }
    }
}

// WriteField prints nothing for a missing marker. Frequency 0, tank fill -1 and 9900 in cm, the
// arm marker for that unit, are markers too, while 99 cm prints as 99.00. Decimals depend on kind
// and unit: hPa has none, inHg two and MHz three.
TEST(UnitFields, WritingFields) {
    struct Case {
        FieldKind kind;
        double value;
        int unit;
        const char* text;
    };
    const Case cases[] = {
        {FieldKind::Altitude, 3500, DIM_FEET, "3500"},
        {FieldKind::Altitude, NOVALUE_ALTITUDE, DIM_FEET, ""},
        {FieldKind::Temperature, -5, DIM_C, "-5"},
        {FieldKind::Temperature, NOVALUE_SHORT, DIM_C, ""},
        {FieldKind::Distance, NOVALUE_LONG, DIM_NM, ""},
        {FieldKind::Frequency, 118.5f, DIM_MHZ, "118.500"},
        {FieldKind::Frequency, 0.0, DIM_MHZ, ""},
        {FieldKind::Pressure, 1013.25f, DIM_HPA, "1013"},
        {FieldKind::Pressure, 29.92f, DIM_INCHHG, "29.92"},
        {FieldKind::Arm, 1.255f, DIM_METER, "1.25"},
        {FieldKind::Arm, 9900, DIM_CM, ""},
        {FieldKind::Arm, 99, DIM_CM, "99.00"},
        {FieldKind::ClimbRate, 3.55, DIM_MPS, "3.5"},
        {FieldKind::TankFill, 0.5f, DIM_UNKNOWN, "50"},
        {FieldKind::TankFill, -1.0f, DIM_UNKNOWN, ""},
        {FieldKind::Angle, NOVALUE_POSITION, DIM_UNKNOWN, ""},
        {FieldKind::Angle, NAN, DIM_UNKNOWN, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteField(c.kind, c.value, c.unit), c.text) << c.value;
}

// CheckField takes min and max in the kind's base unit and converts them into the selected unit
// before comparing and printing. For example, 0 to 15000 ft shown in metres is 0 to 4572, 100 to
// 5000 m shown in feet is 328 to 16404, and 900 to 1100 hPa in inHg is 26.58 to 32.48. A missing
// value fails only when required, except for temperature and angle, which always need one, and
// frequency, which never does.
TEST(UnitFields, Checks) {
    struct Case {
        FieldKind kind;
        double value;
        bool required;
        double min, max;
        // Only moment cases use massUnit. The moment unit combines the arm unit with the mass
        // unit, giving mkg or Inchlbs, and -1 elsewhere leaves it unused.
        int unit, massUnit;
        const char* message;  // nullptr: passes
    };
    const Case cases[] = {
        // Markers: optional passes, required fails with the unit of the selector.
        {FieldKind::Altitude, NOVALUE_ALTITUDE, false, 0, 15000, DIM_FEET, -1, nullptr},
        {FieldKind::Altitude, NOVALUE_ALTITUDE, true, 0, 15000, DIM_FEET, -1,
         "Bitte geben Sie eine Höhe (in ft) ein!"},
        {FieldKind::Altitude, 4000, true, 0, 15000, DIM_METER, -1, nullptr},
        {FieldKind::Altitude, 5000, true, 0, 15000, DIM_METER, -1,
         "Die Höhe 5000 sollte zwischen 0 und 4572 m liegen!"},
        // No selector: the range as given, an empty unit name.
        {FieldKind::Altitude, 20000, true, 0, 15000, DIM_UNKNOWN, -1,
         "Die Höhe 20000 sollte zwischen 0 und 15000  liegen!"},
        {FieldKind::Distance, 200, false, 0, 100, DIM_KM, -1,
         "Die Entfernung 200 sollte zwischen 0 und 185 km liegen!"},
        {FieldKind::Distance, NOVALUE_LONG, true, 0, 100, DIM_STM, -1,
         "Bitte geben Sie eine Entfernung (in stm) ein!"},
        {FieldKind::RunwayLength, NOVALUE_RUNWAY, true, 100, 5000, DIM_FEET, -1,
         "Bitte geben Sie die Länge der Landebahn (in ft) ein!"},
        {FieldKind::RunwayLength, 20000, true, 100, 5000, DIM_FEET, -1,
         "Die Bahnlänge 20000 sollte zwischen 328 und 16404 ft liegen!"},
        {FieldKind::Volume, 300, true, 0, 1000, DIM_USGAL, -1,
         "Das Volumen 300 sollte zwischen 0 und 264 US Gall. liegen!"},
        {FieldKind::Mass, 3000, true, 0, 1000, DIM_POUNDS, -1,
         "Die Masse 3000 sollte zwischen 0 und 2204 lbs liegen!"},
        {FieldKind::Mass, NOVALUE_LONG, false, 0, 1000, DIM_POUNDS, -1, nullptr},
        // -70..70 C shown in F is -94..158.
        {FieldKind::Temperature, 158, true, -70, 70, DIM_F, -1, nullptr},
        {FieldKind::Temperature, -94, true, -70, 70, DIM_F, -1, nullptr},
        {FieldKind::Temperature, 159, true, -70, 70, DIM_F, -1,
         "Die Temperatur 159 sollte zwischen -94 und 158 F liegen!"},
        {FieldKind::Temperature, NOVALUE_SHORT, false, -70, 70, DIM_C, -1,
         "Bitte geben Sie eine Temperatur (in C) ein!"},  // always required
        // 0..99 kt shown in km/h is 0..183 (183.348 rounded).
        {FieldKind::WindSpeed, 183, true, 0, 99, DIM_KMH, -1, nullptr},
        {FieldKind::WindSpeed, 184, true, 0, 99, DIM_KMH, -1,
         "Die Windgeschwindigkeit 184 sollte zwischen 0 und 183 km/h liegen!"},
        {FieldKind::Airspeed, 400, true, 20, 250, DIM_MPH, -1,
         "Die Fluggeschwindigkeit 400 sollte zwischen 23 und 288 mph liegen!"},
        {FieldKind::Airspeed, NOVALUE_SHORT, true, 20, 250, DIM_KT, -1,
         "Bitte geben Sie eine Fluggeschwindigkeit (in kt) ein!"},
        {FieldKind::Pressure, 25.0f, true, 900, 1100, DIM_INCHHG, -1,
         "Der Luftdruck  25.00 sollte zwischen  26.58 und  32.48 InHg liegen!"},
        {FieldKind::Pressure, 0.0f, true, 900, 1100, DIM_HPA, -1,
         "Bitte geben Sie einen Luftdruck (in hPa) ein!"},
        {FieldKind::Pressure, 1100.0f, true, 900, 1100, DIM_HPA, -1, nullptr},
        {FieldKind::ClimbRate, 30.0f, true, 0, 3000, DIM_MPS, -1,
         "Die Steigrate 30.00 sollte zwischen 0.00 und 15.24 m/s liegen!"},
        {FieldKind::Frequency, 0.0f, true, 108, 137, DIM_MHZ, -1, nullptr},  // never required
        {FieldKind::Frequency, 140.0f, true, 108, 137, DIM_KHZ, -1,
         "Die Frequenz 140.000 sollte zwischen 108.000 und 137.000 liegen!"},
        {FieldKind::Arm, 3897.0f, true, 0, 5, DIM_INCH, -1, "Bitte geben Sie einen Hebelarm ein!"},
        {FieldKind::Arm, 3897.0f, false, 0, 5, DIM_INCH, -1, nullptr},
        {FieldKind::Arm, 250.0f, true, -1, 2, DIM_CM, -1,
         "Der Hebelarm 250.00 sollte zwischen -100.00 und 200.00 cm liegen!"},
        {FieldKind::Moment, 500.0f, true, 0, 2, DIM_METER, DIM_KG,
         "Das Drehmoment 500.00 sollte zwischen 0.00 und 2.00 mkg liegen!"},
        // 2 mkg are 173.59 Inch lbs.
        {FieldKind::Moment, 150.0f, true, 0, 2, DIM_INCH, DIM_POUNDS, nullptr},
        {FieldKind::Moment, 180.0f, true, 0, 2, DIM_INCH, DIM_POUNDS,
         "Das Drehmoment 180.00 sollte zwischen 0.00 und 173.59 Inchlbs liegen!"},
        {FieldKind::Moment, -1.0f, true, 0, 2, DIM_METER, DIM_KG, "Bitte geben Sie ein Drehmoment ein!"},
        // Tank fill: the marker passes, 0.0001 of slack, shown in percent.
        {FieldKind::TankFill, -1.0f, true, 0, 1, -1, -1, nullptr},
        {FieldKind::TankFill, 1.00005, true, 0, 1, -1, -1, nullptr},
        {FieldKind::TankFill, 1.2, true, 0, 1, -1, -1,
         "Der Tankfüllgrad 120 sollte zwischen 0 und 100 liegen!"},
        {FieldKind::Angle, 400, true, 0, 360, -1, -1, "Der Winkel 400.0 sollte zwischen 0 und 360 Grad!"},
        {FieldKind::Angle, NOVALUE_POSITION, false, 0, 360, -1, -1,
         "Bitte geben Sie einen Winkel (in Grad) ein!"},
    };
    // A failing case must reproduce its message exactly. A passing case prints any message it got,
    // to explain an unexpected failure.
    for (const Case& c : cases) {
        const FieldCheck r = CheckField(c.kind, c.value, c.required, c.min, c.max, c.unit, c.massUnit);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.value);
        if (c.message) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message, c.message);
        } else {
            EXPECT_TRUE(r.ok) << r.message;
        }
    }
}

// This message is shown when field text cannot be read. The unit name appears in parentheses and
// is empty for DIM_UNKNOWN. Frequency carries no unit, and tank fill always uses %.
TEST(UnitFields, InvalidTextShowsTheMissingValueMessage) {
    EXPECT_EQ(MissingValueMessage(FieldKind::Altitude, DIM_METER), "Bitte geben Sie eine Höhe (in m) ein!");
    EXPECT_EQ(MissingValueMessage(FieldKind::Volume, DIM_UNKNOWN), "Bitte geben Sie ein Volumen (in ) ein!");
    EXPECT_EQ(MissingValueMessage(FieldKind::Frequency, DIM_MHZ), "Bitte geben Sie eine Frequenz ein!");
    EXPECT_EQ(MissingValueMessage(FieldKind::TankFill, DIM_UNKNOWN),
              "Bitte geben Sie einen Tankfüllgrad (in %) ein!");
}

}  // namespace
