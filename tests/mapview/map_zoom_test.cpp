#include "mapview/map_zoom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A window of 1400 x 1000 pixels at 96 dpi, in logical units.
constexpr Size kClient{3704, 2646};

bool finiteBox(const LatLonBox& b) {
    return std::isfinite(b.north) && std::isfinite(b.south) && std::isfinite(b.west) && std::isfinite(b.east);
}

struct Fixture {
    CMap map = CMap::Mercator();
    CMapZoom zoom{map};
    explicit Fixture(const LatLonBox& area, Size client = kClient) {
        zoom.SetClient(client);
        zoom.SetArea(area);
    }
};

const LatLonBox kGermany{55.5, 5.5, 47.0, 15.5};

TEST(MapZoom, FactorsAreLinearInTheLevel) {
    const struct {
        int level;
        double factor;
    } cases[] = {{0, 1.0}, {1, 1.4142}, {2, 2.8284}, {3, 4.2426}, {-1, 0.7071}, {-2, 0.3536}};
    for (const auto& c : cases) EXPECT_NEAR(CMapZoom::FactorOf(c.level), c.factor, 5e-5) << c.level;
}

TEST(MapZoom, ZoomInStopsBeforeTheVirtualImagePassesTheLimit) {
    Fixture f(kGermany, Size{12000, 9000});
    int steps = 0;
    while (f.zoom.ZoomIn()) ++steps;
    // 12000 x 1.4142 x 2 = 33941 > 32767: only level 1 fits.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(f.zoom.Level(), 1);
    EXPECT_LE(f.zoom.Total().cx, CMapZoom::kMaxVirtualSize);
    EXPECT_GE(f.zoom.Total().cy, -CMapZoom::kMaxVirtualSize);
    // A refused step changes nothing.
    const LatLonBox before = f.zoom.Visible();
    EXPECT_FALSE(f.zoom.ZoomIn());
    EXPECT_EQ(f.zoom.Visible().north, before.north);
    EXPECT_EQ(f.zoom.Visible().west, before.west);
}

TEST(MapZoom, AGrowingWindowStepsTheLevelBackQuietly) {
    Fixture f(kGermany);
    while (f.zoom.ZoomIn()) {
    }
    const int level = f.zoom.Level();
    f.zoom.SetClient(Size{kClient.cx * 3, kClient.cy * 3});
    EXPECT_LT(f.zoom.Level(), level);
    EXPECT_LE(f.zoom.Total().cx, CMapZoom::kMaxVirtualSize);
}

// Zooming out ends at the whole world in longitude or at 85° S..85° N,
// whatever the window's shape and wherever the map lies.
TEST(MapZoom, ZoomOutStopsAtTheWorldLimits) {
    const struct {
        LatLonBox area;
        Size client;
    } cases[] = {
        {kGermany, kClient},
        {kGermany, Size{500, 6000}},                // tall and narrow
        {LatLonBox{89.0, -10.0, 88.0, 10.0}, kClient},   // next to the pole
        {LatLonBox{-60.0, 170.0, -70.0, 190.0}, kClient},  // across the 180° meridian
    };
    for (const auto& c : cases) {
        Fixture f(c.area, c.client);
        int steps = 0;
        while (f.zoom.ZoomOut() && steps < 10000) ++steps;
        ASSERT_LT(steps, 10000);
        const LatLonBox& v = f.zoom.Visible();
        ASSERT_TRUE(finiteBox(v));
        EXPECT_TRUE(v.east - v.west >= 360.0 || (v.north >= 85.0 && v.south <= -85.0))
            << v.north << " " << v.west << " " << v.south << " " << v.east;
        EXPECT_GT(f.zoom.Total().cx, 0);
        // The refused step leaves the level as it was.
        const int level = f.zoom.Level();
        EXPECT_FALSE(f.zoom.ZoomOut());
        EXPECT_EQ(f.zoom.Level(), level);
    }
}

TEST(MapZoom, ScrollPositionsSpanTheVirtualImage) {
    Fixture f(kGermany);
    ASSERT_TRUE(f.zoom.ZoomIn());
    ASSERT_TRUE(f.zoom.ZoomIn());
    ASSERT_TRUE(f.zoom.Scrolls());
    const Size total = f.zoom.Total();
    f.zoom.SetRelative(0.0, 0.0);
    EXPECT_EQ(f.zoom.VisibleRect().left, 0);
    EXPECT_EQ(f.zoom.VisibleRect().top, 0);
    EXPECT_NEAR(f.zoom.Visible().north, kGermany.north, 1.0);
    f.zoom.SetRelative(1.0, 1.0);
    EXPECT_NEAR(f.zoom.VisibleRect().right, total.cx, 1);
    EXPECT_NEAR(f.zoom.VisibleRect().bottom, total.cy, 1);
    // The window shows its own size whatever the position.
    const Rect r = f.zoom.VisibleRect();
    EXPECT_NEAR(r.right - r.left, kClient.cx, 2);
    EXPECT_NEAR(r.top - r.bottom, kClient.cy, 2);
    // Out-of-range and NaN positions are clamped.
    f.zoom.SetRelative(-3.0, std::nan(""));
    EXPECT_EQ(f.zoom.RelX(), 0.0);
    EXPECT_EQ(f.zoom.RelY(), 0.5);
    // Back at level 0 there is nothing to scroll.
    f.zoom.Reset();
    EXPECT_FALSE(f.zoom.Scrolls());
    EXPECT_EQ(f.zoom.ScrollRange(), Size{});
}

TEST(MapZoom, CentreOnPointBringsThePointToTheMiddle) {
    for (int level : {-2, 0, 3}) {
        Fixture f(kGermany);
        // Label margins beside and below the plot, as the drawn map has.
        f.map.m_nMarginX = 110;
        f.map.m_nMarginY = -80;
        f.zoom.SetArea(kGermany);
        while (f.zoom.Level() < level && f.zoom.ZoomIn()) {
        }
        while (f.zoom.Level() > level && f.zoom.ZoomOut()) {
        }
        const Point p{kClient.cx / 4, -kClient.cy / 4};
        double lat = 0, lon = 0;
        f.zoom.WindowToWorld(p, lat, lon);
        f.zoom.CentreOnPoint(p);
        EXPECT_EQ(f.zoom.Level(), level);
        const Point centre = f.zoom.WorldToWindow(lat, lon);
        EXPECT_NEAR(centre.x, kClient.cx / 2, 3) << level;
        EXPECT_NEAR(centre.y, -kClient.cy / 2, 3) << level;
        // Centring moves the map; it never changes its scale, however often.
        const double scale = f.map.m_dScaleX;
        for (int i = 0; i < 20; ++i) f.zoom.CentreOnPoint(p);
        EXPECT_NEAR(f.map.m_dScaleX, scale, scale * 1e-6) << level;
    }
}

// Poles, the 180° meridian, a one-point area and an empty window give finite
// areas and positions, and centring never lets the longitudes run away.
TEST(MapZoom, ExtremeAreasStayFinite) {
    const struct {
        LatLonBox area;
        Size client;
    } cases[] = {
        {LatLonBox{90.0, -180.0, -90.0, 180.0}, kClient},
        {LatLonBox{90.0, 0.0, 89.99, 1.0}, kClient},
        {LatLonBox{-89.99, 0.0, -90.0, 1.0}, kClient},
        {LatLonBox{10.0, 179.5, 9.0, 180.5}, kClient},
        {LatLonBox{50.0, 8.0, 50.0, 8.0}, kClient},  // one point
        {kGermany, Size{0, 0}},
        {kGermany, Size{1, 1}},
    };
    for (const auto& c : cases) {
        Fixture f(c.area, c.client);
        for (int i = 0; i < 20; ++i) f.zoom.ZoomIn();
        for (int i = 0; i < 40; ++i) f.zoom.ZoomOut();
        ASSERT_TRUE(finiteBox(f.zoom.Visible()));
        ASSERT_TRUE(finiteBox(f.zoom.Area()));
        for (int i = 0; i < 50; ++i) f.zoom.CentreOnPoint(Point{c.client.cx, -c.client.cy / 3});
        ASSERT_TRUE(finiteBox(f.zoom.Visible()));
        EXPECT_LE(f.zoom.Area().west, 180.0);
        EXPECT_GE(f.zoom.Area().east, -180.0);
        EXPECT_LE(f.zoom.Area().north, 90.0);
        EXPECT_GE(f.zoom.Area().south, -90.0);
        double lat = 0, lon = 0;
        f.zoom.WindowToWorld(Point{0, 0}, lat, lon);
        EXPECT_TRUE(std::isfinite(lat) && std::isfinite(lon));
    }
}

}  // namespace
