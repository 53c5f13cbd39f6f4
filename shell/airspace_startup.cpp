/*
 * Keeps the airspace-region list of the settings in step with the location regions. Both start-up
 * paths first give the airspace document the settings' prompt. They then either build the list
 * from the airspace folder or repair its paths. Finally each location region's name and active
 * flag are passed to it. InitAirspaceRegions always marks the settings modified, while
 * RefreshAirspaceRegions does so only when a path or a flag changed.
 */
#include "shell/airspace_startup.h"

#include "airspace/airspace_regions_doc.h"
#include "locations/quick_find.h"
#include "locations/region_list.h"
#include "shell/init_doc.h"

bool UpdateAirspaceActiveFlags(CInitDoc& settings) {
    std::vector<LocationRegionState> states;
    // One state per location region, holding its name and active flag, in the order of the region
    // list.
    for (const RegionEntry& entry : settings.QuickFind().Regions().Entries()) states.emplace_back(entry.name, entry.active);
    const bool changed = settings.AirspaceRegions().UpdateActiveFlags(states);
    if (changed) settings.SetModifiedFlag(true);
    return changed;
}

void InitAirspaceRegions(CInitDoc& settings) {
    CAirspaceRegionsDoc& regions = settings.AirspaceRegions();
    regions.SetPrompt(settings.GetPrompt());
    regions.ScanDirectory(settings.GetAirspaceDir());
    UpdateAirspaceActiveFlags(settings);
    settings.SetModifiedFlag(true);
}

void RefreshAirspaceRegions(CInitDoc& settings) {
    CAirspaceRegionsDoc& regions = settings.AirspaceRegions();
    regions.SetPrompt(settings.GetPrompt());
    if (regions.RepairPaths(settings.GetAirspaceDir())) settings.SetModifiedFlag(true);
    UpdateAirspaceActiveFlags(settings);
}
