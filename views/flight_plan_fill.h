#pragma once
// Filling the flight plan: the automatic values from the route, the current
// aircraft, the load and the flight log computation; what the form shows
// for a route (the general items of the document, the route's own typed
// entries over the automatic route items); storing what the dialog edited;
// and the return to automatic mode.

#include <string>

#include "views/flight_plan_doc.h"

class CLoadDoc;
class CMetDoc;
class CPlane;
class CWayDoc;

struct FlightPlanSources {
    CWayDoc* route = nullptr;          // none or empty: no route items
    const CPlane* plane = nullptr;     // none: no aircraft items, no EET or endurance
    const CMetDoc* weather = nullptr;  // none: calm
    const CLoadDoc* load = nullptr;    // none: the default load
};

// Item 15's route text for `route` computed for `plane` (the waypoints
// between the first and the last, each after a blank).
std::string AutomaticRouteText(CWayDoc& route, const CPlane* plane);

// The automatic fill, starting from `start`: the route items (departure,
// destination, route, alternates; item 18 rebuilt from empty), the
// aircraft's items, the persons on board, the total EET and the endurance.
// A loaded position without lever arm leaves EET and endurance as they
// were and puts its message into `armMessage` (when given). The route's
// modified flag is kept.
FlightPlanItems AutomaticItems(const FlightPlanItems& start, const FlightPlanSources& sources,
                               std::string* armMessage = nullptr);

// What the form shows: in automatic mode the fill over the document's
// items, in manual mode the document's general items with the fill's route
// items; either way the entries typed for the route replace their automatic
// values.
FlightPlanItems ShownItems(const CFlightPlanDoc& doc, const FlightPlanSources& sources,
                           std::string* armMessage = nullptr);
// Puts the shown items into the document without telling its observers.
// Entries typed for the route before it had a file move to its path.
void RefreshFlightPlan(CFlightPlanDoc& doc, const FlightPlanSources& sources, std::string* armMessage = nullptr);

// "OK" in the dialog "Flugplan": `edited` against what the automatic fill
// gives now. The general items go into the document; route items that
// differ from the fill are stored for the route (its flight-plan block and
// the document's route entry), route items equal to it are no longer kept
// as typed. Returns true when the values differ from the fill while the
// document was in automatic mode: manual mode is set, and the caller shows
// "Die automatische Aktualisierung des Flugplanformulares wird
// ausgeschaltet!".
bool StoreEditedItems(CFlightPlanDoc& doc, const FlightPlanSources& sources, const FlightPlanItems& edited);

// "Automatisch" in the preferences: leaves manual mode and drops what was
// typed for the route, so the next display refills the whole plan.
void SetFlightPlanAutomatic(CFlightPlanDoc& doc, CWayDoc* route);

// Persons on board from the five seat rows of a load (kg): a row counts 0
// up to 40 kg, 1 above 40 kg and 2 above 110 kg.
int PersonsOnBoard(const CLoadDoc& load);
// Minutes as hhmm (95 -> 135); negative or not finite: 0.
int MinutesToHhmm(double minutes);
// The position of a waypoint as the form writes it: "%02d%02d%c%03d%02d%c"
// (degrees and whole minutes, rounded, with the hemisphere letters).
std::string FormPosition(double lat, double lon);
