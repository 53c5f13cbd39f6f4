/*
 * Binds the units, computation presets and unit calculator commands to modal dialogs over the
 * active window, each given the global prompt. Only a units or presets dialog closed with OK runs
 * the repaint callback.
 */
#include "shell/ui/settings_dialog_commands.h"

#include <QApplication>
#include <QWidget>

#include "shell/init_doc.h"
#include "core/ui/calc_dialog.h"
#include "core/ui/calculator_dialog.h"
#include "shell/app_globals.h"
#include "shell/ui/command_registry.h"
#include "core/ui/units_dialog.h"

void RegisterSettingsDialogCommands(CInitDoc& settings, std::function<void()> repaintAll) {
    // The wrapper skips an empty `repaintAll`, so callers may pass none.
    auto changed = [repaintAll] {
        if (repaintAll) repaintAll();
    };
    theCommands().Register(ID_VIEW_UNITS, [&settings, changed] {
        CUnitsDialog dialog(settings.Units(), QApplication::activeWindow());
        dialog.SetPrompt(thePrompt());
        if (dialog.exec() == QDialog::Accepted) changed();
    });
    theCommands().Register(ID_CALC_PRESETS, [&settings, changed] {
        CCalcDialog dialog(settings.Calc(), QApplication::activeWindow());
        dialog.SetPrompt(thePrompt());
        if (dialog.exec() == QDialog::Accepted) changed();
    });
    theCommands().Register(ID_UNIT_CALCULATOR, [] {
        CCalculatorDialog dialog(QApplication::activeWindow());
        dialog.SetPrompt(thePrompt());
        dialog.exec();
    });
}
