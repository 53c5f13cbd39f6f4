/*
 * Holds the route in memory as packed waypoint records, with the active index, two alternates, the
 * option byte inside the 20-byte header and the flight-plan text block. Waypoint edits keep the
 * active index pointing at the same waypoint. Waypoint, alternate, option and flight-plan changes
 * set the modified flag, but no method here updates the views. GetContents and SetContents copy
 * all of this at once for undo and redo. Units, presets and the name index fall back to defaults
 * while nothing is set, and DeleteContents resets the data, the computation and the history
 * together.
 */
#include "route/way_doc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/calc_doc.h"
#include "core/units.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "route/route_calc.h"
#include "route/route_edit_history.h"
#include "route/way_doc_links.h"

namespace {

// Bound per axis, compared with strict less-than: a point exactly 0.0001° away in latitude is not
// near.
constexpr double kNearDegrees = 0.0001;

// The first valid point overwrites whatever the box held, so the caller need not initialise it.
// `any` records that this has happened, and points whose position is invalid are skipped.
void extendBox(LatLonBox& box, bool& any, const CLatLon& p) {
    if (!p.IsValid()) return;
    if (!any) {
        box = LatLonBox{p.m_dLat, p.m_dLon, p.m_dLat, p.m_dLon};
        any = true;
        return;
    }
    box.north = std::max(box.north, p.m_dLat);
    box.south = std::min(box.south, p.m_dLat);
    box.west = std::min(box.west, p.m_dLon);
    box.east = std::max(box.east, p.m_dLon);
}

}  // namespace

// The standard units stand in until SetUnits is called.
const CDimDoc& CWayDoc::Units() const { return m_pUnits ? *m_pUnits : CDimDoc::StandardUnits(); }

const CCalcDoc& CWayDoc::Presets() const {
    // Default presets are built once, on the first call that has none set, and the returned
    // reference stays valid for the whole program.
    static const CCalcDoc defaults;
    return m_pPresets ? *m_pPresets : defaults;
}

CQuickFind* CWayDoc::NameIndex() const {
    // An index with no names counts as none, so the lookups for old files are skipped entirely.
    if (!m_pNameIndex || m_pNameIndex->Names().Count() == 0) return nullptr;
    return m_pNameIndex;
}

// The computation and the history are both bound to this document while it is still being
// constructed.
CWayDoc::CWayDoc() : m_pCalc(CreateRouteCalc(*this)), m_pHistory(std::make_unique<RouteEditHistory>(*this)) {
    ResetHeader();
}

CWayDoc::~CWayDoc() = default;

void CWayDoc::ResetHeader() {
    // The buffer is zeroed first because memcpy copies only strlen bytes. The 13-character magic
    // therefore gets its NUL at byte 13, and the options, count and reserved bytes start at 0.
    m_Header.fill(0);
    std::memcpy(m_Header.data(), kCurrentMagic, std::strlen(kCurrentMagic));
}

// ---- waypoints -----------------------------------------------------------------------------

bool CWayDoc::GetAt(int index, CWayPoint& wp) const {
    if (index < 0 || index >= GetCount()) return false;
    wp = CWayPoint::FromPackedWayPoint(m_WayPoints[static_cast<size_t>(index)]);
    return true;
}

CWayPoint CWayDoc::GetWayPoint(int index) const {
    CWayPoint wp;
    // The result of GetAt is ignored, so an index out of range yields a default-constructed
    // waypoint.
    GetAt(index, wp);
    return wp;
}

// Append goes through InsertAt at index count, so it makes the same full-route check.
bool CWayDoc::Append(const CWayPoint& wp) { return InsertAt(GetCount(), wp); }

bool CWayDoc::InsertAt(int index, const CWayPoint& wp) {
    // An index equal to the count is allowed and appends. The cap exists because the file stores
    // the count in an int16.
    if (index < 0 || index > GetCount() || GetCount() >= kMaxWayPoints) return false;
    m_WayPoints.insert(m_WayPoints.begin() + index, wp.ToPackedWayPoint());
    // With active 2, inserting at 2 makes it 3, so the same waypoint stays active. An active value
    // of -1 never satisfies -1 >= index, so it stays -1.
    if (m_nActive >= index) ++m_nActive;
    MarkModified();
    return true;
}

bool CWayDoc::ReplaceAt(int index, const CWayPoint& wp) {
    if (index < 0 || index >= GetCount()) return false;
    m_WayPoints[static_cast<size_t>(index)] = wp.ToPackedWayPoint();
    MarkModified();
    return true;
}

bool CWayDoc::ReplacePacked(int index, const PackedWayPoint& packed) {
    if (index < 0 || index >= GetCount()) return false;
    m_WayPoints[static_cast<size_t>(index)] = packed;
    MarkModified();
    return true;
}

bool CWayDoc::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return false;
    m_WayPoints.erase(m_WayPoints.begin() + index);
    // With active 3, removing index 1 gives 2. Removing the active waypoint itself at index 2
    // makes its predecessor 1 active. With active 0, removing index 0 gives -1, which becomes 0 if
    // waypoints remain and stays -1 if none do.
    if (m_nActive >= index) {
        --m_nActive;
        if (m_nActive < 0 && GetCount() > 0) m_nActive = 0;
    }
    MarkModified();
    return true;
}

void CWayDoc::SetActive(int index) {
    // -1 means no active waypoint. An index out of range returns before the map centre is cleared.
    if (index < -1 || index >= GetCount()) return;
    m_nActive = static_cast<int16_t>(index);
    if (m_Links.clearMapCentre) m_Links.clearMapCentre();
}

void CWayDoc::RestoreActive(int index) {
    // Without waypoints, GetCount() - 1 is -1, which means none.
    if (index < -1 || index >= GetCount()) index = GetCount() - 1;
    m_nActive = static_cast<int16_t>(index);
}

// ---- alternates, options, flight-plan texts -----------------------------------------------

bool CWayDoc::GetAlternate(int which, CWayPoint& wp) const {
    if (which != 1 && which != 2) return false;
    // Alternate numbers 1 and 2 map to slots 0 and 1.
    wp = m_Alternates[which - 1];
    return true;
}

bool CWayDoc::SetAlternate(int which, const CWayPoint& wp) {
    if (which != 1 && which != 2) return false;
    m_Alternates[which - 1] = wp;
    MarkModified();
    return true;
}

void CWayDoc::SetOption(uint8_t option, bool on) {
    // For example, options 0x05 with SetOption(0x04, false) give 0x01.
    const uint8_t options = on ? (GetOptions() | option) : (GetOptions() & ~option);
    if (options == GetOptions()) return;
    // Byte 14 of the header is the options byte that Store writes to the file.
    m_Header[14] = options;
    MarkModified();
}

namespace {
// Applies `change` to a copy of the block and takes it over when it differs.
template <typename Change>
bool changeBlock(CFlightPlanBlock& block, Change change) {
    CFlightPlanBlock changed = block;
    change(changed);
    // The whole block is compared after the change. A setter whose cut text equals the stored text
    // therefore leaves the route unmodified.
    if (changed == block) return false;
    block = changed;
    return true;
}
}  // namespace

void CWayDoc::SetFlightPlanManual(bool manual) {
    if (changeBlock(m_FlightPlan, [&](CFlightPlanBlock& b) { b.SetManual(manual); })) MarkModified();
}

void CWayDoc::SetFlightPlanSpeed(const std::string& text) {
    if (changeBlock(m_FlightPlan, [&](CFlightPlanBlock& b) { b.SetSpeed(text); })) MarkModified();
}

void CWayDoc::SetFlightPlanRoute(const std::string& text) {
    if (changeBlock(m_FlightPlan, [&](CFlightPlanBlock& b) { b.SetRoute(text); })) MarkModified();
}

void CWayDoc::SetFlightPlanAlternate(int which, const std::string& text) {
    // Any other alternate number is ignored without a message.
    if (which != 1 && which != 2) return;
    if (changeBlock(m_FlightPlan, [&](CFlightPlanBlock& b) { b.SetAlternate(which, text); })) MarkModified();
}

void CWayDoc::SetFlightPlanOther(const std::string& text) {
    if (changeBlock(m_FlightPlan, [&](CFlightPlanBlock& b) { b.SetOther(text); })) MarkModified();
}

// ---- positions ----------------------------------------------------------------------------

bool CWayDoc::IsNear(int index, const CLatLon& position) const {
    // Checks the waypoint and the one after it, skipping indexes outside the list. Index -1
    // therefore tests only waypoint 0, and the last index tests only itself.
    for (int i = index; i <= index + 1; ++i) {
        if (i < 0 || i >= GetCount()) continue;
        const CWayPoint wp = GetWayPoint(i);
        // Each axis is checked separately, so the area tested is a square, not a circle.
        if (std::fabs(wp.m_dLat - position.m_dLat) < kNearDegrees &&
            std::fabs(wp.m_dLon - position.m_dLon) < kNearDegrees)
            return true;
    }
    return false;
}

bool CWayDoc::GetBounds(LatLonBox& box, bool withStations) const {
    bool any = false;
    for (int i = 0; i < GetCount(); ++i) {
        const CWayPoint wp = GetWayPoint(i);
        extendBox(box, any, wp);
        if (!withStations) continue;
        for (int b = 0; b < 2; ++b) {
            CLatLon station;
            // Each waypoint has two bearings. A station is added only when its position can be
            // worked out.
            if (wp.GetBearing(b).StationPosition(wp, station)) extendBox(box, any, station);
        }
    }
    // When no position was valid, `box` is left exactly as the caller passed it.
    return any;
}

bool CWayDoc::GetRouteEnds(std::string& first, std::string& last) const {
    if (GetCount() == 0) return false;
    first = GetWayPoint(0).GetName();
    // With a single waypoint, both names are the same.
    last = GetWayPoint(GetCount() - 1).GetName();
    return true;
}

std::string CWayDoc::GetRouteText() const {
    std::string first;
    std::string last;
    if (!GetRouteEnds(first, last)) return std::string();
    return strFormat("Flug: %s - %s", first.c_str(), last.c_str());
}

// ---- contents as a whole ---------------------------------------------------------------------

bool CWayDoc::Contents::operator==(const Contents& other) const {
    return options == other.options && wayPoints == other.wayPoints && alternates == other.alternates &&
           flightPlan == other.flightPlan && active == other.active;
}

CWayDoc::Contents CWayDoc::GetContents() const {
    Contents c;
    c.options = GetOptions();
    c.wayPoints = m_WayPoints;
    // The alternates are packed so that snapshots compare byte records, just as the waypoints do.
    c.alternates = {m_Alternates[0].ToPackedWayPoint(), m_Alternates[1].ToPackedWayPoint()};
    c.flightPlan = m_FlightPlan;
    c.active = m_nActive;
    return c;
}

void CWayDoc::SetContents(const Contents& contents) {
    m_Header[14] = contents.options;
    m_WayPoints = contents.wayPoints;
    m_Alternates[0] = CWayPoint::FromPackedWayPoint(contents.alternates[0]);
    m_Alternates[1] = CWayPoint::FromPackedWayPoint(contents.alternates[1]);
    m_FlightPlan = contents.flightPlan;
    // An active value out of range falls back to the last waypoint, as in RestoreActive. SetActive
    // is not used, so the map centre is left alone.
    m_nActive = contents.active >= -1 && contents.active < GetCount() ? contents.active
                                                                        : static_cast<int16_t>(GetCount() - 1);
    // The route is marked modified even when the restored contents equal the current ones.
    MarkModified();
}

// ---- contents -------------------------------------------------------------------------------

void CWayDoc::DeleteContents() {
    ResetHeader();
    m_WayPoints.clear();
    m_FlightPlan = CFlightPlanBlock();
    // The alternates go back to empty waypoints in the user's altitude unit.
    m_Alternates[0] = CWayPoint(Units().m_nAltitude);
    m_Alternates[1] = CWayPoint(Units().m_nAltitude);
    m_nActive = -1;
    m_nFileVersion = 0;
    // A fresh computation replaces the old one, dropping any state it held for the previous route.
    m_pCalc = CreateRouteCalc(*this);
    // The history is emptied so that undo cannot bring back contents from another route.
    m_pHistory->Clear();
    if (const auto& toAutomatic = m_Links.flightPlanToAutomatic) toAutomatic();
}
