#pragma once
// What the route transformations ask of the terrain data: the maximum-
// elevation areas a leg crosses (safe altitudes) and the 1 km elevation
// grids (auto-routing). The route code takes this interface passed in; the
// program implements it over its terrain documents. A null pointer stands
// for "no terrain data": the safe altitudes then change nothing and the
// auto-routing inserts no terrain points.

#include <optional>

#include "core/latlon.h"

class TerrainSource {
public:
    virtual ~TerrainSource() = default;

    // True when at least one maximum-elevation area is loaded.
    virtual bool HasElevationAreas() const = 0;

    // The highest elevation, in whole feet, of the maximum-elevation areas
    // that the leg from `from` to `to` crosses (entry and exit points with
    // 0 <= t <= 1 along the leg); empty when it crosses none. An area kept
    // in metres is converted into feet by its owner.
    virtual std::optional<long> HighestCrossingFeet(const CLatLon& from, const CLatLon& to) const = 0;

    // The elevation in metres of the 1 km grids at `position` (the first
    // grid in list order that holds a value); empty when no grid knows it.
    virtual std::optional<int> GridElevationMetres(const CLatLon& position) const = 0;
};
