/*
 * Tests the route calculation in layers: ComputeRouteLeg on single legs checked against a textbook
 * wind triangle, then CRouteCalc on whole routes built from waypoints. A route's calc is always
 * driven by Prepare first, which fills altitudes in feet, airspeeds and semicircular corrections
 * into the waypoints, then ComputeLegs, ComputeAlternateLegs or Compute, which builds legs, totals
 * and the fuel results. RestoreModified after a run puts back the route's modified flag that the
 * written fields would otherwise change. The winds come from a met document shared through the
 * fixture, and the last tests check the semicircular level rule and the packed waypoint record
 * field by field.
 */
#include "route/route_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "core/calc_doc.h"
#include "route/route_calc_packed.h"
#include "route/way_doc.h"
#include "route_env.h"
#include "support/plane_fixtures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Only the planned altitude and its unit are set; the altitude in feet is left for Prepare to
// derive.
CWayPoint wayPoint(const std::string& name, double lat, double lon, int32_t planned, int16_t unit = DIM_FEET,
                   int variation = 0) {
    CLocation loc(name, variation, LOC_MIN_1000);
    loc.Set(lat, lon);
    CWayPoint wp(loc);
    wp.SetPlannedAltitude(planned);
    wp.SetAltitudeUnit(unit);
    return wp;
}

// The shared test aircraft, descending at 120 kt.
CPlane routePlane(float cruise = 100) {
    // The descent speed of 120 kt differs from the cruise speed, so a top-of-descent waypoint
    // shows which speed it got.
    CPlane p = fixturePlane(cruise);
    p.m_fDescentSpeed = 120;
    return p;
}

// Every value of a leg is a number: no NaN or infinity ever reaches a reader.
void expectFinite(const CRouteLeg& leg) {
    // All nine double fields of a leg are checked, including those left unset when course or speed
    // is unknown.
    for (double v :
         {leg.m_dWindCorrection, leg.m_dGroundSpeed, leg.m_dTrueCourse, leg.m_dDistance, leg.m_dWholeDistance,
          leg.m_dMagCourse, leg.m_dMagHeading, leg.m_dTime, leg.m_dWholeTime})
        EXPECT_TRUE(std::isfinite(v));
}

// ---- one leg ------------------------------------------------------------------------------------

struct LegCase {
    const char* name;
    CLatLon from, to;
    // Variation is east positive: the magnetic course is the course minus it, so 5 - 10 gives -5.
    int tas, windDirection, windSpeed, variation;
    int course;       // expected true course
    double distance;  // expected NM
    bool speedKnown;
    double groundSpeed;  // expected kt; NAN: derive from the wind triangle below
    int wca;             // expected whole wind correction; 999: derive
    double magCourse;
    int heading;  // -1: derive
};

// The wind triangle the textbook way: the correction angle from the cross
// wind, the ground speed from the components along the track.
void textbookTriangle(double course, double windFrom, double wind, double tas, double& wca, double& gs) {
    const double rad = kPi / 180.0;
    // Example: course 090, wind 360/20, 100 kt gives a correction of -11.54 degrees and 97.98 kt
    // ground speed, the crossWind row below.
    wca = std::asin(wind * std::sin((windFrom - course) * rad) / tas) / rad;
    gs = tas * std::cos(wca * rad) - wind * std::cos((windFrom - course) * rad);
}

class RouteLegTable : public ::testing::TestWithParam<LegCase> {};

TEST_P(RouteLegTable, CourseDistanceWindTriangleAndTimes) {
    const LegCase& c = GetParam();
    const CRouteLeg leg = ComputeRouteLeg(c.from, c.to, c.tas, c.windDirection, c.windSpeed, c.variation);
    expectFinite(leg);
    ASSERT_TRUE(leg.m_bCourseKnown);
    // Exact equality holds because the true course is kept as a whole number of degrees.
    EXPECT_EQ(leg.m_dTrueCourse, c.course);
    EXPECT_NEAR(leg.m_dDistance, c.distance, 1e-3);
    EXPECT_EQ(leg.m_dWholeDistance, std::floor(c.distance + 0.5));
    EXPECT_EQ(leg.m_dMagCourse, c.magCourse);
    ASSERT_EQ(leg.m_bSpeedKnown, c.speedKnown);
    // Without a solvable triangle the leg keeps course and distance but reports zero ground speed
    // and zero time.
    if (!c.speedKnown) {
        EXPECT_EQ(leg.m_dGroundSpeed, 0.0);
        EXPECT_EQ(leg.m_dWholeTime, 0.0);
        return;
    }
    double wca = 0, gs = 0;
    textbookTriangle(c.course, c.windDirection, c.windSpeed, c.tas, wca, gs);
    // The table value is rounded to two decimals, hence the looser bound; the second check ties
    // the leg to the triangle itself.
    EXPECT_NEAR(leg.m_dGroundSpeed, std::isnan(c.groundSpeed) ? gs : c.groundSpeed, 5e-3);
    EXPECT_NEAR(leg.m_dGroundSpeed, gs, 1e-4);
    // 999 in the table means derive the correction from the triangle, rounded half up.
    EXPECT_EQ(leg.m_dWindCorrection, c.wca == 999 ? std::floor(wca + 0.5) : c.wca);
    // The exact time uses the exact distance; the whole time uses the whole distance and counts
    // the started minute.
    EXPECT_NEAR(leg.m_dTime, leg.m_dDistance * 60.0 / gs, 1e-6);
    EXPECT_EQ(leg.m_dWholeTime, std::floor(leg.m_dWholeDistance * 60.0 / leg.m_dGroundSpeed + 1.0));
    int heading = c.heading;
    if (heading < 0) {
        // Derived heading: magnetic course plus whole correction, rounded, folded into 0..360; 360
        // itself stays.
        heading = static_cast<int>(std::floor(c.magCourse + leg.m_dWindCorrection + 0.5));
        if (heading < 0) heading += 360;
        if (heading > 360) heading -= 360;
    }
    EXPECT_EQ(leg.m_dMagHeading, heading);
}

INSTANTIATE_TEST_SUITE_P(
    Legs, RouteLegTable,
    ::testing::Values(
        // No wind: ground speed = airspeed, heading = magnetic course rounded.
        LegCase{"calm", {0, 0}, {0, 1}, 100, 0, 0, 0, 90, 60, true, 100, 0, 90, 90},
        // Wind from 360 at 20 kt across a course of 090 at 100 kt.
        LegCase{"crossWind", {0, 0}, {0, 1}, 100, 360, 20, 0, 90, 60, true, 97.98, -12, 90, 78},
        LegCase{"headWind", {0, 0}, {0, 1}, 100, 90, 20, 0, 90, 60, true, 80, 0, 90, 90},
        LegCase{"tailWind", {0, 0}, {0, 1}, 100, 270, 20, 0, 90, 60, true, 120, 0, 90, 90},
        // 30 NM at 120 kt: 15.0 minutes, counted as 16.
        LegCase{"thirtyMiles", {0, 0}, {0.5, 0}, 120, 0, 0, 0, 0, 30, true, 120, 0, 0, 0},
        // Variation east: the magnetic course goes negative, the heading wraps.
        LegCase{"courseFiveVariationTenEast",
                {0, 0},
                {0.5, 0.04374},
                100,
                0,
                0,
                10,
                5,
                30.1146,
                true,
                100,
                0,
                -5,
                355},
        // Variation west above 360: 358 - (-5) = 363 is 003.
        LegCase{"courseAbove360", {0, 0}, {0.5, -0.01746}, 100, 0, 0, -5, 358, 30.0183, true, 100, 0, 3, 3},
        LegCase{"dueNorth", {50, 8}, {51, 8}, 100, 200, 15, 0, 0, 60, true, NAN, 999, 0, -1},
        LegCase{
            "dueEastAcrossGreenwich", {0, -0.5}, {0, 0.5}, 100, 45, 25, 2, 90, 60, true, NAN, 999, 88, -1},
        LegCase{"dueEastAcrossTheDateLine",
                {10, 179.5},
                {10, -179.5},
                100,
                300,
                30,
                0,
                90,
                59.0885,
                true,
                NAN,
                999,
                90,
                -1},
        LegCase{"westAcrossTheDateLine",
                {-20, -179.8},
                {-20.4, 179.6},
                90,
                150,
                12,
                -3,
                235,
                41.4424,
                true,
                NAN,
                999,
                238,
                -1},
        // The wind triangle has no solution: course and distance still show.
        LegCase{"windStrongerThanAirspeed", {0, 0}, {0, 1}, 50, 360, 60, 0, 90, 60, false, 0, 0, 90, 0},
        LegCase{"windAsStrongAsAirspeed", {0, 0}, {0, 1}, 60, 90, 60, 0, 90, 60, false, 0, 0, 90, 0},
        LegCase{"noAirspeed", {0, 0}, {0, 1}, 0, 0, 0, 0, 90, 60, false, 0, 0, 90, 0}),
    [](const ::testing::TestParamInfo<LegCase>& info) { return std::string(info.param.name); });

TEST(RouteLeg, InvalidPositionKnowsNothingAndHoldsNoNaN) {
    // A default CLatLon is not a valid position, so neither course nor speed is known.
    const CRouteLeg leg = ComputeRouteLeg({50, 8}, CLatLon(), 100, 270, 20, 0);
    EXPECT_FALSE(leg.m_bCourseKnown);
    EXPECT_FALSE(leg.m_bSpeedKnown);
    expectFinite(leg);
}

// ---- the route -----------------------------------------------------------------------------------

class RouteCalcTest : public RouteEnv {
protected:
    CMetDoc met;
    CLoadDoc load;
    RouteCalcTest() { weather = &met; }

    // Sets all four layers, so every altitude band gets the same wind.
    void setAllWinds(int direction, int speed) {
        for (int layer = 0; layer < 4; ++layer) met.SetLayerWind(layer, direction, speed);
    }
};

// One waypoint gives no legs; asking for leg 0 or leg 1 returns an all-zero leg rather than
// failing.
TEST_F(RouteCalcTest, RouteOfOneWaypointHasNoLegs) {
    CWayDoc route;
    connect(route);
    route.Append(wayPoint("A", 50, 8, 1000));
    const CPlane plane = routePlane();
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(plane);
    ASSERT_EQ(calc.Compute(plane, met, load), 1);
    EXPECT_EQ(calc.GetLegCount(), 0);
    EXPECT_EQ(calc.GetTotalDistance(), 0);
    EXPECT_EQ(calc.GetTotalTime(), 0);
    const CRouteLeg none = calc.GetLeg(1);
    EXPECT_EQ(none.m_dDistance, 0);
    EXPECT_EQ(none.m_dTrueCourse, 0);
    EXPECT_EQ(calc.GetLeg(0).m_dWholeTime, 0);
}

TEST_F(RouteCalcTest, PrepareFillsAltitudeInFeetAndAirspeedAndKeepsTheModifiedFlag) {
    CWayDoc route;
    connect(route);
    // Altitudes in feet are truncated: 1000 m is 3280.8 ft, stored as 3280.
    route.Append(wayPoint("A", 50, 8, 1000, DIM_METER));              // 3280.8 ft, cut to 3280
    route.Append(wayPoint("B", 50, 9, NOVALUE_ALTITUDE, DIM_METER));  // stays without value
    CWayPoint climb = wayPoint("C", 50, 10, 4500);
    climb.SetMark(WPT_TOP_OF_CLIMB, true);
    route.Append(climb);
    CWayPoint descent = wayPoint("D", 50, 11, 4500);
    descent.SetMark(WPT_TOP_OF_DESCENT, true);
    route.Append(descent);
    CWayPoint both = wayPoint("E", 50, 12, 4500);
    // A waypoint marked both top of climb and top of descent gets the descent speed.
    both.SetMarks(WPT_TOP_OF_CLIMB | WPT_TOP_OF_DESCENT);
    route.Append(both);
    // The flag is cleared so the check after RestoreModified shows that the run itself leaves the
    // route unmodified.
    route.SetModifiedFlag(false);

    // Speeds in km/h: 185 km/h is 99.89 kt, stored as 100.
    CPlane plane = routePlane();
    plane.m_nSpeedUnit = DIM_KM;
    plane.m_fCruiseSpeed = 185;
    plane.m_fClimbSpeed = 130;    // 70.19 kt
    plane.m_fDescentSpeed = 222;  // 119.87 kt
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(plane);
    calc.ComputeLegs();
    calc.RestoreModified();
    EXPECT_FALSE(route.IsModified());

    // Airspeeds are rounded to whole knots: 185 km/h is 99.89 kt, stored as 100; the waypoint
    // without altitude still gets the cruise speed.
    const std::vector<std::pair<int32_t, int16_t>> expected{
        {3280, 100}, {NOVALUE_ALTITUDE, 100}, {4500, 70}, {4500, 120}, {4500, 120}};
    for (int i = 0; i < route.GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(route.GetWayPoint(i).GetAltitudeFeet(), expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(route.GetWayPoint(i).GetTrueAirspeed(), expected[static_cast<size_t>(i)].second);
    }
}

struct WindCase {
    const char* name;
    int32_t from, to;  // feet, NOVALUE_ALTITUDE for none
    // One wind per met layer, in the order passed to SetLayerWind.
    std::array<LegWind, 4> layers;
    LegWind expected;
};

class LegWindTable : public RouteEnv, public ::testing::WithParamInterface<WindCase> {};

// The wind of a leg is the weather's average over the leg's altitude band,
// written into the leg's end waypoint.
TEST_P(LegWindTable, EachLegTakesTheWindOfItsBand) {
    const WindCase& c = GetParam();
    CMetDoc met;
    for (int layer = 0; layer < 4; ++layer)
        met.SetLayerWind(layer, c.layers[static_cast<size_t>(layer)].direction,
                         c.layers[static_cast<size_t>(layer)].speed);
    CWayDoc route;
    connect(route);
    route.Append(wayPoint("A", 50, 8, c.from));
    route.Append(wayPoint("B", 50, 9, c.to));
    const CPlane plane = routePlane();
    CLoadDoc load;
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(plane);
    ASSERT_EQ(calc.Compute(plane, met, load), 1);
    const CWayPoint b = route.GetWayPoint(1);
    // The wind is read from B, the end waypoint of the only leg.
    EXPECT_EQ(b.GetWindDirection(), c.expected.direction);
    EXPECT_EQ(b.GetWindSpeed(), c.expected.speed);
}

// As vectors toward the east and north, wind from 360 at 20 is (0, 20) and from 090 at 20 is (20,
// 0).
constexpr LegWind kNorth20{360, 20}, kEast20{90, 20};
INSTANTIATE_TEST_SUITE_P(
    Bands, LegWindTable,
    ::testing::Values(
        // Level at 2250 ft: the mean of the 1500 and 3000 ft vectors, (10, 10).
        WindCase{"levelBetweenLayers", 2250, 2250, {kNorth20, kEast20, {0, 0}, {0, 0}}, {45, 14}},
        // Climb from 0 to 3000 ft: half the 1500 ft wind, half the wind at
        // 2250 ft: (5, 15) is 16 kt from 018.
        WindCase{"climbToThree", 0, 3000, {kNorth20, kEast20, {0, 0}, {0, 0}}, {18, 16}},
        WindCase{"aboveTheTopLayer", 12000, 12000, {kNorth20, kEast20, {0, 0}, {200, 33}}, {200, 33}},
        WindCase{"calm", 1000, 9000, {LegWind{}, LegWind{}, LegWind{}, LegWind{}}, {0, 0}},
        WindCase{
            "sameWindEverywhere", 0, 12000, {LegWind{270, 20}, {270, 20}, {270, 20}, {270, 20}}, {270, 20}},
        // No altitude, or none above the ground: the lowest layer's wind.
        WindCase{"noAltitude", NOVALUE_ALTITUDE, 5000, {kNorth20, kEast20, {0, 0}, {200, 33}}, {360, 20}},
        WindCase{"atTheGround", 0, 0, {kNorth20, kEast20, {0, 0}, {200, 33}}, {360, 20}}),
    [](const ::testing::TestParamInfo<WindCase>& info) { return std::string(info.param.name); });

// A second run must give the same totals, not double them: each run starts its totals from zero.
TEST_F(RouteCalcTest, ComputeLegsStartsAfreshEachTime) {
    CWayDoc route;
    connect(route);
    route.Append(wayPoint("A", 50, 8, 3000));
    route.Append(wayPoint("B", 50, 9, 3000));
    route.Append(wayPoint("C", 51, 9, 3000));
    const CPlane plane = routePlane();
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(plane);
    calc.ComputeLegs();
    const double distance = calc.GetTotalDistance();
    const double time = calc.GetTotalTime();
    calc.ComputeLegs();
    EXPECT_EQ(calc.GetLegCount(), 2);
    EXPECT_EQ(calc.GetTotalDistance(), distance);
    EXPECT_EQ(calc.GetTotalTime(), time);
    // The totals are sums of the whole distances and whole times of the legs.
    EXPECT_EQ(distance, calc.GetLeg(1).m_dWholeDistance + calc.GetLeg(2).m_dWholeDistance);
    EXPECT_EQ(time, calc.GetLeg(1).m_dWholeTime + calc.GetLeg(2).m_dWholeTime);
}

TEST_F(RouteCalcTest, LegThatCannotBeComputedLeavesTheOtherLegs) {
    // 80 kt; the wind above 10000 ft blows at 90 kt.
    met.SetLayerWind(0, 270, 10);
    met.SetLayerWind(3, 270, 90);
    CWayDoc route;
    connect(route);
    route.Append(wayPoint("A", 50, 8, 1000));
    // From B the legs fly at 12000 ft, in the 90 kt wind against 80 kt, so leg 2 has course but no
    // speed.
    route.Append(wayPoint("B", 50, 9, 12000));
    route.Append(wayPoint("C", 50, 10, 12000));
    // Latitude 1000 is no valid position, so both legs touching D have no course.
    route.Append(wayPoint("D", 1000, 1000, 1000));  // no position
    route.Append(wayPoint("E", 50, 11, 1000));
    const CPlane plane = routePlane(80);
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(plane);
    calc.ComputeLegs();
    ASSERT_EQ(calc.GetLegCount(), 4);
    EXPECT_TRUE(calc.GetLeg(1).IsComplete());
    EXPECT_TRUE(calc.GetLeg(2).m_bCourseKnown);
    EXPECT_FALSE(calc.GetLeg(2).m_bSpeedKnown);
    EXPECT_FALSE(calc.GetLeg(3).m_bCourseKnown);
    EXPECT_FALSE(calc.GetLeg(4).m_bCourseKnown);
    for (int i = 1; i <= 4; ++i) expectFinite(calc.GetLeg(i));
    // The totals say that they miss legs.
    EXPECT_FALSE(calc.IsTotalDistanceKnown());
    EXPECT_FALSE(calc.IsTotalTimeKnown());
    // The partial totals hold what was computed: distance from legs 1 and 2, time from leg 1 only.
    EXPECT_EQ(calc.GetTotalDistance(), calc.GetLeg(1).m_dWholeDistance + calc.GetLeg(2).m_dWholeDistance);
    EXPECT_EQ(calc.GetTotalTime(), calc.GetLeg(1).m_dWholeTime);
}

class RouteWithAlternates : public RouteCalcTest {
protected:
    CWayDoc route;
    RouteWithAlternates() {
        connect(route);
        route.Append(wayPoint("A", 50, 8, 1000));
        route.Append(wayPoint("B", 50.5, 8.5, 3000));
        route.Append(wayPoint("C", 51, 9, 1500));
        route.SetOption(RTE_ALTERNATES, true);
        CWayPoint alternate1 = wayPoint("Alt1", 51.2, 9.3, 2000);
        // The stale feet value of 0 must be replaced from the planned 2000 ft by Prepare.
        alternate1.SetAltitudeFeet(0);  // a value of some earlier run
        route.SetAlternate(1, alternate1);
        // 2500 m is 8202.1 ft, cut to 8202.
        route.SetAlternate(2, wayPoint("Alt2", 51.0, 9.8, 2500, DIM_METER));
        route.SetModifiedFlag(false);
        setAllWinds(240, 15);
    }
};

TEST_F(RouteWithAlternates, TotalsAreTheTripPlusTheAlternateLegs) {
    const CPlane plane = routePlane();
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(plane);
    ASSERT_EQ(calc.Compute(plane, met, load), 1);
    calc.RestoreModified();
    EXPECT_FALSE(route.IsModified());

    ASSERT_EQ(calc.GetAlternateLegCount(), 2);
    const CRouteResults& r = calc.GetResults();
    // The trip covers only the route's legs; the totals add the alternate legs to it.
    EXPECT_EQ(r.m_dTripDistance, calc.GetLeg(1).m_dWholeDistance + calc.GetLeg(2).m_dWholeDistance);
    EXPECT_EQ(r.m_dTripTime, calc.GetLeg(1).m_dWholeTime + calc.GetLeg(2).m_dWholeTime);
    EXPECT_EQ(calc.GetTotalDistance(), r.m_dTripDistance + calc.GetAlternateLeg(0).m_dWholeDistance +
                                           calc.GetAlternateLeg(1).m_dWholeDistance);
    EXPECT_EQ(calc.GetTotalTime(),
              r.m_dTripTime + calc.GetAlternateLeg(0).m_dWholeTime + calc.GetAlternateLeg(1).m_dWholeTime);
    // The second alternate leg starts at the first alternate.
    const CRouteLeg second = calc.GetAlternateLeg(1);
    // Alt1 to Alt2, not the destination to Alt2.
    const CourseDistance expected = CLatLon(51.2, 9.3).RhumbLine(CLatLon(51.0, 9.8));
    EXPECT_EQ(second.m_dTrueCourse, expected.course);
    EXPECT_NEAR(second.m_dDistance, expected.distance, 1e-9);

    // The alternates get the cruise speed, the wind of their band and an
    // altitude in feet from their own planned altitude.
    CWayPoint a1, a2;
    route.GetAlternate(1, a1);
    route.GetAlternate(2, a2);
    EXPECT_EQ(a1.GetTrueAirspeed(), 100);
    EXPECT_EQ(a1.GetAltitudeFeet(), 2000);
    EXPECT_EQ(a2.GetAltitudeFeet(), 8202);
    EXPECT_EQ(a1.GetWindDirection(), 240);
    EXPECT_EQ(a2.GetWindSpeed(), 15);

    // The fuel plan was made from the same legs.
    const PerformanceResults& p = r.m_Performance;
    EXPECT_TRUE(p.haveAircraft);
    EXPECT_FALSE(p.noFuelFlow);
    ASSERT_EQ(p.fuel.alternates.size(), 2u);
    EXPECT_EQ(p.fuel.alternates[0].distanceNm, calc.GetAlternateLeg(0).m_dWholeDistance);
    EXPECT_GT(p.fuel.tripFuel, 0);
    EXPECT_EQ(r.m_Input.legs.size(), 2u);
    // Each fuel-plan leg lists the altitude at its end before the one at its start: B at 3000 ft,
    // then A at 1000 ft.
    EXPECT_EQ(r.m_Input.legs[0].altitudeA, 3000);  // end first, then start
    EXPECT_EQ(r.m_Input.legs[0].altitudeB, 1000);
}

TEST_F(RouteWithAlternates, AlternateTwoAloneFillsTheFirstEntry) {
    // A default waypoint has no valid location, so alternate 1 drops out.
    route.SetAlternate(1, CWayPoint());  // no valid location
    const CPlane plane = routePlane();
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(plane);
    calc.ComputeLegs();
    calc.ComputeAlternateLegs();
    ASSERT_EQ(calc.GetAlternateLegCount(), 1);
    // Alternate 2 moves into entry 0 and flies from the destination C; the unused entry reports
    // number 0 and an all-zero leg.
    EXPECT_EQ(calc.GetAlternateNumber(0), 2);
    EXPECT_EQ(calc.GetAlternateNumber(1), 0);
    const CourseDistance expected = CLatLon(51, 9).RhumbLine(CLatLon(51.0, 9.8));
    EXPECT_NEAR(calc.GetAlternateLeg(0).m_dDistance, expected.distance, 1e-9);
    EXPECT_EQ(calc.GetAlternateLeg(1).m_dDistance, 0);
}

TEST_F(RouteWithAlternates, WithoutFuelFlowTheLegsAreCompleteButNoTripAndNoAlternates) {
    CPlane plane = routePlane();
    // Zero cruise fuel flow still gives the legs but no trip figures and no alternate legs.
    plane.m_fCruiseFlow = 0;
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(plane);
    ASSERT_EQ(calc.Compute(plane, met, load), 1);
    EXPECT_EQ(calc.GetLegCount(), 2);
    EXPECT_GT(calc.GetTotalDistance(), 0);
    EXPECT_EQ(calc.GetResults().m_dTripDistance, 0);
    EXPECT_EQ(calc.GetResults().m_dTripTime, 0);
    EXPECT_EQ(calc.GetAlternateLegCount(), 0);
    EXPECT_TRUE(calc.GetResults().m_Performance.noFuelFlow);
}

TEST_F(RouteWithAlternates, MissingLeverArmStopsBeforeAnyLeg) {
    CPlane plane = routePlane();
    // ArmMarker sets the first baggage arm as missing; Compute returns 0 and builds no legs,
    // naming the arm with its 1-based number.
    plane.m_fBaggageArm[0] = ArmMarker(plane.m_nLoadArmUnit);
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(plane);
    EXPECT_EQ(calc.Compute(plane, met, load), 0);
    EXPECT_EQ(calc.GetLegCount(), 0);
    EXPECT_EQ(calc.GetAlternateLegCount(), 0);
    const MissingArm missing = calc.GetResults().m_Performance.missingArm;
    EXPECT_EQ(missing.position, ArmPosition::Baggage);
    EXPECT_EQ(missing.number, 1);
}

// ---- semicircular levels --------------------------------------------------------------------------

TEST(SemicircularAltitude, NextLevelOfTheCourse) {
    struct Case {
        long altitude;
        int course;
        long expected;
    } cases[] = {{3000, 90, 3500},  {3600, 90, 5500},  {4600, 270, 6500}, {2000, 90, 2000},
                 {2500, 90, 2500},  // at the threshold: unchanged
                 {3500, 179, 3500}, {3500, 180, 4500}, {2600, 0, 3500},   {7400, 359, 8500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.altitude) + " ft, " + std::to_string(c.course));
        EXPECT_EQ(SemicircularAltitude(c.altitude, c.course, 2500), c.expected);
    }
}

TEST_F(RouteCalcTest, SemicircleOptionCorrectsTheAltitudesInFeetOnEveryRun) {
    CWayDoc route;
    connect(route);
    route.Append(wayPoint("A", 50, 8, 1000));
    // True course 358 with variation -5 gives magnetic 358 - (-5) = 363, that is 003, so the level
    // is eastbound.
    route.Append(wayPoint("B", 50.5, 7.9728, 3000, DIM_FEET, -5));  // true 358, magnetic 003: eastbound
    route.Append(wayPoint("C", 50.5, 7.0, 3600));                   // westbound
    route.Append(wayPoint("D", 50.5, 6.0, 2000));                   // below the threshold
    // A waypoint without altitude ends the correction, so F keeps 4000 ft although its eastbound
    // leg would ask for 5500.
    route.Append(wayPoint("E", 50.5, 5.0, NOVALUE_ALTITUDE));       // ends the scan
    route.Append(wayPoint("F", 50.5, 6.0, 4000));
    route.SetOption(RTE_SEMICIRCLE, true);
    // Pins the true course of the A-B leg at 358, on which the magnetic 003 depends.
    ASSERT_EQ(CLatLon(50, 8).GreatCircle(CLatLon(50.5, 7.9728)).course, 358);
    const CPlane plane = routePlane();
    CRouteCalc& calc = route.GetCalc();
    // The second run must give the same result, since the feet values are derived afresh from the
    // unchanged planned altitudes.
    for (int run = 0; run < 2; ++run) {
        calc.Prepare(plane);
        calc.ComputeLegs();
        // Only the altitudes in feet change; the planned altitudes stay.
        const std::vector<int32_t> feet{1000, 3500, 4500, 2000, NOVALUE_ALTITUDE, 4000};
        const std::vector<int32_t> planned{1000, 3000, 3600, 2000, NOVALUE_ALTITUDE, 4000};
        for (int i = 0; i < route.GetCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(route.GetWayPoint(i).GetAltitudeFeet(), feet[static_cast<size_t>(i)]);
            EXPECT_EQ(route.GetWayPoint(i).GetPlannedAltitude(), planned[static_cast<size_t>(i)]);
        }
    }
}

TEST_F(RouteCalcTest, SemicircleThresholdComesFromThePresets) {
    CCalcDoc presets;
    presets.m_nSemicircleThreshold = 1000;
    // 1000 m is 3280.8 ft, which makes a threshold of 3281 whole feet.
    presets.m_nSemicircleThresholdUnit = DIM_METER;  // 3280.8 ft, 3281 as whole feet
    CWayDoc route;
    connect(route);
    route.SetPresets(presets);
    route.Append(wayPoint("A", 50, 8, 1000));
    // B equals the threshold and stays; C is one foot above it and rises to the eastbound 3500.
    route.Append(wayPoint("B", 50, 9, 3281));  // eastbound, at the threshold
    route.Append(wayPoint("C", 50, 10, 3282));
    route.SetOption(RTE_SEMICIRCLE, true);
    // Prepare alone applies the correction, with no leg computation.
    route.GetCalc().Prepare(routePlane());
    EXPECT_EQ(route.GetWayPoint(1).GetAltitudeFeet(), 3281);
    EXPECT_EQ(route.GetWayPoint(2).GetAltitudeFeet(), 3500);
}

// ---- packed records ---------------------------------------------------------------------------------

TEST_F(RouteCalcTest, PackedFieldsAreTheFieldsOfTheWaypoint) {
    CWayPoint wp = wayPoint("Packed", -33.25, 151.125, 4500, DIM_METER, -12);
    wp.SetAltitudeFeet(14763);
    wp.SetTrueAirspeed(-7);
    wp.SetWindDirection(275);
    wp.SetWindSpeed(31);
    wp.SetMarks(WPT_TOP_OF_DESCENT | WPT_GREAT_CIRCLE);
    PackedWayPoint record = wp.ToPackedWayPoint();
    // PackedWayFields reads and writes the record in place: the setters below change the record,
    // which FromPackedWayPoint then turns back into a waypoint.
    PackedWayFields fields(record);
    EXPECT_EQ(fields.Position(), CLatLon(-33.25, 151.125));
    EXPECT_EQ(fields.Variation(), -12);
    EXPECT_EQ(fields.PlannedAltitude(), 4500);
    EXPECT_EQ(fields.AltitudeUnit(), DIM_METER);
    EXPECT_EQ(fields.AltitudeFeet(), 14763);
    EXPECT_EQ(fields.TrueAirspeed(), -7);
    EXPECT_EQ(fields.WindDirection(), 275);
    EXPECT_EQ(fields.WindSpeed(), 31);
    EXPECT_EQ(fields.Marks(), WPT_TOP_OF_DESCENT | WPT_GREAT_CIRCLE);

    // Negative values such as -250 ft and -7 kt come back unchanged, so these fields keep their
    // sign.
    fields.SetAltitudeFeet(-250);
    fields.SetTrueAirspeed(321);
    fields.SetWind(5, 44);
    const CWayPoint back = CWayPoint::FromPackedWayPoint(record);
    EXPECT_EQ(back.GetAltitudeFeet(), -250);
    EXPECT_EQ(back.GetTrueAirspeed(), 321);
    EXPECT_EQ(back.GetWindDirection(), 5);
    EXPECT_EQ(back.GetWindSpeed(), 44);
    // The name and the planned altitude come back as they were, untouched by the setters.
    EXPECT_EQ(back.GetName(), "Packed");
    EXPECT_EQ(back.GetPlannedAltitude(), 4500);
}

}  // namespace
