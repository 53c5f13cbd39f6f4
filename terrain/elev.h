#pragma once
// One maximum-elevation area: a rectangle in latitude and longitude from its
// north-west corner, extents in whole minutes of arc to the south and east,
// and one elevation with its unit.

#include <cstdint>
#include <string>

#include "core/latlon.h"
#include "core/units.h"

class CArchive;

class CElev {
public:
    CLatLon m_NorthWest{0.0, 0.0};
    int16_t m_nExtSouth = 30;
    int16_t m_nExtEast = 30;
    int32_t m_lElevation = NOVALUE_ALTITUDE;
    int16_t m_nElevUnit = DIM_FEET;

    static constexpr uint64_t kRecordSize = 18;
    static constexpr int kMaxExtent = 240;

    CLatLon GetSouthEast() const;
    // "%s (%d/%d)": the corner in whole degrees and minutes, then the extents.
    std::string GetLabel() const;
    // The four edges; E is W + LonDiff(W, south-east longitude), with 360
    // added when that lies west of W.
    double North() const { return m_NorthWest.m_dLat; }
    double West() const { return m_NorthWest.m_dLon; }
    double South() const;
    double East() const;

    // 0 inside, -1 when the area comes before the point in the area order,
    // +1 when it comes after.
    int ComparePoint(const CLatLon& point, bool inclusive) const;
    // 0 when the two areas are equal or overlap, else -1 or +1 (area order).
    int Compare(const CElev& other) const;

    // Crossing of the rhumb-line leg from->to with one edge: the longitude
    // (north, south edge) or latitude (west, east edge) of the crossing.
    bool CrossesNorthEdge(const CLatLon& from, const CLatLon& to, double& lon) const;
    bool CrossesSouthEdge(const CLatLon& from, const CLatLon& to, double& lon) const;
    bool CrossesWestEdge(const CLatLon& from, const CLatLon& to, double& lat) const;
    bool CrossesEastEdge(const CLatLon& from, const CLatLon& to, double& lat) const;

    // The 18-byte record of the area file; on load read only for version 1.
    void Serialize(CArchive& ar, int version = 1);

    double ElevationFeet() const;
    bool operator==(const CElev&) const = default;

private:
    friend class CElevDoc;
    // y1, y2: Mercator ordinates of from and to (computed once per leg).
    bool CrossesParallel(const CLatLon& from, const CLatLon& to, double y1, double y2, double edgeLat,
                         double& lon) const;
    bool CrossesMeridian(const CLatLon& from, const CLatLon& to, double y1, double y2, double edgeLon,
                         double& lat) const;
};
