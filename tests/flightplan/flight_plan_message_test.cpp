// The ICAO flight plan message: the syntax of every item, conversions from
// the form's texts, and the demo route against a message made by hand.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane_file.h"
#include "locations/location_types.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"
#include "support/plane_fixtures.h"
#include "views/flight_plan_fill.h"
#include "views/flight_plan_message.h"

namespace {

CWayPoint wayPoint(const std::string& name, const std::string& ident, double lat, double lon, int32_t feet,
                   int type = WP_AIRPORT) {
    CLocation loc(name, 0, LOC_MIN_1000);
    loc.SetIdent(ident);
    loc.SetType(type);
    loc.Set(lat, lon);
    CWayPoint wp(loc);
    wp.SetPlannedAltitude(feet);
    wp.SetAltitudeUnit(DIM_FEET);
    return wp;
}

// Every line of a message: "(FPL-" or "-" and then only capital letters,
// digits, blanks, "/" and the item separators.
void expectMessageSyntax(const std::vector<std::string>& lines) {
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].rfind("(FPL-", 0), 0u);
    EXPECT_EQ(lines.back().back(), ')');
    const std::regex allowed("^(\\(FPL)?-[A-Z0-9 /-]*\\)?$");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, allowed)) << line;
    // Item 7 and 8: identification, then the rules and the type of flight.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("^\\(FPL-[A-Z0-9]{0,7}-[IVYZ][SNGMX]$"))) << lines[0];
    // Item 9: an optional one- or two-digit number, a two- to four-character type, and the wake
    // letter H, M or L.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("^-([0-9]{1,2})?[A-Z0-9]{2,4}/[HML]$"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("^-[A-Z0-9]+/[A-Z0-9]+$"))) << lines[2];
    // Item 13: a four-letter aerodrome followed by the four-digit time.
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("^-[A-Z]{4}[0-9]{4}$"))) << lines[3];
    // Item 15: speed N or K with four digits, then VFR or a level A or F with three digits. Each
    // DCT is followed by an ident or by coordinates, optionally with a new speed and level after a
    // slash. A final DCT may stand alone.
    EXPECT_TRUE(std::regex_match(
        lines[4], std::regex("^-[NK][0-9]{4}(VFR|[AF][0-9]{3})( DCT( [A-Z0-9]{2,5}|( [0-9]{4}[NS][0-9]{5}[EW]))"
                             "(/[NK][0-9]{4}[AF][0-9]{3})?)*( DCT)?$")))
        << lines[4];
    // Item 16: the destination, the four-digit EET, then up to two alternates.
    EXPECT_TRUE(std::regex_match(lines[5], std::regex("^-[A-Z]{4}[0-9]{4}( [A-Z]{4}){0,2}$"))) << lines[5];
    // Item 18 is either "0" or indicator/text pairs, and it closes the message with ")".
    EXPECT_TRUE(std::regex_match(lines[6], std::regex("^-(0|[A-Z]{3,4}/[A-Z0-9 ]+( [A-Z]{3,4}/[A-Z0-9 ]+)*)\\)$")))
        << lines[6];
}

// The cases show the conversion rules. Umlauts and ß become two letters, accents are dropped,
// other characters vanish, and runs of blanks collapse to one and are trimmed. A slash survives
// only when the second argument is true.
TEST(IcaoText, TranscribesAndKeepsOnlyAllowedCharacters) {
    struct Case {
        const char* in;
        bool slash;
        const char* out;
    };
    const Case cases[] = {
        {"D-EABC", false, "DEABC"},
        {"Müller Straße", false, "MUELLER STRASSE"},
        {"Égelsbach  (Öst)", false, "EGELSBACH OEST"},
        {"weiß/rot", false, "WEISSROT"},
        {"weiß/rot", true, "WEISS/ROT"},
        {"  ", false, ""},
        {"a\xe2\x82\xac" "b", false, "AB"},  // a euro sign is dropped whole
    };
    for (const Case& c : cases) EXPECT_EQ(IcaoText(c.in, c.slash), c.out) << c.in;
}

class MessageTest : public ::testing::Test {
protected:
    CWayDoc route;
    CPlane plane = fixturePlane(105);
    FlightPlanItems items;

    void SetUp() override {
        plane.m_strName = "Robin DR400";
        items.ident = "D-EABC";
        items.aircraftType = "DR40";
        // 930 appears as 0930 in item 13.
        items.time = 930;
    }
};

// A typed plan: every conversion of the form's texts into the message.
TEST_F(MessageTest, TypedItemsInMessageSyntax) {
    items.flightRules = 2;  // "VN": filed as VFR
    items.number = 2;
    // The lower-case hyphenated equipment text must come out as SDFG.
    items.equipment = "s-dfg";
    items.departure = "edfe";
    // "N 100" becomes N0100 and "FL 65" becomes F065 in item 15.
    items.speed = "N 100";
    items.level = "FL 65";
    // The typed route is rewritten: parts are joined with DCT, the level change at WLD becomes
    // WLD/N0105A055, and the free word Frankfurt is converted to capitals.
    items.route = "C/WLD/N0105A035A055 4948N00912ED/MIT/N0105A035A055 DCT Frankfurt";
    items.destination = "EDQG";
    items.totalEet = 135;
    items.alternates = {"EDDF", ""};
    // In the expected line, item 18 is reordered to STS, DEP, DOF, RMK. Each text is
    // transliterated, and the date argument supplies DOF.
    items.other = "RMK/Fotoflug über Köln STS/HOSP DEP/Wiese bei Egelsbach";
    const std::vector<std::string> lines = FlightPlanMessage(items, nullptr, &plane, "260715");
    const std::vector<std::string> expected = {
        "(FPL-DEABC-VG",
        "-2DR40/L",
        "-SDFG/C",
        "-EDFE0930",
        "-N0100F065 DCT WLD/N0105A055 DCT 4948N00912E DCT FRANKFURT",
        "-EDQG0135 EDDF",
        "-STS/HOSP DEP/WIESE BEI EGELSBACH DOF/260715 RMK/FOTOFLUG UEBER KOELN)",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(MessageTest, LevelsSpeedsAndEmptyItems) {
    struct Case {
        const char* speed;
        const char* level;
        const char* item15;
    };
    const Case cases[] = {
        {"N 100", "VFR", "-N0100VFR DCT"},
        {"N0105", "A045", "-N0105A045 DCT"},
        {"K 185", "4500", "-K0185A045 DCT"},
        {"110", "45", "-N0110A045 DCT"},
    };
    for (const Case& c : cases) {
        items.speed = c.speed;
        items.level = c.level;
        EXPECT_EQ(FlightPlanMessage(items, nullptr, nullptr, "")[4], c.item15) << c.speed << " " << c.level;
    }
    // All-default items still give valid placeholders: ZZZZ for the type and the aerodrome, 0000
    // for the time, and "0" for an empty item 18.
    const std::vector<std::string> lines = FlightPlanMessage(FlightPlanItems(), nullptr, nullptr, "");
    EXPECT_EQ(lines[0], "(FPL--VG");
    EXPECT_EQ(lines[1], "-ZZZZ/L");
    EXPECT_EQ(lines[3], "-ZZZZ0000");
    EXPECT_EQ(lines[6], "-0)");
}

// The automatic route from the waypoints: idents, a free point as
// coordinates, a change of level at a point, and the names of what has no
// code in item 18.
TEST_F(MessageTest, AutomaticRouteFromTheWaypoints) {
    // The departure and the alternate have no ident, and the type is cleared. Each of these
    // becomes ZZZZ, and its name goes to item 18 as DEP, ALTN or TYP.
    route.Append(wayPoint("Wiese", "", 49.96, 8.64, 1000));
    route.Append(wayPoint("Wallerstein", "WLD", 49.90, 8.90, 3500, WP_VOR));
    route.Append(wayPoint("Punkt", "", 50.2, 8.57, 5500, WP_USER));
    route.Append(wayPoint("Mitte", "MIT", 49.8, 9.2, 5500, WP_VOR));
    route.Append(wayPoint("Giebelstadt", "EDQG", 49.65, 9.96, 5500));
    route.SetOption(RTE_ALTERNATES, true);
    route.SetAlternate(1, wayPoint("Feld am See", "", 50.1, 8.8, 500));
    plane.m_FlightPlan.m_strType = "";
    CLoadDoc load;
    CMetDoc weather;
    FlightPlanSources s{&route, &plane, &weather, &load};
    const FlightPlanItems filled = AutomaticItems(items, s);
    const std::vector<std::string> lines = FlightPlanMessage(filled, &route, &plane, "261213");
    expectMessageSyntax(lines);
    EXPECT_EQ(lines[1], "-ZZZZ/L");
    EXPECT_EQ(lines[3], "-ZZZZ0930");
    EXPECT_EQ(lines[4], "-N0105VFR DCT WLD/N0105A055 DCT 5012N00834E DCT MIT");
    EXPECT_EQ(lines[5].substr(0, 5), "-EDQG");
    // substr(9) skips "-EDQG" and the four EET digits, leaving only the alternate list.
    EXPECT_EQ(lines[5].substr(9), " ZZZZ");
    EXPECT_EQ(lines[6], "-DEP/WIESE DOF/261213 TYP/ROBIN DR400 ALTN/FELD AM SEE)");
}

}  // namespace

namespace {

// The demo routes flown with the demo C172P (115 kt, given flight plan
// data), against messages made by hand: the waypoints of the route files
// and the total times of their flight logs (64 and 122 minutes, calm wind).
TEST(DemoMessage, DemoRoutesGiveTheHandMadeMessages) {
    struct Case {
        const char* file;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"EDFE-EDTF.way",
         {"(FPL-DEDMO-VG", "-C172/L", "-SY/C", "-EDFE1030", "-N0115VFR DCT EDTK", "-EDTF0104", "-DOF/260715)"}},
        {"EDFE-EDDH.way",
         {"(FPL-DEDMO-VG", "-C172/L", "-SY/C", "-EDFE1030", "-N0115VFR DCT EDFL DCT CEL", "-EDDH0202 EDDW EDDV",
          "-DOF/260715)"}},
    };
    PlaneFileContents contents;
    ASSERT_EQ(ReadPlaneFile(std::string(NAVORA_SOURCE_DIR) + "/demo/VXplanes.pln", contents), PlaneReadResult::Ok);
    ASSERT_FALSE(contents.planes.empty());
    CPlane plane = contents.planes[0];
    ASSERT_EQ(plane.m_strName, "C172P");
    // These four fields give DEDMO, C172 and SY/C in the expected messages.
    plane.m_FlightPlan.m_strIdent = "D-EDMO";
    plane.m_FlightPlan.m_strType = "C172";
    plane.m_FlightPlan.m_strEquipment = "SY";
    plane.m_FlightPlan.m_nTransponder = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedPrompt prompt;
        CWayDoc route;
        route.SetPrompt(prompt);
        ASSERT_EQ(route.ReadQuietly(std::string(NAVORA_SOURCE_DIR) + "/demo/" + c.file), "");
        CLoadDoc load;
        CMetDoc weather;
        FlightPlanItems items = AutomaticItems(FlightPlanItems(), FlightPlanSources{&route, &plane, &weather, &load});
        // A fixed time makes item 13 read EDFE1030. The 122-minute log of the second route gives
        // EET 0202.
        items.time = 1030;
        const std::vector<std::string> lines = FlightPlanMessage(items, &route, &plane, "260715");
        ASSERT_EQ(lines.size(), c.expected.size());
        // Comparing line by line names the first line that differs.
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], c.expected[i]) << "line " << i + 1;
        expectMessageSyntax(lines);
    }
}

}  // namespace
