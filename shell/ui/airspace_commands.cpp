/*
 * Connects the airspace editor to the program. makeLinks gives the editor callbacks on the main
 * route: listing its points, reading the active waypoint, replacing it with an exported boundary,
 * and computing arc centres. OpenAirspaceEditor refreshes the regions, and initialises them when
 * none exist. It then runs the editor and marks the settings changed when the regions changed. The
 * menu command opens the editor with empty names.
 */
#include "shell/ui/airspace_commands.h"

#include "airspace/airspace_editor.h"
#include "airspace/airspace_regions_doc.h"
#include "airspace/ui/airspace_dialogs.h"
#include "core/units.h"
#include "locations/location.h"
#include "maps/arc_centre.h"
#include "route/way_doc.h"
#include "route/way_point.h"
#include "shell/airspace_startup.h"
#include "shell/app_globals.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "shell/ui/command_registry.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/route_commands.h"
#include "views/ui/text_view_widget.h"

namespace {

// The planned altitude, in feet, given to every exported boundary point.
constexpr int32_t kExportAltitudeFeet = 5000;

// The callbacks capture `route` by reference, so they are valid only while that route document
// lives.
AirspaceEditLinks makeLinks(CWayDoc& route) {
    AirspaceEditLinks links;
    links.routePoints = [&route] {
        std::vector<AirspaceEditLinks::RoutePoint> points;
        // Each call builds a fresh snapshot of the route's points, so the editor sees the route as
        // it is at that moment.
        for (int i = 0; i < route.GetCount(); ++i) {
            const CWayPoint wp = route.GetWayPoint(i);
            points.push_back({wp.GetName(), wp.m_dLat, wp.m_dLon});
        }
        return points;
    };
    links.activeWaypoint = [&route] { return route.GetActive(); };
    links.exportRoute = [&route](const std::string& title, const std::vector<AirspaceEditLinks::RoutePoint>& points) {
        // The user's route is offered for saving first and never
        // overwritten: the boundary becomes a new untitled route.
        if (!route.QuerySaveModified()) return false;
        route.SetHomeAirfieldFlag(false);
        route.OnNewDocument();
        route.SetTitle(title);
        for (const auto& p : points) {
            CLocation loc;
            loc.SetType(WP_USER);
            loc.SetName(p.name);
            loc.SetIdent("");
            loc.Set(p.lat, p.lon);
            CWayPoint wp(loc);
            wp.SetPlannedAltitude(kExportAltitudeFeet);
            wp.SetAltitudeUnit(DIM_FEET);
            // A failed append ends the export; the points appended so far stay in the new route.
            if (!route.Append(wp)) break;
        }
        // The first point becomes active once the route has any points.
        if (route.GetCount() > 0) route.SetActive(0);
        route.SetModifiedFlag(true);
        route.UpdateAllViews();
        return true;
    };
    links.arcCentre = [](double lat1, double lon1, double lat2, double lon2, double radiusNm, bool second) {
        const ArcCentreResult r = ArcCentre(CLatLon(lat1, lon1), CLatLon(lat2, lon2), radiusNm, second);
        return AirspaceEditLinks::ArcCentre{r.centre.m_dLat, r.centre.m_dLon, r.radiusNm, r.radiusChanged};
    };
    return links;
}

}  // namespace

void OpenAirspaceEditor(QWidget* window, CDocumentSet& documents, const std::string& region,
                        const std::string& ident) {
    CInitDoc& settings = documents.Init();
    CAirspaceRegionsDoc& regions = settings.AirspaceRegions();
    // Regions whose files moved are found again before the editor opens.
    RefreshAirspaceRegions(settings);
    // When refreshing leaves no regions at all, the default region set is built before the editor
    // opens.
    if (regions.m_Regions.empty()) InitAirspaceRegions(settings);
    const AirspaceEditLinks links = makeLinks(ProgramRoute());
    EditAirspaces(window, regions, region, ident, links, thePrompt());
    // The regions are saved as part of the settings file, so their change has to mark the settings
    // document.
    if (regions.IsModified()) settings.SetModifiedFlag(true);
    // Every text view is redrawn after the editor closes, whether or not anything changed.
    TextViewWidget::UpdateAllTextViews();
}

void RegisterAirspaceCommands(CMainFrame& frame, CDocumentSet& documents) {
    // Registered without an updater, so the command is always enabled.
    theCommands().Register(ID_AIRSPACE_EDIT,
                           [&frame, &documents] { OpenAirspaceEditor(&frame, documents, std::string(), std::string()); });
}
