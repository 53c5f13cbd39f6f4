/*
 * Maps each axis separately as at + (w - anchor) * scale, and back by the inverse. The
 * constructor's checks keep the division in ToWorld defined. ToCanvas rounds the logical result
 * and clamps it to the canvas range.
 */
#include "platform/world_transform.h"

#include <cmath>
#include <stdexcept>

namespace {

int roundClamped(double v) {
    // NaN (from an infinite world point) is held at the origin side of the
    // range rather than turned into an undefined int.
    if (std::isnan(v)) return 0;
    // A value of 2e9, for example, comes out as kLimit instead of overflowing the int conversion.
    if (v >= WorldTransform::kLimit) return WorldTransform::kLimit;
    if (v <= -WorldTransform::kLimit) return -WorldTransform::kLimit;
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(v));
}

}  // namespace

WorldTransform::WorldTransform(double scaleX, double scaleY, WorldPoint anchor, LogicalPoint at)
    : scaleX_(scaleX), scaleY_(scaleY), anchor_(anchor), at_(at) {
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || scaleX == 0 || scaleY == 0)
        throw std::invalid_argument("world transform: the scale must be finite and not zero");
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(at.x) || !std::isfinite(at.y))
        throw std::invalid_argument("world transform: the anchor must be finite");
}

LogicalPoint WorldTransform::ToLogical(WorldPoint w) const {
    return {at_.x + (w.x - anchor_.x) * scaleX_, at_.y + (w.y - anchor_.y) * scaleY_};
}

Point WorldTransform::ToCanvas(WorldPoint w) const {
    const LogicalPoint p = ToLogical(w);
    return {roundClamped(p.x), roundClamped(p.y)};
}

WorldPoint WorldTransform::ToWorld(LogicalPoint p) const {
    // The inverse of ToLogical, exact apart from double rounding.
    return {anchor_.x + (p.x - at_.x) / scaleX_, anchor_.y + (p.y - at_.y) / scaleY_};
}
