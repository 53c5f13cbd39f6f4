#pragma once
// What the transfers with the older receivers (Magellan, GPS 100) hand over:
// routes and tracks as received, before they become route and track
// documents, and the route points to send, prepared by the caller (the
// transfer name already chosen, the altitude in feet).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gps/garmin_records.h"

// Which routes or tracks a read keeps.
enum class GpsReadMode {
    All,    // every route or track
    Last,   // only the last one (each new one replaces the previous)
    Named,  // only the one named (routes) or numbered (tracks)
};

struct GpsReceivedRoute {
    int number = 0;
    std::string name;                     // identifier of the route, if the receiver sends one
    std::vector<GarminWaypoint> points;   // altitudeM: the elevation of the point
};

struct GpsReceivedTrackPoint {
    double lat = 0, lon = 0;
    std::optional<int32_t> altitudeFt;    // rounded to whole feet
    std::optional<int32_t> secondsOfDay;  // UTC time of day, when sent
    bool newSegment = false;              // first point of its track
};

struct GpsReceivedTrack {
    int number = 0;
    std::string name;
    std::vector<GpsReceivedTrackPoint> points;
};

// A route point to send.
struct GpsUploadPoint {
    std::string name;     // the transfer name (UTF-8)
    std::string ident;    // identifier; empty when none
    std::string country;  // two-letter country code; empty when none
    int type = 6;         // location type 1..8 (6 user point)
    double lat = 0, lon = 0;
    int32_t altitudeFt = 0;
};

// The receiver type's columns that the older protocols use.
struct GpsTypeLimits {
    int routeWaypoints = 9;            // most waypoints a route upload sends
    int nameLength = 5;                // longest waypoint name the receiver takes
    std::string categories = "UUUUUU";  // letters for location types 1..6; the last is the user point's
};
