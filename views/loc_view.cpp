/*
 * Lays out and draws the location list as a 13-column table. PrepareDC measures the longest name
 * and the headings in the bold font to fix each column's edge in m_nX, together with the gap and
 * margin. Body, DrawLocation, PageHeader and PageFooter then all place text at those edges, so
 * PrepareDC must run before any of them. When printing, Body stops at a full page and returns 1,
 * carrying the next location's index in startRow so the following call resumes there.
 */
#include "views/loc_view.h"

#include <cstdlib>
#include <string>

#include "core/units.h"
#include "locations/loc_doc.h"
#include "locations/location.h"
#include "locations/location_types.h"
#include "platform/rounding.h"
#include "views/position_cells.h"

namespace {

// Column headings in column order.
constexpr int kPlace = 1534;         // "Ort"
constexpr int kIdent = 1826;         // "Kennung"
constexpr int kLatitude = 1837;      // "Breitengrad"
constexpr int kLongitude = 1838;     // "Längengrad"
constexpr int kElevation = 1543;     // "Höhe"
constexpr int kVariation = 1539;     // "Var"
constexpr int kFrequency = 1535;     // "Freq"
constexpr int kRange = 1827;         // "Reichw."
constexpr int kRunway = 1829;        // "Bahn"
constexpr int kGrass = 1830;         // "Gras"
constexpr int kDifference = 1831;    // "Diff"
constexpr int kMinHeight = 1832;     // "Gel."
constexpr int kCategory = 1833;      // "Cat."
constexpr std::array<int, CLocView::kColumns> kHeadings = {kPlace,  kIdent, kLatitude, kLongitude, kElevation,
                                                           kVariation, kFrequency, kRange, kRunway, kGrass,
                                                           kDifference, kMinHeight, kCategory};

constexpr int kElevationFormat = 1554;  // "%5ld"
constexpr int kThreeDigits = 1550;      // "%3d"
constexpr int kFrequencyFormat = 1913;  // "%7.3f"
constexpr int kRegionLine = 1834;       // "Ortsdaten: %s"
constexpr int kPageString = 1835;       // "Seite %d"

// Index into the column positions of a column number (1..13).
constexpr size_t col(int column) { return static_cast<size_t>(column - 1); }

// Only codes 1, 2 and 4 have a letter; 0, 3 and every other code give an empty string, so the cell
// stays blank.
const char* minHeightLetter(int code) {
    switch (code) {
        case 1: return "L";
        case 2: return "O";
        case 4: return "S";
        default: return "";
    }
}

}  // namespace

// Columns outside 1..13 give 0 rather than reading past the array.
int CLocView::ColumnX(int column) const {
    return column >= 1 && column <= kColumns ? m_nX[col(column)] : 0;
}

// Without a location database it returns before touching the layout, so positions from an earlier
// preparation stay in place.
void CLocView::PrepareDC(Canvas& dc) {
    if (!HasDocument()) return;
    // The list keeps the font's own widest character as its column gap.
    CTextViewTool::PrepareDC(dc);
    m_nPageHeight = GetPageSize(dc).cy;
    const Font previous = dc.CurrentFont();
    dc.SetFont(m_BoldFont);
    // The name column is as wide as the longest name of the list shown.
    const int shown = m_pLocations->GetShownList();
    int nameWidth = m_pLocations->Lists().LongestNameWidth(
        shown, [&dc](const std::string& name) { return dc.TextExtent(name).cx; });
    // An empty list, or names that measure zero width, falls back to the width of the "Ort"
    // heading, so column 2 never sits on top of column 1.
    if (nameWidth <= 0) nameWidth = dc.TextExtent(LoadStr(kPlace)).cx;

    // Every edge is built from the previous edge plus gap g, so one pass gives the whole row for
    // that gap. For example, with g = 10 and names 100 wide, the margin is 20, x1 = 20 and x2 =
    // 130. Column 7 gets one and a half gaps (15 here) before it. The return value is the right
    // end of the table, one gap past column 13.
    auto layout = [&](int g) {
        auto& x = m_nX;
        m_nGap = g;
        m_nMargin = 2 * g;
        x[col(1)] = m_nMargin;
        x[col(2)] = x[col(1)] + nameWidth + g;
        x[col(3)] = TextEnd(dc, TextEnd(dc, x[col(2)], kIdent) + g, kLatitude);
        x[col(4)] = TextEnd(dc, x[col(3)] + g, kLongitude);
        x[col(5)] = TextEnd(dc, x[col(4)] + g, kElevation);
        x[col(6)] = TextEnd(dc, x[col(5)] + g, kVariation);
        x[col(7)] = TextEnd(dc, x[col(6)] + g + g / 2, kFrequency);
        x[col(8)] = TextEnd(dc, x[col(7)] + g, kRange);
        x[col(9)] = TextEnd(dc, x[col(8)] + g, kRunway);
        x[col(10)] = TextEnd(dc, x[col(9)] + g, kGrass);
        x[col(11)] = TextEnd(dc, x[col(10)] + g, kDifference);
        x[col(12)] = TextEnd(dc, x[col(11)] + g, kMinHeight);
        x[col(13)] = TextEnd(dc, x[col(12)] + g, kCategory);
        return x[col(13)] + g;
    };
    // The gap is the widest character of the normal font. On paper the
    // columns close up (down to a quarter of it) rather than run off the
    // printable width.
    const int widest = ColumnGap();
    // The loop condition calls layout before it tests anything, so even on screen (printable 0)
    // the layout runs once. After each decrement it runs again, so m_nX always matches the final
    // g. With widest = 12, g can shrink no further than 3.
    int g = widest;
    const int printable = dc.Device().printing ? GetPageSize(dc).cx : 0;
    while (layout(g) > printable && printable > 0 && g > widest / 4) --g;

    m_nRuleStartX = m_nMargin;
    m_nRuleEndX = m_nMargin + TableWidth();
    // The page width spans from the left edge to one gap past the last column. Body adds the
    // margin again for the scrollable extent.
    m_nPageWidth = m_nX[col(13)] + g;
    dc.SetFont(previous);
}

// Body also calls this while only measuring. The m_bDrawing flag set there makes it return before
// putting any text.
void CLocView::DrawLocation(Canvas& dc, const CLocation& loc, int y) {
    if (!m_bDrawing) return;
    const CDimDoc& units = Units();
    const int widest = ColumnGap();
    auto x = [this](int column) { return m_nX[col(column)]; };

    PutTextLeft(dc, x(1), y, loc.GetName());
    PutTextLeft(dc, x(2), y, loc.GetIdent());
    const PositionCell lat = FormatPositionCell(loc.m_dLat, true, units.m_nPositionFormat);
    // The number is right-aligned one gap left of the column edge so the hemisphere letter can sit
    // right-aligned at the edge itself.
    PutTextRight(dc, x(3) - widest, y, lat.number);
    PutTextRight(dc, x(3), y, lat.letter);
    const PositionCell lon = FormatPositionCell(loc.m_dLon, false, units.m_nPositionFormat);
    PutTextRight(dc, x(4) - widest, y, lon.number);
    PutTextRight(dc, x(4), y, lon.letter);

    if (const auto elevation = loc.GetElevation()) {
        // Rounded half up also below sea level: -10.5 m shows -10, not -11.
        const double value = units.ConvertToPref(PARAM_ALTITUDE, *elevation, loc.GetElevationUnit());
        PutTextRight(dc, x(5), y, kElevationFormat, static_cast<long>(floorHalf(value)));
    }
    const int variation = loc.GetVariation();
    // The magnitude and the letter are drawn separately. A variation of 0 is shown as E.
    PutTextRight(dc, x(6) - widest, y, kThreeDigits, std::abs(variation));
    PutTextRight(dc, x(6), y, variation < 0 ? "W" : "E");

    if (const auto frequency = loc.GetFrequency()) PutTextRight(dc, x(7), y, kFrequencyFormat, *frequency);
    // Landing sites leave the range column empty even when a value is stored.
    if (!loc.IsLandingSite())
        if (const auto range = loc.GetDirectionOrRange()) {
            const double value = units.ConvertToPref(PARAM_DISTANCE, *range, loc.GetRangeUnit());
            PutTextRight(dc, x(8), y, std::to_string(truncateToLong(value)));
        }
    if (const auto length = loc.GetRunwayLength()) {
        const double value = units.ConvertToPref(PARAM_RUNWAY, *length, loc.GetRunwayUnit());
        PutTextRight(dc, x(9), y, std::to_string(truncateToLong(value)));
    }
    if (loc.IsUnpaved()) PutTextRight(dc, x(10), y, "x");
    if (const auto difference = loc.GetHeightDifference()) {
        const double value = units.ConvertToPref(PARAM_ALTITUDE, *difference, loc.GetSlopeUnit());
        PutTextRight(dc, x(11), y, std::to_string(truncateToLong(value)));
    }
    PutTextRight(dc, x(12), y, minHeightLetter(loc.GetMinHeightCode()));
    PutTextRight(dc, x(13), y, TypeLetter(loc.GetType()));
}

int CLocView::Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) {
    m_bDrawing = drawing;
    const Font previous = dc.CurrentFont();
    dc.SetFont(m_NormalFont);
    const int lh = LineHeight();

    // Headings are drawn at the top of every Body call, so each printed page repeats them. Only
    // the first two columns are left-aligned, matching the rows below.
    for (int c = 1; c <= kColumns; ++c) {
        if (c <= 2)
            PutTextLeft(dc, m_nX[col(c)], y, kHeadings[col(c)]);
        else
            PutTextRight(dc, m_nX[col(c)], y, kHeadings[col(c)]);
    }
    y += lh;
    const CDimDoc& units = Units();
    // The unit row names the user's preferred units under the columns that DrawLocation converts:
    // altitude for elevation and difference, distance for range, runway for length.
    PutTextRight(dc, m_nX[col(5)], y, UnitName(units.m_nAltitude));
    PutTextRight(dc, m_nX[col(11)], y, UnitName(units.m_nAltitude));
    PutTextRight(dc, m_nX[col(8)], y, UnitName(units.m_nDistance));
    PutTextRight(dc, m_nX[col(9)], y, UnitName(units.m_nRunway));
    y += lh;

    if (m_pLocations) {
        const int shown = m_pLocations->GetShownList();
        const int count = static_cast<int>(m_pLocations->GetList(shown).size());
        // A negative startRow counts as 0. On screen PageFull is never asked, so every row is
        // drawn.
        for (int i = std::max(startRow, 0); i < count; ++i) {
            if (printing && PageFull(y)) {
                startRow = i;
                dc.SetFont(previous);
                // The font is restored before the early return, as it is on the normal exit.
                return 1;
            }
            DrawLocation(dc, m_pLocations->GetAt(shown, i), y);
            y += lh;
        }
    }
    y += lh;
    dc.SetFont(previous);
    SetExtentHeight(y);
    SetExtentWidth(m_nPageWidth + m_nMargin);
    return 0;
}

// The width argument is not used; the header always spans the table width from the margin.
void CLocView::PageHeader(Canvas& dc, int& y, int) {
    const int lh = LineHeight();
    // Four empty lines come first, then the region name, then a rule with a line and a half on
    // either side.
    y += 4 * lh;
    const Font previous = dc.CurrentFont();
    dc.SetFont(m_NormalFont);
    PutTextLeft(dc, m_nMargin, y, kRegionLine, m_pLocations ? m_pLocations->GetRegionName().c_str() : "");
    dc.SetFont(previous);
    y += lh + lh / 2;
    HorizontalRule(dc, y, m_nMargin, m_nMargin + TableWidth());
    y += lh + lh / 2;
}

void CLocView::PageFooter(Canvas& dc, int& y, int page) {
    const int lh = LineHeight();
    y += lh;
    HorizontalRule(dc, y, m_nMargin, m_nMargin + TableWidth());
    y += lh / 2;
    const Font previous = dc.CurrentFont();
    dc.SetFont(m_NormalFont);
    // The page number is centred under the table rather than the page.
    PutTextCentre(dc, m_nMargin + TableWidth() / 2, y, kPageString, page);
    dc.SetFont(previous);
}
