/*
 * Builds a fuel sheet from a two-aerodrome route, a test aircraft and the weather, load, unit and
 * preset documents. The route's aerodromes lie one degree of longitude apart. BuildFuelSheet
 * produces the sheet and FuelSheetText flattens it into lines, which the tests search by exact
 * match, by substring or by position. Each test changes one input, such as the aircraft, fuel
 * flow, arms, envelope, runway, alternates or units, and checks which sections and messages
 * appear. CFuelView is then driven through print and screen passes on a RecordingCanvas.
 * CComputationWarnings is checked to show its prompts once per announced change.
 */
#include "views/fuel_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "platform/numtext.h"
#include "platform/recording_canvas.h"
#include "platform/scripted_prompt.h"
#include "route/route_warnings.h"
#include "route/way_doc.h"
#include "support/plane_fixtures.h"
#include "views/fuel_view.h"

namespace {

// An aerodrome at sea level with an 800 m paved runway unless told otherwise.
CWayPoint aerodrome(const std::string& name, const std::string& ident, double lat, double lon,
                    int elevationFt = 0, int runwayM = 800) {
    // Passing NOVALUE_ALTITUDE skips the elevation, which is what the missing-elevation tests rely
    // on to get the "Höhe des Startplatzes fehlt" message.
    CLocation loc(name, 0, LOC_MIN_1000);
    loc.SetIdent(ident);
    loc.Set(lat, lon);
    if (elevationFt != NOVALUE_ALTITUDE) {
        loc.SetElevation(elevationFt);
        loc.SetElevationUnit(DIM_FEET);
    }
    loc.SetRunwayLength(runwayM);
    loc.SetRunwayUnit(DIM_METER);
    CWayPoint wp(loc);
    // Every aerodrome gets the same planned altitude, so the route's legs differ only by position.
    wp.SetPlannedAltitude(3000);
    wp.SetAltitudeUnit(DIM_FEET);
    return wp;
}

// 100 kt, 30 l/h in every phase, one seat row, one baggage compartment and
// one 150 l tank, all with arms; CG limits 0.8 to 1.2 m; table distances
// 300/500 m for take-off and 200/400 m for landing.
CPlane fuelPlane() {
    // The shared fixture is overridden only where the worked numbers depend on it. With the same
    // flow in all three phases, the fuel burned depends on time alone: 30 l/h is 0.5 l per minute.
    CPlane p = fixturePlane();
    p.m_strName = "D-EFUE";
    p.m_fClimbSpeed = p.m_fDescentSpeed = 100;
    p.m_fCruiseFlow = p.m_fClimbFlow = p.m_fDescentFlow = 30;
    p.m_fClimbRate = 500;
    p.m_fDescentRate = -500;
    p.m_fCgMass = {1100, 900};
    p.m_fCgForward = {0.8f, 0.8f};
    p.m_fCgAft = {1.2f, 1.2f};
    // Only the maximum-mass table values matter here. At sea level in the standard atmosphere the
    // sheet is expected to print 300/500 m and 200/400 m unchanged for the loaded mass of 963 kg.
    p.m_TakeOff.m_fMass = {1100, -1};
    p.m_TakeOff.m_fRoll = {300, 1};
    p.m_TakeOff.m_fObstacle = {500, 1};
    p.m_Landing.m_fMass = {1100, -1};
    p.m_Landing.m_fRoll = {200, 1};
    p.m_Landing.m_fObstacle = {400, 1};
    // The cost per hour drives the Flugkosten lines: 47 minutes give 120 × 47 / 60 = 94.00 and 57
    // minutes give 114.00.
    p.m_nCost = 120;
    return p;
}

// Each test gets fresh documents. The route is wired to the prompt, units, presets and weather
// before anything is appended. STRT at 0,0 and ZIEL at 0,1 give the 60 NM leg the sheet reports.
class FuelSheetTest : public ::testing::Test {
protected:
    ScriptedPrompt prompt;
    CDimDoc units;
    CMetDoc met;
    CLoadDoc load;
    CCalcDoc presets;
    // A copy of the fixture plane, so a test may edit its fields before calling text().
    CPlane plane = fuelPlane();
    CWayDoc route;

    FuelSheetTest() {
        route.SetPrompt(prompt);
        route.SetUnits(units);
        route.SetPresets(presets);
        route.SetWeather(&met);
        // The flight date feeds the header line and the sunrise and sunset lines.
        presets.SetFlightDate(21, 3, 2025);
        route.SetTitle("Test.way");
        route.Append(aerodrome("Start", "STRT", 0, 0));
        route.Append(aerodrome("Ziel", "ZIEL", 0, 1));
    }

    // Bundles pointers to the fixture's own documents for the views. The result must not outlive
    // the fixture.
    ViewDocuments documents() {
        ViewDocuments d;
        d.prompt = &prompt;
        d.units = &units;
        d.presets = &presets;
        d.weather = &met;
        d.load = &load;
        return d;
    }
    // Builds a new sheet from the current state on every call, so edits to the plane, route, load
    // or units made before the call are reflected.
    std::vector<std::string> text(const CPlane* p) {
        return FuelSheetText(BuildFuelSheet(route, p, met, load, units, presets));
    }
    std::vector<std::string> text() { return text(&plane); }
};

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Returns lines.size() when nothing matches, so callers assert against the size before reading
// lines at an offset.
size_t indexOf(const std::vector<std::string>& lines, const std::string& part) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return i;
    return lines.size();
}

// Matches are plain substrings in either spelling, so any word containing one of them would also
// fail the check.
void expectNoBadNumbers(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        for (const char* bad : {"nan", "inf", "NaN", "INF"}) EXPECT_EQ(l.find(bad), std::string::npos) << l;
}

// ---- the whole sheet ---------------------------------------------------------------------------

TEST_F(FuelSheetTest, EverySectionInOrderWithTheWorkedReserves) {
    const std::vector<std::string> t = text();
    EXPECT_EQ(t[0], "Datei: Test.way   Flugzeug: D-EFUE   Datum: 21.03.2025");

    // Weight and balance: 700 + 150 + 5 kg and a full tank of 154 l.
    EXPECT_TRUE(has(t, "Zuladung in (kg):  Position 1  Position 2  Position 3  Position 4  Position 5"));
    EXPECT_TRUE(has(t, "Sitzreihe                 150           0           0           0           0"));
    // The tank holds 154 l at 100%, but only 150 l of it is usable, as the next line shows.
    EXPECT_TRUE(has(t, "Zulässige Auslastung Tank 1: 100% oder 154.0 Liter"));
    EXPECT_TRUE(has(t, "Ausfliegbare Kraftstoffmenge: 150.0 Liter"));
    EXPECT_TRUE(contains(t, "Masse =  963 kg  Moment = "));
    EXPECT_TRUE(contains(t, "Min: 0.80 m  ["));
    EXPECT_TRUE(contains(t, "]  Max: 1.20 m"));
    EXPECT_TRUE(contains(t, "Schwerpunkt: "));

    // 30 l/h with 10 min taxi, 10 min approach and 30 min reserve: 5 + 5 l and 15 l.
    EXPECT_TRUE(has(t, "Vorgesehen für:              Zeit [min]  Vol. [Liter]"));
    // 20 minutes at 30 l/h give 10.0 l. The next line works the same way: 30 minutes give 15.0 l.
    EXPECT_TRUE(has(t, "Rollen, An- und Abflug               20          10.0"));
    EXPECT_TRUE(has(t, "Sicherheits-Reserve                  30          15.0"));
    // The usable 150 l last 300 minutes at 30 l/h. Subtracting the 30-minute reserve leaves 270
    // minutes, which is 135.0 l.
    EXPECT_TRUE(has(t, "Sicher (Gesamt - 30 min)            270         135.0"));

    // At sea level in the standard atmosphere the table distances hold.
    const size_t takeOff = indexOf(t, "In Start (STRT): ");
    // Guards the three lines read after the heading of the take-off aerodrome.
    ASSERT_LT(takeOff + 3, t.size());
    EXPECT_EQ(t[takeOff + 1], "Startrollstrecke:  300 m, Startstrecke (über 15 m):  500 m von  800 m");
    EXPECT_EQ(t[takeOff + 2], "Bedingungen:  963 kg,     0 ft ( 0 ft),  15 Grad C, 1013 hPa");
    // rfind with position 0 is a prefix test. Sunrise is checked only down to the tens of minutes.
    EXPECT_EQ(t[takeOff + 3].rfind("Sonnenaufgang: 06:0", 0), 0u) << t[takeOff + 3];
    const size_t landing = indexOf(t, "In Ziel (ZIEL): ");
    EXPECT_EQ(t[landing + 1], "Landerollstrecke:  200 m, Landestrecke (über 15 m):  400 m von  800 m");
    EXPECT_EQ(t[landing + 3].rfind("Sonnenaufgang: ", 0), 0u);

    // 60 NM at 100 kt take 37 minutes; 120 per hour for 37 + 10 and 37 + 20 minutes.
    EXPECT_TRUE(has(t, "60 NM Flugstrecke:                   37          18.5"));
    EXPECT_TRUE(has(t, "Incl. An- und Abflug:          47 Minuten     94.00"));
    EXPECT_TRUE(has(t, "Incl. Rollen, An- und Abflug:  57 Minuten    114.00"));
    EXPECT_FALSE(contains(t, "A c h t u n g"));

    // A missing title yields t.size(), which would break either the sorted order or the check on
    // the last entry. Together, the two checks prove that every title is present and in order.
    const std::vector<size_t> order{indexOf(t, "Masse und Schwerpunkt"), indexOf(t, "Treibstoffverbrauch"),
                                    indexOf(t, "Start und Landung"), indexOf(t, "Flugkosten")};
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_LT(order.back(), t.size());
    expectNoBadNumbers(t);
}

TEST_F(FuelSheetTest, AlternatesGetAFuelRowAndALandingWithoutSunTimes) {
    // Alternates count only once this route option is on.
    route.SetOption(RTE_ALTERNATES, true);
    route.SetAlternate(1, aerodrome("Ausweich", "AUSW", 0.5, 1));
    route.SetAlternate(2, aerodrome("Zweiter", "ZW", 1, 1));  // ident too short: the name stands
    const std::vector<std::string> t = text();
    // Half a degree of latitude is 30 NM. So AUSW is measured from ZIEL, and Zweiter, at latitude
    // 1, is measured from AUSW.
    EXPECT_TRUE(contains(t, "30 NM zum Ausweichflugplatz AUSW:"));
    EXPECT_TRUE(contains(t, "30 NM zum Ausweichflugplatz Zweiter:"));
    const size_t alternate = indexOf(t, "In Ausweich (AUSW): ");
    ASSERT_LT(alternate + 2, t.size());
    // An alternate gets a landing but no sun line: the heading of the next aerodrome follows three
    // lines after its own.
    EXPECT_EQ(t[alternate + 1].rfind("Landerollstrecke:", 0), 0u);
    EXPECT_EQ(t[alternate + 3], "In Zweiter (ZW): ");
}

TEST_F(FuelSheetTest, PreferredUnitsAndTimesInHoursWithMetres) {
    // Four display units are switched at once: mass in pounds, fuel in US gallons, runway in feet
    // and distance in metres.
    units.m_nMass = DIM_POUNDS;
    units.m_nFuel = DIM_USGAL;
    units.m_nRunway = DIM_FEET;
    units.m_nDistance = DIM_METER;
    const std::vector<std::string> t = text();
    EXPECT_TRUE(has(t, "Zuladung in (lbs):  Position 1  Position 2  Position 3  Position 4  Position 5"));
    EXPECT_TRUE(contains(t, "Vol. [US Gall.]"));
    // With distance in metres, times print as hours and minutes. The reserve of 15 l is 15 / 3.785
    // ≈ 4.0 US gallons.
    EXPECT_TRUE(has(t, "Sicherheits-Reserve                0:30              4.0"));
    // 15 m is 49 ft, 500 m is 1640 ft, and 800 m is 2624.7 ft, which shows as 2624.
    EXPECT_TRUE(contains(t, "Startstrecke (über 49 ft): 1640 ft von 2624 ft"));
}

// ---- what is missing ---------------------------------------------------------------------------

TEST_F(FuelSheetTest, WithoutAnAircraftOnlyTheHeader) {
    // With no aircraft, the header line ends after the aircraft field with no date, and no section
    // is built.
    const FuelSheet sheet = BuildFuelSheet(route, nullptr, met, load, units, presets);
    EXPECT_EQ(sheet.fileLine, "Datei: Test.way   Flugzeug: Fehlt");
    EXPECT_TRUE(sheet.sections.empty());
}

TEST_F(FuelSheetTest, WithoutFuelFlowWeightAndBalanceAndTheMessageOnly) {
    // Zero cruise flow keeps weight and balance but drops every section that needs fuel.
    plane.m_fCruiseFlow = 0;
    const std::vector<std::string> t = text();
    EXPECT_TRUE(has(t, "Kein Kraftstoff-Verbrauch!"));
    EXPECT_TRUE(contains(t, "Masse = "));
    for (const char* absent : {"Treibstoffverbrauch", "Start und Landung", "Flugkosten"})
        EXPECT_FALSE(contains(t, absent)) << absent;
    expectNoBadNumbers(t);
}

TEST_F(FuelSheetTest, MissingArmsShowTheLoadTableAndEveryMessage) {
    // With the seat and tank arms set to ArmMarker, the load table still shows and names the first
    // seat row and the first tank. The mass line, the no-fuel message and the later sections are
    // all absent.
    plane.m_fSeatArm[0] = ArmMarker(DIM_METER);
    plane.m_fTankArm[0] = ArmMarker(DIM_METER);
    const std::vector<std::string> t = text();
    EXPECT_TRUE(contains(t, "Zuladung in (kg):"));
    EXPECT_TRUE(contains(t, "1. Sitzreihe"));
    EXPECT_TRUE(contains(t, "1. Tank"));
    for (const char* absent : {"Masse = ", "Kein Kraftstoff", "Treibstoffverbrauch", "Flugkosten"})
        EXPECT_FALSE(contains(t, absent)) << absent;
}

TEST_F(FuelSheetTest, EmptyEnvelopeDrawsNoScaleAndNoBadNumbers) {
    // The envelope is emptied and the mass, moment and loads are zeroed. Any ratio over these
    // values could then divide by zero, so the test checks that no CG scale is drawn and that no
    // nan or inf reaches the text.
    plane.m_fCgMass = {-1, -1};
    plane.m_fCgForward = {ArmMarker(DIM_METER), ArmMarker(DIM_METER)};
    plane.m_fCgAft = {ArmMarker(DIM_METER), ArmMarker(DIM_METER)};
    plane.m_fEmptyMass = 0;
    plane.m_fEmptyMoment = 0;
    load.SetValues(LoadValues{DIM_KG, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0}});
    const std::vector<std::string> t = text();
    EXPECT_FALSE(contains(t, "Min: "));
    EXPECT_TRUE(contains(t, "Masse =    0 kg"));
    expectNoBadNumbers(t);
}

TEST_F(FuelSheetTest, MissingElevationAndShortRunwayAreReported) {
    route.DeleteContents();
    // STRT has no elevation. ZIEL's 300 m runway is shorter than the 400 m landing distance.
    route.Append(aerodrome("Start", "STRT", 0, 0, NOVALUE_ALTITUDE));
    route.Append(aerodrome("Ziel", "ZIEL", 0, 1, 0, 300));
    const std::vector<std::string> t = text();
    const size_t takeOff = indexOf(t, "In Start (STRT): ");
    ASSERT_LT(takeOff + 2, t.size());
    EXPECT_EQ(t[takeOff + 1], "Höhe des Startplatzes fehlt");
    // A missing elevation prints as a dash in the conditions line, while the pressure altitude
    // stays 0 ft.
    EXPECT_EQ(t[takeOff + 2], "Bedingungen:  963 kg,     – ft ( 0 ft),  15 Grad C, 1013 hPa");
    const size_t warning = indexOf(t, "A c h t u n g :");
    ASSERT_LT(warning, t.size());
    EXPECT_TRUE(has(t, "Höhe des Startplatzes fehlt"));
    EXPECT_TRUE(has(t, "Landebahn ist zu kurz"));
    EXPECT_TRUE(has(t, "Startbahn ist zu kurz"));
}

// ---- the view ----------------------------------------------------------------------------------

TEST_F(FuelSheetTest, PrintedSectionsThatDoNotFitStartANewPage) {
    // The view is printed on a short page so that sections must break across pages.
    CFuelView view(&route);
    view.SetDocuments(documents());
    view.SetPlane(&plane);
    DeviceInfo device = RecordingCanvas::DefaultDevice();
    device.printing = true;
    device.pageHeightPx = 900;  // a page of about 9 cm: room for little more than one section
    RecordingCanvas canvas(device);
    // The page count is read only after OnPreparePrinting and OnPrepareDC, following the print
    // sequence.
    view.OnPreparePrinting();
    view.OnPrepareDC(canvas);
    const int pages = view.GetPageCount();
    ASSERT_GE(pages, 3);

    std::vector<std::string> titles;
    for (int page = 1; page <= pages; ++page) {
        // The log is cleared for each page so that it holds only that page's drawing. Titles are
        // matched with their quotes, so only a whole drawn text counts.
        canvas.ClearLog();
        view.PreparePrintPage(canvas);
        view.OnPrint(canvas, page);
        for (const std::string& line : canvas.Log())
            for (const char* title :
                 {"Masse und Schwerpunkt", "Treibstoffverbrauch", "Start und Landung", "Flugkosten"})
                if (line.find(std::string("'") + title + "'") != std::string::npos) titles.push_back(title);
        // Every printed page must carry its own "Seite n" footer.
        EXPECT_TRUE(std::any_of(canvas.Log().begin(), canvas.Log().end(), [&](const std::string& l) {
            return l.find(strFormat("'Seite %d'", page)) != std::string::npos;
        }));
    }
    // Each section once, whole, in order.
    EXPECT_EQ(titles, (std::vector<std::string>{"Masse und Schwerpunkt", "Treibstoffverbrauch",
                                                "Start und Landung", "Flugkosten"}));
}

TEST_F(FuelSheetTest, ScreenDrawsTheScaleInRedAndGreenWithTheCgMark) {
    CFuelView view(&route);
    view.SetDocuments(documents());
    view.SetPlane(&plane);
    RecordingCanvas canvas;
    // The log is cleared after measuring, so that only OnDraw's output is inspected.
    view.MeasureForScreen(canvas);
    canvas.ClearLog();
    view.OnPrepareDC(canvas);
    view.OnDraw(canvas);
    // Matches only line records that carry the given colour tag.
    auto drawnWith = [&](const std::string& colour) {
        return std::any_of(canvas.Log().begin(), canvas.Log().end(), [&](const std::string& l) {
            return l.rfind("line ", 0) == 0 && l.find(colour) != std::string::npos;
        });
    };
    EXPECT_TRUE(drawnWith("/0000FF"));
    EXPECT_TRUE(drawnWith("/00A000"));
    EXPECT_GT(view.GetExtentHeight(), 0);
    // The CG mark must fall inside the scale, past its start.
    EXPECT_GT(view.Sheet().scale.Position(view.Sheet().scale.cg), 0.0);
}

// ---- the warnings of the main window -------------------------------------------------------------

TEST_F(FuelSheetTest, WarningsShowOncePerChange) {
    // Sets up the same short-runway, missing-elevation route as above. The modified flag is taken
    // afterwards, to show later that Show leaves it unchanged.
    route.DeleteContents();
    route.Append(aerodrome("Start", "STRT", 0, 0, NOVALUE_ALTITUDE));
    route.Append(aerodrome("Ziel", "ZIEL", 0, 1, 0, 300));
    const bool modified = route.IsModified();
    CComputationWarnings warnings;
    // Show returns how many prompts it raised. ScriptedPrompt records their texts.
    EXPECT_EQ(warnings.Show(&route, &plane, met, load, prompt), 2);
    // The take-off runway is not reported while the elevation is missing.
    EXPECT_EQ(prompt.Texts(),
              (std::vector<std::string>{"Höhe des Startplatzes fehlt", "Landebahn ist zu kurz"}));
    // With no change announced, the same warnings are not repeated.
    EXPECT_EQ(warnings.Show(&route, &plane, met, load, prompt), 0);
    // Changed re-arms the warnings, so the next Show repeats both.
    warnings.Changed();
    EXPECT_EQ(warnings.Show(&route, &plane, met, load, prompt), 2);
    // Without an aircraft, no warning is shown.
    EXPECT_EQ(warnings.Show(&route, nullptr, met, load, prompt), 0);

    // Other warnings show even when no change was announced.
    plane.m_fBaggageArm[0] = ArmMarker(DIM_METER);
    // Only the new baggage warning appears. The runway warnings stay suppressed, because no change
    // was announced.
    EXPECT_EQ(warnings.Show(&route, &plane, met, load, prompt), 1);
    EXPECT_NE(prompt.Texts().back().find("Gepäck"), std::string::npos) << prompt.Texts().back();
    EXPECT_EQ(route.IsModified(), modified);
}

}  // namespace
