/*
 * Renders the course table of a route on screen, on printed pages and as plain text. It has one
 * row per waypoint and per valid alternate, totals after the destination and at the end, and an
 * optional appendix. LayoutColumns, run from PrepareDC, measures the lines LayoutLines produces
 * and stores each column's right edge in m_nEdge, which the drawing methods align against. Body
 * draws one page per call, resuming at startRow and carrying running totals in m_Running, so pages
 * are drawn in order from row 0. Every use of the route calculation is paired with
 * RestoreModified. TextTable builds the same rows with widths in characters.
 */
#include "views/course_view.h"

#include <algorithm>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/weight_balance.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/prompt.h"
#include "route/route_calc.h"
#include "route/way_doc.h"
#include "views/appendix_doc.h"
#include "views/course_view_appendix.h"
#include "views/fuel_sheet.h"

namespace {

constexpr int kStrBelowMinimum = 1770;  // "Die Sicherheitsmindesthöhe wird über »%s« nicht eingehalten!"

// How far each column moves right when the appendix's wind line is wider
// than the table, in steps of e.
int appendixShiftSteps(int column, bool print) {
    // Columns the form does not show keep edge 0 and are skipped by the caller. On print the steps
    // grow by one from Freq at 1e to Time at 8e, then ETO and ATO both at 9e, so each gap up to
    // ETO widens by e.
    switch (column) {
        case kColWind:
            return print ? 0 : 1;
        case kColWca:
            return print ? 0 : 2;
        case kColVar:
            return print ? 0 : 3;
        case kColFreq:
            return print ? 1 : 0;
        case kColMinAlt:
            return print ? 2 : 0;
        case kColGroundSpeed:
            return print ? 3 : 4;
        case kColCourse:
            return 4;
        case kColDistance:
            return 5;
        case kColAltitude:
            return 6;
        case kColHeading:
            return 7;
        case kColTime:
            return 8;
        case kColEto:
        case kColAto:
            return print ? 9 : 0;
        default:
            return 0;
    }
}

// The row of a waypoint or alternate: its data, what kind of row it is and
// the leg that ends there.
struct RowSource {
    CWayPoint wp;
    CourseRowKind kind = CourseRowKind::Departure;
    // Stays default for the departure, where no leg ends.
    CRouteLeg leg;
    bool climbDescentPoint = false;
};

bool fetchRow(const CWayDoc& route, const CRouteCalc& calc, const std::vector<int>& alternates, int i,
              RowSource& row) {
    // Indices below the waypoint count are waypoints, the rest index into `alternates`: with 5
    // waypoints and alternates {2}, i = 5 fetches alternate 2 with alternate leg 0. On false the
    // caller skips the row.
    const int n = route.GetCount();
    if (i < n) {
        if (!route.GetAt(i, row.wp)) return false;
        // With a single waypoint the first test wins, so that row is a departure, never a
        // destination.
        if (i == 0)
            row.kind = CourseRowKind::Departure;
        else if (i == n - 1)
            row.kind = CourseRowKind::Destination;
        else
            row.kind = CourseRowKind::Intermediate;
        if (i > 0) row.leg = calc.GetLeg(i);
        // Climb and descent points lie between departure and destination.
        row.climbDescentPoint = row.kind == CourseRowKind::Intermediate &&
                                (row.wp.HasMark(WPT_TOP_OF_CLIMB) || row.wp.HasMark(WPT_TOP_OF_DESCENT));
        return true;
    }
    const int entry = i - n;
    if (entry >= static_cast<int>(alternates.size())) return false;
    if (!route.GetAlternate(alternates[static_cast<size_t>(entry)], row.wp)) return false;
    row.kind = CourseRowKind::Alternate;
    // The leg is chosen by position in the list, not by the alternate's number.
    row.leg = calc.GetAlternateLeg(entry);
    return true;
}

}  // namespace

CCourseView::CCourseView(CWayDoc* route) : CRouteTextView(route) {}

std::vector<int> CCourseView::RowAlternates() const {
    std::vector<int> numbers;
    const CWayDoc* route = Route();
    // The result holds the numbers 1 and 2, in that order, for alternates with a valid location,
    // and is empty without waypoints or the alternates option: with only alternate 2 set it is
    // {2}.
    if (!route || route->GetCount() == 0 || !route->HasOption(RTE_ALTERNATES)) return numbers;
    for (int which = 1; which <= 2; ++which) {
        CWayPoint alternate;
        if (route->GetAlternate(which, alternate) && alternate.IsValidLocation()) numbers.push_back(which);
    }
    return numbers;
}

int CCourseView::RowCount() const {
    const CWayDoc* route = Route();
    if (!route) return 0;
    return route->GetCount() + static_cast<int>(RowAlternates().size());
}

std::string CCourseView::FileLineText() const {
    return ViewFileLine(Route(), Plane());
}

std::string CCourseView::DateText() const {
    return ViewDateLine(Presets());
}

// ---- layout ------------------------------------------------------------------------------------

void CCourseView::CreateViewFonts(Canvas& dc) {
    SetupFonts(dc);
    SetMarginAndGap(m_nFontSize);
}

void CCourseView::PrepareDC(Canvas& dc) {
    // Columns are measured in the bold font the headings are drawn in; the caller's font is put
    // back afterwards.
    CTextViewTool::PrepareDC(dc);
    m_nPageHeight = GetPageSize(dc).cy;
    const Font previous = dc.CurrentFont();
    dc.SetFont(m_BoldFont);
    LayoutColumns(dc, m_bPrinting != 0);
    dc.SetFont(previous);
}

void CCourseView::LayoutColumns(Canvas& dc, bool print) {
    const int g = ColumnGap();
    const int x0 = m_nLeftMargin;
    auto width = [&dc](const std::string& text) { return dc.TextExtent(text).cx; };
    m_nRuleStartX = x0;
    // An edge of 0 marks a column not placed in this form; both later shifts skip such columns.
    m_nEdge.fill(0);
    m_nNameX = x0 + g;

    // The name column is as wide as the widest label it shows.
    int nameWidth = 0;
    if (const CWayDoc* route = Route()) {
        const int n = route->GetCount();
        for (int i = 0; i < n; ++i) {
            CWayPoint wp;
            if (!route->GetAt(i, wp)) continue;
            // Departure and destination are measured by their long label, other waypoints by their
            // shown text.
            nameWidth =
                std::max(nameWidth, width(i == 0 || i == n - 1 ? CourseLongLabel(wp) : wp.ShownText()));
        }
        for (int which : RowAlternates()) {
            CWayPoint alternate;
            route->GetAlternate(which, alternate);
            nameWidth = std::max(nameWidth, width(CourseLongLabel(alternate)));
        }
    }
    // Without waypoints the heading sets the width, and the name column is never narrower than
    // four gaps.
    if (nameWidth == 0) nameWidth = width(CourseHeading(kColName));
    nameWidth = std::max(nameWidth, 4 * g);
    // The file line and the date share the first line; their combined width decides below whether
    // the table must widen.
    const int headerEnd = m_nNameX + width(FileLineText()) + width(DateText());

    const bool metres = Units().m_nDistance == DIM_METER;
    // Each column is at least its heading wide and reaches far enough right
    // that none of its cells comes closer than half a gap to the text before
    // it on the same line (a long name, a frequency, a unit).
    const int minSpace = g / 2;
    const std::vector<CourseRowText> lines = LayoutLines(print);
    std::vector<int> lineEnd;
    // Each line's text so far ends after its name, or at the name column's start when it has none.
    for (const CourseRowText& line : lines)
        lineEnd.push_back(m_nNameX + (line.cells[kColName].empty() ? 0 : width(line.cells[kColName])));
    int edge = m_nNameX + nameWidth;
    int last = kColName;
    auto place = [&](int column, int gaps) {
        const auto k = static_cast<size_t>(column);
        // A column first takes its gaps and its heading's width, then moves right for any cell
        // that would end too close to the text before it: with g = 10 and a line whose text ends
        // at 200, a cell 30 wide needs an edge of at least 235.
        edge += gaps * g + width(CourseHeading(column));
        for (size_t l = 0; l < lines.size(); ++l) {
            // Cells are right-aligned: the blanks that pad a figure on the
            // left draw nothing and may reach into the gap.
            const std::string& padded = lines[l].cells[k];
            // An all-blank cell trims to empty because npos is clamped to the size, and it adds no
            // width.
            const std::string cell = padded.substr(std::min(padded.find_first_not_of(' '), padded.size()));
            if (cell.empty()) continue;
            // The variation's figure stands a gap left of its letter.
            const int cellWidth = column == kColVar
                                      ? std::max(g + width(cell), width(lines[l].varLetter))
                                      : width(cell);
            edge = std::max(edge, lineEnd[l] + minSpace + cellWidth);
        }
        // Lines with any cell here, even an all-blank one, now end at this edge, so the next
        // column keeps its half gap from it.
        for (size_t l = 0; l < lines.size(); ++l)
            if (!lines[l].cells[k].empty()) lineEnd[l] = edge;
        m_nEdge[k] = edge;
        last = column;
    };
    if (!print) {
        place(kColWind, 1);
        place(kColWca, 1);
        place(kColVar, 2);
    } else {
        place(kColFreq, 1);
        place(kColMinAlt, 1);
    }
    place(kColGroundSpeed, 1);
    place(kColCourse, 1);
    place(kColDistance, metres ? 3 : 1);
    place(kColAltitude, 1);
    place(kColHeading, 1);
    place(kColTime, metres ? 2 : 1);
    if (print) {
        place(kColEto, 1);
        place(kColAto, 1);
    }
    m_nRuleEndX = edge + g;

    // A first line wider than the table moves every column but the names.
    if (headerEnd > m_nRuleEndX) {
        // If the rule ends at 600 and the first line at 650, every placed column moves 50 right
        // and the rule ends at 650, while the name column stays.
        const int d = headerEnd - m_nRuleEndX;
        for (int c = kColName + 1; c < kCourseColumns; ++c)
            if (m_nEdge[static_cast<size_t>(c)] != 0) m_nEdge[static_cast<size_t>(c)] += d;
        m_nRuleEndX = headerEnd;
    }

    // The wind line of the appendix.
    int windEdge = m_nNameX + width(kAppendixWindTitle);
    for (size_t layer = 0; layer < kAppendixWindLabels.size(); ++layer) {
        // The first label stands one gap after the title, and each later one two gaps after the
        // label before it; m_nWindEdge keeps each right edge for DrawAppendix.
        windEdge += (layer == 0 ? 1 : 2) * g + width(kAppendixWindLabels[layer]);
        m_nWindEdge[layer] = windEdge;
    }
    m_nWindUnitX = windEdge + g;
    const std::string unitText = strFormat(kAppendixWindUnit, UnitName(Units().m_nWind));
    // How far the unit text, plus a gap, would reach past the rule end.
    const int excess = m_nWindUnitX + g + width(unitText) - m_nRuleEndX;
    if (excess > 0) {
        // A step is an eighth of the excess plus one gap, truncated: with excess 30 and g 10, e is
        // 5, and on print ATO moves 45. The rule end then follows the last placed column.
        const int e = static_cast<int>((excess + g) * 0.125);
        for (int c = kColName + 1; c < kCourseColumns; ++c)
            if (m_nEdge[static_cast<size_t>(c)] != 0)
                m_nEdge[static_cast<size_t>(c)] += appendixShiftSteps(c, print) * e;
        m_nRuleEndX = m_nEdge[static_cast<size_t>(last)] + g;
    }
    m_nPageWidth = m_nRuleEndX - x0;
}

std::vector<CCourseView::ComputedRow> CCourseView::ComputeRows(CWayDoc& route, const CPlane& plane,
                                                               const CourseUnits& units) {
    // The same `running` goes to every row and to both totals. A row fetchRow cannot get is left
    // out, and so is the route total when that row is the destination.
    std::vector<ComputedRow> out;
    const std::vector<int> alternates = RowAlternates();
    const int n = route.GetCount();
    const int rows = n + static_cast<int>(alternates.size());
    CRouteCalc& calc = route.GetCalc();
    // The same preparation as in Body, undone by RestoreModified before returning.
    calc.Prepare(plane);
    calc.ComputeLegs();
    calc.ComputeAlternateLegs();
    CourseRunning running;
    for (int i = 0; i < rows; ++i) {
        RowSource source;
        if (!fetchRow(route, calc, alternates, i, source)) continue;
        out.push_back({ComputedRow::Kind::Row, CourseRowCells(source.wp, source.kind, source.leg, units, running)});
        if (i == n - 1) out.push_back({ComputedRow::Kind::RouteTotal, CourseTotalCells(running)});
    }
    // Added whenever the option is set and the route has points, even when no alternate has a
    // valid location.
    if (route.HasOption(RTE_ALTERNATES) && n > 0)
        out.push_back({ComputedRow::Kind::AlternatesTotal, CourseTotalCells(running)});
    calc.RestoreModified();
    return out;
}

std::vector<CourseRowText> CCourseView::LayoutLines(bool print) {
    std::vector<CourseRowText> lines;
    const CourseUnits units = CourseUnits::Preferred(Units());
    CourseRowText unitLine;
    auto& u = unitLine.cells;
    // The unit line is measured first, like the one DrawTableHead draws: print puts the altitude
    // unit under the minimum altitude, the screen puts the wind unit under the wind.
    u[print ? kColMinAlt : kColWind] = UnitName(print ? units.altitude : units.wind);
    u[kColGroundSpeed] = UnitName(units.speed);
    u[kColDistance] = UnitName(units.distance);
    u[kColAltitude] = UnitName(units.altitude);
    lines.push_back(unitLine);

    CWayDoc* route = Route();
    const CPlane* plane = Plane();
    // Without a route or plane only the unit line is measured.
    if (!route || !plane) return lines;
    for (ComputedRow& row : ComputeRows(*route, *plane, units)) lines.push_back(std::move(row.cells));
    // Only the cells of the columns the form shows take room.
    for (CourseRowText& line : lines)
        for (int c = kColName + 1; c < kCourseColumns; ++c)
            if (!CourseColumnShown(c, print)) line.cells[static_cast<size_t>(c)].clear();
    return lines;
}

// ---- drawing ------------------------------------------------------------------------------------

void CCourseView::DrawTableHead(Canvas& dc, int& y, int& lastRule, bool print) {
    const int lh = LineHeight();
    y += lh;
    const int top = y;
    // Rules run through the middle of a line, half a line height below its y.
    HorizontalRule(dc, top + lh / 2);
    y += lh;

    dc.SetFont(m_BoldFont);
    PutTextLeft(dc, m_nNameX, y, CourseHeading(kColName));
    for (int c = kColName + 1; c < kCourseColumns; ++c)
        if (CourseColumnShown(c, print)) PutTextRight(dc, ColumnEdge(c), y, CourseHeading(c));
    y += lh;

    dc.SetFont(m_NormalFont);
    const CourseUnits units = CourseUnits::Preferred(Units());
    if (print)
        PutTextRight(dc, ColumnEdge(kColMinAlt), y, UnitName(units.altitude));
    else
        PutTextRight(dc, ColumnEdge(kColWind), y, UnitName(units.wind));
    PutTextRight(dc, ColumnEdge(kColGroundSpeed), y, UnitName(units.speed));
    PutTextRight(dc, ColumnEdge(kColDistance), y, UnitName(units.distance));
    PutTextRight(dc, ColumnEdge(kColAltitude), y, UnitName(units.altitude));
    y += lh;

    VerticalRules(dc, m_nRuleStartX, m_nRuleEndX, top + lh / 2, y + lh / 2);
    HorizontalRule(dc, y + lh / 2);
    // The next box's vertical rules start from this line.
    lastRule = y;
    y += lh;
}

void CCourseView::DrawCells(Canvas& dc, int y, const CourseRowText& row, bool print) {
    const auto& c = row.cells;
    PutTextLeft(dc, m_nNameX, y, c[kColName]);
    for (int col = kColName + 1; col < kCourseColumns; ++col) {
        // Hidden columns and empty cells draw nothing.
        if (!CourseColumnShown(col, print) || c[static_cast<size_t>(col)].empty()) continue;
        if (col == kColVar) {
            // The variation's figure stands a gap left of its letter.
            PutTextRight(dc, ColumnEdge(kColVar) - ColumnGap(), y, c[kColVar]);
            PutTextRight(dc, ColumnEdge(kColVar), y, row.varLetter);
        } else if (col == kColHeading) {
            // Only the heading cell is bold; the normal font is set again for the cells after it.
            dc.SetFont(m_BoldFont);
            PutTextRight(dc, ColumnEdge(col), y, c[kColHeading]);
            dc.SetFont(m_NormalFont);
        } else {
            PutTextRight(dc, ColumnEdge(col), y, c[static_cast<size_t>(col)]);
        }
    }
}

void CCourseView::CloseBox(Canvas& dc, int y, int lastRule, bool solid, bool print, bool crossed) {
    const int lh = LineHeight();
    // The box spans from the middle of the last rule's line to the middle of the line below the
    // row.
    const int top = lastRule + lh / 2;
    const int bottom = y + lh / 2;
    VerticalRules(dc, m_nRuleStartX, m_nRuleEndX, top, bottom);
    // Printing adds rules around the area from one gap past the time column to one gap past the
    // ETO column.
    if (print) {
        const int left = ColumnEdge(kColTime) + ColumnGap();
        const int right = ColumnEdge(kColEto) + ColumnGap();
        VerticalRules(dc, left, right, top, bottom);
        // The cross is drawn only when m_bDrawing is set.
        if (crossed && m_bDrawing) {
            // Nobody flies to the departure: its time boxes are crossed out.
            const Pen previous = dc.CurrentPen();
            dc.SetPen(Pen{PenStyle::Dot, 1, 0});
            dc.Line({left, top}, {right, bottom});
            dc.Line({left, bottom}, {right, top});
            dc.SetPen(previous);
        }
    }
    // A solid rule follows the destination and the last row; other boxes end dotted.
    if (solid)
        HorizontalRule(dc, bottom);
    else
        DottedRule(dc, bottom);
}

void CCourseView::DrawTotal(Canvas& dc, int& y, int& lastRule, bool print) {
    (void)print;
    const int lh = LineHeight();
    // The totals gathered in m_Running so far: after the destination they are the route's, at the
    // end those including the alternates. Only distance and time are drawn.
    const CourseRowText total = CourseTotalCells(m_Running);
    PutTextRight(dc, ColumnEdge(kColDistance), y, total.cells[kColDistance]);
    PutTextRight(dc, ColumnEdge(kColTime), y, total.cells[kColTime]);
    y += lh;
    VerticalRules(dc, m_nRuleStartX, m_nRuleEndX, lastRule + lh / 2, y + lh / 2);
    HorizontalRule(dc, y + lh / 2);
    lastRule = y;
    y += lh;
}

void CCourseView::Report(const std::string& message) {
    // Printing lays the same rows out again; the screen reports them.
    if (m_bPrinting) return;
    // Each distinct warning is shown once per view.
    if (std::find(m_Reported.begin(), m_Reported.end(), message) != m_Reported.end()) return;
    m_Reported.push_back(message);
    ViewPrompt().Message(message, MessageKind::Warning);
}

int CCourseView::Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) {
    m_bDrawing = drawing;
    const bool print = printing != 0;
    const Font previous = dc.CurrentFont();
    dc.SetFont(m_NormalFont);
    dc.SetBackground(false, 0xFFFFFF);
    const int lh = LineHeight();
    // Restores the caller's font. Only on the last page (more == 0) does it set the extent: the
    // rule end plus a margin as wide as the left one, and the height reached.
    auto finish = [&](int more) {
        dc.SetFont(previous);
        if (!more) {
            SetExtentWidth(m_nRuleStartX + m_nRuleEndX);
            SetExtentHeight(y);
        }
        return more;
    };

    PutTextLeft(dc, m_nRuleStartX, y, FileLineText());
    PutTextRight(dc, m_nRuleEndX, y, DateText());
    y += lh;

    CWayDoc* route = Route();
    if (!route) return finish(0);
    const std::vector<int> alternates = RowAlternates();
    const int n = route->GetCount();
    const int rows = n + static_cast<int>(alternates.size());
    int lastRule = y;
    // Each page with rows left repeats the table head; a page that only continues the appendix has
    // none.
    if (startRow < rows) DrawTableHead(dc, y, lastRule, print);

    const CPlane* plane = Plane();
    // Without a plane the page ends after the head.
    if (!plane) return finish(0);
    CRouteCalc& calc = route->GetCalc();
    calc.Prepare(*plane);
    calc.ComputeLegs();
    calc.ComputeAlternateLegs();
    // Totals start fresh only on the first page, so later pages carry them on.
    if (startRow == 0) m_Running = CourseRunning();

    const CourseUnits units = CourseUnits::Preferred(Units());
    for (int i = std::max(startRow, 0); i < rows; ++i) {
        RowSource source;
        if (!fetchRow(*route, calc, alternates, i, source)) continue;
        // Room for the row, its bearings and a total that follows it.
        int needed = 2 + static_cast<int>(source.wp.GetBearing(0).IsSet()) +
                     static_cast<int>(source.wp.GetBearing(1).IsSet());
        // A row needs its own line plus the line its box closes on, one line per set bearing, and
        // two more at the destination for the route total: a destination with one bearing needs 5.
        if (i == n - 1) needed += 2;
        // Only printing breaks pages; the row that does not fit starts the next page, and the
        // calculation is restored before returning.
        if (print && PageFull(y, needed)) {
            startRow = i;
            calc.RestoreModified();
            return finish(1);
        }
        const CourseRowText row = CourseRowCells(source.wp, source.kind, source.leg, units, m_Running);
        DrawCells(dc, y, row, print);
        if (row.belowMinimum) Report(FormatStr(kStrBelowMinimum, source.wp.GetName().c_str()));
        y += lh;
        for (const std::string& bearing : row.bearings) {
            PutTextLeft(dc, m_nNameX, y, bearing);
            y += lh;
        }
        // Climb and descent points close no box, so they share the box of the row that follows.
        if (!source.climbDescentPoint) {
            // i == 0 crosses the departure's time boxes on print.
            CloseBox(dc, y, lastRule, i == n - 1 || i == rows - 1, print, i == 0);
            lastRule = y;
            y += lh;
        }
        if (i == n - 1) DrawTotal(dc, y, lastRule, print);
    }
    // The grand total closes the table; a page that carries only the
    // appendix has no table.
    if (startRow < rows && route->HasOption(RTE_ALTERNATES) && n > 0) DrawTotal(dc, y, lastRule, print);
    calc.RestoreModified();

    if (AppendixSettings().IsOn()) {
        // Prepared again after the restore above, this time for Compute, whose results the
        // appendix reads; when Compute fails, the missing arms are listed instead.
        calc.Prepare(*plane);
        const CLoadDoc& load = CurrentLoad();
        int more = 0;
        if (calc.Compute(*plane, CurrentWeather(), load))
            more = DrawAppendix(dc, y, *plane);
        else
            DrawMissingArms(dc, y, *plane, load);
        calc.RestoreModified();
        // An appendix that does not fit sets startRow to rows, so the next page skips the table
        // and draws only the appendix.
        if (more) {
            startRow = rows;
            return finish(1);
        }
    }
    return finish(0);
}

int CCourseView::DrawAppendix(Canvas& dc, int& y, const CPlane&) {
    const CWayDoc* route = Route();
    const int lh = LineHeight();
    // Called only from Body after the route was checked.
    const std::string destination =
        route->GetCount() > 0 ? route->GetWayPoint(route->GetCount() - 1).GetName() : "";
    const CourseAppendix a = BuildCourseAppendix(AppendixSettings(), route->GetCalc().GetResults(),
                                                 CurrentWeather(), CourseUnits::Preferred(Units()), destination);
    // On print nothing is drawn and 1 is returned unless the whole appendix fits, so it is never
    // split across pages.
    if (m_bPrinting && PageFull(y, a.NeededLines())) return 1;

    y += lh;
    const int top = y;
    HorizontalRule(dc, top + lh / 2);
    bool sectionDrawn = false;
    // A dotted rule comes only after a section already drawn, so none stands above the first.
    auto separate = [&] {
        if (!sectionDrawn) return;
        y += lh;
        DottedRule(dc, y + lh / 2);
    };
    if (a.winds) {
        y += lh;
        PutTextLeft(dc, m_nNameX, y, kAppendixWindTitle);
        for (size_t layer = 0; layer < 4; ++layer)
            PutTextRight(dc, m_nWindEdge[layer], y, kAppendixWindLabels[layer]);
        y += lh;
        for (size_t layer = 0; layer < 4; ++layer)
            PutTextRight(dc, m_nWindEdge[layer], y, a.windValues[layer]);
        PutTextLeft(dc, m_nWindUnitX, y, a.windUnitText);
        sectionDrawn = true;
    }
    if (a.fuel) {
        separate();
        y += lh;
        PutTextLeft(dc, m_nNameX, y, a.fuelLine);
        sectionDrawn = true;
    }
    if (a.sunset) {
        separate();
        y += lh;
        PutTextLeft(dc, m_nNameX, y, a.sunsetLine);
        sectionDrawn = true;
    }
    if (!a.texts.empty()) {
        separate();
        for (const std::string& text : a.texts) {
            y += lh;
            PutTextLeft(dc, m_nNameX, y, text);
        }
    }
    y += lh;
    HorizontalRule(dc, y + lh / 2);
    VerticalRules(dc, m_nRuleStartX, m_nRuleEndX, top + lh / 2, y + lh / 2);
    y += lh;
    return 0;
}

void CCourseView::DrawMissingArms(Canvas& dc, int& y, const CPlane& plane, const CLoadDoc& load) {
    const int lh = LineHeight();
    y += lh;
    const int top = y;
    HorizontalRule(dc, top + lh / 2);
    // One line per message, boxed like the appendix.
    for (const std::string& message : AllMissingArmMessages(plane, load.GetValues())) {
        y += lh;
        PutTextLeft(dc, m_nNameX, y, message);
    }
    y += lh;
    HorizontalRule(dc, y + lh / 2);
    VerticalRules(dc, m_nRuleStartX, m_nRuleEndX, top + lh / 2, y + lh / 2);
    y += lh;
}

// ---- the table as text ---------------------------------------------------------------------------

namespace {

// One line of the text table: cells in columns, or a text of its own.
struct TextLine {
    // Rule lines become dashes as wide as the table, and Text lines are indented two blanks.
    enum Kind { Cells, Text, Rule } kind = Cells;
    CourseRowText cells;
    std::string text;
};

}  // namespace

std::vector<std::string> CCourseView::TextTable(bool printForm) {
    std::vector<std::string> out;
    CWayDoc* route = Route();
    if (!route) return out;
    out.push_back(FileLineText());

    const CourseUnits units = CourseUnits::Preferred(Units());
    std::vector<TextLine> lines;
    TextLine heading;
    // Headings of hidden columns go in too, but only shown columns are written, so they widen no
    // shown column.
    for (int c = 0; c < kCourseColumns; ++c) heading.cells.cells[static_cast<size_t>(c)] = CourseHeading(c);
    lines.push_back(heading);
    TextLine unitLine;
    auto& u = unitLine.cells.cells;
    u[printForm ? kColMinAlt : kColWind] = UnitName(printForm ? units.altitude : units.wind);
    u[kColGroundSpeed] = UnitName(units.speed);
    u[kColDistance] = UnitName(units.distance);
    u[kColAltitude] = UnitName(units.altitude);
    lines.push_back(unitLine);
    // The rule under the units; on screen the wind unit stands under the wind column, in print the
    // altitude unit under the minimum altitude.
    lines.push_back({TextLine::Rule, {}, {}});

    const CPlane* plane = Plane();
    std::vector<std::string> appendix;
    if (plane) {
        const int n = route->GetCount();
        CRouteCalc& calc = route->GetCalc();
        for (ComputedRow& row : ComputeRows(*route, *plane, units)) {
            switch (row.kind) {
                case ComputedRow::Kind::Row:
                    lines.push_back({TextLine::Cells, std::move(row.cells), {}});
                    // Bearing lines follow their row as indented text.
                    for (const std::string& bearing : lines.back().cells.bearings)
                        lines.push_back({TextLine::Text, {}, bearing});
                    break;
                case ComputedRow::Kind::RouteTotal:
                    lines.push_back({TextLine::Rule, {}, {}});
                    lines.push_back({TextLine::Cells, std::move(row.cells), {}});
                    lines.push_back({TextLine::Rule, {}, {}});
                    break;
                case ComputedRow::Kind::AlternatesTotal:
                    // A rule above is added only when the line before is not one already, as after
                    // a route total with no alternate rows.
                    if (lines.back().kind != TextLine::Rule) lines.push_back({TextLine::Rule, {}, {}});
                    lines.push_back({TextLine::Cells, std::move(row.cells), {}});
                    lines.push_back({TextLine::Rule, {}, {}});
                    break;
            }
        }

        if (AppendixSettings().IsOn()) {
            calc.Prepare(*plane);
            const CLoadDoc& load = CurrentLoad();
            if (calc.Compute(*plane, CurrentWeather(), load)) {
                const std::string destination = n > 0 ? route->GetWayPoint(n - 1).GetName() : "";
                const CourseAppendix a = BuildCourseAppendix(AppendixSettings(), calc.GetResults(),
                                                             CurrentWeather(), units, destination);
                if (a.winds) {
                    std::string labels = kAppendixWindTitle;
                    // The values line starts with blanks as wide as the title, so each value sits
                    // under its label; both are right-aligned to the wider of the two, so a
                    // 5-character label and a 7-character value both get width 7.
                    std::string values(utf8Length(labels), ' ');
                    for (size_t layer = 0; layer < 4; ++layer) {
                        const size_t w =
                            std::max(utf8Length(kAppendixWindLabels[layer]), utf8Length(a.windValues[layer]));
                        labels += "  " + utf8PadLeft(kAppendixWindLabels[layer], w);
                        values += "  " + utf8PadLeft(a.windValues[layer], w);
                    }
                    appendix.push_back(labels);
                    appendix.push_back(values + "  " + a.windUnitText);
                }
                if (a.fuel) appendix.push_back(a.fuelLine);
                if (a.sunset) appendix.push_back(a.sunsetLine);
                for (const std::string& text : a.texts) appendix.push_back(text);
            } else {
                for (const std::string& message : AllMissingArmMessages(*plane, load.GetValues()))
                    appendix.push_back(message);
            }
            calc.RestoreModified();
        }
    }

    // Column widths from the widest text of each column.
    auto cellText = [](const CourseRowText& row, int c) {
        const std::string& cell = row.cells[static_cast<size_t>(c)];
        // In text the variation's letter is appended to its figure, so the letter counts in the
        // width.
        return c == kColVar && !cell.empty() ? cell + row.varLetter : cell;
    };
    std::array<size_t, kCourseColumns> width{};
    for (const TextLine& line : lines)
        if (line.kind == TextLine::Cells)
            for (int c = 0; c < kCourseColumns; ++c)
                width[static_cast<size_t>(c)] =
                    std::max(width[static_cast<size_t>(c)], utf8Length(cellText(line.cells, c)));
    // Each shown column adds two blanks and its width; rules are that long.
    size_t total = width[kColName];
    for (int c = kColName + 1; c < kCourseColumns; ++c)
        if (CourseColumnShown(c, printForm)) total += 2 + width[static_cast<size_t>(c)];

    for (const TextLine& line : lines) {
        if (line.kind == TextLine::Rule) {
            out.push_back(std::string(total, '-'));
        } else if (line.kind == TextLine::Text) {
            out.push_back("  " + line.text);
        } else {
            // The name is left-aligned and the other cells right-aligned to their widths; trailing
            // blanks are trimmed, so rows with empty right cells end early.
            std::string text = utf8PadRight(line.cells.cells[kColName], width[kColName]);
            for (int c = kColName + 1; c < kCourseColumns; ++c)
                if (CourseColumnShown(c, printForm))
                    text += "  " + utf8PadLeft(cellText(line.cells, c), width[static_cast<size_t>(c)]);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            out.push_back(text);
        }
    }
    // The appendix follows the table without a box.
    out.insert(out.end(), appendix.begin(), appendix.end());
    return out;
}
