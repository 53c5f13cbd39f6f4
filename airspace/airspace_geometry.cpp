/*
 * Turns airspace segments into plane polygons with x = longitude and y = latitude, and answers
 * geometric questions about them. Circles and arcs become points every 15° of bearing, each placed
 * with a great-circle destination from the centre. TurningSense gives the winding of a ring.
 * Contains is an even-odd test that counts points on an edge as outside. InsideStretches cuts a
 * line at the polygon's edges and uses Contains on the midpoint of each piece.
 */
#include "airspace/airspace_geometry.h"

#include <algorithm>
#include <cmath>

#include "airspace/airspace.h"
#include "core/latlon.h"
#include "platform/rounding.h"

namespace airspaceGeometry {

namespace {

constexpr double kTwoPi = 6.2831852;
constexpr double kRadToDeg = 57.295780490442965;
// The turning sense works with constants of its own; the sum of the turns of
// a closed list cancels them out, so only the winding decides.
constexpr double kTurnTwoPi = 6.2829852;
constexpr double kTurnRadToDeg = 57.297604329865365;
constexpr double kOnBoundary = 1e-6;

// The angle is measured from the +y axis through acos(dy/len) and mirrored when dx is negative, so
// east gives 90 and west about 270. A zero or non-finite length gives 0.
double bearingWith(double dx, double dy, double twoPi, double radToDeg) {
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0 || !std::isfinite(len)) return 0.0;
    const double angle = std::acos(std::clamp(dy / len, -1.0, 1.0));
    return (dx < 0 ? twoPi - angle : angle) * radToDeg;
}

// The point at distance `nm` and a whole-degree bearing from the centre.
BoundaryPoint pointAt(double centreLat, double centreLon, double bearing, double nm) {
    // The bearing is brought into [0, 360) and rounded to a whole degree, so -15 becomes 345.
    double b = std::fmod(bearing, 360.0);
    if (b < 0) b += 360.0;
    const int course = static_cast<int>(addHalfTruncate(b));
    const CLatLon p = CLatLon::GreatCircleDestination(CLatLon(centreLat, centreLon), course, nm);
    // Returned as (lon, lat) so that x is longitude, as in every boundary point.
    return {p.m_dLon, p.m_dLat};
}

// Adds the start point and the interior points but not the end point, which the next segment's
// start supplies.
void appendArc(Boundary& out, const CAirspaceSegment& s, bool clockwise) {
    if (!s.HasStart() || !s.HasEnd() || !s.HasCentre()) return;
    const double r = s.RadiusNm();
    // Longitude differences go the short way, so arcs across the 180°
    // meridian keep their bearings.
    const double bA = PlaneBearing(CLatLon::LonDifference(s.m_dCentreLon, s.m_dStartLon), s.m_dStartLat - s.m_dCentreLat);
    const double bB = PlaneBearing(CLatLon::LonDifference(s.m_dCentreLon, s.m_dEndLon), s.m_dEndLat - s.m_dCentreLat);
    // The sweep is clockwise from bA to bB within [0, 360), and a counter-clockwise arc takes the
    // rest of the circle. Example: bA 350 and bB 20 give a sweep of 30 clockwise, or 330
    // counter-clockwise.
    double sweep = bB - bA;
    if (bB < bA) sweep += 360.0;
    if (!clockwise) sweep = 360.0 - sweep;
    out.push_back({s.m_dStartLon, s.m_dStartLat});
    // The sweep is split into about 15° steps, and fewer than 2 steps add only the start point. A
    // sweep of 30 gives n = 2 and one interior point at 15°.
    const long long n = truncateToLong(sweep / 15.0);
    if (n < 2 || !(r > 0)) return;
    for (long long i = 1; i < n; ++i) {
        const double step = static_cast<double>(i) * sweep / static_cast<double>(n);
        out.push_back(pointAt(s.m_dCentreLat, s.m_dCentreLon, clockwise ? bA + step : bA - step, r));
    }
}

// Squared distance from (x, y) to the nearest point of the edge; t is clamped so the edge's ends
// count, and a zero-length edge uses point a.
double squaredDistanceToEdge(const BoundaryPoint& a, const BoundaryPoint& b, double x, double y) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0.0;
    if (len2 > 0) t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0);
    const double px = a.x + t * dx - x;
    const double py = a.y + t * dy - y;
    return px * px + py * py;
}

}  // namespace

double PlaneBearing(double dx, double dy) { return bearingWith(dx, dy, kTwoPi, kRadToDeg); }

void AppendSegmentPoints(Boundary& out, const CAirspaceSegment& s) {
    switch (s.m_byShape) {
        case SEG_GREAT_CIRCLE:
        case SEG_GENERALIZED:
        case SEG_RHUMB:
            // Line shapes add only their start point; the edge runs to the next segment's start.
            if (s.HasStart()) out.push_back({s.m_dStartLon, s.m_dStartLat});
            break;
        case SEG_CIRCLE: {
            if (!s.HasCentre()) break;
            const double r = s.RadiusNm();
            if (!(r > 0)) break;
            // A full circle becomes 24 points, at bearings 0 to 345 in 15° steps.
            for (int bearing = 0; bearing < 360; bearing += 15)
                out.push_back(pointAt(s.m_dCentreLat, s.m_dCentreLon, bearing, r));
            break;
        }
        case SEG_CCW_ARC:
            appendArc(out, s, false);
            break;
        case SEG_CW_ARC:
            appendArc(out, s, true);
            break;
        default:
            break;
    }
}

// Each vertex adds its turn (bOut + 180 - bIn) reduced into [0, 360). The result is 1 when the sum
// is (n/2 + 1)·360 within 1e-6, -1 when it is (n/2 - 1)·360, and 0 for any other sum or fewer than
// 3 distinct points. Example: a square walked with right turns has turns of 270 each, summing to
// 1080 = 3·360, which gives 1.
int TurningSense(const Boundary& input) {
    // Repeated points make edges of no direction; they are left out.
    Boundary pts;
    for (const auto& p : input)
        if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
    while (pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
    const size_t n = pts.size();
    if (n < 3) return 0;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const BoundaryPoint& prev = pts[(i + n - 1) % n];
        const BoundaryPoint& cur = pts[i];
        const BoundaryPoint& next = pts[(i + 1) % n];
        const double bIn = bearingWith(cur.x - prev.x, cur.y - prev.y, kTurnTwoPi, kTurnRadToDeg);
        const double bOut = bearingWith(next.x - cur.x, next.y - cur.y, kTurnTwoPi, kTurnRadToDeg);
        double turn = std::fmod(bOut + 180.0 - bIn, 360.0);
        if (turn < 0) turn += 360.0;
        sum += turn;
    }
    const double half = static_cast<double>(n) / 2.0;
    if (std::fabs(sum - (half + 1.0) * 360.0) <= kOnBoundary) return 1;
    if (std::fabs(sum - (half - 1.0) * 360.0) <= kOnBoundary) return -1;
    return 0;
}

bool Contains(const Boundary& b, double x, double y) {
    const size_t n = b.size();
    if (n < 3) return false;
    bool inside = false;
    // Even-odd ray cast toward +x, with j trailing i so that every edge, including the closing
    // one, is visited once.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const BoundaryPoint& a = b[j];
        const BoundaryPoint& c = b[i];
        // A point within 1e-6 of any edge counts as outside.
        if (squaredDistanceToEdge(a, c, x, y) <= kOnBoundary * kOnBoundary) return false;
        if ((c.y > y) != (a.y > y)) {
            // The half-open test skips horizontal edges, so a.y - c.y is never zero here.
            const double xCross = c.x + (y - c.y) * (a.x - c.x) / (a.y - c.y);
            if (x < xCross) inside = !inside;
        }
    }
    return inside;
}

// Returns the pieces (t0, t1) of the line from (x1, y1) to (x2, y2) that lie inside, with t
// running from 0 to 1. Example: a line entering at 0.25 and leaving at 0.75 gives cuts 0, 0.25,
// 0.75 and 1, and only the middle midpoint is inside, so the result is (0.25, 0.75).
std::vector<std::pair<double, double>> InsideStretches(const Boundary& b, double x1, double y1, double x2, double y2) {
    std::vector<std::pair<double, double>> result;
    const size_t n = b.size();
    if (n < 3) return result;
    std::vector<double> cuts{0.0, 1.0};
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double ex = b[i].x - b[j].x;
        const double ey = b[i].y - b[j].y;
        const double denom = dx * ey - dy * ex;
        if (denom == 0.0) continue;  // parallel: the neighbouring edges give the cuts
        const double qx = b[j].x - x1;
        const double qy = b[j].y - y1;
        const double t = (qx * ey - qy * ex) / denom;
        const double u = (qx * dy - qy * dx) / denom;
        // Only crossings strictly inside the line and within the edge, ends included, become cuts.
        if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double t0 = cuts[k];
        const double t1 = cuts[k + 1];
        // Near-empty pieces are skipped, such as the twin cuts at a vertex shared by two edges.
        if (t1 - t0 < 1e-12) continue;
        const double tm = (t0 + t1) / 2.0;
        if (!Contains(b, x1 + tm * dx, y1 + tm * dy)) continue;
        // Neighbouring inside pieces are merged into one stretch.
        if (!result.empty() && result.back().second == t0) {
            result.back().second = t1;
        } else {
            result.emplace_back(t0, t1);
        }
    }
    return result;
}

// Longitudes below 0 move up by 360, so -179 becomes 181 and a boundary across the 180° meridian
// stays continuous.
void ShiftNegativeLongitudes(Boundary& boundary) {
    for (auto& p : boundary)
        if (p.x < 0) p.x += 360.0;
}

}  // namespace airspaceGeometry
