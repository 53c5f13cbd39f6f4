// The vertical profile (view 4) of a 100-leg route across the Luxembourg demo
// grid, with its maximum-elevation areas and the demo airspaces, drawn into an
// offscreen image whose plot spans about 1,000 device columns. Qt parts are
// built only with the GUI.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "aircraft/plane.h"
#include "airspace/airspace_regions_doc.h"
#include "core/units.h"
#include "maps/color_doc.h"
#include "platform/recording_canvas.h"
#include "profile/elev_view.h"
#include "route/way_doc.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"

#ifdef NAVORA_BENCH_QT
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/qt/qt_canvas.h"
#endif

namespace {

const std::string kDemo = std::string(NAVORA_SOURCE_DIR) + "/demo/";

struct Scene {
    CPlane plane;
    CWayDoc route;
    CColorDoc colours;
    CElevDoc areas;
    CElevArrayDoc grids;
    CAirspaceRegionsDoc regions;
    CElevView view{&route};

    Scene() {
        plane.m_strName = "D-EBEN";
        plane.m_fCruiseSpeed = plane.m_fClimbSpeed = plane.m_fDescentSpeed = 110;
        // 101 waypoints zig-zagging across the grid and beyond it.
        for (int i = 0; i <= 100; ++i) {
            CLocation loc("P" + std::to_string(i), 0, LOC_MIN_1000);
            loc.Set(49.45 + 0.7 * ((i % 7) / 6.0), 5.7 + 0.9 * i / 100.0 + 0.05 * (i % 3));
            CWayPoint wp(loc);
            wp.SetPlannedAltitude(2000 + 500 * (i % 5));
            wp.SetAltitudeUnit(DIM_FEET);
            route.Append(wp);
        }
        grids.SetQuiet(true);
        grids.SetBaseDir(kDemo);
        grids.OnOpenDocument(kDemo + "VXelev.ela");
        areas.OnOpenDocument(kDemo + "VXelev.lev");
        regions.ScanDirectory(kDemo + "Airspaces");
        view.SetPlane(&plane);
        ProfileSources sources{&colours, &areas, &grids, &regions};
        view.SetSources(sources);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Logic alone, on the recording canvas at 96 dpi with recording switched off.
void BM_ProfileLogic(benchmark::State& state) {
    Scene& s = scene();
    DeviceInfo device;
    device.dpiX = device.dpiY = 96;
    RecordingCanvas canvas(device);
    canvas.SetRecording(false);
    s.view.SetClientSize(Size{1180 * 254 / 96, 700 * 254 / 96});
    s.view.OnPrepareDC(canvas);
    for (auto _ : state) {
        s.view.OnDraw(canvas);
    }
    const Rect plot = s.view.Chart().m_rcPlot;
    state.counters["columns"] = canvas.LogicalToPixelsX(plot.right - plot.left);
}
BENCHMARK(BM_ProfileLogic)->Unit(benchmark::kMillisecond);

#ifdef NAVORA_BENCH_QT
// The full picture into a 1180 x 700 image through the Qt canvas.
void BM_ProfileImage(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    Scene& s = scene();
    QImage image(1180, 700, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    s.view.SetClientSize(Size{1180 * 254 / 96, 700 * 254 / 96});
    int columns = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QtCanvas canvas(painter);
        s.view.OnPrepareDC(canvas);
        s.view.OnDraw(canvas);
        const Rect plot = s.view.Chart().m_rcPlot;
        columns = canvas.LogicalToPixelsX(plot.right - plot.left);
    }
    state.counters["columns"] = columns;
}
BENCHMARK(BM_ProfileImage)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
