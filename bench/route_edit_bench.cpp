// The route editor's name field over the location database at European size
// (50,000 locations in 30 regions, as in the location benchmarks): one
// keystroke is the completion through the name index, the candidate list,
// the list box lines and the button states (whose beacon test is cached per
// position), as the window asks for them after every key.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/european_locations.h"
#include "locations/loc_doc.h"
#include "locations/location_types.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "route/route_edit_model.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"

namespace {

EuropeanLocations& data() { return europeanLocations(); }
LoadedLocations& loaded() { return loadedLocations(); }

void BM_EditorKeystroke(benchmark::State& state) {
    CQuickFind& index = loaded().settings.QuickFind();
    CWayDoc route;
    route.SetNameIndex(&index);
    for (int i = 0; i < 10; ++i) {
        CLocation loc;
        int region = 0;
        index.LocationOf(i * 997 % index.Names().Count(), loc, region);
        route.Append(CWayPoint(loc));
    }
    NoRouteEditDialogs dialogs;
    RouteEditModel model(route, dialogs);
    const auto& prefixes = data().prefixes;
    size_t i = 0;
    int64_t keys = 0;
    for (auto _ : state) {
        // Typing a beginning of four letters over an emptied field.
        const std::string& prefix = prefixes[i++ % prefixes.size()];
        model.NameTyped("");
        for (size_t n = 1; n <= prefix.size(); ++n) {
            model.NameTyped(prefix.substr(0, n));
            benchmark::DoNotOptimize(model.ListLines());
            benchmark::DoNotOptimize(model.ButtonStates());
            ++keys;
        }
    }
    state.counters["per_keystroke"] =
        benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
