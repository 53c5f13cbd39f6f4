#pragma once
// The terrain that the route transformations ask for, answered from the
// program's terrain documents: the maximum-elevation areas ("VXelev.lev")
// for safe altitudes and the 1 km grids ("VXelev.ela") for auto-routing.

#include "route/terrain_source.h"

class CElevArrayDoc;
class CElevDoc;

class DocumentTerrain final : public TerrainSource {
public:
    DocumentTerrain(CElevDoc& areas, CElevArrayDoc& grids) : areas_(areas), grids_(grids) {}

    bool HasElevationAreas() const override;
    std::optional<long> HighestCrossingFeet(const CLatLon& from, const CLatLon& to) const override;
    std::optional<int> GridElevationMetres(const CLatLon& position) const override;

private:
    // Lookups keep a crossing list and map grid files as they go, so the
    // documents are held for writing even though the answers change nothing.
    CElevDoc& areas_;
    CElevArrayDoc& grids_;
};
