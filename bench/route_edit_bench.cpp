// The route editor's name field over the location database at European size
// (50,000 locations in 30 regions, as in the location benchmarks): one
// keystroke is the completion through the name index, the candidate list,
// the list box lines and the button states (whose beacon test is cached per
// position), as the window asks for them after every key.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "locations/loc_doc.h"
#include "locations/location_types.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "route/route_edit_model.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"

namespace {

constexpr int kRegions = 30;
constexpr int kLocations = 50000;
constexpr int kBigRegion = 5000;

unsigned nextRandom(unsigned& s) {
    s = s * 1103515245u + 12345u;
    return s >> 8;
}

// A pronounceable name of 5 to 14 letters.
std::string makeName(unsigned& s) {
    static const char* syllables[] = {"ba", "ber", "burg", "dorf", "en", "feld", "gar", "hau", "heim", "kir",
                                      "la", "lin", "mar", "mund", "ne", "ort", "ra", "ried", "sen", "stadt",
                                      "tal", "wal", "wei", "zell"};
    std::string name;
    const int parts = 2 + static_cast<int>(nextRandom(s) % 3);
    for (int i = 0; i < parts; ++i) name += syllables[nextRandom(s) % 24];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name.substr(0, 14);
}

int randomType(unsigned& s) {
    const unsigned r = nextRandom(s) % 100;
    if (r < 10) return WP_AIRPORT;
    if (r < 13) return WP_VOR;
    if (r < 18) return WP_NDB;
    if (r < 33) return WP_REPORT;
    if (r < 83) return WP_INTERSECTION;
    if (r < 93) return WP_USER;
    if (r < 98) return WP_SAIL;
    return WP_HELI;
}

// The data set, written once per run and removed at the end.
struct DataSet {
    std::string dir;
    std::vector<std::string> prefixes;  // typed beginnings of existing names
    std::vector<CLatLon> centres;       // search centres inside the covered area

    DataSet() {
        dir = (std::filesystem::temp_directory_path() / ("navora-bench-edit-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::create_directories(dir);
        unsigned s = 4711;
        CInitDoc settings(dir);
        int written = 0;
        for (int r = 0; r < kRegions; ++r) {
            // Regions are tiles of a 6 x 5 grid over 36..70 N, 10 W..32 E.
            const double south = 36.0 + (r / 6) * 6.8;
            const double west = -10.0 + (r % 6) * 7.0;
            const int count = r == 0 ? kBigRegion : (kLocations - kBigRegion) / (kRegions - 1) +
                                                        (r <= (kLocations - kBigRegion) % (kRegions - 1) ? 1 : 0);
            CLocDoc doc;
            for (int i = 0; i < count; ++i) {
                CLocation loc;
                loc.SetName(makeName(s) + strFormat("%d", i % 97));
                const int type = randomType(s);
                loc.SetType(type);
                if (type == WP_AIRPORT || type == WP_VOR || type == WP_NDB) {
                    std::string ident;
                    for (int k = 0; k < 4; ++k) ident += static_cast<char>('A' + nextRandom(s) % 26);
                    loc.SetIdent(ident);
                }
                loc.Set(south + (nextRandom(s) % 6800) / 1000.0, west + (nextRandom(s) % 7000) / 1000.0);
                loc.SetElevation(static_cast<int32_t>(nextRandom(s) % 3000));
                if (i % 50 == 0) prefixes.push_back(loc.GetName().substr(0, 4));
                if (i % 100 == 0) centres.push_back(loc);
                doc.Lists().GetList(TypeToListPos(type)).push_back(loc.ToPacked());
            }
            doc.Lists().SortLists();
            const std::string name = strFormat("Region%02d", r);
            doc.Save(dir + name + ".krd", false);
            settings.QuickFind().Regions().Insert({name, -1, true});
            written += count;
        }
        settings.SetRegionPath(dir + "Region00.krd");
        settings.OnSaveDocument(settings.GetSettingsPath());
        if (written != kLocations) std::abort();
    }
    ~DataSet() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

DataSet& data() {
    static DataSet set;
    return set;
}

// Settings, document and name index as the program holds them after start-up.
struct Loaded {
    CInitDoc settings{data().dir};
    CLocDoc doc;
    Loaded() {
        settings.OnOpenDocument(settings.GetSettingsPath());
        CQuickFind& index = settings.QuickFind();
        index.Attach(&doc);
        index.ScanRegions(settings);
        index.RebuildIndex();
    }
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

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
