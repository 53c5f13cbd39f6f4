#pragma once
// The part of a map window that turns the mouse into actions on the map:
// the cursor position (for the terrain elevation shown under the cursor)
// and the left-click action on the route. The context menus of the map
// (locations, radio stations, airspaces and waypoints near the cursor) are
// built here too once route editing on the map exists; until then the map
// window offers its own commands only.

#include <functional>

class CMapDoc;
class CWayDoc;

class CInteractiveMap {
public:
    explicit CInteractiveMap(CMapDoc* settings = nullptr);

    // Stores the position, with the longitude brought into -180..180, and
    // makes it the cursor position of the map settings. The settings' cursor
    // position starts as none.
    void SetCursorPosition(double lat, double lon);
    double CursorLat() const { return m_dLat; }
    double CursorLon() const { return m_dLon; }

    // The cursor timer: a single shot after `tenths` tenths of a second,
    // restarted by every call; the window provides it (none: no timer).
    std::function<void(int tenths)> startTimer;
    std::function<void()> stopTimer;
    void StartTimer(int tenths);
    void StopTimer();

    // Makes the start of the leg nearest to the position (or the last
    // waypoint, past the end of the last leg) the route's active waypoint
    // and tells the route's views. False for a route of fewer than two
    // waypoints or when the active waypoint stays. `sender` is handed to the
    // route's views with the change (the window that only redraws).
    bool ActivateNearestLeg(CWayDoc& route, double lat, double lon, const void* sender = nullptr);

    // Brings a longitude into -180..180.
    static double NormaliseLon(double lon);

private:
    CMapDoc* m_pSettings;
    double m_dLat = 1000.0;
    double m_dLon = 1000.0;
};
