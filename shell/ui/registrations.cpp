/*
 * Plugs each subsystem into the desktop program in three stages: start-up hooks written into an
 * AppHooks record, window factories for the view numbers, and command handlers registered with
 * theCommands() once the main window and the document set exist. View numbers without a window of
 * their own get a placeholder text page, and then the course, fuel, route data, elevation and
 * route map views register theirs. The computation warnings keep static state that both the
 * document subscriptions and the frame's showWarnings query use. Most handlers repaint every text
 * view after a change so that computed pages follow the documents.
 */
#include "shell/ui/registrations.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane_doc.h"
#include "aircraft/ui/load_dialog.h"
#include "shell/ui/plane_commands.h"
#include "shell/airspace_startup.h"
#include "shell/ui/airspace_commands.h"
#include "shell/app_hooks.h"
#include "shell/app_views.h"
#include "core/calc_doc.h"
#include "shell/document_set.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/settings_dialog_commands.h"
#include "shell/ui/track_commands.h"
#include "core/units.h"
#include "locations/loc_startup.h"
#include "shell/ui/location_commands.h"
#include "platform/prompt.h"
#include "route/route_warnings.h"
#include "shell/ui/route_commands.h"
#include "shell/ui/terrain_commands.h"
#include "route/way_doc.h"
#include "views/placeholder_text_view.h"
#include "views/ui/document_text_page.h"
#include "shell/ui/view_commands.h"
#include "views/ui/text_view_widget.h"
#include "shell/app_globals.h"
#include "gps/ui/serial_port_dialog.h"
#include "shell/ui/color_commands.h"
#include "shell/ui/map_view_commands.h"

namespace {

constexpr int kImportLocations = 32831;  // "&Importieren..."
constexpr int kMergeLocations = 32833;   // "&Zusammenführen..."
constexpr int kGpsPorts = 32926;         // "GPS-&Anschlüsse..."

// A text page naming a view that is not built yet; it prints, previews and
// copies like every text view.
ViewPage placeholderTextPage(int view, QWidget* parent) {
    const ViewInfo* info = FindView(view);
    DocumentTextPageOptions options;
    options.followDocuments = false;
    ViewDocuments documents;
    // Without a document set the page keeps a default ViewDocuments; with one, its documents are
    // taken for the program route.
    if (CDocumentSet* set = theDocumentSet()) documents = set->ViewDocs(&ProgramRoute());
    return MakeDocumentTextPage(std::make_unique<PlaceholderTextView>(info->caption), documents, parent, options);
}

// The warnings of the computation after the load dialog and when the fuel
// sheet is chosen, once per change of what the computation reads.
void InstallComputationWarnings(CMainFrame& frame) {
    // The lambdas below capture nothing, so they reach these objects through static storage. The
    // subscriptions are kept in the vector so that they are not dropped at the end of the call. A
    // second call would add a second set of subscriptions to the same vector.
    static CComputationWarnings warnings;
    static std::vector<Subscription> subscriptions;
    // A document that is null is skipped. A change in any of the six others marks the warnings as
    // changed, which is how they appear only once per change.
    for (CDocument* doc : std::initializer_list<CDocument*>{theWayDoc(), thePlaneDoc(), theMetDoc(),
                                                            theLoadDoc(), theDimDoc(), theCalcDoc()})
        if (doc) subscriptions.push_back(doc->Subscribe([](CDocument&, int, const void*) { warnings.Changed(); }));
    // The load command reads this query when it runs, not when it is registered. The query returns
    // without warning if the plane, weather or load document is missing. A null route document is
    // passed on as it is.
    frame.FrameQueries().showWarnings = [] {
        const CPlaneDoc* planes = thePlaneDoc();
        const CMetDoc* met = theMetDoc();
        const CLoadDoc* load = theLoadDoc();
        if (!planes || !met || !load) return;
        warnings.Show(theWayDoc(), planes->GetCurrentPlane(), *met, *load, thePrompt());
    };
}

}  // namespace

// Each hook takes the document set as an argument when it is called, so the hooks can be installed
// before the documents exist.
void InstallStartupHooks(AppHooks& hooks) {
    hooks.loadLocations = [](CDocumentSet& d) { LoadLocationDatabase(d.Init(), d.Loc()); };
    // The aircraft database is reopened from the path it already holds.
    hooks.openAircraft = [](CDocumentSet& d) { d.Plane().OnOpenDocument(d.Plane().GetPathName()); };
    hooks.chooseHomeAirfield = [](CDocumentSet& d) { return ChooseHomeAirfield(d.Init()); };
    // Airspace regions.
    hooks.initAirspaceRegions = [](CDocumentSet& d) { InitAirspaceRegions(d.Init()); };
    hooks.refreshAirspaceRegions = [](CDocumentSet& d) { RefreshAirspaceRegions(d.Init()); };
    // The route, terrain and colour subsystems add their own hooks.
    InstallRouteHooks(hooks, ProgramRoute());
    InstallTerrainHooks(hooks);
    InstallColorHooks(hooks);
}

void RegisterViewFactories() {
    // Every view number from 1 to kViewCount gets a placeholder except VIEW_TRACK_SCAN, which has
    // a window of its own.
    for (int view = 1; view <= kViewCount; ++view) {
        if (view == VIEW_TRACK_SCAN) continue;  // the window of view 3
        // The view number is captured by value, so each factory builds a page for its own view.
        RegisterViewFactory(view, [view](QWidget* parent) { return placeholderTextPage(view, parent); });
    }
    RegisterCourseView();
    RegisterFuelView();
    RegisterRouteDataViews();
    RegisterElevView();
    RegisterRouteMapView();
}

void RegisterAllCommands(CMainFrame& frame, CDocumentSet& documents) {
    RegisterAppendixCommand(documents);
    // This runs before RegisterLoadCommands, but the load command only looks up showWarnings when
    // it runs.
    InstallComputationWarnings(frame);
    frame.FrameQueries().trackTitle = [&documents] { return documents.Track().GetTitle(); };
    RegisterRouteCommands(frame, ProgramRoute());
    RegisterTextViewCommands(documents);
    // The settings and colour commands get a callback that repaints all text views and refreshes
    // the enabled and checked state of the commands.
    RegisterSettingsDialogCommands(documents.Init(), [&frame] {
        TextViewWidget::UpdateAllTextViews();
        frame.UpdateCommandUI();
    });
    RegisterAircraftDialogCommands(frame, documents);
    RegisterLoadCommands(frame, documents);
    RegisterLocationCommands(frame, documents);
    RegisterAirspaceCommands(frame, documents);
    RegisterTrackCommands(frame, documents, ProgramRoute());
    RegisterTerrainCommands(documents);
    RegisterMapViewCommands(frame, documents);
    RegisterColorCommands(documents, [&frame] {
        TextViewWidget::UpdateAllTextViews();
        frame.UpdateCommandUI();
    });

    // Location database commands that need no dialog of their own.
    CLocDoc& locations = documents.Loc();
    // An import always repaints the text views, while a merge repaints them only when MergeCommand
    // returns true.
    theCommands().Register(kImportLocations, [&locations] {
        locations.ImportCommand();
        TextViewWidget::UpdateAllTextViews();
    });
    theCommands().Register(kMergeLocations, [&locations] {
        if (locations.MergeCommand()) TextViewWidget::UpdateAllTextViews();
    });

    // GPS: the devices behind COM1 to COM8.
    theCommands().Register(kGpsPorts, [&frame] { CSerialPortDialog::Edit(frame.Profile(), thePrompt(), &frame); });
}
