// The location database at European size: 50,000 locations in 30 region
// files (one of them holding 5,000) in a temporary program directory.
// Measures the start-up work (scanning the region files and building the
// name index), a completion while the user types, a position search in a
// 30 NM box over all active regions, and loading and saving one region.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/european_locations.h"
#include "shell/init_doc.h"
#include "locations/loc_doc.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"

namespace {

EuropeanLocations& data() { return europeanLocations(); }
LoadedLocations& loaded() { return loadedLocations(); }

void BM_StartupScanAndIndex(benchmark::State& state) {
    const std::string dir = data().dir;
    for (auto _ : state) {
        CInitDoc settings(dir);
        settings.OnOpenDocument(settings.GetSettingsPath());
        CLocDoc doc;
        CQuickFind& index = settings.QuickFind();
        index.Attach(&doc);
        index.ScanRegions(settings);
        index.RebuildIndex();
        benchmark::DoNotOptimize(index.Names().Count());
    }
    state.counters["names"] = loaded().settings.QuickFind().Names().Count();
    state.counters["positions"] = loaded().settings.QuickFind().Positions().Count();
}
BENCHMARK(BM_StartupScanAndIndex)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Completion(benchmark::State& state) {
    const CQuickFind& index = loaded().settings.QuickFind();
    const auto& prefixes = data().prefixes;
    size_t i = 0;
    for (auto _ : state) {
        std::string text = prefixes[i++ % prefixes.size()];
        benchmark::DoNotOptimize(index.Complete(text, 4));
    }
}
BENCHMARK(BM_Completion)->Unit(benchmark::kMicrosecond);

void BM_PositionSearch30NM(benchmark::State& state) {
    CQuickFind& index = loaded().settings.QuickFind();
    const auto& centres = data().centres;
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const CLatLon& c = centres[i++ % centres.size()];
        if (index.StartSearch(CLatLon::MakeBox(c.m_dLat, c.m_dLon, 0.5))) {
            CLocation loc;
            int region = 0;
            while (index.NextHit(loc, region)) ++hits;
        }
    }
    state.counters["hits_per_search"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PositionSearch30NM)->Unit(benchmark::kMicrosecond);

void BM_LoadRegion5000(benchmark::State& state) {
    const std::string path = data().dir + "Region00.krd";
    for (auto _ : state) {
        CLocDoc doc;
        doc.OnOpenDocument(path);
        benchmark::DoNotOptimize(doc.Lists().Count());
    }
}
BENCHMARK(BM_LoadRegion5000)->Unit(benchmark::kMillisecond);

void BM_SaveRegion5000(benchmark::State& state) {
    CLocDoc doc;
    doc.OnOpenDocument(data().dir + "Region00.krd");
    const std::string path = data().dir + "Copy.sav";
    for (auto _ : state) benchmark::DoNotOptimize(doc.Save(path, false));
}
BENCHMARK(BM_SaveRegion5000)->Unit(benchmark::kMillisecond);

}  // namespace
