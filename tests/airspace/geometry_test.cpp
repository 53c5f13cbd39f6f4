// The boundary builder, the turning sense and containment, checked against
// independent spherical computations and a brute-force crossing count.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "airspace/airspace_doc.h"
#include "airspace/airspace_geometry.h"
#include "airspace_fixtures.h"

namespace {

constexpr double kDeg = 3.1415926 / 180.0;

// Great-circle distance in NM (haversine) on the program's sphere.
double distanceNm(double lat1, double lon1, double lat2, double lon2) {
    const double dlat = (lat2 - lat1) * kDeg;
    const double dlon = (lon2 - lon1) * kDeg;
    const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(lat1 * kDeg) * std::cos(lat2 * kDeg) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * std::asin(std::sqrt(h)) / kDeg * 60.0;
}

// Initial great-circle bearing in degrees 0..360.
double bearingDeg(double lat1, double lon1, double lat2, double lon2) {
    const double dlon = (lon2 - lon1) * kDeg;
    const double y = std::sin(dlon) * std::cos(lat2 * kDeg);
    const double x = std::cos(lat1 * kDeg) * std::sin(lat2 * kDeg) -
                     std::sin(lat1 * kDeg) * std::cos(lat2 * kDeg) * std::cos(dlon);
    double b = std::atan2(y, x) / kDeg;
    return b < 0 ? b + 360 : b;
}

Boundary pointsOf(const CAirspaceSegment& s) {
    Boundary b;
    airspaceGeometry::AppendSegmentPoints(b, s);
    return b;
}

TEST(AirspaceBoundary, CircleHas24PointsAtTheRadiusStartingDueNorth) {
    const double lat = 50.0, lon = 8.5, r = 8.0;
    const Boundary b = pointsOf(circleSegment("ED00001", 1, lat, lon, r));
    ASSERT_EQ(b.size(), 24u);
    EXPECT_NEAR(b[0].x, lon, 1e-7);
    EXPECT_GT(b[0].y, lat);
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_NEAR(distanceNm(lat, lon, b[i].y, b[i].x), r, 0.01) << i;
        const double off = std::remainder(bearingDeg(lat, lon, b[i].y, b[i].x) - 15.0 * static_cast<double>(i), 360.0);
        EXPECT_NEAR(off, 0.0, 0.01) << i;
    }
}

TEST(AirspaceBoundary, RadiusInKilometresIsConverted) {
    CAirspaceSegment s = circleSegment("ED00001", 1, 0.0, 0.0, 18.52);
    s.m_nRadiusUnit = DIM_KM;
    const Boundary b = pointsOf(s);
    ASSERT_EQ(b.size(), 24u);
    EXPECT_NEAR(distanceNm(0, 0, b[6].y, b[6].x), 10.0, 0.01);
}

struct ArcCase {
    const char* name;
    uint8_t shape;
    double startBearing;  // plane bearings of start and end at the equator
    double endBearing;
    size_t points;        // start point included
    double clat;
    double clon;
};

class ArcTable : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcTable, PointsRunFromStartToEndInTheShapesDirection) {
    const ArcCase& c = GetParam();
    const double r = 10.0;
    const double d = r / 60.0;
    // Start and end at the given bearings in the plane of raw degrees (the
    // arc's own measure); intermediate points lie on the great circle of
    // radius r around the centre.
    auto at = [&](double b, double& lat, double& lon) {
        lat = c.clat + d * std::cos(b * kDeg);
        lon = c.clon + d * std::sin(b * kDeg);
    };
    double lat1, lon1, lat2, lon2;
    at(c.startBearing, lat1, lon1);
    at(c.endBearing, lat2, lon2);
    if (lon1 > 180) lon1 -= 360;
    if (lon2 > 180) lon2 -= 360;
    const Boundary b = pointsOf(arcSegment("ED00001", 1, c.shape, lat1, lon1, lat2, lon2, c.clat,
                                           c.clon > 180 ? c.clon - 360 : c.clon, r));
    ASSERT_EQ(b.size(), c.points) << c.name;
    EXPECT_DOUBLE_EQ(b[0].y, lat1);
    EXPECT_DOUBLE_EQ(b[0].x, lon1);
    const double clon = c.clon > 180 ? c.clon - 360 : c.clon;
    double previous = c.startBearing;
    for (size_t i = 1; i < b.size(); ++i) {
        EXPECT_NEAR(distanceNm(c.clat, clon, b[i].y, b[i].x), r, 0.01) << c.name << " point " << i;
        const double bearing = bearingDeg(c.clat, clon, b[i].y, b[i].x);
        double step = bearing - previous;
        if (step > 180) step -= 360;
        if (step < -180) step += 360;
        // Clockwise arcs turn right (bearing grows), counter-clockwise left.
        if (c.shape == SEG_CW_ARC) {
            EXPECT_GT(step, 0) << c.name << " point " << i;
        } else {
            EXPECT_LT(step, 0) << c.name << " point " << i;
        }
        previous = bearing;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcTable,
    testing::Values(ArcCase{"cw quarter", SEG_CW_ARC, 0, 90, 6, 0, 0},
                    ArcCase{"ccw three quarters", SEG_CCW_ARC, 0, 90, 18, 0, 0},
                    ArcCase{"cw across north", SEG_CW_ARC, 300, 60, 8, 48, 11},
                    ArcCase{"ccw across north", SEG_CCW_ARC, 60, 300, 8, 48, 11},
                    ArcCase{"29 degrees gives only the start", SEG_CW_ARC, 10, 39, 1, 0, 0},
                    ArcCase{"30 degrees gives one middle point", SEG_CW_ARC, 10, 40, 2, 0, 0},
                    ArcCase{"cw across the date line", SEG_CW_ARC, 10, 170, 10, -10, 179.95},
                    ArcCase{"ccw across the date line", SEG_CCW_ARC, 170, 10, 10, -10, 179.95}));

TEST(AirspaceBoundary, ArcsDoNotDependOnAnUndeterminedTurningSense) {
    // Two half circles: the rough outline has two points, so the turning
    // sense is undetermined; the arcs still give the whole boundary.
    CAirspaceDoc doc;
    CAirspace a;
    a.m_szIdent = "ED00001";
    doc.AddAirspace(a);
    const double d = 5.0 / 60.0;
    doc.m_Segments.AddSegment(arcSegment("ED00001", 1, SEG_CW_ARC, d, 0, -d, 0, 0, 0, 5));
    doc.m_Segments.AddSegment(arcSegment("ED00001", 2, SEG_CW_ARC, -d, 0, d, 0, 0, 0, 5));
    doc.RebuildFromSegments();
    CAirspace built;
    ASSERT_TRUE(doc.FindAirspace("ED00001", built));
    EXPECT_EQ(built.m_lOrientation, 0);
    // Each half adds its start and 10 or 11 points (a sweep a hair below
    // 180° makes 11 steps).
    EXPECT_GE(doc.BoundaryOf(0).size(), 22u);
    CAirspace found;
    int index = 0;
    EXPECT_TRUE(doc.NextAirspaceAt(0.0, 0.0, found, index));
}

TEST(AirspaceBoundary, TurningSense) {
    const Boundary cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Boundary ccw{{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const Boundary triangle{{0, 0}, {0.5, 1}, {1, 0}};
    const Boundary eight{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    const Boundary repeated{{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    EXPECT_EQ(airspaceGeometry::TurningSense(cw), 1);
    EXPECT_EQ(airspaceGeometry::TurningSense(ccw), -1);
    EXPECT_EQ(airspaceGeometry::TurningSense(triangle), 1);
    EXPECT_EQ(airspaceGeometry::TurningSense(eight), 0);
    EXPECT_EQ(airspaceGeometry::TurningSense(repeated), 1);
    EXPECT_EQ(airspaceGeometry::TurningSense({{0, 0}, {1, 1}}), 0);
}

TEST(AirspaceBoundary, RebuildSetsRangesBoxesAndTheDateLine) {
    CAirspaceDoc doc;
    addPolygon(doc, "ED00002", {{50, 8}, {51, 9}, {50, 10}});
    addCircle(doc, "ED00001", 50, 8.5, 6);
    addPolygon(doc, "NZ00001", {{-10, 179.5}, {-10, -179.5}, {-11, -179.5}, {-11, 179.5}});
    doc.m_Segments.AddSegment(makeSegment("ED00002", 9, SEG_POINT));
    doc.RebuildFromSegments();
    CAirspace a;
    ASSERT_TRUE(doc.FindAirspace("ed00001", a));
    EXPECT_EQ(a.m_lFirstSeg, 0);
    EXPECT_EQ(a.m_nSegCount, 1);
    EXPECT_EQ(a.m_lOrientation, 1);  // the rough square of a circle runs clockwise
    ASSERT_TRUE(doc.FindAirspace("ED00002", a));
    EXPECT_EQ(a.m_lFirstSeg, 1);
    EXPECT_EQ(a.m_nSegCount, 4);
    EXPECT_EQ(a.m_lOrientation, 1);
    EXPECT_DOUBLE_EQ(a.m_dNorth, 51);
    EXPECT_DOUBLE_EQ(a.m_dWest, 8);
    EXPECT_DOUBLE_EQ(a.m_dSouth, 50);
    EXPECT_DOUBLE_EQ(a.m_dEast, 10);
    EXPECT_FALSE(a.m_byFlags & AS_DATELINE);
    ASSERT_TRUE(doc.FindAirspace("NZ00001", a));
    EXPECT_TRUE(a.m_byFlags & AS_DATELINE);
    EXPECT_DOUBLE_EQ(a.m_dWest, 179.5);
    EXPECT_DOUBLE_EQ(a.m_dEast, 180.5);
    EXPECT_TRUE(doc.m_Header.flags & SPA_DATELINE);
    EXPECT_TRUE(doc.m_Header.flags & SPA_BOXES_VALID);
    EXPECT_DOUBLE_EQ(doc.m_dEast, 180.5);
    // A point across the date line is found in the airspace.
    CAirspace found;
    int index = 0;
    EXPECT_TRUE(doc.NextAirspaceAt(-10.5, -179.9, found, index));
    EXPECT_EQ(found.m_szIdent, "NZ00001");
    // Segments of an airspace that is not in the list create it.
    doc.m_Segments.AddSegment(circleSegment("LS00007", 1, 47, 8, 5));
    doc.RebuildFromSegments();
    EXPECT_TRUE(doc.FindAirspace("LS00007", a));
    EXPECT_EQ(a.m_byType, AS_TYPE_NONE);
}

TEST(AirspaceContainment, BoxEdgesAndBoundary) {
    CAirspaceDoc doc;
    addPolygon(doc, "ED00001", {{50, 8}, {51, 8}, {51, 9}, {50, 9}});
    doc.RebuildFromSegments();
    const CAirspace& a = doc.m_Airspaces[0];
    EXPECT_TRUE(a.ContainsInBox(51.0, 8.5));   // north edge inside the box
    EXPECT_FALSE(a.ContainsInBox(50.0, 8.5));  // south edge not
    EXPECT_TRUE(a.ContainsInBox(50.5, 8.0));   // west edge inside
    EXPECT_FALSE(a.ContainsInBox(50.5, 9.0));  // east edge not
    EXPECT_TRUE(doc.HoldsPoint(0, 50.5, 8.5));
    // Points on the boundary and within 1e-6 of it count as outside.
    EXPECT_FALSE(doc.HoldsPoint(0, 51.0, 8.5));
    EXPECT_FALSE(doc.HoldsPoint(0, 50.5, 8.0 + 5e-7));
    EXPECT_TRUE(doc.HoldsPoint(0, 50.5, 8.0 + 1e-5));
    // A hidden airspace holds nothing.
    doc.m_Airspaces[0].m_byFlags = 0;
    doc.RecordsChanged();
    EXPECT_FALSE(doc.HoldsPoint(0, 50.5, 8.5));
    CAirspace found;
    int index = 0;
    EXPECT_FALSE(doc.NextAirspaceAt(50.5, 8.5, found, index));
}

// Brute-force crossing count along +y (the builder's test counts along +x).
bool bruteInside(const Boundary& b, double x, double y) {
    int crossings = 0;
    for (size_t i = 0, j = b.size() - 1; i < b.size(); j = i++) {
        const BoundaryPoint& p = b[i];
        const BoundaryPoint& q = b[j];
        if ((p.x > x) != (q.x > x)) {
            const double yc = p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x);
            if (y < yc) ++crossings;
        }
    }
    return crossings % 2 == 1;
}

double distanceToBoundary(const Boundary& b, double x, double y) {
    double best = 1e9;
    for (size_t i = 0, j = b.size() - 1; i < b.size(); j = i++) {
        const double dx = b[i].x - b[j].x, dy = b[i].y - b[j].y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - b[j].x) * dx + (y - b[j].y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(b[j].x + t * dx - x, b[j].y + t * dy - y));
    }
    return best;
}

TEST(AirspaceContainment, AgreesWithBruteForceForEveryDemoAirspace) {
    int checked = 0;
    for (const char* region : {"Germany", "Austria", "Switzerland"}) {
        CAirspaceDoc doc;
        ASSERT_TRUE(doc.Open(std::string(NAVORA_SOURCE_DIR) + "/demo/Airspaces/" + region + ".spa")) << region;
        std::mt19937 random(42);
        for (int i = 0; i < doc.GetCount(); ++i) {
            const CAirspace& a = doc.m_Airspaces[static_cast<size_t>(i)];
            const Boundary& b = doc.BoundaryOf(i);
            ASSERT_GE(b.size(), 3u) << a.m_szIdent;
            std::uniform_real_distribution<double> lat(a.m_dSouth - 0.05, a.m_dNorth + 0.05);
            std::uniform_real_distribution<double> lon(a.m_dWest - 0.05, a.m_dEast + 0.05);
            int inside = 0;
            for (int k = 0; k < 400; ++k) {
                const double y = lat(random), x = lon(random);
                if (distanceToBoundary(b, x, y) < 1e-4) continue;
                const bool expected = bruteInside(b, x, y);
                CAirspace found;
                int index = i;
                const bool got = doc.NextAirspaceAt(y, x, found, index) && index == i + 1;
                EXPECT_EQ(got, expected) << a.m_szIdent << " at " << y << " " << x;
                inside += expected;
                ++checked;
            }
            EXPECT_GT(inside, 0) << a.m_szIdent;
        }
    }
    EXPECT_GT(checked, 5000);
}

TEST(AirspaceContainment, LegStretchesThroughACircle) {
    CAirspaceDoc doc;
    addCircle(doc, "ED00001", 0.0, 1.0, 10.0);
    doc.RebuildFromSegments();
    const auto stretches = airspaceGeometry::InsideStretches(doc.BoundaryOf(0), 0.0, 0.0, 2.0, 0.0);
    ASSERT_EQ(stretches.size(), 1u);
    // 120 NM leg, circle from 50 to 70 NM (the polygon's edges cut slightly
    // inside the circle: at most r (1 - cos 7.5°) = 0.09 NM).
    EXPECT_NEAR(stretches[0].first * 120.0, 50.0, 0.1);
    EXPECT_NEAR(stretches[0].second * 120.0, 70.0, 0.1);
    // A leg that starts inside begins at 0.
    const auto fromInside = airspaceGeometry::InsideStretches(doc.BoundaryOf(0), 1.0, 0.0, 2.0, 0.0);
    ASSERT_EQ(fromInside.size(), 1u);
    EXPECT_DOUBLE_EQ(fromInside[0].first, 0.0);
    // A leg that passes by misses it.
    EXPECT_TRUE(airspaceGeometry::InsideStretches(doc.BoundaryOf(0), 0.0, 1.0, 2.0, 1.0).empty());
}

}  // namespace
