/*
 * Tests the route transforms: great-circle points, climb and descent points, safe altitudes, the
 * semicircle switch, return flight, auto-routing and terrain points. Every test route runs along
 * the equator, so a distance in NM maps directly to longitude at 60 NM per degree. Each test
 * builds a CWayDoc, wires it to the environment and to the aircraft and terrain providers, and
 * fills in the computed values. It then calls a transform directly or through
 * RunRouteOptionCommand. Results are checked against distances from arcNm, which is independent of
 * the program's math, and, for on/off round trips, against the bytes of the saved file.
 */
#include "route/route_transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "aircraft/met_doc.h"
#include "aircraft/plane.h"
#include "core/calc_doc.h"
#include "route/route_calc.h"
#include "route/route_options.h"
#include "route/terrain_source.h"
#include "route/way_doc.h"
#include "route_env.h"
#include "support/temp_dir.h"

namespace {

// Command ids for RunRouteOptionCommand and RouteOptionState. The menu-state test compares them
// with the ids that RouteOptionCommands lists.
constexpr int kReturnFlight = 32792;
constexpr int kClimbDescent = 32793;
constexpr int kSafeAltitudes = 32794;
constexpr int kSemicircle = 32795;
constexpr int kGreatCircle = 32796;
constexpr int kAutoRoute = 32797;

// Terrain for tests: the highest area crossed by each leg, keyed by the
// longitudes of its ends (the test routes run along the equator), and a
// grid given as a function.
class FakeTerrain : public TerrainSource {
public:
    // Keys are exact (from, to) longitudes in degrees, so a key must be computed the same way
    // onEquator computes longitude. For example, the leg from 1200 to 1260 NM is keyed {1200 /
    // 60.0, 1260 / 60.0}.
    std::map<std::pair<double, double>, long> crossings;
    // While left empty, no point of the grid has an elevation.
    std::function<std::optional<int>(const CLatLon&)> grid;

    // Areas exist only while at least one crossing is recorded. The menu-state test shows the
    // safe-altitude switch becoming enabled only after an entry is added.
    bool HasElevationAreas() const override { return !crossings.empty(); }
    // The lookup depends on direction: a leg is found only as (start, end) in route order, so the
    // same leg flown backwards has no crossing.
    std::optional<long> HighestCrossingFeet(const CLatLon& from, const CLatLon& to) const override {
        const auto it = crossings.find({from.m_dLon, to.m_dLon});
        if (it == crossings.end()) return std::nullopt;
        return it->second;
    }
    std::optional<int> GridElevationMetres(const CLatLon& p) const override {
        // An unset grid answers no elevation for every point instead of calling an empty function.
        return grid ? grid(p) : std::nullopt;
    }
};

// An aircraft that climbs at 80 kt and 500 ft/min and descends at 100 kt
// and 500 ft/min; cruise 120 kt.
CPlane climbPlane() {
    // Climbing 4000 ft takes 4000 / 500 = 8 min, which is 8 × 80 / 60 = 10.67 NM without wind. The
    // descent rate is negative.
    CPlane p;
    p.m_strName = "D-ECLB";
    p.m_fCruiseSpeed = 120;
    p.m_fClimbSpeed = 80;
    p.m_fClimbRate = 500;
    p.m_fDescentSpeed = 100;
    p.m_fDescentRate = -500;
    return p;
}

// A waypoint on the equator at `nm` NM east of 0/0.
CWayPoint onEquator(const std::string& name, double nm, int32_t planned, int16_t unit = DIM_FEET) {
    // On the equator one degree of longitude is 60 NM, so 1200 NM lies at 20° E.
    CLocation loc(name, 0, LOC_MIN_1000);
    loc.Set(0.0, nm / 60.0);
    CWayPoint wp(loc);
    wp.SetPlannedAltitude(planned);
    wp.SetAltitudeUnit(unit);
    return wp;
}

// Great-circle distance in NM computed here, apart from the program's math.
double arcNm(const CLatLon& a, const CLatLon& b) {
    // Uses the spherical law of cosines. The clamp keeps rounding from pushing c just past ±1,
    // where acos would return NaN. Arc degrees are turned into NM at 60 per degree.
    const double r = navmath::degToRad;
    const double c = std::sin(a.m_dLat * r) * std::sin(b.m_dLat * r) +
                     std::cos(a.m_dLat * r) * std::cos(b.m_dLat * r) * std::cos((b.m_dLon - a.m_dLon) * r);
    return std::acos(std::clamp(c, -1.0, 1.0)) * navmath::radToDeg * 60.0;
}

// Collects the mark of each waypoint in route order, so one assertion can compare the whole layout
// of inserted points.
std::vector<uint8_t> marksOf(const CWayDoc& route) {
    std::vector<uint8_t> marks;
    for (int i = 0; i < route.GetCount(); ++i) marks.push_back(route.GetWayPoint(i).GetMarks());
    return marks;
}

class RouteTransformTest : public RouteEnv {
protected:
    // A member so that tests can change it, such as the climb rate, after wiring; the provider
    // hands out its address.
    CPlane plane = climbPlane();
    // When false, the aircraft provider returns nullptr, which is the case where no current
    // aircraft exists.
    bool havePlane = true;
    FakeTerrain terrain;

    // Connects the route to the settings, weather and prompt first, then adds the transform
    // providers. The lambdas read havePlane and the members whenever they are called, so later
    // changes are seen.
    void wire(CWayDoc& route) {
        connect(route);
        ConnectRouteTransforms(
            route, [this] { return havePlane ? &plane : nullptr; }, [this] { return &terrain; });
    }
    // The route as a computation run leaves it, as the program shows it.
    void fill(CWayDoc& route) { FillWayPointsForPlane(route, plane); }
    // EXPECT rather than ASSERT: a failed save still reads back whatever is on disk, and the byte
    // comparison that follows then fails.
    std::vector<unsigned char> saved(CWayDoc& route, const std::string& name) {
        EXPECT_TRUE(route.OnSaveDocument(dir.file(name)));
        return readFileBytes(dir.file(name));
    }
};

// ---- great circle --------------------------------------------------------------------------------

TEST_F(RouteTransformTest, GreatCirclePointsSplitLongLegsAtEqualFractions) {
    CWayDoc route;
    wire(route);
    // 2500 NM from 50N 10W towards the south-west: two points at 1/3 and
    // 2/3; then a leg just at the threshold of 1000 NM: none.
    CWayPoint a = onEquator("A", 0, 5500);
    a.Set(50.0, -10.0);
    a.SetVariation(-3);
    CWayPoint b = onEquator("B", 0, 3500);
    // Flying 240° for 2500 NM from 50N 10W gives a leg far above the 1000 NM threshold, so it is
    // split into thirds with two points.
    const CLatLon far = CLatLon::GreatCircleDestination(a, 240, 2500.0);
    b.Set(far.m_dLat, far.m_dLon);
    CWayPoint c = onEquator("C", 0, 3500);
    // Taking 1e-7 off 1000 keeps the B–C leg at or below the threshold, which is asserted below,
    // so that leg gets no points.
    const CLatLon near = CLatLon::GreatCircleDestination(b, 180, 1000.0 - 1e-7);
    c.Set(near.m_dLat, near.m_dLon);
    route.Append(a);
    route.Append(b);
    route.Append(c);
    fill(route);
    const double d = arcNm(a, b);
    ASSERT_NEAR(d, 2500.0, 0.01);
    ASSERT_LE(b.GreatCircle(c).distance, 1000.0);

    // The expected count of 5 is A, the two inserted points, B and C.
    EXPECT_TRUE(route.SetGreatCircle(true));
    ASSERT_EQ(route.GetCount(), 5);
    for (int j = 1; j <= 2; ++j) {
        SCOPED_TRACE(j);
        const CWayPoint wp = route.GetWayPoint(j);
        EXPECT_EQ(wp.GetMarks(), WPT_GREAT_CIRCLE);
        // For j = 1 the point lies 833.3 NM from A and 1666.7 NM from B. Checking both distances
        // puts it on the arc itself.
        EXPECT_NEAR(arcNm(a, wp), d * j / 3.0, 0.01);
        EXPECT_NEAR(arcNm(wp, b), d * (3 - j) / 3.0, 0.01);  // on the great circle, not beside it
        EXPECT_EQ(wp.GetName(), wp.Format(1));
        // Inserted points take A's altitude and variation, and the cruise speed of 120 kt as true
        // airspeed.
        EXPECT_EQ(wp.GetAltitudeFeet(), 5500);
        EXPECT_EQ(wp.GetPlannedAltitude(), 5500);
        EXPECT_EQ(wp.GetVariation(), -3);
        EXPECT_EQ(wp.GetTrueAirspeed(), 120);
    }
    EXPECT_EQ(route.GetWayPoint(3).GetName(), "B");
    EXPECT_EQ(route.GetWayPoint(4).GetName(), "C");
    EXPECT_TRUE(route.HasOption(RTE_GREAT_CIRCLE));
    // Passes if switching off reports no change or leaves 3 waypoints. The next line then requires
    // 3 waypoints in any case.
    EXPECT_FALSE(route.SetGreatCircle(false) && route.GetCount() != 3);
    EXPECT_EQ(route.GetCount(), 3);
}

// ---- switched on and off again -----------------------------------------------------------------------

struct OnOffCase {
    const char* name;
    int command;
};

class OnOffTest : public RouteTransformTest, public ::testing::WithParamInterface<OnOffCase> {};

TEST_P(OnOffTest, SwitchingOnAndOffAgainRestoresTheFileByteForByte) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 1000));
    // Each of the four switches has something to change here. A–B is a long eastbound climbing leg
    // for the great-circle, semicircle and climb switches.
    route.Append(onEquator("B", 1200, 5000));  // long, climbing, eastbound above the threshold
    route.Append(onEquator("C", 1260, 6000));
    route.Append(onEquator("D", 1300, 1500));  // a descent that cannot be flown in 40 NM
    // A 6400 ft area under B–C gives the safe-altitude switch a leg to raise.
    terrain.crossings[{1200 / 60.0, 1260 / 60.0}] = 6400;
    fill(route);
    const auto before = saved(route, "before.way");

    RunRouteOptionCommand(route, GetParam().command, false);
    // The first run must change the saved bytes and the second must restore them exactly, so
    // nothing of the switch may remain in the file.
    EXPECT_NE(saved(route, "on.way"), before) << "the switch changed nothing";
    RunRouteOptionCommand(route, GetParam().command, false);
    EXPECT_EQ(saved(route, "after.way"), before);
}

// Names each instance after its case, so a failing switch shows up by name.
INSTANTIATE_TEST_SUITE_P(Switches, OnOffTest,
                         ::testing::Values(OnOffCase{"ClimbDescent", kClimbDescent},
                                           OnOffCase{"SafeAltitudes", kSafeAltitudes},
                                           OnOffCase{"Semicircle", kSemicircle},
                                           OnOffCase{"GreatCircle", kGreatCircle}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouteTransformTest, AltitudeSwitchesRebuildTheClimbPointsAndKeepTheirBearings) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 1000));
    route.Append(onEquator("B", 60, 4000));  // eastbound: 5500 ft with the semicircle
    route.Append(onEquator("C", 120, 4000));
    fill(route);
    route.SetClimbDescent(true);
    // Only the climb from A to B gets a point. B and C are both at 4000 ft, so there is no
    // descent.
    ASSERT_EQ(marksOf(route), (std::vector<uint8_t>{0, WPT_TOP_OF_CLIMB, 0, 0}));
    CWayPoint top = route.GetWayPoint(1);
    CRadioBearing bearing;
    bearing.m_strStation = "FFM";
    bearing.m_nBearing = 123;
    // A bearing on the climb point and an active index of 2 are set, so the test shows that
    // rebuilding keeps both.
    top.SetBearing(1, bearing);
    route.ReplaceAt(1, top);
    route.SetActive(2);
    const auto before = saved(route, "climb.way");

    route.SetSemicircle(true);
    // The climb now ends at 5500 ft, later than before.
    ASSERT_EQ(marksOf(route), (std::vector<uint8_t>{0, WPT_TOP_OF_CLIMB, 0, 0}));
    EXPECT_EQ(route.GetWayPoint(1).GetAltitudeFeet(), 5500);
    // 1000 to 5500 ft is 4500 ft at 500 ft/min, which takes 9 min and covers 12 NM at 80 kt.
    EXPECT_NEAR(arcNm(route.GetWayPoint(0), route.GetWayPoint(1)), 4500.0 * 80 / 500 / 60, 0.01);
    EXPECT_EQ(route.GetWayPoint(1).GetBearing(1), bearing);
    EXPECT_EQ(route.GetActive(), 2);
    route.SetSemicircle(false);
    // Switching the semicircle off again must give the same file, including the bearing of the
    // rebuilt point.
    EXPECT_EQ(saved(route, "climb-after.way"), before);
}

// ---- safe altitudes ------------------------------------------------------------------------------------

TEST_F(RouteTransformTest, SafeAltitudesRaiseTheEndsOfCrossedLegsButNeverDepartureOrDestination) {
    struct Case {
        const char* name;
        int leg;  // 1: A-B, 2: B-C, 3: C-D
        std::vector<int32_t> feet;
    };
    // A 2400 ft area raises the ends of the crossed leg to 2400 + 500 = 2900 ft. A and D keep
    // their 1000 ft even when their own leg is crossed.
    const std::vector<Case> cases = {
        {"B-C raises B and C", 2, {1000, 2900, 2900, 1000}},
        {"A-B raises only B", 1, {1000, 2900, 2000, 1000}},
        {"C-D raises only C", 3, {1000, 2000, 2900, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWayDoc route;
        wire(route);
        route.Append(onEquator("A", 0, 1000));
        route.Append(onEquator("B", 60, 2000));
        route.Append(onEquator("C", 120, 2000));
        route.Append(onEquator("D", 180, 1000));
        fill(route);
        terrain.crossings.clear();
        // Waypoints are 60 NM apart, so leg n runs from longitude n − 1 to n degrees.
        terrain.crossings[{static_cast<double>(c.leg - 1), static_cast<double>(c.leg)}] = 2400;
        route.SetSafeAltitudes(true);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(route.GetWayPoint(i).GetAltitudeFeet(), c.feet[static_cast<size_t>(i)]);
        EXPECT_EQ(route.GetWayPoint(1).GetPlannedAltitude(), 2000);  // only the altitudes in feet
    }
}

// ---- climb and descent ------------------------------------------------------------------------------------

TEST_F(RouteTransformTest, ClimbPointLiesWhereTheClimbEnds) {
    // 4000 ft at 500 ft/min and 80 kt without wind take 10.67 NM.
    struct Case {
        double leg;
        int count;        // waypoints afterwards
        int32_t endFeet;  // of the last waypoint
    };
    // 20 and 10.8 NM get a point at 10.67 NM. 10.7 NM, only 0.03 NM past the end of the climb,
    // gets none and still reaches 5000 ft at B. For 8.1 NM: 8.1 / 80 × 60 = 6.075 min × 500 = 3037
    // ft, so B ends at 4037 ft.
    for (const Case& c : {Case{20.0, 3, 5000}, Case{10.8, 3, 5000}, Case{10.7, 2, 5000}, Case{8.1, 2, 4037}}) {
        SCOPED_TRACE(c.leg);
        CWayDoc route;
        wire(route);
        route.Append(onEquator("A", 0, 1000));
        route.Append(onEquator("B", c.leg, 5000));
        fill(route);
        route.SetClimbDescent(true);
        ASSERT_EQ(route.GetCount(), c.count);
        EXPECT_EQ(route.GetWayPoint(c.count - 1).GetAltitudeFeet(), c.endFeet);
        if (c.count == 3) {
            const CWayPoint top = route.GetWayPoint(1);
            EXPECT_EQ(top.GetMarks(), WPT_TOP_OF_CLIMB);
            EXPECT_NEAR(arcNm(route.GetWayPoint(0), top), 4000.0 * 80 / 500 / 60, 0.01);
            EXPECT_EQ(top.GetAltitudeFeet(), 5000);
            EXPECT_EQ(top.GetTrueAirspeed(), 80);
        }
        // Exact comparison is fine here because c.leg is the same literal 8.1.
        if (c.leg == 8.1) {
            EXPECT_EQ(route.GetWayPoint(1).GetTrueAirspeed(), 80);  // climbs all the way
        }
    }
}

TEST_F(RouteTransformTest, ClimbPointUsesTheGroundSpeedInTheWind) {
    // 20 kt on the nose in every layer: 60 kt over ground, so the 4000 ft
    // climb at 500 ft/min ends after 8 NM; the climb that cannot be
    // finished uses the same ground speed.
    CMetDoc wind;
    // Wind from 90° is against the eastbound route: 80 − 20 = 60 kt over ground.
    for (int layer = 0; layer < CMetDoc::kLayers; ++layer) wind.SetLayerWind(layer, 90, 20);
    // Set before wire, because connect hands the route the current weather pointer.
    weather = &wind;
    for (const double leg : {20.0, 6.1}) {
        SCOPED_TRACE(leg);
        CWayDoc route;
        wire(route);
        route.Append(onEquator("A", 0, 1000));
        route.Append(onEquator("B", leg, 5000));
        fill(route);
        route.SetClimbDescent(true);
        // The 20 NM leg is longer than the 8 NM climb, so it gets a point. The 6.1 NM leg does
        // not.
        if (leg > 10) {
            ASSERT_EQ(route.GetCount(), 3);
            EXPECT_NEAR(arcNm(route.GetWayPoint(0), route.GetWayPoint(1)), 8.0, 0.01);
        } else {
            ASSERT_EQ(route.GetCount(), 2);
            // 6.1 NM at 60 kt take 6.1 min, 3050 ft (whole feet, truncated).
            EXPECT_NEAR(route.GetWayPoint(1).GetAltitudeFeet(), 1000 + 3050, 1);
        }
    }
}

TEST_F(RouteTransformTest, AutoRoutingWithSafeAltitudesTakesThemIntoThePlannedAltitudes) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 3000));
    route.Append(onEquator("B", 100, 3000));
    route.Append(onEquator("C", 160, 3000));
    // Only the option bit is set and the safe-altitude transform is never run, so AutoRoute itself
    // must apply the areas.
    route.SetOption(RTE_SAFE_ALTITUDE, true);
    CLocation ndb("NDB", 0, LOC_MIN_1000);
    ndb.SetType(WP_NDB);
    ndb.Set(0.0, 50 / 60.0);
    // The NDB lies exactly on the middle of A–B at 50 NM, at distance 0.
    const NavaidFinder finder = [&ndb](const CLatLon& middle) -> std::optional<NavaidHit> {
        double distance = 0;
        if (!ndb.IsInRange(middle, distance)) return std::nullopt;
        return NavaidHit{ndb, distance};
    };
    // The area under the leg from the navaid to B.
    terrain.crossings[{50 / 60.0, 100 / 60.0}] = 5600;
    AutoRoute(route, finder);
    // The NDB goes between A and B. 5600 ft + 500 ft gives 6100 ft, the same 500 ft margin as in
    // the safe-altitude test.
    ASSERT_EQ(route.GetCount(), 4);
    EXPECT_TRUE(prompt.Shown().empty());  // no message about the raised altitude
    EXPECT_EQ(route.GetWayPoint(1).GetPlannedAltitude(), 6100);  // 4500 raised over the area
    EXPECT_EQ(route.GetWayPoint(2).GetPlannedAltitude(), 6100);
    EXPECT_EQ(route.GetWayPoint(3).GetPlannedAltitude(), 3000);  // the destination stays
}

TEST_F(RouteTransformTest, DescentPointAndADescentThatStartsTooLow) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 5000));
    route.Append(onEquator("B", 20, 1000));
    fill(route);
    // Descending 4000 ft from 5000 to 1000 ft gets a point before B.
    route.SetClimbDescent(true);
    ASSERT_EQ(route.GetCount(), 3);
    const CWayPoint top = route.GetWayPoint(1);
    EXPECT_EQ(top.GetMarks(), WPT_TOP_OF_DESCENT);
    // 4000 ft at 500 ft/min and 100 kt: 13.33 NM before B.
    EXPECT_NEAR(arcNm(top, route.GetWayPoint(2)), 4000.0 * 100 / 500 / 60, 0.01);
    EXPECT_EQ(top.GetAltitudeFeet(), 5000);
    EXPECT_EQ(top.GetTrueAirspeed(), 100);
    // B is reached at the descent speed, just like the point before it.
    EXPECT_EQ(route.GetWayPoint(2).GetTrueAirspeed(), 100);

    // B (5000 ft) lies 5.5 NM before C (1000 ft): B comes down to 2650 ft,
    // and the climb to B is built again for the lower altitude.
    CWayDoc high;
    wire(high);
    high.Append(onEquator("A", 0, 1000));
    high.Append(onEquator("B", 60, 5000));
    high.Append(onEquator("C", 65.5, 1000));
    fill(high);
    high.SetClimbDescent(true);
    ASSERT_EQ(high.GetCount(), 4);
    EXPECT_EQ(marksOf(high), (std::vector<uint8_t>{0, WPT_TOP_OF_CLIMB, 0, 0}));
    const int32_t lowered = high.GetWayPoint(2).GetAltitudeFeet();
    // 5.5 NM at 100 kt take 3.3 min, or 1650 ft of descent at 500 ft/min, so B drops to 1000 +
    // 1650 = 2650 ft.
    EXPECT_NEAR(lowered, 1000 + 5.5 * 500 * 60 / 100, 1.0);
    // The climb shrinks to 1650 ft: 3.3 min at 80 kt is 4.4 NM, so the climb point moves in.
    EXPECT_NEAR(arcNm(high.GetWayPoint(0), high.GetWayPoint(1)), (lowered - 1000) * 80.0 / 500 / 60, 0.01);
}

TEST_F(RouteTransformTest, ClimbAndDescentScanAlwaysEnds) {
    // Short legs that swing up and down by 8000 ft pull each altitude both
    // ways; the scan must end all the same.
    CWayDoc route;
    wire(route);
    // Forty points 2 NM apart alternate between 1000 and 9000 ft. No climb or descent of 8000 ft
    // fits into 2 NM.
    for (int i = 0; i < 40; ++i) route.Append(onEquator("P" + std::to_string(i), i * 2.0, i % 2 ? 9000 : 1000));
    fill(route);
    // Must return true and finish. No original waypoint may be lost, so at least 40 remain.
    EXPECT_TRUE(route.SetClimbDescent(true));
    EXPECT_GE(route.GetCount(), 40);
}

TEST_F(RouteTransformTest, WithoutAircraftTheClimbPointsCannotBeBuilt) {
    havePlane = false;
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 1000));
    route.Append(onEquator("B", 30, 5000));
    // The command runs but inserts nothing, and the prompt shows a message.
    const RouteOptionResult result = RunRouteOptionCommand(route, kClimbDescent, false);
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(route.GetCount(), 2);
    EXPECT_FALSE(prompt.Shown().empty());
    // The next full rebuild clears the option.
    EXPECT_FALSE(RebuildClimbDescentPoints(route));
    EXPECT_FALSE(route.HasOption(RTE_CLIMB_DESCENT));
}

TEST_F(RouteTransformTest, MarksSurviveSaveAndReopen) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 1000));
    // The 1200 NM leg gets one great-circle point. The climb to B and the descent to C each add
    // one point.
    route.Append(onEquator("B", 1200, 5000));
    route.Append(onEquator("C", 1240, 1000));
    fill(route);
    route.SetGreatCircle(true);
    route.SetClimbDescent(true);
    const std::vector<uint8_t> marks = marksOf(route);
    ASSERT_EQ(std::count(marks.begin(), marks.end(), WPT_GREAT_CIRCLE), 1);
    ASSERT_EQ(std::count(marks.begin(), marks.end(), WPT_TOP_OF_CLIMB), 1);
    ASSERT_EQ(std::count(marks.begin(), marks.end(), WPT_TOP_OF_DESCENT), 1);
    saved(route, "marks.way");

    CWayDoc reopened;
    wire(reopened);
    // With an aircraft present, reopening must give the same marks and option bits as before
    // saving.
    ASSERT_TRUE(reopened.OnOpenDocument(dir.file("marks.way")));
    EXPECT_EQ(marksOf(reopened), marks);
    EXPECT_EQ(reopened.GetOptions(), route.GetOptions());

    // Without a current aircraft the points and the option stay as read.
    havePlane = false;
    CWayDoc noPlane;
    wire(noPlane);
    ASSERT_TRUE(noPlane.OnOpenDocument(dir.file("marks.way")));
    EXPECT_EQ(marksOf(noPlane), marks);
    EXPECT_TRUE(noPlane.HasOption(RTE_CLIMB_DESCENT));
}

TEST_F(RouteTransformTest, ReopeningRecomputesTheBearingsOfMovedClimbPoints) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 1000));
    route.Append(onEquator("B", 60, 5000));
    fill(route);
    route.SetClimbDescent(true);
    ASSERT_EQ(route.GetCount(), 3);
    CLocation station("STN", 0, LOC_MIN_1000);
    station.SetType(WP_VOR);
    station.SetFrequencyCode(114200);
    // The station lies 0.5° north, which is 30 NM north of the route at longitude 0.
    station.Set(0.5, 0.0);
    CWayPoint top = route.GetWayPoint(1);
    CRadioBearing bearing;
    ASSERT_TRUE(bearing.SetFromStation(station, top));
    top.SetBearing(0, bearing);
    route.ReplaceAt(1, top);
    saved(route, "bearing.way");

    // A slower climb moves the top of climb; its bearing follows it from
    // the same station (found back from the stored bearing).
    plane.m_fClimbRate = 400;
    CWayDoc reopened;
    wire(reopened);
    ASSERT_TRUE(reopened.OnOpenDocument(dir.file("bearing.way")));
    ASSERT_EQ(reopened.GetCount(), 3);
    const CWayPoint moved = reopened.GetWayPoint(1);
    // 4000 ft at 400 ft/min takes 10 min, which is 13.33 NM at 80 kt instead of 10.67 NM.
    EXPECT_NEAR(arcNm(reopened.GetWayPoint(0), moved), 4000.0 * 80 / 400 / 60, 0.01);
    CRadioBearing expected;
    ASSERT_TRUE(expected.SetFromStation(station, moved));
    EXPECT_EQ(moved.GetBearing(0).m_strStation, "STN");
    EXPECT_EQ(moved.GetBearing(0).m_nFrequency, 114200);
    EXPECT_NEAR(moved.GetBearing(0).m_nBearing, expected.m_nBearing, 1);
    EXPECT_NEAR(moved.GetBearing(0).m_nDistance, expected.m_nDistance, 1);
    // The distance must differ from the stored one, which shows it was recomputed and not copied.
    EXPECT_NE(moved.GetBearing(0).m_nDistance, bearing.m_nDistance);
}

// ---- return flight ------------------------------------------------------------------------------------------

TEST_F(RouteTransformTest, ReturnFlightReversesAndSetsTheAltitudesOfTheEnds) {
    struct Case {
        const char* name;
        int32_t departureElevation;
        int16_t unit;
        int32_t newLastPlanned;
    };
    // A's elevation and unit set the planned altitude and unit of the new destination. D's
    // elevation of 1200 becomes the new departure's planned altitude in D's unit.
    for (const Case& c : {Case{"364 ft", 364, DIM_FEET, 1400}, Case{"100 m", 100, DIM_METER, 400}}) {
        SCOPED_TRACE(c.name);
        CWayDoc route;
        wire(route);
        CWayPoint a = onEquator("A", 0, 364);
        a.SetElevation(c.departureElevation);
        a.SetElevationUnit(c.unit);
        CWayPoint b = onEquator("B", 30, 3500);
        CWayPoint d = onEquator("D", 60, 3500);
        d.SetElevation(1200);
        d.SetElevationUnit(c.unit);  // the new departure starts at it, in its unit
        route.Append(a);
        route.Append(b);
        route.Append(d);
        // No fill is needed. The command must report that it ran and set the reversed option.
        EXPECT_TRUE(RunRouteOptionCommand(route, kReturnFlight, false).ran);
        EXPECT_TRUE(route.HasOption(RTE_REVERSED));
        ASSERT_EQ(route.GetCount(), 3);
        EXPECT_EQ(route.GetWayPoint(0).GetName(), "D");
        EXPECT_EQ(route.GetWayPoint(0).GetPlannedAltitude(), 1200);
        EXPECT_EQ(route.GetWayPoint(0).GetAltitudeUnit(), c.unit);
        EXPECT_EQ(route.GetWayPoint(1).GetPlannedAltitude(), 3500);
        EXPECT_EQ(route.GetWayPoint(2).GetName(), "A");
        EXPECT_EQ(route.GetWayPoint(2).GetPlannedAltitude(), c.newLastPlanned);
        EXPECT_EQ(route.GetWayPoint(2).GetAltitudeUnit(), c.unit);
        // The command again flies the route forward; the option goes off.
        RunRouteOptionCommand(route, kReturnFlight, false);
        EXPECT_FALSE(route.HasOption(RTE_REVERSED));
        EXPECT_EQ(route.GetWayPoint(0).GetName(), "A");
    }
}

TEST_F(RouteTransformTest, ReturnFlightRebuildsTheClimbAndDescentPoints) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 1000));
    route.Append(onEquator("B", 30, 5000));
    fill(route);
    route.SetClimbDescent(true);
    ASSERT_EQ(marksOf(route), (std::vector<uint8_t>{0, WPT_TOP_OF_CLIMB, 0}));
    RunRouteOptionCommand(route, kReturnFlight, false);
    // B, without elevation, keeps 5000 ft and is now the start of a descent.
    EXPECT_EQ(marksOf(route), (std::vector<uint8_t>{0, WPT_TOP_OF_DESCENT, 0}));
    // The climb/descent option stays on after reversing.
    EXPECT_TRUE(route.HasOption(RTE_CLIMB_DESCENT));
}

TEST_F(RouteTransformTest, ReturnFlightSavesTheRouteFirst) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 1000));
    route.Append(onEquator("B", 30, 3000));
    // The route is saved, given that path and marked unmodified, so writing it again before
    // reversing can be detected by comparing bytes.
    ASSERT_TRUE(route.OnSaveDocument(dir.file("out.way")));
    route.SetPathName(dir.file("out.way"));
    const auto outbound = readFileBytes(dir.file("out.way"));
    route.SetModifiedFlag(false);
    RunRouteOptionCommand(route, kReturnFlight, true);
    // The unchanged route was written to its file again, before reversing.
    EXPECT_EQ(readFileBytes(dir.file("out.way")), outbound);
    // After reversing, the route counts as modified and starts at B.
    EXPECT_TRUE(route.IsModified());
    EXPECT_EQ(route.GetWayPoint(0).GetName(), "B");
}

// ---- auto-routing ----------------------------------------------------------------------------------------------

TEST_F(RouteTransformTest, AutoRoutingAcceptsANavaidWithinTheDetourRadius) {
    // "Mittel": a 100 NM leg accepts a navaid at most 100 / 3.5 = 28.57 NM
    // from its middle.
    for (const double offset : {28.5, 28.7}) {
        SCOPED_TRACE(offset);
        // The prompt is cleared on each pass, so WasShown sees only this pass's message.
        prompt.Clear();
        CWayDoc route;
        wire(route);
        CWayPoint a = onEquator("A", 0, 3000);
        // A carries a great-circle mark and a bearing, so the test can show that the inserted
        // navaid takes neither.
        a.SetMarks(WPT_GREAT_CIRCLE);
        CRadioBearing bearing;
        bearing.m_strStation = "XYZ";
        a.SetBearing(0, bearing);
        route.Append(a);
        route.Append(onEquator("B", 100, 3000));
        CLocation vor("MIDDLE", 0, LOC_MIN_1000);
        vor.SetType(WP_VOR);
        // One degree of latitude is 60 NM, so the VOR sits offset NM north of the leg middle at 50
        // NM.
        vor.Set(offset / 60.0, 50 / 60.0);
        const NavaidFinder finder = [&vor](const CLatLon& middle) -> std::optional<NavaidHit> {
            double distance = 0;
            if (!vor.IsInRange(middle, distance)) return std::nullopt;
            return NavaidHit{vor, distance};
        };
        AutoRoute(route, finder);
        // 28.7 NM is beyond the 28.57 NM radius, so no point is inserted.
        if (offset > 28.6) {
            EXPECT_EQ(route.GetCount(), 2);
            continue;
        }
        ASSERT_EQ(route.GetCount(), 3);
        const CWayPoint n = route.GetWayPoint(1);
        EXPECT_EQ(n.GetName(), "MIDDLE");
        EXPECT_EQ(n.GetMarks(), WPT_AUTOROUTE);  // not the marks of A
        EXPECT_FALSE(n.GetBearing(0).IsSet());
        EXPECT_EQ(n.GetPlannedAltitude(), 4500);  // the preferred cruise altitude
        // The prompt must announce the raise from 3000 to 4500 ft at the navaid.
        EXPECT_TRUE(prompt.WasShown("Am Ort »MIDDLE« wird die Flughöhe von 3000 auf 4500 ft erhöht!"));
        // Removing the auto-route points leaves A and B only.
        RemoveAutoRoutePoints(route);
        EXPECT_EQ(route.GetCount(), 2);
    }
}

TEST_F(RouteTransformTest, AutoRoutingWithoutNavaidsSaysSoAndKeepsTheOption) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 3000));
    route.Append(onEquator("B", 100, 3000));
    // With no finder given, no navaid is found. Views need no update, yet the option stays set and
    // the prompt says so.
    const RouteOptionResult result = RunRouteOptionCommand(route, kAutoRoute, false);
    EXPECT_FALSE(result.updateViews);
    EXPECT_TRUE(route.HasOption(RTE_AUTOROUTE));
    EXPECT_TRUE(prompt.WasShown("Es wurden keine brauchbaren Navigationsanlagen gefunden."));
}

TEST_F(RouteTransformTest, TerrainPointsGoWhereTheLegPassesTooLow) {
    CWayDoc route;
    wire(route);
    CWayPoint a = onEquator("A", 0, 1000);
    a.SetElevationUnit(DIM_FEET);
    // A's elevation unit, feet, sets the unit of the inserted point's elevation: 1000 m becomes
    // 3281 ft.
    a.SetElevation(300);
    route.Append(a);
    route.Append(onEquator("B", 60, 1000));
    // A ridge of 1000 m from 30 to 33 NM, 100 m elsewhere.
    terrain.grid = [](const CLatLon& p) -> std::optional<int> {
        const double nm = p.m_dLon * 60.0;
        // The ridge starts at 29.9 NM, so the point found near 30 NM still lies on it.
        return nm >= 29.9 && nm <= 33.0 ? 1000 : 100;
    };
    ASSERT_TRUE(InsertTerrainPoints(route, terrain));
    ASSERT_GE(route.GetCount(), 3);
    const CWayPoint t = route.GetWayPoint(1);
    EXPECT_EQ(t.GetMarks(), WPT_AUTOROUTE | WPT_TERRAIN);
    EXPECT_EQ(t.GetType(), WP_USER);
    EXPECT_EQ(t.GetName(), "EL_" + t.Format(1));
    EXPECT_EQ(t.GetIdent(), "");
    // Within 0.7 NM of where the ridge begins.
    EXPECT_NEAR(t.m_dLon * 60.0, 30.0, 0.7);
    EXPECT_EQ(t.GetElevation(), 3281);  // 1000 m in A's elevation unit
    EXPECT_EQ(t.GetPlannedAltitude(), 3281 + 1000);  // its pattern altitude

    // The grid raises intermediate waypoints to 500 ft above the ground.
    CWayDoc low;
    wire(low);
    low.Append(onEquator("A", 0, 100));
    low.Append(onEquator("M", 31, 100));
    low.Append(onEquator("B", 60, 100));
    // At A and B the ground is 100 m (328 ft), and their planned 100 ft becomes 328 ft. M, over
    // the 1000 m ridge, gets 3281 + 500 ft.
    RaiseToTerrain(low, terrain);
    EXPECT_EQ(low.GetWayPoint(0).GetPlannedAltitude(), 328);
    EXPECT_EQ(low.GetWayPoint(1).GetPlannedAltitude(), 3281 + 500);
    EXPECT_EQ(low.GetWayPoint(2).GetPlannedAltitude(), 328);
}

TEST_F(RouteTransformTest, ValleysAreFilledAndTerrainPointsInThemDropped) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 3000));
    CWayPoint t = onEquator("T", 30, 800);
    // T is marked as a terrain point, and at 800 ft it lies below the line from A to B.
    t.SetMarks(WPT_AUTOROUTE | WPT_TERRAIN);
    route.Append(t);
    route.Append(onEquator("V", 60, 1000));
    route.Append(onEquator("B", 180, 5000));
    // T is dropped. V, 60 NM along the 180 NM from A to B, gets the value on that line: 3000 +
    // 2000 × 60 / 180 = 3666.67, expected as 3667.
    FillValleys(route);
    ASSERT_EQ(route.GetCount(), 3);
    EXPECT_EQ(route.GetWayPoint(1).GetName(), "V");
    // 3000 ft + 2000 ft x 60 / 180.
    EXPECT_EQ(route.GetWayPoint(1).GetPlannedAltitude(), 3667);
}

// ---- menu state ---------------------------------------------------------------------------------------------------

TEST_F(RouteTransformTest, SwitchesNeedTwoWaypointsAndSafeAltitudesNeedAreas) {
    CWayDoc route;
    wire(route);
    route.Append(onEquator("A", 0, 3000));
    // With one waypoint, every switch is disabled.
    for (const RouteOptionCommand& c : RouteOptionCommands()) EXPECT_FALSE(RouteOptionState(route, c.id).enabled);
    route.Append(onEquator("B", 100, 3000));
    for (const RouteOptionCommand& c : RouteOptionCommands())
        EXPECT_EQ(RouteOptionState(route, c.id).enabled, c.id != kSafeAltitudes) << c.name;
    // Any entry makes areas exist, which enables the safe-altitude switch.
    terrain.crossings[{0, 1}] = 1000;
    EXPECT_TRUE(RouteOptionState(route, kSafeAltitudes).enabled);
    // checked follows the option bits: semicircle on, great circle off.
    route.SetOption(RTE_SEMICIRCLE, true);
    EXPECT_TRUE(RouteOptionState(route, kSemicircle).checked);
    EXPECT_FALSE(RouteOptionState(route, kGreatCircle).checked);
}

}  // namespace
