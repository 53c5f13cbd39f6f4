#pragma once
// The route document in the desktop program: the one route that lives for
// the whole run, the route hooks of start-up and the command line, and the
// route's menu and toolbar commands.

#include "shell/ui/command_registry.h"
#include "shell/app_globals.h"

struct AppHooks;
class CMainFrame;
class CWayDoc;

// The route of the desktop program, made on first use and kept until the
// program ends; it is also the current one (theWayDoc()).
CWayDoc& ProgramRoute();

// New route, open, print from the command line, the title and the question
// before the main window closes, all on `route`.
void InstallRouteHooks(AppHooks& hooks, CWayDoc& route);

// "&Speichern" (57603), "Speichern &unter..." (57604) and the previous and
// next waypoint (33307, 33308), and the six switches of "Be&rechnen"
// (32792 to 32797), the route editor (32771) and undo and redo of the
// route's edits (33340, 33341). The window title follows every change the
// route announces. ("&Neu", "Ö&ffnen...", the recent files and dropped files
// reach the route through the hooks.) An opened route leaves the track views
// and enters the recent files.
void RegisterRouteCommands(CMainFrame& frame, CWayDoc& route, CommandRegistry& commands = theCommands());
