#pragma once
// The geometry of airspace boundaries in the plane of raw degrees
// (x = longitude, y = latitude): the points a segment contributes, the
// turning sense of a point list, point containment and the stretches of a
// leg that lie inside a boundary.

#include <utility>
#include <vector>

class CAirspaceSegment;

struct BoundaryPoint {
    double x = 0.0;  // longitude, degrees
    double y = 0.0;  // latitude, degrees
    bool operator==(const BoundaryPoint&) const = default;
};
using Boundary = std::vector<BoundaryPoint>;

namespace airspaceGeometry {

// The bearing of the vector (dx, dy) from north, clockwise, in degrees
// 0..360, measured in the plane of raw degrees. A zero vector gives 0.
double PlaneBearing(double dx, double dy);

// The points one segment adds to a boundary: nothing for a point or an
// unknown shape, the start point for lines, 24 points around the centre of a
// circle, the start point and the intermediate points of an arc. An arc
// always runs from its start point to its end point in the direction its
// shape names; its end point is the next segment's start.
void AppendSegmentPoints(Boundary& out, const CAirspaceSegment& seg);

// Turning sense of a closed point list: +1 clockwise, -1 counter-clockwise,
// 0 when it has fewer than three distinct points or winds otherwise.
int TurningSense(const Boundary& points);

// Whether the point lies inside the closed boundary (crossing-number rule).
// A point on the boundary or closer than 1e-6 degrees to it counts as
// outside; fewer than three points contain nothing.
bool Contains(const Boundary& boundary, double x, double y);

// The parts of the straight leg (x1, y1) -> (x2, y2) inside the boundary, as
// pairs of leg fractions 0..1 (entry, exit), in order along the leg.
std::vector<std::pair<double, double>> InsideStretches(const Boundary& boundary, double x1, double y1, double x2,
                                                        double y2);

// Shifts negative longitudes by +360 (for boundaries across the 180° meridian).
void ShiftNegativeLongitudes(Boundary& boundary);

}  // namespace airspaceGeometry
