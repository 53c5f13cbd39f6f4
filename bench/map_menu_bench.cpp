// The map's context menus near Frankfurt, the densest part of the demo data,
// with every demo region (locations and airspaces) active: collecting the
// candidates around the cursor and building the menu, as a right click does.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "airspace/airspace_regions_doc.h"
#include "locations/loc_startup.h"
#include "locations/quick_find.h"
#include "maps/map_doc.h"
#include "mapview/interactive_map.h"
#include "route/way_doc.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"

namespace {

// Sets up the demo data once: the location regions are loaded read-only and all activated, and the
// airspace regions are marked active under the same names as the location regions, so that both
// kinds of candidate are found near the cursor.
struct Scene {
    std::unique_ptr<CDocumentSet> docs;
    std::unique_ptr<CInteractiveMap> map;
    CWayDoc route;

    Scene() {
        docs = std::make_unique<CDocumentSet>(std::string(NAVORA_SOURCE_DIR) + "/demo/");
        CInitDoc& settings = docs->Init();
        CQuickFind& index = settings.QuickFind();
        index.SetReadOnly(true);
        LoadLocationDatabase(settings, docs->Loc());
        // One flag per region entry, all true, so every location region is active; the -1 is
        // passed through as given.
        std::vector<bool> all(index.Regions().Entries().size(), true);
        index.ApplyActivation(all, -1);
        std::vector<LocationRegionState> states;
        // The airspace regions take their active flags from this list of location region names,
        // each set to true.
        for (const RegionEntry& e : index.Regions().Entries()) states.emplace_back(e.name, true);
        settings.AirspaceRegions().ScanDirectory(settings.GetAirspaceDir());
        settings.AirspaceRegions().UpdateActiveFlags(states);
        InteractiveMapSources s;
        s.locations = &index;
        s.settings = &settings.Map();
        s.airspaces = &settings.AirspaceRegions();
        map = std::make_unique<CInteractiveMap>(s);
        // Egelsbach - Frankfurt am Main, the second active: its stations count.
        for (const char* name : {"Egelsbach", "Frankfurt am Main", "Mainz Finthen"}) {
            CLocation loc;
            // A name the index does not find is skipped, so the route can hold fewer than three
            // waypoints.
            if (index.FindLocationByName(name, loc)) route.Append(CWayPoint(loc));
        }
        route.SetActive(1);
        // The cursor is fixed before any benchmark runs, so every menu build gathers candidates
        // around the same position.
        map->SetCursorPosition(50.03, 8.57);
    }
};

// Built on first use and shared by both benchmarks, so the loading cost stays outside every timed
// loop.
Scene& scene() {
    static Scene s;
    return s;
}

// Each iteration builds the route menu for the three-point route. The counters are read after the
// loop, from what the map holds at that point.
void BM_RouteMenuNearFrankfurt(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        MapMenu menu = s.map->BuildRouteMenu(&s.route);
        benchmark::DoNotOptimize(menu);
    }
    state.counters["locations"] = static_cast<double>(s.map->Locations().size());
    state.counters["stations"] = static_cast<double>(s.map->Stations().size());
    state.counters["waypoints"] = static_cast<double>(s.map->WayPoints().size());
}
BENCHMARK(BM_RouteMenuNearFrankfurt)->Unit(benchmark::kMicrosecond);

// The same as the route menu, without a route: the counters report the locations and airspaces the
// map holds after the last build.
void BM_MapMenuNearFrankfurt(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        MapMenu menu = s.map->BuildMapMenu();
        benchmark::DoNotOptimize(menu);
    }
    state.counters["locations"] = static_cast<double>(s.map->Locations().size());
    state.counters["airspaces"] = static_cast<double>(s.map->Airspaces().size());
}
BENCHMARK(BM_MapMenuNearFrankfurt)->Unit(benchmark::kMicrosecond);

}  // namespace
