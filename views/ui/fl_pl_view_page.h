#pragma once
// The window of the flight plan view ("Flugplan") and the flight plan's
// commands: "&Flugplan..." (the dialog) and "Flugplan als Text kopieren"
// (the ICAO message onto the clipboard).

#include <QWidget>
#include <functional>

#include "platform/qt/view_page.h"
#include "views/fl_pl_view.h"
#include "views/flight_plan_fill.h"
#include "views/view_documents.h"

class CFlightPlanDoc;
class Prompt;

// The form of `plan` for the route of `documents`; it follows the same
// documents as the flight log and every change of the plan. The plan must
// outlive the page.
ViewPage MakeFlightPlanViewPage(const ViewDocuments& documents, CFlightPlanDoc* plan, SignatureLoader signature,
                                QWidget* parent);

// The plan filled for `sources` as an ICAO message, put on the clipboard.
// `dateOfFlight` is "YYMMDD". Returns the text.
std::string CopyFlightPlanMessage(CFlightPlanDoc& plan, const FlightPlanSources& sources,
                                  const std::string& dateOfFlight);
