// The route's map window offscreen: scrolling moves the back buffer and
// draws only the strip that comes in, zoom steps end with a beep at the
// limits, the mouse gestures, printing with the page header and footer, and
// the relief command when there is no relief.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <filesystem>
#include <memory>

#include "locations/location.h"
#include "maps/color_doc.h"
#include "maps/map_doc.h"
#include "mapview/ui/map_view.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

CWayPoint wayPoint(const std::string& name, double lat, double lon) {
    CLocation loc(name, 0, LOC_MIN_1000);
    loc.Set(lat, lon);
    return CWayPoint(loc);
}

// A route across Luxembourg in a window of 700 x 500 pixels; the relief is
// off, so what is drawn is the grid, its labels and the route.
struct MapWindow {
    CMapDoc settings;
    CColorDoc colours;
    CWayDoc route;
    ScriptedPrompt prompt;
    std::unique_ptr<CRouteView> view;

    MapWindow() {
        colours.m_bReliefSea = 0;
        colours.m_bReliefFlight = 0;
        route.Append(wayPoint("ELLX", 49.6233, 6.2044));
        route.Append(wayPoint("Ettelbruck", 49.85, 6.10));
        route.Append(wayPoint("Clervaux", 50.05, 6.03));
        route.Append(wayPoint("Echternach", 49.81, 6.42));
        MapViewDocs docs;
        docs.sources.settings = &settings;
        docs.sources.colours = &colours;
        docs.route = &route;
        docs.prompt = &prompt;
        MapViewSetup setup;
        setup.prompt = &prompt;
        setup.documents.route = &route;
        view = std::make_unique<CRouteView>(docs, setup);
        view->resize(700, 500);
        view->show();
        QApplication::processEvents();
        view->UpdateBuffer();
    }
    QWidget* viewport() const { return view->viewport(); }
    QPoint pixelOf(double lat, double lon) const {
        const Point p = view->Model().Zoom().WorldToWindow(lat, lon);
        const int dpi = view->DpiX();
        return QPoint(static_cast<int>(std::lround(p.x * dpi / 254.0)), static_cast<int>(std::lround(-p.y * dpi / 254.0)));
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(viewport()->mapToGlobal(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    void drag(QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        const QPoint middle = (from + to) / 2;
        mouse(QEvent::MouseMove, middle, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

// The share of pixels in which two images differ.
double differingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    long long differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++differ;
    return static_cast<double>(differ) / (static_cast<double>(a.width()) * a.height());
}

TEST(MapViewWindow, ScrollingMovesTheBufferAndDrawsOnlyTheNewStrip) {
    MapWindow w;
    ASSERT_TRUE(w.view->RunCommand(mapcmd::kZoomIn));
    ASSERT_TRUE(w.view->RunCommand(mapcmd::kZoomIn));
    w.view->UpdateBuffer();
    QScrollBar* h = w.view->horizontalScrollBar();
    QScrollBar* v = w.view->verticalScrollBar();
    ASSERT_GT(h->maximum(), h->singleStep());
    int full = w.view->FullRedraws();
    const QSize size = w.view->BackBuffer().size();
    const struct {
        QScrollBar* bar;
        int action;
        int stripWidth, stripHeight;
    } steps[] = {
        {h, QAbstractSlider::SliderSingleStepAdd, h->singleStep(), size.height()},
        {h, QAbstractSlider::SliderSingleStepSub, h->singleStep(), size.height()},
        {v, QAbstractSlider::SliderSingleStepAdd, size.width(), v->singleStep()},
    };
    for (const auto& step : steps) {
        const int strips = w.view->StripRedraws();
        step.bar->triggerAction(static_cast<QAbstractSlider::SliderAction>(step.action));
        EXPECT_EQ(w.view->FullRedraws(), full) << "a line step must not redraw the whole map";
        EXPECT_EQ(w.view->StripRedraws(), strips + 1);
        // One line is a quarter of the window; the scroll position may
        // round by a pixel.
        EXPECT_NEAR(static_cast<double>(w.view->LastDrawnPixels()),
                    static_cast<double>(step.stripWidth) * step.stripHeight,
                    2.0 * (size.width() + size.height()));
        // What the moved buffer shows is what a full drawing shows there.
        const QImage moved = w.view->BackBuffer().copy();
        w.view->Redraw();
        const QImage fresh = w.view->BackBuffer().copy();
        EXPECT_LT(differingShare(moved, fresh), 0.002);
        full = w.view->FullRedraws();
    }
}

TEST(MapViewWindow, ZoomStepsEndWithABeepAtTheLimits) {
    MapWindow w;
    int in = 0;
    while (w.prompt.Beeps() == 0 && in < 100) {
        w.view->RunCommand(mapcmd::kZoomIn);
        ++in;
    }
    const int top = w.view->Model().Zoom().Level();
    EXPECT_EQ(w.prompt.Beeps(), 1);
    EXPECT_EQ(top, in - 1);
    EXPECT_LE(w.view->Model().Zoom().Total().cx, CMapZoom::kMaxVirtualSize);
    EXPECT_TRUE(w.view->horizontalScrollBar()->isVisible());
    int out = 0;
    while (w.prompt.Beeps() == 1 && out < 10000) {
        w.view->RunCommand(mapcmd::kZoomOutBar);
        ++out;
    }
    EXPECT_EQ(w.prompt.Beeps(), 2);
    const LatLonBox& visible = w.view->Model().Zoom().Visible();
    EXPECT_TRUE(visible.east - visible.west >= 360.0 || (visible.north >= 85.0 && visible.south <= -85.0));
    EXPECT_FALSE(w.view->horizontalScrollBar()->isVisible());
    // The map is still drawn there.
    EXPECT_FALSE(w.view->BackBuffer().isNull());
}

TEST(MapViewWindow, WheelZoomKeepsThePlaceUnderTheCursor) {
    MapWindow w;
    const QPoint cursor = w.pixelOf(49.85, 6.10);
    // Each step may round the place by a pixel or two, no more.
    for (int turn = 1; turn <= 3; ++turn) {
        QWheelEvent wheel(QPointF(cursor), QPointF(w.viewport()->mapToGlobal(cursor)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.viewport(), &wheel);
        EXPECT_EQ(w.view->Model().Zoom().Level(), turn);
        EXPECT_LE((w.pixelOf(49.85, 6.10) - cursor).manhattanLength(), 2 * turn) << turn;
    }
}

TEST(MapViewWindow, ClickActivatesTheNearestLegAndDragsScrollOrKeepOffTheRoute) {
    MapWindow w;
    ASSERT_TRUE(w.view->RunCommand(mapcmd::kZoomIn));
    w.view->UpdateBuffer();
    // A click beside the third leg (Clervaux - Echternach).
    const QPoint onLeg = (w.pixelOf(50.05, 6.03) + w.pixelOf(49.81, 6.42)) / 2 + QPoint(0, 12);
    w.mouse(QEvent::MouseButtonPress, onLeg, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, onLeg, Qt::NoButton);
    EXPECT_EQ(w.route.GetActive(), 2);

    // A drag from the empty south-west corner scrolls the map with the mouse.
    const double relX = w.view->Model().Zoom().RelX();
    const QPoint empty(10, w.viewport()->height() - 10);
    w.drag(empty, empty + QPoint(40, -30));
    EXPECT_NE(w.view->Model().Zoom().RelX(), relX);
    EXPECT_EQ(w.route.GetActive(), 2);

    // A drag from a waypoint leaves the map and the route alone.
    w.view->UpdateBuffer();
    const double relAfter = w.view->Model().Zoom().RelX();
    const LatLonBox area = w.view->Model().Zoom().Area();
    const QPoint waypoint = w.pixelOf(49.85, 6.10);
    w.drag(waypoint, waypoint + QPoint(60, 40));
    EXPECT_EQ(w.view->Model().Zoom().RelX(), relAfter);
    EXPECT_EQ(w.view->Model().Zoom().Area().west, area.west);
    EXPECT_EQ(w.route.GetActive(), 2);
}

TEST(MapViewWindow, PrintedMapHasThePageHeaderAndFooter) {
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    MapWindow w;
    TempDir dir;
    const std::string pdf = dir.file("map.pdf");
    ASSERT_TRUE(w.view->ExportPdf(pdf));
    const std::string text = pdfPageText(pdf, 1);
    EXPECT_NE(text.find("N a v o r a"), std::string::npos) << text;
    EXPECT_NE(text.find("ELLX"), std::string::npos) << text;
    EXPECT_NE(text.find("Seite 1"), std::string::npos) << text;
    // The map's own title with its scale.
    EXPECT_NE(text.find("1:"), std::string::npos) << text;
}

TEST(MapViewWindow, ReliefSaveWithoutReliefTellsTheUserAndWritesNothing) {
    MapWindow w;
    TempDir dir;
    const std::string path = dir.file("relief.bmp");
    w.prompt.QueuePath(path);
    ASSERT_TRUE(w.view->RunCommand(mapcmd::kSaveRelief));
    EXPECT_FALSE(std::filesystem::exists(path));
    int told = 0;
    for (const std::string& text : w.prompt.Texts()) told += text.find("Höhenrelief") != std::string::npos;
    EXPECT_EQ(told, 1);
}

TEST(MapViewWindow, CommandsFollowTheFlagsAndTheirData) {
    MapWindow w;
    const auto state = [&](int command) { return w.view->CommandStateOf(command).value_or(CommandState{false, false}); };
    EXPECT_TRUE(state(mapcmd::kFirstFlag).checked);  // airports
    ASSERT_TRUE(w.view->RunCommand(mapcmd::kFirstFlag));
    EXPECT_FALSE(state(mapcmd::kFirstFlag).checked);
    EXPECT_EQ(w.settings.m_bShow[0], 0);
    ASSERT_TRUE(w.view->RunCommand(mapcmd::kLabelFlag));
    EXPECT_TRUE(state(mapcmd::kLabelFlag).checked);
    EXPECT_TRUE(state(mapcmd::kWholeRoute).enabled);
    // No location database: no "Ganze Region".
    EXPECT_FALSE(state(mapcmd::kWholeRegion).enabled);
    EXPECT_FALSE(w.view->CommandStateOf(32771).has_value());
}

}  // namespace
