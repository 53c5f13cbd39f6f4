#pragma once
// The drawn map: one picture of the database over a chart frame, composed in
// layers from the bottom up:
//
//   1. the terrain relief image (each row at its Mercator latitude),
//   2. the grid with its degree labels,
//   3. the locations of the database with symbols and labels,
//   4. the frames of scanned maps (a layer the scanned-map catalogue plugs in),
//   5. the maximum-elevation figures,
//   6. the airspace boundaries with their labels,
//   7. the window's own overlay (the route, drawn by DrawRouteOverlay).
//
// Everything is drawn through Canvas in logical units of 0.1 mm with y up;
// the chart frame (CMap) maps world positions to those units. Text is always
// drawn upright through the canvas, never by mirroring the painter.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/latlon.h"
#include "mapdraw/map_extent.h"
#include "maps/map.h"
#include "platform/canvas.h"

class CAirspaceRegionsDoc;
class CColorDoc;
class CElevArrayDoc;
class CElevColorDoc;
class CElevArray;
class CElevDoc;
class CImage;
class CLocation;
class CMapDoc;
class CQuickFind;
class CWayDoc;

// The documents a picture draws from. Any of them may be missing (null); its
// layers are then left out.
struct MapSources {
    CMapDoc* settings = nullptr;                // show flags; m_bCannotShow is set on a polar area
    const CColorDoc* colours = nullptr;         // colours, widths, relief switches
    CQuickFind* locations = nullptr;            // name index with its position list
    CElevDoc* elevations = nullptr;             // maximum-elevation areas
    CElevArrayDoc* grids = nullptr;             // 1 km elevation grids
    const CElevColorDoc* reliefColours = nullptr;        // relief relative to sea level
    const CElevColorDoc* reliefFlightColours = nullptr;  // relief relative to the flight altitude
    CAirspaceRegionsDoc* airspaces = nullptr;   // airspace regions
};

// How one drawing is made.
struct MapDrawOptions {
    bool printing = false;       // printed title, no active marks, relief at 96 dpi
    std::string title;           // the route's name in the printed title "%s 1:%d"
    bool reliefFlight = false;   // relief relative to the flight altitude (moving map)
    double flightAltitude = 0;   // metres, for that relief
};

// Where the route overlay marks what.
struct RouteOverlayOptions {
    bool printing = false;  // printing never marks the active waypoint
};

// What lies under a point of the route overlay.
struct RouteHit {
    enum class Kind { None, Waypoint, Leg };
    Kind kind = Kind::None;
    int index = -1;         // waypoint index, or the leg's first waypoint
    double distance = 0.0;  // in the units the point was given in
};

// What became of a relief image for a file.
enum class ReliefResult {
    Made,           // the image holds the relief
    NothingToSave,  // no relief is switched on, or no grid lies in the area
    CannotMake,     // the image could not be allocated
};

class CMapPicture {
public:
    explicit CMapPicture(const MapSources& sources = {});
    ~CMapPicture();
    CMapPicture(const CMapPicture&) = delete;
    CMapPicture& operator=(const CMapPicture&) = delete;

    void SetSources(const MapSources& sources);
    const MapSources& Sources() const { return m_Sources; }
    // The label font of the map (face and height in logical units).
    void SetLabelFont(const Font& font);
    const Font& LabelFont() const { return m_LabelFont; }

    // The layer of scanned-map frames, drawn clipped to the plot while flag 9
    // ("Karten") is on. None is set until the scanned-map catalogue exists.
    using FrameLayer = std::function<void(Canvas&, const CMap&)>;
    void SetFrameLayer(FrameLayer layer) { m_FrameLayer = std::move(layer); }

    // Drops every cache (relief image, airspace outlines); the next drawing
    // builds them again. Called when grids, colours, airspaces or the
    // location database change.
    void Invalidate();

    // The drawing rectangle for a client area: on screen the area itself,
    // when printing the printable page reduced for header, footer and
    // labels.
    static Rect DrawingRect(const Rect& client, bool printing);

    // Sets the label margins of `map` from the label font and fits the box
    // with its grid. False for a polar area (the settings' m_bCannotShow is
    // set then, and nothing should be drawn).
    bool Fit(Canvas& canvas, CMap& map, const LatLonBox& box, const Rect& area, bool framed);

    // Draws layers 1 to 6 of the picture for a fitted frame. Only what lies in
    // `clip` (logical units) needs to be drawn; the canvas is clipped to it.
    // Returns the scale denominator of the drawing.
    long Draw(Canvas& canvas, const CMap& map, const Rect& clip, const MapDrawOptions& options = {});

    // Layer 7 of the route window: legs (split at the map edge), labels with
    // leaders, radio bearings and waypoint circles; the leg that starts at
    // the active waypoint in the active colour.
    void DrawRouteOverlay(Canvas& canvas, const CMap& map, const CWayDoc& route,
                          const RouteOverlayOptions& options = {});

    // The relief image of the map's plot at `dpi` dots per inch as an 8-bit
    // palette image (the resolution recorded in it), for "Höhenrelief
    // speichern...".
    ReliefResult MakeReliefImage(const CMap& map, int dpi, CImage& image);

    // Individual layers, for the views that draw only some of them.
    void DrawRelief(Canvas& canvas, const CMap& map, const Rect& clip, const MapDrawOptions& options);
    void DrawGrid(Canvas& canvas, const CMap& map);
    void DrawLocations(Canvas& canvas, const CMap& map, long scale);
    void DrawLocation(Canvas& canvas, const CMap& map, const CLocation& location, int detail);
    void DrawElevationFigures(Canvas& canvas, const CMap& map);
    void DrawAirspaces(Canvas& canvas, const CMap& map);

    // Level of detail of the location symbols for a scale denominator (0..3).
    static int DetailLevel(long scale);
    // The figure of a maximum-elevation area: its elevation in hundreds of
    // feet, rounded, at least two digits ("24" for 2400 ft).
    static std::string ElevationFigure(double feet);

private:
    struct Caches;
    std::vector<CElevArray>& Grids();

    MapSources m_Sources;
    Font m_LabelFont;
    FrameLayer m_FrameLayer;
    std::unique_ptr<Caches> m_pCaches;
    // The part being drawn (y up), while Draw runs: symbols and labels that
    // cannot reach it are left out.
    std::optional<Rect> m_rcDrawClip;
};

// The waypoint or leg of a route nearest to `point` (drawing units of `map`)
// within `tolerance` drawing units; waypoints win over legs. Legs crossing
// the 180° meridian are measured where they are drawn.
RouteHit HitTestRoute(const CMap& map, const CWayDoc& route, Point point, double tolerance);

// The leg (index of its first waypoint) or, past the end of the last leg, the
// last waypoint nearest to a world position on the sphere; -1 for a route of
// fewer than two waypoints. A click that activates a leg uses it.
int NearestLeg(const CWayDoc& route, double lat, double lon);
