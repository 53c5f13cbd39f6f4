// gps-read and gps-write with a Magellan (routes, tracks) or a GPS 100
// (routes): the step engines of these receivers run without a window; what
// arrives is stored as the Garmin transfers store it, under the next free
// RouteNN.way / TrackNN.trk and never over an existing file.

#include <cstdio>
#include <string>

#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/units.h"
#include "gps/gps_types.h"
#include "gps/old_gps_transfer.h"
#include "gpsxfer/received_store.h"
#include "platform/numtext.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"

namespace {

// The status texts go to standard error, except the one line per point.
void show(const TransferAction& a) {
    if (a.kind == TransferAction::Kind::Status && a.text.rfind("Wegpunkt »", 0) != 0)
        std::fprintf(stderr, "%s\n", a.text.c_str());
}

bool run(TransferEngine& engine, const OldGpsSetup& setup, bool upload, const std::string& device) {
    auto port = MakeOldGpsPort(setup, nullptr);
    if (port->OpenPath(device, 2048, 256) != 1) {
        std::fprintf(stderr, "%s\n", port->ErrorMessage().c_str());
        return false;
    }
    auto transfer = MakeOldGpsTransferPort(*port, setup, upload, nullptr);
    const bool ok = RunTransfer(engine, *transfer, show);
    port->Close();
    if (!ok) std::fprintf(stderr, "%s\n", engine.Message().c_str());
    return ok;
}

std::vector<GarminReceivedRoute> asGarmin(const std::vector<GpsReceivedRoute>& routes) {
    std::vector<GarminReceivedRoute> out;
    for (const auto& r : routes) out.push_back({r.number, r.name, r.points});
    return out;
}

// Track points with their time of day as a time on one day: a time that
// goes back passes midnight.
std::vector<GarminReceivedTrack> asGarmin(const std::vector<GpsReceivedTrack>& tracks) {
    std::vector<GarminReceivedTrack> out;
    for (const auto& t : tracks) {
        GarminReceivedTrack g;
        g.number = t.number;
        g.name = t.name;
        uint32_t day = 0;
        std::optional<int32_t> previous;
        for (const auto& p : t.points) {
            GarminTrackPoint q;
            q.lat = p.lat;
            q.lon = p.lon;
            if (p.altitudeFt) q.altitudeFt = *p.altitudeFt;
            if (p.secondsOfDay) {
                if (previous && *p.secondsOfDay < *previous) day += 86400;
                previous = p.secondsOfDay;
                q.garminTime = day + static_cast<uint32_t>(*p.secondsOfDay);
            }
            q.newSegment = p.newSegment;
            g.points.push_back(q);
        }
        out.push_back(std::move(g));
    }
    return out;
}

}  // namespace

int OldGpsRead(const CGps& type, const std::string& what, const std::string& port, const std::string& name,
               bool last, const std::string& dir, CliSession& session) {
    const OldGpsSetup setup = OldGpsSetupFor(type);
    const GpsExchange exchange = what == "routes" ? GpsExchange::ReadRoutes : GpsExchange::ReadTracks;
    if (!OldGpsOffers(setup, exchange)) {
        std::fprintf(stderr, "Der Empfängertyp »%s« speichert keine Aufzeichnungen.\n", type.m_strName.c_str());
        return 1;
    }
    const GpsReadMode mode = !name.empty() ? GpsReadMode::Named : last ? GpsReadMode::Last : GpsReadMode::All;
    auto engine = MakeOldGpsEngine(setup, exchange, mode, name, false);
    if (!run(*engine, setup, false, port)) return 1;
    if (OldGpsAnnounced(*engine) > 0)
        std::printf("%s\n", FormatStr(1977, static_cast<long>(OldGpsReceived(*engine)),
                                      static_cast<long>(OldGpsAnnounced(*engine)))
                                .c_str());
    std::vector<std::string> written;
    std::string error;
    bool ok = true;
    if (const auto* routes = OldGpsRoutes(*engine)) {
        const auto received = asGarmin(*routes);
        ok = StoreReceivedRoutes(received, dir, session.Settings().Units().m_nAltitude, written, error);
        for (size_t i = 0; i < written.size(); ++i)
            std::printf("Route »%s« (%d Punkte): %s\n", received[i].name.c_str(),
                        static_cast<int>(received[i].points.size()), written[i].c_str());
    } else if (const auto* tracks = OldGpsTracks(*engine)) {
        const auto received = asGarmin(*tracks);
        ok = StoreReceivedTracks(received, dir, written, error);
        for (size_t i = 0; i < written.size(); ++i)
            std::printf("Aufzeichnung »%s« (%d Punkte): %s\n", received[i].name.c_str(),
                        static_cast<int>(received[i].points.size()), written[i].c_str());
    }
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    return ok ? 0 : 1;
}

int OldGpsWrite(const CGps& type, const CWayDoc& route, const std::vector<std::string>& names,
                const std::vector<int>& types, int number, const std::string& port) {
    const OldGpsSetup setup = OldGpsSetupFor(type);
    std::vector<GpsUploadPoint> points;
    for (int i = 0; i < route.GetCount() && static_cast<size_t>(i) < names.size(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        GpsUploadPoint p;
        p.name = names[static_cast<size_t>(i)];
        p.type = types[static_cast<size_t>(i)];
        p.ident = p.type == WP_USER ? std::string() : wp.GetIdent();
        p.country = wp.GetCountry();
        p.lat = wp.m_dLat;
        p.lon = wp.m_dLon;
        if (const auto e = wp.GetElevation())
            p.altitudeFt = static_cast<int32_t>(floorHalf(ConvertLength(*e, wp.GetElevationUnit(), DIM_FEET)));
        points.push_back(p);
    }
    auto engine = MakeOldGpsUpload(setup, points, number);
    if (!run(*engine, setup, true, port)) return 1;
    std::printf("%s\n", engine->Message().c_str());
    return 0;
}
