// The route's map window over the Germany demo region, offscreen at
// 1400 x 1000 pixels: a line step of the scroll bar (the back buffer moves
// and only the strip that comes in is drawn), a page step (a whole screen:
// everything is drawn) and one zoom step (everything is drawn).
//
// build/bench/bench_mapview; the demo folder is the source tree's, or
// NAVORA_DEMO_DIR.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "airspace/airspace_regions_doc.h"
#include "locations/loc_startup.h"
#include "locations/location.h"
#include "locations/quick_find.h"
#include "maps/color_table_doc.h"
#include "maps/map_doc.h"
#include "mapview/ui/map_view.h"
#include "platform/paths.h"
#include "route/way_doc.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"

namespace {

namespace fs = std::filesystem;

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_mapview";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

std::string demoDir() {
    if (const char* dir = std::getenv("NAVORA_DEMO_DIR")) return dir;
    return std::string(NAVORA_SOURCE_DIR) + "/demo";
}

CWayPoint wayPoint(const char* name, double lat, double lon) {
    CLocation loc(name, 0, LOC_MIN_1000);
    loc.Set(lat, lon);
    return CWayPoint(loc);
}

// The demo documents as the program loads them, with Germany as the one
// active region, and a map window with a 10-leg route over it.
struct DemoMap {
    fs::path dir;
    std::unique_ptr<CDocumentSet> documents;
    CWayDoc route;
    std::unique_ptr<CRouteView> view;

    DemoMap() {
        application();
        // A copy, so that nothing the program writes reaches the demo.
        dir = fs::temp_directory_path() / ("navora-mapview-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(demoDir(), dir, fs::copy_options::recursive);
        fs::current_path(dir);
        documents = std::make_unique<CDocumentSet>(dir.string() + "/");
        CInitDoc& settings = documents->Init();
        LoadLocationDatabase(settings, documents->Loc());
        CQuickFind& index = settings.QuickFind();
        std::vector<bool> active;
        for (const RegionEntry& r : index.Regions().Entries()) active.push_back(r.name == "Germany");
        index.ApplyActivation(active, -1);
        CElevDoc& areas = documents->Elev();
        areas.SetPathName(settings.GetElevGridPath());
        if (fileExists(areas.GetPathName())) areas.OnOpenDocument(areas.GetPathName());
        CElevArrayDoc& grids = documents->ElevArray();
        grids.SetPathName(settings.GetProfileIndexPath());
        if (fileExists(grids.GetPathName())) grids.OnOpenDocument(grids.GetPathName());
        settings.AirspaceRegions().ScanDirectory(settings.GetAirspaceDir());
        for (int flag : {10, 11}) settings.Map().m_bShow[static_cast<size_t>(flag)] = 1;

        const struct {
            const char* name;
            double lat, lon;
        } points[] = {{"EDFE", 49.96, 8.64},  {"P1", 50.30, 8.20},  {"P2", 50.70, 7.90},  {"P3", 51.20, 7.60},
                      {"P4", 51.70, 8.10},   {"P5", 52.10, 8.80},  {"P6", 52.50, 9.40},  {"P7", 52.90, 9.80},
                      {"P8", 53.20, 9.90},   {"P9", 53.50, 10.00}, {"EDDH", 53.63, 9.99}};
        for (const auto& p : points) route.Append(wayPoint(p.name, p.lat, p.lon));

        MapViewDocs docs;
        docs.sources.settings = &settings.Map();
        docs.sources.colours = &settings.Colors();
        docs.sources.locations = &index;
        docs.sources.elevations = &areas;
        docs.sources.grids = &grids;
        docs.sources.reliefColours = &documents->ElevColor(CElevColorDoc::kSeaLevel);
        docs.sources.reliefFlightColours = &documents->ElevColor(CElevColorDoc::kFlightAltitude);
        docs.sources.airspaces = &settings.AirspaceRegions();
        docs.route = &route;
        view = std::make_unique<CRouteView>(docs, MapViewSetup{});
        view->resize(1400, 1000);
        view->show();
        QApplication::processEvents();
        view->RunCommand(mapcmd::kWholeRegion);
        view->UpdateBuffer();
    }
    ~DemoMap() {
        view.reset();
        documents.reset();
        std::error_code error;
        fs::current_path(fs::temp_directory_path(), error);
        fs::remove_all(dir, error);
    }
    // Zoomed in far enough that a page step stays inside the scroll range.
    void zoomIn(int levels) {
        for (int i = 0; i < levels; ++i) view->RunCommand(mapcmd::kZoomIn);
        view->UpdateBuffer();
    }
};

DemoMap& demo() {
    static DemoMap* map = new DemoMap;
    return *map;
}

// One line step to the right and back; each step moves the buffer and
// draws a strip of a quarter of the window.
void BM_ScrollLineStep(benchmark::State& state) {
    DemoMap& d = demo();
    d.view->ResetZoom();
    d.zoomIn(3);
    QScrollBar* bar = d.view->horizontalScrollBar();
    bar->setValue(bar->maximum() / 2);
    d.view->UpdateBuffer();
    const int fullBefore = d.view->FullRedraws();
    bool forward = true;
    for (auto _ : state) {
        bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        forward = !forward;
        benchmark::DoNotOptimize(d.view->LastDrawnPixels());
    }
    if (d.view->FullRedraws() != fullBefore) state.SkipWithError("a line step redrew the whole window");
    state.counters["strip_px"] = static_cast<double>(d.view->LastDrawnPixels());
}
BENCHMARK(BM_ScrollLineStep)->Unit(benchmark::kMillisecond);

// A whole screen down and back up: everything is drawn again.
void BM_ScrollPage(benchmark::State& state) {
    DemoMap& d = demo();
    d.view->ResetZoom();
    d.zoomIn(3);
    QScrollBar* bar = d.view->verticalScrollBar();
    bar->setValue(0);
    d.view->UpdateBuffer();
    bool forward = true;
    for (auto _ : state) {
        bar->triggerAction(forward ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        forward = !forward;
        d.view->UpdateBuffer();
    }
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);

// One zoom level in or out around the middle, drawn.
void BM_ZoomStep(benchmark::State& state) {
    DemoMap& d = demo();
    d.view->ResetZoom();
    d.zoomIn(1);
    bool in = true;
    for (auto _ : state) {
        d.view->RunCommand(in ? mapcmd::kZoomIn : mapcmd::kZoomOut);
        in = !in;
        d.view->UpdateBuffer();
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

}  // namespace
