#pragma once
// The terrain's part of the program: its start-up hooks (path repair, the
// takeover of an earlier installation's grid index, opening both terrain
// files) and the menu commands of the two terrain dialogs.

struct AppHooks;
class CDocumentSet;

void InstallTerrainHooks(AppHooks& hooks);
void RegisterTerrainCommands(CDocumentSet& documents);
