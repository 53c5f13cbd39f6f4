// The flight plan document: its file, the automatic fill, manual edits and
// the entries typed for single routes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane.h"
#include "core/archive.h"
#include "locations/location_types.h"
#include "platform/paths.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"
#include "shell/document_set.h"
#include "support/plane_fixtures.h"
#include "support/temp_dir.h"
#include "views/flight_plan_doc.h"
#include "views/flight_plan_fill.h"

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

class FlightPlanTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompt prompt;
    CFlightPlanDoc plan;
    CWayDoc route;
    CPlane plane = fixturePlane(105);
    CLoadDoc load;
    CMetDoc weather;

    void SetUp() override {
        plan.SetPrompt(prompt);
        plan.SetPathName(dir.file("FlPlDoc.ini"));
        route.SetPrompt(prompt);
        plane.m_FlightPlan.m_strIdent = "D-EABC";
        plane.m_FlightPlan.m_strType = "C172";
        load.m_nSeat = {80, 0, 0, 0, 0};
    }

    FlightPlanSources sources(CWayDoc* r = nullptr) {
        FlightPlanSources s;
        s.route = r ? r : &route;
        s.plane = &plane;
        s.weather = &weather;
        s.load = &load;
        return s;
    }

    // Egelsbach - Wallerstein - Mainz-Finthen - Giebelstadt at 4500 ft.
    void fillRoute(CWayDoc& r, const std::string& firstIdent = "EDFE") {
        r.Append(wayPoint("Egelsbach", firstIdent, 49.96, 8.64, 4500));
        r.Append(wayPoint("Wallerstein", "WLD", 49.90, 8.90, 4500, WP_VOR));
        r.Append(wayPoint("Punkt", "", 50.2, 8.57, 4500, WP_USER));
        r.Append(wayPoint("Giebelstadt", "EDQG", 49.65, 9.96, 4500));
    }
};

// Round trip of the whole file. Each kind of item is set to a value that differs from its default:
// text with non-ASCII letters, a two-slot alternate list, a list of strings, flags and the
// signature file. A route entry keyed by a route path is included as well, so an item or entry
// that the reader drops shows up in the comparisons below.
TEST_F(FlightPlanTest, FileKeepsEveryItemAndTheRouteEntries) {
    FlightPlanItems& it = plan.m_Items;
    it.ident = "DEABC";
    it.flightRules = 6;
    it.number = 2;
    it.route = "WLD DCT Ä";
    it.totalEet = 135;
    it.alternates = {"EDFM", "ZZZZ"};
    it.survivalJungle = 1;
    it.dinghyColour = "orange";
    it.notTransmitted = {"a", "b", "c"};
    plan.m_bManual = 1;
    plan.m_bGreyBackground = 0;
    plan.m_bSignatureBitmap = 1;
    plan.m_strSignatureFile = "sign.bmp";
    // The entry is keyed by the route file's path. The third value is the total EET, which
    // FindRouteEntry gives back as totalEet in the fixture test.
    plan.SetRouteEntry("/x/a.way", {"EDFE", "ZZZZ", 45});
    ASSERT_TRUE(plan.OnSaveDocument(plan.GetPathName()));
    const std::vector<unsigned char> bytes = readFileBytes(plan.GetPathName());
    ASSERT_GE(bytes.size(), 20u);
    // The first 13 bytes are the file's magic text with its version, padded with two blanks. The
    // damaged-file test breaks this header on purpose.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "VX FPL 1.00  ");

    CFlightPlanDoc read;
    ASSERT_TRUE(read.OnOpenDocument(plan.GetPathName()));
    EXPECT_EQ(read.m_Items, plan.m_Items);
    EXPECT_EQ(read.m_bManual, 1);
    EXPECT_EQ(read.m_bGreyBackground, 0);
    EXPECT_EQ(read.m_bSignatureBitmap, 1);
    EXPECT_EQ(read.m_strSignatureFile, "sign.bmp");
    EXPECT_EQ(read.RouteEntries(), plan.RouteEntries());
    // Written again, the file is the same.
    read.OnSaveDocument(dir.file("again.ini"));
    // Byte equality here shows two things: reading loses nothing, and writing the same contents
    // always gives the same bytes.
    EXPECT_EQ(readFileBytes(dir.file("again.ini")), bytes);
}

// The file as laid out byte by byte (tests/data/flightplan) reads, and is
// written back to the same bytes.
TEST_F(FlightPlanTest, FixtureFileReadsAndWritesBackTheSameBytes) {
    // The fixture file was laid out by hand, not written by this code. Reading it and writing it
    // back pins the format against an independent reference.
    const std::string fixture = std::string(NAVORA_TEST_DATA) + "/flightplan/FlPlDoc.ini";
    CFlightPlanDoc read;
    ASSERT_TRUE(read.OnOpenDocument(fixture));
    EXPECT_EQ(read.m_Items.ident, "DEABC");
    EXPECT_EQ(read.m_Items.time, 930);
    // The leading blank of the stored route text is kept as it is; reading does not trim it.
    EXPECT_EQ(read.m_Items.route, " EDTK");
    EXPECT_EQ(read.m_Items.markings, "weiß/rot");
    EXPECT_EQ(read.m_Items.radioUhf, 1);
    EXPECT_EQ(read.m_Items.survivalMaritime, 1);
    EXPECT_EQ(read.m_bManual, 1);
    EXPECT_EQ(read.m_strSignatureFile, "sign.bmp");
    const FlightPlanRouteEntry* entry = read.FindRouteEntry("/home/pilot/Navora/EDFE-EDTF.way");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->totalEet, 50);
    ASSERT_TRUE(read.OnSaveDocument(dir.file("copy.ini")));
    EXPECT_EQ(readFileBytes(dir.file("copy.ini")), readFileBytes(fixture));
}

// A damaged file is reported, the defaults apply wholly, and the file is
// kept as ".bak" before anything is saved over it.
TEST_F(FlightPlanTest, DamagedFileIsReportedAndKept) {
    plan.m_Items.ident = "DEABC";
    plan.m_bManual = 1;
    ASSERT_TRUE(plan.OnSaveDocument(plan.GetPathName()));
    std::vector<unsigned char> bytes = readFileBytes(plan.GetPathName());
    // Each damage carries a label so that SCOPED_TRACE names the failing case.
    struct Damage {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // The file is cut to 40 bytes, so reading runs out before the data ends.
    std::vector<unsigned char> shortFile(bytes.begin(), bytes.begin() + 40);
    std::vector<unsigned char> badMagic = bytes;
    // Byte 3 lies inside the "VX FPL 1.00" magic, so only the header check can catch this case.
    badMagic[3] = 'X';
    std::vector<unsigned char> hugeCount = bytes;
    // The last four bytes become 0x7F each. This case, labelled "count", expects the reader to
    // reject the value it finds there.
    for (size_t i = hugeCount.size() - 4; i < hugeCount.size(); ++i) hugeCount[i] = 0x7F;
    for (const Damage& d : {Damage{"short", shortFile}, Damage{"magic", badMagic}, Damage{"count", hugeCount}}) {
        SCOPED_TRACE(d.what);
        writeFileBytes(plan.GetPathName(), d.bytes);
        CFlightPlanDoc read;
        ScriptedPrompt messages;
        read.SetPrompt(messages);
        // Opening must fail with exactly one message, and that message names the file. The
        // document must be left entirely at its defaults, not half read.
        EXPECT_FALSE(read.OnOpenDocument(plan.GetPathName()));
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_NE(messages.Shown()[0].text.find("FlPlDoc.ini"), std::string::npos) << messages.Shown()[0].text;
        EXPECT_EQ(read.m_Items, FlightPlanItems());
        EXPECT_EQ(read.m_bManual, 0);
        // A failed open leaves the damaged file untouched on disk.
        EXPECT_EQ(readFileBytes(plan.GetPathName()), d.bytes);
        read.m_Items.ident = "NEU";
        ASSERT_TRUE(read.OnSaveDocument(plan.GetPathName()));
        // The first save over a damaged file keeps the old bytes as FlPlDoc.ini.bak, so the
        // damaged data is still available afterwards.
        EXPECT_EQ(readFileBytes(plan.GetPathName() + ".bak"), d.bytes);
    }
}

TEST_F(FlightPlanTest, AutomaticFillFromRouteAircraftAndLoad) {
    fillRoute(route);
    // Alternate 1 has an ident and alternate 2 has none. The second slot therefore becomes ZZZZ,
    // and its name moves to item 18 as ALTN/Wiese.
    route.SetOption(RTE_ALTERNATES, true);
    route.SetAlternate(1, wayPoint("Frankfurt Main", "EDDF", 50.03, 8.57, 500));
    route.SetAlternate(2, wayPoint("Wiese", "", 50.1, 8.8, 500));
    // The flag is cleared so the last check proves that the fill only reads the route and never
    // marks it changed.
    route.SetModifiedFlag(false);
    std::string arm;
    // The arm text stays empty when every occupied seat row has a lever arm. Otherwise it receives
    // the reason, as MissingArmKeepsEetAndEndurance shows.
    const FlightPlanItems it = AutomaticItems(FlightPlanItems(), sources(), &arm);
    EXPECT_EQ(arm, "");
    EXPECT_EQ(it.departure, "EDFE");
    EXPECT_EQ(it.destination, "EDQG");
    // The route text starts with a blank and holds neither the departure nor the destination. The
    // user point at 50.2, 8.57 becomes 50°12' N and 8°34.2' E, written as 5012N00834E.
    EXPECT_EQ(it.route, " WLD 5012N00834E");
    EXPECT_EQ(it.alternates[0], "EDDF");
    EXPECT_EQ(it.alternates[1], "ZZZZ");
    EXPECT_EQ(it.other, " ALTN/Wiese");
    EXPECT_EQ(it.ident, "D-EABC");
    EXPECT_EQ(it.aircraftType, "C172");
    // N0105 comes from the 105 given to fixturePlane.
    EXPECT_EQ(it.speed, "N0105");
    // ChoiceLetters turns the stored wake choice index back into its letter.
    EXPECT_EQ(ChoiceLetters(kWakeTexts, it.wake), "L");
    EXPECT_EQ(it.persons, 1);
    EXPECT_GT(it.totalEet, 0);
    EXPECT_GT(it.endurance, 0);
    EXPECT_FALSE(route.IsModified());
}

// The edge cases of the fill: an aerodrome without ident, the persons per
// seat row, the EET as hhmm, an item 18 that does not grow, an empty route.
TEST_F(FlightPlanTest, FillEdgeCases) {
    // With an empty departure ident, item 13 gets ZZZZ and the aerodrome's name goes to item 18 as
    // DEP/Egelsbach.
    fillRoute(route, "");
    FlightPlanItems it = AutomaticItems(FlightPlanItems(), sources());
    EXPECT_EQ(it.departure, "ZZZZ");
    EXPECT_EQ(it.other.rfind(" DEP/Egelsbach", 0), 0u) << it.other;
    // Item 18 is built from empty at every fill.
    it = AutomaticItems(it, sources());
    // Passing the previous result in as the start does not add a second DEP entry.
    EXPECT_EQ(it.other, " DEP/Egelsbach");

    // Seat-row masses become a person count. Zero and negative entries cover empty rows, and the
    // expected totals pin the counting rule.
    load.m_nSeat = {150, 80, 35, 0, -1};
    EXPECT_EQ(PersonsOnBoard(load), 3);
    load.m_nSeat = {40, 41, 110, 111, 0};
    EXPECT_EQ(PersonsOnBoard(load), 1 + 1 + 2);
    // 95 minutes is 1 h 35 min, written as the number 135. Zero stays 0.
    EXPECT_EQ(MinutesToHhmm(95), 135);
    EXPECT_EQ(MinutesToHhmm(0), 0);

    plane.m_strName = "Robin";
    plane.m_FlightPlan.m_strType = "";
    CWayDoc empty;
    // With an empty route, departure and route are empty. Item 18 is rebuilt, so DEP/Egelsbach
    // from before is gone and only TYP/Robin remains, because the aircraft has no type code.
    const FlightPlanItems none = AutomaticItems(it, sources(&empty));
    EXPECT_EQ(none.departure, "");
    EXPECT_EQ(none.route, "");
    EXPECT_EQ(none.aircraftType, "ZZZZ");
    EXPECT_EQ(none.other, " TYP/Robin");
}

TEST_F(FlightPlanTest, ChangeOfAltitudeInTheRouteText) {
    route.Append(wayPoint("Egelsbach", "EDFE", 49.96, 8.64, 1000));
    route.Append(wayPoint("Wallerstein", "WLD", 49.90, 8.90, 3500, WP_VOR));
    route.Append(wayPoint("Mitte", "MIT", 49.8, 9.2, 5500, WP_VOR));
    route.Append(wayPoint("Giebelstadt", "EDQG", 49.65, 9.96, 5500));
    const FlightPlanItems it = AutomaticItems(FlightPlanItems(), sources());
    EXPECT_EQ(it.route, " C/WLD/N0105A035A055 4948N00912ED/MIT/N0105A035A055");
}

// A missing lever arm keeps EET and endurance and says why.
TEST_F(FlightPlanTest, MissingArmKeepsEetAndEndurance) {
    fillRoute(route);
    load.m_nSeat = {80, 80, 0, 0, 0};  // the aircraft has one seat row only
    FlightPlanItems start;
    start.totalEet = 1234;
    start.endurance = 345;
    std::string arm;
    const FlightPlanItems it = AutomaticItems(start, sources(), &arm);
    // The reason names the missing row. The EET and endurance from the start values survive, while
    // the other items are still filled from the route.
    EXPECT_NE(arm.find("2. Sitzreihe"), std::string::npos) << arm;
    EXPECT_EQ(it.totalEet, 1234);
    EXPECT_EQ(it.endurance, 345);
    EXPECT_EQ(it.departure, "EDFE");
}

// A manual change survives a restart (the plan file and the route file),
// and "Automatisch" brings the automatic values back.
TEST_F(FlightPlanTest, ManualEditSurvivesRestart) {
    fillRoute(route);
    const std::string routePath = dir.file("a.way");
    route.SetPathName(routePath);
    ASSERT_TRUE(route.OnSaveDocument(routePath));
    // ShownItems gives what the form shows. With no manual edit yet, these are the automatic
    // values, which are kept for the last check.
    FlightPlanItems edited = ShownItems(plan, sources());
    const std::string automaticRoute = edited.route;
    edited.route = "WLD DCT EDFM";
    edited.level = "A045";
    edited.departure = "EDFZ";
    edited.remarks = "Fotoflug";
    // Storing returns true here because it switches the document from automatic to manual mode.
    EXPECT_TRUE(StoreEditedItems(plan, sources(), edited));
    EXPECT_EQ(plan.m_bManual, 1);
    // Both files are written after the edit, so the restart below sees only what is on disk.
    ASSERT_TRUE(route.OnSaveDocument(routePath));
    ASSERT_TRUE(plan.OnSaveDocument(plan.GetPathName()));

    CFlightPlanDoc plan2;
    ASSERT_TRUE(plan2.OnOpenDocument(plan.GetPathName()));
    CWayDoc route2;
    // ReadQuietly returns an empty string on success.
    ASSERT_EQ(route2.ReadQuietly(routePath), "");
    FlightPlanItems shown = ShownItems(plan2, sources(&route2));
    EXPECT_EQ(shown.route, "WLD DCT EDFM");
    EXPECT_EQ(shown.level, "A045");
    EXPECT_EQ(shown.departure, "EDFZ");
    EXPECT_EQ(shown.remarks, "Fotoflug");
    // A second change in manual mode is no news.
    shown.route = "WLD";
    // The plan is already manual, so storing again reports no switch.
    EXPECT_FALSE(StoreEditedItems(plan2, sources(&route2), shown));

    // Switching back to automatic restores the route-derived values that were captured before the
    // edit.
    SetFlightPlanAutomatic(plan2, &route2);
    shown = ShownItems(plan2, sources(&route2));
    EXPECT_EQ(shown.route, automaticRoute);
    EXPECT_EQ(shown.departure, "EDFE");
}

// Values typed for one route never show on another and come back with
// their route.
TEST_F(FlightPlanTest, EntriesBelongToTheirRoute) {
    fillRoute(route);
    route.SetPathName(dir.file("a.way"));
    ASSERT_TRUE(route.OnSaveDocument(dir.file("a.way")));
    CWayDoc other;
    other.Append(wayPoint("Aachen", "EDKA", 50.82, 6.18, 3500));
    other.Append(wayPoint("Bonn", "EDKB", 50.77, 7.16, 3500));
    other.SetPathName(dir.file("b.way"));
    ASSERT_TRUE(other.OnSaveDocument(dir.file("b.way")));

    FlightPlanItems edited = ShownItems(plan, sources());
    edited.route = "WLD DCT EDFM";
    edited.other = "RMK/FOTO";
    edited.destination = "EDFM";
    // The typed values are stored under a.way's path, because that is the route in the default
    // sources.
    StoreEditedItems(plan, sources(), edited);

    // The other route shows none of the typed text. Its destination comes from its own last point,
    // EDKB.
    const FlightPlanItems onOther = ShownItems(plan, sources(&other));
    EXPECT_EQ(onOther.route, "");
    EXPECT_EQ(onOther.other, "");
    EXPECT_EQ(onOther.destination, "EDKB");
    const FlightPlanItems back = ShownItems(plan, sources());
    EXPECT_EQ(back.route, "WLD DCT EDFM");
    EXPECT_EQ(back.other, "RMK/FOTO");
    EXPECT_EQ(back.destination, "EDFM");
}

// What was typed for a new route before its first save goes with its file.
TEST_F(FlightPlanTest, EntriesOfANewRouteFollowItToItsFile) {
    // The route has no path yet, so the typed entry is stored under the empty key.
    fillRoute(route);
    FlightPlanItems edited = ShownItems(plan, sources());
    edited.destination = "EDFM";
    StoreEditedItems(plan, sources(), edited);
    route.SetPathName(dir.file("neu.way"));
    // After the route gets a path, the refresh moves the empty-key entry to the new path and keeps
    // the typed destination.
    RefreshFlightPlan(plan, sources());
    EXPECT_EQ(plan.m_Items.destination, "EDFM");
    EXPECT_EQ(plan.FindRouteEntry(std::string()), nullptr);
    ASSERT_NE(plan.FindRouteEntry(dir.file("neu.way")), nullptr);
    // Replacing a route without a file drops what was typed for it.
    CDocumentSet set(dir.path());
    CWayDoc fresh;
    // Connecting the route lets the set drop the plan's empty-key entry once that route is cleared
    // with DeleteContents.
    set.ConnectRoute(fresh);
    set.FlightPlan().SetRouteEntry(std::string(), {"EDFE", "EDXX", 10});
    fresh.DeleteContents();
    EXPECT_EQ(set.FlightPlan().FindRouteEntry(std::string()), nullptr);
}

TEST_F(FlightPlanTest, RouteChangedFlag) {
    // TakeRouteChanged returns the flag and clears it. IsRouteChanged only reads it.
    EXPECT_FALSE(plan.TakeRouteChanged());
    plan.NoteRouteChanged();
    EXPECT_TRUE(plan.IsRouteChanged());
    EXPECT_TRUE(plan.TakeRouteChanged());
    EXPECT_FALSE(plan.IsRouteChanged());
}

}  // namespace
