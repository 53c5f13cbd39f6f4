/*
 * Registers the four dialog commands of the location menu: editing locations, choosing the home
 * airfield, activating regions and updating the location data. Each command builds its dialog from
 * the shared settings document and gives it the global prompt. It runs the dialog modally, then
 * refreshes the text views, the frame and the command state through repaint. The update command
 * also stores the region path. When an update brings in the first regions, it leads the user
 * through choosing regions and then the home airfield.
 */
#include "shell/ui/location_commands.h"

#include "shell/airspace_startup.h"
#include "shell/document_set.h"
#include "shell/ui/command_registry.h"
#include "shell/ui/main_frame.h"
#include "locations/quick_find.h"
#include "locations/ui/location_editor.h"
#include "locations/ui/location_list_dialog.h"
#include "locations/ui/regions_dialog.h"
#include "locations/loc_startup.h"
#include "locations/loc_update.h"
#include "locations/ui/update_dialog.h"
#include "shell/airspace_update_step.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "views/ui/text_view_widget.h"
#include "shell/app_globals.h"

namespace {

constexpr int kNoRegionFiles = 1791;

void repaint(CMainFrame& frame) {
    TextViewWidget::UpdateAllTextViews();
    frame.update();
    frame.UpdateCommandUI();
}

// The folder the region files lie in.
std::string regionDir(CDocumentSet& documents) {
    // The quick-find index's region folder comes first. Otherwise the folder of the stored region
    // path is used, and if that path has no folder part, the program directory.
    const std::string& indexDir = documents.Init().QuickFind().GetRegionDir();
    if (!indexDir.empty()) return indexDir;
    const std::string dir = dirPart(documents.Init().GetRegionPath());
    return dir.empty() ? documents.Init().GetProgramDir() : dir;
}

}  // namespace

void RegisterLocationCommands(CMainFrame& frame, CDocumentSet& documents) {
    theCommands().Register(ID_LOC_EDIT, [&frame, &documents] {
        // With no .krd file in the region folder the editor is not opened; a warning from the
        // string table is shown instead.
        if (listFilesWithSuffix(regionDir(documents), ".krd").empty()) {
            thePrompt().Message(LoadStr(kNoRegionFiles), MessageKind::Warning);
            return;
        }
        CLocationEditor editor(documents.Loc(), documents.Init(), nullptr, &frame);
        editor.SetPrompt(thePrompt());
        if (editor.exec() == QDialog::Accepted) repaint(frame);
    });
    theCommands().Register(ID_LOC_HOME, [&frame, &documents] {
        CLocationListDialog dialog(documents.Init(), &frame);
        dialog.SetPrompt(thePrompt());
        dialog.exec();
        // "Regionen..." may have changed the name index even without OK.
        repaint(frame);
    });
    theCommands().Register(ID_LOC_ACTIVATE, [&frame, &documents] {
        CRegionsDialog dialog(documents.Init().QuickFind(), &frame);
        dialog.SetPrompt(thePrompt());
        // The airspace regions follow the active location regions.
        dialog.SetActivationObserver([&documents](const CRegionList&) { UpdateAirspaceActiveFlags(documents.Init()); });
        if (dialog.exec() == QDialog::Accepted) repaint(frame);
    });
    theCommands().Register(ID_LOC_UPDATE, [&frame, &documents] {
        CInitDoc& settings = documents.Init();
        CQuickFind& index = settings.QuickFind();
        // Taken before the update, so that the first-regions step below can tell whether the index
        // was empty beforehand.
        const bool hadRegions = index.Regions().Size() > 0;
        // Owned by this lambda, while the dialog only gets a raw pointer, so the step stays alive
        // until the dialog has finished.
        std::unique_ptr<AirspaceUpdateStep> airspaces = MakeAirspaceUpdateStep(documents);
        CUpdateDialog dialog(settings, documents.Loc(), airspaces.get(), &frame);
        dialog.SetPrompt(thePrompt());
        dialog.ChooseSource(settings.GetProgramDir());
        const bool finished = dialog.exec() == QDialog::Accepted;
        // A cancelled update has brought the name index up to date already.
        repaint(frame);
        if (!finished) return;
        // An empty path name leaves the stored region path unchanged.
        if (!documents.Loc().GetPathName().empty()) settings.SetRegionPath(documents.Loc().GetPathName());
        if (!hadRegions && index.Regions().Size() > 0) {
            // The first regions: the user chooses which to use.
            CRegionsDialog regions(index, &frame);
            regions.SetPrompt(thePrompt());
            // Cancelling the region choice skips the home airfield choice and the final repaint.
            if (regions.exec() != QDialog::Accepted) return;
            ChooseHomeAirfield(settings);
        }
        repaint(frame);
    });
}
