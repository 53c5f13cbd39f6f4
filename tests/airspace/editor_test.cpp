// The editing logic of the airspace and segment dialogs, the chart frame and
// the arc-centre solver behind "Berechnen".

#include <gtest/gtest.h>

#include <cmath>

#include "airspace/airspace_editor.h"
#include "airspace/airspace_regions_doc.h"
#include "airspace_fixtures.h"
#include "core/latlon.h"
#include "maps/arc_centre.h"
#include "maps/map.h"
#include "platform/numtext.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"

namespace {

// Links the arc-centre callback to ArcCentre and repacks its result. The flag asks for the second
// of the two possible centres.
AirspaceEditLinks solverLinks() {
    AirspaceEditLinks links;
    links.arcCentre = [](double lat1, double lon1, double lat2, double lon2, double r, bool second) {
        const ArcCentreResult res = ArcCentre(CLatLon(lat1, lon1), CLatLon(lat2, lon2), r, second);
        return AirspaceEditLinks::ArcCentre{res.centre.m_dLat, res.centre.m_dLon, res.radiusNm, res.radiusChanged};
    };
    return links;
}

// Stores a Germany region with the circle ED00041 (one segment) and the triangle ED00007 (three
// segments), then scans the temporary directory. The prompt is set before the scan, so any
// messages go to the scripted prompt.
class EditorTest : public testing::Test {
protected:
    void SetUp() override {
        CAirspaceDoc doc;
        addCircle(doc, "ED00041", 50.0, 8.5, 8.0);
        addPolygon(doc, "ED00007", {{49, 9}, {49.5, 9}, {49.5, 10}});
        // The airspaces are rebuilt from their segments before the file is saved.
        doc.RebuildFromSegments();
        ASSERT_TRUE(doc.SaveAs(dir.file("Germany.spa")));
        regions.SetPrompt(prompt);
        regions.ScanDirectory(dir.path());
    }
    TempDir dir;
    ScriptedPrompt prompt;
    CAirspaceRegionsDoc regions;
};

TEST_F(EditorTest, AddChangeRemoveAndTheSaveQuestion) {
    CAirspaceEditor editor(regions, prompt);
    ASSERT_TRUE(editor.Open("Germany", "ED00041"));
    // Selected() indexes Work().m_Airspaces. ED00041 sits at 1 and ED00007 at 0, as the removal of
    // three segments after Select(0) shows.
    EXPECT_EQ(editor.Selected(), 1);
    AirspaceFields f;
    f.countryCode = "ed";
    f.name = "Neu";
    f.type = 6;
    f.lower = "0";
    f.upper = "2500";
    // The new airspace gets the next ident after ED00041, with the lower-case country code
    // upper-cased.
    ASSERT_TRUE(editor.Add(f));
    EXPECT_EQ(editor.Work().m_Airspaces[static_cast<size_t>(editor.Selected())].m_szIdent, "ED00042");
    // The list label is the name, three spaces, then the ident in parentheses.
    EXPECT_EQ(editor.ListLabels()[static_cast<size_t>(editor.Selected())], "Neu   (ED00042)");

    // Refused fields keep the dialog open with a German reason.
    AirspaceFields bad = f;
    bad.countryCode = "EDX";
    EXPECT_FALSE(editor.Add(bad));
    bad = f;
    bad.upper = "80000";
    EXPECT_FALSE(editor.Change(bad));
    bad = f;
    bad.frequency = "12,5";
    EXPECT_FALSE(editor.Change(bad));
    // Each refusal shows exactly one message: a three-letter country code, a too-high upper limit,
    // and a comma in the frequency.
    EXPECT_EQ(prompt.Shown().size(), 3u);

    f.name = "Geändert";
    ASSERT_TRUE(editor.Change(f));
    EXPECT_EQ(editor.Fields().name, "Geändert");

    // Removing the last one selects the one before; its segments go too.
    ASSERT_TRUE(editor.Remove());
    EXPECT_EQ(editor.Selected(), 1);
    editor.Select(0);
    const int segmentsBefore = editor.Work().m_Segments.GetCount();
    ASSERT_TRUE(editor.Remove());
    EXPECT_EQ(editor.Work().m_Segments.GetCount(), segmentsBefore - 3);
    EXPECT_EQ(editor.Selected(), 0);
    ASSERT_TRUE(editor.Remove());
    // With the list empty, the selection is -1 and the fields are cleared.
    EXPECT_EQ(editor.Selected(), -1);
    EXPECT_EQ(editor.Fields().type, -1);
    EXPECT_EQ(editor.Fields().upper, "");

    // No drops everything; the file is untouched.
    const auto before = readFileBytes(dir.file("Germany.spa"));
    // The queued No answers the save question that Finish asks.
    prompt.QueueAnswer(Answer::No);
    ASSERT_TRUE(editor.Finish(editor.Fields()));
    // The question names the segment file, while the test checks that the airspace file is
    // unchanged.
    EXPECT_EQ(prompt.Texts().back(),
              "Datei »" + dir.file("Germany.seg") + "« wurde verändert. Soll die Änderung gespeichert werden?");
    EXPECT_EQ(readFileBytes(dir.file("Germany.spa")), before);
}

TEST_F(EditorTest, YesSavesTheWorkingCopyAndAMissingRegionIsDropped) {
    CAirspaceRegion gone;
    gone.m_strName = "Austria";
    gone.m_strFile = dir.file("Austria.spa");
    // Inserted first, so the missing region is the one opened. Its file was never written.
    regions.m_Regions.insert(regions.m_Regions.begin(), gone);
    CAirspaceEditor editor(regions, prompt);
    ASSERT_TRUE(editor.Open("Austria"));
    EXPECT_EQ(prompt.Texts().front(), "Region »Austria« wurde nicht mehr gefunden!");
    // The missing region has been removed, and the editor carries on with Germany.
    ASSERT_EQ(regions.m_Regions.size(), 1u);
    AirspaceFields f;
    f.countryCode = "ED";
    f.name = "Segelflug";
    f.user = true;
    ASSERT_TRUE(editor.Add(f));
    prompt.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(editor.Finish(editor.Fields()));
    CAirspaceDoc saved;
    ASSERT_TRUE(saved.Open(dir.file("Germany.spa")));
    CAirspace a;
    ASSERT_TRUE(saved.FindAirspace("ED00042", a));
    EXPECT_TRUE(a.m_byFlags & AS_USER);
    // The count 3 is the two stored airspaces plus the added one.
    EXPECT_EQ(regions.m_Regions[0].m_nCount, 3);
}

TEST_F(EditorTest, SegmentChecksAndRouteImportExport) {
    CAirspaceDoc work;
    ASSERT_TRUE(work.Open(dir.file("Germany.spa")));
    CAirspaceSegmentDoc copy;
    copy.CopyDataFrom(work.m_Segments);
    AirspaceEditLinks links = solverLinks();
    std::vector<AirspaceEditLinks::RoutePoint> route{{"A", 50, 8}, {"B", 50.5, 8}, {"C", 50.5, 9}, {"D", 50, 9}};
    std::vector<AirspaceEditLinks::RoutePoint> exported;
    links.routePoints = [&] { return route; };
    // Index 2 is waypoint C, which later becomes the centre of the imported circle.
    links.activeWaypoint = [] { return 2; };
    links.exportRoute = [&](const std::string&, const std::vector<AirspaceEditLinks::RoutePoint>& pts) {
        exported = pts;
        return true;
    };
    CSegmentEditor editor(copy, "ED00007", "Polygon", prompt, links);
    // Indices() lists the positions in copy.m_Segments that belong to ED00007.
    EXPECT_EQ(editor.Indices().size(), 3u);

    // Lines need only line parameters. Circles need a centre and a radius but no line. Arcs need
    // both. A point takes no arc parameters.
    struct Case {
        int shape;
        bool line, centre, radius;
        const char* message;  // empty: accepted
    } cases[] = {
        {SEG_RHUMB, false, false, false, "Die Segment-Form »RHUMB LINE« benötigt Linienparameter!"},
        {SEG_GREAT_CIRCLE, true, true, false,
         "Mit der Segment-Form »GREAT CIRCLE« kommen Kreisbogen-Parameter nicht zur Wirkung!"},
        {SEG_CIRCLE, false, true, false, "Die Segment-Form »CIRCLE« benötigt Kreisbogenparameter!"},
        {SEG_CW_ARC, true, false, true, "Die Segment-Form »CLOCKWISE ARC« benötigt Linien- und Kreisbogenparameter!"},
        {SEG_POINT, false, false, true,
         "Mit der Segment-Form »POINT (WITHOUT RADIUS OR BEARING)« kommen Kreisbogen-Parameter nicht zur Wirkung!"},
        {SEG_CCW_ARC, true, true, true, ""},
        {SEG_CIRCLE, false, true, true, ""},
    };
    for (const Case& c : cases) {
        SegmentFields f;
        f.shape = c.shape;
        // The comma operator sets all four line fields under the one if.
        if (c.line) f.startLat = "49", f.startLon = "9", f.endLat = "49.5", f.endLon = "9";
        if (c.centre) f.centreLat = "49.2", f.centreLon = "9.1";
        if (c.radius) f.radius = "3";
        // Cleared so that each case sees only its own message.
        prompt.Clear();
        const bool added = editor.Add(f);
        EXPECT_EQ(added, c.message[0] == 0) << c.shape;
        if (!added) {
            ASSERT_EQ(prompt.Texts().size(), 1u) << c.shape;
            EXPECT_EQ(prompt.Texts()[0], c.message);
        }
    }
    // The two accepted cases join the three triangle sides.
    EXPECT_EQ(editor.Indices().size(), 5u);
    EXPECT_EQ(editor.Fields().number, "5");

    // "<----" moves the end point into the start point after a question.
    SegmentFields f;
    f.endLat = "49.5";
    f.endLon = "9.5";
    prompt.QueueAnswer(Answer::Yes);
    // After the Yes, the end point moves into the start fields and the end fields are emptied.
    ASSERT_TRUE(editor.UseEndAsStart(f));
    EXPECT_EQ(f.startLat, "49.5");
    EXPECT_EQ(f.endLat, "");

    // Export leaves out segments without a start point; a circle cannot.
    EXPECT_FALSE(editor.ExportRoute(SEG_CIRCLE));
    EXPECT_EQ(prompt.Texts().back(), "Aus einem Kreis-Segment kann keine Route erstellt werden!");
    ASSERT_TRUE(editor.ExportRoute(SEG_RHUMB));
    // The circle has no start point, so the five segments give four points.
    EXPECT_EQ(exported.size(), 4u);

    // Import: declining the deletion changes nothing.
    prompt.QueueAnswer(Answer::No);
    // The No refuses deleting the existing segments, so the import stops and changes nothing.
    EXPECT_FALSE(editor.ImportRoute(SEG_RHUMB));
    EXPECT_EQ(editor.Indices().size(), 5u);
    prompt.QueueAnswer(Answer::Yes);
    // The four route points become four rhumb lines, and the last one runs from D back to A.
    ASSERT_TRUE(editor.ImportRoute(SEG_RHUMB));
    const auto indices = editor.Indices();
    ASSERT_EQ(indices.size(), 4u);
    const CAirspaceSegment& last = copy.m_Segments[static_cast<size_t>(indices[3])];
    EXPECT_EQ(last.m_byShape, SEG_RHUMB);
    EXPECT_EQ(last.m_lNumber, 4);
    EXPECT_DOUBLE_EQ(last.m_dStartLon, 9.0);
    EXPECT_DOUBLE_EQ(last.m_dEndLat, 50.0);  // back to waypoint 1
    EXPECT_DOUBLE_EQ(last.m_dEndLon, 8.0);
    prompt.QueueAnswer(Answer::Yes);
    // A circle import replaces the segments with one circle around the active waypoint.
    ASSERT_TRUE(editor.ImportRoute(SEG_CIRCLE));
    ASSERT_EQ(editor.Indices().size(), 1u);
    const CAirspaceSegment& circle = copy.m_Segments[static_cast<size_t>(editor.Indices()[0])];
    EXPECT_EQ(circle.m_lNumber, 10);
    EXPECT_DOUBLE_EQ(circle.m_dCentreLat, 50.5);  // the active waypoint C
    EXPECT_DOUBLE_EQ(circle.m_dRadius, 5.0);
    EXPECT_TRUE(editor.Changed());
}

TEST(ArcCentreSolver, TooShortRadiusTakesTheMidpointAndOtherwiseAlternates) {
    const CLatLon start(50.0, 8.0);
    // The end point lies 10 nm east of the start, so the half chord is 5 nm.
    const CLatLon end = CLatLon::GreatCircleDestination(start, 90, 10.0);
    AirspaceEditLinks links = solverLinks();
    CAirspaceSegmentDoc copy;
    ScriptedPrompt prompt;
    CSegmentEditor editor(copy, "ED00001", "X", prompt, links);
    SegmentFields f;
    f.shape = SEG_CW_ARC;
    f.startLat = CoordinateText(start.m_dLat);
    f.startLon = CoordinateText(start.m_dLon);
    f.endLat = CoordinateText(end.m_dLat);
    f.endLon = CoordinateText(end.m_dLon);
    f.radius = "3";
    // A 3 nm radius is shorter than the half chord, so the centre becomes the midpoint and the
    // radius is raised to 5.
    ASSERT_TRUE(editor.Calculate(f));
    EXPECT_NEAR(*parseDouble(f.radius), 5.0, 0.01);
    const CLatLon mid(*parseDouble(f.centreLat), *parseDouble(f.centreLon));
    EXPECT_NEAR(start.GreatCircle(mid).distance, 5.0, 0.01);
    EXPECT_NEAR(end.GreatCircle(mid).distance, 5.0, 0.01);

    f.radius = "6";
    ASSERT_TRUE(editor.Calculate(f));
    const CLatLon first(*parseDouble(f.centreLat), *parseDouble(f.centreLon));
    // A workable radius keeps its value, and repeated calls alternate between the two centres.
    ASSERT_TRUE(editor.Calculate(f));
    const CLatLon second(*parseDouble(f.centreLat), *parseDouble(f.centreLon));
    EXPECT_EQ(f.radius, "6");
    for (const CLatLon& c : {first, second}) {
        EXPECT_NEAR(start.GreatCircle(c).distance, 6.0, 0.05);
        EXPECT_NEAR(end.GreatCircle(c).distance, 6.0, 0.05);
    }
    // One centre north of the chord, the other south.
    EXPECT_LT((first.m_dLat - 50.0) * (second.m_dLat - 50.0), 0.0);
}

TEST(ChartFrame, FitsConvertsBothWaysAndRoundsDown) {
    CMap map = CMap::Mercator();
    // Maps 3° of longitude by 1° of latitude onto a 2000-by-2000 device rectangle.
    map.SetArea(50.5, 7.0, 49.5, 10.0, Rect{0, 2000, 2000, 0}, false);
    long px, py;
    map.WorldToDevice(7.0, 49.5, px, py);
    double ex, ey;
    map.WorldToDeviceExact(7.0, 49.5, ex, ey);
    // WorldToDevice floors the exact coordinates rather than rounding them.
    EXPECT_EQ(px, static_cast<long>(std::floor(ex)));
    EXPECT_EQ(py, static_cast<long>(std::floor(ey)));
    // The wider extent (3° of longitude) fills the width, centred vertically.
    map.WorldToDeviceExact(10.0, 50.5, ex, ey);
    double lx, ly;
    map.WorldToDeviceExact(7.0, 49.5, lx, ly);
    EXPECT_NEAR(lx, 0.0, 1e-6);
    EXPECT_NEAR(ex, 2000.0, 1e-6);
    EXPECT_NEAR((ly + ey) / 2.0, 1000.0, 1e-6);
    double lon, lat;
    map.DeviceToWorld(ex, ey, lon, lat);
    EXPECT_NEAR(lon, 10.0, 1e-9);
    EXPECT_NEAR(lat, 50.5, 1e-7);
    // For 2° by 3° the grid step is 0.5; for 0.3° by 0.5° it is 0.1.
    EXPECT_DOUBLE_EQ(CMap::GridStep(51, 7, 49, 10), 0.5);
    EXPECT_DOUBLE_EQ(CMap::GridStep(50.4, 8.1, 50.1, 8.6), 0.1);
    // The label has a leading space, one decimal place and an E for east.
    EXPECT_EQ(map.XLabel(8.5), " 8.5E");
    // Polar areas cannot be shown.
    EXPECT_FALSE(map.FitWithGrid(89.5, 0, 88, 1, Rect{0, 2000, 2000, 0}, false));
    // The 0.05° wide area grows to a 0.25° span of longitude.
    ASSERT_TRUE(map.FitWithGrid(50.25, 8.0, 50.0, 8.05, Rect{0, 2000, 2000, 0}, false));
    EXPECT_NEAR(map.m_dEast - map.m_dWest, 0.25, 1e-9);  // narrower than the 0.1 step: widened on both sides
}

}  // namespace
