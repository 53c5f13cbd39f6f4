/*
 * Tests how CWayDoc opens, converts and saves route files, using byte images that the fixture
 * helpers build and a scripted prompt that answers questions and records every text it shows. Each
 * test writes a file into the temporary directory and opens it with OpenRoute or ReadQuietly. It
 * then checks the waypoints, options and flight plan that were read, the prompt texts, and the
 * bytes left on disk. Files older than version 6 are converted after a Yes and rewritten at once
 * in the current layout. Declined, unversioned, damaged and quietly read files stay byte for byte
 * as they were.
 */
#include <gtest/gtest.h>

#include "core/archive.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "route/way_doc_links.h"
#include "route_env.h"

namespace {

// Builds the expected conversion question for a file name from string-table entry 1762. Tests
// compare it with the texts the prompt recorded.
std::string convertQuestion(const std::string& file) { return FormatStr(1762, file.c_str()); }
// The message expected after a refused or unversioned file, and the string ReadQuietly returns
// when it cannot read a file.
const char* kNotRead = "Flugstrecke kann nicht eingelesen werden.";

// A current file is 20 header bytes, then kRecord bytes per waypoint, then a kPlan flight-plan
// block. Two waypoints give 20 + 292 + 532 = 844 bytes.
constexpr size_t kRecord = 146;
constexpr size_t kPlan = 532;

// Two waypoints with a radio bearing, frequencies in the unit of `version`.
std::vector<WayRecord> twoWayPoints(int version) {
    // Both flags hold the same condition. Versions 1 to 5 store frequencies one digit shorter:
    // 121.72 MHz is 12172, while the current unit writes 121725.
    const bool old = version <= 5;  // bearings x 100 before the current version
    const bool oldLocation = version <= 5;  // location format 4 and older
    WayRecord a;
    a.location = EgelsbachRecord();
    a.location.frequency = oldLocation ? 12172 : 121725;
    a.way.planned = 1500;
    // Version 1 has no marks field, so this mark is expected to read back as 0 there.
    a.way.marks = WPT_TOP_OF_CLIMB;
    WayRecord b;
    b.location = FrankfurtVorRecord();
    b.location.name = "Frankfurt VOR";
    b.location.frequency = oldLocation ? 11420 : 114200;
    b.way.planned = 3500;
    b.way.unit = 3;  // m
    // Fields are station, bearing, distance in tenths of NM (123 is 12.3 NM) and frequency in the
    // unit of the version.
    b.way.bearings[0] = {"FFM", 123, 123, old ? 11420 : 114200};
    b.way.bearings[1] = {"HOLDEN", 10, 50, old ? 12172 : 121725};
    return {a, b};
}

class WayFile : public RouteEnv {
protected:
    CWayDoc doc;
    // Each test's document is passed to RouteEnv's connect before the test body runs.
    WayFile() { connect(doc); }
};

// ---- every version ------------------------------------------------------------------------------

class EveryVersion : public WayFile, public ::testing::WithParamInterface<int> {};

TEST_P(EveryVersion, ReadsItsLayoutAndIsSavedAtOnceInTheCurrentOne) {
    const int version = GetParam();
    // WayFileBytes writes the flight-plan block only for versions 5 and 6. Older files carry none,
    // and this block is ignored for them.
    const auto plan = FlightPlanBytes(1, "N0110", "DCT", "EDDF", "", "RMK/TEST");
    const std::string path = writeRoute("trip.way", WayFileBytes(version, RTE_SEMICIRCLE, twoWayPoints(version), plan));
    // The Yes is consumed only when the conversion question is shown, which happens for versions
    // below 6.
    prompt.QueueAnswer(Answer::Yes);

    ASSERT_TRUE(doc.OpenRoute(path));
    EXPECT_EQ(doc.GetFileVersion(), version);
    EXPECT_EQ(prompt.WasShown(convertQuestion("trip.way")), version < 6);
    ASSERT_EQ(doc.GetCount(), 2);
    EXPECT_EQ(doc.GetActive(), 0);
    const CWayPoint a = doc.GetWayPoint(0);
    const CWayPoint b = doc.GetWayPoint(1);
    EXPECT_EQ(a.GetName(), "Egelsbach");
    EXPECT_DOUBLE_EQ(a.m_dLat, 49.96);
    EXPECT_EQ(a.GetType(), WP_AIRPORT);  // derived from the frequency in the first format
    // The version 1 to 5 value 12172 is stored as 12172, yet it comes back as 121725 in the
    // current unit.
    EXPECT_EQ(a.FrequencyCode(), 121725);
    EXPECT_EQ(b.GetName(), "Frankfurt VOR");
    EXPECT_EQ(b.FrequencyCode(), 114200);
    EXPECT_EQ(a.GetPlannedAltitude(), 1500);
    EXPECT_EQ(b.GetPlannedAltitude(), 3500);
    // The first format knew no altitude unit and no marks.
    EXPECT_EQ(b.GetAltitudeUnit(), version == 1 ? DIM_FEET : DIM_METER);
    EXPECT_EQ(a.GetMarks(), version == 1 ? 0 : WPT_TOP_OF_CLIMB);
    // Station frequencies in the current unit (121.72 -> 121.725 for a 25 kHz channel).
    EXPECT_EQ(b.GetBearing(0).m_nFrequency, 114200);
    EXPECT_EQ(b.GetBearing(1).m_nFrequency, 121725);
    EXPECT_EQ(b.GetBearing(0).m_strStation, "FFM");
    // Versions 1 and 2 knew no options; the flight plan came with version 5.
    EXPECT_EQ(doc.HasOption(RTE_SEMICIRCLE), version >= 3);
    EXPECT_EQ(doc.GetFlightPlanRoute(), version >= 5 ? "DCT" : "");
    EXPECT_EQ(doc.IsFlightPlanManual(), version >= 5);
    // The converted route is saved at once, so after the open the document is neither modified nor
    // marked as converted.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsConverted());

    // The file itself now holds the current version.
    const auto bytes = readFileBytes(path);
    // Every input version ends as 844 bytes, even version 1, whose records were 122 bytes each.
    ASSERT_EQ(bytes.size(), 20 + 2 * kRecord + kPlan);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "VX WAY 4.00  ");
    // Byte 16 is the low byte of the waypoint count. The fixture writes count 0 for versions below
    // 5, so a 2 here shows the header was rewritten.
    EXPECT_EQ(bytes[16], 2);
    // Versions before 5 had no flight plan, so the rewritten block must be all zeros.
    if (version < 5) {
        EXPECT_EQ(std::vector<unsigned char>(bytes.end() - kPlan, bytes.end()),
                  std::vector<unsigned char>(kPlan, 0));
    }
}

// Version 6 is current and opens without a question. All lower versions are converted.
INSTANTIATE_TEST_SUITE_P(Versions, EveryVersion, ::testing::Values(1, 2, 3, 4, 5, 6));

// ---- sizes and byte-identical saving -------------------------------------------------------------

TEST_F(WayFile, ThreeWayPointsMake990BytesAndTheAlternates292More) {
    // Three default waypoints give 20 + 3 × 146 + 532 = 990 bytes.
    for (int i = 0; i < 3; ++i) doc.Append(CWayPoint());
    ASSERT_TRUE(doc.OnSaveDocument(dir.file("plain.way")));
    EXPECT_EQ(readFileBytes(dir.file("plain.way")).size(), 990u);
    doc.SetOption(RTE_ALTERNATES, true);
    ASSERT_TRUE(doc.OnSaveDocument(dir.file("alternates.way")));
    // The alternates option adds two more 146-byte records, 292 bytes.
    EXPECT_EQ(readFileBytes(dir.file("alternates.way")).size(), 990u + 292u);
}

TEST_F(WayFile, CurrentVersionOpensAndSavesByteForByte) {
    WayRecord alternate;
    alternate.location = EgelsbachRecord();
    // A non-zero reserved byte shows that unused record fields survive the round trip.
    alternate.way.reservedByte = 7;
    auto bytes = WayFileBytes(6, RTE_ALTERNATES | RTE_CLIMB_DESCENT | RTE_SAFE_ALTITUDE, twoWayPoints(6),
                              FlightPlanBytes(1, "N0110", "DCT FFM DCT", "EDDF", "EDFM", "RMK/NAVORA"),
                              {alternate, WayRecord{}});
    // These bytes lie beside the count at bytes 16 and 17 inside the 20-byte header.
    bytes[15] = 0x11;  // reserved header bytes are kept
    bytes[18] = 0x22;
    bytes[19] = 0x33;
    const std::string path = writeRoute("same.way", bytes);
    ASSERT_TRUE(doc.OpenRoute(path));
    // A file already in the current version asks nothing.
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(readFileBytes(path), bytes);  // nothing to convert or refresh: not written
    ASSERT_TRUE(doc.OnSaveDocument(dir.file("copy.way")));
    EXPECT_EQ(readFileBytes(dir.file("copy.way")), bytes);
}

// ---- old versions declined and files that are no routes ---------------------------------------------

TEST_F(WayFile, DeclinedConversionLeavesAnEmptyRouteThatNeverReplacesTheFile) {
    const auto bytes = WayFileBytes(4, 0, twoWayPoints(4));
    const std::string path = writeRoute("old.way", bytes);
    prompt.QueueAnswer(Answer::No);
    // A declined conversion still counts as a successful open, but it leaves no waypoints.
    EXPECT_TRUE(doc.OpenRoute(path));
    EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{convertQuestion("old.way"), kNotRead}));
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetTitle(), "old.way");
    // With no path, a later save cannot silently overwrite the old file.
    EXPECT_EQ(doc.GetPathName(), "");

    // Saving asks for a path; cancelling it writes nothing.
    doc.Append(CWayPoint());
    // An empty path answers the save dialog as cancelled.
    prompt.QueuePath("");
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(readFileBytes(path), bytes);
    // The appended waypoint stays an unsaved change.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(WayFile, HeaderOfNoVersionIsAskedAboutAndThenRefused) {
    // Version 0 makes the fixture write a magic that names no known version. The question is still
    // asked, and the file is refused after the Yes.
    const auto bytes = WayFileBytes(0, 0, twoWayPoints(6));
    const std::string path = writeRoute("strange.way", bytes);
    prompt.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(doc.OpenRoute(path));
    EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{convertQuestion("strange.way"), kNotRead}));
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(readFileBytes(path), bytes);
}

// ---- damaged files ----------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    // Builds the file bytes for the case. The case's name is used as the test's suffix.
    std::vector<unsigned char> (*bytes)();
};

std::vector<unsigned char> truncatedPlan() {
    auto b = WayFileBytes(6, 0, twoWayPoints(6));
    // Cuts the last 10 bytes from the 532-byte flight-plan block.
    b.resize(b.size() - 10);
    return b;
}
std::vector<unsigned char> missingAlternates() {
    // The alternates option is set but no alternate records follow, so the file ends where they
    // should start.
    return WayFileBytes(6, RTE_ALTERNATES, twoWayPoints(6));
}
std::vector<unsigned char> countTooLarge() {
    auto b = WayFileBytes(6, 0, twoWayPoints(6));
    // The count is little-endian, as byte 16 holds the low byte: 0x1010 is 4112, far more records
    // than the file holds.
    b[16] = 0x10;  // 4112 waypoints announced
    b[17] = 0x10;
    return b;
}
std::vector<unsigned char> countNegative() {
    auto b = WayFileBytes(6, 0, twoWayPoints(6));
    // With 2 waypoints the count bytes become 0x02, 0xFF, which as a signed 16-bit value is -254.
    b[17] = 0xFF;
    return b;
}
// Twelve bytes are fewer than the 20-byte header.
std::vector<unsigned char> shorterThanHeader() { return std::vector<unsigned char>(12, 'V'); }

class DamagedFile : public WayFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, GivesItsMessageChangesNoFileAndStartsANewRoute) {
    // A home airfield is set so that the new route started after the failure has exactly one
    // waypoint.
    settings.SetHome(CInitDoc::MakeDefaultHome());
    const auto bytes = GetParam().bytes();
    const std::string path = writeRoute("broken.way", bytes);
    doc.OnNewDocument();
    // These changes before the failed open must be gone afterwards: the speed is reset and a fresh
    // unnamed route replaces them.
    doc.SetFlightPlanSpeed("N0100");
    doc.SetModifiedFlag(false);

    EXPECT_FALSE(doc.OpenRoute(path));
    // Only the damage message, entry 61700 with the file name, is shown. No conversion question
    // appears.
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{FormatStr(61700, "broken.way")});
    EXPECT_EQ(readFileBytes(path), bytes);
    EXPECT_EQ(doc.GetTitle(), "KeinName");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetCount(), 1);  // the home airfield
    EXPECT_EQ(doc.GetFlightPlanSpeed(), "");
    EXPECT_FALSE(doc.IsModified());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile,
                         ::testing::Values(DamageCase{"TruncatedFlightPlan", truncatedPlan},
                                           DamageCase{"AlternatesMissing", missingAlternates},
                                           DamageCase{"HeaderCountTooLarge", countTooLarge},
                                           DamageCase{"HeaderCountNegative", countNegative},
                                           DamageCase{"ShorterThanTheHeader", shorterThanHeader}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WayFile, MissingFileFailsTheOpen) {
    // A missing file fails the open, and the message reports that the file does not exist.
    EXPECT_FALSE(doc.OpenRoute(dir.file("nowhere.way")));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{
                                  "Die Datei »nowhere.way« kann nicht geöffnet werden: Sie ist nicht vorhanden."});
}

// ---- the location database ----------------------------------------------------------------------

TEST_F(WayFile, OldestVersionsTakeTheDatabaseNameOfTheSamePlace) {
    loadDatabase({EgelsbachRecord(), FrankfurtVorRecord()});
    auto records = twoWayPoints(2);
    records[0].location.name = "Egelsbach Flugpl";  // not in the index: "Egelsbach" is tried
    records[1].location.name = "Frankfurt";
    records[1].location.lat = 50.5;  // another place of that name: kept as it is
    const std::string path = writeRoute("v2.way", WayFileBytes(2, 0, records));
    // Every question is answered Yes without queueing each answer.
    prompt.SetDefaultAnswer(Answer::Yes);
    ASSERT_TRUE(doc.OpenRoute(path));
    EXPECT_EQ(doc.GetWayPoint(0).GetName(), "Egelsbach");
    // A database place of the same name at another latitude is not taken, so name and position
    // stay as stored.
    EXPECT_EQ(doc.GetWayPoint(1).GetName(), "Frankfurt");
    EXPECT_DOUBLE_EQ(doc.GetWayPoint(1).m_dLat, 50.5);
}

TEST_F(WayFile, OpeningAsksForEachWayPointWhoseDatabaseDataDifferAndSavesAtOnce) {
    loadDatabase({EgelsbachRecord(), FrankfurtVorRecord()});
    // Saving now signals, so the one save made right after the open shows as one beep.
    settings.SetSignalOnSave(true);
    auto records = twoWayPoints(6);
    records[0].location.elevation = 300;  // the database says 385
    records[0].location.ident = "";
    records[1].location.name = "Frankfurt";
    records[1].location.elevation = 500;  // the database says 400
    records[1].way.bearings[0] = {"FFM", 1, 1, 114200};  // stale: recomputed from the station
    records[1].way.bearings[1] = {};
    const std::string path = writeRoute("stale.way", WayFileBytes(6, 0, records));
    // Answers are taken in route order: Yes for Egelsbach, No for Frankfurt.
    prompt.QueueAnswer(Answer::Yes);
    prompt.QueueAnswer(Answer::No);

    ASSERT_TRUE(doc.OpenRoute(path));
    // One question is asked for each waypoint whose stored data differ from the database, in route
    // order.
    EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{FormatStr(1792, "Egelsbach"), FormatStr(1792, "Frankfurt")}));
    EXPECT_EQ(doc.GetWayPoint(0).Elevation(), 385);
    // The empty ident is filled from the database record as part of the accepted update.
    EXPECT_EQ(doc.GetWayPoint(0).GetIdent(), "EDFE");
    EXPECT_EQ(doc.GetWayPoint(1).Elevation(), 500);  // answered No
    // A waypoint is its own station here: course 0 from it, 0 NM.
    const CRadioBearing bearing = doc.GetWayPoint(1).GetBearing(0);
    // The waypoint lies at the station's own position, so the distance is 0.
    EXPECT_EQ(bearing.m_nDistance, 0);
    EXPECT_EQ(bearing.m_nBearing, 358);  // course 0 minus the station's variation 2
    EXPECT_EQ(bearing.m_strStation, "FFM");
    // The refreshed route was saved during the open, so nothing is left modified.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(prompt.Beeps(), 1);

    // The refreshed route is in the file: a second open finds nothing to ask.
    prompt.Clear();
    const auto saved = readFileBytes(path);
    prompt.QueueAnswer(Answer::No);
    ASSERT_TRUE(doc.OpenRoute(path));
    // Egelsbach now matches the database. Frankfurt still differs because of the earlier No, so it
    // alone is asked again, and this No leaves the file unchanged.
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{FormatStr(1792, "Frankfurt")});
    EXPECT_EQ(readFileBytes(path), saved);
}

// ---- saving and the questions before a route is replaced ------------------------------------------

TEST_F(WayFile, SaveModifiedAsksAndAnswerNoDropsTheChanges) {
    doc.Append(CWayPoint());
    prompt.QueueAnswer(Answer::No);
    // No returns false, clears the modified flag and writes no file, but it keeps the appended
    // waypoint.
    EXPECT_FALSE(doc.SaveModified(dir.file("x.way"), true));
    // The route has no title yet, so the question gets an empty name.
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{FormatStr(1768, "")});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(fileExists(dir.file("x.way")));

    doc.Append(CWayPoint());
    prompt.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(doc.SaveModified(dir.file("x.way"), true));
    EXPECT_TRUE(fileExists(dir.file("x.way")));
    // Without a question and without a path it saves under a chosen name.
    doc.Append(CWayPoint());
    prompt.QueuePath(dir.file("chosen"));
    EXPECT_TRUE(doc.SaveModified("", false));
    // The chosen name without an extension gets ".way" appended.
    EXPECT_EQ(doc.GetPathName(), dir.file("chosen.way"));
    // Three waypoints, because the No above kept its waypoint: 20 + 3 × 146 + 532 bytes.
    EXPECT_EQ(readFileBytes(dir.file("chosen.way")).size(), 20 + 3 * kRecord + kPlan);
}

TEST_F(WayFile, QuestionBeforeReplacingOffersCancel) {
    settings.SetHome(CInitDoc::MakeDefaultHome());
    doc.OnNewDocument();
    doc.Append(CWayPoint());
    prompt.QueueAnswer(Answer::Cancel);
    // Cancel refuses the new route and keeps the home airfield plus the appended waypoint.
    EXPECT_FALSE(doc.NewRoute());
    EXPECT_EQ(doc.GetCount(), 2);
    EXPECT_TRUE(doc.IsModified());

    prompt.QueueAnswer(Answer::Yes);
    prompt.QueuePath("");  // the save is cancelled: the route stays
    // Yes starts a save, and the cancelled path dialog turns the whole question into a refusal.
    EXPECT_FALSE(doc.QuerySaveModified());
    EXPECT_TRUE(doc.IsModified());

    prompt.QueueAnswer(Answer::No);
    // No discards the changes, and the new route holds only the home airfield.
    EXPECT_TRUE(doc.NewRoute());
    EXPECT_EQ(doc.GetCount(), 1);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(WayFile, FailedSaveIsReportedAndKeepsTheRouteModified) {
    doc.Append(CWayPoint());
    // The folder does not exist, so the save fails. The message names only the file and says the
    // old file is unchanged.
    EXPECT_FALSE(doc.OnSaveDocument(dir.file("missing/folder.way")));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Die Datei »folder.way« kann nicht gespeichert werden: Sie "
                                                        "ist nicht vorhanden. Die bisherige Datei bleibt "
                                                        "unverändert."});
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(WayFile, SaveAsUpdatesTheViewsWhenThePathChanges) {
    int updates = 0;
    // Counts every update notification the document sends to its subscribers.
    const Subscription counting = doc.Subscribe([&updates](CDocument&, int, const void*) { ++updates; });
    doc.Append(CWayPoint());
    prompt.QueuePath(dir.file("a.way"));
    ASSERT_TRUE(doc.DoSaveAs());
    EXPECT_EQ(doc.GetTitle(), "a.way");
    // The first save-as changes the path, which sends one update.
    EXPECT_EQ(updates, 1);
    prompt.QueuePath(dir.file("A.WAY"));  // the same path apart from case
    ASSERT_TRUE(doc.DoSaveAs());
    // A path differing only in case counts as unchanged, so no update is sent.
    EXPECT_EQ(updates, 1);
}

// ---- links to the route transformations -------------------------------------------------------------

TEST_F(WayFile, TransformOptionsStayAsReadUntilTheirLinksDecide) {
    const std::string path = writeRoute("opts.way", WayFileBytes(6, RTE_CLIMB_DESCENT | RTE_GREAT_CIRCLE,
                                                                 twoWayPoints(6)));
    // With no links set, both options stay as they were read.
    ASSERT_TRUE(doc.OpenRoute(path));
    EXPECT_TRUE(doc.HasOption(RTE_CLIMB_DESCENT));
    EXPECT_TRUE(doc.HasOption(RTE_GREAT_CIRCLE));

    int calls = 0;
    // A link that returns false clears its option, and one that returns true keeps it.
    doc.Links().rebuildClimbDescent = [&calls](CWayDoc&) { return ++calls, false; };
    doc.Links().refreshGreatCircle = [&calls](CWayDoc&) { return ++calls, true; };
    ASSERT_TRUE(doc.OpenRoute(path));
    // Each link is called once during the open.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(doc.HasOption(RTE_CLIMB_DESCENT));
    EXPECT_TRUE(doc.HasOption(RTE_GREAT_CIRCLE));
    // Clearing an option through a link does not mark the route modified.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(WayFile, QuietReadConvertsInMemoryOnly) {
    const auto bytes = WayFileBytes(3, 0, twoWayPoints(3));
    const std::string path = writeRoute("v3.way", bytes);
    // An empty string means success. The version 3 file is converted in memory without any
    // question.
    EXPECT_EQ(doc.ReadQuietly(path), "");
    EXPECT_EQ(doc.GetCount(), 2);
    EXPECT_TRUE(prompt.Shown().empty());
    // The converted route is not written back.
    EXPECT_EQ(readFileBytes(path), bytes);
    // An unversioned file yields the same message text that the prompt shows in the loud open.
    EXPECT_EQ(doc.ReadQuietly(writeRoute("no.way", WayFileBytes(0, 0, {}))), kNotRead);
}

}  // namespace
