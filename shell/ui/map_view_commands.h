#pragma once
// The map window of the route (view 2), on the documents of the running
// program.

class CDocumentSet;
class CMainFrame;

// The factory of view 2; before the main window is built.
void RegisterRouteMapView();
// The terrain elevation under the map cursor in the status bar.
void RegisterMapViewCommands(CMainFrame& frame, CDocumentSet& documents);
