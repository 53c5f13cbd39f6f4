/*
 * Tests the course view, which lays out a flight log of the route's legs with totals and an
 * optional appendix, both for the screen and for paper, and also as a plain-text table. Drawing is
 * checked by reading back a RecordingCanvas log: textItems parses its "text" lines, and Drawing
 * looks up items by row y and by column edge, taking the edges from the view right after the pass.
 * The fixture connects route and view to shared unit, weather, load, preset and appendix
 * documents. screen() measures the view, clears the log, prepares and then draws. The printing
 * tests call OnPreparePrinting, OnPrepareDC, PreparePrintPage and OnPrint in that order.
 */
#include "views/course_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane.h"
#include "aircraft/sun_times.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "platform/numtext.h"
#include "platform/recording_canvas.h"
#include "platform/scripted_prompt.h"
#include "route/route_calc.h"
#include "route/way_doc.h"
#include "support/plane_fixtures.h"
#include "views/appendix_doc.h"

namespace {

// ---- reading back what was drawn -------------------------------------------------------------------

struct TextItem {
    int x = 0;
    int y = 0;
    char align = 'L';
    int weight = 400;
    std::string text;
};

// Each line has the form text x,y align valign h= w= a= followed by the quoted text. For example,
// text 10,20 R T h=40 w=700 a=0 '081' gives x 10, y 20, align R, weight 700 and text 081. Lines
// that do not fill all seven fields are skipped.
std::vector<TextItem> textItems(const RecordingCanvas& canvas) {
    std::vector<TextItem> items;
    for (const std::string& line : canvas.Log()) {
        if (line.rfind("text ", 0) != 0) continue;
        TextItem t;
        char align = 0, valign = 0;
        int h = 0, a = 0;
        if (std::sscanf(line.c_str(), "text %d,%d %c %c h=%d w=%d a=%d", &t.x, &t.y, &align, &valign, &h,
                        &t.weight, &a) != 7)
            continue;
        t.align = align;
        const size_t q = line.find('\'');
        // The text runs from after the first quote up to the last character, which is dropped as
        // the closing quote.
        t.text = line.substr(q + 1, line.size() - q - 2);
        items.push_back(t);
    }
    return items;
}

// Horizontal lines across the whole rule width, by pen style.
int rulesWithPen(const RecordingCanvas& canvas, const CTextViewTool& view, const std::string& pen) {
    // A full-width rule starts at the rule start X and ends at the rule end X + 1; only lines with
    // both end points and the given pen count.
    const std::string span = strFormat("line %d,", view.GetRuleStartX());
    int n = 0;
    for (const std::string& line : canvas.Log())
        if (line.rfind(span, 0) == 0 &&
            line.find(strFormat(" %d,", view.GetRuleEndX() + 1)) != std::string::npos &&
            line.find("pen=" + pen) != std::string::npos)
            ++n;
    return n;
}

// What a pass drew, with the column layout of that pass.
class Drawing {
public:
    // Edges are copied when the Drawing is made, so a later pass that moves the columns does not
    // change what an earlier Drawing reports.
    Drawing(const CCourseView& view, const RecordingCanvas& canvas) : items_(textItems(canvas)) {
        nameX_ = view.NameX();
        for (int c = 0; c < kCourseColumns; ++c) edges_[static_cast<size_t>(c)] = view.ColumnEdge(c);
    }

    const std::vector<TextItem>& Items() const { return items_; }
    bool Has(const std::string& text) const {
        return std::any_of(items_.begin(), items_.end(), [&](const TextItem& t) { return t.text == text; });
    }
    // The y of the row whose name column shows `label`; 1 when none does.
    int RowOf(const std::string& label) const {
        for (const TextItem& t : items_)
            if (t.x == nameX_ && t.align == 'L' && t.text == label) return t.y;
        return 1;
    }
    // The text right-aligned at a column's edge on the line at y.
    std::string Cell(int y, int column) const { return At(y, edges_[static_cast<size_t>(column)]); }
    // Only right-aligned text placed exactly at x counts, so a left-aligned name or a centred
    // heading at the same spot is ignored.
    std::string At(int y, int x) const {
        for (const TextItem& t : items_)
            if (t.y == y && t.x == x && t.align == 'R') return t.text;
        return std::string();
    }
    // Unlike At, any alignment matches, and the first item found is returned.
    const TextItem* Find(int y, int x) const {
        for (const TextItem& t : items_)
            if (t.y == y && t.x == x) return &t;
        return nullptr;
    }
    // The ys of lines that show something at the distance column but no name.
    std::vector<int> TotalRows() const {
        std::vector<int> rows;
        for (const TextItem& t : items_) {
            // Only right-aligned items at the distance edge are candidates for a total.
            if (t.x != edges_[kColDistance] || t.align != 'R') continue;
            const bool named = std::any_of(items_.begin(), items_.end(),
                                           [&](const TextItem& n) { return n.y == t.y && n.x == nameX_; });
            // Totals are figures (or the dash); the unit row shows a name.
            const bool figure =
                !t.text.empty() &&
                (t.text[0] == ' ' || std::isdigit(static_cast<unsigned char>(t.text[0])) || t.text == "–");
            // A blank-padded figure such as "   60" counts through its leading blank.
            if (!named && figure) rows.push_back(t.y);
        }
        return rows;
    }

private:
    std::vector<TextItem> items_;
    int nameX_ = 0;
    std::array<int, kCourseColumns> edges_{};
};

// ---- fixtures ---------------------------------------------------------------------------------------

CWayPoint wayPoint(const std::string& name, const std::string& ident, double lat, double lon, int32_t planned,
                   int variation = 0) {
    // With an empty ident the row label is the bare name, as RowOf("B") relies on; with an ident
    // it reads "Start (STRT)". The planned altitude is always in feet.
    CLocation loc(name, variation, LOC_MIN_1000);
    loc.SetIdent(ident);
    loc.Set(lat, lon);
    CWayPoint wp(loc);
    wp.SetPlannedAltitude(planned);
    wp.SetAltitudeUnit(DIM_FEET);
    return wp;
}

// The shared test aircraft under a name of its own.
CPlane viewPlane() {
    CPlane p = fixturePlane();
    p.m_strName = "D-EVIW";
    return p;
}

class CourseViewTest : public ::testing::Test {
protected:
    ScriptedPrompt prompt;
    CDimDoc units;
    CMetDoc met;
    CLoadDoc load;
    CCalcDoc presets;
    CAppendixDoc appendix;
    CPlane plane = viewPlane();
    CWayDoc route;
    // The view is built on the route, so every test sees the waypoints it appends there.
    CCourseView view{&route};

    CourseViewTest() {
        route.SetPrompt(prompt);
        route.SetUnits(units);
        route.SetPresets(presets);
        route.SetWeather(&met);
        ViewDocuments documents;
        documents.prompt = &prompt;
        documents.units = &units;
        documents.presets = &presets;
        documents.appendix = &appendix;
        documents.weather = &met;
        documents.load = &load;
        view.SetDocuments(documents);
        // A fixed flight date keeps the date line and the sunset time the same on every run.
        presets.SetFlightDate(21, 6, 2025);
        view.SetPlane(&plane);
        route.SetTitle("Test.way");
    }

    void allWinds(int direction, int speed) {
        // All four wind layers get the same wind, so every leg altitude meets that one wind.
        for (int layer = 0; layer < 4; ++layer) met.SetLayerWind(layer, direction, speed);
    }

    // The screen form, measured and drawn.
    Drawing screen(RecordingCanvas& canvas) {
        // Measuring writes to the canvas too, so the log is cleared before the draw that the
        // Drawing reads.
        view.MeasureForScreen(canvas);
        canvas.ClearLog();
        view.OnPrepareDC(canvas);
        // The view draws only after SetDrawing(true), which follows the preparation of the canvas.
        view.SetDrawing(true);
        view.OnDraw(canvas);
        return Drawing(view, canvas);
    }
};

// ---- the rows ---------------------------------------------------------------------------------------

TEST_F(CourseViewTest, ScreenRowShowsTheLegWindCorrectionAndVariation) {
    allWinds(360, 20);
    route.Append(wayPoint("Start", "STRT", 0, 0, 1000));
    route.Append(wayPoint("Ziel", "ZIEL", 0, 1, 3000, -3));
    RecordingCanvas canvas;
    const Drawing d = screen(canvas);

    EXPECT_TRUE(d.Has("Datei: Test.way   Flugzeug: D-EVIW"));
    EXPECT_TRUE(d.Has("Datum: 21.06.2025"));
    for (const char* heading : {"Ort", "W / S", "Luv", "Var", "Vg", "RWK", "Dist", "Höhe", "Krs", "Zeit"})
        EXPECT_TRUE(d.Has(heading)) << heading;
    // ETO is a column of the printed form only; the printed test finds it there.
    EXPECT_FALSE(d.Has("ETO"));

    const int start = d.RowOf("Start (STRT)");
    EXPECT_EQ(d.Cell(start, kColAltitude), " 1000");
    // The first row has no leg into it, so its distance cell stays empty.
    EXPECT_EQ(d.Cell(start, kColDistance), "");

    const int y = d.RowOf("Ziel (ZIEL)");
    ASSERT_NE(y, 1);
    EXPECT_EQ(d.Cell(y, kColWind), "360/20");
    EXPECT_EQ(d.Cell(y, kColWca), "-12");
    // A variation of -3 is drawn in two parts: its size, "  3", one gap left of the Var edge, and
    // the side letter "W" at the edge itself.
    EXPECT_EQ(d.At(y, view.ColumnEdge(kColVar) - view.ColumnGap()), "  3");
    EXPECT_EQ(d.Cell(y, kColVar), "W");
    EXPECT_EQ(d.Cell(y, kColGroundSpeed), " 98");
    EXPECT_EQ(d.Cell(y, kColCourse), "090");
    // One degree of longitude on the equator is 60 NM, and flying due east gives the course 090.
    EXPECT_EQ(d.Cell(y, kColDistance), "   60");
    EXPECT_EQ(d.Cell(y, kColAltitude), " 3000");
    EXPECT_EQ(d.Cell(y, kColHeading), "081");  // 093 magnetic, 12 degrees into the wind
    EXPECT_EQ(d.Find(y, view.ColumnEdge(kColHeading))->weight, 700);
    EXPECT_EQ(d.Cell(y, kColTime), "  37");  // floor(60 x 60 / 97.98 + 1)

    const std::vector<int> totals = d.TotalRows();
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(d.Cell(totals[0], kColDistance), "   60");
    // With a single leg the total equals that leg, and its time is written as h:mm:ss.
    EXPECT_EQ(d.Cell(totals[0], kColTime), "0:37:00");
}

struct TimeCase {
    // The distance unit under test, then the expected leg time, the leg distance and the total
    // time.
    int16_t distanceUnit;
    const char* legTime;
    const char* legDistance;
    const char* total;
};

class LegTime : public CourseViewTest, public ::testing::WithParamInterface<TimeCase> {};

// A leg of 30 NM at 120 kt: 16 whole minutes, or 15:00 when the distances
// are in metres.
TEST_P(LegTime, ThirtyMilesAtOneHundredTwentyKnots) {
    // Half a degree of latitude is 30 NM, which takes 15 minutes at 120 kt. The minute column
    // rounds that up to 16 (floor(15 + 1)), and the metre form shows minutes and seconds as 15:00.
    // In km, 30 NM is 55.56 and is shown as 56.
    const TimeCase& c = GetParam();
    units.m_nDistance = c.distanceUnit;
    plane.m_fCruiseSpeed = 120;
    route.Append(wayPoint("A", "", 0, 0, 1000));
    route.Append(wayPoint("B", "", 0.5, 0, 1000));
    RecordingCanvas canvas;
    const Drawing d = screen(canvas);
    const int y = d.RowOf("B");
    EXPECT_EQ(d.Cell(y, kColTime), c.legTime);
    EXPECT_EQ(d.Cell(y, kColDistance), c.legDistance);
    ASSERT_EQ(d.TotalRows().size(), 1u);
    EXPECT_EQ(d.Cell(d.TotalRows()[0], kColTime), c.total);
}

INSTANTIATE_TEST_SUITE_P(Units, LegTime,
                         ::testing::Values(TimeCase{DIM_NM, "  16", "   30", "0:16:00"},
                                           TimeCase{DIM_KM, "  16", "   56", "0:16:00"},
                                           TimeCase{DIM_METER, "15:00", "55560", "0:15:00"}));

TEST_F(CourseViewTest, RouteOfOneWaypointShowsItsAltitudeAndZeroTotals) {
    route.Append(wayPoint("Egelsbach", "EDFE", 49.96, 8.64, 500));
    RecordingCanvas canvas;
    const Drawing d = screen(canvas);
    const int y = d.RowOf("Egelsbach (EDFE)");
    EXPECT_EQ(d.Cell(y, kColAltitude), "  500");
    ASSERT_EQ(d.TotalRows().size(), 1u);
    EXPECT_EQ(d.Cell(d.TotalRows()[0], kColDistance), "    0");
    // A single waypoint draws no leg, but the totals row is still drawn, with zeros.
    EXPECT_EQ(d.Cell(d.TotalRows()[0], kColTime), "0:00:00");
}

TEST_F(CourseViewTest, RouteTotalAfterTheDestinationGrandTotalAfterTheAlternates) {
    route.Append(wayPoint("A", "", 50, 8, 1000));
    route.Append(wayPoint("B", "", 50, 9, 1000));
    route.SetOption(RTE_ALTERNATES, true);
    route.SetAlternate(1, wayPoint("C", "", 50, 10, 1000));
    route.SetAlternate(2, wayPoint("D", "", 51, 10, 1000));
    RecordingCanvas canvas;
    const Drawing d = screen(canvas);
    const std::vector<int> totals = d.TotalRows();
    ASSERT_EQ(totals.size(), 2u);
    const int b = d.RowOf("B"), c = d.RowOf("C"), e = d.RowOf("D");
    EXPECT_LT(totals[0], b);  // y goes down
    EXPECT_GT(totals[0], c);
    EXPECT_LT(totals[1], e);
    auto number = [&](int y, int column) { return std::stoi(d.Cell(y, column)); };
    // The route total covers A to B only; the grand total adds the legs to the two alternates C
    // and D.
    EXPECT_EQ(number(totals[0], kColDistance), number(b, kColDistance));
    EXPECT_EQ(number(totals[1], kColDistance),
              number(b, kColDistance) + number(c, kColDistance) + number(e, kColDistance));
    const int minutes = number(b, kColTime) + number(c, kColTime) + number(e, kColTime);
    // The grand total time is the sum of the leg minutes written as h:mm:00; for example, 75
    // minutes become "1:15:00".
    EXPECT_EQ(d.Cell(totals[1], kColTime), strFormat("%d:%02d:00", minutes / 60, minutes % 60));
}

TEST_F(CourseViewTest, WithoutAircraftOnlyTheFirstLineAndTheTableHead) {
    view.SetPlane(nullptr);  // and no aircraft database
    route.Append(wayPoint("A", "", 50, 8, 1000));
    route.Append(wayPoint("B", "", 50, 9, 1000));
    RecordingCanvas canvas;
    const Drawing d = screen(canvas);
    EXPECT_TRUE(d.Has("Datei: Test.way   Flugzeug: Fehlt"));
    EXPECT_TRUE(d.Has("RWK"));
    // RowOf returns 1 when no name cell shows "A", which means no waypoint rows are drawn.
    EXPECT_EQ(d.RowOf("A"), 1);
    EXPECT_TRUE(d.TotalRows().empty());
}

TEST_F(CourseViewTest, LegThatCannotBeComputedShowsDashes) {
    // A 60 kt wind from 090 against a cruise speed of 50 kt eastbound leaves no ground speed for
    // leg B, while its course can still be found.
    allWinds(90, 60);
    plane.m_fCruiseSpeed = 50;
    route.Append(wayPoint("A", "", 50, 8, 1000));
    route.Append(wayPoint("B", "", 50, 9, 1000));
    // Latitude and longitude of 1000 are no position at all, so C has neither a course nor a
    // distance.
    route.Append(wayPoint("C", "", 1000, 1000, 1000));
    RecordingCanvas canvas;
    const Drawing d = screen(canvas);
    const int b = d.RowOf("B");
    for (int column : {kColWca, kColGroundSpeed, kColHeading, kColTime}) EXPECT_EQ(d.Cell(b, column), "–");
    EXPECT_EQ(d.Cell(b, kColCourse), "090");
    const int c = d.RowOf("C");
    EXPECT_EQ(d.Cell(c, kColCourse), "–");
    EXPECT_EQ(d.Cell(c, kColDistance), "–");
    ASSERT_EQ(d.TotalRows().size(), 1u);
    // One leg that cannot be computed turns both total figures into dashes.
    EXPECT_EQ(d.Cell(d.TotalRows()[0], kColTime), "–");
    EXPECT_EQ(d.Cell(d.TotalRows()[0], kColDistance), "–");
}

TEST_F(CourseViewTest, ClimbPointSharesTheFrameOfTheNextRow) {
    route.Append(wayPoint("A", "", 50, 8, 1000));
    route.Append(wayPoint("P", "", 50, 8.3, 4000));
    route.Append(wayPoint("B", "", 50, 9, 4000));
    route.Append(wayPoint("C", "", 50, 10, 1000));
    RecordingCanvas canvas;
    screen(canvas);
    // Four rows draw three full-width dotted rules; once P is marked as the top of climb, one rule
    // disappears, because P and B share one frame.
    EXPECT_EQ(rulesWithPen(canvas, view, "dot"), 3);
    CWayPoint p = route.GetWayPoint(1);
    p.SetMark(WPT_TOP_OF_CLIMB, true);
    route.ReplaceAt(1, p);
    RecordingCanvas again;
    const Drawing d = screen(again);
    EXPECT_EQ(rulesWithPen(again, view, "dot"), 2);
    EXPECT_EQ(d.Cell(d.RowOf("P"), kColCourse), "090");  // its row still has values
}

TEST_F(CourseViewTest, MinimumAltitudeWarningOncePerChangeOfTheRoute) {
    CWayPoint low = wayPoint("Hügel", "", 50, 8.5, 2500);
    low.SetElevation(2000);
    // The elevation of 2000 ft gives a minimum of 3000 ft, and the planned 2500 ft lies below it,
    // so a warning is due.
    low.SetElevationUnit(DIM_FEET);  // pattern altitude 3000 ft
    route.Append(wayPoint("A", "", 50, 8, 1000));
    route.Append(low);
    route.Append(wayPoint("B", "", 50, 9, 1000));
    const std::string warning = "Die Sicherheitsmindesthöhe wird über »Hügel« nicht eingehalten!";
    RecordingCanvas canvas;
    view.MeasureForScreen(canvas);
    EXPECT_EQ(view.Warnings(), std::vector<std::string>{warning});
    // Measuring the unchanged route again gives no new warning; only OnRouteChanged makes the
    // warning come back.
    view.MeasureForScreen(canvas);
    EXPECT_TRUE(view.Warnings().empty());
    view.OnRouteChanged();
    view.MeasureForScreen(canvas);
    EXPECT_EQ(view.Warnings(), std::vector<std::string>{warning});
    EXPECT_TRUE(prompt.Shown().empty());  // nothing was shown while laying out
}

TEST_F(CourseViewTest, LayoutFollowsLabelsHeaderAndWindLine) {
    route.Append(wayPoint("Frankfurt-Egelsb.", "EDFE", 50, 8, 1000));
    route.Append(wayPoint("Mitte", "MIT", 50, 8.5, 3000));
    route.Append(wayPoint("Freiburg", "EDTF", 50, 9, 1000));
    RecordingCanvas canvas;
    screen(canvas);
    const int g = view.ColumnGap();
    const int charWidth = view.BoldFont().height / 2;  // the recording canvas's metrics
    EXPECT_EQ(view.NameX(), view.GetLeftMargin() + g);
    // The widest label is a long one: "Frankfurt-Egelsb. (EDFE)".
    const int nameEnd = view.NameX() + 24 * charWidth;
    EXPECT_EQ(view.ColumnEdge(kColWind), nameEnd + g + 5 * charWidth);
    EXPECT_EQ(view.ColumnEdge(kColWca), view.ColumnEdge(kColWind) + g + 3 * charWidth);
    // The Var column takes two gaps: one after the variation figure and one before its side
    // letter.
    EXPECT_EQ(view.ColumnEdge(kColVar), view.ColumnEdge(kColWca) + 2 * g + 3 * charWidth);
    EXPECT_EQ(view.GetRuleEndX(), view.ColumnEdge(kColTime) + g);
    // The page width runs from the left margin to the end of the rule.
    EXPECT_EQ(view.GetPageWidth(), view.GetRuleEndX() - view.GetLeftMargin());

    // A first line wider than the table moves every column but the names.
    const int timeEdge = view.ColumnEdge(kColTime);
    route.SetTitle(std::string(80, 'x') + ".way");
    RecordingCanvas wide;
    screen(wide);
    const int headerEnd =
        view.NameX() + static_cast<int>(view.FileLineText().size() + view.DateText().size()) * charWidth;
    EXPECT_EQ(view.GetRuleEndX(), headerEnd);
    EXPECT_EQ(view.ColumnEdge(kColTime), timeEdge + (headerEnd - (timeEdge + g)));
    EXPECT_EQ(view.NameX(), view.GetLeftMargin() + g);
}

// With a short title and a short aircraft name, the widest line is the wind line of the appendix,
// and it spreads the columns.
TEST_F(CourseViewTest, NarrowTableMovesColumnsForTheWindLineOfTheAppendix) {
    route.Append(wayPoint("A", "", 50, 8, 1000));
    route.Append(wayPoint("B", "", 50, 9, 1000));
    route.SetTitle("t");
    plane.m_strName = "p";
    RecordingCanvas canvas;
    screen(canvas);
    const int g = view.ColumnGap();
    const int cw = view.BoldFont().height / 2;
    // Unshifted, the name column is 4 gaps wide and the table ends here:
    int edge = view.NameX() + 4 * g;
    const int unshiftedWind = edge + g + 5 * cw;
    edge = unshiftedWind + g + 3 * cw + 2 * g + 3 * cw;        // Luv, Var
    for (int chars : {2, 3, 4, 4, 3}) edge += g + chars * cw;  // Vg, RWK, Dist, Höhe, Krs
    const int unshiftedTime = edge + g + 4 * cw;
    const int windEnd = view.WindUnitX() + g + 9 * cw;  // "[Grad/kt]"
    const int excess = windEnd - (unshiftedTime + g);
    ASSERT_GT(excess, 0);
    // The excess plus one gap is split into eighths, truncated. The wind edge moves by one share
    // and the time edge by eight; for example, excess 70 and g 10 give e = 10, so the wind edge
    // moves by 10 and the time edge by 80.
    const int e = static_cast<int>((excess + g) * 0.125);
    EXPECT_EQ(view.ColumnEdge(kColWind), unshiftedWind + e);
    EXPECT_EQ(view.ColumnEdge(kColTime), unshiftedTime + 8 * e);
    EXPECT_EQ(view.GetRuleEndX(), unshiftedTime + 8 * e + g);
}

// ---- the appendix --------------------------------------------------------------------------------------

TEST_F(CourseViewTest, AppendixShowsWindsFuelSunsetAndTexts) {
    met.SetLayerWind(0, 250, 10);
    met.SetLayerWind(1, 260, 15);
    met.SetLayerWind(2, 270, 20);
    met.SetLayerWind(3, 280, 25);
    // Winds are stored in knots and shown in km/h here, which also changes the unit label of the
    // wind line.
    units.m_nWind = DIM_KMH;
    appendix.m_bWithWinds = appendix.m_bWithFuel = appendix.m_bWithSunset = 1;
    appendix.m_bWithText[1] = 1;
    appendix.SetText(1, "Flugleiter: Tel. 06103 4089");
    route.Append(wayPoint("Egelsbach", "EDFE", 49.96, 8.64, 1000));
    route.Append(wayPoint("Freiburg", "EDTF", 48.02, 7.83, 4500));
    RecordingCanvas canvas;
    const Drawing d = screen(canvas);

    EXPECT_TRUE(d.Has("Höhenwinde in:"));
    for (const char* label : {"1500 ft", "3000 ft", "5000 ft", "10000 ft"})
        EXPECT_TRUE(d.Has(label)) << label;
    EXPECT_TRUE(d.Has("250/19"));  // 10 kt is 18.5 km/h
    // 25 kt is 46.3 km/h.
    EXPECT_TRUE(d.Has("280/46"));
    EXPECT_TRUE(d.Has("[Grad/km/h]"));

    const CRouteResults& r = route.GetCalc().GetResults();
    ASSERT_TRUE(r.m_bComputed);
    const FuelPlan& f = r.m_Performance.fuel;
    // The flight fuel is trip plus taxi plus approach; each figure is rounded to a tenth, as the
    // line shows it with %5.1f.
    const double trip = std::floor((f.tripFuel + f.taxiFuel + f.approachFuel) * 10 + 0.5) / 10;
    const double reserve = std::floor(f.reserveFuel * 10 + 0.5) / 10;
    EXPECT_GT(trip, 0);
    EXPECT_TRUE(d.Has(strFormat("Treibstoffverbrauch [%s]  Flug: %5.1f  Reserve: %5.1f  Gesamt: %5.1f",
                                UnitName(DIM_LITER), trip, reserve, trip + reserve)));

    // The sunset is worked out for the position of the last waypoint, Freiburg, on the fixed
    // flight date.
    const SunTimes sun = ComputeSunTimes(DayOfYear(21, 6, 2025), 48.02, 7.83);
    ASSERT_EQ(sun.kind, SunKind::Normal);
    EXPECT_TRUE(d.Has(strFormat("Sonnenuntergang in Freiburg: %02d:%02d:%02d UTC", sun.set.hours,
                                sun.set.minutes, sun.set.seconds)));
    EXPECT_TRUE(d.Has("Flugleiter: Tel. 06103 4089"));
    // No empty text item is drawn, not even for the texts left switched off.
    EXPECT_FALSE(d.Has(""));
}

TEST_F(CourseViewTest, MissingLeverArmsReplaceTheAppendix) {
    appendix.m_bWithFuel = 1;
    LoadValues values = load.GetValues();
    // Index 1 is the second seat row, and the message counts it that way.
    values.seat[1] = 80;
    load.SetValues(values);
    // ArmMarker in the arm unit marks the first baggage arm as missing.
    plane.m_fBaggageArm[0] = ArmMarker(plane.m_nLoadArmUnit);
    route.Append(wayPoint("A", "", 50, 8, 1000));
    route.Append(wayPoint("B", "", 50, 9, 1000));
    RecordingCanvas canvas;
    const Drawing d = screen(canvas);
    EXPECT_EQ(d.Cell(d.RowOf("B"), kColCourse), "090");  // the table is complete
    EXPECT_TRUE(d.Has("Sie haben die 2. Sitzreihe beladen, aber dafür keinen Hebelarm definiert!"));
    EXPECT_TRUE(d.Has("Sie haben das 1. Gepäckfach beladen, aber dafür keinen Hebelarm definiert!"));
    // While a lever arm is missing, the fuel line is left out of the appendix even though it is
    // switched on.
    for (const TextItem& t : d.Items()) EXPECT_EQ(t.text.find("Treibstoffverbrauch"), std::string::npos);
}

// ---- printing ------------------------------------------------------------------------------------------

TEST_F(CourseViewTest, LongRoutePrintsOnSeveralPagesWithRunningTotals) {
    for (int i = 0; i < 100; ++i) {
        // The waypoints alternate in latitude and step east; every third one has a frequency, and
        // each has an elevation of its own.
        CWayPoint wp = wayPoint(strFormat("WP%02d", i), "", 48 + 0.1 * (i % 2), 7 + 0.08 * i, 3500);
        wp.SetFrequency(i % 3 == 0 ? 115.45 : 0);
        wp.SetElevation(400 + i);
        wp.SetElevationUnit(DIM_FEET);
        route.Append(wp);
    }
    DeviceInfo device = RecordingCanvas::DefaultDevice();
    device.printing = true;
    RecordingCanvas canvas(device);
    // The page count is known only after OnPreparePrinting and OnPrepareDC; each page then needs
    // PreparePrintPage before OnPrint.
    view.OnPreparePrinting();
    view.OnPrepareDC(canvas);
    const int pages = view.GetPageCount();
    ASSERT_GE(pages, 3);

    int sum = 0;
    std::vector<std::string> names;
    std::string total;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        canvas.ClearLog();
        view.PreparePrintPage(canvas);
        view.OnPrint(canvas, page);
        const Drawing d(view, canvas);
        EXPECT_TRUE(d.Has(">>>   N a v o r a   <<<"));
        EXPECT_TRUE(d.Has("Flug: WP00 - WP99"));
        EXPECT_TRUE(d.Has("Datei: Test.way   Flugzeug: D-EVIW"));
        for (const char* heading :
             {"Ort", "Freq", "H.Min", "Vg", "RWK", "Dist", "Höhe", "Krs", "Zeit", "ETO", "ATO"})
            EXPECT_TRUE(d.Has(heading)) << heading;
        // The printed form drops the wind column and shows frequency, minimum altitude, ETO and
        // ATO in its place.
        EXPECT_FALSE(d.Has("W / S"));
        EXPECT_TRUE(d.Has(strFormat("Seite %d", page)));
        for (const TextItem& t : d.Items()) {
            if (t.x != view.NameX() || t.text.rfind("WP", 0) != 0) continue;
            names.push_back(t.text);
            const std::string dist = d.Cell(t.y, kColDistance);
            // The first row has no distance, so its empty cell is skipped.
            if (!dist.empty()) sum += std::stoi(dist);
        }
        if (page == pages) {
            ASSERT_EQ(d.TotalRows().size(), 1u);
            total = d.Cell(d.TotalRows()[0], kColDistance);
        } else {
            // The totals row appears only on the last page, and it sums the rows of every page.
            EXPECT_TRUE(d.TotalRows().empty());
        }
    }
    // Every row once, in order, and the total counts the rows of every page.
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(names.front(), "WP00");
    EXPECT_EQ(names[45], "WP45");
    EXPECT_EQ(names.back(), "WP99");
    EXPECT_EQ(std::stoi(total), sum);
}

TEST_F(CourseViewTest, PrintedRowsShowFrequencyAndMinimumAltitude) {
    CWayPoint start = wayPoint("Egelsbach", "EDFE", 49.96, 8.64, 1000);
    start.SetFrequency(130.9);
    start.SetElevation(118);
    start.SetElevationUnit(DIM_METER);  // 387.1 ft
    route.Append(start);
    CWayPoint middle = wayPoint("Mitte", "", 49.5, 8.5, 3500);
    middle.SetElevation(880);
    middle.SetElevationUnit(DIM_FEET);  // + 1000 ft
    route.Append(middle);
    route.Append(wayPoint("Ohne", "", 49, 8.4, 3500));  // no elevation
    DeviceInfo device = RecordingCanvas::DefaultDevice();
    device.printing = true;
    RecordingCanvas canvas(device);
    view.OnPreparePrinting();
    view.OnPrepareDC(canvas);
    ASSERT_EQ(view.GetPageCount(), 1);
    canvas.ClearLog();
    view.PreparePrintPage(canvas);
    view.OnPrint(canvas, 1);
    const Drawing d(view, canvas);
    const int a = d.RowOf("Egelsbach (EDFE)");
    EXPECT_EQ(d.Cell(a, kColFreq), "130.900");
    // The first row shows its elevation alone, 387 ft, while Mitte adds 1000 ft to its 880 ft.
    EXPECT_EQ(d.Cell(a, kColMinAlt), "  387");
    EXPECT_EQ(d.Cell(d.RowOf("Mitte"), kColMinAlt), " 1880");
    // A waypoint without an elevation shows "?" as its minimum altitude.
    EXPECT_EQ(d.Cell(d.RowOf("Ohne"), kColMinAlt), "?");
    EXPECT_FALSE(d.Has("Seite 1"));  // one page has no footer
    // The time boxes of the departure are crossed out with two dotted lines.
    int diagonals = 0;
    for (const std::string& line : canvas.Log())
        if (line.rfind(strFormat("line %d,", view.ColumnEdge(kColTime) + view.ColumnGap()), 0) == 0 &&
            line.find(strFormat(" %d,", view.ColumnEdge(kColEto) + view.ColumnGap())) != std::string::npos &&
            line.find("pen=dot") != std::string::npos)
            ++diagonals;
    // The lines are counted from the time edge to the ETO edge, one gap to the right of each.
    EXPECT_EQ(diagonals, 2);
}

// Two texts drawn on one line that overlap (or touch), as "left | right";
// empty when none do. Blanks that pad a right-aligned figure draw nothing.
std::string overlapOnALine(const RecordingCanvas& canvas) {
    struct Span {
        int y, left, right;
        std::string text;
    };
    std::vector<Span> spans;
    for (const std::string& line : canvas.Log()) {
        if (line.rfind("text ", 0) != 0) continue;
        int x = 0, y = 0, h = 0, w = 0, a = 0;
        char align = 0, valign = 0;
        if (std::sscanf(line.c_str(), "text %d,%d %c %c h=%d w=%d a=%d", &x, &y, &align, &valign, &h, &w, &a) != 7)
            continue;
        const size_t q = line.find('\'');
        std::string text = line.substr(q + 1, line.size() - q - 2);
        if (align == 'R') text.erase(0, text.find_first_not_of(' '));
        if (align == 'L') text.erase(text.find_last_not_of(' ') + 1);
        if (text.empty() || align == 'C') continue;
        const int width = static_cast<int>(utf8Length(text)) * (h / 2);
        spans.push_back({y, align == 'R' ? x - width : x, align == 'R' ? x : x + width, text});
    }
    for (size_t i = 0; i < spans.size(); ++i)
        for (size_t j = i + 1; j < spans.size(); ++j)
            if (spans[i].y == spans[j].y && spans[i].left <= spans[j].right && spans[j].left <= spans[i].right)
                return spans[i].text + " | " + spans[j].text;
    return std::string();
}

// A long place name never runs into the frequency, a unit never into its
// neighbour, in either form and any distance unit; an NDB's frequency says
// kHz.
TEST_F(CourseViewTest, TextsOnALineNeverOverlap) {
    allWinds(270, 45);
    CWayPoint start = wayPoint("Frankfurt-Egelsb.", "EDFE", 49.96, 8.64, 1000, 2);
    start.SetFrequency(130.9);
    start.SetElevation(387);
    route.Append(start);
    CWayPoint ndb = wayPoint("Celle", "CEL", 52.6, 10.0, 4500, -1);
    ndb.SetType(WP_NDB);
    ndb.SetFrequency(311);
    route.Append(ndb);
    CWayPoint destination = wayPoint("Hamburg-Finkenwerder", "EDHI", 53.54, 9.84, 1000, 1);
    destination.SetFrequency(123.275);
    route.Append(destination);
    for (int distance : {DIM_NM, DIM_KM, DIM_METER}) {
        units.m_nDistance = static_cast<int16_t>(distance);
        // Metres for altitude come with km and m, which changes the widths of the altitude columns
        // too.
        units.m_nAltitude = distance == DIM_NM ? DIM_FEET : DIM_METER;
        SCOPED_TRACE(UnitName(distance));
        RecordingCanvas screenCanvas;
        screen(screenCanvas);
        EXPECT_EQ(overlapOnALine(screenCanvas), "") << "screen";

        DeviceInfo device = RecordingCanvas::DefaultDevice();
        device.printing = true;
        RecordingCanvas canvas(device);
        view.OnPreparePrinting();
        view.OnPrepareDC(canvas);
        canvas.ClearLog();
        view.PreparePrintPage(canvas);
        view.OnPrint(canvas, 1);
        EXPECT_EQ(overlapOnALine(canvas), "") << "print";
        const Drawing d(view, canvas);
        EXPECT_EQ(d.Cell(d.RowOf("Frankfurt-Egelsb. (EDFE)"), kColFreq), "130.900");
        // The NDB's label is its shown text, with no ident in brackets, because it is neither
        // first nor last.
        EXPECT_EQ(d.Cell(d.RowOf(ndb.ShownText()), kColFreq), "311 kHz");
    }
}

TEST(CourseFrequencyText, MegahertzFiguresAndKilohertzWithTheirUnit) {
    struct Case {
        int type;
        double frequency;
        const char* text;
    };
    // MHz figures show three decimals and no unit; kHz figures show their unit and keep a decimal
    // only when there is one. A frequency of zero gives no text.
    const Case cases[] = {
        {WP_AIRPORT, 130.9, "130.900"}, {WP_VOR, 113.2, "113.200"}, {WP_NDB, 311, "311 kHz"},
        {WP_NDB, 311.5, "311.5 kHz"},   {WP_NDB, 1750, "1750 kHz"}, {WP_USER, 404, "404 kHz"},
        {WP_AIRPORT, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CLocation loc("X", 0, 0);
        loc.SetType(c.type);
        loc.SetFrequency(c.frequency);
        EXPECT_EQ(CourseFrequencyText(loc), c.text);
    }
}

// ---- the text form -------------------------------------------------------------------------------------

// The text the command-line tool prints holds the numbers the printed view
// draws, row by row.
TEST_F(CourseViewTest, TextTableHasTheNumbersOfThePrintedRows) {
    allWinds(230, 25);
    route.Append(wayPoint("Egelsbach", "EDFE", 49.96, 8.64, 1000));
    route.Append(wayPoint("Mitte", "", 49.2, 8.1, 4500, 2));
    route.Append(wayPoint("Freiburg", "EDTF", 48.02, 7.83, 3500, 1));
    route.SetOption(RTE_ALTERNATES, true);
    route.SetAlternate(1, wayPoint("Bremgarten", "EDTG", 47.9, 7.6, 3000));
    // The text table is built with the same true flag as CourseColumnShown below, and its first
    // line is the file line.
    const std::vector<std::string> text = view.TextTable(true);
    EXPECT_EQ(text.front(), "Datei: Test.way   Flugzeug: D-EVIW");

    DeviceInfo device = RecordingCanvas::DefaultDevice();
    device.printing = true;
    RecordingCanvas canvas(device);
    view.OnPreparePrinting();
    view.OnPrepareDC(canvas);
    canvas.ClearLog();
    view.PreparePrintPage(canvas);
    view.OnPrint(canvas, 1);
    const Drawing d(view, canvas);
    auto words = [](const std::string& s) {
        std::vector<std::string> out;
        std::istringstream in(s);
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    for (const char* label : {"Egelsbach (EDFE)", "Mitte", "Freiburg (EDTF)", "Bremgarten (EDTG)"}) {
        SCOPED_TRACE(label);
        const int y = d.RowOf(label);
        ASSERT_NE(y, 1);
        // The expected words are the label followed by each shown cell in column order; the text
        // line that begins with the label must hold the same words.
        std::vector<std::string> drawn = words(label);
        for (int c = kColName + 1; c < kCourseColumns; ++c)
            if (CourseColumnShown(c, true))
                for (const std::string& w : words(d.Cell(y, c))) drawn.push_back(w);
        const auto line = std::find_if(text.begin(), text.end(),
                                       [&](const std::string& l) { return l.rfind(label, 0) == 0; });
        ASSERT_NE(line, text.end());
        EXPECT_EQ(words(*line), drawn);
    }
}

}  // namespace

namespace {

// Every demo route lays out on the screen and on paper: every waypoint and
// alternate has its row, the totals follow, and no value is a NaN.
class DemoRouteLog : public CourseViewTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoRouteLog, LaysOutOnScreenAndPaper) {
    allWinds(260, 18);
    // Reading a demo route must give no error text.
    ASSERT_EQ(route.ReadQuietly(std::string(NAVORA_SOURCE_DIR) + "/demo/" + GetParam()), "");
    std::vector<std::string> labels;
    const int n = route.GetCount();
    for (int i = 0; i < n; ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        // The first and last waypoints use the long label, with ident; the ones in between use the
        // shown text.
        labels.push_back(i == 0 || i == n - 1 ? CourseLongLabel(wp) : wp.ShownText());
    }
    int alternates = 0;
    // Alternates count only when the option is on and the stored location is valid.
    for (int which = 1; which <= 2 && route.HasOption(RTE_ALTERNATES); ++which) {
        CWayPoint alternate;
        if (route.GetAlternate(which, alternate) && alternate.IsValidLocation()) {
            labels.push_back(CourseLongLabel(alternate));
            ++alternates;
        }
    }

    RecordingCanvas screenCanvas;
    DeviceInfo device = RecordingCanvas::DefaultDevice();
    device.printing = true;
    RecordingCanvas paper(device);
    view.OnPreparePrinting();
    view.OnPrepareDC(paper);
    // Each demo route fits on one printed page.
    ASSERT_EQ(view.GetPageCount(), 1);
    paper.ClearLog();
    view.PreparePrintPage(paper);
    view.OnPrint(paper, 1);
    const Drawing printed(view, paper);
    const Drawing shown = screen(screenCanvas);
    for (const Drawing* d : {&shown, &printed}) {
        for (const std::string& label : labels) EXPECT_NE(d->RowOf(label), 1) << label;
        // A second totals row appears exactly when there is an alternate.
        EXPECT_EQ(d->TotalRows().size(), alternates > 0 ? 2u : 1u);
        for (const TextItem& t : d->Items()) {
            // No figure may read "nan" or "inf", whether on screen or on paper.
            EXPECT_EQ(t.text.find("nan"), std::string::npos) << t.text;
            EXPECT_EQ(t.text.find("inf"), std::string::npos) << t.text;
        }
    }
    EXPECT_GT(view.GetExtentHeight(), 0);
    EXPECT_EQ(view.GetExtentWidth(), view.GetRuleStartX() + view.GetRuleEndX());
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoRouteLog,
                         ::testing::Values("EDFE-EDTF.way", "EDFE-LSZB.way", "EDFE-EDDH.way"));

}  // namespace

namespace {

// An appendix that no longer fits under the table goes to a page of its own,
// which repeats the first line but neither the table head nor the totals.
TEST_F(CourseViewTest, AppendixThatDoesNotFitTakesThePageAfterTheTable) {
    appendix.m_bWithWinds = appendix.m_bWithSunset = 1;
    appendix.m_bWithText = {1, 1, 1};
    route.SetOption(RTE_ALTERNATES, true);
    route.SetAlternate(1, wayPoint("Ausweich", "", 48.5, 9.5, 3000));
    DeviceInfo device = RecordingCanvas::DefaultDevice();
    device.printing = true;
    RecordingCanvas canvas(device);
    auto pages = [&] {
        view.OnPreparePrinting();
        view.OnPrepareDC(canvas);
        return view.GetPageCount();
    };
    // Add waypoints until the table still fits on one page but the appendix does not.
    int count = 0;
    while (count < 60) {
        route.Append(wayPoint(strFormat("P%02d", count), "", 48, 7 + 0.1 * count, 3500));
        ++count;
        // The page count is taken with the appendix off and then on. The loop stops when the table
        // alone fits on one page and the appendix pushes it to two.
        appendix.m_bWithWinds = 0;
        appendix.m_bWithSunset = 0;
        appendix.m_bWithText = {0, 0, 0};
        const int without = pages();
        appendix.m_bWithWinds = appendix.m_bWithSunset = 1;
        appendix.m_bWithText = {1, 1, 1};
        if (without == 1 && pages() == 2) break;
    }
    // Within 60 waypoints that point has to be reached.
    ASSERT_LT(count, 60);
    canvas.ClearLog();
    view.PreparePrintPage(canvas);
    view.OnPrint(canvas, 1);
    const Drawing first(view, canvas);
    EXPECT_FALSE(first.Has("Höhenwinde in:"));
    // Both totals, route and grand total, stay with the table on page 1, because the alternate is
    // set.
    EXPECT_EQ(first.TotalRows().size(), 2u);

    canvas.ClearLog();
    // The second page is printed straight after the first, without a new PreparePrintPage.
    view.OnPrint(canvas, 2);
    const Drawing second(view, canvas);
    EXPECT_TRUE(second.Has("Datei: Test.way   Flugzeug: D-EVIW"));
    EXPECT_TRUE(second.Has("Höhenwinde in:"));
    EXPECT_TRUE(second.Has("Seite 2"));
    // The appendix page repeats the file line, but it has no table head and no totals.
    EXPECT_FALSE(second.Has("RWK"));
    EXPECT_TRUE(second.TotalRows().empty());
}

}  // namespace
