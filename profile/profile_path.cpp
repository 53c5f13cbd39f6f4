/*
 * Turns a route and its computed legs into the time-based path that the vertical profile draws.
 * Each leg starts at the running sum of the whole minutes of the legs before it. Each waypoint
 * gets the elapsed time at which it is reached and, if it has one, its altitude. DistanceAt and
 * PointAt then map an elapsed time to a place on a leg. BuildProfilePath reads leg i of `calc` by
 * waypoint index, so the legs must have been computed for this same route.
 */
#include "profile/profile_path.h"

#include <algorithm>
#include <cmath>

#include "core/units.h"
#include "route/route_calc.h"
#include "route/way_doc.h"

double ProfileLeg::DistanceAt(double seconds) const {
    // An unsampled leg gives 0, so PointAt keeps every time at the leg's start point.
    if (!Sampled()) return 0.0;
    // Example: for a leg that starts at 600 s at 120 kt over 10 NM, 900 s gives 300 / 3600 × 120 =
    // 10 NM, and 1200 s gives 20 NM, which is clamped to 10 NM.
    const double offset = std::max(seconds - startSeconds, 0.0);
    return std::min(offset / 3600.0 * groundSpeed, distanceNm);
}

CLatLon ProfileLeg::PointAt(double seconds) const { return CLatLon::RhumbLinePoint(from, to, DistanceAt(seconds)); }

ProfilePath BuildProfilePath(const CWayDoc& route, const CRouteCalc& calc) {
    ProfilePath path;
    const int n = route.GetCount();
    double elapsedMinutes = 0;
    bool anyAltitude = false;
    CLatLon previous;
    for (int i = 0; i < n; ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        const CLatLon position(wp.m_dLat, wp.m_dLon);
        if (i > 0) {
            const CRouteLeg leg = calc.GetLeg(i);
            ProfileLeg p;
            p.index = i;
            p.from = previous;
            p.to = position;
            p.startSeconds = elapsedMinutes * 60.0;
            // Only whole minutes count: 12.7 becomes 12, and a NaN, infinite or negative time
            // becomes 0.
            const double whole = std::trunc(leg.m_dWholeTime);
            p.minutes = std::isfinite(whole) && whole > 0 ? whole : 0.0;
            p.distanceNm = std::isfinite(leg.m_dDistance) && leg.m_dDistance > 0 ? leg.m_dDistance : 0.0;
            // Example: 30 NM in 15 min gives 30 / 0.25 = 120 kt. With zero minutes or zero
            // distance, groundSpeed stays 0 and the leg is not sampled.
            if (p.minutes > 0 && p.distanceNm > 0) p.groundSpeed = p.distanceNm / (p.minutes / 60.0);
            elapsedMinutes += p.minutes;
            path.legs.push_back(p);
        }
        previous = position;

        ProfileWaypoint w;
        w.name = wp.GetName();
        // Waypoint 0 is at 0 s. Waypoint i is at the end of leg i, because elapsedMinutes has just
        // been advanced by that leg.
        w.seconds = elapsedMinutes * 60.0;
        w.active = i == route.GetActive();
        const int32_t feet = wp.GetAltitudeFeet();
        if (feet != NOVALUE_ALTITUDE) {
            w.feet = feet;
            w.hasAltitude = true;
            // The first waypoint with an altitude sets both bounds. Without any such waypoint the
            // range stays 0 to 0.
            path.lowestFeet = anyAltitude ? std::min<long>(path.lowestFeet, feet) : feet;
            path.highestFeet = anyAltitude ? std::max<long>(path.highestFeet, feet) : feet;
            anyAltitude = true;
        }
        path.waypoints.push_back(std::move(w));
    }
    // elapsedMinutes is a sum of whole minutes, so the truncation keeps it unchanged and the total
    // equals the last waypoint's time.
    path.totalSeconds = static_cast<long>(std::trunc(elapsedMinutes)) * 60;
    return path;
}
