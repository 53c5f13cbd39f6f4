#pragma once
// GPX 1.1, the exchange format other GPS programs read: the route as <rte>,
// the track as <trk> (one <trkseg> per segment), and routes read back from
// <rte> or a <wpt> list.
//
// Heights are metres (<ele>). A track point gets a <time> only when the
// track's date is known (its title begins with the date, "20070301"); the
// ground speed goes into the Garmin track-point extension in m/s, since
// GPX 1.1 has no speed element.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "locations/location.h"

class CTrackDoc;
class CWayDoc;
class Prompt;

constexpr const char* kGpxNamespace = "http://www.topografix.com/GPX/1/1";
constexpr const char* kGpxSpeedNamespace = "http://www.garmin.com/xmlschemas/TrackPointExtension/v2";

std::string GpxRouteText(const CWayDoc& route);
std::string GpxTrackText(const CTrackDoc& track);
bool WriteRouteGpx(const CWayDoc& route, const std::string& path, Prompt& prompt);
bool WriteTrackGpx(const CTrackDoc& track, const std::string& path, Prompt& prompt);

// The date a track's title names (seconds since 1970 at 00:00 UTC).
std::optional<long long> TrackDateFromTitle(const std::string& title);

// ---- reading ------------------------------------------------------------------------------------

struct GpxPoint {
    double lat = 0.0;
    double lon = 0.0;
    std::optional<double> elevation;  // metres
    std::string name;
    std::string description;
};

struct GpxRoute {
    std::string name;
    std::vector<GpxPoint> points;
    int skipped = 0;  // points without a valid position
};

// Reads the first <rte> of a GPX file, or its <wpt> list when it has no
// route. Empty with `error` set (German) when the text is not GPX or holds
// no point. No network access and no entity expansion.
std::optional<GpxRoute> ParseGpxRoute(std::string_view bytes, std::string& error);

// The database location a point stands for: one whose ident is `ident`
// (without regard to case) within `maxNm` of `near`, or none.
using LocationMatcher = std::function<std::optional<CLocation>(const std::string& ident, const CLatLon& near, double maxNm)>;

constexpr double kGpxMatchNm = 0.1;

class CQuickFind;
// The matcher over the name index of the active regions (which must outlive
// it): the nearest location with that ident inside the distance.
LocationMatcher MatcherFromIndex(CQuickFind& index);

// Fills `route` (emptied first) from `gpx`: points matched to a database
// location within 0.1 NM by ident, others as free user points with their
// name, position and elevation. `altitudeUnit` is that of new waypoints.
// Returns the number of matched points. At most the route's limit of
// waypoints is taken.
int BuildRouteFromGpx(const GpxRoute& gpx, CWayDoc& route, const LocationMatcher& matcher, int altitudeUnit);

// "Exportieren als &GPX...": the route or the track, after a save dialog.
bool ExportRouteGpxCommand(const CWayDoc& route, Prompt& prompt);
bool ExportTrackGpxCommand(const CTrackDoc& track, Prompt& prompt);
// "Importieren aus GPX...": after the route may be replaced (the caller
// asked), an open dialog, then the new unsaved route titled after the file.
bool ImportGpxCommand(CWayDoc& route, const LocationMatcher& matcher, Prompt& prompt);
