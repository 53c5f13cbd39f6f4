#pragma once
// The colour settings and the elevation colour tables in the program:
// loading the two tables at start-up and the command "Farben..." (32895).

#include <functional>

struct AppHooks;
class CDocumentSet;

constexpr int ID_VIEW_COLOURS = 32895;  // "Farben..."

// Fills the start-up hook that reads the two tables from their files.
void InstallColorHooks(AppHooks& hooks);
// "Farben...": "Graphik - Voreinstellungen"; after OK `repaintAll` runs and
// the settings are marked changed.
void RegisterColorCommands(CDocumentSet& documents, std::function<void()> repaintAll);
