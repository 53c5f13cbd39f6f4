#pragma once
// A canvas that passes everything on to another one, except drawings that
// lie wholly outside a fixed rectangle: a window that draws only a strip of
// a large map skips the symbols, labels and lines that cannot reach it,
// instead of handing them all to the painter to be clipped away.
//
// Text is measured by an upper bound (every character as wide as the font
// is high, plus a margin for turned text), so nothing that could touch the
// rectangle is left out.

#include "platform/canvas.h"

class CullingCanvas final : public Canvas {
public:
    // `keep`: logical units, y up (top >= bottom).
    CullingCanvas(Canvas& target, const Rect& keep) : target_(target), keep_(keep) {}

    DeviceInfo Device() const override { return target_.Device(); }
    void SetOrigin(Point topLeft) override { target_.SetOrigin(topLeft); }
    Point Origin() const override { return target_.Origin(); }
    void Save() override { target_.Save(); }
    void Restore() override { target_.Restore(); }
    void SetPen(const Pen& pen) override { target_.SetPen(pen); }
    void SetBrush(const Brush& brush) override { target_.SetBrush(brush); }
    void SetFont(const Font& font) override { target_.SetFont(font); }
    Pen CurrentPen() const override { return target_.CurrentPen(); }
    Brush CurrentBrush() const override { return target_.CurrentBrush(); }
    Font CurrentFont() const override { return target_.CurrentFont(); }
    void SetTextColour(Colour c) override { target_.SetTextColour(c); }
    void SetBackground(bool opaque, Colour c) override { target_.SetBackground(opaque, c); }
    void SetClipRect(const Rect& r) override { target_.SetClipRect(r); }
    void ResetClip() override { target_.ResetClip(); }

    void MoveTo(Point p) override;
    void LineTo(Point p) override;
    void Polyline(const std::vector<Point>& points) override;
    void Polygon(const std::vector<Point>& points) override;
    void Rectangle(const Rect& r) override;
    void Ellipse(const Rect& r) override;
    void FillRect(const Rect& r, Colour c) override;
    void Arc(const Rect& bounds, Point start, Point end, bool clockwise) override;
    void DrawText(Point p, const std::string& text, HAlign h = HAlign::Left, VAlign v = VAlign::Top) override;
    Size TextExtent(const std::string& text) override { return target_.TextExtent(text); }
    TextMetrics Metrics() override { return target_.Metrics(); }
    std::shared_ptr<const PreparedImage> PrepareImage(const RasterImage& image) override {
        return target_.PrepareImage(image);
    }
    void DrawImage(const PreparedImage& image, const ImageRect& source, const Rect& dest) override;
    using Canvas::DrawImage;

    // How many drawings were passed on and how many skipped.
    long Passed() const { return passed_; }
    long Skipped() const { return skipped_; }

private:
    // Whether a box (any corner order) grown by `margin` meets the rectangle.
    bool reaches(int x0, int y0, int x1, int y1, int margin) const;
    int penMargin() const;

    Canvas& target_;
    Rect keep_;
    Point current_;
    long passed_ = 0;
    long skipped_ = 0;
};
