#include <gtest/gtest.h>

#include <cmath>

#include "core/archive.h"
#include "core/units.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "support/temp_dir.h"
#include "terrain/elev_doc.h"

namespace {

CElev area(double north, double west, int extSouth, int extEast, int32_t elevation, int unit = DIM_FEET) {
    CElev a;
    a.m_NorthWest = CLatLon(north, west);
    a.m_nExtSouth = static_cast<int16_t>(extSouth);
    a.m_nExtEast = static_cast<int16_t>(extEast);
    a.m_lElevation = elevation;
    a.m_nElevUnit = static_cast<int16_t>(unit);
    return a;
}

// A document holding the areas, each inserted at its ordered position.
void fill(CElevDoc& doc, const std::vector<CElev>& areas) {
    std::vector<CElev> list;
    for (const CElev& a : areas) list.insert(list.begin() + CElevDoc::InsertPosition(list, a), a);
    doc.SetAreas(list);
}

}  // namespace

TEST(ElevArea, DerivedCornerLabelAndOrder) {
    const CElev a = area(50.5, 8.0, 30, 60, 2500);
    EXPECT_EQ(a.GetSouthEast(), CLatLon(50.0, 9.0));
    EXPECT_EQ(a.GetLabel(), "50 30N   8  0E (30/60)");
    EXPECT_EQ(area(-33.99999, -70.5, 30, 30, 0).GetLabel(), "34  0S  70 30W (30/30)");
    EXPECT_EQ(area(10.0, 179.5, 30, 60, 0).GetSouthEast().m_dLon, -179.5);

    EXPECT_EQ(a.ComparePoint(CLatLon(50.25, 8.5), true), 0);
    EXPECT_EQ(a.ComparePoint(CLatLon(50.5, 8.0), true), 0);   // corner, inclusive
    EXPECT_NE(a.ComparePoint(CLatLon(50.5, 8.0), false), 0);  // not strictly inside
    EXPECT_EQ(a.ComparePoint(CLatLon(51.0, 8.5), true), -1);  // north of it: the area comes first
    EXPECT_EQ(a.ComparePoint(CLatLon(49.0, 8.5), true), 1);

    // Rows from south to north, west to east within a row; an overlap or a
    // duplicate compares as 0.
    CElevDoc doc;
    fill(doc, {area(51.0, 8.0, 30, 30, 1), area(50.5, 8.5, 30, 30, 2), area(50.5, 8.0, 30, 30, 3)});
    std::vector<int32_t> order;
    for (const CElev& x : doc.Areas()) order.push_back(x.m_lElevation);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(doc.Areas()[0].Compare(area(50.5, 8.0, 30, 30, 9)), 0);
    EXPECT_EQ(doc.Areas()[0].Compare(area(50.4, 8.1, 30, 30, 9)), 0);
    EXPECT_NE(doc.Areas()[0].Compare(area(50.5, 9.0, 30, 30, 9)), 0);
}

TEST(ElevFile, LoadSaveAndDamagedFiles) {
    TempDir dir;
    ScriptedPrompt prompt;
    const std::string path = dir.file("VXelev.lev");
    CElevDoc doc;
    doc.SetPrompt(prompt);
    fill(doc, {area(50.5, 8.0, 30, 30, 2500), area(47.5, 10.5, 30, 30, 3000, DIM_METER)});
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const auto bytes = readFileBytes(path);
    ASSERT_EQ(bytes.size(), 20u + 2 * 18u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "VX LEV 1.00  ");

    CElevDoc back;
    back.SetPrompt(prompt);
    ASSERT_TRUE(back.OnOpenDocument(path));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.Areas()[0].m_nElevUnit, DIM_METER);
    EXPECT_EQ(back.Areas()[1].m_lElevation, 2500);

    // The count field is not used: the length decides, and a trailing
    // partial record is ignored.
    auto partial = bytes;
    partial.resize(20 + 18 + 7);
    partial[18] = 99;
    writeFileBytes(path, partial);
    ASSERT_TRUE(back.OnOpenDocument(path));
    EXPECT_EQ(back.GetCount(), 1);
    writeFileBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 20));
    ASSERT_TRUE(back.OnOpenDocument(path));
    EXPECT_EQ(back.GetCount(), 0);

    // A foreign magic loads nothing, silently, and the file is kept.
    auto foreign = bytes;
    foreign[3] = 'Q';
    writeFileBytes(path, foreign);
    ASSERT_TRUE(back.OnOpenDocument(path));
    EXPECT_EQ(back.GetCount(), 0);
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_TRUE(back.OnSaveDocument(path));
    EXPECT_EQ(readFileBytes(path), foreign);

    // A corner outside the earth (a damaged record) refuses the whole file.
    auto wild = bytes;
    wild[20 + 3] = 0x50;  // the first latitude's float becomes about 3.4e10
    writeFileBytes(path, wild);
    prompt.Clear();
    EXPECT_FALSE(back.OnOpenDocument(path));
    EXPECT_TRUE(prompt.WasShown(FormatStr(61700, "VXelev.lev")));
    EXPECT_TRUE(back.OnSaveDocument(path));
    EXPECT_EQ(readFileBytes(path), wild);

    // Shorter than its header: the damaged-file message; the file stays.
    writeFileBytes(path, {'V', 'X'});
    EXPECT_FALSE(back.OnOpenDocument(path));
    EXPECT_TRUE(prompt.WasShown(FormatStr(61700, "VXelev.lev")));
    EXPECT_TRUE(back.OnSaveDocument(path));
    EXPECT_EQ(readFileBytes(path).size(), 2u);
}

namespace {

struct CrossingCase {
    const char* what;
    CLatLon from, to;
    // Expected crossings in order: entry lat, entry lon, exit lat, exit lon, elevation ft.
    std::vector<std::array<double, 5>> crossings;
};

}  // namespace

// Legs due north, due east, through a corner, starting and ending inside,
// and across areas of mixed sizes that overlap.
TEST(ElevCrossings, TableOfLegs) {
    CElevDoc doc;
    fill(doc, {area(50.5, 8.0, 30, 30, 2000), area(50.5, 8.5, 30, 30, 1000, DIM_METER),
               area(51.0, 8.0, 30, 30, 3000), area(53.0, 12.0, 240, 240, 4000), area(52.0, 13.0, 10, 10, 5000)});
    const double e = 1e-6;
    const std::vector<CrossingCase> cases = {
        {"due north through one area", CLatLon(49.9, 8.2), CLatLon(50.4, 8.2), {{50.0, 8.2, 50.4, 8.2, 2000}}},
        {"due north through two areas", CLatLon(49.9, 8.2), CLatLon(50.7, 8.2),
         {{50.0, 8.2, 50.5, 8.2, 2000}, {50.5, 8.2, 50.7, 8.2, 3000}}},
        {"due east across two areas", CLatLon(50.2, 7.9), CLatLon(50.2, 9.1),
         {{50.2, 8.0, 50.2, 8.5, 2000}, {50.2, 8.5, 50.2, 9.0, 3281}}},
        {"inside one area", CLatLon(50.1, 8.1), CLatLon(50.3, 8.3), {{50.1, 8.1, 50.3, 8.3, 2000}}},
        {"zero length", CLatLon(50.1, 8.1), CLatLon(50.1, 8.1), {}},
        {"outside every area", CLatLon(40.0, 8.1), CLatLon(40.5, 8.3), {}},
        {"small area inside a big one", CLatLon(51.9, 13.05), CLatLon(51.9, 13.2),
         {{51.9, 13.05, 51.9, 13.2, 4000}, {51.9, 13.05, 51.9, 13.1667, 5000}}},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.what);
        doc.ClearCrossings();
        doc.AddLegCrossings(c.from, c.to);
        ASSERT_EQ(doc.GetCrossingCount(), static_cast<int>(c.crossings.size()));
        for (size_t i = 0; i < c.crossings.size(); ++i) {
            ElevCrossing x;
            ASSERT_TRUE(doc.GetCrossing(static_cast<int>(i), x));
            const auto& want = c.crossings[i];
            EXPECT_NEAR(x.entry.m_dLat, want[0], 1e-3);
            EXPECT_NEAR(x.entry.m_dLon, want[1], 1e-3);
            EXPECT_NEAR(x.exit.m_dLat, want[2], 1e-3);
            EXPECT_NEAR(x.exit.m_dLon, want[3], 1e-3);
            EXPECT_EQ(x.elevation, static_cast<int32_t>(want[4]));
            EXPECT_NEAR(x.entryDistance, c.from.RhumbLine(x.entry).distance, e);
            EXPECT_LE(x.entryDistance, x.exitDistance);
        }
    }
    // A leg through the common corner of three areas (a straight line in
    // Mercator coordinates through 50.5 N 8.5 E) touches each of them.
    const CLatLon start(50.2, 8.1), corner(50.5, 8.5);
    const CLatLon end = CLatLon::RhumbLinePoint(start, corner, 2 * start.RhumbLine(corner).distance);
    doc.ClearCrossings();
    doc.AddLegCrossings(start, end);
    EXPECT_EQ(doc.GetCrossingCount(), 3);  // the quarter north-east of the corner is empty
    int32_t highest = 0;
    EXPECT_TRUE(doc.MaxElevationOnLeg(start, end, highest));
    EXPECT_EQ(highest, 3281);
    EXPECT_EQ(doc.GetCrossingCount(), 0);
    EXPECT_FALSE(doc.MaxElevationOnLeg(CLatLon(1, 1), CLatLon(2, 2), highest));
}

TEST(ElevCrossings, AltitudesAndConflicts) {
    const CLatLon a(50.0, 8.0), b(51.0, 8.0);  // 60 NM due north
    EXPECT_EQ(CElevDoc::AltitudeAtDistance(30, a, 2000, b, 2000), 2000);
    EXPECT_EQ(CElevDoc::AltitudeAtDistance(30, a, 2000, b, 4000), 3000);
    EXPECT_EQ(CElevDoc::AltitudeAtDistance(10, a, 2000, a, 4000), NOVALUE_ALTITUDE);
    EXPECT_DOUBLE_EQ(CElevDoc::DistanceAtAltitude(3000, a, 2000, b, 4000), 30.0);
    EXPECT_EQ(CElevDoc::DistanceAtAltitude(3000, a, 2000, b, 2000), -1.0);

    CElevDoc doc;
    fill(doc, {area(50.5, 7.5, 30, 60, 3000)});  // 50.0..50.5 N
    struct Hit {
        CLatLon start, end;
        int32_t e;
    };
    auto conflicts = [&](int32_t a1, int32_t a2) {
        std::vector<Hit> hits;
        doc.ForEachTerrainConflict(a, a1, b, a2, [&](const CLatLon& s, const CLatLon& t, int32_t e) {
            hits.push_back({s, t, e});
        }, false);
        return hits;
    };
    EXPECT_TRUE(conflicts(3500, 3500).empty());
    auto whole = conflicts(3000, 3000);  // at the elevation: the whole crossing
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_NEAR(whole[0].start.m_dLat, 50.0, 1e-9);
    EXPECT_NEAR(whole[0].end.m_dLat, 50.5, 1e-9);
    auto climbing = conflicts(2000, 5000);  // 3000 ft reached after 20 NM
    ASSERT_EQ(climbing.size(), 1u);
    EXPECT_NEAR(climbing[0].start.m_dLat, 50.0, 1e-9);
    EXPECT_NEAR(climbing[0].end.m_dLat, CLatLon::RhumbLinePoint(a, b, 20.0).m_dLat, 1e-9);
    EXPECT_EQ(doc.GetCrossingCount(), 0);
}
