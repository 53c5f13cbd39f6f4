// navora-cli map and relief: view 2 of a route as a PNG image or a one-page
// PDF file, drawn by the same code and with the same settings as the route
// window, and the relief image that "Höhenrelief speichern..." writes.
// Nothing is written but the files asked for.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "airspace/airspace_regions_doc.h"
#include "aircraft/plane_doc.h"
#include "aircraft/plane_file.h"
#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "mapdraw/map_picture.h"
#include "mapdraw/route_map.h"
#include "maps/color_table_doc.h"
#include "maps/image.h"
#include "maps/map.h"
#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/recording_canvas.h"
#include "platform/string_table.h"
#include "route/route_calc.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"

#ifdef NAVORA_CLI_PDF
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/qt/page_printer.h"
#include "platform/qt/qt_canvas.h"
#endif

namespace {

// The default image size in pixels, used when --size is not given.
constexpr int kDefaultWidth = 1400;
constexpr int kDefaultHeight = 1000;
// The smallest accepted side in pixels, passed to the size parsers.
constexpr int kMinSide = 16;
// The resolution at which image pixels are turned into the map's logical units (254 per inch) and
// back.
constexpr int kImageDpi = 96;

int mapUsage() {
    std::fputs("Aufruf: navora-cli map DATEI.way --png AUSGABE.png [--size BREITExHÖHE] [--plane NAME] "
               "[--pdf AUSGABE.pdf]\n",
               stderr);
    // Usage errors return 2, while failures while working return 1.
    return 2;
}

int reliefUsage() {
    std::fputs("Aufruf: navora-cli relief AUSGABE.bmp [--route DATEI.way] [--size BREITExHÖHE]\n", stderr);
    return 2;
}

// The documents of the run as the map windows see them: settings, name
// index, terrain, colour tables and airspace regions.
}  // namespace

// The returned pointers refer into the session and its settings, so the session must outlive every
// user of the sources. The name index is loaded here, before it is handed out as the location
// source.
MapSources OpenMapSourcesForTool(CliSession& session) {
    CInitDoc& settings = session.Settings();
    session.LoadIndex();
    for (int kind : {CElevColorDoc::kSeaLevel, CElevColorDoc::kFlightAltitude}) {
        CElevColorDoc& table = session.Documents().ElevColor(kind);
        const std::string path = kind == CElevColorDoc::kSeaLevel ? settings.GetSeaColorPath()
                                                                  : settings.GetFlightColorPath();
        // The path is set even when the file is missing; only an existing file is opened.
        table.SetPathName(path);
        if (fileExists(path)) table.OnOpenDocument(path);
    }
    CAirspaceRegionsDoc& regions = settings.AirspaceRegions();
    regions.SetPrompt(settings.GetPrompt());
    // An empty airspace list is filled by scanning the airspace directory. A stored list instead
    // has its paths matched to the current directory.
    if (regions.m_Regions.empty())
        regions.ScanDirectory(settings.GetAirspaceDir());
    else
        regions.RepairPaths(settings.GetAirspaceDir());
    MapSources sources;
    sources.settings = &settings.Map();
    sources.colours = &settings.Colors();
    sources.locations = &session.Index();
    sources.elevations = &session.Documents().Elev();
    sources.grids = &session.Documents().ElevArray();
    sources.reliefColours = &session.Documents().ElevColor(CElevColorDoc::kSeaLevel);
    sources.reliefFlightColours = &session.Documents().ElevColor(CElevColorDoc::kFlightAltitude);
    sources.airspaces = &regions;
    return sources;
}

namespace {

// The waypoints take their altitudes in feet for the aircraft: the one
// named on the command line, else the current one of the settings, else the
// first of the database. The terrain stretches of the map are found at these
// altitudes. False (with the reason shown) when a named aircraft is missing.
bool prepareForPlane(CliSession& session, CWayDoc& route, const std::string& name) {
    PlaneFileContents contents;
    const std::string path = session.Settings().GetPlanesPath();
    if (const PlaneReadResult result = ReadPlaneFile(path, contents); result != PlaneReadResult::Ok) {
        // Without a named aircraft, an unreadable database is not an error; the route keeps its
        // altitudes as read.
        if (name.empty()) return true;  // the map does without
        std::fprintf(stderr, "%s\n", PlaneReadMessage(result, path, contents.problem).c_str());
        return false;
    }
    CPlaneDoc planes;
    planes.CopyFrom(contents.planes);
    const CPlane* plane = ChoosePlaneForTool(planes, name, session.Settings().GetPlaneName());
    if (!plane && !name.empty()) {
        std::fprintf(stderr, "Das Flugzeug »%s« ist nicht in der Flugzeugdatenbank.\n", name.c_str());
        return false;
    }
    // The first aircraft of the database is the last fallback.
    if (!plane && !planes.GetPlanes().empty()) plane = &planes.GetPlanes().front();
    if (!plane) return true;
    CRouteCalc& calc = route.GetCalc();
    // Prepare comes before RestoreModified, which follows it on the same calculation.
    calc.Prepare(*plane);
    calc.RestoreModified();
    return true;
}

std::string routeTitle(const CWayDoc& route, const std::string& path) {
    const std::string title = route.GetTitle();
    // A route without a title is named after its file.
    return title.empty() ? baseName(path) : title;
}

// The PDF writer stamps the time of writing into the file; the route file's
// time takes its place, so that the same input gives the same bytes.
bool stampPdf(const std::string& pdf, const std::string& route) {
    std::ifstream in(pdf, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string key = "/CreationDate (D:";
    const size_t at = bytes.find(key);
    struct stat st {};
    // Needs the 14 digits after the key to be present and the route file's times to be readable.
    // In any of these cases, or when the stamp cannot be formatted, the PDF is left as written and
    // true is returned.
    if (at == std::string::npos || at + key.size() + 14 > bytes.size() || stat(route.c_str(), &st) != 0) return true;
    std::tm t{};
    char stamp[16] = {};
    // The stamp is UTC as YYYYMMDDHHMMSS, exactly 14 characters; the 16-byte buffer leaves room
    // for the terminator.
    if (!gmtime_r(&st.st_mtime, &t) || std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &t) != 14) return true;
    bytes.replace(at + key.size(), 14, stamp);
    AtomicFile out;
    // The whole file is rewritten through AtomicFile, so only a failed write gives false.
    return out.open(pdf) && out.write(bytes.data(), bytes.size()) && out.commit();
}

#ifdef NAVORA_CLI_PDF
struct OffscreenApp {
    // The comma expression sets the platform before the application is built. The members are
    // initialised in declaration order, so argc, name and argv are ready first; `app` must stay
    // the last member.
    OffscreenApp() : app((setenv("QT_QPA_PLATFORM", "offscreen", 0), argc), argv) {}
    int argc = 1;
    char name[11] = "navora-cli";
    char* argv[2] = {name, nullptr};
    QGuiApplication app;
};

// The client rectangle of an image in logical units (y up).
Rect clientOf(int width, int height) {
    // Converts pixels to logical units at kImageDpi and negates the height because y runs up. For
    // a 1400×1000 image this gives 1400*254/96 = 3704 and -(1000*254/96) = -2645, with integer
    // division.
    return Rect{0, 0, width * 254 / kImageDpi, -(height * 254 / kImageDpi)};
}

// Where the map lies in the image: its world box and the pixel positions of
// its north-west and south-east corners, for placing the image elsewhere.
void printFrame(const CMap& map, int dpi) {
    // Converts the corners of the world box to logical device units; k then turns them into pixels
    // at dpi. y is negated so that pixel rows count downwards.
    double x0, y0, x1, y1;
    map.WorldToDeviceExact(map.m_dWest, map.m_dNorth, x0, y0);
    map.WorldToDeviceExact(map.m_dEast, map.m_dSouth, x1, y1);
    const double k = dpi / 254.0;
    std::printf("Ausschnitt %.6f %.6f %.6f %.6f\n", map.m_dNorth, map.m_dWest, map.m_dSouth, map.m_dEast);
    std::printf("Kartenfeld %.3f %.3f %.3f %.3f\n", x0 * k, -y0 * k, x1 * k, -y1 * k);
}

QImage newImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dots per inch
    image.setDotsPerMeterY(3780);
    // A new QImage holds undefined data, so the background is filled first.
    image.fill(Qt::white);
    return image;
}
#endif

}  // namespace

int CmdMap(const Args& args) {
    RouteDrawingArgs parsed;
    parsed.width = kDefaultWidth;
    parsed.height = kDefaultHeight;
    const DrawingArgsResult result = ParseRouteDrawingArgs(args, kMinSide, parsed);
    // A bad --size ends with 1, other argument errors with the usage status 2.
    if (result == DrawingArgsResult::BadSize) return 1;
    if (result == DrawingArgsResult::Usage) return mapUsage();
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
    if (!session.Open()) return 1;
    CWayDoc route;
    session.Connect(route);
    if (!ReadRouteForTool(routePath, route)) return 1;
    if (!prepareForPlane(session, route, planeName)) return 1;
    // Checked after the aircraft step, so a missing named aircraft is reported first.
    if (route.GetCount() == 0) {
        std::fprintf(stderr, "Die Flugstrecke »%s« hat keine Wegpunkte.\n", routePath.c_str());
        return 1;
    }
    CMapPicture picture(OpenMapSourcesForTool(session));
    const std::string title = routeTitle(route, routePath);
#ifdef NAVORA_CLI_PDF
    OffscreenApp app;
    // Starts true so that a PDF-only call is drawn. A PNG map that cannot be drawn skips the PDF
    // as well.
    bool shown = true;
    if (!pngPath.empty()) {
        QImage image = newImage(width, height);
        {
            QPainter painter(&image);
            QtCanvas canvas(painter);
            CMap map = CMap::Mercator();
            shown = DrawRouteMap(picture, canvas, map, route, clientOf(width, height), title);
            if (shown) printFrame(map, kImageDpi);
        }
        if (shown && !image.save(QString::fromStdString(pngPath), "PNG")) {
            std::fprintf(stderr, "Die Datei »%s« kann nicht geschrieben werden.\n", pngPath.c_str());
            return 1;
        }
    }
    if (shown && !pdfPath.empty()) {
        PageSource source;
        // The map always fills exactly one page.
        source.countPages = [](Canvas&) { return 1; };
        source.drawPage = [&](Canvas& canvas, int) {
            const DeviceInfo d = canvas.Device();
            // The page size in device pixels is converted to logical units, with y negated as for
            // the image.
            const Rect page{0, 0, canvas.PixelsToLogicalX(d.pageWidthPx), -canvas.PixelsToLogicalY(d.pageHeightPx)};
            CMap map = CMap::Mercator();
            // The draw result of the PDF page is written back to `shown`, so a failure there is
            // reported below too.
            shown = DrawRouteMap(picture, canvas, map, route, page, title);
        };
        PdfOptions options;
        options.orientation = QPageLayout::Landscape;
        options.title = QString::fromStdString(title);
        // The creation time is replaced only after the PDF is complete; a failure in either step
        // counts as a failed write.
        if (!ExportPdf(pdfPath, source, options) || !stampPdf(pdfPath, routePath)) {
            std::fprintf(stderr, "Die Datei »%s« kann nicht geschrieben werden.\n", pdfPath.c_str());
            return 1;
        }
    }
    if (!shown) {
        // Prints message 1850 of the string table when the map could not be drawn.
        std::fprintf(stderr, "%s\n", LoadStr(1850));
        return 1;
    }
    return 0;
#else
    (void)width;
    (void)height;
    std::fputs("Die Bildausgabe ist nicht verfügbar: navora-cli wurde ohne Qt erstellt.\n", stderr);
    return 1;
#endif
}

int CmdRelief(const Args& args) {
    std::string outPath, routePath;
    int width = kDefaultWidth, height = kDefaultHeight;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--route" && hasValue) {
            routePath = ArgPath(args[++i]);
        } else if (a == "--size" && hasValue) {
            // An invalid size is reported with the minimum side and ends with 1, not with the
            // usage text.
            if (!ParseImageSize(args[++i], kMinSide, width, height)) {
                ReportBadImageSize(args[i], kMinSide);
                return 1;
            }
        } else if (a.rfind("--", 0) == 0 || !outPath.empty()) {
            return reliefUsage();
        } else {
            outPath = ArgPath(a);
        }
    }
    if (outPath.empty()) return reliefUsage();
    CliSession session;
    if (!session.Open()) return 1;
    CWayDoc route;
    session.Connect(route);
    // The map sources are opened before the extent is chosen, because the region extent below
    // reads the name index they load.
    CMapPicture picture(OpenMapSourcesForTool(session));
    CMapExtent extent;
    if (!routePath.empty()) {
        if (!fileExists(routePath)) {
            std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden.\n", routePath.c_str());
            return 1;
        }
        if (!ReadRouteForTool(routePath, route)) return 1;
        // With a route, the relief covers the route's waypoints. Without one, it covers the places
        // of the active regions in the index.
        if (!extent.FromRoute(route)) {
            std::fprintf(stderr, "Die Flugstrecke »%s« hat keine Wegpunkte.\n", routePath.c_str());
            return 1;
        }
    } else if (!RegionExtent(session.Index(), extent)) {
        std::fputs("Es gibt kein Höhenrelief zu speichern: die aktiven Regionen haben keine Orte.\n", stderr);
        return 1;
    }
    // The map as the window shows it on a screen of the given size; the
    // label margins are measured with fixed font metrics.
    CMap map = CMap::Mercator();
    DeviceInfo device;
    device.dpiX = device.dpiY = kImageDpi;
    RecordingCanvas canvas(device);
    canvas.SetRecording(false);
    // The same logical rectangle as clientOf, written out here because clientOf only exists in
    // builds with Qt.
    if (!FitMapWindow(picture, canvas, map, extent, Rect{0, 0, width * 254 / kImageDpi, -(height * 254 / kImageDpi)})) {
        std::fprintf(stderr, "%s\n", LoadStr(1850));
        return 1;
    }
    CImage image;
    image.SetPrompt(session.Settings().GetPrompt());
    switch (picture.MakeReliefImage(map, 300, image)) {
    case ReliefResult::NothingToSave:
        std::fputs("Es gibt kein Höhenrelief zu speichern: das Relief ist ausgeschaltet oder kein Höhenprofil "
                   "liegt im Kartenausschnitt.\n",
                   stderr);
        return 1;
    case ReliefResult::CannotMake:
        std::fputs("Bad image generate\n", stderr);
        return 1;
    case ReliefResult::Made:
        break;
    }
    // A failed save returns 1 without a message of its own here.
    if (!image.SaveFile(outPath)) return 1;
    // Prints the map box in the same form as the "Ausschnitt" line of the map command.
    std::printf("Ausschnitt %.6f %.6f %.6f %.6f\n", map.m_dNorth, map.m_dWest, map.m_dSouth, map.m_dEast);
    return 0;
}
