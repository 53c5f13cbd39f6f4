#pragma once
// What a map window does, without the window: the area it shows (fitted from
// its extent, centred on the remembered map position, zoomed and scrolled),
// its commands ("Ganze Region", "Ganze Flugstrecke", "Zentrieren", zoom,
// the show flags, saving the relief image), the drawing of the picture for
// the screen and the printer, and the left-click action.
//
// The window (mapview/ui) owns one, hands it the client size and canvases,
// and routes the mouse and the commands to it. Positions in the window are
// logical units of 0.1 mm from its top-left corner, y up (so y <= 0).

#include <functional>
#include <memory>
#include <string>

#include "mapdraw/map_extent.h"
#include "mapdraw/map_picture.h"
#include "mapview/interactive_map.h"
#include "mapview/map_zoom.h"
#include "maps/map.h"

class CImage;
class CWayDoc;
class Prompt;

// The map position of the settings: the place the map is centred on, kept
// across windows and runs. Empty functions keep none.
struct MapPositionStore {
    std::function<bool(double& lat, double& lon)> get;
    std::function<void(double lat, double lon)> set;
    std::function<void()> clear;
};

struct MapViewDocs {
    MapSources sources;          // what the picture draws
    CWayDoc* route = nullptr;    // the route of the window (none: no overlay, no route commands)
    MapPositionStore position;
    Prompt* prompt = nullptr;    // beeps and messages (none: silent)
    Font labelFont;              // the map's label font
};

class CMapViewModel {
public:
    explicit CMapViewModel(const MapViewDocs& docs);
    virtual ~CMapViewModel();
    CMapViewModel(const CMapViewModel&) = delete;
    CMapViewModel& operator=(const CMapViewModel&) = delete;

    const MapViewDocs& Docs() const { return m_Docs; }
    CMapPicture& Picture() { return m_Picture; }
    CInteractiveMap& Interactive() { return m_Interactive; }
    const CMapZoom& Zoom() const { return m_Zoom; }
    const CMapExtent& Extent() const { return m_Extent; }

    // ---- drawing -------------------------------------------------------------
    // The client size in logical units. Recomputes the virtual image at the
    // current level.
    void SetClient(Size client);
    // Brings the area up to date before a drawing: a pending fit takes the
    // extent (centred on the map position when one is stored) and fits it to
    // the client; a pending centring centres on the map position. False when
    // nothing can be drawn (no area yet, or a polar area).
    bool PrepareArea(Canvas& dc);
    // Whether the last PrepareArea left something to draw.
    bool CanShow() const { return m_bCanShow; }
    // The top-left corner of the window in device pixels of the virtual
    // image, for a device of dpiX x dpiY pixels per inch.
    Point WindowOffsetPx(int dpiX, int dpiY) const;
    // Draws the part `clip` (logical units of the virtual image) of the map
    // and the overlay. The canvas maps the virtual image's (0, 0) to its
    // device point shifted by WindowOffsetPx.
    void DrawVirtual(Canvas& dc, const Rect& clip);
    // The whole map for a printed page (the printable page in logical
    // units): frame, title, picture and overlay in the drawing rectangle of a
    // printout.
    void DrawPrinted(Canvas& dc, const Rect& page);
    // The overlay of the window; the map window's own draws nothing.
    virtual void DrawOverlay(Canvas& dc, const CMap& map, bool printing);
    // The route's name for the printed title.
    void SetTitle(const std::string& title) { m_strTitle = title; }
    const std::string& Title() const { return m_strTitle; }

    // ---- area commands -----------------------------------------------------------
    // "Ganze Region": the bounds of the active location regions. False when
    // there is no location database.
    bool ShowWholeRegion();
    // "Ganze Flugstrecke": the bounds of the route's waypoints. False
    // without a route.
    bool ShowWholeRoute();
    // Level 0 and a new fit from the extent at the next drawing.
    void ResetZoom();
    // Sets the pending centring on the stored map position.
    void SetCentrePending() { m_bCentrePending = true; }
    // One zoom level; false (with a beep) at the limits.
    bool ZoomIn();
    bool ZoomOut();
    // Zooms one level in (steps > 0) or out, keeping the world position
    // under the window point `anchor` where it is. False (with a beep) at
    // the limits.
    bool ZoomAt(Point anchor, bool in);
    // Moves the map so that the world position (lat, lon) lies at window
    // point p.
    void BringTo(Point p, double lat, double lon);
    // The scroll position as fractions of the scroll range.
    void ScrollTo(double relX, double relY) { m_Zoom.SetRelative(relX, relY); }
    // Moves the map by a distance in logical units (what lay at p lies at
    // p + delta afterwards): scrolls while scroll bars are shown, and moves
    // the base area when the scroll range ends.
    void PanBy(Point delta);
    // "Zentrieren" on a window point: stores its world position as the map
    // position and centres the window on it.
    void CentreOnWindowPoint(Point p);
    // Centres on a world position and stores it as the map position.
    void CentreOn(double lat, double lon);

    // ---- show flags -----------------------------------------------------------------
    // Commands 32946..32957 toggle flag command - 32946 of the map settings.
    static constexpr int kFirstFlagCommand = 32946;
    bool FlagShown(int flag) const;
    void ToggleFlag(int flag);

    // ---- mouse ----------------------------------------------------------------------
    // The world position of a window point, longitude in -180..180.
    void WorldOf(Point p, double& lat, double& lon) const;
    // Mouse move: the cursor position of the interactive map (for the
    // elevation display), when the point lies on the plot.
    void MouseMove(Point p);
    // A click without movement: centres while centring on click is armed,
    // otherwise activates the nearest leg of the route. True when the
    // window must redraw.
    bool Click(Point p);
    void ArmCentreOnClick() { m_bCentreOnClick = true; }
    bool CentreOnClickArmed() const { return m_bCentreOnClick; }
    // Whether a drag from window point p starts on the route (a waypoint
    // or a leg within `tolerance` logical units): such a drag belongs to
    // route editing, not to scrolling.
    bool StartsOnRoute(Point p, int tolerance) const;
    // The waypoint or leg of the route at window point p (within
    // `tolerance` logical units).
    RouteHit HitRoute(Point p, int tolerance) const;

    // ---- relief -------------------------------------------------------------------------
    // Whether the last drawing showed a relief.
    bool ReliefShown() const;
    // Writes the relief image of the visible area at 300 dpi to `path` as a
    // BMP file. Tells the user when there is no relief to save or it cannot
    // be made. True when the file was written.
    bool SaveRelief(const std::string& path, CImage& image);

protected:
    // The extent from the route's waypoints, or from the location regions
    // when there is no route or it is empty.
    void FillExtent();

    CMapPicture m_Picture;
    CMapExtent m_Extent;
    std::string m_strTitle;

private:
    void fillExtentFromRegions(bool& any);
    void beep() const;

    MapViewDocs m_Docs;
    CMap m_pMap;
    CMapZoom m_Zoom;
    CInteractiveMap m_Interactive;
    bool m_bFitPending = true;
    bool m_bCentrePending = false;
    bool m_bCentreOnClick = false;
    bool m_bCanShow = false;
    bool m_bHasArea = false;
    bool m_bExtentSet = false;
};
