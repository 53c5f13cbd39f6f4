/*
 * Connects the terrain documents to start-up and the menu. The hooks forward path repair and index
 * merging to static CElevArrayDoc helpers with the current prompt, and reopen each terrain
 * document from the path it already holds. The two commands open modal dialogs on the document
 * set's area and grid documents.
 */
#include "shell/ui/terrain_commands.h"

#include <QApplication>

#include "shell/app_globals.h"
#include "shell/app_hooks.h"
#include "shell/document_set.h"
#include "shell/ui/command_registry.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"
#include "terrain/ui/elev_array_dialog.h"
#include "terrain/ui/elev_dialog.h"

namespace {

constexpr int kEditAreas = 32834;  // "&Höhenprofil (ICAO)..."
constexpr int kEditGrids = 32835;  // "Höhen&profil (1 km)..."

}  // namespace

void InstallTerrainHooks(AppHooks& hooks) {
    hooks.repairProfilePaths = [](const std::string& elaPath, const std::string& elevDir) {
        CElevArrayDoc::RepairProfilePaths(elaPath, elevDir, CurrentPrompt());
    };
    hooks.mergeProfileIndex = [](const std::string& oldDir, const std::string& programDirectory) {
        CElevArrayDoc::MergeProfileIndex(oldDir, programDirectory, CurrentPrompt());
    };
    // Each reload reads the document's own stored path, so the hook only has an effect once that
    // path has been set.
    hooks.openElevGrid = [](CDocumentSet& d) { d.Elev().OnOpenDocument(d.Elev().GetPathName()); };
    hooks.openProfileIndex = [](CDocumentSet& d) { d.ElevArray().OnOpenDocument(d.ElevArray().GetPathName()); };
}

void RegisterTerrainCommands(CDocumentSet& documents) {
    CElevDoc& areas = documents.Elev();
    CElevArrayDoc& grids = documents.ElevArray();
    // Copied into the grid command at registration, so a later change of the program directory
    // does not reach the dialog.
    const std::string programDirectory = documents.Init().GetProgramDir();
    // The area and grid documents are captured by reference, so `documents` must outlive the
    // registered commands.
    theCommands().Register(kEditAreas, [&areas] {
        CElevDialog dialog(areas, QApplication::activeWindow());
        dialog.SetPrompt(thePrompt());
        dialog.exec();
    });
    theCommands().Register(kEditGrids, [&grids, programDirectory] {
        CElevArrayDialog dialog(grids, programDirectory, QApplication::activeWindow());
        dialog.SetPrompt(thePrompt());
        dialog.exec();
    });
}
