// The .spa and .seg files, records, texts, the region list and the merge of
// user airspaces.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "airspace/airspace_doc.h"
#include "airspace/airspace_regions_doc.h"
#include "airspace/airspace_route.h"
#include "airspace_fixtures.h"
#include "platform/paths.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"

namespace {

// Builds two airspaces with five segments in all: one circle and four polygon corners. It then
// sets attributes on the first record, whose name holds non-ASCII letters, and rebuilds the
// records from the segments.
CAirspaceDoc& sampleRegion(CAirspaceDoc& doc) {
    addCircle(doc, "ED00001", 50.0, 8.5, 8.0);
    addPolygon(doc, "ED00041", {{49, 9}, {49.5, 9}, {49.5, 10}, {49, 10}});
    CAirspace& a = doc.m_Airspaces[0];
    a.m_szName = "CTR Frankfurt Äußere";
    a.m_byType = 6;
    a.m_byClass = 3;
    a.m_lLower = 0;
    a.m_lUpper = 2500;
    a.m_fFrequency = 119.9f;
    doc.RebuildFromSegments();
    return doc;
}

TEST(AirspaceRecord, TextsOfBandDescriptionAndLabel) {
    CAirspace a;
    // MakeIdent zero-pads the number to five digits after the country code, and both parts can be
    // read back from the identifier.
    a.m_szIdent = CAirspace::MakeIdent("ED", 42);
    a.m_szName = "Test";
    EXPECT_EQ(a.m_szIdent, "ED00042");
    EXPECT_EQ(a.GetCountryCode(), "ED");
    EXPECT_EQ(a.GetNumber(), 42);
    // The list label is the name, three spaces and the identifier in parentheses; with no altitude
    // limits set, the band and description are empty.
    EXPECT_EQ(a.GetListLabel(), "Test   (ED00042)");
    EXPECT_EQ(a.GetBand(), "");
    EXPECT_EQ(a.GetDescription(), "");
    a.m_lLower = 1500;
    EXPECT_EQ(a.GetBand(), "FL100 - 1500 ft");
    a.m_lLower = NOVALUE_ALTITUDE;
    a.m_lUpper = 2500;
    a.m_nAltUnit = DIM_METER;
    EXPECT_EQ(a.GetBand(), "2500 m MSL");
    a.m_lLower = 0;
    a.m_nAltUnit = DIM_FEET;
    a.m_byClass = 3;
    EXPECT_EQ(a.GetDescription(), "[D] 0 - 2500 ft");
    a.m_byType = 5;
    a.m_byClass = 4;
    EXPECT_EQ(a.GetColour(), MakeRgb(255, 0, 0));
    EXPECT_EQ(a.CreatePen().width, 6);
    a.m_byType = 3;
    EXPECT_EQ(a.CreatePen().style, PenStyle::Dash);
    EXPECT_EQ(AirspaceTypeText(6), "CONTROL ZONE");
    EXPECT_EQ(SegmentShapeText(SEG_CCW_ARC), "COUNTERCLOCKWISE ARC");
}

// Writes the sample region and checks the layout of both files. It then reads them back and saves
// again, which must reproduce every byte.
TEST(AirspaceFile, RoundTripIsByteIdenticalWithTheRecordSizes) {
    TempDir dir;
    CAirspaceDoc doc;
    sampleRegion(doc);
    // (A file read with no selection selects its first record.)
    doc.m_Header.selected = 0;
    doc.m_Segments.m_Header.selected = 0;
    ASSERT_TRUE(doc.SaveAs(dir.file("Test.spa")));
    const auto spa = readFileBytes(dir.file("Test.spa"));
    const auto seg = readFileBytes(dir.file("Test.seg"));
    // The .spa holds a 20-byte header, 32 more bytes and 113 bytes per airspace. The .seg holds 20
    // bytes plus 74 per segment, giving 278 and 390 bytes here.
    EXPECT_EQ(spa.size(), 20u + 32u + 2 * 113u);
    EXPECT_EQ(seg.size(), 20u + 5 * 74u);
    // A string built from raw bytes stops at the first zero byte, so this also checks that a zero
    // follows the magic text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(spa.data())), "VX SPA 1.00  ");
    EXPECT_EQ(spa[14] & SPA_BOXES_VALID, SPA_BOXES_VALID);
    // Byte 18 is the low byte of the record count.
    EXPECT_EQ(spa[18], 2);

    CAirspaceDoc back;
    ASSERT_TRUE(back.Open(dir.file("Test.spa")));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_TRUE(back.m_Airspaces[0] == doc.m_Airspaces[0]);
    EXPECT_EQ(back.m_Airspaces[0].m_szName, "CTR Frankfurt Äußere");
    EXPECT_EQ(back.m_Segments.GetCount(), 5);
    EXPECT_TRUE(back.m_Segments.m_Segments[1] == doc.m_Segments.m_Segments[1]);
    // The modified flag is set so that SaveRegion writes both files again from the document read
    // back.
    back.SetModifiedFlag(true);
    ASSERT_TRUE(back.SaveRegion(false));
    EXPECT_EQ(readFileBytes(dir.file("Test.spa")), spa);
    EXPECT_EQ(readFileBytes(dir.file("Test.seg")), seg);
}

// Each case damages one file. The open must fail with exactly one message naming that file, and
// saving the empty document must touch neither file.
TEST(AirspaceFile, DamagedFilesAreReportedAndNeverSavedOver) {
    TempDir dir;
    CAirspaceDoc doc;
    sampleRegion(doc);
    ASSERT_TRUE(doc.SaveAs(dir.file("Good.spa")));
    const auto spa = readFileBytes(dir.file("Good.spa"));
    const auto seg = readFileBytes(dir.file("Good.seg"));
    struct Case {
        const char* what;
        std::vector<unsigned char> spa;
        std::vector<unsigned char> seg;
        const char* named;
    };
    std::vector<Case> cases;
    cases.push_back({"spa cut inside a record", {spa.begin(), spa.end() - 10}, seg, "Bad.spa"});
    cases.push_back({"seg cut inside a record", spa, {seg.begin(), seg.end() - 1}, "Bad.seg"});
    cases.push_back({"spa cut inside the header", {spa.begin(), spa.begin() + 12}, seg, "Bad.spa"});
    auto wrongMagic = spa;
    wrongMagic[3] = 'X';
    cases.push_back({"spa of another format", wrongMagic, seg, "Bad.spa"});
    auto hugeCount = seg;
    // Bytes 18 and 19 hold the count low byte first: 0xFF, 0x7F make 32767 records in a file that
    // holds 5.
    hugeCount[18] = 0xFF;
    hugeCount[19] = 0x7F;
    cases.push_back({"seg counting more than it holds", spa, hugeCount, "Bad.seg"});
    auto negative = spa;
    // The top bit of the high count byte makes the count negative when read as a signed 16-bit
    // value.
    negative[19] = 0x80;
    cases.push_back({"spa with a negative count", negative, seg, "Bad.spa"});
    for (const Case& c : cases) {
        writeFileBytes(dir.file("Bad.spa"), c.spa);
        writeFileBytes(dir.file("Bad.seg"), c.seg);
        ScriptedPrompt prompt;
        CAirspaceDoc bad;
        bad.SetPrompt(prompt);
        EXPECT_FALSE(bad.Open(dir.file("Bad.spa"))) << c.what;
        EXPECT_EQ(bad.GetCount(), 0) << c.what;
        ASSERT_EQ(prompt.Shown().size(), 1u) << c.what;
        EXPECT_EQ(prompt.Shown()[0].text, std::string("Die Datei »") + c.named +
                                              "« kann nicht geöffnet werden: Sie ist beschädigt oder hat ein "
                                              "unbekanntes Format.")
            << c.what;
        // A save of the empty document leaves both files as they were.
        bad.SetModifiedFlag(true);
        // SaveRegion reports success although the failed open left nothing to write.
        EXPECT_TRUE(bad.SaveRegion(false)) << c.what;
        EXPECT_EQ(readFileBytes(dir.file("Bad.spa")), c.spa) << c.what;
        EXPECT_EQ(readFileBytes(dir.file("Bad.seg")), c.seg) << c.what;
    }
    // A missing .spa fails silently.
    ScriptedPrompt prompt;
    CAirspaceDoc missing;
    missing.SetPrompt(prompt);
    EXPECT_FALSE(missing.Open(dir.file("None.spa")));
    EXPECT_TRUE(prompt.Shown().empty());
}

// 32768 segments are one more than a signed 16-bit count holds. The save must fail with one error
// before any .seg exists, and AddSegment refuses further segments with -1.
TEST(AirspaceFile, MoreRecordsThanTheCountHoldsAreRefusedNotWrapped) {
    TempDir dir;
    ScriptedPrompt prompt;
    CAirspaceDoc doc;
    doc.SetPrompt(prompt);
    addCircle(doc, "ED00001", 50, 8, 5);
    doc.m_Segments.m_Segments.resize(32768, doc.m_Segments.m_Segments[0]);
    EXPECT_FALSE(doc.SaveAs(dir.file("Big.spa")));
    EXPECT_FALSE(fileExists(dir.file("Big.seg")));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(doc.m_Segments.AddSegment(doc.m_Segments.m_Segments[0]), -1);
}

TEST(AirspaceFile, SaveQuestionNoDropsTheChanges) {
    TempDir dir;
    CAirspaceDoc doc;
    sampleRegion(doc);
    ASSERT_TRUE(doc.SaveAs(dir.file("Q.spa")));
    const auto before = readFileBytes(dir.file("Q.spa"));
    ScriptedPrompt prompt;
    CAirspaceDoc edit;
    edit.SetPrompt(prompt);
    ASSERT_TRUE(edit.Open(dir.file("Q.spa")));
    edit.DeleteAirspace(0);
    // Answering No returns true, clears the modified state and leaves the file as it was before
    // the deletion.
    prompt.QueueAnswer(Answer::No);
    EXPECT_TRUE(edit.SaveRegion(true));
    EXPECT_EQ(prompt.Texts().back(), "Datei »Q.spa« wurde verändert. Soll die Änderung gespeichert werden?");
    EXPECT_FALSE(edit.AnyModified());
    EXPECT_EQ(readFileBytes(dir.file("Q.spa")), before);
}

// Checks case-insensitive identifier lookup and numbering, sorted insertion, and the merge of a
// record flagged AS_USER under a new number.
TEST(AirspaceRecords, SortedInsertNumbersAndMerge) {
    CAirspaceDoc doc;
    sampleRegion(doc);
    // The highest ED number in the sample is 41, so 42 is next; a country with no airspaces starts
    // at 0.
    EXPECT_EQ(doc.NextFreeNumber("ED"), 42);
    EXPECT_EQ(doc.NextFreeNumber("ed"), 42);
    EXPECT_EQ(doc.NextFreeNumber("LS"), 0);
    CAirspace a;
    // The lower-case identifier is stored as given, sorts between ED00001 and ED00041, and is
    // found by its upper-case form.
    a.m_szIdent = "ed00005";
    EXPECT_TRUE(doc.AddAirspace(a));
    EXPECT_FALSE(doc.AddAirspace(a));  // the identifier is taken
    EXPECT_EQ(doc.m_Airspaces[1].m_szIdent, "ed00005");
    EXPECT_EQ(doc.FindIndex("ED00005"), 1);

    CAirspaceDoc source;
    addPolygon(source, "ED00001", {{48, 9}, {48.5, 9}, {48.5, 10}});
    addCircle(source, "ED00007", 47.5, 9.5, 3.0);
    source.RebuildFromSegments();
    source.m_Airspaces[1].m_byFlags |= AS_USER;
    source.m_Airspaces[1].m_szName = "Segelflug";
    // The return value counts merged records: one here, the record flagged AS_USER.
    EXPECT_EQ(doc.MergeUserAirspaces(source), 1);
    CAirspace merged;
    // The merged record arrives as ED00042, not ED00007, keeping its name, flag and single circle
    // segment.
    ASSERT_TRUE(doc.FindAirspace("ED00042", merged));
    EXPECT_EQ(merged.m_szName, "Segelflug");
    EXPECT_TRUE(merged.m_byFlags & AS_USER);
    EXPECT_EQ(merged.m_nSegCount, 1);
    EXPECT_EQ(doc.BoundaryOf(doc.FindIndex("ED00042")).size(), 24u);
    EXPECT_TRUE(doc.IsModified());
}

// Scans two regions, toggles their active flags, walks airspaces by rectangle and by point,
// rebases stored paths and selects a region by name.
TEST(AirspaceRegions, ScanRepairActiveFlagsAndWalkers) {
    TempDir dir;
    mkdir(dir.file("airspaces").c_str(), 0755);
    const std::string spaceDir = dir.file("airspaces/");
    {
        CAirspaceDoc doc;
        sampleRegion(doc);
        ASSERT_TRUE(doc.SaveAs(spaceDir + "Germany.spa"));
        CAirspaceDoc other;
        addCircle(other, "LS00001", 47.45, 8.55, 7.0);
        other.RebuildFromSegments();
        ASSERT_TRUE(other.SaveAs(spaceDir + "Switzerland.SPA"));
    }
    CAirspaceRegionsDoc regions;
    regions.ScanDirectory(spaceDir);
    ASSERT_EQ(regions.m_Regions.size(), 2u);
    EXPECT_EQ(regions.m_Regions[0].m_strName, "Germany");
    EXPECT_EQ(regions.m_Regions[0].m_nCount, 2);
    EXPECT_EQ(regions.m_Regions[1].m_strName, "Switzerland");
    // The north bound is the circle's centre plus its 7 NM radius, which is 7 arc minutes of
    // latitude.
    EXPECT_NEAR(regions.m_Regions[1].m_dNorth, 47.45 + 7.0 / 60, 1e-6);

    // Names match regardless of case, and the call returns true only when some flag changes.
    EXPECT_TRUE(regions.UpdateActiveFlags({{"GERMANY", true}, {"Switzerland", false}}));
    EXPECT_EQ(regions.m_Regions[0].m_bActive, 1);
    EXPECT_EQ(regions.m_Regions[1].m_bActive, 0);
    EXPECT_FALSE(regions.UpdateActiveFlags({{"GERMANY", true}, {"Switzerland", false}}));

    // Walking a rectangle over both regions finds only the active region's.
    CAirspace a;
    int region = 0;
    int index = 0;
    // region and index form the walker's cursor: each successful call fills a and advances them
    // until nothing is left.
    std::vector<std::string> found;
    while (regions.NextAirspaceInRect(51, 5, 46, 11, a, region, index)) found.push_back(a.m_szRegion + ":" + a.m_szIdent);
    EXPECT_EQ(found, (std::vector<std::string>{"Germany:ED00001", "Germany:ED00041"}));
    // With Switzerland active, the point walk reaches LS00001 at its centre; the second call finds
    // nothing more.
    regions.m_Regions[1].m_bActive = 1;
    region = index = 0;
    ASSERT_TRUE(regions.NextAirspaceAt(47.45, 8.55, a, region, index));
    EXPECT_EQ(a.m_szIdent, "LS00001");
    EXPECT_FALSE(regions.NextAirspaceAt(47.45, 8.55, a, region, index));

    // Stored Windows paths are re-based; a region whose file is gone is dropped.
    regions.m_Regions[0].m_strFile = "C:\\Navora\\Airspaces\\Germany.spa";
    regions.m_Regions[1].m_strFile = "C:\\Navora\\Airspaces\\Gone.spa";
    // Each stored path is rebased onto spaceDir by its file name, and the region whose file is
    // absent is dropped.
    EXPECT_TRUE(regions.RepairPaths(spaceDir));
    ASSERT_EQ(regions.m_Regions.size(), 1u);
    EXPECT_EQ(regions.m_Regions[0].m_strFile, spaceDir + "Germany.spa");
    EXPECT_TRUE(regions.SelectRegionByName("germany"));
    EXPECT_EQ(regions.GetCurrentAirspaceDoc("")->GetCount(), 2);
}

// A 10 NM circle at 0°N 1°E and a polygon spanning 1°S–1°N and 0.5°E–3°E. The route runs 120 NM
// east along the equator, then 30 NM north.
TEST(AirspaceRoute, LegsListTheAirspacesTheyEnterInOrder) {
    TempDir dir;
    CAirspaceDoc doc;
    addCircle(doc, "ED00001", 0.0, 1.0, 10.0);
    addPolygon(doc, "ED00002", {{-1, 0.5}, {1, 0.5}, {1, 3}, {-1, 3}});
    doc.RebuildFromSegments();
    ASSERT_TRUE(doc.SaveAs(dir.file("Eq.spa")));
    CAirspaceRegionsDoc regions;
    regions.ScanDirectory(dir.path());
    // Hits are grouped by leg and ordered by their entry point, with distances measured from the
    // start of their leg.
    const auto hits = RouteAirspaces(regions, {{0, 0}, {0, 2}, {0.5, 2}});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].leg, 0);
    EXPECT_EQ(hits[0].airspace.m_szIdent, "ED00002");
    // Leg 0 enters the polygon at 0.5°E, 30 NM out, and is still inside at its end, 120 NM.
    EXPECT_NEAR(hits[0].enterNm, 30.0, 0.01);
    EXPECT_NEAR(hits[0].leaveNm, 120.0, 0.01);
    EXPECT_EQ(hits[1].airspace.m_szIdent, "ED00001");
    EXPECT_NEAR(hits[1].enterNm, 50.0, 0.1);
    EXPECT_NEAR(hits[1].leaveNm, 70.0, 0.1);
    // Leg 1 starts inside the polygon and ends inside it at 0.5°N, so its stretch ends at the
    // leg's length of 30 NM.
    EXPECT_EQ(hits[2].leg, 1);
    EXPECT_EQ(hits[2].airspace.m_szIdent, "ED00002");
    EXPECT_NEAR(hits[2].leaveNm, 30.0, 0.01);
}

}  // namespace
