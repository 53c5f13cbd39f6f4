/*
 * Wires the flight plan into the main window. A view factory builds the flight plan page from the
 * shared document set. Two commands open the flight plan dialog and copy the plan as a text
 * message. Both commands gather route, plane, weather and load through programSources each time
 * they run, so they use whichever aircraft is current at that moment. The plan and presets are
 * captured by reference, so the document set must outlive the registered commands, and the frame
 * gets a query for the route-change reminder.
 */
#include "shell/ui/flight_plan_commands.h"

#include <QApplication>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane_doc.h"
#include "core/calc_doc.h"
#include "maps/bmp_image.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "shell/app_globals.h"
#include "shell/app_views.h"
#include "shell/document_set.h"
#include "shell/flight_plan_startup.h"
#include "shell/ui/command_registry.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/main_frame_views.h"
#include "shell/ui/route_commands.h"
#include "views/ui/fl_pl_view_page.h"
#include "views/ui/flight_plan_dialogs.h"

namespace {

constexpr int kFlightPlanDialogCommand = 32922;  // "&Flugplan..."

// The signature bitmap, by its name in the program directory or its path.
SignatureLoader signatureLoader(const std::string& programDir) {
    // A name starting with '/' is used as a path as it stands; any other name is joined to the
    // program directory. A missing file or a failed read yields no image rather than an error.
    return [programDir](const std::string& file) -> std::optional<RasterImage> {
        const std::string path = !file.empty() && file[0] == '/' ? file : withTrailingSeparator(programDir) + file;
        CBmpImage image;
        if (!fileExists(path) || !image.ReadFile(path)) return std::nullopt;
        return image.ToRaster();
    };
}

FlightPlanSources programSources() {
    FlightPlanSources sources;
    sources.route = &ProgramRoute();
    // Without a plane document the plane source is null; the other sources are passed on as the
    // globals return them.
    sources.plane = thePlaneDoc() ? thePlaneDoc()->GetCurrentPlane() : nullptr;
    sources.weather = theMetDoc();
    sources.load = theLoadDoc();
    return sources;
}

std::string dateOfFlight(const CCalcDoc& presets) {
    const CCalcDoc::Date d = presets.GetFlightDate();
    // year % 100 keeps only the last two digits of the year, and %02d pads each part to two
    // digits, so month 3 becomes "03".
    return strFormat("%02d%02d%02d", d.year % 100, d.month, d.day);
}

}  // namespace

void RegisterFlightPlanView() {
    RegisterViewFactory(VIEW_FLIGHT_PLAN, [](QWidget* parent) {
        CDocumentSet* set = theDocumentSet();
        // Without a document set the page is still built, with empty documents, no plan and no
        // signature loader.
        if (!set) return MakeFlightPlanViewPage(ViewDocuments{}, nullptr, {}, parent);
        return MakeFlightPlanViewPage(set->ViewDocs(&ProgramRoute()), &set->FlightPlan(),
                                      signatureLoader(set->Init().GetProgramDir()), parent);
    });
}

void RegisterFlightPlanCommands(CMainFrame& frame, CDocumentSet& documents) {
    CFlightPlanDoc& plan = documents.FlightPlan();
    const std::string programDir = documents.Init().GetProgramDir();
    // programDir is copied into the closure, while plan is held by reference.
    theCommands().Register(kFlightPlanDialogCommand, [&plan, programDir] {
        RunFlightPlanDialog(plan, programSources(), programDir, thePrompt(), QApplication::activeWindow());
    });
    CCalcDoc& presets = documents.Init().Calc();
    theCommands().Register(kCopyFlightPlanCommand,
                           [&plan, &presets] { CopyFlightPlanMessage(plan, programSources(), dateOfFlight(presets)); });
    // The frame's view command handler calls this query after switching views, and shows a message
    // when it returns true.
    frame.FrameQueries().takeFlightPlanRouteChange = [&plan] { return TakeFlightPlanReminder(plan); };
}
