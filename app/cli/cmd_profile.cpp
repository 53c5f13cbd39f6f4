// navora-cli profile: the vertical profile of a route (view 4) for the
// current aircraft, drawn into a PNG image as the window shows it and, on
// request, printed into a PDF file. The route is read without questions and
// nothing is written but the files asked for.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "aircraft/plane_doc.h"
#include "airspace/airspace_regions_doc.h"
#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "profile/elev_view.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"

#ifdef NAVORA_CLI_PDF
#include <QGuiApplication>

#include "profile/ui/profile_image.h"
#include "views/ui/text_view_print.h"
#endif

namespace {

constexpr const char* kUsage =
    "Aufruf: navora-cli profile DATEI.way --png BILD.png [--size BREITExHÖHE] [--plane NAME] [--pdf DATEI.pdf]\n";
constexpr int kDefaultWidth = 1000;
constexpr int kDefaultHeight = 600;
constexpr int kMinSide = 50;

int usage() {
    std::fputs(kUsage, stderr);
    return 1;
}

}  // namespace

int CmdProfile(const Args& args) {
    RouteDrawingArgs parsed;
    parsed.width = kDefaultWidth;
    parsed.height = kDefaultHeight;
    const DrawingArgsResult result = ParseRouteDrawingArgs(args, kMinSide, parsed);
    if (result == DrawingArgsResult::BadSize) return 1;
    if (result == DrawingArgsResult::Usage) return usage();
    const std::string& routePath = parsed.routePath;
    const std::string& pngPath = parsed.pngPath;
    const std::string& pdfPath = parsed.pdfPath;
    const std::string& planeName = parsed.planeName;
    const int width = parsed.width;
    const int height = parsed.height;
    if (!fileExists(routePath)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden.\n", routePath.c_str());
        return 1;
    }

    CliSession session;
    const bool settingsRead = session.OpenOrDefaults();
    CPlaneDoc planes;
    const CPlane* plane = LoadPlaneForTool(session, planeName, planes);
    if (!plane) return 1;

    CWayDoc route;
    session.Connect(route);
    if (!ReadRouteForTool(routePath, route)) return 1;

    CElevView view(&route);
    view.SetDocuments(session.Documents().ViewDocs(&route));
    view.SetPlane(plane);
    ProfileSources sources;
    sources.colours = &session.Settings().Colors();
    sources.areas = &session.Documents().Elev();
    sources.grids = &session.Documents().ElevArray();
    sources.airspaces = &OpenAirspaceRegionsForTool(session);
    view.SetSources(sources);

#ifdef NAVORA_CLI_PDF
    // The image and the printout need fonts and a paint device but no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "navora-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    if (!pngPath.empty() && !SaveProfilePng(view, width, height, pngPath, session.Settings().GetPrompt())) return 1;
    if (!pdfPath.empty() && !ExportTextViewPdf(view, pdfPath, route.GetTitle())) {
        std::fprintf(stderr, "Die Datei »%s« kann nicht geschrieben werden.\n", pdfPath.c_str());
        return 1;
    }
    return settingsRead ? 0 : 1;
#else
    (void)settingsRead;
    (void)width;
    (void)height;
    std::fputs("Das Höhenprofil ist nicht verfügbar: navora-cli wurde ohne Qt erstellt.\n", stderr);
    return 1;
#endif
}
