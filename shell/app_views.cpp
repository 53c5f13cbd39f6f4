/*
 * Maps view numbers to their commands, window names and window slots through one table indexed by
 * view number minus one. The enabled and ticked state of the view commands and the frame title are
 * derived from it. ViewSwitcher keeps the current and previous view. On each switch it resets the
 * map centre, sets the map document's route flag and scan command, and calls the optional hooks in
 * a fixed order around the caller's showWindow.
 */
#include "shell/app_views.h"

#include "maps/map_doc.h"
#include "platform/string_table.h"

namespace {

// Entry i must hold view i+1, because FindView indexes the table directly. Views 3 and 11 share
// window index 2 and the window name "Scan Map View".
constexpr ViewInfo kViews[kViewCount] = {
    {VIEW_COURSE, 32880, "Course View", "Kurs + Zeit", 0},
    {VIEW_ROUTE_MAP, 32881, "Map View", "Karte - Zeichnung", 1},
    {VIEW_SCAN_MAP, 32882, "Scan Map View", "Karte - Bild", 2},
    {VIEW_ELEV, 32883, "Elev View", "Höhenprofil", 3},
    {VIEW_FUEL, 32884, "Fuel View", "Verbrauch", 4},
    {VIEW_FLIGHT_PLAN, 32885, "Flight Plan View", "Flugplan", 5},
    {VIEW_WAY, 32886, "Way View", "Wegdaten", 6},
    {VIEW_PLANE, 32887, "Plane View", "Flugzeug", 7},
    {VIEW_LOC, 32888, "Loc View", "Ortsliste", 8},
    {VIEW_TRACK_MAP, 32889, "Track View", "Zurückgelegte Strecke - Zeichnung", 9},
    {VIEW_TRACK_SCAN, 32890, "Scan Map View", "Zurückgelegte Strecke - Bild", 2},
    {VIEW_ALT, 32891, "Alt View", "Höhe", 10},
    {VIEW_SPEED, 32892, "Speed View", "Geschwindigkeit", 11},
};

// The scan command handed to the map document and the catalogue: the track one only for view 10,
// the route one for every other view.
constexpr int kRouteScanCommand = 32882;
constexpr int kTrackScanCommand = 32890;

}  // namespace

const ViewInfo* FindView(int number) {
    if (number < 1 || number > kViewCount) return nullptr;
    return &kViews[number - 1];
}

// A linear search over the thirteen entries; no command appears twice in the table.
int ViewOfCommand(int command) {
    for (const ViewInfo& v : kViews)
        if (v.command == command) return v.number;
    return 0;
}

bool IsTrackView(int view) {
    return view >= VIEW_TRACK_MAP && view <= VIEW_SPEED;
}

bool IsMapView(int view) {
    return view == VIEW_ROUTE_MAP || view == VIEW_SCAN_MAP || view == VIEW_TRACK_MAP ||
           view == VIEW_TRACK_SCAN;
}

CommandState ViewCommandState(int command, const ViewCommandContext& c, bool& scanEnableOnce) {
    // Track commands need at least two track points, so 0 or 1 points disable commands 32889 to
    // 32892.
    const bool fewTrackPoints = c.trackPoints < 2;
    switch (command) {
        case 32880:
        case 32883:
        case 32884:
        case 32885:
        case 32886:
        case 32887:
        case 32881:
            // These route views are disabled while the moving map runs, and also for the view
            // already shown.
            return {!c.movingMapRunning && c.currentView != ViewOfCommand(command), false};
        case 32882: {
            // The flag enables 32882 exactly once, whatever the context, and is cleared, so the
            // next query falls back to the normal rule.
            if (scanEnableOnce) {
                scanEnableOnce = false;
                return {true, false};
            }
            return {!c.movingMapRunning && c.currentView != VIEW_SCAN_MAP && !c.catalogueEmpty, false};
        }
        case 32888:
            return {true, false};
        case 32889:
            return {c.currentView != VIEW_TRACK_MAP && !fewTrackPoints, false};
        case 32890:
            return {c.currentView != VIEW_TRACK_SCAN && !c.catalogueEmpty && !fewTrackPoints, false};
        case 32891:
        case 32892:
            return {c.currentView != ViewOfCommand(command) && !fewTrackPoints, false};
        // 33304 is always enabled and is ticked on a drawn map view. 33305 needs a non-empty
        // catalogue and is ticked on a scanned map view.
        case 33304:
            return {true, c.currentView == VIEW_ROUTE_MAP || c.currentView == VIEW_TRACK_MAP};
        case 33305:
            return {!c.catalogueEmpty, c.currentView == VIEW_SCAN_MAP || c.currentView == VIEW_TRACK_SCAN};
        // Any other command is reported disabled and unticked.
        default:
            return {false, false};
    }
}

std::string FrameTitle(int view, const std::string& routeTitle, const std::string& trackTitle) {
    // Views 10 to 13 take the track's title. An empty title is replaced by a string-table text.
    const std::string& title = IsTrackView(view) ? trackTitle : routeTitle;
    return FormatStr(1767, title.empty() ? LoadStr(1769) : title.c_str());
}

bool ViewSwitcher::ShowView(int n, const std::function<void(int view)>& showWindow) {
    if (!FindView(n)) return false;
    // previous_ is overwritten even when n equals the current view.
    previous_ = current_;
    // The map centre is reset to 1000/1000 on every switch, before any hook runs.
    map_.m_dCentreLat = 1000.0;
    map_.m_dCentreLon = 1000.0;
    const bool fromTrackMap = previous_ == VIEW_TRACK_MAP || previous_ == VIEW_TRACK_SCAN;
    const bool toTrackMap = n == VIEW_TRACK_MAP || n == VIEW_TRACK_SCAN;
    // The moving-map display is cleared only when going from view 10 or 11 to a view outside those
    // two.
    if (fromTrackMap && !toTrackMap && hooks_.clearMovingMapDisplay) hooks_.clearMovingMapDisplay();
    if ((n == VIEW_ROUTE_MAP || n == VIEW_TRACK_MAP) && hooks_.releaseScannedPicture)
        hooks_.releaseScannedPicture();
    // Only view 11 turns the route drawing off; every other view turns it on.
    map_.m_bShowRoute = n == VIEW_TRACK_SCAN ? 0 : 1;

    current_ = n;
    // View 11 also gets the route scan command; only view 10 gets the track one.
    const int scanCommand = n == VIEW_TRACK_MAP ? kTrackScanCommand : kRouteScanCommand;
    map_.m_nScanCommand = static_cast<uint16_t>(scanCommand);
    if (hooks_.setCatalogueCommand) hooks_.setCatalogueCommand(scanCommand);
    // The cached grid is kept only for the four map views.
    if (!IsMapView(n) && hooks_.releaseCachedGrid) hooks_.releaseCachedGrid();
    // The window is shown before the scanned map is loaded and before the views are updated.
    if (showWindow) showWindow(n);
    if ((n == VIEW_SCAN_MAP || n == VIEW_TRACK_SCAN) && hooks_.loadScannedMap) hooks_.loadScannedMap(n);
    if (hooks_.updateViews) hooks_.updateViews(n);
    return true;
}
