// navora-cli gps-read / gps-write for the older receivers: a Magellan
// (--type magellan) and the GPS 100 (--type gps100-std, gps100-avd). The
// same step engines as the transfer dialogs run without a window; routes
// and tracks received are stored as the next free RouteNN.way / TrackNN.trk
// (never over an existing file), and what was exchanged is printed.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/units.h"
#include "gps/gps_doc.h"
#include "gps/old_gps_transfer.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"
#include "tracks/track_doc.h"

namespace {

// The receiver types these protocols serve, by their command-line names.
bool findType(const std::string& key, OldGpsSetup& setup) {
    if (key == "gps100-std") setup = Gps100StandardSetup();
    else if (key == "gps100-avd") setup = Gps100AviationSetup();
    else if (key == "magellan") setup = MagellanSetup();
    else return false;
    return true;
}

struct Options {
    std::string what, type, port, name, out, route;
    bool last = false;
};

bool parse(const Args& args, bool write, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool value = i + 1 < args.size();
        if (a == "--type" && value) o.type = args[++i];
        else if (a == "--port" && value) o.port = args[++i];
        else if (a == "--name" && value) o.name = args[++i];
        else if (a == "--out" && value && !write) o.out = args[++i];
        else if (a == "--last" && !write) o.last = true;
        else if (!a.empty() && a[0] != '-' && (write ? o.route.empty() : o.what.empty())) (write ? o.route : o.what) = a;
        else return false;
    }
    if (write) return !o.route.empty() && !o.type.empty() && !o.port.empty();
    return (o.what == "routes" || o.what == "tracks") && !o.type.empty() && !o.port.empty();
}

std::string g_lastStatus;

void printStatus(const TransferAction& a) {
    if (a.kind != TransferAction::Kind::Status) return;
    std::printf("%s\n", a.text.c_str());
    g_lastStatus = a.text;
}

// The message of the end, unless the status line said it already.
void printEnd(const TransferEngine& engine, bool ok) {
    if (ok && engine.Message() == g_lastStatus) return;
    std::fprintf(ok ? stdout : stderr, "%s\n", engine.Message().c_str());
}

// The next RouteNN.way / TrackNN.trk that does not exist in `dir`.
std::string nextFree(const std::string& dir, const char* stem, const char* ext) {
    for (int n = 1; n < 100; ++n) {
        const std::string path = dir + strFormat("%s%02d.%s", stem, n, ext);
        if (!fileExists(path)) return path;
    }
    return {};
}

std::string outDir(const Options& o) {
    std::string dir = o.out.empty() ? programDir() : ArgPath(o.out);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool storeRoutes(const std::vector<GpsReceivedRoute>& routes, CliSession& session, const std::string& dir) {
    for (const auto& r : routes) {
        CWayDoc route;
        session.Connect(route);
        const int unit = route.Units().m_nAltitude;
        for (const auto& p : r.points) {
            CLocation loc;
            loc.SetType(p.type);
            loc.SetName(p.name.empty() ? p.ident : p.name);
            if (p.type != WP_USER) loc.SetIdent(p.ident);
            loc.Set(p.lat, p.lon);
            if (p.altitudeM) {
                loc.SetElevationUnit(static_cast<int16_t>(unit));
                loc.SetElevation(static_cast<int32_t>(floorHalf(ConvertLength(*p.altitudeM, DIM_METER, unit))));
            }
            CWayPoint wp(loc, unit);
            wp.SetPlannedAltitude(static_cast<int32_t>(floorHalf(ConvertLength(5000, DIM_FEET, unit))));
            route.Append(wp);
        }
        if (route.GetCount() > 0) route.SetActive(0);
        const std::string path = nextFree(dir, "Route", "way");
        if (path.empty() || !route.OnSaveDocument(path)) {
            std::fprintf(stderr, "Route »%s« konnte nicht gespeichert werden.\n", r.name.c_str());
            return false;
        }
        std::printf("Route %s: %d Wegpunkte -> %s\n", r.name.c_str(), route.GetCount(), path.c_str());
    }
    return true;
}

bool storeTracks(const std::vector<GpsReceivedTrack>& tracks, const std::string& dir) {
    for (const auto& t : tracks) {
        CTrackDoc track;
        track.SetUnits(DIM_FEET, DIM_KT, DIM_METER);
        double running = 0;  // metres
        const GpsReceivedTrackPoint* prev = nullptr;
        for (const auto& p : t.points) {
            CTrackPoint tp;
            tp.SetPosition(p.lat, p.lon);
            if (p.altitudeFt) tp.SetAltitude(*p.altitudeFt);
            if (p.secondsOfDay) tp.SetTime(*p.secondsOfDay / 3600, *p.secondsOfDay / 60 % 60, *p.secondsOfDay % 60);
            if (prev && prev->secondsOfDay && p.secondsOfDay && *prev->secondsOfDay != *p.secondsOfDay) {
                const double nm = CLatLon(prev->lat, prev->lon).GreatCircle(CLatLon(p.lat, p.lon)).distance;
                int seconds = *p.secondsOfDay - *prev->secondsOfDay;
                if (seconds < 0) seconds += 86400;  // past midnight
                tp.SetSpeed(nm * 3600.0 / seconds);
                running += nm * 1852.0;
            }
            tp.SetDistance(static_cast<int32_t>(floorHalf(running)));
            tp.SetSegmentStart(p.newSegment);
            track.AppendPoint(tp);
            prev = &p;
        }
        const std::string path = nextFree(dir, "Track", "trk");
        if (path.empty() || !track.OnSaveDocument(path)) {
            std::fprintf(stderr, "Aufzeichnung »%s« konnte nicht gespeichert werden.\n", t.name.c_str());
            return false;
        }
        std::printf("Aufzeichnung %d (%s): %zu Punkte -> %s\n", t.number, t.name.c_str(), t.points.size(), path.c_str());
    }
    return true;
}

// The name a route point is sent under: its identifier where the receiver
// finds it by that, else its name; climb and descent points numbered.
std::string transferName(const CWayPoint& wp, const OldGpsSetup& type, int& climbs, int& descents) {
    const int t = wp.GetType();
    const char user = type.limits.categories[5];
    const bool hasCategory = t >= 1 && t <= 5 && type.limits.categories[static_cast<size_t>(t - 1)] != user;
    const std::string& ident = wp.GetIdent();
    std::string name = wp.GetName();
    if ((t == WP_AIRPORT || t == WP_INTERSECTION || t == WP_NDB || t == WP_VOR) && hasCategory && !ident.empty())
        return ident;
    if (t == WP_USER) {
        if (!ident.empty()) return ident;
        if (wp.HasMark(WPT_TOP_OF_CLIMB)) return strFormat("T%02d", ++climbs);
        if (wp.HasMark(WPT_TOP_OF_DESCENT)) return strFormat("B%02d", ++descents);
    }
    if (t == WP_REPORT) {
        if (!ident.empty()) return ident;
        if (name.size() > static_cast<size_t>(type.limits.nameLength) && name.size() > 4 && name[4] == '-')
            return name.substr(2, 2) + name.substr(5);
    }
    return name;
}

}  // namespace

int CmdGpsRead(const Args& args) {
    Options o;
    OldGpsSetup type;
    if (!parse(args, false, o) || !findType(o.type, type)) {
        std::fputs("Aufruf: navora-cli gps-read routes|tracks --type magellan|gps100-std|gps100-avd --port GERÄT "
                   "[--name NAME|--last] [--out ORDNER]\n",
                   stderr);
        return 2;
    }
    const GpsExchange exchange = o.what == "routes" ? GpsExchange::ReadRoutes : GpsExchange::ReadTracks;
    if (!OldGpsOffers(type, exchange)) {
        std::fputs("Ein GPS 100 gibt keine Aufzeichnungen aus.\n", stderr);
        return 2;
    }
    CliSession session;
    if (!session.Open()) return 1;
    const GpsReadMode mode = o.last ? GpsReadMode::Last : o.name.empty() ? GpsReadMode::All : GpsReadMode::Named;
    auto port = MakeOldGpsPort(type, nullptr);
    auto transfer = MakeOldGpsTransferPort(*port, type, false, nullptr);
    auto engine = MakeOldGpsEngine(type, exchange, mode, o.name, false);
    if (port->OpenPath(ArgPath(o.port), 2048, 256) != 1) {
        std::fprintf(stderr, "%s\n", port->ErrorMessage().c_str());
        return 1;
    }
    const bool ok = RunTransfer(*engine, *transfer, printStatus);
    port->Close();
    printEnd(*engine, ok);
    if (!ok) return 1;
    if (OldGpsAnnounced(*engine) > 0)
        std::printf("%s\n", FormatStr(1977, static_cast<long>(OldGpsReceived(*engine)),
                                      static_cast<long>(OldGpsAnnounced(*engine))).c_str());
    if (const auto* routes = OldGpsRoutes(*engine)) return storeRoutes(*routes, session, outDir(o)) ? 0 : 1;
    const auto* tracks = OldGpsTracks(*engine);
    return tracks && storeTracks(*tracks, outDir(o)) ? 0 : 1;
}

int CmdGpsWrite(const Args& args) {
    Options o;
    OldGpsSetup type;
    if (!parse(args, true, o) || !findType(o.type, type)) {
        std::fputs("Aufruf: navora-cli gps-write ROUTE.way --type magellan|gps100-std|gps100-avd --port GERÄT "
                   "[--name NAME]\n",
                   stderr);
        return 2;
    }
    CliSession session;
    if (!session.Open()) return 1;
    CWayDoc route;
    session.Connect(route);
    if (!ReadRouteForTool(ArgPath(o.route), route)) return 1;
    const std::string name = o.name.empty() ? session.Settings().Gps().GetLastRoute() : o.name;
    const int number = static_cast<int>(leadingInteger(name).value_or(0));
    // The points as the receiver takes them; the route itself is not changed.
    std::vector<GpsUploadPoint> points;
    int climbs = 0, descents = 0;
    const char user = type.limits.categories[5];
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        GpsUploadPoint p;
        p.type = wp.GetType();
        const bool hasCategory =
            p.type >= 1 && p.type <= 5 && type.limits.categories[static_cast<size_t>(p.type - 1)] != user;
        if (p.type == WP_AIRPORT && hasCategory && wp.GetIdent().empty()) {
            std::fprintf(stderr, "%s\n", FormatStr(1980, wp.GetName().c_str()).c_str());
            p.type = WP_USER;
        } else if (p.type != WP_REPORT && hasCategory && !wp.GetIdent().empty() && wp.GetCountry().empty()) {
            std::fprintf(stderr, "%s\n", FormatStr(1981, wp.GetName().c_str()).c_str());
            return 1;
        }
        p.name = transferName(wp, type, climbs, descents);
        p.ident = p.type == WP_USER ? std::string() : wp.GetIdent();
        p.country = wp.GetCountry();
        p.lat = wp.m_dLat;
        p.lon = wp.m_dLon;
        const int32_t planned = wp.GetPlannedAltitude();
        p.altitudeFt = planned == NOVALUE_ALTITUDE
                           ? 0
                           : static_cast<int32_t>(floorHalf(ConvertLength(planned, wp.GetAltitudeUnit(), DIM_FEET)));
        points.push_back(p);
    }
    auto port = MakeOldGpsPort(type, nullptr);
    auto transfer = MakeOldGpsTransferPort(*port, type, true, nullptr);
    auto engine = MakeOldGpsUpload(type, points, number);
    if (port->OpenPath(ArgPath(o.port), 2048, 256) != 1) {
        std::fprintf(stderr, "%s\n", port->ErrorMessage().c_str());
        return 1;
    }
    const bool ok = RunTransfer(*engine, *transfer, printStatus);
    port->Close();
    printEnd(*engine, ok);
    return ok ? 0 : 1;
}
