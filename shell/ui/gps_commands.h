#pragma once
// The GPS commands: "&GPS Auswahl...", reading and writing routes, reading
// tracks, and the user waypoints of the location menu.

class CDocumentSet;
class CMainFrame;
class CWayDoc;

void RegisterGpsCommands(CMainFrame& frame, CDocumentSet& documents, CWayDoc& route);
