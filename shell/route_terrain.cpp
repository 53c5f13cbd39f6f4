/*
 * Wraps the two held terrain documents behind the route interface: each lookup reports success
 * through its return flag, and a failed lookup becomes an empty optional while a successful one
 * yields the value it found.
 */
#include "shell/route_terrain.h"

#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"

bool DocumentTerrain::HasElevationAreas() const { return areas_.HasAreas(); }

std::optional<long> DocumentTerrain::HighestCrossingFeet(const CLatLon& from, const CLatLon& to) const {
    int32_t feet = 0;
    if (!areas_.MaxElevationOnLeg(from, to, feet)) return std::nullopt;
    return feet;
}

std::optional<int> DocumentTerrain::GridElevationMetres(const CLatLon& position) const {
    int metres = 0;
    if (!grids_.GetElevation(position, metres)) return std::nullopt;
    return metres;
}
