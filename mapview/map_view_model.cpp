/*
 * Turns window events into work on one map window, without any widget. PrepareArea must run before
 * each drawing: it carries out a pending fit of the projection (after ResetZoom or on first use)
 * and a pending centring on the stored position. It also decides whether anything can be shown at
 * all. Zoom, pan and centring change the zoom state m_Zoom, which works on the Mercator map
 * m_pMap. Mouse moves and clicks are turned into positions and handed on to the interactive model
 * m_Interactive. The stored map position, the route, the settings and the prompt come in through
 * MapViewDocs, and any of them may be absent.
 */
#include "mapview/map_view_model.h"

#include <algorithm>
#include <cmath>

#include "locations/quick_find.h"
#include "mapdraw/route_map.h"
#include "mapview/culling_canvas.h"
#include "maps/color_doc.h"
#include "maps/image.h"
#include "maps/map_doc.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "route/way_doc.h"

namespace {

// 254 units per inch makes a logical unit a tenth of a millimetre.
constexpr int kUnitsPerInch = 254;
constexpr int kReliefFileDpi = 300;

int toPixels(int logical, int dpi) {
    // Rounds to the nearest pixel: 100 units at 300 dpi give 100 * 300 / 254 = 118.1, so 118
    // pixels.
    return static_cast<int>(std::lround(static_cast<double>(logical) * dpi / kUnitsPerInch));
}

// What the context menus and their commands read: the documents the
// picture draws from.
InteractiveMapSources interactiveSources(const MapSources& picture) {
    // Timers and altitude unit keep their defaults, so the cursor timer depends on what the window
    // sets later.
    InteractiveMapSources s;
    s.locations = picture.locations;
    s.settings = picture.settings;
    s.airspaces = picture.airspaces;
    s.grids = picture.grids;
    return s;
}

}  // namespace

CMapViewModel::CMapViewModel(const MapViewDocs& docs)
    : m_Picture(docs.sources),
      m_Docs(docs),
      m_pMap(CMap::Mercator()),
      m_Zoom(m_pMap),
      m_Interactive(interactiveSources(docs.sources)) {
    m_Picture.SetLabelFont(docs.labelFont);
    // Edits that only need this window redrawn are sent as its own.
    m_Interactive.SetSender(this);
}

CMapViewModel::~CMapViewModel() = default;

void CMapViewModel::beep() const {
    if (m_Docs.prompt) m_Docs.prompt->Beep();
}

// ---- drawing ----------------------------------------------------------------------

void CMapViewModel::SetClient(Size client) { m_Zoom.SetClient(client); }

// Returns false, and leaves m_bCanShow false so drawing does nothing, when the projection could
// not be fitted. After a failed fit, nothing is retried until ResetZoom sets the fit pending
// again.
bool CMapViewModel::PrepareArea(Canvas& dc) {
    const Size client = m_Zoom.Client();
    if (m_bFitPending) {
        // The first drawing of a window without a route shows the region.
        if (!m_bExtentSet) FillExtent();
        double lat = 0, lon = 0;
        CLatLon centre;
        const CLatLon* stored = nullptr;
        // A stored map position becomes the centre of the fit; without one the fit uses the extent
        // alone.
        if (m_Docs.position.get && m_Docs.position.get(lat, lon)) {
            centre = CLatLon(lat, lon);
            stored = &centre;
        }
        const Rect area{0, 0, client.cx, -client.cy};
        if (!FitMapWindow(m_Picture, dc, m_pMap, m_Extent, area, stored)) {
            m_bCanShow = false;
            m_bFitPending = false;
            m_bHasArea = false;
            return false;
        }
        double north, west, south, east;
        m_pMap.GetArea(north, west, south, east);
        m_Zoom.SetArea(LatLonBox{north, west, south, east});
        m_bFitPending = false;
        m_bHasArea = true;
    }
    if (m_bCentrePending) {
        m_bCentrePending = false;
        double lat = 0, lon = 0;
        // The centring request is dropped, not kept, when there is no area yet or no stored
        // position.
        if (m_bHasArea && m_Docs.position.get && m_Docs.position.get(lat, lon)) {
            const Point p = m_Zoom.WorldToWindow(lat, lon);
            m_Zoom.CentreOnPoint(p);
        }
    }
    m_bCanShow = m_bHasArea;
    return m_bCanShow;
}

Point CMapViewModel::WindowOffsetPx(int dpiX, int dpiY) const {
    const Rect visible = m_Zoom.VisibleRect();
    // Gives the top-left of the visible part of the virtual image in device pixels. Window y runs
    // negative downwards, so top is negated: a visible top of -508 units at 96 dpi gives y = 192.
    return Point{toPixels(visible.left, dpiX), toPixels(-visible.top, dpiY)};
}

void CMapViewModel::DrawVirtual(Canvas& dc, const Rect& clip) {
    if (!m_bCanShow) return;
    // Zoomed out, the window shows more than the base area: the same
    // projection, with its area widened to everything the window shows, so
    // that grid, relief and locations fill the window instead of a smaller
    // picture of the base area in its middle.
    CMap map = m_Zoom.Frame();
    if (m_Zoom.Level() < 0) {
        const LatLonBox& visible = m_Zoom.Visible();
        map.SetArea(visible.north, visible.west, visible.south, visible.east, m_Zoom.VisibleRect(), false);
    }
    MapDrawOptions options;
    options.title = m_strTitle;
    // The frame spans the whole virtual image; what cannot reach the part
    // to be drawn is not handed to the painter at all.
    CullingCanvas culled(dc, clip);
    m_Picture.Draw(culled, map, clip, options);
    CanvasStateScope keep(culled);
    DrawOverlay(culled, map, false);
}

// Fits a fresh Mercator map to the area the window currently shows, inside the page's drawing
// rectangle. The printout therefore does not depend on the window's pixel size.
void CMapViewModel::DrawPrinted(Canvas& dc, const Rect& page) {
    if (!m_bHasArea) return;
    const Rect area = CMapPicture::DrawingRect(page, true);
    CMap map = CMap::Mercator();
    if (!m_Picture.Fit(dc, map, m_Zoom.Visible(), area, true)) return;
    MapDrawOptions options;
    options.printing = true;
    options.title = m_strTitle;
    m_Picture.Draw(dc, map, area, options);
    CanvasStateScope keep(dc);
    DrawOverlay(dc, map, true);
}

void CMapViewModel::DrawOverlay(Canvas&, const CMap&, bool) {}

// ---- area commands -------------------------------------------------------------------

void CMapViewModel::fillExtentFromRegions(bool& any) {
    // Becomes true only when there is a location index and RegionExtent could fill the extent from
    // it.
    any = m_Docs.sources.locations && RegionExtent(*m_Docs.sources.locations, m_Extent);
}

void CMapViewModel::FillExtent() {
    bool any = false;
    // The route's extent comes first; only when there is no route, or it gives no extent, does the
    // region extent take its place.
    if (!(m_Docs.route && m_Extent.FromRoute(*m_Docs.route))) fillExtentFromRegions(any);
    m_bExtentSet = true;
}

bool CMapViewModel::ShowWholeRegion() {
    if (!m_Docs.sources.locations) return false;
    // The stored position is cleared so that the next fit frames the extent instead of centring on
    // the old position.
    if (m_Docs.position.clear) m_Docs.position.clear();
    bool any = false;
    fillExtentFromRegions(any);
    m_bExtentSet = true;
    ResetZoom();
    return true;
}

bool CMapViewModel::ShowWholeRoute() {
    if (!m_Docs.route) return false;
    if (m_Docs.position.clear) m_Docs.position.clear();
    m_Extent.FromRoute(*m_Docs.route);
    m_bExtentSet = true;
    ResetZoom();
    return true;
}

// The fit happens on the next PrepareArea, not here.
void CMapViewModel::ResetZoom() {
    m_Zoom.Reset();
    m_bFitPending = true;
}

bool CMapViewModel::ZoomIn() {
    if (m_bHasArea && m_Zoom.ZoomIn()) return true;
    beep();
    return false;
}

bool CMapViewModel::ZoomOut() {
    if (m_bHasArea && m_Zoom.ZoomOut()) return true;
    beep();
    return false;
}

// Keeps the point under the anchor fixed: its world position is taken before zooming and brought
// back under the anchor afterwards.
bool CMapViewModel::ZoomAt(Point anchor, bool in) {
    if (!m_bHasArea) return false;
    double lat = 0, lon = 0;
    m_Zoom.WindowToWorld(anchor, lat, lon);
    if (!(in ? ZoomIn() : ZoomOut())) return false;
    BringTo(anchor, lat, lon);
    return true;
}

void CMapViewModel::BringTo(Point p, double lat, double lon) {
    const Point now = m_Zoom.WorldToWindow(lat, lon);
    PanBy(Point{p.x - now.x, p.y - now.y});
}

// Moves the picture by delta in window units. Without scrolling, the area itself moves. With
// scrolling, the scroll position moves first and only the rest moves the area.
void CMapViewModel::PanBy(Point delta) {
    if (!m_bHasArea || (delta.x == 0 && delta.y == 0)) return;
    Point rest = delta;
    if (m_Zoom.Scrolls()) {
        // Scroll first; what the scroll range cannot take moves the area.
        const Size range = m_Zoom.ScrollRange();
        const Rect before = m_Zoom.VisibleRect();
        // Example: range 1000, RelX 0.5 and delta.x 100 give relX 0.4. A range of 0 falls back to
        // the middle.
        const double relX = range.cx > 0 ? m_Zoom.RelX() - static_cast<double>(delta.x) / range.cx : 0.5;
        const double relY = range.cy > 0 ? m_Zoom.RelY() + static_cast<double>(delta.y) / range.cy : 0.5;
        m_Zoom.SetRelative(relX, relY);
        const Rect after = m_Zoom.VisibleRect();
        // When the scroll took the whole move, the visible rectangle shifted by exactly -delta and
        // rest is (0, 0).
        rest = Point{delta.x + (after.left - before.left), delta.y + (after.top - before.top)};
        // A few units of rounding are no reason to move the area.
        if (std::abs(rest.x) <= 2 && std::abs(rest.y) <= 2) return;
        // Inside its scroll range an axis took its move by scrolling; only an axis that hit 0 or 1
        // passes its rest on to the area.
        if (range.cx > 0 && m_Zoom.RelX() > 0 && m_Zoom.RelX() < 1) rest.x = 0;
        if (range.cy > 0 && m_Zoom.RelY() > 0 && m_Zoom.RelY() < 1) rest.y = 0;
        if (rest.x == 0 && rest.y == 0) return;
    }
    const Size client = m_Zoom.Client();
    const double relX = m_Zoom.RelX();
    const double relY = m_Zoom.RelY();
    // The client centre has a negative y, since window y runs downwards.
    m_Zoom.CentreOnPoint(Point{client.cx / 2 - rest.x, -client.cy / 2 - rest.y});
    // Centring scrolls to the middle; keep the scroll position the user had.
    if (m_Zoom.Scrolls()) m_Zoom.SetRelative(relX, relY);
}

// Stores the world position of p as the map position before centring on it.
void CMapViewModel::CentreOnWindowPoint(Point p) {
    if (!m_bHasArea) return;
    double lat = 0, lon = 0;
    WorldOf(p, lat, lon);
    if (m_Docs.position.set) m_Docs.position.set(lat, lon);
    m_Zoom.CentreOnPoint(p);
}

void CMapViewModel::CentreOn(double lat, double lon) {
    if (!m_bHasArea || !std::isfinite(lat) || !std::isfinite(lon)) return;
    const LatLonBox& area = m_Zoom.Area();
    // For an area that reaches past ±180, lon is shifted by 360 into the area. With west 170 and
    // east 200, lon -170 lies below west and becomes 190.
    if (area.west < -180.0 || area.east > 180.0) {
        if (lon > area.east) lon -= 360.0;
        if (lon < area.west) lon += 360.0;
    }
    m_Zoom.CentreOnPoint(m_Zoom.WorldToWindow(lat, lon));
    // The stored position always gets a longitude in -180..180. A timer of one tenth of a second
    // shows the elevation at the new centre almost at once.
    if (m_Docs.position.set) m_Docs.position.set(lat, CInteractiveMap::NormaliseLon(lon));
    m_Interactive.SetCursorPosition(lat, lon);
    m_Interactive.StartTimer(1);
}

// ---- show flags --------------------------------------------------------------------------

bool CMapViewModel::FlagShown(int flag) const {
    const CMapDoc* settings = m_Docs.sources.settings;
    // Flags outside 0..kFlagCount-1, or a missing settings document, count as not shown.
    return settings && flag >= 0 && flag < CMapDoc::kFlagCount && settings->m_bShow[static_cast<size_t>(flag)];
}

void CMapViewModel::ToggleFlag(int flag) {
    CMapDoc* settings = m_Docs.sources.settings;
    if (!settings || flag < 0 || flag >= CMapDoc::kFlagCount) return;
    int32_t& value = settings->m_bShow[static_cast<size_t>(flag)];
    value = value ? 0 : 1;
}

// ---- mouse -------------------------------------------------------------------------------------

void CMapViewModel::WorldOf(Point p, double& lat, double& lon) const {
    m_Zoom.WindowToWorld(p, lat, lon);
    lon = CInteractiveMap::NormaliseLon(lon);
}

// Ignored while a click is awaited for centring. The window point is moved into virtual-image
// coordinates and checked against the plot using min/max, because the plot's top lies above its
// bottom in negative y.
void CMapViewModel::MouseMove(Point p) {
    if (!m_bHasArea || m_bCentreOnClick) return;
    // Only on the plot, edges included.
    const Rect visible = m_Zoom.VisibleRect();
    const Rect& plot = m_Zoom.Frame().m_rcPlot;
    const int x = p.x + visible.left;
    const int y = p.y + visible.top;
    if (x < std::min(plot.left, plot.right) || x > std::max(plot.left, plot.right) ||
        y < std::min(plot.top, plot.bottom) || y > std::max(plot.top, plot.bottom))
        return;
    double lat = 0, lon = 0;
    WorldOf(p, lat, lon);
    m_Interactive.SetCursorPosition(lat, lon);
    // Ten tenths: the elevation shows once the cursor has rested for a second.
    m_Interactive.StartTimer(10);
}

bool CMapViewModel::Click(Point p) {
    if (!m_bHasArea) return false;
    // After a centre-on-click request, the next click only centres and clears the request; it does
    // not activate a leg.
    if (m_bCentreOnClick) {
        m_bCentreOnClick = false;
        CentreOnWindowPoint(p);
        return true;
    }
    if (!m_Docs.route) return false;
    double lat = 0, lon = 0;
    WorldOf(p, lat, lon);
    return m_Interactive.ActivateNearestLeg(*m_Docs.route, lat, lon, this);
}

bool CMapViewModel::StartsOnRoute(Point p, int tolerance) const {
    return HitRoute(p, tolerance).kind != RouteHit::Kind::None;
}

RouteHit CMapViewModel::HitRoute(Point p, int tolerance) const {
    if (!m_bHasArea || !m_Docs.route) return RouteHit{};
    const Rect visible = m_Zoom.VisibleRect();
    // The route is hit-tested in virtual-image coordinates, like the plot in MouseMove.
    const Point virtualPoint{p.x + visible.left, p.y + visible.top};
    return HitTestRoute(m_Zoom.Frame(), *m_Docs.route, virtualPoint, tolerance);
}

// ---- relief -------------------------------------------------------------------------------

bool CMapViewModel::ReliefShown() const {
    const CColorDoc* colours = m_Docs.sources.colours;
    return colours && (colours->m_bReliefSea || colours->m_bReliefFlight);
}

// Without a prompt the messages go to SilentPrompt. The image carries the path only while it is
// made and saved, and it is cleared on every path past the first check.
bool CMapViewModel::SaveRelief(const std::string& path, CImage& image) {
    Prompt& prompt = m_Docs.prompt ? *m_Docs.prompt : SilentPrompt();
    const char* nothing = "Die Karte zeigt kein Höhenrelief, das gespeichert werden könnte.";
    if (!m_bCanShow || !ReliefShown()) {
        prompt.Message(nothing, MessageKind::Information);
        return false;
    }
    // The visible area on the client, as the last screen drawing showed it.
    CMap map = m_Zoom.Frame();
    const Size client = m_Zoom.Client();
    const LatLonBox& visible = m_Zoom.Visible();
    map.SetArea(visible.north, visible.west, visible.south, visible.east, Rect{0, 0, client.cx, -client.cy}, false);
    image.SetPath(path);
    const ReliefResult result = m_Picture.MakeReliefImage(map, kReliefFileDpi, image);
    bool written = false;
    // Only a made image is saved; the return value is whether SaveFile succeeded.
    if (result == ReliefResult::NothingToSave) {
        prompt.Message(nothing, MessageKind::Information);
    } else if (result == ReliefResult::CannotMake) {
        prompt.Message("Bad image generate", MessageKind::Error);
    } else {
        written = image.SaveFile(path);
    }
    image.SetPath({});
    return written;
}
