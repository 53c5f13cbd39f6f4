/*
 * Converts sizes between 0.1 mm logical units and device pixels using the device's dpi, checks
 * raster images, and draws a whole image by preparing it for this kind of canvas first.
 */
#include "platform/canvas.h"

#include <climits>
#include <cmath>

// 254 logical units (0.1 mm) make one inch.
int Canvas::LogicalToPixelsX(int logical) const {
    // At 96 dpi, 100 units give 100 * 96 / 254 = 37.8, rounded to 38 pixels; 254 units give 96.
    return static_cast<int>(std::lround(logical * static_cast<double>(Device().dpiX) / 254.0));
}
int Canvas::LogicalToPixelsY(int logical) const {
    return static_cast<int>(std::lround(logical * static_cast<double>(Device().dpiY) / 254.0));
}
int Canvas::PixelsToLogicalX(int px) const {
    return static_cast<int>(std::lround(px * 254.0 / Device().dpiX));
}
int Canvas::PixelsToLogicalY(int px) const {
    return static_cast<int>(std::lround(px * 254.0 / Device().dpiY));
}

bool RasterImage::valid() const {
    // The limit keeps width * 3 in stride() from overflowing int.
    if (width <= 0 || height <= 0 || width > INT_MAX / 3) return false;
    // Dividing instead of multiplying height by stride avoids overflow on large sizes.
    return pixels.size() / static_cast<size_t>(stride()) >= static_cast<size_t>(height);
}

void Canvas::DrawImage(const RasterImage& image, const Rect& dest) {
    // When preparation fails nothing is drawn; the source covers the whole image.
    if (const auto prepared = PrepareImage(image))
        DrawImage(*prepared, {0, 0, static_cast<double>(image.width), static_cast<double>(image.height)}, dest);
}
