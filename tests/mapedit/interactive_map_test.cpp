// The map's mouse model: cursor timer, left click, context menus and their
// commands, drag and drop, each edit one undo step.

#include "mapview/interactive_map.h"

#include <algorithm>
#include <string>
#include <vector>

#include "aircraft/plane.h"
#include "core/units.h"
#include "maps/map_doc.h"
#include "platform/clock.h"
#include "route/route_calc.h"
#include "route/route_edit_history.h"
#include "route/route_transforms.h"
#include "route_edit/route_edit_env.h"

namespace {

// Answers the map's dialogs from a script and counts them.
class ScriptedMapDialogs : public MapEditDialogs {
public:
    std::function<bool(CWayPoint&)> wayPoint = [](CWayPoint&) { return true; };
    std::function<bool(CLocation&)> location = [](CLocation&) { return false; };
    int wayPointCalls = 0, locationCalls = 0, airspaceCalls = 0;
    bool EditWayPoint(CWayPoint& wp) override {
        ++wayPointCalls;
        return wayPoint(wp);
    }
    bool EditLocation(CLocation& loc) override {
        ++locationCalls;
        return location(loc);
    }
    void EditAirspace(CAirspace&, CWayDoc*) override { ++airspaceCalls; }
};

std::vector<RecordFields> testRegion() {
    std::vector<RecordFields> r = {
        place("Alpha", WP_AIRPORT, 50.00, 8.00, "EDAA", 300),
        place("Bravo", WP_AIRPORT, 50.40, 8.40, "EDBB", 1200),
        place("Charlie", WP_VOR, 50.02, 8.02, "CHA"),
        place("Delta", WP_NDB, 50.10, 8.10, "DEL"),
        place("Echo", WP_VOR, 50.15, 8.00, "ECH"),
        place("Foxtrot", WP_AIRPORT, 50.80, 8.80, "EDFF", 500),
        // Two records at one place, for the order of equal distances.
        place("Golf", WP_REPORT, 49.50, 7.50),
        place("Hotel", WP_REPORT, 49.50, 7.50),
    };
    // 25 reporting points in a row east of 51N 9E, 0.005° apart.
    for (int i = 0; i < 25; ++i)
        r.push_back(place("P" + std::to_string(100 + i), WP_REPORT, 51.0, 9.0 + 0.005 * (i + 1)));
    return r;
}

class InteractiveMap : public RouteEditEnv {
protected:
    CMapDoc mapSettings;
    ManualClock clock;
    ScriptedMapDialogs mapDialogs;
    int redraws = 0, routeChanges = 0, refits = 0;
    std::vector<CLatLon> elevationShown;
    std::unique_ptr<CInteractiveMap> map;

    void SetUp() override {
        loadRegion(testRegion());
        InteractiveMapSources s;
        s.locations = &settings.QuickFind();
        s.settings = &mapSettings;
        s.timers = &clock;
        s.altitudeUnit = DIM_FEET;
        MapEditHooks hooks;
        hooks.redraw = [this] { ++redraws; };
        hooks.routeChanged = [this] { ++routeChanges; };
        hooks.refitToRoute = [this] { ++refits; };
        hooks.cursorElevation = [this](const CLatLon& at) { elevationShown.push_back(at); };
        map = std::make_unique<CInteractiveMap>(s, &mapDialogs, hooks);
    }
    CLocation location(const std::string& name) {
        CLocation loc;
        EXPECT_TRUE(settings.QuickFind().FindLocationByName(name, loc)) << name;
        return loc;
    }
    // Appends `name` through the route menu opened on its position.
    void appendAt(const std::string& name) {
        const CLocation loc = location(name);
        map->SetCursorPosition(loc.m_dLat, loc.m_dLon);
        map->BuildRouteMenu(&route);
        ASSERT_GE(map->Locations().size(), 2u);
        ASSERT_EQ(map->Locations()[1].GetName(), name);
        ASSERT_TRUE(map->OnCommand(ID_MAP_APPEND_FIRST + 1));
    }
    static std::vector<std::string> itemTexts(const MapMenuEntry& sub) {
        std::vector<std::string> out;
        for (const auto& e : sub.items) out.push_back(e.text);
        return out;
    }
};

TEST_F(InteractiveMap, CursorTimerShowsTheElevationOnceAfterTheLastMove) {
    EXPECT_FALSE(mapSettings.HasCentre());
    map->SetCursorPosition(50.0, 190.0);
    EXPECT_DOUBLE_EQ(mapSettings.m_dCentreLon, -170.0);
    map->StartTimer(10);
    clock.Advance(600);
    map->SetCursorPosition(50.5, 8.5);
    map->StartTimer(10);  // restarts
    clock.Advance(999);
    EXPECT_TRUE(elevationShown.empty());
    clock.Advance(1);
    ASSERT_EQ(elevationShown.size(), 1u);
    EXPECT_EQ(elevationShown[0], CLatLon(50.5, 8.5));
    EXPECT_FALSE(map->TimerRunning());
    clock.Advance(5000);
    EXPECT_EQ(elevationShown.size(), 1u);
}

// Where a left click lands on a route of three waypoints A(50,8) B(50,9) C(51,9).
struct ClickCase {
    double lat, lon;
    int active;
};
class LeftClick : public InteractiveMap, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(LeftClick, ActivatesTheNearestLegOrWaypoint) {
    for (auto [lat, lon] : {std::pair{50.0, 8.0}, {50.0, 9.0}, {51.0, 9.0}}) {
        CWayPoint wp;
        wp.Set(lat, lon);
        route.Append(wp);
    }
    const ClickCase& c = GetParam();
    map->SetCursorPosition(c.lat, c.lon);
    ASSERT_TRUE(map->ActivateNearestLeg(route));
    EXPECT_EQ(route.GetActive(), c.active);
}

INSTANTIATE_TEST_SUITE_P(Route, LeftClick,
                         ::testing::Values(ClickCase{50.05, 8.5, 0},   // beside the first leg
                                           ClickCase{50.5, 9.05, 1},   // beside the second leg
                                           ClickCase{52.0, 9.0, 2},    // beyond the end: the last waypoint
                                           ClickCase{49.9, 7.5, 0},    // before the start: the first waypoint
                                           ClickCase{49.8, 9.3, 1}));  // beyond B's end of the first leg

TEST_F(InteractiveMap, RouteMenuOffersTheFreePointAndNearLocationsInDistanceOrder) {
    map->SetCursorPosition(50.01, 8.01);
    MapMenu menu = map->BuildRouteMenu(&route);
    EXPECT_EQ(menu.resource, 3);
    ASSERT_EQ(menu.entries.size(), 6u);
    // Free point first, then by distance (Charlie lies a little nearer than
    // Alpha: a degree of longitude is shorter further north).
    const std::vector<std::string> expected = {CLatLon(50.01, 8.01).Format(1), "Charlie", "Alpha", "Delta",
                                               "Echo"};
    EXPECT_EQ(itemTexts(menu.entries[1]), expected);
    EXPECT_EQ(map->Locations()[0].GetType(), WP_USER);
    // Without an active waypoint: nothing to insert after, no bearing.
    EXPECT_FALSE(menu.entries[0].enabled);
    EXPECT_TRUE(menu.entries[1].enabled);
    EXPECT_FALSE(menu.entries[2].enabled);
    for (size_t i = 3; i < 6; ++i) EXPECT_FALSE(menu.entries[i].enabled) << menu.entries[i].text;

    // Far from everything only the free point is offered.
    map->SetCursorPosition(45.0, 3.0);
    menu = map->BuildRouteMenu(&route);
    EXPECT_EQ(itemTexts(menu.entries[1]), std::vector<std::string>{CLatLon(45.0, 3.0).Format(1)});
    EXPECT_EQ(map->Locations()[0].GetVariation(), 0);

    // Equal distances keep the order in which the database gives them.
    std::vector<std::string> enumerated;
    CLocation hit;
    int region = 0;
    ASSERT_TRUE(settings.QuickFind().StartSearch(CLatLon::MakeBox(49.5, 7.5, 0.25)));
    while (settings.QuickFind().NextHit(hit, region)) enumerated.push_back(hit.GetName());
    ASSERT_EQ(enumerated.size(), 2u);
    map->SetCursorPosition(49.6, 7.5);
    menu = map->BuildRouteMenu(&route);
    EXPECT_EQ(itemTexts(menu.entries[1]),
              (std::vector<std::string>{CLatLon(49.6, 7.5).Format(1), enumerated[0], enumerated[1]}));

    // More than 20 near locations: the 20 nearest (Foxtrot lies further).
    map->SetCursorPosition(51.0, 9.0);
    menu = map->BuildRouteMenu(&route);
    EXPECT_EQ(map->Locations().size(), 27u);
    ASSERT_EQ(menu.entries[1].items.size(), 20u);
    EXPECT_EQ(menu.entries[1].items[1].text, "P100");
    EXPECT_EQ(menu.entries[1].items.back().text, "P118");
    EXPECT_EQ(menu.entries[1].items.back().id, ID_MAP_APPEND_FIRST + 19);
}

TEST_F(InteractiveMap, FiveWaypointsByContextCommandsWithUndoAndRedo) {
    for (const char* name : {"Alpha", "Bravo", "Foxtrot"}) appendAt(name);
    // Insert Delta after Alpha: activate Alpha first through its menu.
    map->SetCursorPosition(50.0, 8.0);
    MapMenu menu = map->BuildRouteMenu(&route);
    EXPECT_EQ(menu.resource, 8);
    ASSERT_EQ(itemTexts(menu.entries[4]), std::vector<std::string>{"Alpha"});
    ASSERT_TRUE(map->OnCommand(ID_MAP_ACTIVATE_FIRST));
    EXPECT_EQ(route.GetActive(), 0);
    const CLocation delta = location("Delta");
    map->SetCursorPosition(delta.m_dLat, delta.m_dLon);
    map->BuildRouteMenu(&route);
    ASSERT_TRUE(map->OnCommand(ID_MAP_INSERT_FIRST + 1));
    // And the free point after Delta.
    map->SetCursorPosition(50.2, 8.3);
    map->BuildRouteMenu(&route);
    ASSERT_TRUE(map->OnCommand(ID_MAP_INSERT_FIRST));
    const std::string free = CLatLon(50.2, 8.3).Format(1);
    const std::vector<std::string> built = {"Alpha", "Delta", free, "Bravo", "Foxtrot"};
    EXPECT_EQ(names(route), built);
    EXPECT_EQ(route.GetActive(), 2);
    EXPECT_TRUE(route.IsModified());
    EXPECT_EQ(routeChanges, 6);
    EXPECT_EQ(mapDialogs.wayPointCalls, 5);

    // Saved and read again, the route is the same.
    const std::string path = dir.file("built.way");
    ASSERT_TRUE(route.OnSaveDocument(path));
    CWayDoc reread;
    ASSERT_EQ(reread.ReadQuietly(path), "");
    EXPECT_EQ(names(reread), built);

    // Six steps (five additions, one activation) back and forth.
    ASSERT_EQ(route.History().UndoCount(), 6u);
    route.History().Undo();
    route.History().Undo();
    EXPECT_EQ(names(route), (std::vector<std::string>{"Alpha", "Bravo", "Foxtrot"}));
    while (route.History().Undo()) {
    }
    EXPECT_EQ(route.GetCount(), 0);
    while (route.History().Redo()) {
    }
    EXPECT_EQ(names(route), built);
}

TEST_F(InteractiveMap, InsertNextToAWaypointAtTheSamePlaceAddsNothing) {
    appendAt("Alpha");
    appendAt("Bravo");
    route.SetActive(0);
    const CLocation bravo = location("Bravo");
    map->SetCursorPosition(bravo.m_dLat, bravo.m_dLon);
    map->BuildRouteMenu(&route);
    EXPECT_FALSE(map->OnCommand(ID_MAP_INSERT_FIRST + 1));
    EXPECT_FALSE(map->OnCommand(ID_MAP_APPEND_FIRST + 1));
    EXPECT_EQ(route.GetCount(), 2);
    EXPECT_EQ(route.History().UndoCount(), 2u);
    // A cancelled waypoint dialog adds nothing either.
    mapDialogs.wayPoint = [](CWayPoint&) { return false; };
    EXPECT_FALSE(map->OnCommand(ID_MAP_APPEND_FIRST));
    EXPECT_EQ(route.GetCount(), 2);
    // A command beyond the list does nothing.
    EXPECT_FALSE(map->OnCommand(ID_MAP_APPEND_FIRST + 19));
}

TEST_F(InteractiveMap, BearingsToggleAndAThirdStationDoesNothing) {
    appendAt("Alpha");
    map->SetCursorPosition(50.05, 8.05);
    MapMenu menu = map->BuildRouteMenu(&route);
    // Charlie, Delta and Echo are in range of Alpha (60 NM without a range).
    ASSERT_EQ(itemTexts(menu.entries[2]), (std::vector<std::string>{"Charlie", "Delta", "Echo"}));
    EXPECT_TRUE(map->IsEnabled(ID_MAP_BEARING_PLAIN));
    ASSERT_TRUE(map->OnCommand(ID_MAP_BEARING_FIRST));      // Charlie
    ASSERT_TRUE(map->OnCommand(ID_MAP_BEARING_FIRST + 1));  // Delta
    CWayPoint wp = route.GetWayPoint(0);
    EXPECT_TRUE(wp.GetBearing(0).IsSet());
    EXPECT_TRUE(wp.GetBearing(1).IsSet());
    menu = map->BuildRouteMenu(&route);
    EXPECT_FALSE(menu.entries[2].items[2].enabled);  // Echo: no free slot
    EXPECT_FALSE(map->OnCommand(ID_MAP_BEARING_FIRST + 2));
    EXPECT_EQ(route.GetWayPoint(0).ToPackedWayPoint(), wp.ToPackedWayPoint());
    // Charlie again removes its bearing; the slot is free for Echo.
    ASSERT_TRUE(map->OnCommand(ID_MAP_BEARING_FIRST));
    EXPECT_FALSE(route.GetWayPoint(0).GetBearing(0).IsSet());
    EXPECT_TRUE(route.GetWayPoint(0).GetBearing(1).IsSet());
    ASSERT_TRUE(map->OnCommand(ID_MAP_BEARING_FIRST + 2));
    EXPECT_TRUE(route.GetWayPoint(0).GetBearing(0).IsSet());
    // Every toggle was one step.
    EXPECT_EQ(route.History().UndoCount(), 5u);
}

// ProposeAltitude: (reference altitude and unit of waypoint a, a, location) -> result.
struct AltitudeCase {
    int32_t reference;
    int referenceUnit;
    int a;
    const char* location;
    int32_t expected;  // -1: the location's own pattern altitude
};
class ProposedAltitude : public InteractiveMap, public ::testing::WithParamInterface<AltitudeCase> {};

TEST_P(ProposedAltitude, TakesTheHigherOfRouteAndLocation) {
    const AltitudeCase& c = GetParam();
    for (int i = 0; i < 2; ++i) {
        CWayPoint wp(c.referenceUnit);
        wp.Set(49.0 + i, 7.0);
        wp.SetPlannedAltitude(c.reference);
        route.Append(wp);
    }
    const CLocation loc = location(c.location);
    const int32_t own = loc.PatternAltitude(DIM_FEET);
    EXPECT_EQ(map->ProposeAltitude(route, loc, c.a, DIM_FEET), c.expected < 0 ? own : c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProposedAltitude,
    ::testing::Values(AltitudeCase{9000, DIM_FEET, 0, "Alpha", -1},     // waypoint 0 is never the reference
                      AltitudeCase{9000, DIM_FEET, 1, "Alpha", 9000},   // higher reference wins
                      AltitudeCase{1000, DIM_METER, 1, "Alpha", 3281},  // converted, + 0.5 truncated
                      AltitudeCase{100, DIM_FEET, 1, "Bravo", -1},      // the location is higher
                      AltitudeCase{NOVALUE_ALTITUDE, DIM_FEET, 1, "Bravo", -1},
                      AltitudeCase{2000, DIM_FEET, 1, "Charlie", 2000},  // location without elevation
                      AltitudeCase{NOVALUE_ALTITUDE, DIM_FEET, 1, "Charlie", NOVALUE_ALTITUDE}));

TEST_F(InteractiveMap, ClimbAndDescentPointsAreRebuiltAndTheNewWaypointStaysActive) {
    CPlane plane;
    plane.m_fCruiseSpeed = 120;
    plane.m_fClimbSpeed = 80;
    plane.m_fClimbRate = 500;
    plane.m_fDescentSpeed = 100;
    plane.m_fDescentRate = -500;
    ConnectRouteTransforms(
        route, [&plane] { return &plane; }, [] { return static_cast<const TerrainSource*>(nullptr); });
    for (auto [name, nm, feet] : {std::tuple{"A", 0.0, 1000}, {"C", 120.0, 5000}}) {
        CWayPoint wp;
        wp.SetName(name);
        wp.Set(0.0, nm / 60.0);
        wp.SetPlannedAltitude(feet);
        route.Append(wp);
    }
    FillWayPointsForPlane(route, plane);
    ASSERT_TRUE(route.SetClimbDescent(true));
    const int before = route.GetCount();
    route.SetActive(0);
    route.History().Clear();
    // A free point in the middle at 9000 ft: a climb to it and a descent
    // after it.
    map->SetCursorPosition(0.0, 1.0);
    map->BuildRouteMenu(&route);
    mapDialogs.wayPoint = [](CWayPoint& wp) {
        wp.SetPlannedAltitude(9000);
        return true;
    };
    ASSERT_TRUE(map->OnCommand(ID_MAP_INSERT_FIRST));
    EXPECT_GT(route.GetCount(), before + 1);
    const CWayPoint active = route.GetWayPoint(route.GetActive());
    EXPECT_EQ(active.GetName(), CLatLon(0.0, 1.0).Format(1));
    EXPECT_EQ(active.GetMarks() & (WPT_TOP_OF_CLIMB | WPT_TOP_OF_DESCENT), 0);
    EXPECT_EQ(route.History().UndoCount(), 1u);
    route.History().Undo();
    EXPECT_EQ(route.GetCount(), before);
}

TEST_F(InteractiveMap, DeleteAndAltitudeFindTheRoutesOwnWaypoint) {
    appendAt("Alpha");
    appendAt("Bravo");
    const CLocation alpha = location("Alpha");
    map->SetCursorPosition(alpha.m_dLat, alpha.m_dLon);
    map->BuildRouteMenu(&route);
    mapDialogs.wayPoint = [](CWayPoint& wp) {
        wp.SetPlannedAltitude(4500);
        return true;
    };
    ASSERT_TRUE(map->OnCommand(ID_MAP_ALTITUDE_FIRST));
    EXPECT_EQ(route.GetWayPoint(0).GetPlannedAltitude(), 4500);
    // The list entry is the waypoint as it was when the menu opened: it is
    // no longer in the route, so deleting it does nothing.
    EXPECT_FALSE(map->OnCommand(ID_MAP_DELETE_FIRST));
    map->BuildRouteMenu(&route);
    ASSERT_TRUE(map->OnCommand(ID_MAP_DELETE_FIRST));
    EXPECT_EQ(names(route), std::vector<std::string>{"Bravo"});
    EXPECT_EQ(refits, 1);
    route.History().Undo();
    EXPECT_EQ(names(route), (std::vector<std::string>{"Alpha", "Bravo"}));
}

TEST_F(InteractiveMap, DragMovesAndInsertsAndDeleteAsksFirst) {
    appendAt("Alpha");
    appendAt("Bravo");
    appendAt("Foxtrot");
    const size_t steps = route.History().UndoCount();
    ASSERT_TRUE(map->MoveWayPoint(route, 1, 50.5, 8.2));
    CWayPoint moved = route.GetWayPoint(1);
    EXPECT_EQ(moved.GetName(), CLatLon(50.5, 8.2).Format(1));
    EXPECT_DOUBLE_EQ(moved.m_dLat, 50.5);
    ASSERT_TRUE(map->InsertOnLeg(route, 0, 50.2, 8.1));
    EXPECT_EQ(route.GetCount(), 4);
    EXPECT_EQ(route.GetActive(), 1);
    EXPECT_EQ(route.History().UndoCount(), steps + 2);

    prompt.QueueAnswer(Answer::No);
    EXPECT_FALSE(map->DeleteActive(route, prompt));
    EXPECT_EQ(route.GetCount(), 4);
    prompt.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(map->DeleteActive(route, prompt));
    EXPECT_EQ(route.GetCount(), 3);
    ASSERT_FALSE(prompt.Shown().empty());
    EXPECT_NE(prompt.Shown().back().text.find("aus der Flugstrecke gelöscht werden?"), std::string::npos);

    route.History().Undo();
    route.History().Undo();
    route.History().Undo();
    EXPECT_EQ(names(route), (std::vector<std::string>{"Alpha", "Bravo", "Foxtrot"}));
}

TEST_F(InteractiveMap, MapMenuShowsFlagsAndEditsLocations) {
    mapSettings.SetShown(3, 1);
    map->SetCursorPosition(50.01, 8.01);
    MapMenu menu = map->BuildMapMenu();
    EXPECT_EQ(menu.resource, 1);
    ASSERT_EQ(menu.entries.size(), 14u);
    EXPECT_TRUE(menu.entries[3].checked);
    EXPECT_FALSE(menu.entries[2].checked);
    EXPECT_EQ(menu.entries[7].text, "Ortsdatenbank...");
    EXPECT_FALSE(menu.entries[7].items[0].enabled);  // the free point is no record
    EXPECT_FALSE(menu.entries[8].enabled);           // no airspaces given
    ASSERT_TRUE(map->OnCommand(menu.entries[2].id));
    EXPECT_EQ(mapSettings.IsShown(2), 1);

    mapDialogs.location = [](CLocation& loc) {
        loc.SetElevation(400);
        return true;
    };
    EXPECT_FALSE(map->OnCommand(ID_MAP_LOCATION_FIRST));
    EXPECT_TRUE(map->OnCommand(ID_MAP_LOCATION_FIRST + 1));
    EXPECT_EQ(mapDialogs.locationCalls, 1);
    EXPECT_EQ(map->Locations()[1].Elevation(), 400);
}

}  // namespace
