// gps-read and gps-write with a Magellan (routes, tracks) or a GPS 100
// (routes): the step engines of these receivers run without a window; what
// arrives is stored as the Garmin transfers store it, under the next free
// RouteNN.way / TrackNN.trk and never over an existing file.

#include <cstdio>
#include <string>

#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "gps/gps_types.h"
#include "gps/old_gps_transfer.h"
#include "gpsxfer/old_gps_upload.h"
#include "gpsxfer/received_store.h"
#include "platform/numtext.h"
#include "platform/string_table.h"
#include "shell/init_doc.h"

namespace {

// The status texts go to standard error, except the one line per point.
void show(const TransferAction& a) {
    if (a.kind == TransferAction::Kind::Status && a.text.rfind("Wegpunkt »", 0) != 0)
        std::fprintf(stderr, "%s\n", a.text.c_str());
}

// Opens the device, wraps it in a transfer port for the direction given and drives the engine to
// its end. On success OpenPath returns 1; any other value fails with the port's own message.
bool run(TransferEngine& engine, const OldGpsSetup& setup, bool upload, const std::string& device) {
    auto port = MakeOldGpsPort(setup, nullptr);
    if (port->OpenPath(device, 2048, 256) != 1) {
        std::fprintf(stderr, "%s\n", port->ErrorMessage().c_str());
        return false;
    }
    auto transfer = MakeOldGpsTransferPort(*port, setup, upload, nullptr);
    const bool ok = RunTransfer(engine, *transfer, show);
    // The port is closed whether or not the transfer succeeded; the engine's message is printed
    // only on failure.
    port->Close();
    if (!ok) std::fprintf(stderr, "%s\n", engine.Message().c_str());
    return ok;
}

}  // namespace

int OldGpsRead(const CGps& type, const std::string& what, const std::string& port, const std::string& name,
               bool last, const std::string& dir, CliSession& session) {
    const OldGpsSetup setup = OldGpsSetupFor(type);
    // Any value other than "routes" reads tracks.
    const GpsExchange exchange = what == "routes" ? GpsExchange::ReadRoutes : GpsExchange::ReadTracks;
    // Refused before the port is opened when the receiver type does not offer this exchange.
    if (!OldGpsOffers(setup, exchange)) {
        std::fprintf(stderr, "Der Empfängertyp »%s« speichert keine Aufzeichnungen.\n", type.m_strName.c_str());
        return 1;
    }
    // A name takes precedence over --last; with neither, all records are read.
    const GpsReadMode mode = !name.empty() ? GpsReadMode::Named : last ? GpsReadMode::Last : GpsReadMode::All;
    auto engine = MakeOldGpsEngine(setup, exchange, mode, name, false);
    if (!run(*engine, setup, false, port)) return 1;
    // The received-of-announced line appears only when the engine announced at least one record.
    if (OldGpsAnnounced(*engine) > 0)
        std::printf("%s\n", FormatStr(1977, static_cast<long>(OldGpsReceived(*engine)),
                                      static_cast<long>(OldGpsAnnounced(*engine)))
                                .c_str());
    std::vector<std::string> written;
    std::string error;
    bool ok = true;
    // Routes are stored with the altitude unit of the settings; tracks need no unit.
    if (OldGpsRoutes(*engine)) {
        const auto received = OldGpsReceivedRoutes(*engine);
        ok = StoreReceivedRoutes(received, dir, session.Settings().Units().m_nAltitude, written, error);
        // written is paired with received by index, so only the records actually stored are
        // listed.
        for (size_t i = 0; i < written.size(); ++i)
            std::printf("Route »%s« (%d Punkte): %s\n", received[i].name.c_str(),
                        static_cast<int>(received[i].points.size()), written[i].c_str());
    } else if (OldGpsTracks(*engine)) {
        const auto received = OldGpsReceivedTracks(*engine);
        ok = StoreReceivedTracks(received, dir, written, error);
        for (size_t i = 0; i < written.size(); ++i)
            std::printf("Aufzeichnung »%s« (%d Punkte): %s\n", received[i].name.c_str(),
                        static_cast<int>(received[i].points.size()), written[i].c_str());
    }
    // A storage error still lists the files written before it, then exits with 1.
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    return ok ? 0 : 1;
}

int OldGpsWrite(const CGps& type, const CWayDoc& route, const GarminRouteUpload& upload, const std::string& port) {
    const OldGpsSetup setup = OldGpsSetupFor(type);
    // The points come from the route as shaped by the upload settings, sent under upload.number.
    auto engine = MakeOldGpsUpload(setup, OldGpsUploadPoints(route, upload), upload.number);
    if (!run(*engine, setup, true, port)) return 1;
    std::printf("%s\n", engine->Message().c_str());
    return 0;
}
