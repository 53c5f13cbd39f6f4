#include "mapview/map_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A product of a size and a factor as an int, truncated toward zero; the
// limits keep it far from overflowing whatever the factor.
int truncToInt(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double limit = 1e9;
    return static_cast<int>(std::trunc(std::clamp(value, -limit, limit)));
}

// Brings a box whose west edge lies east of 180° (or whose east edge lies
// west of -180°) back by whole turns, so that panning round the world never
// lets the longitudes grow without bound.
void normaliseLongitudes(LatLonBox& box) {
    if (box.west > 180.0) {
        const double turns = std::ceil((box.west - 180.0) / 360.0);
        box.west -= 360.0 * turns;
        box.east -= 360.0 * turns;
    }
    if (box.east < -180.0) {
        const double turns = std::ceil((-180.0 - box.east) / 360.0);
        box.west += 360.0 * turns;
        box.east += 360.0 * turns;
    }
}

bool finiteBox(const LatLonBox& b) {
    return std::isfinite(b.north) && std::isfinite(b.south) && std::isfinite(b.west) && std::isfinite(b.east);
}

}  // namespace

double CMapZoom::FactorOf(int level) {
    if (level == 0) return 1.0;
    const double steps = std::fabs(static_cast<double>(level)) * kLevelStep;
    return level > 0 ? steps : 1.0 / steps;
}

void CMapZoom::SetClient(Size client) {
    m_Client = Size{std::max(0, client.cx), std::max(0, client.cy)};
    computeTotal();
    // A larger window at a high level would pass the limit: step back
    // quietly, as the window did not ask for a zoom.
    while (m_nZoom > 0 && exceedsLimit()) {
        --m_nZoom;
        computeTotal();
    }
    if (!Scrolls()) m_dRelX = m_dRelY = 0.5;
    computeVisible();
}

void CMapZoom::SetArea(const LatLonBox& area) {
    constexpr double kPole = 89.9;
    constexpr double kLeast = 1e-6;
    constexpr double kHalfWidening = 0.005;
    LatLonBox box = area;
    if (!finiteBox(box)) box = LatLonBox{kHalfWidening, -kHalfWidening, -kHalfWidening, kHalfWidening};
    // Mercator has no room for the poles themselves.
    box.north = std::clamp(box.north, -kPole, kPole);
    box.south = std::clamp(box.south, -kPole, kPole);
    // A box without height or width has no scale; give it a little of both.
    if (!(box.north - box.south > kLeast)) {
        const double middle = std::clamp((box.north + box.south) / 2.0, -kPole + kHalfWidening, kPole - kHalfWidening);
        box.north = middle + kHalfWidening;
        box.south = middle - kHalfWidening;
    }
    if (!(box.east - box.west > kLeast)) {
        const double middle = (box.east + box.west) / 2.0;
        box.west = middle - kHalfWidening;
        box.east = middle + kHalfWidening;
    }
    normaliseLongitudes(box);
    m_Area = box;
    computeTotal();
    computeVisible();
}

bool CMapZoom::ZoomIn() {
    ++m_nZoom;
    computeTotal();
    if (exceedsLimit()) {
        --m_nZoom;
        computeTotal();
        return false;
    }
    computeVisible();
    return true;
}

bool CMapZoom::ZoomOut() {
    const bool wholeWidth = m_Visible.east - m_Visible.west >= 360.0;
    const bool wholeHeight = m_Visible.north >= kLatitudeLimit && m_Visible.south <= -kLatitudeLimit;
    if (wholeWidth || wholeHeight) return false;
    --m_nZoom;
    computeTotal();
    if (!Scrolls()) m_dRelX = m_dRelY = 0.5;
    computeVisible();
    return true;
}

void CMapZoom::Reset() {
    m_nZoom = 0;
    m_dRelX = m_dRelY = 0.5;
    computeTotal();
    computeVisible();
}

Size CMapZoom::ScrollRange() const {
    if (!Scrolls()) return {};
    return Size{std::max(0, m_sizeTotal.cx - m_Client.cx), std::max(0, -m_sizeTotal.cy - m_Client.cy)};
}

void CMapZoom::SetRelative(double relX, double relY) {
    if (Scrolls()) {
        m_dRelX = std::isfinite(relX) ? std::clamp(relX, 0.0, 1.0) : 0.5;
        m_dRelY = std::isfinite(relY) ? std::clamp(relY, 0.0, 1.0) : 0.5;
    } else {
        m_dRelX = m_dRelY = 0.5;
    }
    computeVisible();
}

Rect CMapZoom::VisibleRect() const {
    const double f = m_dZoomFactor;
    const int w = m_sizeTotal.cx;
    const int h = m_sizeTotal.cy;
    const int a = truncToInt(w * m_dRelX);
    const int b = truncToInt(h * m_dRelY);
    return Rect{a - truncToInt(a / f), b - truncToInt(b / f), a + truncToInt((w - a) / f),
                b + truncToInt((h - b) / f)};
}

void CMapZoom::CentreOnPoint(Point p) {
    const int w = m_sizeTotal.cx;
    const int h = m_sizeTotal.cy;
    if (w <= 0 || h >= 0) return;  // no window to centre in
    const Rect visible = VisibleRect();
    const long long px = static_cast<long long>(p.x) + visible.left;
    const long long py = static_cast<long long>(p.y) + visible.top;
    // The base area moves by the distance from the image's middle to the
    // point: its plot, shifted so, gives the new area at the same scale
    // (the label margins stay outside it).
    const double dx = static_cast<double>(px - truncToInt(w * 0.5));
    const double dy = static_cast<double>(py - truncToInt(h * 0.5));
    const Rect& plot = m_Map.m_rcPlot;
    LatLonBox area;
    m_Map.DeviceToWorld(plot.left + dx, plot.top + dy, area.west, area.north);
    m_Map.DeviceToWorld(plot.right + dx, plot.bottom + dy, area.east, area.south);
    m_dRelX = m_dRelY = 0.5;
    SetArea(area);
}

Point CMapZoom::WorldToWindow(double lat, double lon) const {
    double x = 0, y = 0;
    m_Map.WorldToDeviceExact(lon, lat, x, y);
    const Rect visible = VisibleRect();
    return Point{truncToInt(std::floor(x - visible.left)), truncToInt(std::floor(y - visible.top))};
}

void CMapZoom::WindowToWorld(Point p, double& lat, double& lon) const {
    const Rect visible = VisibleRect();
    m_Map.DeviceToWorld(static_cast<double>(p.x) + visible.left, static_cast<double>(p.y) + visible.top, lon, lat);
}

void CMapZoom::computeTotal() {
    m_dZoomFactor = FactorOf(m_nZoom);
    m_sizeTotal = Size{truncToInt(m_Client.cx * m_dZoomFactor), truncToInt(-m_Client.cy * m_dZoomFactor)};
}

bool CMapZoom::exceedsLimit() const {
    return m_sizeTotal.cx > kMaxVirtualSize || m_sizeTotal.cy < -kMaxVirtualSize;
}

void CMapZoom::computeVisible() {
    m_Map.SetArea(m_Area.north, m_Area.west, m_Area.south, m_Area.east,
                  Rect{0, 0, m_sizeTotal.cx, m_sizeTotal.cy}, false);
    const Rect visible = VisibleRect();
    m_Map.DeviceToWorld(static_cast<double>(visible.left), static_cast<double>(visible.top), m_Visible.west,
                        m_Visible.north);
    m_Map.DeviceToWorld(static_cast<double>(visible.right), static_cast<double>(visible.bottom), m_Visible.east,
                        m_Visible.south);
}
