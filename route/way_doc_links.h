#pragma once
// What the route document asks of other parts of the program when a route
// is read, created or opened. Each part fills in its own entry when it is
// present; an empty entry does what its comment says.

#include <functional>
#include <string>

#include "locations/location.h"

class CPlane;
class CWayDoc;
class TerrainSource;

struct WayDocLinks {
    // After a route with the climb-and-descent option was read: rebuilds
    // the climb and descent points. False clears the option. Empty: the
    // points and the option stay as read.
    std::function<bool(CWayDoc&)> rebuildClimbDescent;
    // After a route with the great-circle option was read: removes the
    // great-circle points and inserts them again. False (no point added)
    // clears the option. Empty: the points and the option stay as read.
    std::function<bool(CWayDoc&)> refreshGreatCircle;
    // The contents of the route were deleted: the flight plan form goes back
    // to its automatic fields. Empty: nothing.
    std::function<void()> flightPlanToAutomatic;
    // A route was created or opened: the scanned-map catalogue takes its
    // reference position. Empty: nothing.
    std::function<void(CWayDoc&)> routeForScannedMaps;
    // After opening, while the scanned map is shown: centre it on the route.
    // Empty: nothing.
    std::function<void(CWayDoc&)> centreScannedMap;
    // After opening, before the views are updated: a window that shows a
    // track goes back to the flight log. Empty: nothing.
    std::function<void()> leaveTrackViews;

    // ---- the settings ------------------------------------------------------------
    // A new or opened route forgets the map centre of the last one. Empty: nothing.
    std::function<void()> clearMapCentre;
    // The home airfield a new route starts with. Empty: an empty location.
    std::function<CLocation()> homeAirfield;
    // A route was opened or saved under a new name. Empty: nothing.
    std::function<void(const std::string& path)> addRecentFile;
    // Where "Speichern unter" starts for a route without a file. Empty: the
    // program directory.
    std::function<std::string()> saveDirectory;
    // Raises the altitudes in feet to the safe altitudes over the terrain
    // (route option RTE_SAFE_ALTITUDE). Empty: the altitudes stay.
    std::function<void(CWayDoc&)> applySafeAltitudes;

    // ---- the route transformations ------------------------------------------------
    // The current aircraft of the aircraft database. Empty, or nullptr: none
    // (climb and descent points cannot be built).
    std::function<const CPlane*()> currentPlane;
    // The maximum-elevation areas and elevation grids. Empty, or nullptr:
    // no terrain data.
    std::function<const TerrainSource*()> terrain;
    // Auto-routing changed the waypoints: the drawn map fits itself to the
    // route again. Empty: nothing.
    std::function<void(CWayDoc&)> fitMapToRoute;
};
