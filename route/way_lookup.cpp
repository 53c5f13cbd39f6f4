/*
 * Looks up route waypoints and radio stations in the location name index. searchRun walks the
 * index range that matches a text and hands each location to a predicate, with the region name set
 * as its region text, until one is accepted. The three lookups differ only in the text they search
 * for and the predicate they pass.
 */
#include "route/way_lookup.h"

#include "locations/quick_find.h"
#include "route/way_point.h"

namespace {

// Calls `match` on the locations of the run of `text` in the name index
// until it accepts one.
template <typename Match>
bool searchRun(CQuickFind& index, const std::string& text, Match match) {
    int first = 0;
    int last = -1;
    // An empty text is never searched; Range supplies the inclusive first..last span of the run.
    if (text.empty() || !index.Range(text, first, last)) return false;
    for (int i = first; i <= last; ++i) {
        CLocation loc;
        int region = 0;
        // Entries the index cannot resolve are skipped, and the search goes on with the next one.
        if (!index.LocationOf(i, loc, region)) continue;
        loc.SetRegion(index.RegionName(region));
        if (match(loc)) return true;
    }
    return false;
}

}  // namespace

bool FindWayPointInDatabase(CQuickFind& index, const CLocation& waypoint, CLocation& found, int positionFormat) {
    std::string text = waypoint.GetName();
    int ignored = 0;
    // When the full name is not in the index, the text before the first blank is searched instead;
    // a name without a blank then fails.
    if (!index.Find(text, false, ignored)) {
        const size_t blank = text.find(' ');
        if (blank == std::string::npos) return false;
        text.resize(blank);
    }
    return searchRun(index, text, [&](const CLocation& loc) {
        if (loc.GetType() != waypoint.GetType() || !loc.IsValid() || !waypoint.IsValid()) return false;
        if (!loc.IsSamePosition(waypoint, positionFormat)) return false;
        found = loc;
        return true;
    });
}

bool FindStationInDatabase(CQuickFind& index, const CRadioBearing& bearing, CLocation& station) {
    if (!bearing.IsSet()) return false;
    // There are two passes, so an entry with the bearing's frequency wins even if another radio
    // beacon of that name comes earlier in the run.
    if (searchRun(index, bearing.m_strStation, [&](const CLocation& loc) {
            if (!loc.IsValid() || loc.FrequencyCode() != bearing.m_nFrequency) return false;
            station = loc;
            return true;
        }))
        return true;
    return searchRun(index, bearing.m_strStation, [&](const CLocation& loc) {
        if (!loc.IsValid() || !loc.IsNavaid()) return false;
        station = loc;
        return true;
    });
}

bool FindLocationForRoute(CQuickFind& index, const std::string& text, CLocation& found) {
    CLocation loc;
    if (!index.FindLocationByName(text, loc)) return false;
    loc.MatchText(text);
    found = loc;
    return true;
}
