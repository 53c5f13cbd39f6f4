#pragma once
// Maps world coordinates (the units of a map's projection, x east and y
// north) to the canvas's logical units (0.1 mm, y up) and back.
//
// Everything is computed in double precision, and the distance from a fixed
// world point is taken before scaling: map coordinates run into millions of
// metres, and scaling them first would lose the fractions that decide where a
// line falls on paper. A result becomes whole canvas units only by rounding at
// the very end.

#include "platform/canvas.h"

struct WorldPoint {
    double x = 0;
    double y = 0;
    bool operator==(const WorldPoint&) const = default;
};

// A point in logical units before rounding.
struct LogicalPoint {
    double x = 0;
    double y = 0;
    bool operator==(const LogicalPoint&) const = default;
};

class WorldTransform {
public:
    // One logical unit per world unit, world (0, 0) on logical (0, 0).
    WorldTransform() = default;
    // `scaleX` and `scaleY` are logical units per world unit (a negative one
    // mirrors that axis); the world point `anchor` lands on the logical point
    // `at`. Throws std::invalid_argument for a scale that is zero or not
    // finite, or an anchor that is not finite.
    WorldTransform(double scaleX, double scaleY, WorldPoint anchor, LogicalPoint at = {});

    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    WorldPoint Anchor() const { return anchor_; }
    LogicalPoint At() const { return at_; }

    LogicalPoint ToLogical(WorldPoint w) const;
    // Rounded to the nearest logical unit. Points so far away that they would
    // leave the range the canvas can take are held at +-kLimit.
    Point ToCanvas(WorldPoint w) const;
    WorldPoint ToWorld(LogicalPoint p) const;
    WorldPoint ToWorld(Point p) const { return ToWorld(LogicalPoint{static_cast<double>(p.x), static_cast<double>(p.y)}); }

    // 100 km of paper: far beyond any device, yet differences of two such
    // coordinates still fit an int.
    static constexpr int kLimit = 1'000'000'000;

private:
    double scaleX_ = 1;
    double scaleY_ = 1;
    WorldPoint anchor_;
    LogicalPoint at_;
};
