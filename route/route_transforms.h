#pragma once
// The transformations behind the "Berechnen" switches: the return flight,
// great-circle points, climb and descent points, safe altitudes over the
// terrain and auto-routing over radio navigation aids. Points they insert
// carry a mark of their own (WPT_*), so that they can be taken out again;
// the altitude corrections work on the altitudes in feet only.
//
// Everything acts on the route through its operations and changes no
// view; the caller updates the views. Thresholds come from the route's
// computation presets, the aircraft and terrain from its links.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/latlon.h"
#include "locations/location.h"

class CMetDoc;
class CPlane;
class CWayDoc;
class TerrainSource;

// ---- return flight -------------------------------------------------------------------
// Reverses the list. The new departure (the old destination) gets its
// elevation as planned altitude, in its elevation unit; the new destination
// (the old departure) gets its elevation plus 1000 ft rounded half up to
// hundreds, in its elevation unit. Waypoints of unknown elevation keep their
// altitudes.
void ReverseWayPoints(CWayDoc& route);

// ---- great circle ----------------------------------------------------------------------
// Splits every leg longer than the great-circle threshold into equal parts
// of its central angle, with points marked WPT_GREAT_CIRCLE. True when the
// count grew.
bool InsertGreatCirclePoints(CWayDoc& route);
void RemoveGreatCirclePoints(CWayDoc& route);
// Removes the great-circle points and, with `insert`, inserts them again.
// With climb and descent points (and an aircraft) those come out first and
// are built again afterwards, so that they do not hide a long leg. True
// when points were added (`insert`) or removed.
bool ChangeGreatCirclePoints(CWayDoc& route, bool insert);

// ---- altitudes ---------------------------------------------------------------------------
// The altitude in feet of every waypoint from its planned altitude, as a
// computation run starts.
void ResetAltitudesFeet(CWayDoc& route);
// Raises intermediate waypoints to 500 ft above the highest maximum-
// elevation area their legs cross. Nothing without terrain data.
void ApplySafeAltitudes(CWayDoc& route, const TerrainSource* terrain);

// ---- climb and descent points ---------------------------------------------------------------
// Inserts a top of climb or of descent on every leg whose altitude change
// reaches the threshold and fits into the leg, and corrects the altitudes
// that cannot be reached within their leg. True when a point was inserted
// or an altitude really changed. The scan ends at a waypoint without
// altitude; it restarts at most once per waypoint, so it always ends.
bool InsertClimbDescentPoints(CWayDoc& route, const CPlane& plane, const CMetDoc& weather);
void RemoveClimbDescentPoints(CWayDoc& route);

// Removes the points, fills the waypoints for the current aircraft, applies
// the safe and semicircular altitudes as the options say and inserts the
// points again; clears RTE_CLIMB_DESCENT when there is no aircraft or
// nothing changed. The active waypoint stays, and with `keepBearings` the
// radio bearings of the old points are recomputed on the new ones. True
// when points were built.
bool RebuildClimbDescentPoints(CWayDoc& route, bool keepBearings = true);
// Steps of the rebuild after the removal: empty without an aircraft, else
// whether InsertClimbDescentPoints changed anything.
std::optional<bool> BuildClimbDescentPoints(CWayDoc& route);

// ---- auto-routing ------------------------------------------------------------------------------
// The navaid a search finds for a position: the nearest NDB or VOR within
// its range, with its distance in NM.
struct NavaidHit {
    CLocation location;
    double distance = 0;
};
// Finds the navaid for a leg's middle; empty when none qualifies. The
// default searches the route's name index in the box of 2 degrees.
using NavaidFinder = std::function<std::optional<NavaidHit>(const CLatLon& middle)>;
NavaidFinder NameIndexNavaidFinder(CWayDoc& route);

// Splits legs over navaids near their middles, raises the altitudes over
// the terrain, inserts terrain points and fills valleys; all points are
// marked WPT_AUTOROUTE (terrain points also WPT_TERRAIN). `finder` empty:
// the route's name index.
void AutoRoute(CWayDoc& route, const NavaidFinder& finder = {});
void RemoveAutoRoutePoints(CWayDoc& route);
// Parts of the auto-routing, for tests.
void RaiseToTerrain(CWayDoc& route, const TerrainSource& terrain);
bool InsertTerrainPoints(CWayDoc& route, const TerrainSource& terrain);
void FillValleys(CWayDoc& route);

// ---- wiring -------------------------------------------------------------------------------------
// Hands the route the aircraft and terrain it computes with and fills the
// links of reading and computing (rebuild of the climb and descent points,
// refresh of the great-circle points, safe altitudes). A route read without
// a current aircraft keeps its climb and descent points and option as read.
void ConnectRouteTransforms(CWayDoc& route, std::function<const CPlane*()> currentPlane,
                            std::function<const TerrainSource*()> terrain);
