#pragma once
// Zoom, scroll and centring of a map window, without any window.
//
// The window shows part of a virtual image: the base area (a box of the
// world) fitted into a rectangle of the client size times the zoom factor.
// The zoom level L gives the factor 1 (L = 0), L x 1.4142 (L > 0) or
// 1 / (|L| x 1.4142) (L < 0). Above level 0 the virtual image is larger
// than the window and scrolls; at level 0 and below it is smaller, and the
// window shows more than the base area around it.
//
// All sizes are logical units of 0.1 mm with y up: the client rectangle is
// (0, 0, width, -height) and the virtual image (0, 0, W, H) with H <= 0.
// Every product of a size and a factor is bounded: zooming in stops before
// the virtual image passes 32767 units, zooming out stops once the window
// shows the whole world in longitude or from 85° S to 85° N.

#include "core/latlon.h"
#include "maps/map.h"
#include "platform/canvas.h"

class CMapZoom {
public:
    static constexpr int kMaxVirtualSize = 32767;
    static constexpr double kLevelStep = 1.4142;
    static constexpr double kLatitudeLimit = 85.0;

    // The zoom factor of a level.
    static double FactorOf(int level);

    // The chart frame the base area is fitted on (margins set by its owner,
    // who must not refit it while this object uses it).
    explicit CMapZoom(CMap& frame) : m_Map(frame) {}

    // The client size in logical units (both >= 0). A change keeps the level
    // unless the virtual image would pass the size limit, which lowers it.
    void SetClient(Size client);
    Size Client() const { return m_Client; }

    // A new base area; it is also what the window shows until the next zoom.
    void SetArea(const LatLonBox& area);
    const LatLonBox& Area() const { return m_Area; }
    const LatLonBox& Visible() const { return m_Visible; }

    int Level() const { return m_nZoom; }
    double Factor() const { return m_dZoomFactor; }
    Size Total() const { return m_sizeTotal; }  // cy <= 0
    double RelX() const { return m_dRelX; }
    double RelY() const { return m_dRelY; }

    // One level in; false (nothing changed) when the virtual image would pass
    // the size limit.
    bool ZoomIn();
    // One level out; false (nothing changed) when the window already shows
    // the whole world in longitude or from 85° S to 85° N.
    bool ZoomOut();
    // Level 0, factor 1, both relative positions in the middle.
    void Reset();

    // Scroll bars are shown above level 0.
    bool Scrolls() const { return m_nZoom > 0; }
    // How far the virtual image scrolls (0 without scroll bars).
    Size ScrollRange() const;
    // Sets the scroll position as fractions of the range (each clamped to
    // 0..1); without scroll bars both stay 0.5.
    void SetRelative(double relX, double relY);

    // The part of the virtual image the window shows.
    Rect VisibleRect() const;
    // The chart frame, always fitted to the whole virtual image: the base
    // area on (0, 0, W, H). Drawing with it, shifted so that the top-left
    // corner of VisibleRect is the window's corner, shows exactly the
    // visible area.
    const CMap& Frame() const { return m_Map; }

    // Centres the window on a point of it (logical units from the window's
    // top-left corner, y up, so y <= 0 inside): the base area moves, the
    // level stays, and the scroll position goes to the middle.
    void CentreOnPoint(Point p);
    // The window point of a world position, and the world position of a
    // window point (longitude as it comes, not normalised).
    Point WorldToWindow(double lat, double lon) const;
    void WindowToWorld(Point p, double& lat, double& lon) const;

private:
    void computeTotal();
    void computeVisible();
    bool exceedsLimit() const;

    CMap& m_Map;
    Size m_Client;
    LatLonBox m_Area;
    LatLonBox m_Visible;
    double m_dZoomFactor = 1.0;
    int m_nZoom = 0;
    Size m_sizeTotal;
    double m_dRelX = 0.5;
    double m_dRelY = 0.5;
};
