#pragma once
// What a map window does with the mouse, without any widget: it keeps the
// cursor position (and runs the one-shot timer after which the main window
// shows the terrain elevation there), turns a left click into the
// activation of the nearest leg, builds the two context menus from the
// locations, radio stations, airspaces and route waypoints near the cursor,
// and carries out their commands and the drag gestures.
//
// Every command that changes the route runs through the route's edit
// history, so each is one undo step. The dialogs the commands open and what
// the rest of the program does after a change (redraw, zoom, the flight
// plan's route-changed flag, the map position of the settings) come in
// through MapEditDialogs and MapEditHooks; empty hooks do nothing, so tests
// and the command-line tool drive the model without a window.

#include <functional>
#include <string>
#include <vector>

#include "airspace/airspace.h"
#include "core/latlon.h"
#include "locations/location.h"
#include "route/way_point.h"

class CAirspaceRegionsDoc;
class CElevArrayDoc;
class CMapDoc;
class CQuickFind;
class CWayDoc;
class Prompt;
class TimerService;

// Command ids of the context menus.
enum InteractiveMapCommands : int {
    ID_MAP_INSERT_PLAIN = 33050,    // "Einfügen" on entry 0 (menu without submenus)
    ID_MAP_APPEND_PLAIN = 33051,    // "Anhängen"
    ID_MAP_BEARING_PLAIN = 33052,   // "Peilen"
    ID_MAP_DELETE_PLAIN = 33053,    // "Löschen"
    ID_MAP_ACTIVATE_PLAIN = 33054,  // "Aktivieren"
    ID_MAP_ALTITUDE_PLAIN = 33055,  // "Flughöhe"
    ID_MAP_INSERT_FIRST = 33060,    // .. 33079, the locations
    ID_MAP_APPEND_FIRST = 33080,    // .. 33099, the locations
    ID_MAP_BEARING_FIRST = 33100,   // .. 33119, the radio stations
    ID_MAP_DELETE_FIRST = 33120,    // .. 33139, the waypoints
    ID_MAP_ACTIVATE_FIRST = 33140,  // .. 33159, the waypoints
    ID_MAP_ALTITUDE_FIRST = 33160,  // .. 33179, the waypoints
    ID_MAP_LOCATION_FIRST = 32960,  // .. 32979, "Ortsdatenbank..."
    ID_MAP_AIRSPACE_FIRST = 32980,  // .. 32989, "Luftraum..."
};

// One entry of a context menu: a command, a submenu or a separator.
struct MapMenuEntry {
    enum class Kind { Command, Submenu, Separator };
    Kind kind = Kind::Command;
    std::string text;
    int id = 0;  // the command (Command)
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    std::vector<MapMenuEntry> items;  // the submenu's commands (Submenu)
};

struct MapMenu {
    // The resource the menu was made from: 1 "MapSelect", 3 "WaySelect2"
    // (no waypoint near the cursor) or 8 "WaySelect4".
    int resource = 0;
    std::vector<MapMenuEntry> entries;
};

// The dialogs the commands open. Each returns true when it ended with OK.
class MapEditDialogs {
public:
    virtual ~MapEditDialogs() = default;
    // "Wegpunkt" on a new or an existing waypoint.
    virtual bool EditWayPoint(CWayPoint& wp) = 0;
    // The location editor of the database on `loc`; true when it saved a
    // change (into the region file the location came from).
    virtual bool EditLocation(CLocation& loc) = 0;
    // The airspace dialog on `airspace`, with the window's route (or none).
    virtual void EditAirspace(CAirspace& airspace, CWayDoc* route) = 0;
};

// Dialogs that are all cancelled: for callers that offer none.
class NoMapEditDialogs : public MapEditDialogs {
public:
    bool EditWayPoint(CWayPoint&) override { return false; }
    bool EditLocation(CLocation&) override { return false; }
    void EditAirspace(CAirspace&, CWayDoc*) override {}
};

// What the window and the rest of the program do after a command.
struct MapEditHooks {
    std::function<void()> redraw;                     // the window draws again
    std::function<void()> resetZoom;                  // back to the window's zoom level 0
    std::function<void()> refitToRoute;               // the window fits its map to the route (empty: redraw)
    std::function<void()> routeChanged;               // the flight plan's route-changed flag
    std::function<void(const CLatLon&)> mapPosition;  // the settings' map position
    std::function<void()> locationsChanged;           // the database was changed by the editor
    std::function<void()> airspacesChanged;           // the airspace dialog closed
    std::function<void()> flagsChanged;               // a show flag of the map settings toggled
    // The cursor timer fired: show the terrain elevation at the position.
    std::function<void(const CLatLon&)> cursorElevation;
};

// What the model reads.
struct InteractiveMapSources {
    CQuickFind* locations = nullptr;  // name index with its position list
    CMapDoc* settings = nullptr;      // show flags and the cursor position
    CAirspaceRegionsDoc* airspaces = nullptr;
    CElevArrayDoc* grids = nullptr;  // 1 km grids for unknown elevations
    TimerService* timers = nullptr;  // the cursor timer (or the startTimer hook)
    int altitudeUnit = 0;            // the preferred altitude unit (DIM_*); 0: the route's
};

class CInteractiveMap {
public:
    static constexpr int kSubmenuSize = 20;          // entries of a route menu's submenu
    static constexpr int kAirspaceItems = 10;        // entries of "Luftraum..."
    static constexpr double kSearchHalfSize = 0.25;  // degrees

    // Without dialogs every dialog counts as cancelled.
    explicit CInteractiveMap(const InteractiveMapSources& sources = {}, MapEditDialogs* dialogs = nullptr,
                             MapEditHooks hooks = {});
    ~CInteractiveMap();
    CInteractiveMap(const CInteractiveMap&) = delete;
    CInteractiveMap& operator=(const CInteractiveMap&) = delete;

    void SetSources(const InteractiveMapSources& sources) { m_Sources = sources; }
    const InteractiveMapSources& Sources() const { return m_Sources; }
    void SetDialogs(MapEditDialogs* dialogs) { m_pDialogs = dialogs ? dialogs : &m_NoDialogs; }
    MapEditHooks& Hooks() { return m_Hooks; }
    // Handed to the route's views with changes that only need a redraw of
    // the window (an activated waypoint, a bearing, an altitude, a drag);
    // insertions and deletions are sent without it, so the window fits its
    // map to the route again.
    void SetSender(const void* sender) { m_pSender = sender; }

    // Brings a longitude into -180..180.
    static double NormaliseLon(double lon);

    // ---- cursor ------------------------------------------------------------------------------
    // Stores the position (longitude brought into -180..180) here and as the
    // cursor position of the map settings.
    void SetCursorPosition(double lat, double lon);
    CLatLon CursorPosition() const { return m_Cursor; }
    double CursorLat() const { return m_Cursor.m_dLat; }
    double CursorLon() const { return m_Cursor.m_dLon; }
    // Restarts the cursor timer: after `tenths` tenths of a second the
    // cursorElevation hook is called once with the settings' cursor position.
    // A window with a timer of its own sets startTimer and stopTimer instead.
    std::function<void(int tenths)> startTimer;
    std::function<void()> stopTimer;
    void StartTimer(int tenths);
    void StopTimer();
    bool TimerRunning() const { return m_nTimer != 0; }

    // ---- left click ------------------------------------------------------------------------------
    // Makes the leg nearest to the cursor position active (or the waypoint
    // whose end of a leg the click lies beyond). True when the route has a
    // leg; the window is redrawn. A click is no edit: it is not kept for undo.
    bool ActivateNearestLeg(CWayDoc& route);
    // The same for a click at (lat, lon); false when the active waypoint
    // stays. The route's views are told with `sender`.
    bool ActivateNearestLeg(CWayDoc& route, double lat, double lon, const void* sender = nullptr);
    // The index ActivateNearestLeg picks for (lat, lon); -1 for fewer than
    // two waypoints.
    static int NearestLegIndex(const CWayDoc& route, double lat, double lon);

    // ---- context menus ------------------------------------------------------------------------------
    // Collects the candidates at the cursor position and builds the route
    // menu for `route` (none: the commands that need one are disabled).
    MapMenu BuildRouteMenu(CWayDoc* route);
    // The map menu (Ctrl held down): show flags, locations, airspaces.
    MapMenu BuildMapMenu();
    // Carries out a command of the last menu; false when it is none of its
    // commands or did nothing.
    bool OnCommand(int id);
    // Enabling of a plain command, from the lists of the last menu.
    bool IsEnabled(int id) const;

    const std::vector<CLocation>& Locations() const { return m_Locations; }
    const std::vector<CLocation>& Stations() const { return m_Stations; }
    const std::vector<CAirspace>& Airspaces() const { return m_Airspaces; }
    const std::vector<CWayPoint>& WayPoints() const { return m_WayPoints; }

    // ---- the commands ------------------------------------------------------------------------------
    // Entry k of the lists of the last menu.
    bool InsertLocation(int k);
    bool AppendLocation(int k);
    bool ToggleBearing(int k);
    bool DeleteWayPoint(int k);
    bool ActivateWayPoint(int k);
    bool EditAltitude(int k);
    bool EditLocation(int k);
    bool EditAirspace(int k);

    // The planned altitude a new waypoint at `location` after waypoint `a`
    // gets, in `unit`; NOVALUE_ALTITUDE when neither the route nor the
    // location give one.
    int32_t ProposeAltitude(const CWayDoc& route, const CLocation& location, int a, int unit) const;

    // ---- drag and drop ------------------------------------------------------------------------------
    // Moves waypoint `index` to (lat, lon): it becomes a free point there and
    // keeps its altitude. One undo step; false when nothing changed.
    bool MoveWayPoint(CWayDoc& route, int index, double lat, double lon);
    // Inserts a free point at (lat, lon) into the leg that starts at
    // waypoint `leg`; it becomes active. One undo step.
    bool InsertOnLeg(CWayDoc& route, int leg, double lat, double lon);
    // The Delete key: removes the active waypoint after a question.
    bool DeleteActive(CWayDoc& route, Prompt& prompt);

    // A free point at a position: the position as its name, the variation of
    // the nearest location in the database (0 when there is none).
    CLocation FreePoint(double lat, double lon);

private:
    void Collect(CWayDoc* route, bool withAirspaces);
    void CollectLocations();
    void CollectStations(const CWayDoc& route);
    void CollectAirspaces();
    void CollectWayPoints(const CWayDoc& route);
    bool AddLocation(int k, bool append);
    int FindWayPoint(int k) const;
    bool HasActive() const;
    bool CanBear(const CLocation& station) const;
    void RebuildClimbDescent(CWayDoc& route);
    void Call(const std::function<void()>& hook) const {
        if (hook) hook();
    }

    int AltitudeUnit(const CWayDoc& route) const;
    void Tell(CWayDoc& route, bool refit, bool routeChanged);

    InteractiveMapSources m_Sources;
    NoMapEditDialogs m_NoDialogs;
    MapEditDialogs* m_pDialogs = &m_NoDialogs;
    const void* m_pSender = nullptr;
    MapEditHooks m_Hooks;
    CWayDoc* m_pRoute = nullptr;
    CLatLon m_Cursor;
    std::vector<CLocation> m_Locations;
    std::vector<CLocation> m_Stations;
    std::vector<CAirspace> m_Airspaces;
    std::vector<CWayPoint> m_WayPoints;
    int m_nTimer = 0;
};
