#pragma once
// The route views that can be printed, by their view number (1 flight log,
// 2 drawn map, 4 profile, 5 fuel sheet, 6 flight plan, 7 route data, 8
// aircraft, 9 location list). Each area that provides a printable view
// registers a factory for it; the print command of the command-line tool
// prints any list of them into one file in the given order, with the same
// pages "Drucken..." gives for the shown view.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/fl_pl_view.h"
#include "views/text_view_tool.h"
#include "views/view_documents.h"

class CFlightPlanDoc;
class CLocDoc;
class CPlane;

// What a printed view reads.
struct PrintViewContext {
    ViewDocuments documents;              // with the route
    const CPlane* plane = nullptr;        // the aircraft to compute with (none: the current one)
    CFlightPlanDoc* flightPlan = nullptr;
    const CLocDoc* locations = nullptr;
    SignatureLoader signature;
};

using PrintViewFactory = std::function<std::unique_ptr<CTextViewTool>(const PrintViewContext&)>;

// Registers (or replaces) the view `number`.
void RegisterPrintView(int number, PrintViewFactory factory);
// The factory of view `number`, or an empty function.
PrintViewFactory FindPrintView(int number);
// Registers the text views of this area: 1, 5, 6, 7, 8 and 9.
void RegisterTextPrintViews();

// "1,5,6": the view numbers in their order. False, with a German message
// in `error`, for anything but numbers 1 to 13 separated by commas.
bool ParseViewList(const std::string& text, std::vector<int>& views, std::string& error);
