#pragma once
// The flight plan document at start-up and shut-down, and the reminder the
// main window shows when the form is opened in manual mode after the route
// was edited.

struct AppHooks;
class CFlightPlanDoc;

// openFlightPlan reads "FlPlDoc.ini" (a damaged file is reported and kept);
// saveFlightPlan writes it when something changed or it does not exist yet.
void InstallFlightPlanHooks(AppHooks& hooks);

// Whether the reminder to return to automatic mode is due: the route was
// changed while the plan is in manual mode. The route-changed flag is
// cleared either way.
bool TakeFlightPlanReminder(CFlightPlanDoc& plan);
