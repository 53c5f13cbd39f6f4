#pragma once
// The filled flight plan as an ICAO flight plan message (FPL), the text a
// pilot files online:
//
//   (FPL-<7>-<8>
//   -<9>
//   -<10>
//   -<13>
//   -<15>
//   -<16>
//   -<18>)
//
// The items come from the same document as the printed form and are put
// into the message's syntax where the form's texts differ: speed and level
// together, DCT between the points, free points as coordinates, a change of
// speed or level at a point as POINT/N0110A065, item 16 with the total EET
// and the alternates, item 18 with its indicators in the prescribed order
// and DOF/, and 0 for an empty item 18. Only letters, digits, blanks and
// "/" occur inside an item (umlauts are transcribed, hyphens dropped).

#include <string>
#include <vector>

#include "views/flight_plan_doc.h"

class CPlane;
class CWayDoc;

// The indicators of item 18 in the order the message lists them.
extern const std::vector<std::string> kItem18Order;

// Upper case, umlauts and accented letters transcribed (Ä -> AE, ß -> SS,
// é -> E), and nothing but letters, digits, blanks and "/" (when
// `allowSlash`); blanks are collapsed and trimmed.
std::string IcaoText(const std::string& utf8, bool allowSlash = false);

// The message lines. `route` and `plane` are those the form was filled
// from (either may be null): a route text that is still the automatic one
// is written from the waypoints, a typed one is converted token by token.
// `dateOfFlight` is "YYMMDD" (empty: no DOF/).
std::vector<std::string> FlightPlanMessage(const FlightPlanItems& items, CWayDoc* route, const CPlane* plane,
                                           const std::string& dateOfFlight);
// The lines joined with "\n" (and a final line end).
std::string FlightPlanMessageText(const FlightPlanItems& items, CWayDoc* route, const CPlane* plane,
                                  const std::string& dateOfFlight);
