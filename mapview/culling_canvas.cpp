/*
 * Wraps another canvas and forwards each drawing only when its bounding box, grown by a margin,
 * meets keep_; otherwise it just counts the skip. Lines, outlines and arcs use the current pen
 * width plus kSlack as the margin. Fills and images use kSlack alone, and text uses a bound
 * derived from the font height and the text length. State calls pass straight through. current_
 * tracks the pen position so that a skipped LineTo can still move the target's position.
 */
#include "mapview/culling_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Room for line caps, joins and one device pixel of smoothing.
constexpr int kSlack = 4;

}  // namespace

bool CullingCanvas::reaches(int x0, int y0, int x1, int y1, int margin) const {
    // The box is computed in long long, so adding the margin to coordinates near the int limits
    // cannot overflow. min and max make the corner order irrelevant.
    const long long left = std::min(x0, x1) - static_cast<long long>(margin);
    const long long right = std::max(x0, x1) + static_cast<long long>(margin);
    const long long bottom = std::min(y0, y1) - static_cast<long long>(margin);
    const long long top = std::max(y0, y1) + static_cast<long long>(margin);
    // keep_'s sides are also ordered by min and max, so either y orientation works. A box that
    // only touches an edge counts as meeting it.
    const bool meets = right >= std::min(keep_.left, keep_.right) && left <= std::max(keep_.left, keep_.right) &&
                       top >= std::min(keep_.top, keep_.bottom) && bottom <= std::max(keep_.top, keep_.bottom);
    return meets;
}

// A pen width is taken as its absolute value before the slack is added; a 2-unit pen gives a
// margin of 6.
int CullingCanvas::penMargin() const { return std::abs(target_.CurrentPen().width) + kSlack; }

void CullingCanvas::MoveTo(Point p) {
    current_ = p;
    target_.MoveTo(p);
}

void CullingCanvas::LineTo(Point p) {
    if (reaches(current_.x, current_.y, p.x, p.y, penMargin())) {
        ++passed_;
        target_.LineTo(p);
    } else {
        ++skipped_;
        // A skipped line still moves the target's position, so the next LineTo that is drawn
        // starts at the right point.
        target_.MoveTo(p);
    }
    current_ = p;
}

namespace {

template <typename Test>
bool boxOf(const std::vector<Point>& points, Test test) {
    // An empty point list gives no box and is counted as skipped.
    if (points.empty()) return false;
    int x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return test(x0, y0, x1, y1);
}

}  // namespace

void CullingCanvas::Polyline(const std::vector<Point>& points) {
    const int margin = penMargin();
    // The whole polyline is tested by one box around all its points, so a long line is either
    // forwarded whole or skipped whole.
    if (boxOf(points, [&](int x0, int y0, int x1, int y1) { return reaches(x0, y0, x1, y1, margin); })) {
        ++passed_;
        target_.Polyline(points);
    } else {
        ++skipped_;
    }
    if (!points.empty()) current_ = points.back();
}

void CullingCanvas::Polygon(const std::vector<Point>& points) {
    const int margin = penMargin();
    if (boxOf(points, [&](int x0, int y0, int x1, int y1) { return reaches(x0, y0, x1, y1, margin); })) {
        ++passed_;
        target_.Polygon(points);
    } else {
        ++skipped_;
    }
}

void CullingCanvas::Rectangle(const Rect& r) {
    if (reaches(r.left, r.top, r.right, r.bottom, penMargin())) {
        ++passed_;
        target_.Rectangle(r);
    } else {
        ++skipped_;
    }
}

void CullingCanvas::Ellipse(const Rect& r) {
    if (reaches(r.left, r.top, r.right, r.bottom, penMargin())) {
        ++passed_;
        target_.Ellipse(r);
    } else {
        ++skipped_;
    }
}

void CullingCanvas::FillRect(const Rect& r, Colour c) {
    // A fill has no pen outline, so only the fixed slack is added.
    if (reaches(r.left, r.top, r.right, r.bottom, kSlack)) {
        ++passed_;
        target_.FillRect(r, c);
    } else {
        ++skipped_;
    }
}

void CullingCanvas::Arc(const Rect& bounds, Point start, Point end, bool clockwise) {
    if (reaches(bounds.left, bounds.top, bounds.right, bounds.bottom, penMargin())) {
        ++passed_;
        target_.Arc(bounds, start, end, clockwise);
    } else {
        ++skipped_;
    }
}

void CullingCanvas::DrawText(Point p, const std::string& text, HAlign h, VAlign v) {
    // An upper bound of the text's box around its anchor: every character an
    // em wide, two lines high, and turned text in any direction.
    const Font font = target_.CurrentFont();
    const long long em = std::max(1, std::abs(font.height));
    // For example, a font height of 12 and 10 characters give 12 × 12 = 144 units around the
    // anchor. The cap at 1e9 keeps the value in int range for the cast below.
    const long long reach = std::min<long long>(em * (static_cast<long long>(text.size()) + 2), 1'000'000'000LL);
    const int r = static_cast<int>(reach);
    if (reaches(p.x, p.y, p.x, p.y, r)) {
        ++passed_;
        target_.DrawText(p, text, h, v);
    } else {
        ++skipped_;
    }
}

void CullingCanvas::DrawImage(const PreparedImage& image, const ImageRect& source, const Rect& dest) {
    // Images are tested by their destination rectangle only; the source rectangle does not matter
    // here.
    if (reaches(dest.left, dest.top, dest.right, dest.bottom, kSlack)) {
        ++passed_;
        target_.DrawImage(image, source, dest);
    } else {
        ++skipped_;
    }
}
