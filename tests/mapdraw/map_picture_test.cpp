// The map picture over the demo program directory: the order of its layers,
// the relief rows at their Mercator latitudes, the route split at the map
// edge, and the hit test of the route window's gestures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "airspace/airspace_regions_doc.h"
#include "locations/loc_startup.h"
#include "locations/quick_find.h"
#include "mapdraw/map_picture.h"
#include "maps/color_doc.h"
#include "maps/color_table_doc.h"
#include "maps/image.h"
#include "maps/map.h"
#include "maps/map_doc.h"
#include "platform/recording_canvas.h"
#include "route/way_doc.h"
#include "route/way_point.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"

namespace {

const Rect kScreen{0, 0, 3700, -2600};

// The Mercator ordinate as the map defines it.
double mercatorY(double lat) { return std::log(std::fabs(std::tan(lat * 0.008726646111111111 + 0.78539815))); }

class DemoMap : public ::testing::Test {
protected:
    CDocumentSet docs{std::string(NAVORA_SOURCE_DIR) + "/demo/"};
    CMapPicture picture;

    void SetUp() override {
        CInitDoc& settings = docs.Init();
        settings.QuickFind().SetReadOnly(true);
        LoadLocationDatabase(settings, docs.Loc());
        docs.Elev().OnOpenDocument(settings.GetElevGridPath());
        docs.ElevArray().OnOpenDocument(settings.GetProfileIndexPath());
        settings.AirspaceRegions().ScanDirectory(settings.GetAirspaceDir());
        ASSERT_GT(docs.ElevArray().GetCount(), 0);
        ASSERT_TRUE(docs.Elev().HasAreas());
        ASSERT_FALSE(settings.AirspaceRegions().m_Regions.empty());
        MapSources s;
        s.settings = &settings.Map();
        s.colours = &settings.Colors();
        s.locations = &settings.QuickFind();
        s.elevations = &docs.Elev();
        s.grids = &docs.ElevArray();
        s.reliefColours = &docs.ElevColor(CElevColorDoc::kSeaLevel);
        s.reliefFlightColours = &docs.ElevColor(CElevColorDoc::kFlightAltitude);
        s.airspaces = &settings.AirspaceRegions();
        picture.SetSources(s);
    }
    CMapDoc& flags() { return docs.Init().Map(); }
};

int firstIndex(const std::vector<std::string>& log, const std::string& prefix, size_t from = 0) {
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Relief, grid, locations, figures, airspaces: each layer is drawn over the
// ones before it, and the last three only inside the plot.
TEST_F(DemoMap, LayersAreDrawnInTheirOrder) {
    for (int i = 0; i < CMapDoc::kFlagCount; ++i) flags().SetShown(i, 0);
    flags().SetShown(0, 1);   // airports: circles
    flags().SetShown(10, 1);  // figures: rectangles
    flags().SetShown(11, 1);  // airspaces: polylines
    RecordingCanvas canvas;
    CMap map = CMap::Mercator();
    ASSERT_TRUE(picture.Fit(canvas, map, LatLonBox{55.0, 5.0, 47.0, 15.0}, kScreen, false));
    picture.Draw(canvas, map, kScreen);
    const auto& log = canvas.Log();
    const int relief = firstIndex(log, "image ");
    int grid = -1;
    for (size_t i = 0; i < log.size() && grid < 0; ++i)
        if (log[i].find("' 50N'") != std::string::npos) grid = static_cast<int>(i);
    const int locations = firstIndex(log, "ellipse ");
    const int figures = firstIndex(log, "rect ");
    const int airspaces = firstIndex(log, "polyline ");
    EXPECT_GE(relief, 0);
    EXPECT_LT(relief, grid);
    EXPECT_LT(grid, locations);
    EXPECT_LT(locations, figures);
    EXPECT_LT(figures, airspaces);
    // The plot clip comes between the locations and the figures.
    const int clip = firstIndex(log, "clip ", static_cast<size_t>(locations));
    EXPECT_GT(clip, locations);
    EXPECT_LT(clip, figures);
    // A second drawing of the same frame reuses the relief image.
    canvas.ClearLog();
    picture.Draw(canvas, map, kScreen);
    EXPECT_EQ(firstIndex(canvas.Log(), "prepare "), -1);
    EXPECT_GE(firstIndex(canvas.Log(), "image "), 0);
}

// Each relief row lies at the Mercator latitude of its centre: the highest
// and the lowest cell of the Luxembourg grid land in the image where the
// projection puts them, and cells without data stay 0.
TEST_F(DemoMap, ReliefCellsLandAtTheirMercatorPlace) {
    CElevArray grid;
    ASSERT_TRUE(docs.ElevArray().GetElevArray(0, grid));
    struct Cell {
        double lat = 0, lon = 0;
        int metres = 0;
    } high{0, 0, -100000}, low{0, 0, 100000};
    for (int r = 0; r < grid.m_nRows; ++r) {
        for (int c = 0; c < grid.m_nColumns; ++c) {
            const double lat = grid.m_dNorth - (r + 0.5) * grid.m_dCellSize;
            const double lon = grid.m_dWest + (c + 0.5) * grid.m_dCellSize;
            int v = 0;
            if (!grid.ReadElevation(lat, lon, v)) continue;
            if (v > high.metres) high = Cell{lat, lon, v};
            if (v < low.metres) low = Cell{lat, lon, v};
        }
    }
    ASSERT_GT(high.metres, low.metres);

    // A tall map, so that a linear latitude scale would be several pixels off.
    RecordingCanvas canvas;
    CMap map = CMap::Mercator();
    ASSERT_TRUE(picture.Fit(canvas, map, LatLonBox{52.0, 4.0, 47.5, 8.0}, kScreen, false));
    CImage image;
    ASSERT_EQ(picture.MakeReliefImage(map, 300, image), ReliefResult::Made);
    const CBmpImage& bmp = image.Bmp();
    const int w = bmp.Width();
    const int h = bmp.Height();
    auto indexAt = [&](int x, int y) { return bmp.Bits()[static_cast<size_t>(h - 1 - y) * bmp.RowLength() + x]; };
    double north, west, south, east;
    map.DeviceToWorld(static_cast<double>(map.m_rcPlot.left), static_cast<double>(map.m_rcPlot.top), west, north);
    map.DeviceToWorld(static_cast<double>(map.m_rcPlot.right), static_cast<double>(map.m_rcPlot.bottom), east, south);
    for (const Cell& cell : {high, low}) {
        const double x = (cell.lon - west) / (east - west) * w;
        const double y = (mercatorY(north) - mercatorY(cell.lat)) / (mercatorY(north) - mercatorY(south)) * h;
        const double linearY = (north - cell.lat) / (north - south) * h;
        EXPECT_GT(std::fabs(y - linearY), 3.0);
        EXPECT_EQ(indexAt(static_cast<int>(x), static_cast<int>(y)), CElevArray::ReliefByte(cell.metres))
            << cell.lat << " " << cell.lon << " at pixel " << x << "," << y;
    }
    EXPECT_EQ(indexAt(0, 0), 0);  // far from any grid: no data
    int highest = 0;
    for (uint8_t v : bmp.Bits()) highest = std::max<int>(highest, v);
    EXPECT_EQ(highest, CElevArray::ReliefByte(high.metres));

    // With the relief switched off there is nothing to save.
    docs.Init().Colors().m_bReliefSea = 0;
    CImage none;
    EXPECT_EQ(picture.MakeReliefImage(map, 300, none), ReliefResult::NothingToSave);
}

// A leg across the 180° meridian on a world map leaves at the east edge and
// comes back at the west edge at the same height; clicks find waypoints
// before legs.
TEST_F(DemoMap, RouteSplitsAtTheMapEdgeAndIsHitByItsPieces) {
    CWayDoc route;
    CWayPoint a;
    a.m_dLat = 0.0;
    a.m_dLon = 170.0;
    CWayPoint b;
    b.m_dLat = 10.0;
    b.m_dLon = -170.0;
    route.Append(a);
    route.Append(b);
    RecordingCanvas canvas;
    CMap map = CMap::Mercator();
    ASSERT_TRUE(map.FitWithGrid(60.0, -180.0, -60.0, 180.0, kScreen, false));
    picture.DrawRouteOverlay(canvas, map, route);
    int eastY = INT32_MIN, westY = INT32_MAX;
    for (const std::string& line : canvas.Log()) {
        int x0, y0, x1, y1;
        if (std::sscanf(line.c_str(), "line %d,%d %d,%d", &x0, &y0, &x1, &y1) != 4) continue;
        if (x1 == map.m_rcPlot.right) eastY = y1;
        if (x0 == map.m_rcPlot.left) westY = y0;
    }
    EXPECT_EQ(eastY, westY);
    const Point start = map.ToPoint(170.0, 0.0);
    EXPECT_LT(start.y, eastY);

    const RouteHit onPoint = HitTestRoute(map, route, Point{start.x + 2, start.y}, 10);
    EXPECT_EQ(onPoint.kind, RouteHit::Kind::Waypoint);
    EXPECT_EQ(onPoint.index, 0);
    const RouteHit onLeg = HitTestRoute(map, route, Point{map.m_rcPlot.left + 5, westY}, 10);
    EXPECT_EQ(onLeg.kind, RouteHit::Kind::Leg);
    EXPECT_EQ(onLeg.index, 0);
    EXPECT_EQ(HitTestRoute(map, route, Point{0, 0}, 10).kind, RouteHit::Kind::None);

    // Activating by a click: the leg, or past its end the last waypoint.
    EXPECT_EQ(NearestLeg(route, 5.0, 180.0), 0);
    EXPECT_EQ(NearestLeg(route, 20.0, -160.0), 1);
}
