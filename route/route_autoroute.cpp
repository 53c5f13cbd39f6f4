// Auto-routing: legs split over radio navigation aids near their middles,
// altitudes raised over the 1 km elevation grids, terrain points where a
// leg would pass too low, and valleys between higher waypoints filled.

#include <algorithm>
#include <cmath>

#include "core/calc_doc.h"
#include "core/units.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "platform/prompt.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "route/route_calc.h"
#include "route/route_strings.h"
#include "route/route_transforms.h"
#include "route/terrain_source.h"
#include "route/way_doc.h"
#include "route/way_doc_links.h"

namespace {

// 500 ft of terrain clearance in whole metres.
constexpr int kClearanceMetres = 152;
// Terrain points keep this distance (NM) from both ends of their leg.
constexpr double kTerrainEndMargin = 5.0;
// The sample step is 2 % of the leg, so the 48 samples run from 2 % to 96 % of it.
constexpr int kTerrainSamples = 48;
// Whole passes of terrain points; each pass splits legs, so few are needed.
constexpr int kMaxTerrainPasses = 64;

// The terrain link is a callable that may be unset, which gives no terrain source.
const TerrainSource* terrainOf(const CWayDoc& route) {
    return route.Links().terrain ? route.Links().terrain() : nullptr;
}

// The central angle between two positions in NM.
double greatCircleNm(const CLatLon& a, const CLatLon& b) { return a.GreatCircle(b).distance; }

class AutoRouter {
public:
    AutoRouter(CWayDoc& route, const NavaidFinder& finder) : route_(route), finder_(finder) {
        const CCalcDoc& presets = route.Presets();
        // The threshold is converted to NM so that it compares with the great-circle lengths
        // below.
        threshold_ = ConvertLength(presets.m_nAutoRouteThreshold, presets.m_nAutoRouteThresholdUnit, DIM_NM);
        detour_ = presets.m_nDetour;
        terrain_ = terrainOf(route);
    }

    // Inserts a navaid for the leg from A to B, whose first waypoint is
    // waypoint k; `inserted` gets its position.
    bool InsertNavaid(const CLatLon& a, const CLatLon& b, int k, CLatLon& inserted) {
        // Written as !(threshold_ > 0.0) so that a NaN threshold also turns navaid insertion off.
        if (!(threshold_ > 0.0) || !a.IsValid() || !b.IsValid()) return false;
        const double length = greatCircleNm(a, b);
        if (length <= threshold_) return false;
        // Example: a 100 NM leg with detour 3 gives 100 / 3.5 ≈ 28.6 NM, the farthest a navaid may
        // lie from the leg's middle.
        const double radius = length / (detour_ + 0.5);
        const CLatLon middle = CLatLon::GreatCirclePoint(a, b, length / 2.0);
        const std::optional<NavaidHit> hit = finder_(middle);
        if (!hit || hit->distance > radius) return false;

        // Waypoint k serves as a template, so the navaid point keeps its other fields. Only the
        // bearings, location and marks are replaced.
        CWayPoint wp = route_.GetWayPoint(k);
        wp.ClearBearings();
        wp.SetLocation(hit->location);
        // Only its own mark: not those of the waypoint it was copied from.
        wp.SetMarks(WPT_AUTOROUTE);
        // A point without elevation takes the grid elevation, converted to its elevation unit and
        // rounded half up.
        if (wp.Elevation() == NOVALUE_ALTITUDE && terrain_) {
            if (const std::optional<int> metres = terrain_->GridElevationMetres(wp)) {
                wp.SetElevation(clampTo<int32_t>(
                    addHalfTruncate(ConvertLength(*metres, DIM_METER, wp.GetElevationUnit()))));
            }
        }
        raiseToPattern(wp);

        // Behind every waypoint of the leg that lies nearer to its start.
        const CWayPoint start = route_.GetWayPoint(k);
        const double toNavaid = greatCircleNm(start, wp);
        // Steps past every later waypoint that lies nearer to the start than the navaid. Points
        // inserted by earlier splits of the same leg therefore stay in order of distance.
        int j = k + 1;
        while (j < route_.GetCount() && greatCircleNm(start, route_.GetWayPoint(j)) < toNavaid) ++j;
        if (!route_.InsertAt(j, wp)) return false;
        inserted = wp;
        return true;
    }

    // M was inserted between A and C: both halves are split again.
    void RouteLeg(const CLatLon& a, const CLatLon& m, const CLatLon& c, int k) {
        CLatLon n1;
        // Each new point splits both halves again. The recursion ends where a half is no longer
        // than the threshold or has no navaid within range.
        if (InsertNavaid(a, m, k, n1)) RouteLeg(a, n1, m, k);
        CLatLon n2;
        if (InsertNavaid(m, c, k, n2)) RouteLeg(m, n2, c, k);
    }

    void Navaids() {
        const int legs = route_.GetCount() - 1;
        int k = 0;
        // k moves over the points just inserted to the next original waypoint. Example: if leg 0
        // gains 2 points, k goes from 0 to 3.
        for (int leg = 0; leg < legs && k + 1 < route_.GetCount(); ++leg) {
            const int before = route_.GetCount();
            const CLatLon p = route_.GetWayPoint(k);
            const CLatLon q = route_.GetWayPoint(k + 1);
            CLatLon n;
            if (InsertNavaid(p, q, k, n)) RouteLeg(p, n, q, k);
            k += 1 + (route_.GetCount() - before);
        }
    }

private:
    // The planned altitude of a navaid point: at least its pattern altitude
    // and at least the preferred cruise altitude.
    void raiseToPattern(CWayPoint& wp) {
        const int32_t f = wp.GetPlannedAltitude();
        // A waypoint without a planned altitude is left as it is.
        if (f == NOVALUE_ALTITUDE) return;
        const int unit = wp.GetAltitudeUnit();
        long long e = f;
        const int32_t pattern = wp.PatternAltitude(unit);
        // Example: planned 2500, pattern 3000 and cruise 4500 give 4500, and the message reports
        // 2500 → 4500.
        if (pattern != NOVALUE_ALTITUDE && pattern > f) e = pattern;
        const long cruise = route_.Presets().GetCruiseAltitude(unit);
        if (e < cruise) e = cruise;
        if (e == f) return;
        wp.SetPlannedAltitude(clampTo<int32_t>(e));
        // With RTE_SAFE_ALTITUDE set, no message is shown; AutoRoute recomputes the altitudes
        // under that option afterwards.
        if (!route_.HasOption(RTE_SAFE_ALTITUDE)) {
            route_.GetPrompt().Message(FormatStr(kStrAltitudeRaised, wp.GetName().c_str(), static_cast<long>(f),
                                                 static_cast<long>(e), UnitName(unit)),
                                       MessageKind::Information);
        }
    }

    CWayDoc& route_;
    const NavaidFinder& finder_;
    double threshold_ = 0;
    int detour_ = 3;
    const TerrainSource* terrain_ = nullptr;
};

// The planned altitude in metres, + 0.5, truncated.
long long plannedMetres(const CWayPoint& wp) {
    // Callers check for NOVALUE_ALTITUDE first, since the no-value marker would otherwise be
    // converted as a number.
    return addHalfTruncate(ConvertLength(wp.GetPlannedAltitude(), wp.GetAltitudeUnit(), DIM_METER));
}

}  // namespace

NavaidFinder NameIndexNavaidFinder(CWayDoc& route) {
    return [&route](const CLatLon& middle) -> std::optional<NavaidHit> {
        // No index, or a search that cannot start, means no navaid. Of the hits that pass
        // IsInRange, the nearest one is kept.
        CQuickFind* index = route.NameIndex();
        if (!index || !index->StartSearch(CLatLon::MakeBox(middle.m_dLat, middle.m_dLon, 2.0)))
            return std::nullopt;
        std::optional<NavaidHit> best;
        CLocation loc;
        int region = 0;
        while (index->NextHit(loc, region)) {
            double distance = 0;
            if (!loc.IsInRange(middle, distance)) continue;
            // On equal distances the first hit found stays.
            if (!best || distance < best->distance) best = NavaidHit{loc, distance};
        }
        return best;
    };
}

void RaiseToTerrain(CWayDoc& route, const TerrainSource& terrain) {
    const int count = route.GetCount();
    for (int i = 0; i < count; ++i) {
        CWayPoint wp = route.GetWayPoint(i);
        if (!wp.IsValid()) continue;
        const std::optional<int> metres = terrain.GridElevationMetres(wp);
        if (!metres) continue;
        const int unit = wp.GetAltitudeUnit();
        long long f = addHalfTruncate(ConvertLength(*metres, DIM_METER, unit));
        // Inner waypoints get 500 ft of clearance in their own unit, while the first and last get
        // bare grid elevation. Example in feet: a grid of 812 m gives 2664 + 500 = 3164.
        if (i > 0 && i < count - 1) f += truncateToLong(ConvertLength(500, DIM_FEET, unit));
        // Only raises the altitude, never lowers it. Waypoints without a planned altitude are
        // skipped.
        if (wp.GetPlannedAltitude() != NOVALUE_ALTITUDE && wp.GetPlannedAltitude() < f) {
            wp.SetPlannedAltitude(clampTo<int32_t>(f));
            route.ReplaceAt(i, wp);
        }
    }
}

bool InsertTerrainPoints(CWayDoc& route, const TerrainSource& terrain) {
    bool any = false;
    // Passes repeat until one inserts nothing. Legs created by an insertion are checked in the
    // next pass.
    for (int pass = 0; pass < kMaxTerrainPasses; ++pass) {
        bool inserted = false;
        for (int i = 1; i < route.GetCount(); ++i) {
            const CWayPoint p = route.GetWayPoint(i - 1);
            const CWayPoint q = route.GetWayPoint(i);
            if (!p.IsValid() || !q.IsValid() || p.GetPlannedAltitude() == NOVALUE_ALTITUDE ||
                q.GetPlannedAltitude() == NOVALUE_ALTITUDE)
                continue;
            const double d = p.RhumbLine(q).distance;
            // Legs of up to 10 NM have no room between the two 5 NM margins.
            if (!(d > 2 * kTerrainEndMargin)) continue;
            const double s = d * 0.02;
            const long long aP = plannedMetres(p);
            const long long aQ = plannedMetres(q);
            long long bestExcess = 0;
            double bestX = 0;
            int bestElevation = 0;
            CLatLon bestPoint;
            for (int k = 1; k <= kTerrainSamples; ++k) {
                const double x = k * s;
                // Example: with d = 100 and s = 2, only x from 6 to 94 (k = 3 to 47) lies inside
                // both margins.
                if (!(x > kTerrainEndMargin && d - x > kTerrainEndMargin)) continue;
                const CLatLon at = CLatLon::RhumbLinePoint(p, q, x);
                const std::optional<int> e = terrain.GridElevationMetres(at);
                if (!e) continue;
                // Terrain plus clearance, minus the planned altitude interpolated along the leg
                // and rounded. Example: aP = 1000, aQ = 2000 and x = 50 of d = 100 give 1500, so
                // terrain at 1400 leaves an excess of 52.
                const long long excess = *e + kClearanceMetres -
                                         truncateToLong(static_cast<double>(aP) +
                                                        static_cast<double>(aQ - aP) * x / d + 0.5);
                if (excess > bestExcess) {
                    bestExcess = excess;
                    bestX = x;
                    bestElevation = *e;
                    bestPoint = at;
                }
            }
            // Only the single worst sample of a leg becomes a point in each pass.
            if (bestExcess <= 0) continue;

            CWayPoint wp = p;
            wp.ClearBearings();
            // Copies P for its other fields, then assigns the position through the CLatLon base.
            static_cast<CLatLon&>(wp) = bestPoint;
            wp.SetMarks(WPT_AUTOROUTE | WPT_TERRAIN);
            wp.SetType(WP_USER);
            wp.SetName("EL_" + bestPoint.Format(1));
            wp.SetIdent(std::string());
            wp.SetFrequencyCode(0);
            wp.SetDirectionOrRange(0);
            wp.SetElevation(clampTo<int32_t>(
                addHalfTruncate(ConvertLength(bestElevation, DIM_METER, wp.GetElevationUnit()))));
            // The planned altitude is the new point's pattern altitude, taken after its elevation
            // has been set above.
            wp.SetPlannedAltitude(wp.PatternAltitude(wp.GetAltitudeUnit()));
            // Variation is interpolated between P and Q by the point's share of the leg and
            // rounded with floorHalf.
            const double variation = p.GetVariation() + (q.GetVariation() - p.GetVariation()) * bestX / d;
            wp.SetVariation(static_cast<int>(floorHalf(variation)));
            // A failed insert ends all passes and reports whether any point was added before it.
            if (!route.InsertAt(i, wp)) return any;
            inserted = any = true;
            // The halves around the new point are looked at again only in the next pass.
            ++i;  // on after Q
        }
        if (!inserted) break;
    }
    return any;
}

void FillValleys(CWayDoc& route) {
    auto feetOf = [](const CWayPoint& wp) -> std::optional<long long> {
        if (wp.GetPlannedAltitude() == NOVALUE_ALTITUDE) return std::nullopt;
        return addHalfTruncate(ConvertLength(wp.GetPlannedAltitude(), wp.GetAltitudeUnit(), DIM_FEET));
    };
    const int unit = route.Units().m_nAltitude;
    for (int i = 2; i < route.GetCount(); ++i) {
        const CWayPoint before = route.GetWayPoint(i - 2);
        CWayPoint middle = route.GetWayPoint(i - 1);
        const CWayPoint after = route.GetWayPoint(i);
        const auto a0 = feetOf(before);
        const auto a1 = feetOf(middle);
        const auto a2 = feetOf(after);
        // A valley is a middle waypoint lower than both neighbours, with all three having a
        // planned altitude.
        if (!a0 || !a1 || !a2 || !(*a1 < *a0 && *a1 < *a2)) continue;
        if (middle.HasMark(WPT_TERRAIN)) {
            // A terrain point in a valley is removed rather than raised.
            route.RemoveAt(i - 1);
            // The neighbours now meet: look at the same place again.
            --i;
            continue;
        }
        const double l1 = before.RhumbLine(middle).distance;
        const double l2 = middle.RhumbLine(after).distance;
        // Example: l1 = 30 and l2 = 10 give 0.75, so altitudes 3000 and 5000 ft give 4500 ft. A
        // zero total length uses the halfway point.
        const double share = l1 + l2 > 0.0 ? l1 / (l1 + l2) : 0.5;
        const double feet = static_cast<double>(*a0) + static_cast<double>(*a2 - *a0) * share;
        middle.SetPlannedAltitude(clampTo<int32_t>(addHalfTruncate(ConvertLength(feet, DIM_FEET, unit))));
        // The new value is stored in the route's altitude unit, so the waypoint's unit is switched
        // to match.
        middle.SetAltitudeUnit(static_cast<int16_t>(unit));
        route.ReplaceAt(i - 1, middle);
    }
}

void AutoRoute(CWayDoc& route, const NavaidFinder& finder) {
    // An empty finder falls back to the route's name index.
    const NavaidFinder search = finder ? finder : NameIndexNavaidFinder(route);
    AutoRouter(route, search).Navaids();
    if (const TerrainSource* terrain = terrainOf(route)) {
        // Runs after navaid insertion so that the new points are raised too, and before terrain
        // points, which need planned altitudes.
        RaiseToTerrain(route, *terrain);
        InsertTerrainPoints(route, *terrain);
    }
    FillValleys(route);
    if (route.HasOption(RTE_SAFE_ALTITUDE)) {
        // Under the safe-altitude option the altitudes are rebuilt in feet. Each waypoint's
        // planned altitude is then written back in its own unit, truncated, and only where it
        // changed.
        ResetAltitudesFeet(route);
        ApplySafeAltitudes(route, terrainOf(route));
        for (int i = 0; i < route.GetCount(); ++i) {
            CWayPoint wp = route.GetWayPoint(i);
            if (wp.GetAltitudeFeet() == NOVALUE_ALTITUDE) continue;
            const int32_t planned = clampTo<int32_t>(
                truncateToLong(ConvertLength(wp.GetAltitudeFeet(), DIM_FEET, wp.GetAltitudeUnit())));
            if (planned == wp.GetPlannedAltitude()) continue;
            wp.SetPlannedAltitude(planned);
            route.ReplaceAt(i, wp);
        }
    }
}

void RemoveAutoRoutePoints(CWayDoc& route) {
    // Runs backwards so that a removal never shifts a waypoint not yet visited. Waypoint 0 is
    // never removed.
    for (int i = route.GetCount() - 1; i >= 1; --i) {
        CWayPoint wp;
        if (route.GetAt(i, wp) && wp.HasMark(WPT_AUTOROUTE)) route.RemoveAt(i);
    }
}
