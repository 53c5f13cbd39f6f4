/*
 * Lays out and draws the route data table. PrepareDC measures the column positions in the bold
 * font, sizing the name column to the widest waypoint name. Body then writes the file line, the
 * column titles and the altitude unit, draws one row per waypoint through DrawWayPoint, and closes
 * a ruled frame. PrepareDC must run before Body and DrawWayPoint, because it sets the positions
 * they use.
 */
#include "views/way_view.h"

#include <algorithm>
#include <cstdlib>

#include "core/units.h"
#include "platform/rounding.h"
#include "route/way_doc.h"
#include "views/position_cells.h"

namespace {

constexpr int kPlace = 1534;       // "Ort"
constexpr int kFrequency = 1535;   // "Freq"
constexpr int kVariation = 1539;   // "Var"
constexpr int kElevation = 1543;   // "Höhe"
constexpr int kThreeDigits = 1550; // "%3d"
constexpr int kFile = 1836;        // "Datei: %s"
constexpr int kLatitude = 1837;    // "Breitengrad"
constexpr int kLongitude = 1838;   // "Längengrad"
constexpr int kFrequencyFormat = 1913;  // "%7.3f"

}  // namespace

CWayView::CWayView(CWayDoc* route) : CRouteTextView(route) {}

// The margin and column gap are set from the font size.
void CWayView::CreateViewFonts(Canvas& dc) {
    SetupFonts(dc);
    SetMarginAndGap(m_nFontSize);
}

void CWayView::PrepareDC(Canvas& dc) {
    CTextViewTool::PrepareDC(dc);
    m_nPageHeight = GetPageSize(dc).cy;
    // Columns are measured in the bold title font, and the previous font is restored at the end.
    const Font previous = dc.CurrentFont();
    dc.SetFont(m_BoldFont);
    const int g = ColumnGap();
    const int m = m_nLeftMargin;

    // The name column is as wide as the widest name the route shows.
    int nameWidth = 0;
    if (const CWayDoc* route = Route())
        for (int i = 0; i < route->GetCount(); ++i)
            nameWidth = std::max(nameWidth, dc.TextExtent(route->GetWayPoint(i).ShownText()).cx);
    // With no route, or only empty names, the column is as wide as the kPlace title.
    if (nameWidth == 0) nameWidth = dc.TextExtent(LoadStr(kPlace)).cx;

    m_nNameX = m + g;
    // Each edge starts from the previous edge plus a gap, and TextEnd places the column's title
    // from there. The gaps are one, two, two, three and one before latitude, longitude, variation,
    // frequency and elevation.
    m_nLatEdge = TextEnd(dc, m_nNameX + nameWidth + g, kLatitude);
    m_nLonEdge = TextEnd(dc, m_nLatEdge + 2 * g, kLongitude);
    m_nVarEdge = TextEnd(dc, m_nLonEdge + 2 * g, kVariation);
    m_nFreqEdge = TextEnd(dc, m_nVarEdge + 3 * g, kFrequency);
    m_nElevEdge = TextEnd(dc, m_nFreqEdge + g, kElevation);
    m_nTableEdge = m_nElevEdge + g;
    m_nRuleStartX = m;
    m_nRuleEndX = m_nTableEdge;
    // The page width is the table width without the left margin. The horizontal rules run from the
    // margin to the table edge.
    m_nPageWidth = m_nTableEdge - m;
    dc.SetFont(previous);
}

void CWayView::DrawWayPoint(Canvas& dc, int index, int y) {
    // When drawing is off, nothing is drawn, but Body still advances y by one line per row.
    if (!m_bDrawing) return;
    const CWayPoint wp = Route()->GetWayPoint(index);
    const int g = ColumnGap();
    const CDimDoc& units = Units();
    PutTextLeft(dc, m_nNameX, y, wp.ShownText());

    // Each number ends one gap left of its column edge, and its hemisphere letter ends at the
    // edge.
    const PositionCell lat = FormatPositionCell(wp.m_dLat, true, units.m_nPositionFormat);
    PutTextRight(dc, m_nLatEdge - g, y, lat.number);
    PutTextRight(dc, m_nLatEdge, y, lat.letter);
    const PositionCell lon = FormatPositionCell(wp.m_dLon, false, units.m_nPositionFormat);
    PutTextRight(dc, m_nLonEdge - g, y, lon.number);
    PutTextRight(dc, m_nLonEdge, y, lon.letter);

    // Variation shows as a magnitude plus a side: -3 prints as "  3" followed by W, and zero
    // counts as E.
    const int variation = wp.GetVariation();
    PutTextRight(dc, m_nVarEdge - g, y, kThreeDigits, std::abs(variation));
    PutTextRight(dc, m_nVarEdge, y, variation >= 0 ? "E" : "W");

    // A zero frequency leaves the cell blank. The code is scaled by 0.001, so 118500 shows as
    // 118.500.
    if (wp.GetFrequency())
        PutTextRight(dc, m_nFreqEdge, y, kFrequencyFormat, wp.FrequencyCode() * 0.001);
    // NOVALUE_ALTITUDE leaves the cell blank. Otherwise the elevation is converted from its own
    // unit into the chosen altitude unit and shown as a whole number.
    if (wp.Elevation() != NOVALUE_ALTITUDE) {
        const double elevation = ConvertLength(wp.Elevation(), wp.GetElevationUnit(), units.m_nAltitude);
        PutTextRight(dc, m_nElevEdge, y, std::to_string(truncateToLong(elevation)));
    }
}

// Returns 1 when a printed page fills, with startRow set to the first row of the next page.
// Returns 0 once all rows are done. The file line and titles are written on every call, so each
// page repeats them, but only the finishing call sets the extent.
int CWayView::Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) {
    m_bDrawing = drawing;
    const Font previous = dc.CurrentFont();
    const int lh = LineHeight();
    const int m = m_nLeftMargin;
    const CWayDoc* route = Route();
    const int count = route ? route->GetCount() : 0;

    dc.SetFont(m_NormalFont);
    PutTextLeft(dc, m, y, kFile, route ? route->GetTitle().c_str() : "");
    y += 2 * lh;
    // The frame's top edge sits half a line below the file line's gap. closeFrame's vertical rules
    // start from it.
    const int frameTop = y + lh / 2;
    HorizontalRule(dc, frameTop);
    y += lh;

    dc.SetFont(m_BoldFont);
    PutTextLeft(dc, m_nNameX, y, kPlace);
    PutTextRight(dc, m_nLatEdge, y, kLatitude);
    PutTextRight(dc, m_nLonEdge, y, kLongitude);
    PutTextRight(dc, m_nVarEdge, y, kVariation);
    PutTextRight(dc, m_nFreqEdge, y, kFrequency);
    PutTextRight(dc, m_nElevEdge, y, kElevation);
    y += lh;
    dc.SetFont(m_NormalFont);
    PutTextRight(dc, m_nElevEdge, y, UnitName(Units().m_nAltitude));
    y += lh;
    HorizontalRule(dc, y + lh / 2);
    y += lh;

    // Closes the frame under the last line drawn, on every page.
    auto closeFrame = [&] {
        const int bottom = y + lh / 2;
        HorizontalRule(dc, bottom);
        VerticalRules(dc, m, m_nTableEdge, frameTop, bottom);
        y += lh;
    };

    // A negative startRow starts at row 0. On screen, where printing is 0, rows never break into
    // pages.
    for (int i = std::max(startRow, 0); i < count; ++i) {
        // The fill test runs before each row, so every page closes its frame right under the rows
        // it drew.
        if (printing && PageFull(y)) {
            startRow = i;
            closeFrame();
            dc.SetFont(previous);
            return 1;
        }
        DrawWayPoint(dc, i, y);
        y += lh;
    }
    closeFrame();
    dc.SetFont(previous);
    // The extent is in view units: the height reaches past the closed frame, and the width is the
    // table edge plus a right margin equal to the left one.
    SetExtentHeight(y);
    SetExtentWidth(m_nTableEdge + m);
    return 0;
}
