/*
 * Ties the elevation colour tables and colour settings into the program. The start-up hook reads
 * one table from its own path. The command edits the colours and both tables in one dialog, and
 * only when that dialog is confirmed does it mark the settings changed and repaint.
 */
#include "shell/ui/color_commands.h"

#include <QApplication>

#include "maps/color_doc.h"
#include "maps/color_table_doc.h"
#include "maps/ui/color_dialog.h"
#include "shell/app_globals.h"
#include "shell/app_hooks.h"
#include "shell/document_set.h"
#include "shell/ui/command_registry.h"

void InstallColorHooks(AppHooks& hooks) {
    // A table whose file is damaged keeps its defaults (after the message).
    hooks.openColorTable = [](CDocumentSet& d, int kind) {
        CElevColorDoc& table = d.ElevColor(kind);
        // The table is read again from the path it already holds.
        table.OnOpenDocument(table.GetPathName());
    };
}

void RegisterColorCommands(CDocumentSet& documents, std::function<void()> repaintAll) {
    theCommands().Register(ID_VIEW_COLOURS, [&documents, repaintAll] {
        CInitDoc& settings = documents.Init();
        // A false return, such as after a cancel, leaves the settings unmarked and skips the
        // repaint.
        if (!CColorDialog::EditSettings(settings.Colors(), &documents.ElevColor(CElevColorDoc::kSeaLevel),
                                        &documents.ElevColor(CElevColorDoc::kFlightAltitude), thePrompt(),
                                        QApplication::activeWindow()))
            return;
        settings.SetModifiedFlag(true);
        // `repaintAll` may be empty, so it is checked before the call.
        if (repaintAll) repaintAll();
    });
}
