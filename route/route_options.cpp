// The switches of "Be&rechnen": the option operations of the route and
// the menu commands over them.

#include "route/route_options.h"

#include "platform/prompt.h"
#include "platform/string_table.h"
#include "route/route_calc.h"
#include "route/route_strings.h"
#include "route/route_transforms.h"
#include "route/terrain_source.h"
#include "route/way_doc.h"
#include "route/way_doc_links.h"

namespace {

constexpr int kSafeAltitudes = 32794;

const CPlane* currentPlane(const CWayDoc& route) {
    return route.Links().currentPlane ? route.Links().currentPlane() : nullptr;
}

const TerrainSource* terrainOf(const CWayDoc& route) {
    return route.Links().terrain ? route.Links().terrain() : nullptr;
}

// The altitudes a computation run would give without climb and descent
// points: filled for the current aircraft (or at least the altitudes in
// feet from the planned ones), then the safe and semicircular altitudes.
void refreshAltitudes(CWayDoc& route) {
    if (const CPlane* plane = currentPlane(route))
        FillWayPointsForPlane(route, *plane);
    else
        ResetAltitudesFeet(route);
    if (route.HasOption(RTE_SAFE_ALTITUDE)) ApplySafeAltitudes(route, terrainOf(route));
    if (route.HasOption(RTE_SEMICIRCLE)) ApplySemicircularAltitudes(route);
}

// Saves before the return flight: a changed route after the question, an
// unchanged one to its file without one, a route without a file through
// "Speichern unter".
void saveBeforeReturnFlight(CWayDoc& route) {
    if (route.IsModified())
        route.SaveModified(route.GetPathName(), true);
    else if (!route.GetPathName().empty())
        route.OnSaveDocument(route.GetPathName());
    else
        route.DoSaveAs();
}

}  // namespace

// ---- the option operations of the route ---------------------------------------------------------

void CWayDoc::SetReversed(bool on) { SetOption(RTE_REVERSED, on); }

bool CWayDoc::SetClimbDescent(bool on) {
    SetOption(RTE_CLIMB_DESCENT, on);
    const int before = GetCount();
    const std::vector<PackedWayPoint> old = m_WayPoints;
    RemoveClimbDescentPoints(*this);
    if (on) {
        BuildClimbDescentPoints(*this);
    } else {
        // Without the points the legs fly at the altitudes and speeds a
        // computation run gives, at once (not only at the next run), so
        // switching on and off again leaves the route as it was.
        refreshAltitudes(*this);
    }
    return GetCount() != before || m_WayPoints != old;
}

void CWayDoc::ApplyAltitudeSequence(uint8_t option, bool on) {
    SetOption(option, on);
    const int active = GetActive();
    // The bearings of the climb and descent points stay with the points.
    std::vector<std::pair<CRadioBearing, CRadioBearing>> bearings;
    for (int i = 1; i < GetCount(); ++i) {
        const CWayPoint wp = GetWayPoint(i);
        if (wp.GetMarks() & (WPT_TOP_OF_CLIMB | WPT_TOP_OF_DESCENT))
            bearings.emplace_back(wp.GetBearing(0), wp.GetBearing(1));
    }
    const bool climbDescent = HasOption(RTE_CLIMB_DESCENT);
    if (climbDescent) RemoveClimbDescentPoints(*this);
    // Every correction starts from the planned altitudes, as a computation
    // run does, so an option switched off takes its correction back at once.
    ResetAltitudesFeet(*this);
    if (HasOption(RTE_SAFE_ALTITUDE)) ApplySafeAltitudes(*this, terrainOf(*this));
    if (HasOption(RTE_SEMICIRCLE)) ApplySemicircularAltitudes(*this);
    // The rebuild fills the waypoints for the aircraft and applies both
    // corrections again before it inserts the points.
    if (climbDescent) BuildClimbDescentPoints(*this);
    RestoreActive(active);
    size_t next = 0;
    for (int i = 1; i < GetCount() && next < bearings.size(); ++i) {
        CWayPoint wp = GetWayPoint(i);
        if (!(wp.GetMarks() & (WPT_TOP_OF_CLIMB | WPT_TOP_OF_DESCENT))) continue;
        const auto& kept = bearings[next++];
        if (wp.GetBearing(0) == kept.first && wp.GetBearing(1) == kept.second) continue;
        wp.SetBearing(0, kept.first);
        wp.SetBearing(1, kept.second);
        ReplaceAt(i, wp);
    }
}

void CWayDoc::SetSafeAltitudes(bool on) { ApplyAltitudeSequence(RTE_SAFE_ALTITUDE, on); }

void CWayDoc::SetSemicircle(bool on) { ApplyAltitudeSequence(RTE_SEMICIRCLE, on); }

bool CWayDoc::SetGreatCircle(bool on) {
    SetOption(RTE_GREAT_CIRCLE, on);
    return ChangeGreatCirclePoints(*this, on);
}

bool CWayDoc::SetAutoRoute(bool on) {
    SetOption(RTE_AUTOROUTE, on);
    const int before = GetCount();
    if (on)
        AutoRoute(*this);
    else
        RemoveAutoRoutePoints(*this);
    return GetCount() != before;
}

// ---- the menu commands ----------------------------------------------------------------------------

const std::vector<RouteOptionCommand>& RouteOptionCommands() {
    static const std::vector<RouteOptionCommand> commands = {
        {32792, RTE_REVERSED, "reversed"},        {32793, RTE_CLIMB_DESCENT, "climb-descent"},
        {32794, RTE_SAFE_ALTITUDE, "safe-altitude"}, {32795, RTE_SEMICIRCLE, "semicircle"},
        {32796, RTE_GREAT_CIRCLE, "great-circle"}, {32797, RTE_AUTOROUTE, "autoroute"},
    };
    return commands;
}

const RouteOptionCommand* FindRouteOptionCommand(const std::string& name) {
    for (const RouteOptionCommand& c : RouteOptionCommands())
        if (name == c.name) return &c;
    return nullptr;
}

const RouteOptionCommand* FindRouteOptionCommand(int id) {
    for (const RouteOptionCommand& c : RouteOptionCommands())
        if (id == c.id) return &c;
    return nullptr;
}

CommandState RouteOptionState(const CWayDoc& route, int id) {
    const RouteOptionCommand* command = FindRouteOptionCommand(id);
    if (!command) return CommandState{false, false};
    bool enabled = route.GetCount() > 1;
    if (id == kSafeAltitudes) {
        const TerrainSource* terrain = terrainOf(route);
        enabled = enabled && terrain && terrain->HasElevationAreas();
    }
    return CommandState{enabled, route.HasOption(command->option)};
}

RouteOptionResult RunRouteOptionCommand(CWayDoc& route, int id, bool saveFirst) {
    RouteOptionResult result;
    const RouteOptionCommand* command = FindRouteOptionCommand(id);
    if (!command || !RouteOptionState(route, id).enabled) return result;
    result.ran = true;
    result.updateViews = true;
    const bool on = !route.HasOption(command->option);
    switch (command->option) {
        case RTE_REVERSED:
            if (saveFirst) saveBeforeReturnFlight(route);
            route.SetReversed(on);
            if (route.HasOption(RTE_CLIMB_DESCENT)) {
                route.SetClimbDescent(false);
                ReverseWayPoints(route);
                route.SetClimbDescent(true);
            } else {
                ReverseWayPoints(route);
            }
            break;
        case RTE_CLIMB_DESCENT:
            route.SetClimbDescent(on);
            if (on && !currentPlane(route)) route.GetPrompt().Message(LoadStr(kStrClimbNeedsPlane), MessageKind::Warning);
            break;
        case RTE_SAFE_ALTITUDE:
            route.SetSafeAltitudes(on);
            break;
        case RTE_SEMICIRCLE:
            route.SetSemicircle(on);
            break;
        case RTE_GREAT_CIRCLE:
            route.SetGreatCircle(on);
            break;
        case RTE_AUTOROUTE: {
            const bool changed = route.SetAutoRoute(on);
            result.updateViews = changed;
            result.fitMap = changed;
            if (on && !changed) route.GetPrompt().Message(LoadStr(kStrNoNavaidsFound), MessageKind::Information);
            if (changed && route.Links().fitMapToRoute) route.Links().fitMapToRoute(route);
            break;
        }
        default:
            break;
    }
    return result;
}
