// The route window's logic on the recording canvas: fitting to routes at
// the extremes, the zoom limits with their beeps, the stored map position,
// and the click on a leg.
#include "mapview/route_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "locations/location.h"
#include "maps/map_doc.h"
#include "platform/recording_canvas.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"

namespace {

constexpr Size kClient{3704, 2646};  // 1400 x 1000 pixels at 96 dpi

struct Window {
    CMapDoc settings;
    CWayDoc route;
    ScriptedPrompt prompt;
    RecordingCanvas canvas;
    bool hasPosition = false;
    double posLat = 0, posLon = 0;
    std::unique_ptr<CRouteViewModel> model;

    explicit Window(const std::vector<std::pair<double, double>>& points) {
        for (const auto& [lat, lon] : points) {
            CLocation loc("P", 0, LOC_MIN_1000);
            loc.Set(lat, lon);
            route.Append(CWayPoint(loc));
        }
        MapViewDocs docs;
        docs.sources.settings = &settings;
        docs.route = &route;
        docs.prompt = &prompt;
        docs.position.get = [this](double& lat, double& lon) {
            lat = posLat;
            lon = posLon;
            return hasPosition;
        };
        docs.position.set = [this](double lat, double lon) {
            hasPosition = true;
            posLat = lat;
            posLon = lon;
        };
        docs.position.clear = [this] { hasPosition = false; };
        model = std::make_unique<CRouteViewModel>(docs);
        model->SetClient(kClient);
    }
    void draw() {
        model->PrepareArea(canvas);
        model->DrawVirtual(canvas, Rect{0, 0, kClient.cx, -kClient.cy});
    }
};

bool finite(const LatLonBox& b) {
    return std::isfinite(b.north) && std::isfinite(b.south) && std::isfinite(b.west) && std::isfinite(b.east);
}

// A one-point route, a route across the 180° meridian and routes next to the
// poles: the window fits (or, for an area it cannot show, says so and refuses
// to zoom), zooms to both limits with a beep at each and draws, and every
// area it computes stays finite.
TEST(RouteViewModel, RoutesAtTheExtremesFitZoomAndDraw) {
    const std::vector<std::vector<std::pair<double, double>>> routes = {
        {{49.62, 6.20}},
        {{-17.75, 177.44}, {-13.83, -171.99}},
        {{78.25, 15.47}, {79.0, 20.0}},
        {{89.9, 0.0}, {89.9, 90.0}},
        {{-89.9, 0.0}, {-89.5, 170.0}},
    };
    for (const auto& points : routes) {
        Window w(points);
        w.draw();
        if (!w.model->CanShow()) {
            EXPECT_EQ(w.settings.m_bCannotShow, 1);
            EXPECT_FALSE(w.model->ZoomIn());
            continue;
        }
        ASSERT_TRUE(finite(w.model->Zoom().Visible()));
        while (w.model->ZoomIn()) w.draw();
        EXPECT_LE(w.model->Zoom().Total().cx, CMapZoom::kMaxVirtualSize);
        while (w.model->ZoomOut()) w.draw();
        EXPECT_EQ(w.prompt.Beeps(), 2);
        ASSERT_TRUE(finite(w.model->Zoom().Visible()));
        const LatLonBox& v = w.model->Zoom().Visible();
        EXPECT_TRUE(v.east - v.west >= 360.0 || (v.north >= 85.0 && v.south <= -85.0));
    }
}

// Zoomed out, the window shows more than the base area; the map fills all
// of it (grid lines reach into the part left of the base area) instead of
// shrinking the base area's picture into the middle of the window.
TEST(RouteViewModel, ZoomedOutTheMapFillsTheWholeWindow) {
    Window w({{50.0, 8.0}, {50.5, 8.6}});
    w.draw();
    ASSERT_TRUE(w.model->ZoomOut());
    w.model->PrepareArea(w.canvas);
    const Rect window = w.model->Zoom().VisibleRect();
    ASSERT_LT(window.left, 0);  // the window reaches beyond the base area
    w.canvas.ClearLog();
    w.model->DrawVirtual(w.canvas, window);
    int beyond = 0;
    for (const std::string& entry : w.canvas.Log()) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (std::sscanf(entry.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4 && std::min(x1, x2) < 0) ++beyond;
    }
    EXPECT_GT(beyond, 0);
}

TEST(RouteViewModel, TheRouteCrossingTheDateLineIsFittedAcrossIt) {
    Window w({{-17.75, 177.44}, {-13.83, -171.99}});
    w.draw();
    const LatLonBox& area = w.model->Zoom().Area();
    // Fiji to Samoa is about 11° wide the short way, not 349°.
    EXPECT_LT(area.east - area.west, 60.0);
    EXPECT_LE(area.west, 177.44);
    EXPECT_GE(area.east, 188.0);
}

TEST(RouteViewModel, CentringStoresTheMapPositionAndTheNextFitUsesIt) {
    Window w({{49.62, 6.20}, {49.85, 6.10}, {50.05, 6.03}});
    w.draw();
    const Point quarter{kClient.cx / 4, -kClient.cy / 4};
    double lat = 0, lon = 0;
    w.model->WorldOf(quarter, lat, lon);
    w.model->CentreOnWindowPoint(quarter);
    ASSERT_TRUE(w.hasPosition);
    EXPECT_NEAR(w.posLat, lat, 1e-9);
    EXPECT_NEAR(w.posLon, lon, 1e-9);
    // A route change with a stored position keeps the extent and centres
    // the refitted map on the position (the middle of the plot, which the
    // label margins move a little from the window's middle).
    w.model->RouteChanged();
    w.draw();
    const Point centre = w.model->Zoom().WorldToWindow(lat, lon);
    EXPECT_NEAR(centre.x, kClient.cx / 2, 100);
    EXPECT_NEAR(centre.y, -kClient.cy / 2, 100);
    // "Ganze Flugstrecke" forgets the position.
    EXPECT_TRUE(w.model->ShowWholeRoute());
    EXPECT_FALSE(w.hasPosition);
}

TEST(RouteViewModel, AClickActivatesTheNearestLegAndCentringOnClickTakesPrecedence) {
    Window w({{49.62, 6.20}, {49.85, 6.10}, {50.05, 6.03}, {49.81, 6.42}});
    w.draw();
    const Point a = w.model->Zoom().WorldToWindow(50.05, 6.03);
    const Point b = w.model->Zoom().WorldToWindow(49.81, 6.42);
    EXPECT_TRUE(w.model->Click(Point{(a.x + b.x) / 2, (a.y + b.y) / 2 - 30}));
    EXPECT_EQ(w.route.GetActive(), 2);
    // Beyond the end of the route: the last waypoint.
    EXPECT_TRUE(w.model->Click(Point{b.x + 400, b.y - 400}));
    EXPECT_EQ(w.route.GetActive(), 3);
    w.model->ArmCentreOnClick();
    EXPECT_TRUE(w.model->Click(a));
    EXPECT_FALSE(w.model->CentreOnClickArmed());
    EXPECT_EQ(w.route.GetActive(), 3);
    EXPECT_TRUE(w.hasPosition);
}

}  // namespace
