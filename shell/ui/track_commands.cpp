/*
 * Registers the track commands and the route's export and GPX import commands on the given
 * registry. Each command captures raw pointers to the track, settings, route and frame. Track
 * commands are enabled only with recorded points and route exports only with waypoints. New, open
 * and save as always refresh the track views and menu states afterwards, while the import
 * refreshes the title and menus only on success.
 */
#include "shell/ui/track_commands.h"

#include "locations/quick_find.h"
#include "maps/color_doc.h"
#include "route/way_doc.h"
#include "shell/app_globals.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "shell/ui/main_frame.h"
#include "tracks/gcas_export.h"
#include "tracks/gpx.h"
#include "tracks/kml_doc.h"
#include "tracks/track_doc.h"

namespace {

constexpr int kTrackNew = 32777;
constexpr int kTrackOpen = 32778;
constexpr int kTrackSaveAs = 32779;
constexpr int kTrackExportKml = 32780;
constexpr int kRouteExportGcas = 32775;
constexpr int kRouteExportKml = 32776;

}  // namespace

void RegisterTrackCommands(CMainFrame& frame, CDocumentSet& documents, CWayDoc& route, CommandRegistry& commands) {
    // These pointers live on in the lambdas, so the document set, route and frame must outlive the
    // registered commands.
    CTrackDoc* track = &documents.Track();
    CInitDoc* settings = &documents.Init();
    CWayDoc* doc = &route;
    CMainFrame* window = &frame;
    // Enable states: at least one track point, or at least one waypoint; the second CommandState
    // value is false throughout.
    const auto hasTrack = [track] { return CommandState{track->PointCount() > 0, false}; };
    const auto hasRoute = [doc] { return CommandState{doc->GetCount() > 0, false}; };
    // Run after new, open and save as whatever their outcome, so views and menus catch up even
    // after a cancelled dialog.
    const auto trackChanged = [window, track] {
        track->UpdateAllViews();
        window->UpdateCommandUI();
    };

    commands.Register(kTrackNew, [track, trackChanged] {
        track->NewCommand();
        trackChanged();
    });
    commands.Register(kTrackOpen, [track, trackChanged] {
        track->OpenCommand();
        trackChanged();
    });
    commands.Register(
        kTrackSaveAs, [track, trackChanged] {
            track->SaveAsCommand(false);
            trackChanged();
        },
        hasTrack);
    // The KML exports take their colours from the settings; the GPX exports need none.
    commands.Register(
        kTrackExportKml, [track, settings] { ExportTrackKmlCommand(*track, settings->Colors(), thePrompt()); },
        hasTrack);
    commands.Register(
        kTrackExportGpx, [track] { ExportTrackGpxCommand(*track, thePrompt()); }, hasTrack);

    commands.Register(
        kRouteExportKml, [doc, settings] { ExportRouteKmlCommand(*doc, settings->Colors(), thePrompt()); },
        hasRoute);
    commands.Register(
        kRouteExportGcas, [doc] { ExportGcasCommand(*doc, thePrompt()); }, hasRoute);
    commands.Register(
        kRouteExportGpx, [doc] { ExportRouteGpxCommand(*doc, thePrompt()); }, hasRoute);
    // The import has no enable condition. Imported points are matched through a matcher built from
    // the quick-find index of the settings.
    commands.Register(kRouteImportGpx, [window, doc, settings] {
        if (ImportGpxCommand(*doc, MatcherFromIndex(settings->QuickFind()), thePrompt())) {
            window->UpdateTitle();
            window->UpdateCommandUI();
        }
    });
}
