#include "profile/chart_frame.h"

#include <algorithm>
#include <cmath>

#include "profile/profile_axes.h"

namespace {

// Labels are measured and drawn over a bounded number of grid lines, so a
// degenerate step can never make the loops run away.
constexpr int kMaxGridLines = 1000;

int labelHeight(Canvas& dc) {
    const TextMetrics m = dc.Metrics();
    return std::max(1, m.height);
}

}  // namespace

CMap MakeChartFrame() {
    return CMap(ProfileIdentity, ProfileIdentity, ProfileIdentity, ProfileIdentity, nullptr, nullptr, false);
}

double FirstMultipleAbove(double value, double step) {
    const double k = std::trunc(value / step);
    return value >= 0 ? step * (k + 1) : step * k;
}

double LastMultipleBelow(double value, double step) {
    const double k = std::trunc(value / step);
    return value >= 0 ? step * k : step * (k - 1);
}

void SetChartArea(Canvas& dc, CMap& map, double north, double west, double south, double east, double stepX,
                  double stepY, const Rect& area, bool framed, const ChartLabels& labels) {
    map.m_dNorth = north;
    map.m_dWest = west;
    map.m_dSouth = south;
    map.m_dEast = east;
    map.m_rcArea = area;
    map.m_bFramed = framed ? 1 : 0;
    map.m_dStepX = stepX > 0 ? stepX : std::max(east - west, 1.0);
    map.m_dStepY = stepY > 0 ? stepY : std::max(north - south, 1.0);

    // Room for the widest altitude label left of the plot and one label line
    // (with a gap of half a line) below it. With y up the bottom margin is
    // negative, as every downward step is.
    const int height = labelHeight(dc);
    int widest = 0;
    if (labels.y) {
        const double first = FirstMultipleAbove(south, map.m_dStepY);
        for (int k = 0; k < kMaxGridLines; ++k) {
            const double v = first + k * map.m_dStepY;
            if (v > north + 0.0001) break;
            widest = std::max(widest, dc.TextExtent(labels.y(v)).cx);
        }
    }
    map.m_nMarginX = widest + height / 2;
    map.m_nMarginY = -(height + height / 2);

    const double dx = east - west;
    const double dy = south - north;
    const double width = area.right - area.left - map.m_nMarginX;
    const double avail = area.bottom - map.m_nMarginY - area.top;
    map.m_dScaleX = dx != 0 && width != 0 ? width / dx : 1.0;
    map.m_dScaleY = dy != 0 && avail != 0 ? avail / dy : 1.0;
    map.m_dOriginX = area.left + map.m_nMarginX;
    map.m_dOriginY = area.bottom - map.m_nMarginY;
    long l, t, r, b;
    map.WorldToDevice(west, north, l, t);
    map.WorldToDevice(east, south, r, b);
    map.m_rcPlot = Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
}

void DrawChartGrid(Canvas& dc, const CMap& map, const ChartLabels& labels, Colour colour) {
    CanvasStateScope scope(dc);
    dc.SetPen(Pen{PenStyle::Solid, 0, colour});
    dc.SetTextColour(colour);
    dc.SetBackground(false, 0xFFFFFF);
    const int height = labelHeight(dc);
    const Rect& plot = map.m_rcPlot;
    auto toDevice = [&map](double x, double y) {
        long px, py;
        map.WorldToDevice(x, y, px, py);
        return Point{static_cast<int>(px), static_cast<int>(py)};
    };

    // Horizontal lines with a tick of a third of a label height left of the
    // plot, and their labels.
    const double firstY = FirstMultipleAbove(map.m_dSouth, map.m_dStepY);
    for (int k = 0; k < kMaxGridLines; ++k) {
        const double v = firstY + k * map.m_dStepY;
        if (v > map.m_dNorth + 0.0001) break;
        const Point east = toDevice(map.m_dEast, v);
        dc.Line(east, Point{plot.left - height / 3, east.y});
        if (labels.y)
            dc.DrawText(Point{plot.left - height / 2, east.y + height / 2}, labels.y(v), HAlign::Right, VAlign::Top);
    }

    // Vertical lines from the east end westward; a label whose centre would
    // come closer than half a label width to the one drawn before is left
    // out.
    bool havePrevious = false;
    int previousCentre = 0;
    const double lastX = LastMultipleBelow(map.m_dEast, map.m_dStepX);
    for (int k = 0; k < kMaxGridLines; ++k) {
        const double v = lastX - k * map.m_dStepX;
        if (v < map.m_dWest - 0.0001) break;
        const Point top = toDevice(v, map.m_dNorth);
        const Point bottom = toDevice(v, map.m_dSouth);
        dc.Line(top, bottom);
        if (!labels.x) continue;
        const std::string text = labels.x(v);
        const int half = dc.TextExtent(text).cx / 2;
        if (havePrevious && std::abs(previousCentre - top.x) < half) continue;
        dc.DrawText(Point{top.x, plot.bottom - height / 3}, text, HAlign::Centre, VAlign::Top);
        havePrevious = true;
        previousCentre = top.x;
    }

    if (map.m_bFramed) {
        dc.SetPen(Pen{PenStyle::Solid, 2, colour});
        dc.Polyline({Point{plot.left, plot.top}, Point{plot.right, plot.top}, Point{plot.right, plot.bottom},
                     Point{plot.left, plot.bottom}, Point{plot.left, plot.top}});
        if (!map.m_strTitle.empty())
            dc.DrawText(Point{(plot.left + plot.right) / 2, plot.top + height * 3 / 2}, map.m_strTitle,
                        HAlign::Centre, VAlign::Top);
    }
}
