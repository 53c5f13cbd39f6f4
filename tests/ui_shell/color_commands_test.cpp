// The colour tables at start-up: both files read into the document set, a
// damaged one reported and left on disk, its table at the defaults.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "maps/color_table_doc.h"
#include "platform/paths.h"
#include "platform/scripted_prompt.h"
#include "shell/app_globals.h"
#include "shell/app_hooks.h"
#include "shell/app_splash.h"
#include "shell/document_set.h"
#include "shell/ui/color_commands.h"
#include "shell/ui/command_registry.h"
#include "support/temp_dir.h"

TEST(ColorCommands, StartupReadsBothTablesAndReportsADamagedOne) {
    TempDir dir;
    ScriptedPrompt prompt;
    PromptScope scope{prompt};
    // Startup reads the colour tables from the program folder, set here to the temporary one.
    setProgramDir(dir.path());
    {
        CElevColorDoc mine(CElevColorDoc::kSeaLevel);
        // A table of four points, saved so startup has a valid sea-level file to read.
        mine.NewTable(4);
        ASSERT_TRUE(mine.OnSaveDocument(dir.file("SeaElev.ctb")));
    }
    // A short byte sequence that the table reader must reject as damaged.
    const std::vector<unsigned char> damaged = {1, 0, 0, 1, 5};
    writeFileBytes(dir.file("FlightElev.ctb"), damaged);

    CDocumentSet documents{dir.path()};
    AppHooks hooks;
    // The colour hooks are installed first and handed to the load.
    InstallColorHooks(hooks);
    LoadStartupData(documents, hooks);

    CElevColorDoc& sea = documents.ElevColor(CElevColorDoc::kSeaLevel);
    EXPECT_EQ(sea.GetCount(), 4);
    // The settings document points at the same sea-level table the set holds.
    EXPECT_EQ(documents.Init().GetElevColorDoc(CElevColorDoc::kSeaLevel), &sea);
    CElevColorDoc& flight = documents.ElevColor(CElevColorDoc::kFlightAltitude);
    // The damaged table falls back to its default points.
    EXPECT_EQ(flight.Points(), CElevColorDoc::DefaultPoints(CElevColorDoc::kFlightAltitude));
    EXPECT_TRUE(prompt.WasShown(
        "Die Datei »FlightElev.ctb« kann nicht geöffnet werden: Sie ist beschädigt oder hat ein unbekanntes Format."));
    // The damaged file stays byte for byte as it was; nothing is written over it.
    EXPECT_EQ(readFileBytes(dir.file("FlightElev.ctb")), damaged);
}

TEST(ColorCommands, FarbenOpensTheSettingsDialogAndRepaintsAfterOk) {
    TempDir dir;
    ScriptedPrompt prompt;
    PromptScope scope{prompt};
    setProgramDir(dir.path());
    CDocumentSet documents{dir.path()};
    int repaints = 0;
    // The callback counts repaints, which must happen once after OK.
    RegisterColorCommands(documents, [&repaints] { ++repaints; });
    ASSERT_TRUE(theCommands().Has(ID_VIEW_COLOURS));
    std::string title;
    // The dialog is modal and blocks Execute, so the check is queued on the event loop: it runs
    // once the dialog is showing, records its title and accepts it.
    QTimer::singleShot(0, [&title] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle().toStdString();
            dialog->accept();
        }
    });
    theCommands().Execute(ID_VIEW_COLOURS);
    EXPECT_EQ(title, "Graphik - Voreinstellungen");
    EXPECT_EQ(repaints, 1);
    // Accepting the dialog marks the settings document changed.
    EXPECT_TRUE(documents.Init().IsModified());
}
