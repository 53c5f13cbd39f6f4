// navora-cli gps-read routes|tracks|waypoints and gps-write ROUTE.way: the
// transfers of the GPS dialogs without a window, on a serial line or USB.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/units.h"
#include "gps/garmin_transfer.h"
#include "gps/garmin_transfer_port.h"
#include "gps/garmin_usb.h"
#include "gps/gps_doc.h"
#include "gpsxfer/received_store.h"
#include "locations/loc_doc.h"
#include "platform/file_lock.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"

namespace {

// The position of a name is its index into the table from BuildGpsTypeTable. The settings store
// that index plus one, so the order must match the table.
const char* const kTypeNames[] = {"gps100-std", "gps100-avd", "portable", "panel", "magellan", "nmea"};

// what is the first positional argument: the kind to read for gps-read, or the route file for
// gps-write. ok turns false on any unknown argument.
struct TransferArgs {
    std::string what, type, port, name, out, region, route;
    bool usb = false, last = false, ok = true;
};

// reading enables --name, --last, --out and --region. For gps-write those options, and a second
// positional word, fall through to the error branch.
TransferArgs parse(const Args& args, bool reading) {
    TransferArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        const std::string& s = args[i];
        if (s == "--type" && hasValue) a.type = args[++i];
        else if (s == "--port" && hasValue) a.port = args[++i];
        else if (s == "--usb") a.usb = true;
        else if (reading && s == "--name" && hasValue) a.name = args[++i];
        else if (reading && s == "--last") a.last = true;
        else if (reading && s == "--out" && hasValue) a.out = args[++i];
        else if (reading && s == "--region" && hasValue) a.region = args[++i];
        else if (s.rfind("--", 0) != 0 && a.what.empty()) a.what = s;
        else {
            std::fprintf(stderr, "Unbekannte Angabe »%s«.\n", s.c_str());
            // Parsing goes on after an error, so every unknown argument is reported before the
            // caller returns 1.
            a.ok = false;
        }
    }
    return a;
}

// The receiver type to use: the one named, else the one of the settings.
// Null (after the message) when the type cannot exchange data here.
const CGps* chooseType(const std::string& name, const std::vector<CGps>& table, const CGpsDoc& settings) {
    int index = -1;
    if (name.empty()) {
        // The settings value is one-based and 0 means none is chosen. For example, m_nReceiverType
        // 3 gives table[2], which is "portable" by the order of kTypeNames, and 0 gives -1 and the
        // message.
        index = settings.m_nReceiverType - 1;
        if (index < 0 || index >= static_cast<int>(table.size())) {
            std::fprintf(stderr, "In den Einstellungen ist kein GPS gewählt; bitte --type angeben.\n");
            return nullptr;
        }
    } else {
        // Names are compared exactly, so case matters. The bound 6 is the length of kTypeNames.
        for (int i = 0; i < 6; ++i)
            if (name == kTypeNames[i]) index = i;
        // The table size is checked as well, in case the table has fewer entries than there are
        // names.
        if (index < 0 || index >= static_cast<int>(table.size())) {
            std::fprintf(stderr,
                         "Unbekannter Empfängertyp »%s« (portable, panel, gps100-std, gps100-avd, magellan, nmea).\n",
                         name.c_str());
            return nullptr;
        }
    }
    // The returned pointer points into the caller's table and is valid only while that vector
    // lives.
    const CGps& type = table[static_cast<size_t>(index)];
    if (type.m_nType == GPS_TYPE_NMEA) {
        std::fprintf(stderr, "Ein NMEA-0183-Empfänger sendet nur Positionen; Routen, Aufzeichnungen und Wegpunkte "
                             "tauscht Navora nur mit Garmin-Geräten aus.\n");
        return nullptr;
    }
    // Only Garmin types and the GPS100 and Magellan protocols get past this check.
    if (!type.IsGarmin() && type.m_nProtocol != GPS_PROTOCOL_GPS100 && type.m_nProtocol != GPS_PROTOCOL_MAGELLAN) {
        std::fprintf(stderr, "Übertragungen mit dem Empfängertyp »%s« sind in dieser Fassung noch nicht möglich.\n",
                     type.m_strName.c_str());
        return nullptr;
    }
    return &type;
}

// The status texts go to standard error, except the one line per point.
void show(const TransferAction& a) {
    // Only status actions are printed. Those beginning with "Wegpunkt »" are the per-point lines
    // and are dropped, and actions of other kinds print nothing.
    if (a.kind == TransferAction::Kind::Status && a.text.rfind("Wegpunkt »", 0) != 0)
        std::fprintf(stderr, "%s\n", a.text.c_str());
}

// Opens the port and runs the engine to its end.
bool run(GarminTransfer& engine, const CGps& type, const TransferArgs& a) {
    // Device selection works as in gps-info: a path, or a one-based number, with the last match
    // winning.
    if (a.usb) {
        if (type.m_nType != GPS_TYPE_GARMIN_PORTABLE) {
            std::fprintf(stderr, "Am USB gibt es nur Garmin-Geräte der Art »portable«.\n");
            return false;
        }
        std::unique_ptr<UsbBus> bus = MakeLibusbBus();
        if (!bus) {
            std::fprintf(stderr, "USB ist auf diesem Rechner nicht verfügbar.\n");
            return false;
        }
        const auto devices = bus->Enumerate();
        int index = -1;
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].path == a.port || std::to_string(i + 1) == a.port) index = static_cast<int>(i);
        if (index < 0) {
            std::fprintf(stderr, "Kein Garmin-Gerät »%s« am USB gefunden (%zu angeschlossen).\n", a.port.c_str(),
                         devices.size());
            return false;
        }
        CProtGarminLink1Usb link;
        link.SetUsbBus(bus.get());
        if (link.OpenUSB(index, 4096, 4096) != 1) {
            std::fprintf(stderr, "%s\n", link.ErrorMessage().c_str());
            return false;
        }
        // The USB port is built with the engine's UsbLastPid and is closed before the link it
        // wraps.
        GarminUsbTransferPort port(link, engine.UsbLastPid());
        const bool ok = RunTransfer(engine, port, show);
        port.Close();
        link.Close();
        return ok;
    }
    // A generic lambda serves both serial link classes and closes the link whatever the transfer
    // returns.
    auto serial = [&](auto& link, auto& port) {
        const bool ok = RunTransfer(engine, port, show);
        link.Close();
        return ok;
    };
    // The L002 protocol uses link 2, and every other type that reaches this point uses link 1.
    // linkKind must make the same choice.
    if (type.m_nProtocol == GPS_PROTOCOL_GARMIN_L002) {
        CProtGarminLink2 link;
        if (link.OpenPath(a.port, 4096, 4096) != 1) {
            std::fprintf(stderr, "%s\n", link.ErrorMessage().c_str());
            return false;
        }
        GarminLink2TransferPort port(link);
        return serial(link, port);
    }
    CProtGarminLink1 link;
    if (link.OpenPath(a.port, 4096, 4096) != 1) {
        std::fprintf(stderr, "%s\n", link.ErrorMessage().c_str());
        return false;
    }
    GarminLink1TransferPort port(link);
    return serial(link, port);
}

GarminLinkKind linkKind(const CGps& type, bool usb) {
    if (usb) return GarminLinkKind::Link1Usb;
    return type.m_nProtocol == GPS_PROTOCOL_GARMIN_L002 ? GarminLinkKind::Link2Serial : GarminLinkKind::Link1Serial;
}

bool portGiven(const TransferArgs& a) {
    if (!a.port.empty()) return true;
    std::fprintf(stderr, "Bitte die Schnittstelle mit --port angeben (z.B. /dev/ttyUSB0, mit --usb die Nummer des "
                         "Geräts).\n");
    return false;
}

// An empty directory means the program directory. Otherwise a slash is appended if it is missing,
// so "out" becomes "out/".
std::string dirWithSlash(std::string dir) {
    if (dir.empty()) return programDir();
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

// The arguments, the port and the session are checked before any device is opened. Non-Garmin
// types go to OldGpsRead, and Garmin types run one of three engines and then store what arrived.
int CmdGpsRead(const Args& args) {
    const TransferArgs a = parse(args, true);
    if (!a.ok) return 1;
    if (a.what != "routes" && a.what != "tracks" && a.what != "waypoints") {
        std::fputs("Aufruf: navora-cli gps-read routes|tracks|waypoints --type TYP --port GERÄT [--usb] "
                   "[--name NAME|--last] [--out VERZEICHNIS] [--region NAME]\n",
                   stderr);
        return 1;
    }
    if (!a.name.empty() && a.last) {
        std::fprintf(stderr, "--name und --last schließen einander aus.\n");
        return 1;
    }
    if (!portGiven(a)) return 1;
    CliSession session;
    if (!session.Open()) return 1;
    const std::vector<CGps> table = BuildGpsTypeTable();
    const CGps* type = chooseType(a.type, table, session.Settings().Gps());
    if (!type) return 1;
    // Older non-Garmin receivers exchange only routes and tracks, and only over a serial line.
    if (!type->IsGarmin()) {
        if (a.usb || a.what == "waypoints") {
            std::fprintf(stderr, "Mit dem Empfängertyp »%s« gibt es %s.\n", type->m_strName.c_str(),
                         a.usb ? "keine Übertragung über USB" : "keinen Austausch von Wegpunkten");
            return 1;
        }
        return OldGpsRead(*type, a.what, a.port, a.name, a.last, dirWithSlash(a.out), session);
    }
    const GarminLinkKind kind = linkKind(*type, a.usb);
    // --name selects the named mode, --last the last one, and otherwise everything is read.
    const GarminReadMode mode = !a.name.empty() ? GarminReadMode::Named
                                : a.last        ? GarminReadMode::Last
                                                : GarminReadMode::All;
    const std::string dir = dirWithSlash(a.out);
    std::vector<std::string> written;
    std::string error;

    if (a.what == "waypoints") {
        // The region is opened and locked before the receiver is asked, so
        // a busy or unreadable region costs no transfer.
        const std::string regionName = a.region.empty() ? session.Settings().GetRegionName() : a.region;
        // The region file is looked up regardless of case. If none is found, the exact-case path
        // is used, and the existence check below then reports the region as missing.
        const auto found = findNoCase(programDir(), regionName + ".krd");
        const std::string path = found ? *found : programDir() + regionName + ".krd";
        // The lock is held until the function returns, so it covers the transfer and the storing
        // of the waypoints.
        const FileLock lock(path);
        if (lock.Busy()) {
            std::fprintf(stderr, "Die Region »%s« wird gerade von einem anderen Programm bearbeitet.\n",
                         regionName.c_str());
            return 1;
        }
        CLocDoc& region = session.Loc();
        if (!fileExists(path)) {
            std::fprintf(stderr, "Die Region »%s« gibt es nicht.\n", regionName.c_str());
            return 1;
        }
        if (!region.OnOpenDocument(path, true)) return 1;
        GarminReadWaypoints engine(kind);
        if (!run(engine, *type, a)) {
            std::fprintf(stderr, "%s\n", engine.Message().c_str());
            return 1;
        }
        // added counts new locations and skipped counts those already in the region. Both are
        // filled by StoreReceivedWaypoints.
        int added = 0, skipped = 0;
        if (!StoreReceivedWaypoints(engine.Waypoints(), region, added, skipped, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("Wegpunkte aus dem GPS gelesen: %d, in »%s« aufgenommen: %d, schon vorhanden: %d\n",
                    static_cast<int>(engine.Waypoints().size()), regionName.c_str(), added, skipped);
        return 0;
    }

    if (a.what == "routes") {
        GarminReadRoutes engine(kind, mode, a.name);
        if (!run(engine, *type, a)) {
            std::fprintf(stderr, "%s\n", engine.Message().c_str());
            return 1;
        }
        // The received/announced line appears only when the receiver announced a point count.
        if (engine.Announced() > 0)
            std::printf("%d von %d Punkten empfangen.\n", engine.Received(), engine.Announced());
        // Routes are stored with the altitude unit of the settings. Files written before a failure
        // are still listed below.
        const bool ok = StoreReceivedRoutes(engine.Routes(), dir, session.Settings().Units().m_nAltitude, written, error);
        // written[i] is paired with engine.Routes()[i], so this relies on the files being written
        // in route order.
        for (size_t i = 0; i < written.size(); ++i)
            std::printf("Route »%s« (%d Punkte): %s\n", engine.Routes()[i].name.c_str(),
                        static_cast<int>(engine.Routes()[i].points.size()), written[i].c_str());
        if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
        return ok ? 0 : 1;
    }

    // A type with no track memory is refused before the receiver is contacted.
    if (type->m_nTrack <= 0) {
        std::fprintf(stderr, "Der Empfängertyp »%s« speichert keine Aufzeichnungen.\n", type->m_strName.c_str());
        return 1;
    }
    GarminReadTracks engine(kind, mode, a.name);
    if (!run(engine, *type, a)) {
        std::fprintf(stderr, "%s\n", engine.Message().c_str());
        return 1;
    }
    if (engine.Announced() > 0) std::printf("%d von %d Punkten empfangen.\n", engine.Received(), engine.Announced());
    const bool ok = StoreReceivedTracks(engine.Tracks(), dir, written, error);
    for (size_t i = 0; i < written.size(); ++i)
        std::printf("Aufzeichnung »%s« (%d Punkte): %s\n", engine.Tracks()[i].name.c_str(),
                    static_cast<int>(engine.Tracks()[i].points.size()), written[i].c_str());
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    return ok ? 0 : 1;
}

int CmdGpsWrite(const Args& args) {
    const TransferArgs a = parse(args, false);
    if (!a.ok) return 1;
    if (a.what.empty()) {
        std::fputs("Aufruf: navora-cli gps-write STRECKE.way --type TYP --port GERÄT [--usb]\n", stderr);
        return 1;
    }
    if (!portGiven(a)) return 1;
    CliSession session;
    if (!session.Open()) return 1;
    const std::vector<CGps> table = BuildGpsTypeTable();
    const CGps* type = chooseType(a.type, table, session.Settings().Gps());
    if (!type) return 1;
    CWayDoc route;
    // The positional argument is the route file. Reading it reports its own errors.
    if (!ReadRouteForTool(ArgPath(a.what), route)) return 1;
    GarminRouteUpload upload;
    std::vector<std::string> notes;
    std::string error;
    // The route name starts from the last route name kept in the settings.
    std::string nameField = session.Settings().Gps().GetLastRoute();
    if (!PrepareRouteUpload(route, *type, false, nameField, upload, notes, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Notes are warnings from preparing the upload and do not stop it.
    for (const auto& n : notes) std::fprintf(stderr, "%s\n", n.c_str());
    if (!type->IsGarmin()) {
        if (a.usb) {
            std::fprintf(stderr, "Mit dem Empfängertyp »%s« gibt es keine Übertragung über USB.\n",
                         type->m_strName.c_str());
            return 1;
        }
        // Non-Garmin types send the prepared upload through OldGpsWrite on a serial port only.
        return OldGpsWrite(*type, route, upload, a.port);
    }
    GarminWriteRoute engine(linkKind(*type, a.usb), upload);
    if (!run(engine, *type, a)) {
        std::fprintf(stderr, "%s\n", engine.Message().c_str());
        return 1;
    }
    // For example, 30 prepared points with 5 left out report 25 sent waypoints. engine.Sent()
    // counts data records instead.
    const int sent = static_cast<int>(upload.points.size()) - engine.LeftOut();
    const std::string header = GarminWriteRoute::HeaderText(engine.Capabilities().m_nRteHeader, upload);
    // If the header text is empty, the route number is shown in its place.
    std::printf("Route »%s« gesendet: %d Wegpunkte, %d Datensätze\n",
                header.empty() ? std::to_string(upload.number).c_str() : header.c_str(), sent, engine.Sent());
    // Points left out only add a warning line; the exit code stays 0.
    if (engine.LeftOut() > 0) std::printf("Zu viele Wegpunkte! %d nicht gesendet.\n", engine.LeftOut());
    return 0;
}
