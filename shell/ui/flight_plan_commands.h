#pragma once
// The flight plan in the main window: view 6, "&Flugplan...", "Flugplan als
// Text kopieren", and the reminder when the form is opened in manual mode
// after the route was edited.

class CDocumentSet;
class CMainFrame;

// "Flugplan als Text kopieren".
constexpr int kCopyFlightPlanCommand = 32927;

void RegisterFlightPlanView();
void RegisterFlightPlanCommands(CMainFrame& frame, CDocumentSet& documents);
