#pragma once
// The route as the vertical profile sees it: for every leg its start time,
// duration, length and ground speed from the flight log, and the points
// along it at a given elapsed time.

#include <cstdint>
#include <string>
#include <vector>

#include "core/latlon.h"

class CRouteCalc;
class CWayDoc;

struct ProfileLeg {
    int index = 0;            // the leg's end waypoint (1 for the first leg)
    CLatLon from, to;
    double startSeconds = 0;  // sum of the whole minutes of the legs before, x 60
    double minutes = 0;       // whole minutes of the leg
    double distanceNm = 0;    // rhumb line
    double groundSpeed = 0;   // kt: distance / (minutes / 60); 0 when the leg is not sampled

    // Whether the leg has a time and a length to sample along; a leg of no
    // time or no length is left out of the terrain and airspace layers.
    bool Sampled() const { return groundSpeed > 0; }
    double EndSeconds() const { return startSeconds + minutes * 60.0; }
    // The distance from the leg's start at an elapsed flight time: a time
    // before the leg's start counts as its start, one after its end as its
    // end.
    double DistanceAt(double seconds) const;
    CLatLon PointAt(double seconds) const;
};

struct ProfileWaypoint {
    std::string name;
    double seconds = 0;    // elapsed time at the waypoint
    int32_t feet = 0;      // planned altitude in feet
    bool hasAltitude = false;
    bool active = false;   // the route's active waypoint
};

struct ProfilePath {
    std::vector<ProfileLeg> legs;
    std::vector<ProfileWaypoint> waypoints;
    long totalSeconds = 0;   // the flight log's total in whole minutes x 60
    long lowestFeet = 0;     // over the waypoints with a planned altitude
    long highestFeet = 0;
};

// Reads the route after the flight log was computed (Prepare and the legs):
// the legs' whole minutes, rhumb-line lengths and the waypoints' altitudes in
// feet. Waypoints without a planned altitude do not count for the altitude
// range and are drawn at 0.
ProfilePath BuildProfilePath(const CWayDoc& route, const CRouteCalc& calc);
