// The switches of "Berechnen" on a 100-leg route, each switched on and off
// again per iteration, and auto-routing over a location database of
// European size (50,000 locations in 30 regions, as in the locations
// benchmark) on a 12-leg route across it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "aircraft/plane.h"
#include "locations/loc_doc.h"
#include "locations/location_types.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "route/route_calc.h"
#include "route/route_options.h"
#include "route/route_transforms.h"
#include "route/terrain_source.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"

namespace {

constexpr int kRegions = 30;
constexpr int kLocations = 50000;

// A linear congruential step that updates the caller's state in place and drops the low 8 bits.
// With the fixed seed used below, every run writes the same database.
unsigned nextRandom(unsigned& s) {
    s = s * 1103515245u + 12345u;
    return s >> 8;
}

// Draws 0..99 and maps it to a type share: 10 airports, 3 VORs, 5 NDBs, 15 reporting points, 50
// intersections and 17 user points per hundred.
int randomType(unsigned& s) {
    const unsigned r = nextRandom(s) % 100;
    if (r < 10) return WP_AIRPORT;
    if (r < 13) return WP_VOR;
    if (r < 18) return WP_NDB;
    if (r < 33) return WP_REPORT;
    if (r < 83) return WP_INTERSECTION;
    return WP_USER;
}

// Terrain with areas on every leg and a gently rising grid.
class BenchTerrain : public TerrainSource {
public:
    bool HasElevationAreas() const override { return true; }
    std::optional<long> HighestCrossingFeet(const CLatLon& a, const CLatLon& b) const override {
        // The crossing height depends only on the integer part of the two longitudes added
        // together. For example, 7.0 and 9.5 give 16, and 1500 + 100 * 16 = 3100 ft.
        return static_cast<long>(1500 + 100 * (static_cast<int>(a.m_dLon + b.m_dLon) % 20));
    }
    std::optional<int> GridElevationMetres(const CLatLon& p) const override {
        // The absolute sine keeps the grid between 200 and 250 m.
        return static_cast<int>(200 + 50 * std::fabs(std::sin(p.m_dLat * 7.0 + p.m_dLon * 3.0)));
    }
};

CPlane benchPlane() {
    CPlane p;
    p.m_strName = "D-EBNC";
    p.m_fCruiseSpeed = 110;
    p.m_fClimbSpeed = 75;
    p.m_fClimbRate = 600;
    p.m_fDescentSpeed = 120;
    p.m_fDescentRate = -500;
    return p;
}

// A function-local static, so the pointer returned by the lambda in connectRoute stays valid for
// the whole run.
const CPlane& plane() {
    static const CPlane p = benchPlane();
    return p;
}

const BenchTerrain& terrain() {
    static const BenchTerrain t;
    return t;
}

// Both getters are passed as lambdas, so the transforms fetch the plane and the terrain when they
// need them, not at connection time.
void connectRoute(CWayDoc& route) {
    ConnectRouteTransforms(
        route, [] { return &plane(); }, [] { return static_cast<const TerrainSource*>(&terrain()); });
}

// 101 waypoints from 48N 2E towards the north-east, legs of about 25 NM
// (one of 1200 NM for the great-circle points), altitudes from 2000 to
// 7500 ft in turn.
void buildRoute(CWayDoc& route) {
    for (int i = 0; i <= 100; ++i) {
        CLocation loc(strFormat("WP%03d", i), 1, LOC_MIN_1000);
        // The first 50 points step 0.2 degrees north and 0.4 degrees east. WP049 ends at 57.8N
        // 21.6E, and WP050 starts again at 68.0N 22.0E, which makes the one long leg.
        const double east = i < 50 ? i * 0.4 : 20.0 + (i - 50) * 0.4;
        loc.Set(48.0 + (i % 50) * 0.2 + (i >= 50 ? 20.0 : 0.0), 2.0 + east);
        CWayPoint wp(loc);
        // i % 3 gives 0, 1 or 2, which select 2000, 7500 or 4500 ft.
        wp.SetPlannedAltitude(i % 3 == 0 ? 2000 : (i % 3 == 1 ? 7500 : 4500));
        wp.SetAltitudeUnit(DIM_FEET);
        route.Append(wp);
    }
    FillWayPointsForPlane(route, plane());
}

void BM_SwitchOnAndOff(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    CWayDoc route;
    connectRoute(route);
    buildRoute(route);
    for (auto _ : state) {
        RunRouteOptionCommand(route, id, false);
        RunRouteOptionCommand(route, id, false);
        benchmark::DoNotOptimize(route.GetCount());
    }
    state.SetLabel(FindRouteOptionCommand(id)->name);
}
// Registers one benchmark for each command id from 32792 to 32796, five in all. Each is labelled
// with the command's name.
BENCHMARK(BM_SwitchOnAndOff)->DenseRange(32792, 32796)->Unit(benchmark::kMicrosecond);

// ---- auto-routing over the database ------------------------------------------------------------

struct DataSet {
    std::string dir;
    DataSet() {
        // The process id keeps parallel runs apart. The trailing slash is needed because file
        // names are appended directly.
        dir = (std::filesystem::temp_directory_path() / ("navora-autoroute-" + std::to_string(::getpid()))).string() +
              "/";
        std::filesystem::create_directories(dir);
        unsigned s = 4711;
        CInitDoc settings(dir);
        // 50000 / 30 = 1666 per region. Region 0 takes the remainder, 50000 - 1666 * 29 = 1686, so
        // the total is exactly 50,000.
        const int perRegion = kLocations / kRegions;
        for (int r = 0; r < kRegions; ++r) {
            // Regions form 5 rows of 6 cells, each 6.8 by 7.0 degrees. South edges run from 36.0
            // to 63.2, and west edges from -10 to 25.
            const double south = 36.0 + (r / 6) * 6.8;
            const double west = -10.0 + (r % 6) * 7.0;
            CLocDoc doc;
            const int count = r == 0 ? kLocations - perRegion * (kRegions - 1) : perRegion;
            for (int i = 0; i < count; ++i) {
                CLocation loc;
                loc.SetName(strFormat("L%02d%05d", r, i));
                const int type = randomType(s);
                loc.SetType(type);
                // Offsets are drawn in thousandths of a degree, so every location falls inside its
                // region's cell.
                loc.Set(south + (nextRandom(s) % 6800) / 1000.0, west + (nextRandom(s) % 7000) / 1000.0);
                loc.SetElevation(static_cast<int32_t>(nextRandom(s) % 3000));
                loc.SetElevationUnit(DIM_FEET);
                doc.Lists().GetList(TypeToListPos(type)).push_back(loc.ToPacked());
            }
            // Each region's lists are sorted before the file is saved.
            doc.Lists().SortLists();
            const std::string name = strFormat("Region%02d", r);
            doc.Save(dir + name + ".krd", false);
            settings.QuickFind().Regions().Insert({name, -1, true});
        }
        // The settings are saved to disk so that Loaded can open them again from there.
        settings.SetRegionPath(dir + "Region00.krd");
        settings.OnSaveDocument(settings.GetSettingsPath());
    }
    ~DataSet() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

struct Loaded {
    // data is declared before settings, so the files exist before settings is constructed with
    // data.dir.
    DataSet data;
    CInitDoc settings{data.dir};
    CLocDoc doc;
    Loaded() {
        settings.OnOpenDocument(settings.GetSettingsPath());
        CQuickFind& index = settings.QuickFind();
        index.Attach(&doc);
        index.ScanRegions(settings);
        index.RebuildIndex();
    }
};

void BM_AutoRouteOverDatabase(benchmark::State& state) {
    // Static, so the database is written and indexed once per process rather than once per
    // benchmark run.
    static Loaded loaded;
    CWayDoc route;
    route.SetNameIndex(&loaded.settings.QuickFind());
    route.SetPresets(loaded.settings.Calc());
    route.SetUnits(loaded.settings.Units());
    connectRoute(route);
    // 12 legs of about 150 NM across the middle of the covered area.
    for (int i = 0; i <= 12; ++i) {
        CLocation loc(strFormat("AR%02d", i), 2, LOC_MIN_1000);
        // Latitude alternates between 45.0 and 46.5, and longitude runs from -2.0 to 28.0. That
        // gives 13 points and 12 legs.
        loc.Set(45.0 + (i % 2) * 1.5, -2.0 + i * 2.5);
        CWayPoint wp(loc);
        wp.SetPlannedAltitude(3500);
        wp.SetAltitudeUnit(DIM_FEET);
        route.Append(wp);
    }
    int inserted = 0;
    for (auto _ : state) {
        route.SetAutoRoute(true);
        // Everything beyond the 13 points placed above was added by auto-routing.
        inserted = route.GetCount() - 13;
        route.SetAutoRoute(false);
    }
    state.counters["inserted"] = inserted;
}
BENCHMARK(BM_AutoRouteOverDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
