#pragma once
// Which airspaces the legs of a route enter, and where: the stretches of each
// leg inside each airspace, as distances from the leg's start.

#include <vector>

#include "airspace/airspace.h"

class CAirspaceDoc;
class CAirspaceRegionsDoc;

struct LegAirspaceHit {
    int leg = 0;            // 0: from point 0 to point 1
    CAirspace airspace;     // with its region name
    double enterNm = 0.0;   // distance from the leg's start where it enters
    double leaveNm = 0.0;   // ... and where it leaves
};

struct RoutePosition {
    double lat = 0.0;
    double lon = 0.0;
};

// The hits of one leg in one region's airspaces, appended to `out`.
void LegAirspaces(const CAirspaceDoc& doc, int leg, const RoutePosition& from, const RoutePosition& to,
                  std::vector<LegAirspaceHit>& out);

// The hits of every leg of the route in the active regions, ordered by leg,
// then by the entry distance.
std::vector<LegAirspaceHit> RouteAirspaces(CAirspaceRegionsDoc& regions, const std::vector<RoutePosition>& route);
