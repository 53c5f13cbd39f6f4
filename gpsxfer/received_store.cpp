/*
 * Turns received routes, tracks and waypoints into the program's documents, and a route or region
 * into receiver records. Each route or track is built into a fresh document and saved under the
 * next free numbered name, so a failed save stops the loop but keeps the files written before it.
 * Waypoints go into an open region document as user points, and the region is saved once at the
 * end. PrepareRouteUpload works on copies of the route points and fills the GarminRouteUpload that
 * the dialogs hand to an engine.
 */
#include "gpsxfer/received_store.h"

#include <cmath>

#include "core/units.h"
#include "locations/loc_doc.h"
#include "locations/location.h"
#include "locations/location_types.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "route/way_doc.h"
#include "route/way_point.h"
#include "tracks/track_doc.h"

// Tries the numbers from `from` through 99 in order and checks each name on disk: with Route01 and
// Route02 present and from = 1, the result is <dir>Route03.way. `dir` is prefixed unchanged, with
// no separator added.
std::string NextFreeFile(const std::string& dir, const char* pattern, int from) {
    for (int n = from; n <= 99; ++n) {
        const std::string path = dir + strFormat(pattern, n);
        if (!fileExists(path)) return path;
    }
    return {};
}

void BuildReceivedRoute(const GarminReceivedRoute& received, int altitudeUnit, CWayDoc& route) {
    for (const GarminWaypoint& w : received.points) {
        CLocation loc;
        // Types the program does not know become user points, and only non-user points keep the
        // received identifier.
        const int type = IsKnownType(w.type) ? w.type : WP_USER;
        loc.SetType(type);
        // An empty long name falls back to the identifier.
        loc.SetName(w.name.empty() ? w.ident : w.name);
        if (type != WP_USER) loc.SetIdent(w.ident);
        loc.Set(w.lat, w.lon);
        CWayPoint wp(loc, altitudeUnit);
        // 5000 ft is converted to the route's altitude unit and rounded; in metres that gives
        // lround(1524.0) = 1524.
        wp.SetPlannedAltitude(static_cast<int32_t>(std::lround(ConvertLength(5000, DIM_FEET, altitudeUnit))));
        route.Append(wp);
    }
    route.SetTitle(received.name);
}

void BuildReceivedTrack(const GarminReceivedTrack& received, CTrackDoc& track) {
    // The units are fixed to match what the loop computes: altitude in feet, speed in knots,
    // distance in metres.
    track.SetUnits(DIM_FEET, DIM_KT, DIM_METER);
    track.Reserve(received.points.size());
    double runningM = 0;
    const GarminTrackPoint* previous = nullptr;
    for (const GarminTrackPoint& p : received.points) {
        CTrackPoint tp;
        tp.SetPosition(p.lat, p.lon, p.hasPosition);
        double speedKt = 0;
        bool haveSpeed = false;
        // Distance and speed need a position at both this point and the previous one; otherwise
        // the point gets no speed and the running distance stays where it was.
        if (previous && previous->hasPosition && p.hasPosition) {
            const double nm = CLatLon(previous->lat, previous->lon).GreatCircle(CLatLon(p.lat, p.lon)).distance;
            // A time of 0xFFFFFFFF counts as missing. Speed also needs a strictly later time, so
            // equal or backward times give no speed instead of a division by zero or a negative
            // value.
            const bool timed = previous->garminTime != 0xFFFFFFFF && p.garminTime != 0xFFFFFFFF;
            if (timed && p.garminTime > previous->garminTime) {
                // Nautical miles per second times 3600 gives knots: 1 nm in 60 s is 60 kt.
                speedKt = nm * 3600.0 / static_cast<double>(p.garminTime - previous->garminTime);
                haveSpeed = true;
            }
            // The distance is counted even when no speed could be computed.
            runningM += ConvertLength(nm, DIM_NM, DIM_METER);
        }
        tp.SetSpeed(speedKt, haveSpeed);
        tp.SetAltitude(p.altitudeFt ? static_cast<int32_t>(std::lround(*p.altitudeFt)) : 0, p.altitudeFt.has_value());
        tp.SetDistance(static_cast<int32_t>(std::lround(runningM)));
        if (p.garminTime != 0xFFFFFFFF) {
            const int64_t t = p.UnixTime();
            // The double modulo keeps the time of day in 0..86399 even for negative times: t = -1
            // gives 86399, that is 23:59:59.
            const int64_t day = ((t % 86400) + 86400) % 86400;
            tp.SetTime(static_cast<int>(day / 3600), static_cast<int>(day / 60 % 60), static_cast<double>(day % 60));
        }
        tp.SetSegmentStart(p.newSegment);
        track.AppendPoint(tp);
        previous = &p;
    }
    track.SetTitle(received.name);
    track.SetModifiedFlag(true);
}

bool StoreReceivedRoutes(const std::vector<GarminReceivedRoute>& routes, const std::string& dir, int altitudeUnit,
                         std::vector<std::string>& written, std::string& error) {
    // `from` stays 1 because each saved file occupies its number, so the next search skips it.
    int from = 1;
    for (const auto& r : routes) {
        const std::string path = NextFreeFile(dir, "Route%02d.way", from);
        if (path.empty()) {
            error = "Es gibt keinen freien Namen Route01.way bis Route99.way mehr.";
            return false;
        }
        CWayDoc route;
        BuildReceivedRoute(r, altitudeUnit, route);
        // On failure, the routes saved before this one remain on disk and in `written`.
        if (!route.OnSaveDocument(path)) {
            error = strFormat("Route »%s« konnte nicht gespeichert werden.", baseName(path).c_str());
            return false;
        }
        written.push_back(path);
    }
    return true;
}

bool StoreReceivedTracks(const std::vector<GarminReceivedTrack>& tracks, const std::string& dir,
                         std::vector<std::string>& written, std::string& error) {
    for (const auto& t : tracks) {
        const std::string path = NextFreeFile(dir, "Track%02d.trk");
        if (path.empty()) {
            error = "Es gibt keinen freien Namen Track01.trk bis Track99.trk mehr.";
            return false;
        }
        CTrackDoc track;
        BuildReceivedTrack(t, track);
        if (!track.OnSaveDocument(path)) {
            error = strFormat("Aufzeichnung »%s« konnte nicht gespeichert werden.", baseName(path).c_str());
            return false;
        }
        written.push_back(path);
    }
    return true;
}

bool StoreReceivedWaypoints(const std::vector<GarminWaypoint>& points, CLocDoc& region, int& added, int& skipped,
                            std::string& error) {
    // The counters start from zero whatever the caller passed in.
    added = skipped = 0;
    for (const GarminWaypoint& w : points) {
        CLocation loc;
        loc.SetType(WP_USER);
        // Unlike received routes, the identifier is preferred as the name here, and the long name
        // is only the fallback.
        loc.SetName(w.ident.empty() ? w.name : w.ident);
        loc.SetIdent(w.ident);
        loc.Set(w.lat, w.lon);
        if (w.altitudeM) {
            // The altitude arrives in metres and is rounded to whole metres, with the unit set to
            // match.
            loc.SetElevation(static_cast<int32_t>(std::lround(*w.altitudeM)));
            loc.SetElevationUnit(DIM_METER);
        }
        loc.SetRegion(baseName(region.GetPathName()));
        // A negative result from AddNew counts the point as skipped.
        if (region.Lists().AddNew(loc) < 0) {
            ++skipped;
        } else {
            ++added;
        }
    }
    // When nothing was added, the region is neither marked modified nor saved, and the call still
    // succeeds.
    if (added == 0) return true;
    region.SetModifiedFlag(true);
    if (!region.Save(region.GetPathName(), false)) {
        error = strFormat("Die Region »%s« konnte nicht gespeichert werden.", baseName(region.GetPathName()).c_str());
        return false;
    }
    return true;
}

std::vector<GarminWaypoint> UserPointsForUpload(const CLocDoc& region) {
    std::vector<GarminWaypoint> out;
    const int pos = TypeToListPos(WP_USER);
    const int count = static_cast<int>(region.GetList(pos).size());
    for (int i = 0; i < count; ++i) {
        const CLocation loc = region.GetAt(pos, i);
        GarminWaypoint w;
        // A location without an identifier is sent under its name.
        w.ident = loc.GetIdent().empty() ? loc.GetName() : loc.GetIdent();
        w.name = loc.GetName();
        w.lat = loc.m_dLat;
        w.lon = loc.m_dLon;
        if (const auto e = loc.GetElevation()) w.altitudeM = ConvertLength(*e, loc.GetElevationUnit(), DIM_METER);
        w.type = WP_USER;
        // Every region point is sent as a free user point.
        w.isFree = true;
        out.push_back(w);
    }
    return out;
}

bool PrepareRouteUpload(const CWayDoc& route, const CGps& type, bool allAsUserPoints, const std::string& nameField,
                        GarminRouteUpload& upload, std::vector<std::string>& notes, std::string& error) {
    // The upload is cleared first, so nothing from an earlier call mixes in.
    upload = {};
    upload.nameField = nameField;
    // atoi reads a leading number from the name field: "12" gives 12, and a name without leading
    // digits gives 0.
    upload.number = std::atoi(nameField.c_str());
    upload.maxWaypoints = type.m_nRouteWaypoints > 0 ? type.m_nRouteWaypoints : 0;
    int climbs = 0, descents = 0;
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);  // a copy: the user's route stays as it is
        int t = wp.GetType();
        const std::string& ident = wp.GetIdent();
        // A missing identifier turns the airport into a user point only when the receiver has the
        // airport category; a note is added and the loop goes on.
        if (t == WP_AIRPORT && type.HasCategory(WP_AIRPORT) && ident.empty()) {
            notes.push_back(strFormat("Der Flugplatz »%s« hat keine Kennung und wird daher zum freien Wegpunkt!",
                                      wp.GetName().c_str()));
            t = WP_USER;
        }
        const bool database = t == WP_AIRPORT || t == 3 || t == 4 || t == 5;
        if (database && type.HasCategory(t) && !ident.empty() && wp.GetCountry().empty()) {
            error = strFormat("»%s« ist kein freier Wegpunkt und benötigt daher eine Länderkennung!",
                              wp.GetName().c_str());
            return false;
        }
        GarminWaypoint g;
        g.name = wp.GetName();
        // The identifier defaults to the name and is replaced only in the cases below.
        g.ident = wp.GetName();
        if (database && type.HasCategory(t) && !ident.empty()) {
            g.ident = ident;
        } else if (t == WP_USER) {
            if (wp.HasMark(WPT_TOP_OF_CLIMB)) {
                // Top-of-climb and top-of-descent marks are numbered separately in route order:
                // the second climb mark becomes T02, and the first descent mark becomes B01.
                g.ident = strFormat("T%02d", ++climbs);
            } else if (wp.HasMark(WPT_TOP_OF_DESCENT)) {
                g.ident = strFormat("B%02d", ++descents);
            } else if (!ident.empty()) {
                g.ident = ident;
            }
        } else if (t == 2) {
            const std::string& name = wp.GetName();
            if (!ident.empty()) {
                g.ident = ident;
            } else if (static_cast<int>(name.size()) > type.m_nNameLength && name.size() > 4 && name[4] == '-') {
                g.ident = name.substr(2, 2) + name.substr(5);  // XXAB-CD becomes ABCD
            }
        }
        g.lat = wp.m_dLat;
        g.lon = wp.m_dLon;
        if (const auto e = wp.GetElevation()) g.altitudeM = ConvertLength(*e, wp.GetElevationUnit(), DIM_METER);
        g.type = t;
        // A point goes as free when the user asked for all user points, when it is a user type, or
        // when the receiver lacks its category.
        g.isFree = allAsUserPoints || t == WP_USER || !type.HasCategory(t);
        upload.points.push_back(g);
    }
    if (!upload.points.empty()) {
        // A non-empty point list implies a non-empty route, so indices 0 and GetCount() - 1 are
        // valid; identifiers "AAA" and "BBB" give "AAA-BBB".
        const CWayPoint first = route.GetWayPoint(0), last = route.GetWayPoint(route.GetCount() - 1);
        upload.firstLast = first.GetIdent() + "-" + last.GetIdent();
    }
    return true;
}
