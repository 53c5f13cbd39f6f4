#pragma once
// What a GPS transfer hands to the rest of the program, and what it takes
// from it: received routes become route files and received tracks track
// files, each under the next free name "RouteNN.way" / "TrackNN.trk" so no
// existing file is ever replaced; received waypoints become user points of
// a region, added as the location editor adds them; a route to upload is
// turned into the waypoints the receiver gets, without touching the route.

#include <string>
#include <vector>

#include "gps/garmin_transfer.h"
#include "gps/gps_types.h"

class CDimDoc;
class CLocDoc;
class CTrackDoc;
class CWayDoc;

// The first "<dir>RouteNN.way" (pattern "Route%02d.way") whose file does not
// exist, counting from `from`; empty when 1..99 are all taken.
std::string NextFreeFile(const std::string& dir, const char* pattern, int from = 1);

// A received route as a route: location types from the records, name = long
// name or identifier, identifier kept except for user points, planned
// altitude 5000 ft in `altitudeUnit`.
void BuildReceivedRoute(const GarminReceivedRoute& received, int altitudeUnit, CWayDoc& route);
// A received track: altitude feet, speed knots, distance metres; speed from
// the distance and time to the previous point, the running distance in
// metres.
void BuildReceivedTrack(const GarminReceivedTrack& received, CTrackDoc& track);

// Saves each under the next free name in `dir`; the paths written go to
// `written`. False at the first failure (its message in `error`); files
// already written stay.
bool StoreReceivedRoutes(const std::vector<GarminReceivedRoute>& routes, const std::string& dir,
                         int altitudeUnit, std::vector<std::string>& written, std::string& error);
bool StoreReceivedTracks(const std::vector<GarminReceivedTrack>& tracks, const std::string& dir,
                         std::vector<std::string>& written, std::string& error);

// Adds the waypoints to `region` (a region document open on its file) as
// user points; a name the region already has is left as it is. Saves the
// region when anything was added. `added` and `skipped` count them.
bool StoreReceivedWaypoints(const std::vector<GarminWaypoint>& points, CLocDoc& region, int& added,
                            int& skipped, std::string& error);
// The user points of a region, as the receiver gets them.
std::vector<GarminWaypoint> UserPointsForUpload(const CLocDoc& region);

// The waypoints of `route` as the receiver gets them: names, classes and
// country codes chosen for the receiver type. `notes` gets the messages
// shown on the way (an airport without identifier becoming a free point).
// False with `error` when a point cannot go (no country code).
bool PrepareRouteUpload(const CWayDoc& route, const CGps& type, bool allAsUserPoints, const std::string& nameField,
                        GarminRouteUpload& upload, std::vector<std::string>& notes, std::string& error);
