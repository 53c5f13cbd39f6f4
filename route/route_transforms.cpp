// Return flight, great-circle points, safe altitudes and the climb and
// descent points of a route.

#include "route/route_transforms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "aircraft/met_doc.h"
#include "aircraft/plane.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "platform/rounding.h"
#include "route/route_calc.h"
#include "route/terrain_source.h"
#include "route/way_doc.h"
#include "route/way_doc_links.h"
#include "route/way_lookup.h"

namespace {

constexpr uint8_t kClimbDescentMarks = WPT_TOP_OF_CLIMB | WPT_TOP_OF_DESCENT;

// The planned altitude in `unit` for an altitude in feet, truncated.
int32_t plannedFromFeet(int32_t feet, int unit) {
    if (feet == NOVALUE_ALTITUDE) return NOVALUE_ALTITUDE;
    return clampTo<int32_t>(truncateToLong(ConvertLength(feet, DIM_FEET, unit)));
}

// A new point of a transformation: an empty location at `position`, named
// by its position text, with only the marks given.
CWayPoint insertedPoint(const CLatLon& position, uint8_t marks, int altitudeUnit) {
    CWayPoint wp(altitudeUnit);
    static_cast<CLatLon&>(wp) = position;
    wp.SetName(position.Format(1));
    wp.SetMarks(marks);
    return wp;
}

// Deletes from index 1 on every waypoint with one of `marks`.
void removeMarked(CWayDoc& route, uint8_t marks) {
    for (int i = route.GetCount() - 1; i >= 1; --i) {
        CWayPoint wp;
        if (route.GetAt(i, wp) && (wp.GetMarks() & marks) != 0) route.RemoveAt(i);
    }
}

// The ground speed along `course` for the airspeed `tas` and the wind; 0
// when the wind triangle has no solution.
double groundSpeedOn(double tas, int course, const LegWind& wind) {
    const double w = wind.speed;
    if (!(tas > 0.0) || w >= tas) return 0.0;
    const double h = w * std::cos((course - wind.direction) * navmath::degToRad);
    const double g = std::sqrt(tas * tas - w * w + h * h) - h;
    return std::isfinite(g) && g > 0.0 ? g : 0.0;
}

const CMetDoc& calmWeather() {
    static const CMetDoc calm;
    return calm;
}

const TerrainSource* terrainOf(const CWayDoc& route) {
    return route.Links().terrain ? route.Links().terrain() : nullptr;
}

const CPlane* planeOf(const CWayDoc& route) {
    return route.Links().currentPlane ? route.Links().currentPlane() : nullptr;
}

// The bearings of the climb and descent points in their order, with the
// point each was fixed for.
struct RememberedBearings {
    struct Entry {
        CWayPoint point;
        bool any = false;
    };
    std::vector<Entry> entries;
};

RememberedBearings rememberBearings(const CWayDoc& route) {
    RememberedBearings out;
    for (int i = 1; i < route.GetCount(); ++i) {
        CWayPoint wp = route.GetWayPoint(i);
        if ((wp.GetMarks() & kClimbDescentMarks) == 0) continue;
        out.entries.push_back({wp, wp.GetBearing(0).IsSet() || wp.GetBearing(1).IsSet()});
    }
    return out;
}

// Puts the remembered bearings on the new climb and descent points, in
// order: each station is looked up again and the bearing recomputed for
// the new position. A station the database does not know is found back
// from the old point.
void restoreBearings(CWayDoc& route, const RememberedBearings& remembered) {
    size_t next = 0;
    CQuickFind* index = route.NameIndex();
    for (int i = 1; i < route.GetCount() && next < remembered.entries.size(); ++i) {
        CWayPoint wp = route.GetWayPoint(i);
        if ((wp.GetMarks() & kClimbDescentMarks) == 0) continue;
        const RememberedBearings::Entry& old = remembered.entries[next++];
        if (!old.any) continue;
        for (int b = 0; b < 2; ++b) {
            const CRadioBearing& bearing = old.point.GetBearing(b);
            if (!bearing.IsSet()) continue;
            CRadioBearing fresh = bearing;
            CLocation station;
            bool found = index && FindStationInDatabase(*index, bearing, station);
            if (!found) {
                CLatLon position;
                if (bearing.StationPosition(old.point, position)) {
                    static_cast<CLatLon&>(station) = position;
                    station.SetName(bearing.m_strStation);
                    station.SetFrequencyCode(bearing.m_nFrequency);
                    station.SetVariation(old.point.GetVariation());
                    found = true;
                }
            }
            if (found && fresh.SetFromStation(station, wp)) fresh.m_strStation = bearing.m_strStation;
            wp.SetBearing(b, fresh);
        }
        route.ReplaceAt(i, wp);
    }
}

}  // namespace

// ---- return flight ----------------------------------------------------------------------------

void ReverseWayPoints(CWayDoc& route) {
    const int n = route.GetCount();
    for (int i = 0; i < n / 2; ++i) {
        CWayPoint first = route.GetWayPoint(i);
        CWayPoint last = route.GetWayPoint(n - 1 - i);
        if (i == 0) {
            // The old destination becomes the departure: it starts at its
            // elevation (in the elevation's unit, as a new route does).
            if (last.Elevation() != NOVALUE_ALTITUDE) {
                last.SetPlannedAltitude(last.Elevation());
                last.SetAltitudeUnit(last.GetElevationUnit());
            }
            // The old departure becomes the destination: 1000 ft above it,
            // rounded half up to hundreds.
            if (first.Elevation() != NOVALUE_ALTITUDE) {
                const int unit = first.GetElevationUnit();
                first.SetAltitudeUnit(static_cast<int16_t>(unit));
                const double above = first.Elevation() + ConvertLength(1000, DIM_FEET, unit);
                first.SetPlannedAltitude(clampTo<int32_t>(truncateToLong(above * 0.01 + 0.5) * 100));
            }
        }
        route.ReplaceAt(i, last);
        route.ReplaceAt(n - 1 - i, first);
    }
}

// ---- great circle -------------------------------------------------------------------------------

bool InsertGreatCirclePoints(CWayDoc& route) {
    const CCalcDoc& presets = route.Presets();
    const double threshold =
        ConvertLength(presets.m_nGreatCircleThreshold, presets.m_nGreatCircleThresholdUnit, DIM_NM);
    // A threshold of 0 would split every leg without end.
    if (!(threshold > 0.0)) return false;
    const int before = route.GetCount();
    for (int i = 1; i < route.GetCount(); ++i) {
        const CWayPoint p = route.GetWayPoint(i - 1);
        const CWayPoint q = route.GetWayPoint(i);
        if (!p.IsValid() || !q.IsValid()) continue;
        const double d = p.GreatCircle(q).distance;
        if (d <= threshold) continue;
        const long long wanted = truncateToLong(d / threshold);
        const int n = static_cast<int>(std::min<long long>(wanted, CWayDoc::kMaxWayPoints - route.GetCount()));
        for (int j = 1; j <= n; ++j) {
            const CLatLon at = CLatLon::GreatCirclePoint(p, q, d * j / (n + 1));
            CWayPoint wp = insertedPoint(at, WPT_GREAT_CIRCLE, p.GetAltitudeUnit());
            wp.SetAltitudeFeet(p.GetAltitudeFeet());
            wp.SetPlannedAltitude(plannedFromFeet(p.GetAltitudeFeet(), p.GetAltitudeUnit()));
            wp.SetVariation(p.GetVariation());
            wp.SetTrueAirspeed(p.GetTrueAirspeed());
            route.InsertAt(i + j - 1, wp);
        }
        i += std::max(n, 0);  // on to the leg after Q
    }
    return route.GetCount() > before;
}

void RemoveGreatCirclePoints(CWayDoc& route) { removeMarked(route, WPT_GREAT_CIRCLE); }

// ---- altitudes -------------------------------------------------------------------------------------

void ResetAltitudesFeet(CWayDoc& route) {
    for (int i = 0; i < route.GetCount(); ++i) {
        CWayPoint wp = route.GetWayPoint(i);
        const int32_t feet = PlannedAltitudeInFeet(wp.GetPlannedAltitude(), wp.GetAltitudeUnit());
        if (feet == wp.GetAltitudeFeet()) continue;
        wp.SetAltitudeFeet(feet);
        route.ReplaceAt(i, wp);
    }
}

void ApplySafeAltitudes(CWayDoc& route, const TerrainSource* terrain) {
    if (!terrain) return;
    const int count = route.GetCount();
    for (int i = 1; i < count; ++i) {
        CWayPoint p = route.GetWayPoint(i - 1);
        CWayPoint q = route.GetWayPoint(i);
        if (!p.IsValid() || !q.IsValid()) continue;
        const std::optional<long> highest = terrain->HighestCrossingFeet(p, q);
        if (!highest) continue;
        const long long safe = std::max<long long>(0, *highest) + 500;
        // Departure and destination are never raised.
        if (i > 1 && p.GetAltitudeFeet() < safe) {
            p.SetAltitudeFeet(clampTo<int32_t>(safe));
            route.ReplaceAt(i - 1, p);
        }
        if (i < count - 1 && q.GetAltitudeFeet() < safe) {
            q.SetAltitudeFeet(clampTo<int32_t>(safe));
            route.ReplaceAt(i, q);
        }
    }
}

// ---- climb and descent points -----------------------------------------------------------------------

bool InsertClimbDescentPoints(CWayDoc& route, const CPlane& plane, const CMetDoc& weather) {
    const CCalcDoc& presets = route.Presets();
    const double threshold = ConvertLength(presets.m_nClimbThreshold, presets.m_nClimbThresholdUnit, DIM_FEET);
    const double climbSpeed = plane.GetSpeedKt(FlightPhase::Climb);
    const double descentSpeed = plane.GetSpeedKt(FlightPhase::Descent);
    const double climbRate = plane.GetRateFtPerMin(FlightPhase::Climb);
    const double descentRate = plane.GetRateFtPerMin(FlightPhase::Descent);
    const int16_t climbTas = clampTo<int16_t>(truncateToLong(climbSpeed));
    const int16_t descentTas = clampTo<int16_t>(truncateToLong(descentSpeed));

    bool changed = false;
    // Raising a waypoint for an unreachable descent starts the scan again;
    // the count bounds how often, so two legs that pull one altitude up and
    // down in turn cannot keep the scan going for ever.
    int restartsLeft = route.GetCount();
    for (int i = 1; i < route.GetCount(); ++i) {
        CWayPoint p = route.GetWayPoint(i - 1);
        CWayPoint q = route.GetWayPoint(i);
        if (p.GetAltitudeFeet() == NOVALUE_ALTITUDE || q.GetAltitudeFeet() == NOVALUE_ALTITUDE) break;
        const long long delta = static_cast<long long>(q.GetAltitudeFeet()) - p.GetAltitudeFeet();
        if (static_cast<double>(std::llabs(delta)) < threshold || delta == 0) continue;
        if (!p.IsValid() || !q.IsValid()) continue;
        const CourseDistance leg = p.GreatCircle(q);
        const LegWind wind = weather.GetLegWind(p.GetAltitudeFeet(), q.GetAltitudeFeet());

        if (delta > 0) {
            const double g = groundSpeedOn(climbSpeed, leg.course, wind);
            if (!(g > 0.0) || !(climbRate > 0.0)) continue;
            const double x = g * static_cast<double>(delta) / climbRate / 60.0;
            const double r = leg.distance - x;
            if (r > 0.1) {
                CWayPoint top =
                    insertedPoint(CLatLon::GreatCirclePoint(p, q, x), WPT_TOP_OF_CLIMB, q.GetAltitudeUnit());
                top.SetAltitudeFeet(q.GetAltitudeFeet());
                top.SetPlannedAltitude(plannedFromFeet(q.GetAltitudeFeet(), q.GetAltitudeUnit()));
                top.SetTrueAirspeed(climbTas);
                top.SetVariation(q.GetVariation());
                if (!route.InsertAt(i, top)) return changed;
                changed = true;
                ++i;  // on after Q
            } else if (r < -0.1) {
                // Q cannot be reached: it gets the altitude the climb reaches
                // within the leg.
                const int32_t reached = clampTo<int32_t>(p.GetAltitudeFeet() +
                                                         truncateToLong(climbRate * leg.distance * 60.0 / g));
                if (reached != q.GetAltitudeFeet()) changed = true;
                if (reached != q.GetAltitudeFeet() || climbTas != q.GetTrueAirspeed()) {
                    q.SetAltitudeFeet(reached);
                    q.SetTrueAirspeed(climbTas);
                    route.ReplaceAt(i, q);
                }
            }
        } else {
            const double g = groundSpeedOn(descentSpeed, leg.course, wind);
            if (!(g > 0.0) || !(descentRate < 0.0)) continue;
            const double x = g * static_cast<double>(delta) / descentRate / 60.0;
            const double r = leg.distance - x;
            if (r > 0.1) {
                q.SetTrueAirspeed(descentTas);
                route.ReplaceAt(i, q);
                CWayPoint top =
                    insertedPoint(CLatLon::GreatCirclePoint(q, p, x), WPT_TOP_OF_DESCENT, p.GetAltitudeUnit());
                top.SetAltitudeFeet(p.GetAltitudeFeet());
                top.SetPlannedAltitude(plannedFromFeet(p.GetAltitudeFeet(), p.GetAltitudeUnit()));
                top.SetTrueAirspeed(descentTas);
                top.SetVariation(p.GetVariation());
                if (!route.InsertAt(i, top)) return changed;
                changed = true;
                ++i;  // on after Q
            } else if (r < -0.1) {
                // P lies too high to descend to Q within the leg: it is
                // lowered to the altitude from which the descent fits.
                const int32_t start = clampTo<int32_t>(q.GetAltitudeFeet() +
                                                       truncateToLong(-descentRate * leg.distance * 60.0 / g));
                const bool altered = start != p.GetAltitudeFeet();
                if (altered || descentTas != p.GetTrueAirspeed()) {
                    p.SetAltitudeFeet(start);
                    p.SetTrueAirspeed(descentTas);
                    route.ReplaceAt(i - 1, p);
                }
                if (altered) {
                    changed = true;
                    // The leg before P changed: its points are built again.
                    if (i > 1 && restartsLeft > 0) {
                        --restartsLeft;
                        RemoveClimbDescentPoints(route);
                        i = 0;
                    }
                }
            }
        }
    }
    return changed;
}

void RemoveClimbDescentPoints(CWayDoc& route) { removeMarked(route, kClimbDescentMarks); }

std::optional<bool> BuildClimbDescentPoints(CWayDoc& route) {
    const CPlane* plane = planeOf(route);
    if (!plane) return std::nullopt;
    FillWayPointsForPlane(route, *plane);
    if (route.HasOption(RTE_SAFE_ALTITUDE)) ApplySafeAltitudes(route, terrainOf(route));
    if (route.HasOption(RTE_SEMICIRCLE)) ApplySemicircularAltitudes(route);
    const CMetDoc& weather = route.Weather() ? *route.Weather() : calmWeather();
    return InsertClimbDescentPoints(route, *plane, weather);
}

namespace {

// The rebuild, with `between` run while the route holds no climb and
// descent points.
bool rebuildAround(CWayDoc& route, bool keepBearings, const std::function<void()>& between) {
    const int active = route.GetActive();
    RememberedBearings remembered;
    if (keepBearings) remembered = rememberBearings(route);
    RemoveClimbDescentPoints(route);
    if (between) between();
    const std::optional<bool> built = BuildClimbDescentPoints(route);
    const bool ok = built.value_or(false);
    if (!ok) route.SetOption(RTE_CLIMB_DESCENT, false);
    route.RestoreActive(active);
    if (keepBearings) restoreBearings(route, remembered);
    return ok;
}

}  // namespace

bool RebuildClimbDescentPoints(CWayDoc& route, bool keepBearings) { return rebuildAround(route, keepBearings, {}); }

bool ChangeGreatCirclePoints(CWayDoc& route, bool insert) {
    const int before = route.GetCount();
    bool added = false;
    auto change = [&] {
        RemoveGreatCirclePoints(route);
        if (insert) added = InsertGreatCirclePoints(route);
    };
    // A top of climb or descent splits a long leg into parts below the
    // threshold: the great-circle points are placed on the legs without
    // them, and the points are built again on the new legs.
    if (route.HasOption(RTE_CLIMB_DESCENT) && planeOf(route))
        rebuildAround(route, true, change);
    else
        change();
    return insert ? added : route.GetCount() != before;
}

// ---- wiring ----------------------------------------------------------------------------------------------

void ConnectRouteTransforms(CWayDoc& route, std::function<const CPlane*()> currentPlane,
                            std::function<const TerrainSource*()> terrain) {
    WayDocLinks& links = route.Links();
    links.currentPlane = std::move(currentPlane);
    links.terrain = std::move(terrain);
    links.rebuildClimbDescent = [](CWayDoc& doc) {
        // Without an aircraft the points and the option stay as they are,
        // so a route opened that way keeps them in its file.
        if (!planeOf(doc)) return true;
        return RebuildClimbDescentPoints(doc, true);
    };
    links.refreshGreatCircle = [](CWayDoc& doc) {
        // Without an aircraft the climb and descent points cannot be built
        // again around new great-circle points: all stays as read.
        if (doc.HasOption(RTE_CLIMB_DESCENT) && !planeOf(doc)) return true;
        return ChangeGreatCirclePoints(doc, true);
    };
    links.applySafeAltitudes = [](CWayDoc& doc) { ApplySafeAltitudes(doc, terrainOf(doc)); };
}
