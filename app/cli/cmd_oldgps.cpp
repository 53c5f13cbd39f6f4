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
#include "gps/garmin100_xfer.h"
#include "gps/gps_doc.h"
#include "gps/magellan_xfer.h"
#include "gps/old_gps_ports.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"
#include "tracks/track_doc.h"

namespace {

// The rows of the receiver type table that these protocols serve.
struct OldType {
    const char* key;
    bool magellan;
    uint32_t baud;
    GpsTypeLimits limits;
};
const OldType kOldTypes[] = {
    {"gps100-std", false, 110, {9, 5, "UUUUUU"}},
    {"gps100-avd", false, 110, {9, 5, "AUINVU"}},
    {"magellan", true, 4800, {30, 6, "      "}},
};

const OldType* findType(const std::string& key) {
    for (const auto& t : kOldTypes)
        if (key == t.key) return &t;
    return nullptr;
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
std::string transferName(const CWayPoint& wp, const OldType& type, int& climbs, int& descents) {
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
    const OldType* type = nullptr;
    if (!parse(args, false, o) || !(type = findType(o.type))) {
        std::fputs("Aufruf: navora-cli gps-read routes|tracks --type magellan|gps100-std|gps100-avd --port GERÄT "
                   "[--name NAME|--last] [--out ORDNER]\n",
                   stderr);
        return 2;
    }
    if (o.what == "tracks" && !type->magellan) {
        std::fputs("Ein GPS 100 gibt keine Aufzeichnungen aus.\n", stderr);
        return 2;
    }
    CliSession session;
    if (!session.Open()) return 1;
    const GpsReadMode mode = o.last ? GpsReadMode::Last : o.name.empty() ? GpsReadMode::All : GpsReadMode::Named;
    std::unique_ptr<CSerCom> port;
    std::unique_ptr<TransferPort> transfer;
    std::unique_ptr<TransferEngine> engine;
    if (type->magellan) {
        auto nmea = std::make_unique<CNmea>(type->baud, 8, 1.0f, 0);
        transfer = std::make_unique<MagellanTransferPort>(*nmea);
        if (o.what == "routes")
            engine = std::make_unique<MagellanReadRoutes>(mode, o.name);
        else
            engine = std::make_unique<MagellanReadTracks>(mode, o.name);
        port = std::move(nmea);
    } else {
        auto garmin = std::make_unique<CGarmin>(type->baud, 8, 1.0f);
        transfer = std::make_unique<Gps100TransferPort>(*garmin, Gps100TransferPort::Mode::Packets);
        engine = std::make_unique<Gps100ReadRoutes>(mode, o.name, type->limits);
        port = std::move(garmin);
    }
    if (port->OpenPath(ArgPath(o.port), 2048, 256) != 1) {
        std::fprintf(stderr, "%s\n", port->ErrorMessage().c_str());
        return 1;
    }
    const bool ok = RunTransfer(*engine, *transfer, printStatus);
    port->Close();
    printEnd(*engine, ok);
    if (!ok) return 1;
    if (auto* r = dynamic_cast<MagellanReadRoutes*>(engine.get())) return storeRoutes(r->Routes(), session, outDir(o)) ? 0 : 1;
    if (auto* r = dynamic_cast<Gps100ReadRoutes*>(engine.get())) {
        if (r->Announced() > 0) std::printf("%s\n", FormatStr(1977, static_cast<long>(r->Received()), static_cast<long>(r->Announced())).c_str());
        return storeRoutes(r->Routes(), session, outDir(o)) ? 0 : 1;
    }
    auto* t = dynamic_cast<MagellanReadTracks*>(engine.get());
    return t && storeTracks(t->Tracks(), outDir(o)) ? 0 : 1;
}

int CmdGpsWrite(const Args& args) {
    Options o;
    const OldType* type = nullptr;
    if (!parse(args, true, o) || !(type = findType(o.type))) {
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
    const char user = type->limits.categories[5];
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        GpsUploadPoint p;
        p.type = wp.GetType();
        const bool hasCategory =
            p.type >= 1 && p.type <= 5 && type->limits.categories[static_cast<size_t>(p.type - 1)] != user;
        if (p.type == WP_AIRPORT && hasCategory && wp.GetIdent().empty()) {
            std::fprintf(stderr, "%s\n", FormatStr(1980, wp.GetName().c_str()).c_str());
            p.type = WP_USER;
        } else if (p.type != WP_REPORT && hasCategory && !wp.GetIdent().empty() && wp.GetCountry().empty()) {
            std::fprintf(stderr, "%s\n", FormatStr(1981, wp.GetName().c_str()).c_str());
            return 1;
        }
        p.name = transferName(wp, *type, climbs, descents);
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
    std::unique_ptr<CSerCom> port;
    std::unique_ptr<TransferPort> transfer;
    std::unique_ptr<TransferEngine> engine;
    if (type->magellan) {
        auto nmea = std::make_unique<CNmea>(type->baud, 8, 1.0f, 0);
        transfer = std::make_unique<MagellanTransferPort>(*nmea);
        engine = std::make_unique<MagellanWriteRoute>(points, number, type->limits.routeWaypoints);
        port = std::move(nmea);
    } else {
        auto garmin = std::make_unique<CGarmin>(type->baud, 8, 1.0f);
        transfer = std::make_unique<Gps100TransferPort>(*garmin, Gps100TransferPort::Mode::Answers);
        engine = std::make_unique<Gps100WriteRoute>(points, number, type->limits);
        port = std::move(garmin);
    }
    if (port->OpenPath(ArgPath(o.port), 2048, 256) != 1) {
        std::fprintf(stderr, "%s\n", port->ErrorMessage().c_str());
        return 1;
    }
    const bool ok = RunTransfer(*engine, *transfer, printStatus);
    port->Close();
    printEnd(*engine, ok);
    return ok ? 0 : 1;
}
