/*
 * Builds the route map page from the running program's documents and links it to the main window.
 * RegisterRouteMapView installs the factory before the window exists. RegisterMapViewCommands runs
 * once the window and documents exist: it fills the shared cursor handler and adds a status
 * source, so a rested cursor updates the grid's cursor elevation and the status pane shows it. The
 * page's dialogs, route-change note and symbol-flag checks keep pointers and references into the
 * document set, so the set has to outlive the page.
 */
#include "shell/ui/map_view_commands.h"

#include <QApplication>
#include <QDialog>
#include <functional>

#include "airspace/airspace_regions_doc.h"
#include "core/latlon.h"
#include "core/units.h"
#include "maps/color_table_doc.h"
#include "maps/map_doc.h"
#include "locations/ui/location_editor.h"
#include "mapview/interactive_map.h"
#include "mapview/ui/route_map_page.h"
#include "route/ui/waypoint_dialog.h"
#include "shell/app_globals.h"
#include "shell/app_status_panes.h"
#include "shell/app_views.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/airspace_commands.h"
#include "shell/ui/main_frame_views.h"
#include "shell/ui/route_commands.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"
#include "views/flight_plan_doc.h"
#include "views/font_doc.h"

namespace {

// Set once the main window exists: shows the elevation under the cursor.
std::function<void()>& cursorRestedHandler() {
    // Empty until RegisterMapViewCommands assigns it. The page's cursorRested lambda reads it on
    // every call, so a page built earlier still reaches the later handler.
    static std::function<void()> handler;
    return handler;
}

// The map's label font: the face and size of the font settings.
Font labelFontOf(const CFontDoc& font) {
    Font f;
    f.face = font.GetFace();
    // Integer arithmetic truncates: a size of 10 gives 2540 / 72 = 35.
    f.height = font.GetSize() * 254 / 72;
    return f;
}

// Every source is a pointer into the set or its init document, and the position lambdas capture
// init by reference. get returns false and leaves lat and lon untouched when no map centre is
// stored.
MapViewDocs routeMapDocs(CDocumentSet& set) {
    CInitDoc& init = set.Init();
    MapViewDocs docs;
    docs.sources.settings = &init.Map();
    docs.sources.colours = &init.Colors();
    docs.sources.locations = &init.QuickFind();
    docs.sources.elevations = &set.Elev();
    docs.sources.grids = &set.ElevArray();
    docs.sources.reliefColours = &set.ElevColor(CElevColorDoc::kSeaLevel);
    docs.sources.reliefFlightColours = &set.ElevColor(CElevColorDoc::kFlightAltitude);
    docs.sources.airspaces = &init.AirspaceRegions();
    docs.route = &ProgramRoute();
    docs.position.get = [&init](double& lat, double& lon) {
        if (!init.HasMapCentre()) return false;
        const CLatLon centre = init.GetMapCentre();
        lat = centre.m_dLat;
        lon = centre.m_dLon;
        return true;
    };
    docs.position.set = [&init](double lat, double lon) { init.SetMapCentre(lat, lon); };
    docs.position.clear = [&init] { init.ClearMapCentre(); };
    docs.prompt = &CurrentPrompt();
    docs.labelFont = labelFontOf(init.Font());
    return docs;
}

// The dialogs the map's context commands open: "Wegpunkt", the location
// editor (which saves into the region the location came from) and the
// airspace dialog, over the window that is active.
class ShellMapEditDialogs final : public MapEditDialogs {
public:
    CDocumentSet* documents = nullptr;

    // Modal over whatever window is active. It returns true only when the user accepts, and wp is
    // edited in place.
    bool EditWayPoint(CWayPoint& wp) override {
        CWaypointDlg dialog(wp, QApplication::activeWindow());
        dialog.SetPrompt(CurrentPrompt());
        return dialog.exec() == QDialog::Accepted;
    }
    bool EditLocation(CLocation& loc) override {
        // A page built without a document set has no documents, so location edits are refused.
        if (!documents) return false;
        CLocationEditor editor(documents->Loc(), documents->Init(), &loc, QApplication::activeWindow());
        editor.SetPrompt(CurrentPrompt());
        return editor.exec() == QDialog::Accepted;
    }
    // The way document argument is not used: the editor is found by the airspace's region and
    // ident. Without documents nothing opens.
    void EditAirspace(CAirspace& airspace, CWayDoc*) override {
        if (documents)
            OpenAirspaceEditor(QApplication::activeWindow(), *documents, airspace.m_szRegion, airspace.m_szIdent);
    }
};

// One instance serves every route map page, and each factory call resets documents, so the most
// recent set applies to all pages.
ShellMapEditDialogs& mapEditDialogs() {
    static ShellMapEditDialogs dialogs;
    return dialogs;
}

}  // namespace

void RegisterRouteMapView() {
    RegisterViewFactory(VIEW_ROUTE_MAP, [](QWidget* parent) {
        CDocumentSet* set = theDocumentSet();
        MapViewDocs docs;
        MapViewSetup setup;
        // Without a document set, docs and setup stay default-built and only cursorRested is
        // filled in, so a page is still returned.
        if (set) {
            docs = routeMapDocs(*set);
            setup.documents = set->ViewDocs(&ProgramRoute());
            setup.prompt = &CurrentPrompt();
            mapEditDialogs().documents = set;
            setup.editDialogs = &mapEditDialogs();
            CElevDoc& elevations = set->Elev();
            CAirspaceRegionsDoc& airspaces = set->Init().AirspaceRegions();
            // Every route edit from the map marks the flight plan's route as changed.
            CFlightPlanDoc& plan = set->FlightPlan();
            // plan is captured by reference, so the flight plan document must live as long as the
            // page can edit the route.
            setup.routeChanged = [&plan] { plan.NoteRouteChanged(); };
            // Only flags 9, 10 and 11 are checked and any other flag counts as available. For
            // example, with no elevation data loaded, flag 10 gives false.
            setup.flagAvailable = [&elevations, &airspaces](int flag) {
                if (flag == 9) return false;  // no scanned map catalogue yet
                if (flag == 10) return elevations.GetCount() > 0;
                if (flag == 11) return !airspaces.m_Regions.empty();
                return true;
            };
        }
        setup.cursorRested = [] {
            if (cursorRestedHandler()) cursorRestedHandler()();
        };
        return MakeRouteMapPage(docs, setup, parent);
    });
}

void RegisterMapViewCommands(CMainFrame& frame, CDocumentSet& documents) {
    CElevArrayDoc& grids = documents.ElevArray();
    CInitDoc& init = documents.Init();
    // Assigning again replaces the earlier handler. The elevation is taken at the map settings'
    // centre coordinates in the chosen altitude unit. UpdateCommandUI then refreshes the panes
    // straight away instead of waiting for the idle update.
    cursorRestedHandler() = [&frame, &grids, &init] {
        const CMapDoc& map = init.Map();
        grids.UpdateCursorElevation(CLatLon(map.m_dCentreLat, map.m_dCentreLon), init.Units().m_nAltitude);
        frame.UpdateCommandUI();
    };
    // Writes cursorElevation only when the grid has a value, so otherwise the field keeps what
    // earlier sources or its default left there.
    frame.AddStatusSource([&grids](StatusPaneInput& in) {
        int value = 0;
        if (grids.GetCursorElevation(value)) in.cursorElevation = value;
    });
}
