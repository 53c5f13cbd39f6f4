/*
 * Runs the location database's start-up: LoadLocationDatabase points the document at the current
 * region and builds the name index, which ChooseHomeAirfield then searches.
 */
#include "locations/loc_startup.h"

#include "locations/loc_doc.h"
#include "locations/loc_settings.h"
#include "locations/quick_find.h"

int LoadLocationDatabase(LocSettings& settings, CLocDoc& doc) {
    CQuickFind& index = settings.QuickFind();
    doc.SetPathName(settings.GetRegionPath());
    index.Attach(&doc);
    const int current = index.ScanRegions(settings);
    // Only new settings activate the current region here; a current of -1 activates nothing.
    if (settings.IsNew() && current >= 0) index.Regions().Entries()[current].active = true;
    index.RebuildIndex();
    return current;
}

bool ChooseHomeAirfield(LocSettings& settings) {
    if (!settings.IsNew()) return false;
    CLocation home;
    const bool found = settings.QuickFind().FirstAirfield(home);
    settings.SetHome(found ? home : CLocation());
    return found;
}
