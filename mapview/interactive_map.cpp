/*
 * Holds the map cursor and turns clicks, context menus and drags into route edits and into calls
 * to the location and airspace dialogs. Building a menu first runs Collect around the cursor.
 * Collect fills m_Locations (the free point first, then database hits by distance) and m_Stations,
 * then either m_Airspaces or m_WayPoints. OnCommand later indexes those same lists, so it depends
 * on the most recent menu build. Route edits run inside route.History().Run, and only a reported
 * change leads to view updates through Tell and the hooks. A single-shot timer reports the
 * elevation at the map centre after a pause.
 */
#include "mapview/interactive_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "airspace/airspace_regions_doc.h"
#include "core/units.h"
#include "locations/quick_find.h"
#include "maps/map_doc.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "route/route_edit_history.h"
#include "route/route_transforms.h"
#include "route/way_doc.h"
#include "terrain/elev_array_doc.h"

namespace {

constexpr int kStrDeleteWayPoint = 61760;  // "Soll der Wegpunkt »%s« aus der Flugstrecke gelöscht werden?"

// Sorts `items` by ascending key, keeping the order of equal keys.
template <typename T>
void sortByDistance(std::vector<T>& items, const std::vector<double>& keys) {
    // Sorts indices instead of the items, because items and keys are parallel vectors. For
    // example, keys {5, 2, 5} give the order 1, 0, 2, and the two equal keys keep their order.
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (size_t i : order) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

// A new user point at a position, named by it.
CLocation bareFreePoint(double lat, double lon) {
    CLocation point;
    point.Set(lat, lon);
    point.SetType(WP_USER);
    // The point's name is its own coordinates formatted by CLatLon::Format(1).
    point.SetName(CLatLon(lat, lon).Format(1));
    return point;
}

bool samePosition(const CLatLon& a, const CLatLon& b) {
    // Exact floating-point equality: only a copy of the same position matches.
    return a.m_dLat == b.m_dLat && a.m_dLon == b.m_dLon;
}

bool isClimbOrDescentPoint(const CWayPoint& wp) {
    // Matches a point carrying either the top-of-climb or the top-of-descent mark.
    return wp.HasMark(WPT_TOP_OF_CLIMB | WPT_TOP_OF_DESCENT);
}

MapMenuEntry command(int id, const std::string& text, bool enabled) {
    MapMenuEntry e;
    e.kind = MapMenuEntry::Kind::Command;
    e.id = id;
    e.text = text;
    e.enabled = enabled;
    return e;
}

MapMenuEntry submenu(const std::string& title) {
    MapMenuEntry e;
    e.kind = MapMenuEntry::Kind::Submenu;
    e.text = title;
    return e;
}

// A submenu entry is enabled when it holds at least one enabled command.
void closeSubmenu(MapMenuEntry& sub) {
    // A submenu with no items, or with only disabled ones, is disabled.
    sub.enabled =
        std::any_of(sub.items.begin(), sub.items.end(), [](const MapMenuEntry& e) { return e.enabled; });
}

}  // namespace

CInteractiveMap::CInteractiveMap(const InteractiveMapSources& sources, MapEditDialogs* dialogs,
                                 MapEditHooks hooks)
    : m_Sources(sources), m_Hooks(std::move(hooks)) {
    SetDialogs(dialogs);
    // The settings centre starts with no value until a cursor position is set.
    if (m_Sources.settings) m_Sources.settings->SetCentre(CLatLon::NoValue, CLatLon::NoValue);
}

CInteractiveMap::~CInteractiveMap() {
    StopTimer();
}

double CInteractiveMap::NormaliseLon(double lon) {
    // NaN and infinity pass through unchanged. fmod keeps the sign, so 370 becomes 10 and -190
    // becomes 170. The 1e-10 tolerance leaves 180 and -180 as given.
    if (!std::isfinite(lon)) return lon;
    lon = std::fmod(lon, 360.0);
    if (lon > 180.0 + 1e-10) lon -= 360.0;
    if (lon < -180.0 - 1e-10) lon += 360.0;
    return lon;
}

// ---- cursor ------------------------------------------------------------------------------------------

void CInteractiveMap::SetCursorPosition(double lat, double lon) {
    lon = NormaliseLon(lon);
    m_Cursor.Set(lat, lon);
    if (m_Sources.settings) m_Sources.settings->SetCentre(lat, lon);
}

void CInteractiveMap::StartTimer(int tenths) {
    // Stopping first means at most one timer is pending.
    StopTimer();
    // When the startTimer hook is set, it replaces the timer source entirely.
    if (startTimer) {
        startTimer(tenths);
        return;
    }
    if (!m_Sources.timers) return;
    // Tenths are converted to milliseconds, with negatives clamped to 0, so 5 gives 500 ms. The
    // callback clears m_nTimer before anything else, so a later StopTimer does not cancel a spent
    // id. It reads the centre when the timer fires, not when it was started.
    m_nTimer = m_Sources.timers->StartSingleShot(std::max(tenths, 0) * 100, [this] {
        m_nTimer = 0;
        const CLatLon at = m_Sources.settings ? m_Sources.settings->GetCentre() : m_Cursor;
        if (m_Hooks.cursorElevation) m_Hooks.cursorElevation(at);
    });
}

void CInteractiveMap::StopTimer() {
    if (stopTimer) stopTimer();
    // Both the hook and a pending source timer are stopped, and the id is reset either way.
    if (m_nTimer != 0 && m_Sources.timers) m_Sources.timers->Cancel(m_nTimer);
    m_nTimer = 0;
}

// ---- left click --------------------------------------------------------------------------------------

int CInteractiveMap::NearestLegIndex(const CWayDoc& route, double lat, double lon) {
    const int n = route.GetCount();
    // A leg needs two waypoints; fewer give -1.
    if (n < 2) return -1;
    // Distances are measured between the points' ToVector vectors, not along the surface.
    const Vector3 c = CLatLon(lat, lon).ToVector();
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    auto consider = [&](int index, double distance) {
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    };
    CWayPoint prev = route.GetWayPoint(0);
    for (int i = 0; i + 1 < n; ++i) {
        const CWayPoint next = route.GetWayPoint(i + 1);
        const Vector3 p = prev.ToVector();
        const Vector3 q = next.ToVector();
        const Vector3 d = q - p;
        const double dd = d.Dot(d);
        // A leg of zero length, where two waypoints coincide, has no direction and is never
        // considered.
        if (dd > 0) {
            // t is the projection of the cursor onto the leg: 0 at its start and 1 at its end, so
            // a cursor beside the midpoint gives t = 0.5 and is measured to the line itself.
            const double t = (c - p).Dot(d) / dd;
            if (t >= 0 && t <= 1) {
                consider(i, (c - (p + d * t)).Length());
            } else if (t < 0) {
                // Before the start of a leg: its first waypoint, whose leg
                // this is.
                consider(i, (c - p).Length());
            } else if (i == n - 2) {
                // Beyond the end of the route: the last waypoint.
                consider(n - 1, (c - q).Length());
            } else {
                // Beyond the end of an inner leg: the next waypoint, whose
                // leg starts there.
                consider(i + 1, (c - q).Length());
            }
        }
        prev = next;
    }
    return best;
}

bool CInteractiveMap::ActivateNearestLeg(CWayDoc& route) {
    if (route.GetCount() < 2) return false;
    // The cursor position is used, and the views are updated with m_pSender as the sender.
    ActivateNearestLeg(route, m_Cursor.m_dLat, m_Cursor.m_dLon, m_pSender);
    Call(m_Hooks.redraw);
    return true;
}

bool CInteractiveMap::ActivateNearestLeg(CWayDoc& route, double lat, double lon, const void* sender) {
    const int index = NearestLegIndex(route, lat, lon);
    // A leg that is already active gives false, and no views are updated.
    if (index < 0 || index == route.GetActive()) return false;
    route.SetActive(index);
    route.UpdateAllViews(0, sender);
    return true;
}

// ---- candidates --------------------------------------------------------------------------------------

CLocation CInteractiveMap::FreePoint(double lat, double lon) {
    CLocation point = bareFreePoint(lat, lon);
    // Only the magnetic variation of the nearest database hit is taken; the name stays the
    // coordinates.
    if (m_Sources.locations &&
        m_Sources.locations->StartSearch(CLatLon::MakeBox(lat, lon, kSearchHalfSize))) {
        CLocation hit;
        int region = 0;
        double best = std::numeric_limits<double>::infinity();
        while (m_Sources.locations->NextHit(hit, region)) {
            const double d = hit.RhumbLine(point).distance;
            if (d < best) {
                best = d;
                point.SetVariation(hit.GetVariation());
            }
        }
    }
    return point;
}

void CInteractiveMap::CollectLocations() {
    m_Locations.clear();
    std::vector<double> keys;
    CQuickFind* index = m_Sources.locations;
    // An invalid cursor, a missing index or a failed search leaves the list empty; sorting an
    // empty list is harmless.
    if (index && m_Cursor.IsValid() &&
        index->StartSearch(CLatLon::MakeBox(m_Cursor.m_dLat, m_Cursor.m_dLon, kSearchHalfSize))) {
        CLocation hit;
        int region = 0;
        while (index->NextHit(hit, region)) {
            keys.push_back(hit.RhumbLine(m_Cursor).distance);
            m_Locations.push_back(hit);
        }
    }
    sortByDistance(m_Locations, keys);
}

void CInteractiveMap::CollectStations(const CWayDoc& route) {
    m_Stations.clear();
    const int active = route.GetActive();
    // Without a valid active waypoint there is nothing to take a bearing for, so no stations are
    // collected.
    if (active < 0 || active >= route.GetCount()) return;
    const CWayPoint wp = route.GetWayPoint(active);
    double distance = 0.0;
    for (const CLocation& loc : m_Locations)
        if (loc.IsNavaid() && loc.IsInRange(wp, distance)) m_Stations.push_back(loc);
}

void CInteractiveMap::CollectAirspaces() {
    m_Airspaces.clear();
    if (!m_Sources.airspaces || !m_Cursor.IsValid()) return;
    const LatLonBox box = CLatLon::MakeBox(m_Cursor.m_dLat, m_Cursor.m_dLon, kSearchHalfSize);
    std::vector<double> keys;
    CAirspace airspace;
    int region = 0, index = 0;
    while (m_Sources.airspaces->NextAirspaceInRect(box.north, box.west, box.south, box.east, airspace, region,
                                                   index)) {
        // Airspaces are ordered by the distance from the centre of their north, south, west and
        // east bounds to the cursor.
        const CLatLon centre((airspace.m_dNorth + airspace.m_dSouth) / 2.0,
                             (airspace.m_dWest + airspace.m_dEast) / 2.0);
        keys.push_back(centre.RhumbLine(m_Cursor).distance);
        m_Airspaces.push_back(airspace);
    }
    sortByDistance(m_Airspaces, keys);
}

void CInteractiveMap::CollectWayPoints(const CWayDoc& route) {
    m_WayPoints.clear();
    if (!m_Cursor.IsValid()) return;
    const LatLonBox box = CLatLon::MakeBox(m_Cursor.m_dLat, m_Cursor.m_dLon, kSearchHalfSize);
    std::vector<double> keys;
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        // Only waypoints inside the search box around the cursor are offered.
        if (wp.m_dLat < box.south || wp.m_dLat > box.north || wp.m_dLon < box.west || wp.m_dLon > box.east)
            continue;
        keys.push_back(wp.RhumbLine(m_Cursor).distance);
        m_WayPoints.push_back(wp);
    }
    sortByDistance(m_WayPoints, keys);
}

void CInteractiveMap::Collect(CWayDoc* route, bool withAirspaces) {
    m_pRoute = route;
    // Clearing all lists first keeps a previous build's airspaces or waypoints from leaking into
    // this menu.
    m_Stations.clear();
    m_Airspaces.clear();
    m_WayPoints.clear();
    CollectLocations();
    // Stations are gathered before the free point is inserted, so the free point can never be a
    // station.
    if (route) CollectStations(*route);
    // The free point at the cursor is always entry 0.
    CLocation free = bareFreePoint(m_Cursor.m_dLat, m_Cursor.m_dLon);
    // The free point takes the nearest database hit's variation, or 0 when there is none.
    free.SetVariation(m_Locations.empty() ? 0 : m_Locations.front().GetVariation());
    m_Locations.insert(m_Locations.begin(), free);
    // The map menu collects airspaces and the route menu collects waypoints; one build never fills
    // both lists.
    if (withAirspaces) CollectAirspaces();
    if (route && !withAirspaces) CollectWayPoints(*route);
}

// ---- menus -------------------------------------------------------------------------------------------

bool CInteractiveMap::HasActive() const {
    // An active index of -1, or one past the end, counts as no active waypoint.
    return m_pRoute && m_pRoute->GetActive() >= 0 && m_pRoute->GetActive() < m_pRoute->GetCount();
}

bool CInteractiveMap::CanBear(const CLocation& station) const {
    if (!HasActive()) return false;
    const CWayPoint wp = m_pRoute->GetWayPoint(m_pRoute->GetActive());
    // A probe bearing gives the station identifier in the same form that stored bearings use, so
    // the two can be compared.
    CRadioBearing probe;
    probe.SetFromStation(station, wp);
    for (int i = 0; i < 2; ++i)
        if (!wp.GetBearing(i).IsSet() || wp.GetBearing(i).m_strStation == probe.m_strStation) return true;
    return false;
}

bool CInteractiveMap::IsEnabled(int id) const {
    switch (id) {
        case ID_MAP_INSERT_PLAIN:
            // m_Locations always holds at least the free point after Collect, so the plain insert
            // and append act on entry 0.
            return HasActive() && !m_Locations.empty();
        case ID_MAP_APPEND_PLAIN:
            return m_pRoute && !m_Locations.empty();
        case ID_MAP_BEARING_PLAIN:
            return !m_Stations.empty() && CanBear(m_Stations.front());
        case ID_MAP_DELETE_PLAIN:
        case ID_MAP_ACTIVATE_PLAIN:
        case ID_MAP_ALTITUDE_PLAIN:
            return m_pRoute && !m_WayPoints.empty();
        default:
            return false;
    }
}

MapMenu CInteractiveMap::BuildRouteMenu(CWayDoc* route) {
    StopTimer();
    Collect(route, false);
    MapMenu menu;
    const bool withWayPoints = !m_WayPoints.empty();
    // The menu resource depends on whether waypoint submenus are present.
    menu.resource = withWayPoints ? 8 : 3;

    auto fill = [](MapMenuEntry& sub, int first, size_t count, auto&& text, auto&& enabled) {
        // Only the first kSubmenuSize entries get commands, matching the id ranges OnCommand
        // accepts.
        for (size_t k = 0; k < count && k < static_cast<size_t>(kSubmenuSize); ++k)
            sub.items.push_back(command(first + static_cast<int>(k), text(k), enabled(k)));
        closeSubmenu(sub);
    };
    auto locName = [this](size_t k) { return m_Locations[k].GetName(); };
    MapMenuEntry insert = submenu("Einfügen");
    fill(insert, ID_MAP_INSERT_FIRST, m_Locations.size(), locName, [this](size_t) { return HasActive(); });
    MapMenuEntry append = submenu("Anhängen");
    fill(append, ID_MAP_APPEND_FIRST, m_Locations.size(), locName,
         [this](size_t) { return m_pRoute != nullptr; });
    MapMenuEntry bearing = submenu("Peilen");
    fill(
        bearing, ID_MAP_BEARING_FIRST, m_Stations.size(),
        [this](size_t k) { return m_Stations[k].GetName(); },
        [this](size_t k) { return CanBear(m_Stations[k]); });
    menu.entries = {insert, append, bearing};

    // With no waypoints nearby, IsEnabled leaves these plain commands disabled, because it
    // requires m_WayPoints to be non-empty.
    if (!withWayPoints) {
        menu.entries.push_back(command(ID_MAP_DELETE_PLAIN, "Löschen", IsEnabled(ID_MAP_DELETE_PLAIN)));
        menu.entries.push_back(
            command(ID_MAP_ACTIVATE_PLAIN, "Aktivieren", IsEnabled(ID_MAP_ACTIVATE_PLAIN)));
        menu.entries.push_back(command(ID_MAP_ALTITUDE_PLAIN, "Flughöhe", IsEnabled(ID_MAP_ALTITUDE_PLAIN)));
        return menu;
    }
    auto wayName = [this](size_t k) { return m_WayPoints[k].GetName(); };
    auto always = [](size_t) { return true; };
    MapMenuEntry remove = submenu("Löschen");
    fill(remove, ID_MAP_DELETE_FIRST, m_WayPoints.size(), wayName, always);
    MapMenuEntry activate = submenu("Aktivieren");
    fill(activate, ID_MAP_ACTIVATE_FIRST, m_WayPoints.size(), wayName,
         [this](size_t k) { return FindWayPoint(static_cast<int>(k)) != m_pRoute->GetActive(); });
    MapMenuEntry altitude = submenu("Flughöhe");
    fill(altitude, ID_MAP_ALTITUDE_FIRST, m_WayPoints.size(), wayName, always);
    menu.entries.push_back(remove);
    menu.entries.push_back(activate);
    menu.entries.push_back(altitude);
    return menu;
}

MapMenu CInteractiveMap::BuildMapMenu() {
    StopTimer();
    Collect(m_pRoute, true);
    MapMenu menu;
    menu.resource = 1;
    // The captions of the same switches in the main window's menu and toolbar.
    static const char* const kFlagNames[CMapDoc::kFlagCount] = {
        "Flugplätze", "Meldepunkte",  "Kreuzungen",       "NDBs",
        "VORs",       "Freie Punkte", "Segelflugplatz",   "Heli-Port",
        "Etikett",    "Karten",       "Max. Höhe ü. NN.", "Luftraum"};
    auto flag = [&](int i) {
        MapMenuEntry e = command(CMapDoc::CommandOf(i), kFlagNames[i], true);
        e.checkable = true;
        e.checked = m_Sources.settings && m_Sources.settings->IsShown(i) != 0;
        return e;
    };
    // Flags 0 to 6 come before the database submenus and the rest after them.
    for (int i = 0; i < 7; ++i) menu.entries.push_back(flag(i));
    MapMenuEntry locations = submenu("Ortsdatenbank...");
    for (size_t k = 0; k < m_Locations.size() && k < static_cast<size_t>(kSubmenuSize); ++k)
        locations.items.push_back(
            command(ID_MAP_LOCATION_FIRST + static_cast<int>(k), m_Locations[k].GetName(), true));
    // The free point is no record of the database: it cannot be edited there.
    if (!locations.items.empty()) locations.items.front().enabled = false;
    closeSubmenu(locations);
    MapMenuEntry airspaces = submenu("Luftraum...");
    // Airspaces are capped at kAirspaceItems, the same bound that OnCommand and EditAirspace use.
    for (size_t k = 0; k < m_Airspaces.size() && k < static_cast<size_t>(kAirspaceItems); ++k)
        airspaces.items.push_back(
            command(ID_MAP_AIRSPACE_FIRST + static_cast<int>(k), m_Airspaces[k].m_szName, true));
    closeSubmenu(airspaces);
    menu.entries.push_back(locations);
    menu.entries.push_back(airspaces);
    for (int i = 7; i < CMapDoc::kFlagCount; ++i) menu.entries.push_back(flag(i));
    return menu;
}

bool CInteractiveMap::OnCommand(int id) {
    // A half-open range test: first is inside and first + size is outside.
    auto in = [id](int first, int size) { return id >= first && id < first + size; };
    // The plain commands check IsEnabled here; the submenu commands rely on the bounds checks in
    // their handlers.
    if (id == ID_MAP_INSERT_PLAIN) return IsEnabled(id) && InsertLocation(0);
    if (id == ID_MAP_APPEND_PLAIN) return IsEnabled(id) && AppendLocation(0);
    if (id == ID_MAP_BEARING_PLAIN) return IsEnabled(id) && ToggleBearing(0);
    if (id == ID_MAP_DELETE_PLAIN) return IsEnabled(id) && DeleteWayPoint(0);
    if (id == ID_MAP_ACTIVATE_PLAIN) return IsEnabled(id) && ActivateWayPoint(0);
    if (id == ID_MAP_ALTITUDE_PLAIN) return IsEnabled(id) && EditAltitude(0);
    if (in(ID_MAP_INSERT_FIRST, kSubmenuSize)) return InsertLocation(id - ID_MAP_INSERT_FIRST);
    if (in(ID_MAP_APPEND_FIRST, kSubmenuSize)) return AppendLocation(id - ID_MAP_APPEND_FIRST);
    if (in(ID_MAP_BEARING_FIRST, kSubmenuSize)) return ToggleBearing(id - ID_MAP_BEARING_FIRST);
    if (in(ID_MAP_DELETE_FIRST, kSubmenuSize)) return DeleteWayPoint(id - ID_MAP_DELETE_FIRST);
    if (in(ID_MAP_ACTIVATE_FIRST, kSubmenuSize)) return ActivateWayPoint(id - ID_MAP_ACTIVATE_FIRST);
    if (in(ID_MAP_ALTITUDE_FIRST, kSubmenuSize)) return EditAltitude(id - ID_MAP_ALTITUDE_FIRST);
    if (in(ID_MAP_LOCATION_FIRST, kSubmenuSize)) return EditLocation(id - ID_MAP_LOCATION_FIRST);
    if (in(ID_MAP_AIRSPACE_FIRST, kAirspaceItems)) return EditAirspace(id - ID_MAP_AIRSPACE_FIRST);
    // Any id not handled above is tried as a display switch of the map settings.
    const int flag = CMapDoc::FlagOfCommand(id);
    if (flag >= 0 && m_Sources.settings) {
        m_Sources.settings->Toggle(flag);
        Call(m_Hooks.flagsChanged);
        Call(m_Hooks.redraw);
        return true;
    }
    return false;
}

// ---- route commands ----------------------------------------------------------------------------------

void CInteractiveMap::Tell(CWayDoc& route, bool refit, bool routeChanged) {
    // When the map should be refitted, a null sender replaces m_pSender in the view update.
    route.UpdateAllViews(0, refit ? nullptr : m_pSender);
    if (routeChanged) Call(m_Hooks.routeChanged);
}

int CInteractiveMap::AltitudeUnit(const CWayDoc& route) const {
    // A nonzero altitude unit from the sources overrides the route's own unit.
    return m_Sources.altitudeUnit != 0 ? m_Sources.altitudeUnit : route.Units().m_nAltitude;
}

void CInteractiveMap::RebuildClimbDescent(CWayDoc& route) {
    if (!route.HasOption(RTE_CLIMB_DESCENT)) return;
    CWayPoint keep;
    // With no active waypoint, or with a climb or descent point active, nothing is restored after
    // the rebuild.
    const bool hadActive = route.GetAt(route.GetActive(), keep) && !isClimbOrDescentPoint(keep);
    RebuildClimbDescentPoints(route);
    if (!hadActive) return;
    // The rebuild may put a climb or descent point before the active
    // waypoint: the waypoint itself stays the active one.
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        // The first waypoint with the same position and name that is not a climb or descent point
        // becomes active again.
        if (!isClimbOrDescentPoint(wp) && samePosition(wp, keep) && wp.GetName() == keep.GetName()) {
            route.RestoreActive(i);
            break;
        }
    }
}

int32_t CInteractiveMap::ProposeAltitude(const CWayDoc& route, const CLocation& location, int a,
                                         int unit) const {
    int32_t reference = NOVALUE_ALTITUDE;
    CWayPoint ref;
    // Only an index above 0 gives a reference altitude; its unit is converted and rounded when it
    // differs.
    if (a > 0 && route.GetAt(a, ref) && ref.GetPlannedAltitude() != NOVALUE_ALTITUDE) {
        reference = ref.GetPlannedAltitude();
        if (ref.GetAltitudeUnit() != unit)
            reference =
                static_cast<int32_t>(addHalfTruncate(ConvertLength(reference, ref.GetAltitudeUnit(), unit)));
    }
    CLocation copy = location;
    int32_t own = copy.PatternAltitude(unit);
    // A location without an elevation takes the terrain grid's value, which is converted from
    // metres to its elevation unit, and its pattern altitude is worked out again.
    if (copy.Elevation() == NOVALUE_ALTITUDE && m_Sources.grids) {
        int metres = 0;
        if (m_Sources.grids->GetElevation(copy, metres)) {
            copy.SetElevation(static_cast<int32_t>(
                addHalfTruncate(ConvertLength(metres, DIM_METER, copy.GetElevationUnit()))));
            own = copy.PatternAltitude(unit);
        }
    }
    // The higher of the two wins. A reference of 3000 and an own altitude of 2500 give 3000, and a
    // missing own altitude also gives the reference. Without a reference the own value is
    // returned, even when it is missing.
    if (reference != NOVALUE_ALTITUDE && (reference >= own || own == NOVALUE_ALTITUDE)) return reference;
    return own;
}

bool CInteractiveMap::AddLocation(int k, bool append) {
    if (!m_pRoute || k < 0 || k >= static_cast<int>(m_Locations.size())) return false;
    CWayDoc& route = *m_pRoute;
    const CLocation& loc = m_Locations[static_cast<size_t>(k)];
    // Appending inserts after the last waypoint, so an empty route gives a = -1 and inserts at 0.
    // Inserting goes after the active waypoint.
    const int a = append ? route.GetCount() - 1 : route.GetActive();
    if (!append && (a < 0 || a >= route.GetCount())) return false;
    // A location near the waypoint it would follow is refused.
    if (a >= 0 && route.IsNear(a, loc)) return false;
    const int unit = AltitudeUnit(route);
    CWayPoint wp(loc, unit);
    wp.SetPlannedAltitude(ProposeAltitude(route, loc, a, unit));
    // A cancelled waypoint dialog leaves the route untouched.
    if (!m_pDialogs->EditWayPoint(wp)) return false;
    const bool changed = route.History().Run([&] {
        // When the insert fails, the step makes no change and Run reports none.
        if (!route.InsertAt(a + 1, wp)) return;
        route.SetActive(a + 1);
        RebuildClimbDescent(route);
    });
    if (!changed) return false;
    // The mapPosition hook is given the waypoint that was added.
    if (m_Hooks.mapPosition) m_Hooks.mapPosition(wp);
    Tell(route, true, true);
    Call(m_Hooks.redraw);
    Call(m_Hooks.resetZoom);
    return true;
}

bool CInteractiveMap::InsertLocation(int k) {
    return AddLocation(k, false);
}
bool CInteractiveMap::AppendLocation(int k) {
    return AddLocation(k, true);
}

bool CInteractiveMap::ToggleBearing(int k) {
    if (!HasActive() || k < 0 || k >= static_cast<int>(m_Stations.size())) return false;
    CWayDoc& route = *m_pRoute;
    const int active = route.GetActive();
    CWayPoint wp = route.GetWayPoint(active);
    const CLocation& station = m_Stations[static_cast<size_t>(k)];
    CRadioBearing bearing;
    if (!bearing.SetFromStation(station, wp)) return false;
    bool removed = false;
    // Every slot that holds this station is cleared, and that counts as the toggle.
    for (int i = 0; i < 2; ++i) {
        if (wp.GetBearing(i).IsSet() && wp.GetBearing(i).m_strStation == bearing.m_strStation) {
            wp.Bearing(i).Clear();
            removed = true;
        }
    }
    if (!removed) {
        // The first free slot takes the new bearing; when both are in use nothing changes.
        int slot = !wp.GetBearing(0).IsSet() ? 0 : (!wp.GetBearing(1).IsSet() ? 1 : -1);
        if (slot < 0) return false;
        wp.SetBearing(slot, bearing);
    }
    if (!route.History().Run([&] { route.ReplaceAt(active, wp); })) return false;
    Tell(route, false, false);
    Call(m_Hooks.redraw);
    return true;
}

int CInteractiveMap::FindWayPoint(int k) const {
    if (!m_pRoute || k < 0 || k >= static_cast<int>(m_WayPoints.size())) return -1;
    // The collected copy is found in the route by comparing packed forms. The first equal one
    // wins, and a waypoint no longer in the route gives -1.
    const PackedWayPoint packed = m_WayPoints[static_cast<size_t>(k)].ToPackedWayPoint();
    for (int i = 0; i < m_pRoute->GetCount(); ++i)
        if (m_pRoute->GetPacked(i) == packed) return i;
    return -1;
}

bool CInteractiveMap::DeleteWayPoint(int k) {
    const int index = FindWayPoint(k);
    if (index < 0) return false;
    CWayDoc& route = *m_pRoute;
    if (!route.History().Run([&] { route.RemoveAt(index); })) return false;
    Tell(route, true, true);
    // Refitting to the route is preferred after a deletion, with a plain redraw when that hook is
    // not set.
    Call(m_Hooks.refitToRoute ? m_Hooks.refitToRoute : m_Hooks.redraw);
    return true;
}

bool CInteractiveMap::ActivateWayPoint(int k) {
    const int index = FindWayPoint(k);
    if (index < 0 || index == m_pRoute->GetActive()) return false;
    CWayDoc& route = *m_pRoute;
    route.History().Run([&] { route.SetActive(index); });
    // The route is marked modified whatever Run returns.
    route.SetModifiedFlag(true);
    Tell(route, false, true);
    Call(m_Hooks.redraw);
    return true;
}

bool CInteractiveMap::EditAltitude(int k) {
    const int index = FindWayPoint(k);
    if (index < 0) return false;
    CWayDoc& route = *m_pRoute;
    CWayPoint wp = route.GetWayPoint(index);
    if (!m_pDialogs->EditWayPoint(wp)) return false;
    const bool changed = route.History().Run([&] {
        route.ReplaceAt(index, wp);
        RebuildClimbDescent(route);
    });
    if (!changed) return false;
    Tell(route, false, true);
    Call(m_Hooks.redraw);
    return true;
}

// ---- database commands -------------------------------------------------------------------------------

bool CInteractiveMap::EditLocation(int k) {
    // Entry 0 is the free point, which is no record of the database.
    if (k <= 0 || k >= static_cast<int>(m_Locations.size())) return false;
    CLocation loc = m_Locations[static_cast<size_t>(k)];
    // The dialog works on a copy; only a reported change is stored back into the list, so a later
    // command sees it.
    const bool changed = m_pDialogs->EditLocation(loc);
    if (changed) {
        m_Locations[static_cast<size_t>(k)] = loc;
        Call(m_Hooks.locationsChanged);
        Call(m_Hooks.redraw);
    }
    // The zoom is reset whether or not the location changed.
    Call(m_Hooks.resetZoom);
    return changed;
}

bool CInteractiveMap::EditAirspace(int k) {
    if (k < 0 || k >= static_cast<int>(m_Airspaces.size()) || k >= kAirspaceItems) return false;
    CAirspace airspace = m_Airspaces[static_cast<size_t>(k)];
    // The dialog's result is not used; the hooks run and true is returned after any valid entry.
    m_pDialogs->EditAirspace(airspace, m_pRoute);
    Call(m_Hooks.airspacesChanged);
    Call(m_Hooks.redraw);
    Call(m_Hooks.resetZoom);
    return true;
}

// ---- drag and drop -----------------------------------------------------------------------------------

bool CInteractiveMap::MoveWayPoint(CWayDoc& route, int index, double lat, double lon) {
    CWayPoint wp;
    // An index outside the route gives false before anything changes.
    if (!route.GetAt(index, wp)) return false;
    lon = NormaliseLon(lon);
    // The new position gets its coordinate name and the variation of the nearest database hit.
    const CLocation point = FreePoint(lat, lon);
    // The waypoint keeps what the route adds to it (altitude, airspeed,
    // wind); its bearings belonged to the old position.
    wp.SetLocation(point);
    wp.ClearBearings();
    // Later menu commands act on the route that was dragged.
    m_pRoute = &route;
    const bool changed = route.History().Run([&] {
        route.ReplaceAt(index, wp);
        RebuildClimbDescent(route);
    });
    if (!changed) return false;
    Tell(route, false, true);
    Call(m_Hooks.redraw);
    return true;
}

bool CInteractiveMap::InsertOnLeg(CWayDoc& route, int leg, double lat, double lon) {
    // The leg needs an end point, so leg + 1 must be a valid index.
    if (leg < 0 || leg + 1 >= route.GetCount()) return false;
    lon = NormaliseLon(lon);
    const CLocation point = FreePoint(lat, lon);
    const int unit = AltitudeUnit(route);
    CWayPoint wp(point, unit);
    // The altitude is proposed with the leg's first waypoint as the reference.
    wp.SetPlannedAltitude(ProposeAltitude(route, point, leg, unit));
    m_pRoute = &route;
    const bool changed = route.History().Run([&] {
        if (!route.InsertAt(leg + 1, wp)) return;
        route.SetActive(leg + 1);
        RebuildClimbDescent(route);
    });
    if (!changed) return false;
    Tell(route, false, true);
    Call(m_Hooks.redraw);
    return true;
}

bool CInteractiveMap::DeleteActive(CWayDoc& route, Prompt& prompt) {
    const int active = route.GetActive();
    CWayPoint wp;
    if (!route.GetAt(active, wp)) return false;
    // Any answer other than Yes cancels the deletion.
    if (prompt.AskYesNo(FormatStr(kStrDeleteWayPoint, wp.GetName().c_str())) != Answer::Yes) return false;
    m_pRoute = &route;
    if (!route.History().Run([&] { route.RemoveAt(active); })) return false;
    Tell(route, true, true);
    Call(m_Hooks.refitToRoute ? m_Hooks.refitToRoute : m_Hooks.redraw);
    return true;
}
