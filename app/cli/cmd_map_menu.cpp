// navora-cli map-menu: the context menu the route window offers at a
// position, built by the same model as the window, and optionally one of its
// commands carried out on the route (the "Wegpunkt" dialog confirmed as
// proposed), which is then saved.

#include <cstdio>
#include <optional>
#include <string>

#include "airspace/airspace_regions_doc.h"
#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/units.h"
#include "mapview/interactive_map.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"

namespace {

// Prints the call syntax and returns 2, so a malformed command line exits with 2, while a rejected
// value or a failed step exits with 1.
int usage() {
    std::fputs(
        "Aufruf: navora-cli map-menu STRECKE.way --at BREITE LÄNGE [--map] [--new] [--active N]\n"
        "       [--do BEFEHL] [--out AUSGABE.way]\n",
        stderr);
    return 2;
}

// Confirms every dialog as it opens: the waypoint with its proposed
// altitude. The location and airspace editors are not offered here.
class ConfirmingDialogs : public MapEditDialogs {
public:
    // The waypoint is accepted unchanged, so it goes into the route as the map model proposed it.
    // The location editor is declined by returning false, and the airspace editor does nothing.
    bool EditWayPoint(CWayPoint&) override { return true; }
    bool EditLocation(CLocation&) override { return false; }
    void EditAirspace(CAirspace&, CWayDoc*) override {}
};

// Walks the menu tree recursively, indenting two spaces per depth. Submenus end in " >",
// separators print as "----", and disabled entries get " [aus]". A command shows its id
// right-aligned in five columns. Example: an enabled, checked command 42 "Foo" at depth 1 prints "
// 42 [x] Foo".
void printEntries(const std::vector<MapMenuEntry>& entries, int depth) {
    for (const MapMenuEntry& e : entries) {
        const std::string indent(static_cast<size_t>(depth) * 2, ' ');
        const char* state = e.enabled ? "" : " [aus]";
        switch (e.kind) {
            case MapMenuEntry::Kind::Submenu:
                std::printf("%s%s >%s\n", indent.c_str(), e.text.c_str(), state);
                printEntries(e.items, depth + 1);
                break;
            case MapMenuEntry::Kind::Separator:
                std::printf("%s----\n", indent.c_str());
                break;
            case MapMenuEntry::Kind::Command:
                std::printf("%s%5d %s%s%s\n", indent.c_str(), e.id,
                            e.checkable ? (e.checked ? "[x] " : "[ ] ") : "", e.text.c_str(), state);
                break;
        }
    }
}

// Only checks that the id falls in one of two ranges. The first runs from ID_MAP_INSERT_PLAIN to
// ID_MAP_ALTITUDE_PLAIN inclusive. The second covers the submenu ids, from ID_MAP_INSERT_FIRST up
// to but not including ID_MAP_ALTITUDE_FIRST + kSubmenuSize. Whether the id is really in the built
// menu and enabled is left to OnCommand.
bool isRouteCommand(int id) {
    return (id >= ID_MAP_INSERT_PLAIN && id <= ID_MAP_ALTITUDE_PLAIN) ||
           (id >= ID_MAP_INSERT_FIRST && id < ID_MAP_ALTITUDE_FIRST + CInteractiveMap::kSubmenuSize);
}

}  // namespace

int CmdMapMenu(const Args& args) {
    std::string path, out;
    std::optional<double> lat, lon;
    bool mapMenu = false, fresh = false;
    std::optional<long long> active, command;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The count of arguments after this one. An option that lacks its values does not match
        // its branch and ends in usage(); for example, a trailing "--at 50" has left == 1.
        const size_t left = args.size() - i - 1;
        if (a == "--at" && left >= 2) {
            lat = parseDouble(args[i + 1]);
            lon = parseDouble(args[i + 2]);
            // Both coordinates are checked together, and a bad one stops the run before any
            // session is opened.
            if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) {
                std::fprintf(stderr,
                             "»%s %s« ist keine Position (Breite -90 bis 90, Länge -180 bis 180 Grad).\n",
                             args[i + 1].c_str(), args[i + 2].c_str());
                return 1;
            }
            i += 2;
        } else if (a == "--map") {
            mapMenu = true;
        } else if (a == "--new") {
            fresh = true;
        } else if ((a == "--active" || a == "--do") && left >= 1) {
            const std::optional<long long> n = parseInteger(args[++i]);
            // Both numbers must be at least 1. Only --active is capped here (at kMaxWayPoints);
            // the --do number is checked later by isRouteCommand.
            if (!n || *n < 1 || (a == "--active" && *n > CWayDoc::kMaxWayPoints)) {
                std::fprintf(stderr, "»%s« ist hier nicht erlaubt (%s).\n", args[i].c_str(),
                             a == "--active" ? "Wegpunktnummer 1, 2, ..." : "Befehlsnummer aus dem Menü");
                return 1;
            }
            (a == "--active" ? active : command) = n;
        } else if (a == "--out" && left >= 1) {
            out = ArgPath(args[++i]);
        } else if (path.empty() && a.rfind("--", 0) != 0) {
            path = ArgPath(a);
        } else {
            return usage();
        }
    }
    // lat and lon are always set together, so checking lat alone is enough to know --at was given.
    if (path.empty() || !lat) return usage();
    // With --new a missing file is allowed; an existing file is then not read either (see the
    // ReadRouteForTool guard below), so the route starts empty.
    if (!fresh && !fileExists(path)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden (eine neue Flugstrecke mit --new).\n",
                     path.c_str());
        return 1;
    }
    // Rejected before the session opens, since a --map command cannot change the route that would
    // then be saved.
    if (command && mapMenu) {
        std::fputs(
            "Befehle der Karte (--map) ändern die Flugstrecke nicht; --do gilt nur für das Menü der "
            "Flugstrecke.\n",
            stderr);
        return 1;
    }

    CliSession session;
    if (!session.Open()) return 1;
    session.LoadIndex();
    CWayDoc route;
    session.Connect(route);
    if (!fresh && !ReadRouteForTool(path, route)) return 1;
    if (active) {
        // --active is 1-based and checked against the loaded route, then stored 0-based; for
        // example, --active 3 on a five-point route gives SetActive(2).
        if (*active > route.GetCount()) {
            std::fprintf(stderr, "Die Flugstrecke hat keinen Wegpunkt %lld (sie hat %d).\n", *active,
                         route.GetCount());
            return 1;
        }
        route.SetActive(static_cast<int>(*active - 1));
    }

    CInitDoc& settings = session.Settings();
    CAirspaceRegionsDoc& regions = settings.AirspaceRegions();
    // The prompt is handed to the regions first, so that the scan or the path repair that follows
    // uses it. An empty region list is filled from the airspace directory; an existing one has its
    // paths repaired against that directory.
    regions.SetPrompt(settings.GetPrompt());
    if (regions.m_Regions.empty())
        regions.ScanDirectory(settings.GetAirspaceDir());
    else
        regions.RepairPaths(settings.GetAirspaceDir());

    // The sources hold pointers into the session and its settings, which must outlive the map
    // built from them.
    InteractiveMapSources sources;
    sources.locations = &session.Index();
    sources.settings = &settings.Map();
    sources.airspaces = &regions;
    sources.grids = &session.Documents().ElevArray();
    sources.altitudeUnit = settings.Units().m_nAltitude;
    ConfirmingDialogs dialogs;
    CInteractiveMap map(sources, &dialogs);
    // The cursor is set first because the menu is built for the cursor position.
    map.SetCursorPosition(*lat, *lon);
    const MapMenu menu = mapMenu ? map.BuildMapMenu() : map.BuildRouteMenu(&route);
    static const char* const kResources[] = {"", "MapSelect", "", "WaySelect2", "", "", "", "", "WaySelect4"};
    // The header names the menu by menu.resource, used as an index into kResources, and prints the
    // cursor position.
    std::printf("Menü %s bei %s\n", kResources[menu.resource], map.CursorPosition().Format(1).c_str());
    printEntries(menu.entries, 1);
    // Without --do the run only lists the menu; nothing is written.
    if (!command) return 0;

    const int id = static_cast<int>(*command);
    if (!isRouteCommand(id)) {
        std::fprintf(stderr, "%d ist kein Befehl des Menüs der Flugstrecke.\n", id);
        return 1;
    }
    // The command runs through ConfirmingDialogs. A false result exits with 1 before anything is
    // saved.
    if (!map.OnCommand(id)) {
        std::fprintf(stderr,
                     "Der Befehl %d ändert hier nichts (nicht im Menü, gesperrt oder ohne Wirkung).\n", id);
        return 1;
    }
    // Without --out the input route file is overwritten.
    const std::string target = out.empty() ? path : out;
    if (!route.OnSaveDocument(target)) return 1;
    // The active waypoint is printed 1-based. Each line below shows the number, the shown text
    // padded to 17 columns, the planned altitude and the formatted position.
    std::printf("%s: %d Wegpunkte, aktiv %d\n", baseName(target).c_str(), route.GetCount(),
                route.GetActive() + 1);
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        std::printf("%2d %-17s %6d %s\n", i + 1, wp.ShownText().c_str(), wp.GetPlannedAltitude(),
                    wp.Format(1).c_str());
    }
    return 0;
}
