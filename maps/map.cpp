/*
 * Maps a box of world coordinates onto a rectangle of the drawing surface and back. SetArea or
 * FitWithGrid store the box, pick the grid step and call fit, which computes the scales, the
 * origin and the plot rectangle. The conversion methods read those values together with cached
 * projections of the west and south edges, so they give meaningful results only after a box has
 * been set. DrawGrid draws inside the plot rectangle that fit found.
 */
#include "maps/map.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/numtext.h"
#include "platform/prompt.h"
#include "platform/rounding.h"

namespace mercator {

double Fx(double lon) { return lon * 0.017453292222222222; }
double Fy(double lat) { return std::log(std::fabs(std::tan(lat * 0.008726646111111111 + 0.78539815))); }
double FxInverse(double x) { return x * 57.295780490442965; }
double FyInverse(double y) { return (std::atan(std::exp(y)) - 0.78539815) * 114.59156098088593; }

namespace {
// Steps of 0.5 or less get one decimal and larger steps none; zero takes the negative letter. With
// step 0.5, 47.5 gives "47.5N"; with step 10, -170 gives "170W".
std::string degreeLabel(double value, double step, char positive, char negative) {
    const char letter = value > 0 ? positive : negative;
    return step <= 0.5 ? strFormat("%4.1f%c", std::fabs(value), letter) : strFormat("%3.0f%c", std::fabs(value), letter);
}
}  // namespace

std::string LonLabel(double lon, double step) {
    while (lon > 180.0) lon -= 360.0;
    while (lon < -180.0) lon += 360.0;
    return degreeLabel(lon, step, 'E', 'W');
}

std::string LatLabel(double lat, double step) { return degreeLabel(lat, step, 'N', 'S'); }

}  // namespace mercator

CMap::CMap(Projection fx, Projection fy, Projection fxInverse, Projection fyInverse, LabelFormatter xLabel,
           LabelFormatter yLabel, bool sameScale)
    : m_bSameScale(sameScale),
      m_fx(fx),
      m_fy(fy),
      m_fxInverse(fxInverse),
      m_fyInverse(fyInverse),
      m_xLabel(xLabel),
      m_yLabel(yLabel) {}

CMap CMap::Mercator() {
    return CMap(mercator::Fx, mercator::Fy, mercator::FxInverse, mercator::FyInverse, mercator::LonLabel,
                mercator::LatLabel, true);
}

// Compares the whole-degree spans of latitude and longitude, and the larger span chooses the step.
// A box 47.2..55.8 N by 5..15 E has spans 8 and 10: neither exceeds 10, but 8 exceeds 5, giving 1.
double CMap::GridStep(double north, double west, double south, double east) {
    const double a = std::fabs(std::floor(north) - std::floor(south));
    const double b = std::fabs(std::floor(east) - std::floor(west));
    if (a > 90 || b > 90) return 20;
    if (a > 50 || b > 50) return 10;
    if (a > 10 || b > 10) return 5;
    if (a > 5 || b > 5) return 1;
    if (a > 1 || b > 1) return 0.5;
    return 0.1;
}

void CMap::SetArea(double north, double west, double south, double east, const Rect& area, bool framed,
                   Prompt* prompt) {
    // For example, west -200 and east 200 become -180 and 180 around their middle 0.
    if (east - west > 360.0) {
        const double middle = (east + west) / 2.0;
        west = middle - 180.0;
        east = middle + 180.0;
    }
    m_bBeyond180 = 0;
    if (east > 180.0) {
        m_bBeyond180 = 1;
        if (prompt) prompt->Beep();
    }
    m_dNorth = north;
    m_dWest = west;
    m_dSouth = south;
    m_dEast = east;
    m_rcArea = area;
    m_bFramed = framed ? 1 : 0;
    m_dStepX = m_dStepY = GridStep(north, west, south, east);
    fit();
}

bool CMap::FitWithGrid(double north, double west, double south, double east, const Rect& area, bool framed,
                       Prompt* prompt) {
    if (!std::isfinite(north) || !std::isfinite(west) || !std::isfinite(south) || !std::isfinite(east)) return false;
    if (south > north) std::swap(south, north);
    if (west > east) std::swap(west, east);
    const double step = GridStep(north, west, south, east);
    // A box thinner than one step grows by a step on each side, so at least one grid line falls
    // inside it.
    if (east - west < step) {
        west -= step;
        east += step;
    }
    if (north - south < step) {
        north += step;
        south -= step;
    }
    // GridStep only yields 20, 10, 5, 1, 0.5 or 0.1, so every box is clamped: to ±80° for the
    // coarse steps and ±85° otherwise. A box wholly beyond the limit, such as 86..89 N, ends with
    // north below south and fails.
    if (step >= 10) {
        north = std::min(north, 80.0);
        south = std::max(south, -80.0);
    } else if (step <= 5) {
        north = std::min(north, 85.0);
        south = std::max(south, -85.0);
    }
    if (north - south <= 0) return false;
    SetArea(north, west, south, east, area, framed, prompt);
    return true;
}

void CMap::fit() {
    // dy runs from north to south. On a surface whose y grows downward, dy and height then have
    // opposite signs, the y scale comes out negative, and north lands at the top.
    const double dx = m_fx(m_dEast) - m_fx(m_dWest);
    const double dy = m_fy(m_dSouth) - m_fy(m_dNorth);
    const double width = m_rcArea.right - m_rcArea.left - m_nMarginX;
    const double height = m_rcArea.bottom - m_nMarginY - m_rcArea.top;
    // An empty box or area keeps a scale of 1 instead of dividing by zero.
    double sx = dx != 0 && width != 0 ? width / dx : 1.0;
    double sy = dy != 0 && height != 0 ? height / dy : 1.0;
    // With one scale, a framed frame fits the width first and falls back to the height scale when
    // the box would be too tall; an unframed frame tries the height first. copysign keeps each
    // axis's direction.
    if (m_bSameScale) {
        double s;
        if (m_bFramed) {
            s = std::fabs(sx);
            if (std::fabs(dy) * s > std::fabs(height)) s = std::fabs(sy);
        } else {
            s = std::fabs(sy);
            if (std::fabs(dx) * s > std::fabs(width)) s = std::fabs(sx);
        }
        sx = std::copysign(s, sx);
        sy = std::copysign(s, sy);
    }
    // A non-finite or zero scale falls back to 1, so DeviceToWorld never divides by zero.
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) sx = sy = 1.0;
    m_dScaleX = sx;
    m_dScaleY = sy;
    m_bFitted = dx != 0 && dy != 0 && width != 0 && height != 0 && std::isfinite(dx) && std::isfinite(dy);
    const double usedWidth = dx * sx;
    const double usedHeight = dy * sy;
    // The used extent is centred in the free room. With width 400, dx·sx 300 and no margin, the x
    // origin lies 50 past left. y is measured from the bottom edge less the margin, so the south
    // edge sits on originY.
    m_dOriginX = (width - usedWidth) * 0.5 + m_rcArea.left + m_nMarginX;
    m_dOriginY = (m_rcArea.bottom - m_nMarginY) - (height - usedHeight) * 0.5;
    long l, t, r, b;
    // The plot rectangle is built from the converted north-west and south-east corners, so the
    // scales and origin must already be stored.
    WorldToDevice(m_dWest, m_dNorth, l, t);
    WorldToDevice(m_dEast, m_dSouth, r, b);
    m_rcPlot = Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
}

double CMap::ProjectedWest() const {
    // Written as a negated equality so that the NaN start value never matches, and the first call
    // always computes.
    if (!(m_dCachedWest == m_dWest)) {
        m_dFxWest = m_fx(m_dWest);
        m_dCachedWest = m_dWest;
    }
    return m_dFxWest;
}

double CMap::ProjectedSouth() const {
    if (!(m_dCachedSouth == m_dSouth)) {
        m_dFySouth = m_fy(m_dSouth);
        m_dCachedSouth = m_dSouth;
    }
    return m_dFySouth;
}

void CMap::WorldToDeviceExact(double x, double y, double& px, double& py) const {
    px = (m_fx(x) - ProjectedWest()) * m_dScaleX + m_dOriginX;
    py = (m_fy(y) - ProjectedSouth()) * m_dScaleY + m_dOriginY;
}

void CMap::WorldToDevice(double x, double y, long& px, long& py) const {
    double ex, ey;
    WorldToDeviceExact(x, y, ex, ey);
    // Flooring before the conversion sends -0.5 to -1 rather than 0.
    px = static_cast<long>(truncateToLong(std::floor(ex)));
    py = static_cast<long>(truncateToLong(std::floor(ey)));
}

void CMap::DeviceToWorld(double px, double py, double& x, double& y) const {
    x = m_fxInverse(ProjectedWest() + (px - m_dOriginX) / m_dScaleX);
    y = m_fyInverse(ProjectedSouth() + (py - m_dOriginY) / m_dScaleY);
}

Point CMap::ToPoint(double x, double y) const { return ProjectedToPoint(m_fx(x), m_fy(y)); }

Point CMap::ProjectedToPoint(double fx, double fy) const {
    const double ex = (fx - ProjectedWest()) * m_dScaleX + m_dOriginX;
    const double ey = (fy - ProjectedSouth()) * m_dScaleY + m_dOriginY;
    auto clamp = [](double v) {
        if (!std::isfinite(v)) return 0;
        v = std::floor(v);
        return static_cast<int>(std::clamp(v, -static_cast<double>(kMaxCoordinate), static_cast<double>(kMaxCoordinate)));
    };
    return Point{clamp(ex), clamp(ey)};
}

void CMap::DeviceToWorld(long px, long py, double& x, double& y) const {
    DeviceToWorld(static_cast<double>(px), static_cast<double>(py), x, y);
}

long CMap::GetScale(double ppi) const {
    const double plotWidth = m_rcPlot.right - m_rcPlot.left;
    if (plotWidth == 0) return 0;
    const double middle = (m_dNorth + m_dSouth) / 2.0;
    // Scales the longitude span by the cosine of the middle latitude, so the same span gives a
    // smaller denominator farther from the equator. The result is then divided by the plot width
    // in device units.
    const double scale = std::cos(middle * 0.017453292222222222) * (m_dEast - m_dWest) * 60.0 * ppi * 185000.0 /
                         (plotWidth * 2.54);
    return static_cast<long>(truncateToLong(scale));
}

namespace {
// The first multiple of `step` above `v` and the last one below it.
double firstAbove(double v, double step) {
    // With step 0.5, 47.3 gives 47.5; with step 1, -3.2 gives -3.
    const double t = std::trunc(v / step);
    return v >= 0 ? step * (t + 1) : step * t;
}
double lastBelow(double v, double step) {
    // With step 1, 15.3 gives 15 and -2.5 gives -3.
    const double t = std::trunc(v / step);
    return v >= 0 ? step * t : step * (t - 1);
}
// More lines than this mean a step that does not suit the box; none is drawn.
constexpr int kMaxGridLines = 2000;
}  // namespace

void CMap::SetClip(Canvas& canvas, bool on) const {
    if (on)
        canvas.SetClipRect(m_rcPlot);
    else
        canvas.ResetClip();
}

void CMap::DrawGrid(Canvas& canvas) const {
    // Non-positive or NaN steps draw nothing, which also keeps the loops from advancing by zero.
    if (!(m_dStepX > 0) || !(m_dStepY > 0)) return;
    const TextMetrics tm = canvas.Metrics();
    const int h = tm.height;
    const int tick = h / 3;
    CanvasStateScope scope(canvas);
    canvas.SetPen(Pen{PenStyle::Solid, 0, m_crLine});
    canvas.SetTextColour(m_crText);
    canvas.SetBackground(false, 0);
    const int left = m_rcPlot.left;
    const int right = m_rcPlot.right;
    const int top = m_rcPlot.top;
    const int bottom = m_rcPlot.bottom;
    // Framed plots put meridian labels at bottom + tick + h; unframed plots put them at bottom -
    // tick.
    const int below = m_bFramed ? bottom + tick : bottom - tick;

    // Parallels, each with a tick beyond the west edge.
    std::vector<std::pair<double, int>> parallels;
    const double y0 = firstAbove(m_dSouth, m_dStepY);
    for (int k = 0; k < kMaxGridLines; ++k) {
        const double lat = y0 + k * m_dStepY;
        // The 0.0001 tolerance keeps a parallel lying on the north edge despite rounding in the
        // step sums.
        if (lat > m_dNorth + 0.0001) break;
        const Point east = ToPoint(m_dEast, lat);
        const Point west = ToPoint(m_dWest, lat);
        // Each parallel runs from the east edge to one tick past the west edge. Its y is kept so
        // that the labels can be drawn after the meridians.
        canvas.Line(east, Point{west.x - tick, west.y});
        parallels.emplace_back(lat, west.y);
    }
    // Meridians from east to west, labelled below the plot unless a label
    // would crowd the previous one.
    const double x0 = lastBelow(m_dEast, m_dStepX);
    int lastCentre = 0;
    bool anyLabel = false;
    for (int k = 0; k < kMaxGridLines; ++k) {
        const double lon = x0 - k * m_dStepX;
        if (lon < m_dWest - 0.0001) break;
        const Point north = ToPoint(lon, m_dNorth);
        const Point south = ToPoint(lon, m_dSouth);
        canvas.Line(north, south);
        const std::string text = XLabel(lon);
        const int width = canvas.TextExtent(text).cx;
        // Meridians go from east to west. A label whose centre lies within half its width of the
        // last drawn label is skipped, though its line is still drawn.
        if (anyLabel && std::abs(lastCentre - north.x) < width / 2) continue;
        canvas.DrawText(Point{north.x, m_bFramed ? below + h : below}, text, HAlign::Centre, VAlign::Top);
        lastCentre = north.x;
        anyLabel = true;
    }
    for (const auto& [lat, y] : parallels)
        canvas.DrawText(Point{left - tick - tm.averageCharWidth / 2, y + h / 2}, YLabel(lat), HAlign::Right,
                        VAlign::Top);
    if (m_bFramed) {
        canvas.SetPen(Pen{PenStyle::Solid, 2, m_crLine});
        canvas.SetBrush(Brush{BrushStyle::Null, 0, 0});
        canvas.Rectangle(m_rcPlot);
        if (!m_strTitle.empty())
            canvas.DrawText(Point{(left + right) / 2, top + h * 3 / 2}, m_strTitle, HAlign::Centre, VAlign::Top);
    }
}
