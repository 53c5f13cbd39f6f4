#pragma once
// The airspaces the vertical profile shows along the route: control areas of
// class A to D, control zones and terminal control areas, with their vertical
// extent on the chart. Which airspaces each leg crosses is found once per
// route and kept until the route or the airspace files change.

#include <cstdint>
#include <string>
#include <vector>

#include "airspace/airspace_route.h"

class CAirspace;
class CAirspaceRegionsDoc;

// Whether the profile draws an airspace of this type and class.
bool ProfileShowsAirspace(const CAirspace& airspace);

// The vertical line of an airspace on the chart in the preferred altitude
// unit: from `upper` down to `lower`. An airspace without limits is not
// drawn; one without an upper limit reaches to 10000 ft, one without a lower
// limit down to the chart's bottom. The upper end is limited to the chart's
// top. False when nothing is drawn (also when the lower limit lies at or
// above the chart's top).
bool ProfileAirspaceExtent(const CAirspace& airspace, int altitudeUnit, double chartTop, double chartBottom,
                           double& upper, double& lower);

class ProfileAirspaceCache {
public:
    // The shown airspaces the legs of `route` cross, ordered by leg and
    // entry; `leg` 0 runs from point 0 to point 1. The regions are read only
    // when the route's points, the region list or a region's files changed
    // since the last call.
    const std::vector<LegAirspaceHit>& Hits(CAirspaceRegionsDoc& regions, const std::vector<RoutePosition>& route);
    // How often the regions were read (for checks of the cache).
    int Reads() const { return reads_; }
    void Invalidate() { valid_ = false; }

private:
    // What the hits depend on: the points, and per region its file, switch,
    // box, size and modification time.
    std::string Key(const CAirspaceRegionsDoc& regions, const std::vector<RoutePosition>& route) const;

    bool valid_ = false;
    std::string key_;
    std::vector<LegAirspaceHit> hits_;
    int reads_ = 0;
};
