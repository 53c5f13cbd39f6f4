#pragma once
// The route as an XML file for a GCAS flight-data system: one <Route> with a
// <RoutePoint> for each waypoint (name, type code, frequency, key, landing
// flag and position). Texts are escaped; a waypoint without elevation gets
// no "alt" attribute and one without position no <Coord> element.

#include <string>

class CWayDoc;
class Prompt;

// The file text for `route`, named `routeName`.
std::string GcasText(const CWayDoc& route, const std::string& routeName);
// Writes the file atomically; the route name is the file's title.
bool WriteGcas(const CWayDoc& route, const std::string& path, Prompt& prompt);
// "Exportieren für &GCAS...": a save dialog preset with the route's export
// name, then the file and the message that it was saved.
bool ExportGcasCommand(const CWayDoc& route, Prompt& prompt);
