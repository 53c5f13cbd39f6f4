// The chart frame at the extremes, the map settings record, the box
// accumulator of the map windows and the small rules of the picture.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/archive.h"
#include "mapdraw/map_extent.h"
#include "mapdraw/map_picture.h"
#include "maps/map.h"
#include "maps/map_doc.h"
#include "platform/recording_canvas.h"

namespace {

const Rect kScreen{0, 0, 3700, -2600};

bool finitePoint(const CMap& map, double lon, double lat) {
    const Point p = map.ToPoint(lon, lat);
    return std::abs(p.x) <= CMap::kMaxCoordinate && std::abs(p.y) <= CMap::kMaxCoordinate;
}

}  // namespace

// Boxes at the poles, across the 180° meridian, of one point, and areas of
// no size: every fit ends with a finite frame, and every conversion stays
// finite and inside the integer range.
TEST(MapFrame, ExtremeBoxesGiveFiniteFrames) {
    struct Case {
        const char* what;
        double north, west, south, east;
        Rect area;
        bool fits;
    };
    const Case cases[] = {
        {"one point", 50.0, 8.0, 50.0, 8.0, kScreen, true},
        {"north pole", 90.0, -0.2, 89.0, 0.2, kScreen, false},
        {"polar cap, widened to 85", 90.0, -10.0, 89.0, 10.0, kScreen, true},
        {"south pole", -89.0, -0.2, -90.0, 0.2, kScreen, false},
        {"pole to pole", 90.0, -180.0, -90.0, 180.0, kScreen, true},
        {"across 180", 10.0, 170.0, -10.0, 200.0, kScreen, true},
        {"wider than the world", 60.0, -400.0, -60.0, 400.0, kScreen, true},
        {"empty area", 51.0, 7.0, 50.0, 8.0, Rect{100, -100, 100, -100}, true},
        {"flat area", 51.0, 7.0, 50.0, 8.0, Rect{0, 0, 3000, 0}, true},
        {"not a number", NAN, 7.0, 50.0, 8.0, kScreen, false},
        {"infinite", INFINITY, 7.0, 50.0, 8.0, kScreen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMap map = CMap::Mercator();
        ASSERT_EQ(map.FitWithGrid(c.north, c.west, c.south, c.east, c.area, false), c.fits);
        if (!c.fits) continue;
        EXPECT_TRUE(std::isfinite(map.m_dScaleX) && map.m_dScaleX != 0);
        EXPECT_TRUE(std::isfinite(map.m_dScaleY) && map.m_dScaleY != 0);
        for (double lat : {-90.0, -85.0, 0.0, 85.0, 90.0, 1e300})
            for (double lon : {-540.0, -180.0, 0.0, 180.0, 1e300}) EXPECT_TRUE(finitePoint(map, lon, lat));
        double lon = 0, lat = 0;
        for (long px : {LONG_MIN / 2, -100000L, 0L, 100000L, LONG_MAX / 2}) {
            map.DeviceToWorld(px, px, lon, lat);
            EXPECT_FALSE(std::isnan(lon));
            EXPECT_FALSE(std::isnan(lat));
        }
        EXPECT_GE(map.GetScale(254.0), 0);
    }
}

TEST(MapFrame, FitWithGridClampsPolarBoxesAndWidensSmallOnes) {
    CMap map = CMap::Mercator();
    // Step 5 clamps at 85°, step 10 at 80°.
    ASSERT_TRUE(map.FitWithGrid(88.0, 0.0, 70.0, 10.0, kScreen, false));
    EXPECT_EQ(map.m_dStepY, 5.0);
    EXPECT_EQ(map.m_dNorth, 85.0);
    ASSERT_TRUE(map.FitWithGrid(88.0, 0.0, 20.0, 10.0, kScreen, false));
    EXPECT_EQ(map.m_dStepY, 10.0);
    EXPECT_EQ(map.m_dNorth, 80.0);
    // Entirely north of 85°: cannot be shown.
    EXPECT_FALSE(map.FitWithGrid(89.0, 0.0, 86.0, 10.0, kScreen, false));
    // A box narrower than its step grows by the step on both sides.
    ASSERT_TRUE(map.FitWithGrid(50.05, 8.0, 50.0, 8.05, kScreen, false));
    EXPECT_NEAR(map.m_dNorth - map.m_dSouth, 0.25, 1e-9);
}

TEST(MapFrame, WorldAndDeviceRoundTripOnTheMercatorAxis) {
    CMap map = CMap::Mercator();
    ASSERT_TRUE(map.FitWithGrid(55.0, 5.0, 47.0, 15.0, kScreen, false));
    for (double lat : {47.5, 50.0, 54.9}) {
        double x, y, lon, back;
        map.WorldToDeviceExact(9.0, lat, x, y);
        map.DeviceToWorld(x, y, lon, back);
        EXPECT_NEAR(back, lat, 1e-9);
        EXPECT_NEAR(lon, 9.0, 1e-9);
        // y follows ln tan(lat/2 + 45°), not the latitude.
        const double expected = (mercator::Fy(lat) - mercator::Fy(map.m_dSouth)) * map.m_dScaleY + map.m_dOriginY;
        EXPECT_NEAR(y, expected, 1e-9);
    }
}

TEST(MapFrame, GridLabelsAndStep) {
    EXPECT_EQ(mercator::LatLabel(50.5, 0.5), "50.5N");
    EXPECT_EQ(mercator::LatLabel(50.0, 1.0), " 50N");
    EXPECT_EQ(mercator::LonLabel(190.0, 5.0), "170W");
    EXPECT_EQ(CMap::GridStep(50.5, 8.0, 50.0, 8.5), 0.1);
    EXPECT_EQ(CMap::GridStep(55.0, 5.0, 47.0, 15.0), 1.0);
    EXPECT_EQ(CMap::GridStep(80.0, -170.0, -80.0, 170.0), 20.0);

    // The grid draws a label for each parallel and some meridians, in the
    // format of its step.
    RecordingCanvas canvas;
    CMap map = CMap::Mercator();
    ASSERT_TRUE(map.FitWithGrid(51.0, 7.0, 50.0, 8.0, kScreen, false));
    map.DrawGrid(canvas);
    EXPECT_TRUE(canvas.HasText("50.5N"));
    EXPECT_TRUE(canvas.HasText(" 7.5E"));
}

TEST(MapFrame, DetailLevelsAndElevationFigures) {
    EXPECT_EQ(CMapPicture::DetailLevel(20000000), 0);
    EXPECT_EQ(CMapPicture::DetailLevel(19999999), 1);
    EXPECT_EQ(CMapPicture::DetailLevel(4000000), 1);
    EXPECT_EQ(CMapPicture::DetailLevel(3999999), 2);
    EXPECT_EQ(CMapPicture::DetailLevel(1999999), 3);
    EXPECT_EQ(CMapPicture::ElevationFigure(2400), "24");
    EXPECT_EQ(CMapPicture::ElevationFigure(450 / 0.3048), "15");
    EXPECT_EQ(CMapPicture::ElevationFigure(500), "05");
}

// The settings record: 12 flags written; more are read past, fewer leave 0.
TEST(MapDoc, FlagsRoundTripAndForeignCounts) {
    CMapDoc doc;
    doc.Toggle(2);
    doc.SetShown(11, 1);
    doc.SetShown(12, 1);  // no such flag: nothing happens
    CArchive out;
    doc.Serialize(out);
    ASSERT_EQ(out.Bytes().size(), 4u + 12 * 4);
    CArchive in(out.Bytes());
    CMapDoc back;
    back.Serialize(in);
    EXPECT_EQ(back.m_bShow, doc.m_bShow);
    EXPECT_EQ(back.IsShown(2), 1);
    EXPECT_EQ(back.IsShown(-1), 0);

    // 14 stored flags and a value after them: the two extra ones are read past.
    CArchive more;
    more.WriteI32(14);
    for (int i = 0; i < 14; ++i) more.WriteI32(1);
    more.WriteI32(777);
    CArchive moreIn(more.Bytes());
    CMapDoc many;
    many.Serialize(moreIn);
    EXPECT_EQ(many.IsShown(11), 1);
    EXPECT_EQ(moreIn.ReadI32(), 777);

    // Three stored flags: the others become 0.
    CArchive few;
    few.WriteI32(3);
    for (int i = 0; i < 3; ++i) few.WriteI32(1);
    CArchive fewIn(few.Bytes());
    CMapDoc some;
    some.Serialize(fewIn);
    EXPECT_EQ(some.IsShown(2), 1);
    EXPECT_EQ(some.IsShown(4), 0);

    EXPECT_EQ(CMapDoc::FlagOfCommand(32957), 11);
    EXPECT_EQ(CMapDoc::FlagOfCommand(32958), -1);
    doc.SetCentre(50.0, 190.0);
    EXPECT_DOUBLE_EQ(doc.GetCentre().m_dLon, -170.0);
}

TEST(MapExtent, OnePointMeridianAndWholeWorld) {
    CMapExtent one;
    one.Start(50.0, 8.0);
    one.Finish();
    EXPECT_DOUBLE_EQ(one.Box().north, 50.5);
    EXPECT_DOUBLE_EQ(one.Box().west, 7.5);

    // Across the 180° meridian the box runs on past 180.
    CMapExtent pacific;
    pacific.Start(0.0, 170.0);
    pacific.Add(10.0, -170.0);
    EXPECT_DOUBLE_EQ(pacific.Box().west, 170.0);
    EXPECT_DOUBLE_EQ(pacific.Box().east, 190.0);
    pacific.Finish();
    EXPECT_DOUBLE_EQ(pacific.Box().west, 168.0);
    EXPECT_DOUBLE_EQ(pacific.Box().east, 192.0);

    // Once round the world: all longitudes, centred on the first.
    CMapExtent world;
    world.Start(0.0, 10.0);
    for (double lon : {100.0, -170.0, -80.0, 10.0}) world.Add(0.0, lon);
    EXPECT_TRUE(world.SpansAll());
    world.Finish();
    EXPECT_DOUBLE_EQ(world.Box().west, -170.0);
    EXPECT_DOUBLE_EQ(world.Box().east, 190.0);
}
