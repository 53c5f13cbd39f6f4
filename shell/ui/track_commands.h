#pragma once
// The track's menu commands ("&Aufzeichnung": new, open, save as, KML and
// GPX export) and the route's exports and GPX import ("Flug&strecke").

#include "shell/ui/command_registry.h"

class CDocumentSet;
class CMainFrame;
class CWayDoc;

// Command numbers of the GPX commands.
constexpr int kRouteExportGpx = 33320;  // "Exportieren als &GPX..." (route)
constexpr int kRouteImportGpx = 33321;  // "Importieren aus GPX..."
constexpr int kTrackExportGpx = 33322;  // "Exportieren als &GPX..." (track)

void RegisterTrackCommands(CMainFrame& frame, CDocumentSet& documents, CWayDoc& route,
                           CommandRegistry& commands = theCommands());
