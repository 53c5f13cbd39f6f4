// navora-cli log: the flight log of a route for an aircraft of the database
// and given winds aloft, as the text of the printed log, as CSV, or printed
// into a PDF file. The route is read without questions and nothing is
// written but the PDF file asked for.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane_doc.h"
#include "aircraft/plane_file.h"
#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/calc_doc.h"
#include "shell/init_doc.h"
#include "shell/settings_dump.h"
#include "core/units.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/rounding.h"
#include "route/route_calc_csv.h"
#include "route/way_doc.h"
#include "views/appendix_doc.h"
#include "views/course_view.h"
#include "views/font_doc.h"
#include "views/fuel_sheet.h"
#include "views/fuel_view.h"

#ifdef NAVORA_CLI_PDF
#include <QGuiApplication>

#include "views/ui/text_view_print.h"
#include "shell/app_globals.h"
#endif

namespace {

// Printed by usage() whenever an option is unknown, lacks its value, a second route file is given,
// or the options conflict.
constexpr const char* kUsage =
    "Aufruf: navora-cli log DATEI.way [--plane NAME] [--tas KT] [--wind HÖHE=RICHTUNG/STÄRKE]... [--csv] "
    "[--pdf DATEI.pdf] [--fuel [--load WERT=ZAHL[,...]]...]\n"
    "  --fuel  hängt Masse und Schwerpunkt, Treibstoffverbrauch, Start und Landung, Sonnenzeiten und Kosten "
    "an\n"
    "  --load  Beladung: sitz1..sitz5=KG, gepaeck1..gepaeck5=KG, tank1..tank3=PROZENT oder tanks=max\n";
// Upper bound for --tas in knots. The error message quotes the same constant, so it stays in step
// with the check.
constexpr int kMaxTas = 999;
// Upper bound for a wind speed in knots. parseWind rejects anything above it, and the --wind error
// message quotes it.
constexpr int kMaxWind = 99;

// Returns 1 so that callers can end with `return usage();`.
int usage() {
    std::fputs(kUsage, stderr);
    return 1;
}

// "sitz1=80,gepaeck1=20,tank1=100": seat rows and baggage compartments in
// kg, tank fills in percent, or "tanks=max" for full tanks up to the
// maximum take-off mass. Applied to `load` in order; false with a message
// for the first value that is not understood.
bool applyLoad(const std::string& text, LoadValues& load) {
    // Walks the comma-separated items. Using `<=` lets the last item after the final comma be
    // read. For example, with "sitz1=80,tank2=50" the first pass takes "sitz1=80" and sets start
    // to 9. The next find gives npos, which is clamped to 17, so the pass takes "tank2=50" and
    // start becomes 18, ending the loop. An empty text or a trailing comma yields an empty item,
    // whose key matches nothing and is rejected.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        start = comma + 1;
        const size_t eq = item.find('=');
        const std::string key = eq == std::string::npos ? item : item.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        auto bad = [&] {
            std::fprintf(
                stderr,
                "Ungültige Beladung »%s«: erwartet sitz1..sitz5=KG oder gepaeck1..gepaeck5=KG (0 bis "
                "9999), tank1..tank3=PROZENT (0 bis 100) oder tanks=max.\n",
                item.c_str());
            return false;
        };
        if (key == "tanks") {
            if (value != "max") return bad();
            // "tanks=max" puts NOVALUE_FILL into every tank entry; an item without "=max" is
            // rejected.
            load.fill.fill(NOVALUE_FILL);
            continue;
        }
        const auto amount = parseInteger(value);
        const char* prefixes[] = {"sitz", "gepaeck", "tank"};
        int kind = -1;
        int number = 0;
        for (int k = 0; k < 3; ++k) {
            const std::string prefix = prefixes[k];
            // The key must be exactly a prefix plus one character, e.g. "gepaeck3". That character
            // becomes the number, so a non-digit such as "sitzA" gives a number outside
            // 1..positions and is rejected below.
            if (key.size() == prefix.size() + 1 && key.rfind(prefix, 0) == 0) {
                kind = k;
                number = key.back() - '0';
            }
        }
        // There are three tanks but five seat rows and five baggage compartments.
        const int positions = kind == 2 ? 3 : 5;
        if (kind < 0 || number < 1 || number > positions || !amount || *amount < 0) return bad();
        const size_t index = static_cast<size_t>(number - 1);
        if (kind == 2) {
            if (*amount > 100) return bad();
            // One tank given on full tanks: the others keep their fuel.
            if (load.IsMaximal()) load.fill.fill(1.0f);
            // Converts percent to a fraction: 50 becomes 0.5f.
            load.fill[index] = static_cast<float>(*amount) / 100.0f;
            continue;
        }
        if (*amount > 9999) return bad();
        // Masses on the command line are kg; the record takes them in its unit.
        if (load.massUnit != DIM_KG) {
            for (auto* values : {&load.seat, &load.baggage})
                for (int16_t& v : *values)
                    if (v != -1) v = static_cast<int16_t>(floorHalf(ConvertMass(v, load.massUnit, DIM_KG)));
            load.massUnit = DIM_KG;
        }
        (kind == 0 ? load.seat : load.baggage)[index] = static_cast<int16_t>(*amount);
    }
    return true;
}

// "1500=270/20": the layer (0..3) and the wind; nothing when malformed.
struct WindArgument {
    int layer = 0;
    int direction = 0;
    int speed = 0;
};
std::optional<WindArgument> parseWind(const std::string& text) {
    const size_t eq = text.find('=');
    // The slash is searched from the '=' on, so a slash before the '=' is not taken as the
    // separator. For "1500=270/20", eq is 4 and slash is 8, giving "1500", "270" and "20".
    const size_t slash = text.find('/', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || slash == std::string::npos) return std::nullopt;
    const auto altitude = parseInteger(text.substr(0, eq));
    const auto direction = parseInteger(text.substr(eq + 1, slash - eq - 1));
    const auto speed = parseInteger(text.substr(slash + 1));
    if (!altitude || !direction || !speed) return std::nullopt;
    WindArgument w;
    // -1 marks "no layer". An altitude that equals none of CMetDoc::kLayerAltitudes keeps it and
    // is rejected below.
    w.layer = -1;
    for (int layer = 0; layer < CMetDoc::kLayers; ++layer)
        if (CMetDoc::kLayerAltitudes[static_cast<size_t>(layer)] == *altitude) w.layer = layer;
    // Direction 0 and 360 are both accepted; speed runs from 0 to kMaxWind inclusive.
    if (w.layer < 0 || *direction < 0 || *direction > 360 || *speed < 0 || *speed > kMaxWind)
        return std::nullopt;
    w.direction = static_cast<int>(*direction);
    w.speed = static_cast<int>(*speed);
    return w;
}

int writePdf(const std::vector<CTextViewTool*>& views, const std::string& path, const std::string& title) {
#ifdef NAVORA_CLI_PDF
    // The printout needs fonts and a paint device but no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps references to argc and argv, so they live in this frame for as long as
    // the application object. The application must exist before the views are painted into the
    // PDF.
    int argc = 1;
    char name[] = "navora-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    if (!ExportTextViewsPdf(views, path, title)) {
        std::fprintf(stderr, "Die Datei »%s« kann nicht geschrieben werden.\n", path.c_str());
        return 1;
    }
    return 0;
#else
    (void)views;
    (void)path;
    (void)title;
    std::fputs("Die PDF-Ausgabe ist nicht verfügbar: navora-cli wurde ohne Qt erstellt.\n", stderr);
    return 1;
#endif
}

}  // namespace

// The aircraft named on the command line (exact name first, then without
// regard to case), or the current aircraft of the settings.
const CPlane* ChoosePlaneForTool(CPlaneDoc& planes, const std::string& wanted, const std::string& settingsName) {
    // Without a wanted name, the aircraft of the settings is selected by name. The current plane
    // may then be null; LoadPlaneForTool reports that as an empty database.
    if (wanted.empty()) {
        planes.SelectByName(settingsName);
        return planes.GetCurrentPlane();
    }
    // The exact match is tried over the whole list before the case-insensitive one, so of two
    // names differing only in case the exact one wins.
    for (const CPlane& plane : planes.GetPlanes())
        if (plane.m_strName == wanted) return &plane;
    for (const CPlane& plane : planes.GetPlanes())
        if (equalsNoCase(plane.m_strName, wanted)) return &plane;
    return nullptr;
}

// The returned pointer points into `planes`, which the caller must keep alive while using it. A
// read failure prints the reason and returns null. A damaged end of the file only prints a
// warning, and the planes read so far are used.
const CPlane* LoadPlaneForTool(CliSession& session, const std::string& wanted, CPlaneDoc& planes) {
    PlaneFileContents contents;
    const std::string path = session.Settings().GetPlanesPath();
    if (const PlaneReadResult result = ReadPlaneFile(path, contents); result != PlaneReadResult::Ok) {
        std::fprintf(stderr, "%s\n", PlaneReadMessage(result, path, contents.problem).c_str());
        return nullptr;
    }
    if (contents.damagedEnd) std::fprintf(stderr, "%s\n", PlaneDamagedEndMessage(path, false).c_str());
    planes.CopyFrom(contents.planes);
    const CPlane* plane = ChoosePlaneForTool(planes, wanted, session.Settings().GetPlaneName());
    if (!plane) {
        if (wanted.empty())
            std::fputs("Die Flugzeugdatenbank enthält kein Flugzeug.\n", stderr);
        else
            std::fprintf(stderr, "Das Flugzeug »%s« ist nicht in der Flugzeugdatenbank.\n", wanted.c_str());
    }
    return plane;
}

int CmdLog(const Args& args) {
    std::string routePath;
    std::string planeName;
    std::string pdfPath;
    std::optional<int> tas;
    std::vector<WindArgument> winds;
    bool csv = false;
    bool fuel = false;
    std::vector<std::string> loads;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option given last without its value fails this check and falls through to the "--"
        // branch, which ends in usage().
        const bool hasValue = i + 1 < args.size();
        if (a == "--plane" && hasValue) {
            planeName = args[++i];
        } else if (a == "--tas" && hasValue) {
            const auto value = parseInteger(args[++i]);
            if (!value || *value < 1 || *value > kMaxTas) {
                std::fprintf(stderr, "Die Geschwindigkeit muss eine ganze Zahl von 1 bis %d kt sein.\n",
                             kMaxTas);
                return 1;
            }
            tas = static_cast<int>(*value);
        } else if (a == "--wind" && hasValue) {
            const auto wind = parseWind(args[++i]);
            if (!wind) {
                std::fprintf(
                    stderr,
                    "Ungültiger Wind »%s«: erwartet HÖHE=RICHTUNG/STÄRKE mit HÖHE 1500, 3000, 5000 oder "
                    "10000, RICHTUNG 0 bis 360 Grad und STÄRKE 0 bis %d kt.\n",
                    args[i].c_str(), kMaxWind);
                return 1;
            }
            winds.push_back(*wind);
        } else if (a == "--fuel") {
            fuel = true;
        } else if (a == "--load" && hasValue) {
            loads.push_back(args[++i]);
        } else if (a == "--csv") {
            csv = true;
        } else if (a == "--pdf" && hasValue) {
            pdfPath = ArgPath(args[++i]);
        } else if (a.rfind("--", 0) == 0 || !routePath.empty()) {
            return usage();
        } else {
            routePath = ArgPath(a);
        }
    }
    // CSV output cannot be combined with --pdf or --fuel, and --load is only accepted together
    // with --fuel.
    if (routePath.empty() || (csv && !pdfPath.empty()) || (csv && fuel) || (!loads.empty() && !fuel))
        return usage();
    if (!fileExists(routePath)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden.\n", routePath.c_str());
        return 1;
    }

    CliSession session;
    // When the settings cannot be read, the defaults are used and the output is still produced,
    // but the command ends with status 1 (see the returns below).
    const bool settingsRead = session.OpenOrDefaults();
    CPlaneDoc planes;
    const CPlane* found = LoadPlaneForTool(session, planeName, planes);
    if (!found) return 1;
    // A copy, so that the --tas override does not change the database document.
    CPlane plane = *found;
    if (tas) {
        // One airspeed for every phase of the flight, in knots.
        plane.m_nSpeedUnit = DIM_NM;
        plane.m_fCruiseSpeed = plane.m_fClimbSpeed = plane.m_fDescentSpeed = static_cast<float>(*tas);
    }
    // Winds are set in argument order, so a later --wind for the same layer replaces an earlier
    // one.
    for (const WindArgument& w : winds) session.Weather().SetLayerWind(w.layer, w.direction, w.speed);
    if (!loads.empty()) {
        CLoadDoc& load = session.Settings().Load();
        LoadValues values = load.GetValues();
        // Every --load text is applied to one working copy in order, so a later value for the same
        // position wins. The load record is only changed if all texts are understood.
        for (const std::string& text : loads)
            if (!applyLoad(text, values)) return 1;
        load.SetValues(values);
    }

    CWayDoc route;
    session.Connect(route);
    if (!ReadRouteForTool(routePath, route)) return 1;

    if (csv) {
        for (const std::string& line : FlightLogCsv(route, plane)) std::printf("%s\n", line.c_str());
        return settingsRead ? 0 : 1;
    }
    // Both views share the same documents and aircraft. The fuel view is only used for the PDF;
    // the text output builds its fuel sheet separately below.
    const ViewDocuments documents = session.Documents().ViewDocs(&route);
    CCourseView view(&route);
    view.SetDocuments(documents);
    view.SetPlane(&plane);
    CFuelView fuelView(&route);
    fuelView.SetDocuments(documents);
    fuelView.SetPlane(&plane);
    if (!pdfPath.empty()) {
        std::vector<CTextViewTool*> views{&view};
        if (fuel) views.push_back(&fuelView);
        const int status = writePdf(views, pdfPath, view.FileLineText());
        // A failed write returns writePdf's own status. A successful write with default settings
        // still gives 1.
        return status != 0 || settingsRead ? status : 1;
    }
    for (const std::string& line : view.TextTable(true)) std::printf("%s\n", line.c_str());
    if (fuel) {
        std::printf("\n");
        const FuelSheet sheet = BuildFuelSheet(route, &plane, session.Weather(), session.Settings().Load(),
                                                 session.Settings().Units(), session.Settings().Calc());
        for (const std::string& line : FuelSheetText(sheet)) std::printf("%s\n", line.c_str());
    }
    return settingsRead ? 0 : 1;
}
