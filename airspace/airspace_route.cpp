/*
 * Finds, for each leg of a route, the airspaces that its straight line crosses and where.
 * RouteAirspaces works out the route's box, opens each active region touching it in turn through
 * NextRegionInRect, and lets LegAirspaces test every leg against that region's airspaces.
 * LegAirspaces turns the leg fractions from InsideStretches into distances by the leg's rhumb-line
 * length.
 */
#include "airspace/airspace_route.h"

#include <algorithm>
#include <cmath>

#include "airspace/airspace_doc.h"
#include "airspace/airspace_geometry.h"
#include "airspace/airspace_regions_doc.h"
#include "core/latlon.h"
#include "platform/paths.h"

void LegAirspaces(const CAirspaceDoc& doc, int leg, const RoutePosition& from, const RoutePosition& to,
                  std::vector<LegAirspaceHit>& out) {
    const double length = CLatLon(from.lat, from.lon).RhumbLine(CLatLon(to.lat, to.lon)).distance;
    // The leg runs the short way round, also across the 180° meridian.
    const double x1 = from.lon;
    // From 179 to -179 this gives x2 = 181, so the leg spans 2° and not 358°.
    const double x2 = from.lon + CLatLon::LonDifference(from.lon, to.lon);
    const double north = std::max(from.lat, to.lat);
    const double south = std::min(from.lat, to.lat);
    const double west = std::min(x1, x2);
    const double east = std::max(x1, x2);
    const std::vector<AirspaceBox>& boxes = doc.Boxes();
    // The rectangle is widened by 1e-9 so that the box of a leg along a meridian or parallel,
    // which has no width or height, still has an extent; each candidate's box is then tested
    // against it again.
    for (int i : doc.Candidates(north + 1e-9, west - 1e-9, south - 1e-9, east + 1e-9)) {
        if (!boxes[static_cast<size_t>(i)].BoxTouchesRect(north + 1e-9, west - 1e-9, south - 1e-9, east + 1e-9))
            continue;
        const CAirspace& a = doc.m_Airspaces[static_cast<size_t>(i)];
        const Boundary* boundary = &doc.BoundaryOf(i);
        Boundary shifted;
        double lx1 = x1;
        double lx2 = x2;
        // Date-line airspaces are compared on a copy of the boundary with negative longitudes
        // shifted by 360°; a leg from -179 to -178 moves to 181..182 to match.
        if (a.m_byFlags & AS_DATELINE) {
            shifted = *boundary;
            airspaceGeometry::ShiftNegativeLongitudes(shifted);
            boundary = &shifted;
            if (std::min(lx1, lx2) < 0) {
                lx1 += 360.0;
                lx2 += 360.0;
            }
        }
        for (const auto& [t0, t1] : airspaceGeometry::InsideStretches(*boundary, lx1, from.lat, lx2, to.lat)) {
            LegAirspaceHit hit;
            hit.leg = leg;
            hit.airspace = a;
            hit.airspace.m_szRegion = fileTitle(doc.GetPathName());
            hit.enterNm = t0 * length;
            hit.leaveNm = t1 * length;
            out.push_back(std::move(hit));
        }
    }
}

std::vector<LegAirspaceHit> RouteAirspaces(CAirspaceRegionsDoc& regions, const std::vector<RoutePosition>& route) {
    std::vector<LegAirspaceHit> hits;
    if (route.size() < 2) return hits;
    double north = -90, south = 90, west = 1000, east = -1000;
    for (const auto& p : route) {
        north = std::max(north, p.lat);
        south = std::min(south, p.lat);
        west = std::min(west, p.lon);
        east = std::max(east, p.lon);
    }
    // One region is loaded at a time, so every region is visited once.
    for (int r = 0; regions.NextRegionInRect(north + 1e-9, west - 1e-9, south - 1e-9, east + 1e-9, r); ++r) {
        const CAirspaceDoc& doc = *regions.LoadedDoc();
        for (size_t leg = 0; leg + 1 < route.size(); ++leg)
            LegAirspaces(doc, static_cast<int>(leg), route[leg], route[leg + 1], hits);
    }
    // stable_sort keeps hits with equal leg and entry in the order in which regions and candidates
    // were visited.
    std::stable_sort(hits.begin(), hits.end(), [](const LegAirspaceHit& a, const LegAirspaceHit& b) {
        if (a.leg != b.leg) return a.leg < b.leg;
        return a.enterNm < b.enterNm;
    });
    return hits;
}
