#include "platform/world_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// 1:500 000 in metres: one metre is 0.002 mm, that is 0.02 logical units,
// so 50 m make one unit. The anchor lies where projected maps of Germany do.
const WorldPoint kFar{3'512'345.678, 5'812'345.678};
const WorldTransform kChart(0.02, 0.02, kFar, {1200.0, -800.0});

}  // namespace

TEST(WorldTransform, RoundTripsBothWays) {
    const WorldTransform cases[] = {
        WorldTransform(),
        kChart,
        WorldTransform(3.7, -1.25, {-12.5, 40.0}, {-300.0, 20.0}),  // y mirrored, unequal axes
        WorldTransform(1e-4, 1e-4, {4.0e7, -4.0e7}),               // whole-earth extent in metres
    };
    for (const WorldTransform& t : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << t.ScaleX() << "," << t.ScaleY());
        for (double dx : {-1.0e6, -333.3, 0.0, 0.01, 2.5e5}) {
            const WorldPoint w{t.Anchor().x + dx, t.Anchor().y - dx / 3};
            const WorldPoint back = t.ToWorld(t.ToLogical(w));
            EXPECT_NEAR(back.x, w.x, 1e-9 * std::max(1.0, std::abs(w.x)));
            EXPECT_NEAR(back.y, w.y, 1e-9 * std::max(1.0, std::abs(w.y)));
        }
        // A canvas point taken to the world and back is the same point, and
        // stays so however often that is repeated.
        Point p{-1234, 5678};
        for (int i = 0; i < 1000; ++i) p = t.ToCanvas(t.ToWorld(p));
        EXPECT_EQ(p, (Point{-1234, 5678}));
    }
}

TEST(WorldTransform, NoDriftFarFromTheWorldOrigin) {
    EXPECT_EQ(kChart.ToCanvas(kFar), (Point{1200, -800}));
    // Every 50 m is exactly one unit, however far east and north; the
    // rounding turns just before and after half a unit (25 m).
    for (int k : {-100000, -1, 1, 7, 100000}) {
        SCOPED_TRACE(k);
        const double east = kFar.x + 50.0 * k, north = kFar.y + 50.0 * k;
        EXPECT_EQ(kChart.ToCanvas({east, north}), (Point{1200 + k, -800 + k}));
        EXPECT_EQ(kChart.ToCanvas({east + 24.9, north - 24.9}), (Point{1200 + k, -800 + k}));
        EXPECT_EQ(kChart.ToCanvas({east + 25.1, north - 25.1}), (Point{1201 + k, -801 + k}));
        const WorldPoint w = kChart.ToWorld(Point{1200 + k, -800 + k});
        EXPECT_NEAR(w.x, east, 1e-6);
        EXPECT_NEAR(w.y, north, 1e-6);
    }
    // A metre still moves the unrounded position by its 0.02 units.
    const LogicalPoint a = kChart.ToLogical(kFar);
    const LogicalPoint b = kChart.ToLogical({kFar.x + 1, kFar.y + 1});
    EXPECT_NEAR(b.x - a.x, 0.02, 1e-9);
    EXPECT_NEAR(b.y - a.y, 0.02, 1e-9);
}

TEST(WorldTransform, FarPointsStayInRangeAndBadScalesAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const WorldTransform zoomed(1000.0, 1000.0, {0, 0});
    EXPECT_EQ(zoomed.ToCanvas({1e12, -1e12}), (Point{WorldTransform::kLimit, -WorldTransform::kLimit}));
    EXPECT_EQ(zoomed.ToCanvas({-inf, inf}), (Point{-WorldTransform::kLimit, WorldTransform::kLimit}));
    EXPECT_EQ(zoomed.ToCanvas({nan, 1}), (Point{0, 1000}));

    for (double bad : {0.0, -0.0, inf, nan})
        EXPECT_THROW(WorldTransform(bad, 1, {}), std::invalid_argument) << bad;
    EXPECT_THROW(WorldTransform(1, 1, {nan, 0}), std::invalid_argument);
    EXPECT_THROW(WorldTransform(1, 1, {}, {0, inf}), std::invalid_argument);
}
