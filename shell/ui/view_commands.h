#pragma once
// The commands and windows of the text views, registered with the main frame.

class CDocumentSet;
class CMainFrame;

// The font dialog and the printer set-up.
void RegisterTextViewCommands(CDocumentSet& documents);
// The flight log as view 1 and the fuel sheet as view 5, on the program's
// route and the documents of the running program (theDocumentSet()); before
// the main window is built.
void RegisterCourseView();
void RegisterFuelView();
// The route data as view 7, the aircraft data as view 8 and the location
// list as view 9, on the documents of the running program.
void RegisterRouteDataViews();
// The vertical profile as view 4, on the program's route, terrain,
// airspace regions and colours.
void RegisterElevView();
// The appendix dialog of the flight log (command 32921).
void RegisterAppendixCommand(CDocumentSet& documents);
