// The route editor's rules, driven through the model as the window drives
// it: typing with completion, resolving names, the buttons and applying the
// list to the route.

#include <cmath>

#include "route/route_transforms.h"
#include "route/terrain_source.h"
#include "route_edit_env.h"

namespace {

class EditorDemo : public RouteEditEnv {
protected:
    // Every test of this fixture works on the demo region's locations.
    void SetUp() override { loadDemo(); }
};

TEST_F(EditorDemo, TypingCompletesFromTheIndexAndSelectsTheAddedPart) {
    RouteEditModel m(route, dialogs);
    type(m, "Mainz F");
    // The name is completed from the index to the first name that starts with what was typed.
    EXPECT_EQ(m.NameText(), "Mainz Finthen");
    // TypedLength keeps the 7 typed characters of "Mainz F" apart from the completed tail.
    EXPECT_EQ(m.TypedLength(), 7);
    EXPECT_TRUE(m.IsKnown());
    const RouteEditModel::Focus f = m.TakeFocus();
    EXPECT_EQ(f.field, RouteEditModel::Field::Name);
    // The focus asks the window to select from index 7 to the end, so the added "inthen" stays
    // selected and the next key replaces it.
    EXPECT_EQ(f.selectFrom, 7);
    EXPECT_FALSE(m.Candidates().empty());
    EXPECT_EQ(m.Candidates().front(), "Mainz Finthen");
    // Taking a character back does not complete again.
    m.NameTyped("Mainz ");
    EXPECT_EQ(m.NameText(), "Mainz ");
    // Without a completion the text names no known place.
    EXPECT_FALSE(m.IsKnown());
    // A prefix nothing starts with stays as typed and is not known.
    type(m, "Qqqq");
    // No index entry starts with "Qqqq", so the text is left as typed.
    EXPECT_EQ(m.NameText(), "Qqqq");
    EXPECT_FALSE(m.IsKnown());
}

// How a typed name resolves when "Hinzufügen" stores it.
struct Resolution {
    const char* typed;
    const char* shown;   // the new list entry's shown text, "" when none was added
    bool listOpened;     // the location list was asked
    bool coordinates;    // "Absolute Ortsbestimmung" was asked
};

// Each Resolution value runs once against the demo fixture.
class ResolvingNames : public EditorDemo, public ::testing::WithParamInterface<Resolution> {};

TEST_P(ResolvingNames, AddAfterTyping) {
    const Resolution& r = GetParam();
    RouteEditModel m(route, dialogs);
    const bool ok = add(m, r.typed);
    EXPECT_TRUE(ok);
    // The scripted dialogs count their calls. When no answer is set, as in these cases, they
    // return false as if cancelled, so nothing is added.
    EXPECT_EQ(dialogs.chooseCalls, r.listOpened ? 1 : 0);
    EXPECT_EQ(dialogs.absoluteCalls, r.coordinates ? 1 : 0);
    // An empty shown text marks the cases where nothing is added.
    if (*r.shown) {
        ASSERT_EQ(m.List().size(), 1u);
        EXPECT_EQ(m.List()[0].ShownText(), r.shown);
        // An entry that was added has both its position and its variation set.
        EXPECT_TRUE(m.List()[0].IsPositionAndVariationValid());
    } else {
        EXPECT_TRUE(m.List().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Demo, ResolvingNames,
    ::testing::Values(
        // Completed without blank or hyphen after the typed part: taken directly.
        Resolution{"Mainz Fi", "Mainz Finthen", false, false},
        // The ident, exactly: shown by its ident.
        Resolution{"EDFE", "EDFE", false, false},
        // A hyphenated name completed from "Frankfurt" while other names begin
        // with "Frankfurt" too: the location list decides (cancelled here).
        Resolution{"Frankf", "", true, false},
        // The hyphen typed: unique again.
        Resolution{"Frankfurt-", "Frankfurt-Egelsb.", false, false},
        // Unknown: the coordinates are asked (cancelled: nothing is added).
        Resolution{"Qqqq", "", false, true}));

TEST_F(EditorDemo, AnUnknownNameWithCoordinatesBecomesAFreePoint) {
    // The coordinates dialog fills in 50.0 N, 8.5 E and confirms, so the unknown name is kept as a
    // user point.
    dialogs.absolute = [](CLocation& loc) {
        loc.Set(50.0, 8.5);
        return true;
    };
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "Qqqq"));
    ASSERT_EQ(m.List().size(), 1u);
    EXPECT_EQ(m.List()[0].GetName(), "Qqqq");
    EXPECT_EQ(m.List()[0].GetType(), WP_USER);
    EXPECT_DOUBLE_EQ(m.List()[0].m_dLat, 50.0);
}

TEST_F(EditorDemo, PickingFromTheListAndBearingsReachTheEntry) {
    dialogs.choose = [this](CLocation& loc) {
        // Before the list opens, the location handed over already holds the completed name
        // beginning with "Frankfurt".
        EXPECT_EQ(loc.GetName().rfind("Frankfurt", 0), 0u);
        // Picking is done by a lookup of the full name, so the entry becomes "Frankfurt am Main".
        return settings.QuickFind().FindLocationByName("Frankfurt am Main", loc);
    };
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "Frankf"));
    EXPECT_EQ(dialogs.chooseCalls, 1);
    ASSERT_EQ(m.ListLines(), (std::vector<std::string>{"Frankfurt am Main"}));

    // A bearing from the first station in range, then stored by "&Ändern".
    dialogs.bearings = [this](CWayPoint& wp) {
        // Only stations receivable at the entry's position can give a bearing.
        const std::vector<CLocation> stations = ReceivableStations(settings.QuickFind(), wp);
        EXPECT_FALSE(stations.empty());
        return !stations.empty() && wp.Bearing(0).SetFromStation(stations.front(), wp);
    };
    // RadioBearings runs the bearings dialog and stores the result in the selected list entry.
    m.RadioBearings(fields(m));
    EXPECT_TRUE(m.HasBearings());
    EXPECT_TRUE(m.List()[0].GetBearing(0).IsSet());
    // A new position drops the bearings that belonged to the old one.
    dialogs.absolute = [](CLocation& loc) {
        // Moves the entry 0.1° north. Bearings taken at the old position no longer fit the new
        // one.
        loc.Set(loc.m_dLat + 0.1, loc.m_dLon);
        return true;
    };
    // After the change of position, the entry's bearings are cleared.
    m.Coordinates();
    EXPECT_FALSE(m.HasBearings());
    EXPECT_FALSE(m.Entry().GetBearing(0).IsSet());
}

TEST_F(EditorDemo, AddingInsertsAfterTheSelectionAndRefusesANeighbourTooClose) {
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "EDFE"));
    ASSERT_TRUE(add(m, "EDFZ"));
    ASSERT_TRUE(m.Select(0, fields(m)));
    // With index 0 selected, EDFM goes in at index 1, between the two, and becomes the selection.
    ASSERT_TRUE(add(m, "EDFM"));
    EXPECT_EQ(m.ListLines(), (std::vector<std::string>{"EDFE", "EDFM", "EDFZ"}));
    EXPECT_EQ(m.Selection(), 1);
    // The same place again beside itself.
    type(m, "EDFZ");
    prompt.Clear();
    EXPECT_FALSE(m.Add(fields(m)));
    // The message uses the name shown for EDFZ, not the ident that was typed.
    EXPECT_TRUE(prompt.WasShown("Der Ort »Mainz Finthen« liegt zu nah an »Mainz Finthen«!"));
    // The refused add leaves the list at three entries.
    EXPECT_EQ(m.List().size(), 3u);
    // The list still counts as changed because of the three adds before.
    EXPECT_TRUE(m.IsListChanged());
}

TEST_F(EditorDemo, BadAltitudeIsRefusedWithTheFocusOnTheField) {
    RouteEditModel m(route, dialogs);
    type(m, "EDFE");
    // Not a number, empty, trailing characters, and a value too large are all refused.
    for (const char* bad : {"abc", "", "12x", "999999"}) {
        prompt.Clear();
        RouteEditFields f = fields(m);
        f.altitude = bad;
        EXPECT_FALSE(m.Add(f)) << bad;
        // Exactly one message is shown for each refused value.
        EXPECT_EQ(prompt.Shown().size(), 1u) << bad;
        // The focus goes back to the altitude field so that it can be corrected.
        EXPECT_EQ(m.TakeFocus().field, RouteEditModel::Field::Altitude) << bad;
    }
    EXPECT_TRUE(m.List().empty());
}

TEST_F(EditorDemo, RemovingSelectsThePreviousEntryAndStopsCompletingFromTheRoute) {
    CWayPoint own(CLocation("Zzhome", 0, LOC_MIN_500));
    own.Set(50.0, 8.0);
    // Zzhome has a position. Zzother is appended without one.
    route.Append(own);
    route.Append(CWayPoint(CLocation("Zzother", 0, LOC_MIN_500)));
    RouteEditModel m(route, dialogs);
    type(m, "Zzh");
    // With the route's own entries loaded, typing completes from their names too.
    EXPECT_EQ(m.NameText(), "Zzhome");
    m.Remove();
    // Removing an entry selects the one before it, and the name field shows that entry.
    EXPECT_EQ(m.Selection(), 0);
    EXPECT_EQ(m.NameText(), "Zzhome");
    type(m, "Zzh");
    // After the removal, the same prefix is no longer completed.
    EXPECT_EQ(m.NameText(), "Zzh");
}

TEST_F(EditorDemo, IdentButtonSwitchesBetweenNameAndIdent) {
    RouteEditModel m(route, dialogs);
    type(m, "Mainz Fi");
    m.Ident();
    // Ident swaps the known name for its ident and back again.
    EXPECT_EQ(m.NameText(), "EDFZ");
    m.Ident();
    EXPECT_EQ(m.NameText(), "Mainz Finthen");
    // A name of the entry's own without an ident.
    m.NameTyped("Nowhere at all");
    prompt.Clear();
    m.Ident();
    // A name of the entry's own has no ident to switch to, so a message is shown.
    EXPECT_TRUE(prompt.WasShown("Keine Kennung verfügbar!"));
}

TEST_F(EditorDemo, BearingsButtonNeedsABeaconInRange) {
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "EDFE"));
    // After adding EDFE the selected entry is resolved, and a beacon is within range of it.
    EXPECT_TRUE(m.ButtonStates().bearings);  // the NDB "Egelsbach" is on the field
    type(m, "EDFZ");
    EXPECT_FALSE(m.ButtonStates().bearings);  // typed, not resolved yet
}

// ---- departure altitude, alternates, applying ------------------------------------------------------

class EditorOwnRegion : public RouteEditEnv {
protected:
    void SetUp() override {
        // Alpha has elevation 400 and Charlie 1200, as the pattern altitude message below shows.
        // Bravo is given no elevation.
        loadRegion({place("Alpha", WP_AIRPORT, 50.0, 8.0, "EDAA", 400), place("Bravo", WP_AIRPORT, 50.5, 8.5, "EDBB"),
                    place("Charlie", WP_AIRPORT, 51.0, 9.0, "EDCC", 1200),
                    place("Delta", WP_AIRPORT, 51.5, 9.5, "EDDD", 300)});
    }
};

TEST_F(EditorOwnRegion, DepartureAltitudeIsRaisedToAKnownElevationOnly) {
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "Alpha"));
    RouteEditFields f = fields(m);
    f.altitude = "100";
    ASSERT_TRUE(m.Change(f));
    // The first entry's planned altitude is raised from 100 to Alpha's elevation, 400.
    EXPECT_EQ(m.List()[0].GetPlannedAltitude(), 400);
    // Bravo has no elevation: the altitude entered stays.
    m.Remove();
    ASSERT_TRUE(add(m, "Bravo"));
    f = fields(m);
    f.altitude = "100";
    ASSERT_TRUE(m.Change(f));
    // Bravo has no elevation to raise to, so 100 is kept.
    EXPECT_EQ(m.List()[0].GetPlannedAltitude(), 100);
}

TEST_F(EditorOwnRegion, AlternatesNeedEntriesAndAreAppliedWithTheirIdents) {
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "Alpha"));
    prompt.Clear();
    // Two alternates need at least two entries, so a single entry is refused and the focus goes to
    // the alternates field.
    EXPECT_FALSE(m.Finish(fields(m, 2)));
    EXPECT_EQ(m.TakeFocus().field, RouteEditModel::Field::Alternates);
    ASSERT_TRUE(add(m, "Bravo"));
    ASSERT_TRUE(add(m, "Charlie"));
    // The last two of the three entries become the alternates.
    ASSERT_TRUE(m.Finish(fields(m, 2)));
    ASSERT_TRUE(m.Apply());
    // The alternates leave the waypoint list, and only Alpha stays as a waypoint.
    EXPECT_EQ(names(route), (std::vector<std::string>{"Alpha"}));
    EXPECT_TRUE(route.HasOption(RTE_ALTERNATES));
    CWayPoint alt;
    // Alternates are counted from 1, so number 2 is the last entry, Charlie.
    ASSERT_TRUE(route.GetAlternate(2, alt));
    EXPECT_EQ(alt.GetName(), "Charlie");
    // The flight plan stores the alternates by their idents.
    EXPECT_EQ(route.GetFlightPlanAlternate(1), "EDBB");
    EXPECT_EQ(route.GetFlightPlanAlternate(2), "EDCC");

    // Opened again: the alternates are the last entries of the list.
    RouteEditModel again(route, dialogs);
    EXPECT_EQ(again.ListLines(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    // When the editor is opened again it appends the alternates to the list and sets the count
    // back to 2.
    EXPECT_EQ(again.Alternates(), 2);
}

TEST_F(EditorOwnRegion, AListOfAlternatesOnlyGivesARouteWithoutWaypoints) {
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "Alpha"));
    ASSERT_TRUE(add(m, "Bravo"));
    ASSERT_TRUE(m.Finish(fields(m, 2)));
    ASSERT_TRUE(m.Apply());
    // Both entries became alternates, so the route has no waypoints left but keeps the alternates
    // option.
    EXPECT_EQ(route.GetCount(), 0);
    EXPECT_TRUE(route.HasOption(RTE_ALTERNATES));
}

TEST_F(EditorOwnRegion, TheModifiedFlagIsKeptUnlessAChangeIsApplied) {
    for (const bool wasModified : {false, true}) {
        CWayPoint own(CLocation("Zulu", 0, LOC_MIN_500));
        own.Set(52.0, 7.0);
        route.Append(own);
        // Sets the flag on the loop's route, first cleared and then set, before the editor opens.
        route.SetModifiedFlag(wasModified);
        RouteEditModel m(route, dialogs);
        EXPECT_EQ(route.IsModified(), wasModified);
        ASSERT_TRUE(m.Finish(fields(m)));
        EXPECT_FALSE(m.Apply());  // nothing changed
        // An Apply with no change leaves the flag as it was, in both states.
        EXPECT_EQ(route.IsModified(), wasModified);
        // Empties the route before the next loop pass.
        route.DeleteContents();
    }
}

TEST_F(EditorOwnRegion, ClimbAndDescentPointsStayOutOfTheList) {
    for (const char* name : {"Alpha", "Bravo", "Delta"}) {
        CLocation loc;
        ASSERT_TRUE(settings.QuickFind().FindLocationByName(name, loc));
        route.Append(CWayPoint(loc));
    }
    CWayPoint top(CLocation("TOC", 0, LOC_MIN_500));
    top.SetMark(WPT_TOP_OF_CLIMB, true);
    // A top-of-climb mark put between Alpha and Bravo.
    route.InsertAt(1, top);
    RouteEditModel m(route, dialogs);
    // The marked point is left out of the editor's list.
    EXPECT_EQ(m.ListLines(), (std::vector<std::string>{"Alpha", "Bravo", "Delta"}));
    // Remove takes the entry selected when the editor opens. The result below shows this is Delta,
    // the last one.
    m.Remove();
    ASSERT_TRUE(m.Finish(fields(m)));
    ASSERT_TRUE(m.Apply());
    FinishRouteEdit(route);
    EXPECT_EQ(names(route), (std::vector<std::string>{"Alpha", "Bravo"}));
    // After FinishRouteEdit the marked point is gone and Bravo, index 1, is active.
    EXPECT_EQ(route.GetActive(), 1);
}

TEST_F(EditorOwnRegion, PatternAltitudeIsOfferedAfterFinishing) {
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "Alpha"));
    ASSERT_TRUE(add(m, "Charlie"));
    RouteEditFields f = fields(m);
    f.altitude = "1000";
    ASSERT_TRUE(m.Finish(f));
    ASSERT_TRUE(m.Apply());
    // The next question is answered Yes, which accepts the raise offered by FinishRouteEdit.
    prompt.QueueAnswer(Answer::Yes);
    FinishRouteEdit(route);
    // Worked numbers: Charlie lies at 1200 ft, and the planned 1000 ft is raised to 1700 ft, 500
    // ft above the elevation.
    EXPECT_TRUE(prompt.WasShown("Soll die Flughöhe am Ort »Charlie« (Elev. 1200 ft) von 1000 auf 1700 ft erhöht werden?"));
    EXPECT_EQ(route.GetWayPoint(1).GetPlannedAltitude(), 1700);
}

TEST_F(EditorOwnRegion, ANewPointWithoutElevationTakesTheGridElevation) {
    // A terrain source with no elevation areas and no crossing height, giving 100 m everywhere
    // from its grid.
    struct Grid : TerrainSource {
        bool HasElevationAreas() const override { return false; }
        std::optional<long> HighestCrossingFeet(const CLatLon&, const CLatLon&) const override { return {}; }
        std::optional<int> GridElevationMetres(const CLatLon&) const override { return 100; }
    } grid;
    // The route asks this function for its terrain source, so the editor uses the grid above.
    route.Links().terrain = [&grid] { return &grid; };
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "Bravo"));
    // Bravo has no elevation of its own, so it takes the grid value: 100 m is 100 / 0.3048 =
    // 328.08 ft, shown as 328.
    EXPECT_EQ(m.List()[0].Elevation(), 328);
    EXPECT_TRUE(prompt.WasShown("Diesem Wegpunkt wurde die Höhe von 328 ft aus dem 1km-Raster zugeordnet!"));
}

TEST_F(EditorOwnRegion, RelativeReferenceIsTheEntryBeforeOrTheSecond) {
    RouteEditModel m(route, dialogs);
    ASSERT_TRUE(add(m, "Alpha"));
    ASSERT_TRUE(add(m, "Bravo"));
    ASSERT_TRUE(add(m, "Charlie"));
    m.RelativePosition();
    // The selection is the third entry, so the reference is the entry before it, index 1.
    EXPECT_EQ(dialogs.lastReference, 1);
    ASSERT_TRUE(m.Select(0, fields(m)));
    m.RelativePosition();
    // The first entry has nothing before it, so the second entry, again index 1, is the reference.
    EXPECT_EQ(dialogs.lastReference, 1);
}

// ---- relative positions --------------------------------------------------------------------------------

TEST(RelativePosition, ShownBearingAndDistanceLeadBackToThePoint) {
    const CLatLon reference(50.0, 8.0);
    // The last target equals the reference and tests the zero-distance case.
    for (const CLatLon target : {CLatLon(50.3, 8.9), CLatLon(49.2, 6.1), CLatLon(60.0, 20.0), CLatLon(50.0, 8.0)}) {
        CLocation loc("P", -2, LOC_MIN_500);
        loc.Set(target.m_dLat, target.m_dLon);
        const RelativeValues v = RelativeFrom(loc, reference, DIM_NM);
        // Goes back from the shown whole-degree bearing and distance, using the location's
        // variation, to a position.
        const CLatLon back = RelativeDestination(reference, v.bearing, loc.GetVariation(), v.distance, DIM_NM);
        // Whole degrees of course: within half a degree of arc at that distance.
        const double error = back.GreatCircle(target).distance;
        // 0.0088 is just above tan 0.5° ≈ 0.00873, so it covers half a degree at that distance.
        // 1e-6 leaves room when the distance is 0.
        EXPECT_LE(error, v.distance * 0.0088 + 1e-6) << target.m_dLat << " " << target.m_dLon;
    }
    CLocation nowhere("N", 0, LOC_MIN_500);
    // A location whose position was never set gives bearing 0 and distance 0.
    const RelativeValues none = RelativeFrom(nowhere, reference, DIM_NM);
    EXPECT_EQ(none.bearing, 0);
    EXPECT_EQ(none.distance, 0.0);
    // Due east from 50N the initial course is below 90; the course at mid-leg is not.
    EXPECT_NEAR(InitialGreatCircleCourse(CLatLon(50, 0), CLatLon(50, 20)), 82.3, 0.1);
}

}  // namespace
