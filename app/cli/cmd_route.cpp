// Route files: building a route from locations of the active regions, and
// listing a route file. Nothing is asked; a listed file is never written
// (older versions are converted in memory only).

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "aircraft/plane_doc.h"
#include "aircraft/plane_file.h"
#include "shell/init_doc.h"
#include "core/units.h"
#include "locations/loc_doc.h"
#include "locations/loc_startup.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "route/route_options.h"
#include "route/route_strings.h"
#include "route/way_doc.h"
#include "route/way_dump.h"
#include "route/way_lookup.h"
#include "shell/app_globals.h"

namespace {

constexpr const char* kUsage =
    "Aufruf: navora-cli route new AUSGABE.way ORT1 ORT2 ... [--alt FUSS] [--alternate ORT]...\n"
    "        navora-cli route DATEI.way\n"
    "        navora-cli route options DATEI.way [+|-]NAME... [--out AUSGABE.way]\n"
    "        NAME: reversed, climb-descent, safe-altitude, semicircle, great-circle, autoroute\n";
// Upper bound for --alt; values from 0 to this are accepted.
constexpr long long kMaxAltitudeFeet = 60000;

int usage() {
    std::fputs(kUsage, stderr);
    return 1;
}

// The version named by a file's header magic; 0 when unreadable or unknown.
int fileVersion(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Zeroed so that a magic shorter than the buffer ends in a zero byte. A file shorter than
    // kHeaderSize fails the read and gives 0.
    char magic[CWayDoc::kHeaderSize] = {};
    if (!in.read(magic, sizeof magic)) return 0;
    // The magic text runs up to its first zero byte, within a fixed length limit, and is mapped to
    // a version number.
    return CWayDoc::VersionOfMagic(std::string(magic, strnlen(magic, 14)));
}

int newRoute(const Args& args) {
    std::string out;
    std::vector<std::string> names;
    std::vector<std::string> alternates;
    std::optional<long long> altitude;
    for (size_t i = 0; i < args.size(); ++i) {
        // Without a following value, "--alt" or "--alternate" falls to the "--" branch and ends in
        // usage().
        if (args[i] == "--alt" && i + 1 < args.size()) {
            altitude = parseInteger(args[++i]);
            if (!altitude || *altitude < 0 || *altitude > kMaxAltitudeFeet) {
                std::fprintf(stderr, "Die Flughöhe muss eine ganze Zahl von 0 bis %lld Fuß sein.\n", kMaxAltitudeFeet);
                return 1;
            }
        } else if (args[i] == "--alternate" && i + 1 < args.size()) {
            alternates.push_back(args[++i]);
        } else if (args[i].rfind("--", 0) == 0) {
            return usage();
        } else if (out.empty()) {
            out = ArgPath(args[i]);
        } else {
            names.push_back(args[i]);
        }
    }
    // At most two alternates are accepted.
    if (out.empty() || names.empty() || alternates.size() > 2) return usage();

    CliSession session;
    if (!session.Open()) return 1;
    session.LoadIndex();
    // Every name is looked up before anything is written.
    auto lookUp = [&session](const std::string& text, CWayPoint& wp, int32_t planned) {
        // Resolves a typed name through the location index. On success the waypoint gets the
        // shared planned altitude in feet; on failure the not-in-database text is printed.
        CLocation loc;
        if (!FindLocationForRoute(session.Index(), text, loc)) {
            std::fprintf(stderr, "%s\n", FormatStr(kStrNotInDatabase, text.c_str()).c_str());
            return false;
        }
        wp = CWayPoint(loc);
        wp.SetPlannedAltitude(planned);
        wp.SetAltitudeUnit(DIM_FEET);
        return true;
    };
    // Without --alt every waypoint carries NOVALUE_ALTITUDE.
    const int32_t planned = altitude ? static_cast<int32_t>(*altitude) : NOVALUE_ALTITUDE;
    CWayDoc route;
    session.Connect(route);
    for (const std::string& name : names) {
        CWayPoint wp;
        if (!lookUp(name, wp, planned)) return 1;
        route.Append(wp);
    }
    if (!alternates.empty()) {
        // The option is switched on before the alternates are placed. They are numbered 1 and 2 in
        // the order given.
        route.SetOption(RTE_ALTERNATES, true);
        for (size_t i = 0; i < alternates.size(); ++i) {
            CWayPoint wp;
            if (!lookUp(alternates[i], wp, planned)) return 1;
            route.SetAlternate(static_cast<int>(i) + 1, wp);
        }
    }
    // The departure becomes the active waypoint of the new route.
    route.SetActive(0);
    if (!route.OnSaveDocument(out)) return 1;
    std::printf("%s: %d Wegpunkte\n", baseName(out).c_str(), route.GetCount());
    return 0;
}

int printRoute(const std::string& path) {
    if (!fileExists(path)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden.\n", path.c_str());
        return 1;
    }
    CliSession session;
    if (!session.Open()) return 1;
    // The oldest versions take their names from the location database.
    const int version = fileVersion(path);
    // Any other version, including 0 for an unreadable header, is read without the location index.
    if (version == 1 || version == 2) session.LoadIndex();
    CWayDoc route;
    session.Connect(route);
    if (!ReadRouteForTool(path, route)) return 1;
    // The file itself is not written; only the lines of DumpRoute are printed.
    for (const std::string& line : DumpRoute(route)) std::printf("%s\n", line.c_str());
    return 0;
}

// One switch of the command line: +NAME sets the option, -NAME clears it,
// NAME alone inverts it as the menu does.
struct OptionChange {
    const RouteOptionCommand* command = nullptr;
    int wanted = -1;  // 1 set, 0 clear, -1 invert
};

// The aircraft database of the program directory with the current aircraft
// of the settings; without a readable database there is no aircraft (the
// reason goes to standard error).
void loadAircraft(CliSession& session) {
    PlaneFileContents contents;
    const std::string path = session.Settings().GetPlanesPath();
    // A missing database leaves the aircraft unloaded without a message; only a failed read prints
    // its reason.
    if (!fileExists(path)) return;
    if (const PlaneReadResult result = ReadPlaneFile(path, contents); result != PlaneReadResult::Ok) {
        std::fprintf(stderr, "%s\n", PlaneReadMessage(result, path, contents.problem).c_str());
        return;
    }
    CPlaneDoc& planes = session.Documents().Plane();
    // The copied planes select the aircraft named in the settings. The modified flag is cleared,
    // so the copy does not count as a change.
    planes.CopyFrom(contents.planes);
    planes.SelectByName(session.Settings().GetPlaneName());
    planes.SetModifiedFlag(false);
}

int routeOptions(const Args& args) {
    std::string path;
    std::string out;
    std::vector<OptionChange> changes;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--out") {
            // --out may appear only once and needs a value.
            if (i + 1 >= args.size() || !out.empty()) return usage();
            out = ArgPath(args[++i]);
        } else if (path.empty() && !a.empty() && a[0] != '+' && a[0] != '-') {
            path = ArgPath(a);
        } else {
            OptionChange change;
            std::string name = a;
            if (!name.empty() && (name[0] == '+' || name[0] == '-')) {
                change.wanted = name[0] == '+' ? 1 : 0;
                name.erase(0, 1);
            }
            // Unknown names stop the run before any session is opened.
            change.command = FindRouteOptionCommand(name);
            if (!change.command) {
                std::fprintf(stderr,
                             "Unbekannter Schalter »%s«. Möglich sind: reversed, climb-descent, safe-altitude, "
                             "semicircle, great-circle, autoroute.\n",
                             a.c_str());
                return 1;
            }
            changes.push_back(change);
        }
    }
    if (path.empty() || changes.empty()) return usage();
    if (!fileExists(path)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden.\n", path.c_str());
        return 1;
    }

    CliSession session;
    if (!session.Open()) return 1;
    session.LoadIndex();
    loadAircraft(session);
    CWayDoc route;
    session.Connect(route);
    if (!ReadRouteForTool(path, route)) return 1;
    // Applied left to right; a switch that is already as wanted does nothing.
    for (const OptionChange& change : changes) {
        // Example: "+reversed" on a route already reversed gives set == true and wanted == 1, so
        // it is skipped. A bare "reversed" always toggles.
        const bool set = route.HasOption(change.command->option);
        if (change.wanted >= 0 && set == (change.wanted == 1)) continue;
        // A disabled switch aborts before saving, so earlier switches in the same call are not
        // written either. The reason is "no areas" for safe-altitude on a route with more than one
        // point; otherwise "fewer than two waypoints".
        if (!RouteOptionState(route, change.command->id).enabled) {
            std::fprintf(stderr, "Der Schalter »%s« ist für diese Flugstrecke nicht verfügbar%s.\n",
                         change.command->name,
                         change.command->option == RTE_SAFE_ALTITUDE && route.GetCount() > 1
                             ? " (keine Gebiete mit Höhenangaben)"
                             : " (weniger als zwei Wegpunkte)");
            return 1;
        }
        RunRouteOptionCommand(route, change.command->id, false);
    }
    // Without --out the route file is overwritten.
    const std::string target = out.empty() ? path : out;
    if (!route.OnSaveDocument(target)) return 1;
    std::printf("%s: %d Wegpunkte, Optionen: %s\n", baseName(target).c_str(), route.GetCount(),
                RouteOptionNames(route.GetOptions()).c_str());
    return 0;
}

}  // namespace

int CmdRoute(const Args& args) {
    if (args.empty()) return usage();
    // A first argument of "new" or "options" selects a subcommand; anything else must be a single
    // route file to list.
    if (args[0] == "new") return newRoute(Args(args.begin() + 1, args.end()));
    if (args[0] == "options") return routeOptions(Args(args.begin() + 1, args.end()));
    if (args.size() != 1) return usage();
    return printRoute(ArgPath(args[0]));
}
