// The route data, aircraft and location list views: their rows, units and
// empty cells, and how they print over several pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "aircraft/plane.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "locations/loc_doc.h"
#include "locations/location_types.h"
#include "platform/numtext.h"
#include "platform/recording_canvas.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"
#include "support/plane_fixtures.h"
#include "views/loc_view.h"
#include "views/plane_view.h"
#include "views/way_view.h"

namespace {

// One drawn text of the recording canvas.
struct Drawn {
    // The coordinates and alignment letter as parsed from the log line. text is the part between
    // the quotes.
    int x = 0;
    int y = 0;
    char align = 'L';
    std::string text;
};

// Parses log lines of the form "text x,y A 'words'". For example, "text 10,20 R '1500'" gives x
// 10, y 20, align R and text 1500. Lines of any other kind, or whose three fields fail to parse,
// are skipped.
std::vector<Drawn> drawnTexts(const RecordingCanvas& canvas) {
    std::vector<Drawn> out;
    for (const std::string& line : canvas.Log()) {
        if (line.rfind("text ", 0) != 0) continue;
        Drawn d;
        char align = 'L';
        if (std::sscanf(line.c_str(), "text %d,%d %c", &d.x, &d.y, &align) != 3) continue;
        d.align = align;
        const size_t q = line.find('\'');
        // Takes everything after the first quote and drops the final character, which is expected
        // to be the closing quote.
        d.text = line.substr(q + 1, line.size() - q - 2);
        out.push_back(d);
    }
    return out;
}

// The texts drawn on the line of the first text equal to `first`, from left
// to right; empty when `first` was not drawn.
std::vector<std::string> rowOf(const RecordingCanvas& canvas, const std::string& first) {
    // Uses the first text equal to first as the anchor, then gathers every non-empty text with the
    // same y. The stable sort keeps log order when two texts share an x.
    const std::vector<Drawn> all = drawnTexts(canvas);
    auto it = std::find_if(all.begin(), all.end(), [&](const Drawn& d) { return d.text == first; });
    if (it == all.end()) return {};
    std::vector<Drawn> row;
    for (const Drawn& d : all)
        if (d.y == it->y && !d.text.empty()) row.push_back(d);
    // Right-aligned texts sort by their right edge, which is where they stand.
    std::stable_sort(row.begin(), row.end(), [](const Drawn& a, const Drawn& b) { return a.x < b.x; });
    std::vector<std::string> out;
    for (const Drawn& d : row) out.push_back(d.text);
    return out;
}

// The returned pointer points into all and is valid only while that vector lives.
const Drawn* find(const std::vector<Drawn>& all, const std::string& text) {
    auto it = std::find_if(all.begin(), all.end(), [&](const Drawn& d) { return d.text == text; });
    return it == all.end() ? nullptr : &*it;
}

using Texts = std::vector<std::string>;

// Draws the screen form of a view.
void drawScreen(CTextViewTool& view, RecordingCanvas& canvas) {
    // The log is cleared after measuring, so that only the drawing pass is recorded.
    view.MeasureForScreen(canvas);
    canvas.ClearLog();
    view.OnPrepareDC(canvas);
    view.OnDraw(canvas);
}

// Prints every page of a view on a page `heightPx` high; one log per page.
std::vector<std::vector<Drawn>> printPages(CTextViewTool& view, int heightPx) {
    // Each page gets its own cleared log. The page count is read again on every loop step.
    DeviceInfo device = RecordingCanvas::DefaultDevice();
    device.printing = true;
    device.pageHeightPx = heightPx;
    RecordingCanvas canvas(device);
    view.OnPreparePrinting();
    view.OnPrepareDC(canvas);
    std::vector<std::vector<Drawn>> pages;
    for (int page = 1; page <= view.GetPageCount(); ++page) {
        canvas.ClearLog();
        view.PreparePrintPage(canvas);
        view.OnPrint(canvas, page);
        pages.push_back(drawnTexts(canvas));
    }
    return pages;
}

CWayPoint wayPoint(const std::string& name, double lat, double lon, int variation) {
    // The variation goes straight into the location and shows in the Var column. For example, -3
    // prints as "  3" followed by W.
    CLocation loc(name, variation, LOC_MIN_1000);
    loc.Set(lat, lon);
    return CWayPoint(loc);
}

// ---- route data --------------------------------------------------------------------------------

class WayViewTest : public ::testing::Test {
protected:
    ScriptedPrompt prompt;
    CDimDoc units;
    CCalcDoc presets;
    CWayDoc route;

    WayViewTest() {
        route.SetPrompt(prompt);
        route.SetUnits(units);
        route.SetPresets(presets);
        route.SetTitle("Demo.way");
    }
    ViewDocuments documents() {
        ViewDocuments d;
        d.prompt = &prompt;
        d.units = &units;
        d.presets = &presets;
        return d;
    }
};

TEST_F(WayViewTest, RowsShowPositionVariationFrequencyAndElevation) {
    // 50 deg 2' 30" N, 8 deg 34' 15" E; an aerodrome at 1500 ft with a tower
    // frequency, and a reporting point with neither.
    CWayPoint field = wayPoint("Egelsbach", 50 + 2 / 60.0 + 30 / 3600.0, 8 + 34 / 60.0 + 15 / 3600.0, -3);
    field.SetType(WP_AIRPORT);
    field.SetElevation(1500);
    field.SetElevationUnit(DIM_FEET);
    // The frequency code 118500 prints as 118.500.
    field.SetFrequencyCode(118500);
    route.Append(field);
    // Negative latitude and longitude print with S and W. 12° 0' 30" gives "12 00 30", and half a
    // degree gives "0 30 00".
    CWayPoint point = wayPoint("Punkt", -(12 + 30 / 3600.0), -(0.5), 0);
    point.SetType(WP_REPORT);
    route.Append(point);

    struct Case {
        int positionFormat;
        int altitudeUnit;
        Texts field;
        Texts point;
        const char* unit;
    };
    // Format 0 prints degrees, minutes and seconds. Format 1 prints decimal minutes, so 2' 30"
    // becomes 02.50 and 34' 15" becomes 34.25.
    const Case cases[] = {
        {0, DIM_FEET, {"Egelsbach", "50 02 30", "N", "8 34 15", "E", "  3", "W", "118.500", "1500"},
         {"Punkt", "12 00 30", "S", "0 30 00", "W", "  0", "E"}, "ft"},
        // 1500 ft = 457.2 m, truncated.
        {1, DIM_METER, {"Egelsbach", "50 02.50", "N", "8 34.25", "E", "  3", "W", "118.500", "457"},
         {"Punkt", "12 00.50", "S", "0 30.00", "W", "  0", "E"}, "m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positionFormat);
        units.m_nPositionFormat = c.positionFormat;
        units.m_nAltitude = static_cast<int16_t>(c.altitudeUnit);
        // A fresh view for each case, so column widths are measured again with the new units.
        CWayView view(&route);
        view.SetDocuments(documents());
        RecordingCanvas canvas;
        drawScreen(view, canvas);
        EXPECT_EQ(rowOf(canvas, "Egelsbach"), c.field);
        EXPECT_EQ(rowOf(canvas, "Punkt"), c.point);
        EXPECT_EQ(rowOf(canvas, "Ort"), (Texts{"Ort", "Breitengrad", "Längengrad", "Var", "Freq", "Höhe"}));
        EXPECT_TRUE(canvas.HasText("Datei: Demo.way"));
        const std::vector<Drawn> all = drawnTexts(canvas);
        const Drawn* unit = find(all, c.unit);
        ASSERT_NE(unit, nullptr);
        // The altitude unit label is drawn at the elevation column's edge.
        EXPECT_EQ(unit->x, view.ElevationEdge());
        EXPECT_GT(view.GetExtentHeight(), 0);
        // The extent spans the table plus the left margin.
        EXPECT_EQ(view.GetExtentWidth(), view.TableEdge() + view.GetLeftMargin());
    }
}

TEST_F(WayViewTest, EmptyRouteShowsTheFrameAndANameColumnAsWideAsOrt) {
    CWayView view(&route);
    view.SetDocuments(documents());
    RecordingCanvas canvas;
    drawScreen(view, canvas);
    // An empty route still draws the file line, the headings and the altitude unit, which is feet
    // by default.
    EXPECT_EQ(canvas.Texts(), (Texts{"Datei: Demo.way", "Ort", "Breitengrad", "Längengrad", "Var", "Freq", "Höhe",
                                     "ft"}));
    // Three horizontal rules and the two sides of the frame.
    const auto lines = std::count_if(canvas.Log().begin(), canvas.Log().end(),
                                     [](const std::string& l) { return l.rfind("line ", 0) == 0; });
    EXPECT_EQ(lines, 5);

    // wide is created before the long name is appended but measured after it. Its latitude column
    // must therefore start further right than the empty route's, whose name column is only as wide
    // as "Ort".
    CWayView wide(&route);
    wide.SetDocuments(documents());
    route.Append(wayPoint("Ein sehr langer Name", 50, 8, 0));
    RecordingCanvas other;
    drawScreen(wide, other);
    EXPECT_GT(wide.LatitudeEdge(), view.LatitudeEdge());
}

TEST_F(WayViewTest, PrintingContinuesOnTheNextPageAndEveryPageTakesARow) {
    // Forty waypoints named WP00 to WP39, so the printed names can be checked for order.
    for (int i = 0; i < 40; ++i) route.Append(wayPoint(strFormat("WP%02d", i), 50 + i * 0.01, 8, 1));
    for (int heightPx : {700, 120}) {
        SCOPED_TRACE(heightPx);
        CWayView view(&route);
        view.SetDocuments(documents());
        const auto pages = printPages(view, heightPx);
        ASSERT_GT(pages.size(), 1u);
        std::vector<std::string> names;
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_NE(find(pages[p], "Datei: Demo.way"), nullptr);
            EXPECT_NE(find(pages[p], "Breitengrad"), nullptr);
            // Each page repeats the file line and the headings, and ends with its own page number.
            EXPECT_NE(find(pages[p], strFormat("Seite %zu", p + 1)), nullptr);
            for (const Drawn& d : pages[p])
                if (d.text.rfind("WP", 0) == 0) names.push_back(d.text);
        }
        ASSERT_EQ(names.size(), 40u);
        // Across all pages, each waypoint appears exactly once and in route order.
        for (int i = 0; i < 40; ++i) EXPECT_EQ(names[static_cast<size_t>(i)], strFormat("WP%02d", i));
        // A page shorter than its headings still moves on by one waypoint.
        if (heightPx == 120) {
            // At 120 px, every page holds exactly one waypoint, so 40 waypoints need 40 pages.
            EXPECT_EQ(pages.size(), 40u);
        }
    }
}

// ---- location list -----------------------------------------------------------------------------

class LocViewTest : public ::testing::Test {
protected:
    CDimDoc units;
    CLocDoc locations;

    // The header shows only the file's stem from this path, as "Ortsdaten: Germany".
    LocViewTest() { locations.SetPathName("/tmp/regions/Germany.krd"); }
    ViewDocuments documents() {
        ViewDocuments d;
        d.units = &units;
        return d;
    }
    static CLocation location(const std::string& name, const std::string& ident, int type, double lat, double lon) {
        CLocation loc(name, 0, LOC_MIN_1000);
        loc.SetIdent(ident);
        loc.SetType(type);
        loc.Set(lat, lon);
        return loc;
    }
};

TEST_F(LocViewTest, RowsOfAirportsAndNdbs) {
    // 30.5 minutes print as "50 30.50" in decimal minutes and as "50 30 30" in seconds.
    CLocation airport = location("Egelsbach", "EDFE", WP_AIRPORT, 50 + 30.5 / 60.0, 8.5);
    airport.SetVariation(-2);
    // 1500 ft prints as 457 in metres, truncated from 457.2.
    airport.SetElevation(1500);
    airport.SetElevationUnit(DIM_FEET);
    airport.SetRunwayLength(800);
    airport.SetRunwayUnit(DIM_METER);
    airport.SetUnpaved(true);
    // The height difference follows the altitude unit: 30 ft shows as 9 in metres. The runway
    // length stays at 800 in both cases.
    airport.SetHeightDifference(30);
    airport.SetSlopeUnit(DIM_FEET);
    airport.SetDirectionOrRange(9);  // a runway direction, never shown as a range
    airport.SetFrequency(118.5);
    locations.Add(airport);
    CLocation below = location("Tiefland", "", WP_AIRPORT, -33.5, -70.25);
    below.SetElevation(-5);  // -1.524 m: rounds to -2, not -1
    below.SetElevationUnit(DIM_FEET);
    below.SetMinHeightCode(4);
    locations.Add(below);
    CLocation ndb = location("Charlie", "CHA", WP_NDB, 50, 8);
    // The NDB frequency prints with three decimals, and its 25 NM range appears in the Reichw.
    // column.
    ndb.SetFrequency(400);
    ndb.SetDirectionOrRange(25);
    ndb.SetRangeUnit(DIM_NM);
    ndb.SetMinHeightCode(1);
    locations.Add(ndb);

    struct Case {
        int list;
        int positionFormat;
        int altitudeUnit;
        std::vector<Texts> rows;
    };
    const Case cases[] = {
        {TypeToListPos(WP_AIRPORT), 1, DIM_METER,
         {{"Egelsbach", "EDFE", "50 30.50", "N", "8 30.00", "E", "  457", "  2", "W", "118.500", "800", "x", "9",
           "O", "A"},
          {"Tiefland", "33 30.00", "S", "70 15.00", "W", "   -2", "  0", "E", "S", "A"}}},
        {TypeToListPos(WP_AIRPORT), 0, DIM_FEET,
         {{"Egelsbach", "EDFE", "50 30 30", "N", "8 30 00", "E", " 1500", "  2", "W", "118.500", "800", "x", "30",
           "O", "A"},
          {"Tiefland", "33 30 00", "S", "70 15 00", "W", "   -5", "  0", "E", "S", "A"}}},
        {TypeToListPos(WP_NDB), 0, DIM_FEET,
         {{"Charlie", "CHA", "50 00 00", "N", "8 00 00", "E", "  0", "E", "400.000", "25", "L", "N"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << "/" << c.positionFormat);
        units.m_nPositionFormat = c.positionFormat;
        units.m_nAltitude = static_cast<int16_t>(c.altitudeUnit);
        // Chooses which type's list the view draws. Only rows of that type appear.
        locations.SetShownList(c.list);
        CLocView view(&locations);
        view.SetDocuments(documents());
        RecordingCanvas canvas;
        drawScreen(view, canvas);
        // Each expected row is compared whole, so an extra or missing cell fails the test.
        for (const Texts& row : c.rows) EXPECT_EQ(rowOf(canvas, row.front()), row);
        EXPECT_EQ(rowOf(canvas, "Ort"), (Texts{"Ort", "Kennung", "Breitengrad", "Längengrad", "Höhe", "Var", "Freq",
                                              "Reichw.", "Bahn", "Gras", "Diff", "Gel.", "Cat."}));
    }
}

TEST_F(LocViewTest, NameColumnFitsTheListShown) {
    locations.Add(location("Ab", "", WP_AIRPORT, 50, 8));
    locations.Add(location("Ein langer NDB-Name", "LNG", WP_NDB, 50, 8));
    // The width of the name column is measured as the gap between the x positions of columns 1 and
    // 2.
    auto identX = [&](int list) {
        locations.SetShownList(list);
        CLocView view(&locations);
        view.SetDocuments(documents());
        RecordingCanvas canvas;
        drawScreen(view, canvas);
        return view.ColumnX(2) - view.ColumnX(1);
    };
    const int airports = identX(TypeToListPos(WP_AIRPORT));
    const int ndbs = identX(TypeToListPos(WP_NDB));
    EXPECT_GT(ndbs, airports);
    // An empty list gives the name column the width of "Ort".
    locations.Add(location("Ort", "", WP_REPORT, 50, 8));
    EXPECT_EQ(identX(TypeToListPos(WP_VOR)), identX(TypeToListPos(WP_REPORT)));
}

TEST_F(LocViewTest, EveryPrintedPageHasTheRegionAndAFooter) {
    {
        locations.Add(location("Einzig", "", WP_AIRPORT, 50, 8));
        CLocView view(&locations);
        view.SetDocuments(documents());
        // A single airport on a tall page fits on one page, which still gets the region header and
        // the footer.
        const auto pages = printPages(view, 2000);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NE(find(pages[0], "Ortsdaten: Germany"), nullptr);
        EXPECT_NE(find(pages[0], "Seite 1"), nullptr);
    }
    for (int i = 0; i < 60; ++i) locations.Add(location(strFormat("Platz %02d", i), "", WP_AIRPORT, 50, 8));
    CLocView view(&locations);
    view.SetDocuments(documents());
    const auto pages = printPages(view, 1000);
    ASSERT_GT(pages.size(), 2u);
    std::vector<std::string> names;
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_NE(find(pages[p], "Ortsdaten: Germany"), nullptr);
        EXPECT_NE(find(pages[p], "Kennung"), nullptr);
        EXPECT_NE(find(pages[p], strFormat("Seite %zu", p + 1)), nullptr);
        for (const Drawn& d : pages[p])
            if (d.text.rfind("Platz ", 0) == 0 || d.text == "Einzig") names.push_back(d.text);
    }
    // The 61 names must all be printed once. "Einzig" sorts before every "Platz nn", so the names
    // also stay in ascending order across pages.
    ASSERT_EQ(names.size(), 61u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// ---- aircraft ----------------------------------------------------------------------------------

class PlaneViewTest : public ::testing::Test {
protected:
    CDimDoc units;
    CCalcDoc presets;
    CPlane plane = fixturePlane();

    // The fixture's speeds, flows, masses and arms are kept. Only rates, distances, flight plan
    // data, CG limits and cost are set here.
    PlaneViewTest() {
        presets.SetFlightDate(21, 3, 2025);
        plane.m_fClimbRate = 700;
        plane.m_fDescentRate = -500;
        plane.m_TakeOff.m_fMass = {1100, 900};
        plane.m_TakeOff.m_fRoll = {300, 1};
        plane.m_TakeOff.m_fObstacle = {500, 1};  // not given at minimum mass
        plane.m_Landing.m_fMass = {1100, 900};
        // A first slot of 1 leaves the maximum-mass landing roll empty in the table.
        plane.m_Landing.m_fRoll = {1, 180};
        plane.m_Landing.m_fObstacle = {400, 350};
        plane.m_FlightPlan.m_strIdent = "DETST";
        plane.m_FlightPlan.m_strType = "C172";
        plane.m_FlightPlan.m_strEquipment = "SDFGY";
        plane.m_FlightPlan.m_nTransponder = 4;
        plane.m_FlightPlan.m_bRadioVhf = 1;
        plane.m_FlightPlan.m_bBeacon = 1;
        plane.m_fCgMass = {1100, 900};
        plane.m_fCgForward = {0.9f, 0.85f};
        // The aft limit at minimum mass is unset, so the Minimal row shows only the forward limit.
        plane.m_fCgAft = {1.2f, ArmMarker(plane.m_nCgArmUnit)};
        plane.m_nCost = 180;
    }
    ViewDocuments documents() {
        ViewDocuments d;
        d.units = &units;
        d.presets = &presets;
        return d;
    }
    void draw(RecordingCanvas& canvas) {
        CPlaneView view(&plane);
        view.SetDocuments(documents());
        drawScreen(view, canvas);
    }
};

TEST_F(PlaneViewTest, SheetRowsInTheAircraftAndUserUnits) {
    // In feet, 300 m is 984 ft, 500 m is 1640 ft, 180 m is 591 ft, 350 m is 1148 ft and 400 m is
    // 1312 ft.
    units.m_nRunway = DIM_FEET;
    RecordingCanvas canvas;
    draw(canvas);
    EXPECT_TRUE(canvas.HasText("Flugzeug: D-ETST"));
    EXPECT_TRUE(canvas.HasText("Datum: 21.03.2025"));
    // Each phase row shows speed, flow and rate. The cruise rate is 0 and the descent rate prints
    // negative.
    EXPECT_EQ(rowOf(canvas, "Steigflug"), (Texts{"Steigflug", "  70", "  40", " 700"}));
    EXPECT_EQ(rowOf(canvas, "Reiseflug"), (Texts{"Reiseflug", " 100", "  30", "   0"}));
    EXPECT_EQ(rowOf(canvas, "Sinkflug"), (Texts{"Sinkflug", " 110", "  20", "-500"}));
    EXPECT_EQ(rowOf(canvas, "Geschwindigkeit").back(), "Steigrate");
    EXPECT_EQ(rowOf(canvas, "kt"), (Texts{"kt", "Liter/h", "ft/min"}));
    EXPECT_EQ(rowOf(canvas, "Ausrüstung"), (Texts{"Ausrüstung", "SDFGY / C"}));
    EXPECT_EQ(rowOf(canvas, "Notfunkfrequenz"), (Texts{"Notfunkfrequenz", "VHF ELBA"}));
    EXPECT_EQ(rowOf(canvas, "Wirbelschleppenkategorie"), (Texts{"Wirbelschleppenkategorie", "L"}));
    // Runway unit ft: the obstacle of 15 m is 49 ft, distances in ft.
    EXPECT_EQ(rowOf(canvas, "Masse").back(), "Strecke über 49 ft");
    EXPECT_EQ(rowOf(canvas, "Start, Maximal"), (Texts{"Start, Maximal", " 1100", "  984", " 1640"}));
    // With both take-off distances unset at minimum mass, the row is not drawn at all.
    EXPECT_TRUE(rowOf(canvas, "Start, Minimal").empty());
    // A landing ground roll that is not given leaves its cell empty.
    EXPECT_EQ(rowOf(canvas, "Landung, Maximal"), (Texts{"Landung, Maximal", " 1100", " 1312"}));
    EXPECT_EQ(rowOf(canvas, "Landung, Minimal"), (Texts{"Landung, Minimal", "  900", "  591", " 1148"}));
    EXPECT_EQ(rowOf(canvas, "Sitzreihe"), (Texts{"Sitzreihe", " 0.90"}));
    EXPECT_EQ(rowOf(canvas, "Gepäckabteil"), (Texts{"Gepäckabteil", " 2.40"}));
    EXPECT_TRUE(canvas.HasText("Treibstofftanks"));
    EXPECT_EQ(rowOf(canvas, "Ausfliegbar"), (Texts{"Ausfliegbar", " 150"}));
    EXPECT_EQ(rowOf(canvas, "Maximal"), (Texts{"Maximal", " 1100", " 0.90", " 1.20"}));
    EXPECT_EQ(rowOf(canvas, "Minimal"), (Texts{"Minimal", "  900", " 0.85"}));
    EXPECT_TRUE(canvas.HasText("Leermasse mit nichtausfliegbarem Kraftstoff und Öl:  700 kg"));
    EXPECT_TRUE(canvas.HasText("Leermoment mit nichtausfliegbarem Kraftstoff und Öl:  700 mkg"));
    EXPECT_TRUE(canvas.HasText("Betriebskosten pro Stunde:   180"));
}

TEST_F(PlaneViewTest, NoTankSectionWithoutTanksAndNothingWithoutAnAircraft) {
    // With no tanks, the tank section disappears. The NaN flow prints as a dash rather than as a
    // number.
    plane.m_nTanks = 0;
    plane.m_fCruiseFlow = std::numeric_limits<float>::quiet_NaN();  // a damaged record
    RecordingCanvas canvas;
    draw(canvas);
    EXPECT_EQ(rowOf(canvas, "Reiseflug"), (Texts{"Reiseflug", " 100", "   –", "   0"}));
    EXPECT_FALSE(canvas.HasText("Treibstofftanks"));
    EXPECT_TRUE(canvas.HasText("Grenzwerte zur Schwerpunktlage"));
    // The runway unit is left at metres, so the obstacle heading keeps 15 m.
    EXPECT_TRUE(canvas.HasText("Strecke über 15 m"));

    // A view without an aircraft draws no text at all.
    CPlaneView none;
    none.SetDocuments(documents());
    RecordingCanvas empty;
    drawScreen(none, empty);
    EXPECT_TRUE(empty.Texts().empty());
}

TEST_F(PlaneViewTest, PrintedSectionsStayWholeAcrossPages) {
    CPlaneView view(&plane);
    view.SetDocuments(documents());
    // A 900 px page forces the six sections onto more than two pages.
    const auto pages = printPages(view, 900);
    ASSERT_GT(pages.size(), 2u);
    const std::vector<std::string> titles = {"Geschwindigkeiten/Treibstoffverbrauch", "Angaben zum Flugplan",
                                             "Start und Landung", "Hebelarme (m)", "Treibstofftanks",
                                             "Grenzwerte zur Schwerpunktlage"};
    std::vector<std::string> seen;
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_NE(find(pages[p], strFormat("Seite %zu", p + 1)), nullptr);
        for (const Drawn& d : pages[p]) {
            if (std::find(titles.begin(), titles.end(), d.text) != titles.end()) seen.push_back(d.text);
            // A section's last row is on the same page as its title.
            if (d.text == "Sinkflug") {
                EXPECT_NE(find(pages[p], "Geschwindigkeiten/Treibstoffverbrauch"), nullptr);
            }
        }
    }
    EXPECT_EQ(seen, titles);
}

}  // namespace
