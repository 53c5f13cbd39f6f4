/*
 * Tests CWayDoc as a list of waypoints with an active index, together with its options,
 * flight-plan texts, bounds, route text, DeleteContents and OnNewDocument. Each document is
 * connected to the environment's settings and prompt. Routes built by fill lie on 50N, one degree
 * apart from 8E eastwards, and start unmodified, so each test can check which operations set the
 * modified flag. The active-index rules run as a parameter table through a single insert-or-remove
 * test.
 */
#include "route/way_doc.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/numtext.h"
#include "route/route_calc.h"
#include "route/way_doc_links.h"
#include "route_env.h"

namespace {

// A location with only a name and a position.
CWayPoint point(const std::string& name, double lat, double lon) {
    CLocation loc;
    loc.SetName(name);
    loc.Set(lat, lon);
    return CWayPoint(loc);
}

// A route of `count` waypoints named "P0", "P1", ... with waypoint `active` active.
void fill(CWayDoc& doc, int count, int active) {
    for (int i = 0; i < count; ++i) doc.Append(point(strFormat("P%d", i), 50.0, 8.0 + i));
    doc.SetActive(active);
    // Cleared last, so later checks see only the changes the test itself makes.
    doc.SetModifiedFlag(false);
}

std::vector<std::string> names(const CWayDoc& doc) {
    std::vector<std::string> out;
    for (int i = 0; i < doc.GetCount(); ++i) out.push_back(doc.GetWayPoint(i).GetName());
    return out;
}

class WayDocTest : public RouteEnv {};

// ---- the active index follows the list ---------------------------------------------------------

struct ActiveCase {
    int count;
    int active;
    bool insert;  // else remove
    int index;
    int expected;
};

class ActiveIndex : public RouteEnv, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(ActiveIndex, MovesWithInsertAndRemove) {
    const ActiveCase& c = GetParam();
    CWayDoc doc;
    connect(doc);
    fill(doc, c.count, c.active);
    // Exactly one insert or remove. It must succeed and mark the document modified.
    const bool done = c.insert ? doc.InsertAt(c.index, point("New", 51.0, 9.0)) : doc.RemoveAt(c.index);
    ASSERT_TRUE(done);
    EXPECT_EQ(doc.GetActive(), c.expected);
    EXPECT_TRUE(doc.IsModified());
}

// Inserting at an index equal to the count appends. Removing the active waypoint moves the index
// down, and with no waypoint behind it the index becomes −1.
INSTANTIATE_TEST_SUITE_P(
    Rules, ActiveIndex,
    ::testing::Values(ActiveCase{1, 0, false, 0, -1},  // the only waypoint goes: none active
                      ActiveCase{3, 0, false, 0, 0},   // the first of several goes: the next is 0
                      ActiveCase{3, 2, false, 1, 1},   // behind the removed one: moves down
                      ActiveCase{3, 1, false, 1, 0},   // the active one itself moves down too
                      ActiveCase{3, 1, false, 2, 1},   // before the removed one: stays
                      ActiveCase{3, -1, false, 0, -1},  // none stays none
                      ActiveCase{2, 1, true, 0, 2},    // inserted before: moves up
                      ActiveCase{2, 1, true, 1, 2},    // inserted at the active index: moves up
                      ActiveCase{2, 1, true, 2, 1},    // appended: stays
                      ActiveCase{2, -1, true, 0, -1}));

TEST_F(WayDocTest, ListOperationsKeepOrderAndRefuseIndexesOutOfRange) {
    CWayDoc doc;
    connect(doc);
    fill(doc, 3, 1);
    // X goes in before P1, then Y replaces P2 at index 3, then P0 is removed, leaving X, P1, Y.
    EXPECT_TRUE(doc.InsertAt(1, point("X", 1, 1)));
    EXPECT_TRUE(doc.ReplaceAt(3, point("Y", 2, 2)));
    EXPECT_TRUE(doc.RemoveAt(0));
    EXPECT_EQ(names(doc), (std::vector<std::string>{"X", "P1", "Y"}));

    doc.SetModifiedFlag(false);
    CWayPoint wp;
    // Get, replace and remove accept 0 to count − 1, insert accepts up to count, and SetAlternate
    // refuses 3.
    EXPECT_FALSE(doc.GetAt(3, wp));
    EXPECT_FALSE(doc.GetAt(-1, wp));
    EXPECT_FALSE(doc.InsertAt(4, wp));
    EXPECT_FALSE(doc.ReplaceAt(3, wp));
    EXPECT_FALSE(doc.RemoveAt(-1));
    EXPECT_FALSE(doc.SetAlternate(3, wp));
    EXPECT_EQ(doc.GetCount(), 3);
    // Refused calls leave both the list and the modified flag unchanged.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(WayDocTest, SetActiveClearsTheMapCentreWithoutModifyingTheRoute) {
    CWayDoc doc;
    connect(doc);
    fill(doc, 2, -1);
    // A map centre is set so the test can show that SetActive clears it.
    settings.SetMapCentre(50.0, 8.0);
    doc.SetActive(1);
    EXPECT_EQ(doc.GetActive(), 1);
    EXPECT_FALSE(settings.HasMapCentre());
    EXPECT_FALSE(doc.IsModified());
    doc.SetActive(2);  // out of range: nothing changes
    EXPECT_EQ(doc.GetActive(), 1);
}

TEST_F(WayDocTest, OptionsAndFlightPlanTextsMarkTheRouteModifiedWhenTheyChange) {
    CWayDoc doc;
    connect(doc);
    // Setting an option to the value it already has does not mark the route modified.
    doc.SetOption(RTE_SEMICIRCLE, false);
    EXPECT_FALSE(doc.IsModified());
    doc.SetOption(RTE_SEMICIRCLE, true);
    EXPECT_TRUE(doc.HasOption(RTE_SEMICIRCLE));
    EXPECT_TRUE(doc.IsModified());
    doc.SetOption(RTE_ALTERNATES, true);
    doc.SetOption(RTE_SEMICIRCLE, false);
    // Options are bits: turning semicircle off leaves only alternates.
    EXPECT_EQ(doc.GetOptions(), RTE_ALTERNATES);

    doc.SetModifiedFlag(false);
    // Setting an empty route text over an empty one is no change.
    doc.SetFlightPlanRoute("");
    EXPECT_FALSE(doc.IsModified());
    // Texts are cut to their fields.
    doc.SetFlightPlanManual(true);
    // Fields are cut to length: speed to 5 characters, alternates to 4, route and other to 255.
    doc.SetFlightPlanSpeed("N0120X");
    doc.SetFlightPlanRoute(std::string(300, 'R'));
    doc.SetFlightPlanAlternate(1, "EDDFX");
    doc.SetFlightPlanAlternate(2, "EDFM");
    doc.SetFlightPlanOther(std::string(256, 'O'));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsFlightPlanManual());
    EXPECT_EQ(doc.GetFlightPlanSpeed(), "N0120");
    EXPECT_EQ(doc.GetFlightPlanRoute(), std::string(255, 'R'));
    EXPECT_EQ(doc.GetFlightPlanAlternate(1), "EDDF");
    EXPECT_EQ(doc.GetFlightPlanAlternate(2), "EDFM");
    EXPECT_EQ(doc.GetFlightPlanOther(), std::string(255, 'O'));
}

TEST_F(WayDocTest, IsNearLooksAtTheWayPointAndTheNextOne) {
    CWayDoc doc;
    connect(doc);
    fill(doc, 3, 0);  // P0 8.0E, P1 9.0E, P2 10.0E
    // 0.00009° from P0 or from the next waypoint P1 counts as near. 0.0001° plus a little does
    // not, and neither does P2, which is not the next waypoint.
    EXPECT_TRUE(doc.IsNear(0, CLatLon(50.0, 8.00009)));
    EXPECT_TRUE(doc.IsNear(0, CLatLon(50.00009, 9.0)));
    EXPECT_FALSE(doc.IsNear(0, CLatLon(50.0, 10.0)));
    EXPECT_FALSE(doc.IsNear(0, CLatLon(50.0, 8.0001 + 1e-9)));
    EXPECT_TRUE(doc.IsNear(2, CLatLon(50.0, 10.0)));  // the last one has no next
    // Index 3 does not exist, so nothing is near it.
    EXPECT_FALSE(doc.IsNear(3, CLatLon(50.0, 10.0)));
}

TEST_F(WayDocTest, BoundsHoldTheWayPointsAndOptionallyTheBearingStations) {
    CWayDoc doc;
    connect(doc);
    LatLonBox box;
    // An empty route has no bounds.
    EXPECT_FALSE(doc.GetBounds(box, true));
    doc.Append(point("A", 50.0, 8.0));
    doc.Append(CWayPoint());  // no position: not counted
    CWayPoint b = point("B", 49.0, 9.0);
    CRadioBearing bearing;
    bearing.m_strStation = "NORTH";
    // Bearing 0 from the station puts it south of B. 600 stands for the 60 NM of the comment, one
    // degree of latitude, so the station lies at 48N.
    bearing.m_nBearing = 0;  // the station lies 60 NM south of B
    bearing.m_nDistance = 600;
    b.SetBearing(1, bearing);
    doc.Append(b);

    ASSERT_TRUE(doc.GetBounds(box, false));
    EXPECT_DOUBLE_EQ(box.north, 50.0);
    EXPECT_DOUBLE_EQ(box.south, 49.0);
    EXPECT_DOUBLE_EQ(box.west, 8.0);
    EXPECT_DOUBLE_EQ(box.east, 9.0);
    // Including stations extends the box south to the station. North stays at A.
    ASSERT_TRUE(doc.GetBounds(box, true));
    EXPECT_NEAR(box.south, 48.0, 0.01);
    EXPECT_DOUBLE_EQ(box.north, 50.0);
}

TEST_F(WayDocTest, RouteTextNamesTheFirstAndLastWayPoint) {
    CWayDoc doc;
    connect(doc);
    // An empty route gives an empty text.
    EXPECT_EQ(doc.GetRouteText(), "");
    fill(doc, 3, 0);
    EXPECT_EQ(doc.GetRouteText(), "Flug: P0 - P2");
}

TEST_F(WayDocTest, DeleteContentsEmptiesEverythingAndRenewsTheComputation) {
    int automatic = 0;
    CWayDoc doc;
    connect(doc);
    // Counts calls to the link. It is reset after setup, so only DeleteContents is counted.
    doc.Links().flightPlanToAutomatic = [&automatic] { ++automatic; };
    fill(doc, 2, 1);
    doc.SetOption(RTE_ALTERNATES | RTE_REVERSED, true);
    doc.SetAlternate(2, point("Alt", 1, 1));
    doc.SetFlightPlanSpeed("N0100");
    // The calc's address is kept so the test can show that DeleteContents replaces it.
    const CRouteCalc* before = &doc.GetCalc();
    automatic = 0;

    doc.DeleteContents();
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetActive(), -1);
    EXPECT_EQ(doc.GetOptions(), 0);
    EXPECT_EQ(doc.GetFlightPlan(), CFlightPlanBlock());
    CWayPoint alternate;
    doc.GetAlternate(2, alternate);
    EXPECT_EQ(alternate.GetName(), "");
    // The new calc refers back to this document, and the link is called exactly once.
    EXPECT_NE(&doc.GetCalc(), before);
    EXPECT_EQ(&doc.GetCalc().GetDoc(), &doc);
    EXPECT_EQ(automatic, 1);
}

// ---- a new route -----------------------------------------------------------------------------------

TEST_F(WayDocTest, NewRouteStartsAtTheHomeAirfieldAtItsElevation) {
    CLocation home = CInitDoc::MakeDefaultHome();
    home.SetElevation(118);
    home.SetElevationUnit(DIM_METER);
    settings.SetHome(home);
    settings.SetMapCentre(50.0, 8.0);
    CWayDoc doc;
    connect(doc);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle(), "KeinName");
    EXPECT_EQ(doc.GetPathName(), "");
    ASSERT_EQ(doc.GetCount(), 1);
    const CWayPoint start = doc.GetWayPoint(0);
    EXPECT_EQ(start.GetName(), "Frankfurt-Egelsb.");
    // The start point's planned altitude is the home elevation of 118, kept in metres.
    EXPECT_EQ(start.GetPlannedAltitude(), 118);
    EXPECT_EQ(start.GetAltitudeUnit(), DIM_METER);
    EXPECT_EQ(doc.GetActive(), 0);
    EXPECT_FALSE(doc.IsModified());
    // Starting a new route also clears the map centre.
    EXPECT_FALSE(settings.HasMapCentre());
}

TEST_F(WayDocTest, NewRouteWithoutHomeAirfieldStillStartsWithTheEmptyOne) {
    // An empty home location still gives one empty waypoint with no altitude value.
    settings.SetHome(CInitDoc::MakeEmptyLocation());
    CWayDoc doc;
    connect(doc);
    doc.OnNewDocument();
    ASSERT_EQ(doc.GetCount(), 1);
    EXPECT_EQ(doc.GetWayPoint(0).GetName(), "");
    EXPECT_EQ(doc.GetWayPoint(0).GetPlannedAltitude(), NOVALUE_ALTITUDE);
}

TEST_F(WayDocTest, TheHomeAirfieldFlagSkipsTheAirfieldOnceAndIsSetAgain) {
    settings.SetHome(CInitDoc::MakeDefaultHome());
    CWayDoc doc;
    connect(doc);
    // The cleared flag skips the home airfield for a single new document and is set again
    // afterwards, so the second new document gets the airfield.
    doc.SetHomeAirfieldFlag(false);
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetActive(), -1);
    EXPECT_TRUE(doc.GetHomeAirfieldFlag());
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetCount(), 1);
}

}  // namespace
