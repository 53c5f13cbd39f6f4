// navora-cli flightplan: the filled flight plan of a route as an ICAO
// flight plan message; navora-cli print: any list of route views printed
// into one PDF file, page for page as "Drucken..." prints them. The flight
// plan data "FlPlDoc.ini" of the program directory is read, never written.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "aircraft/plane_doc.h"
#include "aircraft/plane_file.h"
#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/calc_doc.h"
#include "mapdraw/map_picture.h"
#include "mapdraw/route_map.h"
#include "maps/bmp_image.h"
#include "maps/map.h"
#include "mapview/map_print_view.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "profile/elev_view.h"
#include "route/way_doc.h"
#include "shell/app_views.h"
#include "views/flight_plan_fill.h"
#include "views/flight_plan_message.h"
#include "views/print_views.h"

#ifdef NAVORA_CLI_PDF
#include <QGuiApplication>

#include "views/ui/text_view_print.h"
#endif

namespace {

constexpr const char* kFlightPlanUsage = "Aufruf: navora-cli flightplan STRECKE.way [--plane NAME] [--date JJMMTT]\n";
constexpr const char* kPrintUsage =
    "Aufruf: navora-cli print STRECKE.way --views N[,N]... --pdf AUSGABE.pdf [--plane NAME]\n"
    "  N: 1 Kurs + Zeit, 2 Karte - Zeichnung, 4 Höhenprofil, 5 Verbrauch, 6 Flugplan, 7 Wegdaten,\n"
    "     8 Flugzeug, 9 Ortsliste\n";

// What both commands read: the settings, the aircraft database with the
// aircraft to use, the flight plan data and the route.
struct FlightPlanRun {
    CliSession session;
    CPlaneDoc planes;
    const CPlane* plane = nullptr;
    CWayDoc route;
    bool settingsRead = true;
};

// The aircraft named on the command line (exact name first, then without
// regard to case), or the current aircraft of the settings. Without an
// aircraft database there is none; that is no error for these commands.
bool loadPlane(FlightPlanRun& run, const std::string& wanted) {
    const std::string path = run.session.Settings().GetPlanesPath();
    if (!fileExists(path)) {
        if (wanted.empty()) return true;
        std::fprintf(stderr, "Das Flugzeug »%s« ist nicht in der Flugzeugdatenbank.\n", wanted.c_str());
        return false;
    }
    PlaneFileContents contents;
    if (const PlaneReadResult result = ReadPlaneFile(path, contents); result != PlaneReadResult::Ok) {
        std::fprintf(stderr, "%s\n", PlaneReadMessage(result, path, contents.problem).c_str());
        return false;
    }
    run.planes.CopyFrom(contents.planes);
    run.plane = ChoosePlaneForTool(run.planes, wanted, run.session.Settings().GetPlaneName());
    if (wanted.empty()) return true;
    if (!run.plane) {
        std::fprintf(stderr, "Das Flugzeug »%s« ist nicht in der Flugzeugdatenbank.\n", wanted.c_str());
        return false;
    }
    return true;
}

// Settings, aircraft, flight plan data and route; false after the reason.
bool openRun(FlightPlanRun& run, const std::string& routePath, const std::string& planeName) {
    if (!fileExists(routePath)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden.\n", routePath.c_str());
        return false;
    }
    run.settingsRead = run.session.OpenOrDefaults();
    run.session.Documents().PublishSettingsSubDocuments();
    if (!loadPlane(run, planeName)) return false;
    CFlightPlanDoc& plan = run.session.Documents().FlightPlan();
    // A damaged file is reported (and the command fails); the defaults apply.
    if (fileExists(plan.GetPathName())) plan.OnOpenDocument(plan.GetPathName());
    run.session.Connect(run.route);
    return ReadRouteForTool(routePath, run.route);
}

FlightPlanSources sourcesOf(FlightPlanRun& run) {
    FlightPlanSources s;
    s.route = &run.route;
    s.plane = run.plane;
    s.weather = &run.session.Weather();
    s.load = &run.session.Settings().Load();
    return s;
}

// "YYMMDD" of a real calendar date, or nothing.
bool validDate(const std::string& text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int year = 2000 + std::atoi(text.substr(0, 2).c_str());
    const int month = std::atoi(text.substr(2, 2).c_str());
    const int day = std::atoi(text.substr(4, 2).c_str());
    return CCalcDoc::IsValidDate(day, month, year);
}

SignatureLoader signatureLoader() {
    return [](const std::string& file) -> std::optional<RasterImage> {
        const std::string path = !file.empty() && file[0] == '/' ? file : withTrailingSeparator(programDir()) + file;
        CBmpImage image;
        if (!fileExists(path) || !image.ReadFile(path)) return std::nullopt;
        return image.ToRaster();
    };
}

}  // namespace

int CmdFlightPlan(const Args& args) {
    std::string routePath, planeName, date;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--plane" && hasValue) {
            planeName = args[++i];
        } else if (a == "--date" && hasValue) {
            date = args[++i];
            if (!validDate(date)) {
                std::fprintf(stderr, "Ungültiges Datum »%s«: erwartet JJMMTT, z. B. 260715.\n", date.c_str());
                return 1;
            }
        } else if (a.rfind("--", 0) == 0 || !routePath.empty()) {
            std::fputs(kFlightPlanUsage, stderr);
            return 1;
        } else {
            routePath = ArgPath(a);
        }
    }
    if (routePath.empty()) {
        std::fputs(kFlightPlanUsage, stderr);
        return 1;
    }
    FlightPlanRun run;
    if (!openRun(run, routePath, planeName)) return 1;
    if (date.empty()) {
        const CCalcDoc::Date d = run.session.Settings().Calc().GetFlightDate();
        date = strFormat("%02d%02d%02d", d.year % 100, d.month, d.day);
    }
    CFlightPlanDoc& plan = run.session.Documents().FlightPlan();
    const FlightPlanSources sources = sourcesOf(run);
    std::string arm;
    RefreshFlightPlan(plan, sources, &arm);
    if (!arm.empty()) std::fprintf(stderr, "%s\n", arm.c_str());
    std::fputs(FlightPlanMessageText(plan.m_Items, &run.route, run.plane, date).c_str(), stdout);
    return run.settingsRead ? 0 : 1;
}

namespace {

// The drawn map (view 2) and the profile (view 4) read the terrain, airspace
// and location documents of the run's program directory besides the route.
// The map's picture is made when the map is first printed and lives as long
// as `picture`.
void registerDrawnViews(FlightPlanRun& run, std::unique_ptr<CMapPicture>& picture) {
    RegisterPrintView(VIEW_ELEV, [&run](const PrintViewContext& context) -> std::unique_ptr<CTextViewTool> {
        auto view = std::make_unique<CElevView>(context.documents.route);
        view->SetDocuments(context.documents);
        view->SetPlane(context.plane);
        ProfileSources sources;
        sources.colours = &run.session.Settings().Colors();
        sources.areas = &run.session.Documents().Elev();
        sources.grids = &run.session.Documents().ElevArray();
        sources.airspaces = &OpenAirspaceRegionsForTool(run.session);
        view->SetSources(sources);
        return view;
    });
    RegisterPrintView(VIEW_ROUTE_MAP, [&run, &picture](const PrintViewContext& context) -> std::unique_ptr<CTextViewTool> {
        if (!picture) picture = std::make_unique<CMapPicture>(OpenMapSourcesForTool(run.session));
        CMapPicture* map = picture.get();
        CWayDoc* route = context.documents.route;
        auto view = std::make_unique<CMapPrintView>([map, route](Canvas& dc, const Rect& page) {
            if (!route) return;
            CMap frame = CMap::Mercator();
            DrawRouteMap(*map, dc, frame, *route, page, route->GetTitle());
        });
        view->SetDocuments(context.documents);
        return view;
    });
}

}  // namespace

int CmdPrint(const Args& args) {
    std::string routePath, planeName, pdfPath, viewList;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--plane" && hasValue) {
            planeName = args[++i];
        } else if (a == "--views" && hasValue) {
            viewList = args[++i];
        } else if (a == "--pdf" && hasValue) {
            pdfPath = ArgPath(args[++i]);
        } else if (a.rfind("--", 0) == 0 || !routePath.empty()) {
            std::fputs(kPrintUsage, stderr);
            return 1;
        } else {
            routePath = ArgPath(a);
        }
    }
    if (routePath.empty() || viewList.empty() || pdfPath.empty()) {
        std::fputs(kPrintUsage, stderr);
        return 1;
    }
    std::vector<int> numbers;
    std::string error;
    if (!ParseViewList(viewList, numbers, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    RegisterCliPrintViews();
    FlightPlanRun run;
    std::unique_ptr<CMapPicture> mapPicture;
    registerDrawnViews(run, mapPicture);
    for (int number : numbers) {
        if (FindPrintView(number)) continue;
        const ViewInfo* info = FindView(number);
        std::fprintf(stderr, "Die Ansicht %d (%s) kann nicht gedruckt werden.\n", number,
                     info ? info->caption : "?");
        return 1;
    }

    if (!openRun(run, routePath, planeName)) return 1;
    // The location list shows the locations of the active regions.
    if (std::find(numbers.begin(), numbers.end(), VIEW_LOC) != numbers.end()) run.session.LoadIndex();
    PrintViewContext context;
    context.documents = run.session.Documents().ViewDocs(&run.route);
    context.documents.planes = &run.planes;
    context.plane = run.plane;
    context.flightPlan = &run.session.Documents().FlightPlan();
    context.locations = &run.session.Loc();
    context.signature = signatureLoader();
    std::vector<std::unique_ptr<CTextViewTool>> views;
    std::vector<CTextViewTool*> pages;
    for (int number : numbers) {
        views.push_back(FindPrintView(number)(context));
        pages.push_back(views.back().get());
    }
#ifdef NAVORA_CLI_PDF
    // The printout needs fonts and a paint device but no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "navora-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    if (!ExportTextViewsPdf(pages, pdfPath, run.route.GetTitle())) {
        std::fprintf(stderr, "Die Datei »%s« kann nicht geschrieben werden.\n", pdfPath.c_str());
        return 1;
    }
    return run.settingsRead ? 0 : 1;
#else
    std::fputs("Die PDF-Ausgabe ist nicht verfügbar: navora-cli wurde ohne Qt erstellt.\n", stderr);
    return 1;
#endif
}

void RegisterCliPrintViews() {
    static bool done = false;
    if (done) return;
    done = true;
    // Views 1, 5, 6, 7, 8 and 9; the drawn map (2) and the profile (4) need
    // the documents of the program directory and are registered by the print
    // command itself.
    RegisterTextPrintViews();
}
