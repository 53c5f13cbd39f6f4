/*
 * Renders one aircraft's data sheet. PrepareDC rebuilds m_Sections from the aircraft with
 * BuildSections, then LayoutColumns measures every cell to fix the label position, the first value
 * column and the right edge of each value column in m_Edges. Body draws the sections in order
 * through DrawLine, which places cells at those edges, so a Body call is only valid after a
 * preparation. When printing, a whole section moves to the next page and its index is carried in
 * startRow.
 */
#include "views/plane_view.h"

#include <algorithm>
#include <cmath>

#include "aircraft/plane.h"
#include "aircraft/plane_doc.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "platform/numtext.h"
#include "platform/rounding.h"

namespace {

using Kind = PlaneSheetLine::Kind;

constexpr Colour kTitleBackground = 0xE0E0E0;  // light grey behind section titles
constexpr const char* kTransponderLetters[] = {"N", "0", "2", "4", "C"};

// This helper builds a line of the given kind from its cells.
PlaneSheetLine line(Kind kind, std::vector<std::string> cells) { return PlaneSheetLine{kind, std::move(cells)}; }

// A whole number, "%4d", rounded half up; "–" for a value that is no number
// (a damaged aircraft record).
std::string whole(double value) {
    // With "%4lld", 87.5 becomes "  88". The dash is padded to the same four columns.
    return std::isfinite(value) ? strFormat("%4lld", floorHalf(value)) : std::string("   –");
}

// A value that may be "not given": empty then.
std::string cell(bool given, const char* format, double value) {
    // Both the flag and a finite value are needed. An empty cell is skipped by DrawLine, so
    // nothing is drawn there.
    return given && std::isfinite(value) ? strFormat(format, value) : std::string();
}
// The rounded value is clamped to ±999999 before the int cast, so an absurd distance such as 1e12
// shows 999999 instead of overflowing.
std::string intCell(bool given, const char* format, double value) {
    return given && std::isfinite(value) ? strFormat(format, static_cast<int>(std::clamp<long long>(
                                                                  floorHalf(value), -999999, 999999)))
                                         : std::string();
}

// Codes 0 to 4 index the letter table; any other code gives an empty string.
std::string transponderLetter(int code) {
    return code >= 0 && code < 5 ? kTransponderLetters[code] : std::string();
}

// The radios are joined by single spaces in a fixed order (UHF, VHF, ELBA). With none fitted the
// result is empty.
std::string emergencyRadios(const CPlaneFlightPlan& fp) {
    std::string text;
    auto add = [&text](const char* name) {
        if (!text.empty()) text += ' ';
        text += name;
    };
    if (fp.m_bRadioUhf) add("UHF");
    if (fp.m_bRadioVhf) add("VHF");
    if (fp.m_bBeacon) add("ELBA");
    return text;
}

}  // namespace

// An aircraft set on the view wins; otherwise it uses the database's current aircraft. It returns
// nullptr when neither exists, which HasDocument reports.
const CPlane* CPlaneView::Plane() const {
    if (m_pPlane) return m_pPlane;
    const CPlaneDoc* planes = Documents().planes;
    return planes ? planes->GetCurrentPlane() : nullptr;
}

// Edges are stored 0-based; columns outside 1..size give 0.
int CPlaneView::ColumnEdge(int column) const {
    return column >= 1 && column <= static_cast<int>(m_Edges.size()) ? m_Edges[static_cast<size_t>(column - 1)] : 0;
}

void CPlaneView::CreateViewFonts(Canvas& dc) {
    SetupFonts(dc);
    SetMarginAndGap(m_nFontSize);
}

// Sections are appended in a fixed order: heading, speeds, flight plan, distances, arms, tanks, CG
// limits and cost. Only the tanks section is optional, so there are 7 or 8 sections. Body uses
// these indices as page-carry rows.
void CPlaneView::BuildSections(const CPlane& p) {
    const CDimDoc& units = Units();
    m_Sections.clear();

    // Heading.
    const CCalcDoc::Date date = Presets().GetFlightDate();
    // The date reads as day.month.year, for example 05.07.2024.
    m_Sections.push_back({line(Kind::Text, {strFormat("Flugzeug: %s", p.m_strName.c_str())}),
                          line(Kind::Text, {strFormat("Datum: %02d.%02d.%04d", date.day, date.month, date.year)})});

    // Speeds and fuel flows, in the aircraft's own units.
    m_Sections.push_back(
        {line(Kind::Title, {"Geschwindigkeiten/Treibstoffverbrauch"}),
         line(Kind::Columns, {"", "Geschwindigkeit", "Verbrauch", "Steigrate"}),
         line(Kind::Columns, {"", UnitName(SpeedUnitFor(p.m_nSpeedUnit)),
                              strFormat("%s/h", UnitName(p.m_nFuelUnit)), UnitName(ClimbUnitFor(p.m_nClimbUnit))}),
         line(Kind::Row, {"Steigflug", whole(p.m_fClimbSpeed), whole(p.m_fClimbFlow), whole(p.m_fClimbRate)}),
         line(Kind::Row, {"Reiseflug", whole(p.m_fCruiseSpeed), whole(p.m_fCruiseFlow), whole(0)}),
         line(Kind::Row, {"Sinkflug", whole(p.m_fDescentSpeed), whole(p.m_fDescentFlow), whole(p.m_fDescentRate)})});

    // Flight plan entries.
    const CPlaneFlightPlan& fp = p.m_FlightPlan;
    // The transponder letter follows a slash. An unknown code leaves the text ending in "/ ".
    m_Sections.push_back(
        {line(Kind::Title, {"Angaben zum Flugplan"}), line(Kind::Entry, {"Kennung des Lfz.", fp.m_strIdent}),
         line(Kind::Entry, {"Muster des Lfz.", fp.m_strType}),
         line(Kind::Entry, {"Ausrüstung", strFormat("%s / %s", fp.m_strEquipment.c_str(),
                                                     transponderLetter(fp.m_nTransponder).c_str())}),
         line(Kind::Entry, {"Notfunkfrequenz", emergencyRadios(fp)}),
         line(Kind::Entry, {"Farbe und Markierung", fp.m_strMarkings}),
         line(Kind::Entry, {"Wirbelschleppenkategorie", std::string(1, p.GetWakeCategory())})});

    // Take-off and landing in the user's mass and runway units; the
    // obstacle is 15 m in the runway unit.
    const int runway = units.m_nRunway;
    const int mass = units.m_nMass;
    // The int cast truncates the converted length, so a value of 49.2 prints as 49.
    const int obstacle = static_cast<int>(ConvertLength(15.0, DIM_METER, runway));
    PlaneSheetSection distances{
        line(Kind::Title, {"Start und Landung"}),
        line(Kind::Columns, {"", "Masse", "Rollstrecke", strFormat("Strecke über %d %s", obstacle, UnitName(runway))}),
        line(Kind::Columns, {"", UnitName(mass), UnitName(runway), UnitName(runway)})};
    // The maximum-mass row is always added, even when all its values are missing. The second row
    // appears only when its obstacle distance is given.
    auto addDistances = [&distances](const CPlaneDistances& table, const char* maxLabel, const char* minLabel) {
        for (size_t i = 0; i < 2; ++i) {
            const bool obstacleGiven = table.m_fObstacle[i] != CPlane::kDistanceNotGiven;
            if (i == 1 && !obstacleGiven) continue;  // the minimum-mass row only when it has a distance
            distances.push_back(line(
                Kind::Row, {i == 0 ? maxLabel : minLabel,
                            cell(table.m_fMass[i] != CPlane::kMassNotGiven, "%5.0f", table.m_fMass[i]),
                            intCell(table.m_fRoll[i] != CPlane::kDistanceNotGiven, "%5d", table.m_fRoll[i]),
                            intCell(obstacleGiven, "%5d", table.m_fObstacle[i])}));
        }
    };
    // The tables are requested in the user's mass and runway units, matching the unit line above
    // them.
    addDistances(p.GetTakeOff(mass, runway), "Start, Maximal", "Start, Minimal");
    addDistances(p.GetLanding(mass, runway), "Landung, Maximal", "Landung, Minimal");
    m_Sections.push_back(std::move(distances));

    // Arms of the seat rows and baggage compartments.
    PlaneSheetLine positions = line(Kind::Columns, {""});
    PlaneSheetLine seats = line(Kind::Row, {"Sitzreihe"});
    PlaneSheetLine baggage = line(Kind::Row, {"Gepäckabteil"});
    // There is one column per seat row. Baggage cells past kBaggageCompartments are empty, and the
    // array index is guarded so it is never read beyond its size.
    for (int i = 0; i < CPlane::kSeatRows; ++i) {
        positions.cells.push_back(strFormat("Position %d", i + 1));
        seats.cells.push_back(cell(p.HasSeatArm(i), "%5.2f", p.m_fSeatArm[static_cast<size_t>(i)]));
        baggage.cells.push_back(cell(i < CPlane::kBaggageCompartments && p.HasBaggageArm(i), "%5.2f",
                                     i < CPlane::kBaggageCompartments ? p.m_fBaggageArm[static_cast<size_t>(i)] : 0.0));
    }
    m_Sections.push_back({line(Kind::Title, {strFormat("Hebelarme (%s)", UnitName(p.m_nLoadArmUnit))}),
                          std::move(positions), std::move(seats), std::move(baggage)});

    // Tanks, when the aircraft has any.
    if (p.m_nTanks > 0) {
        PlaneSheetLine heads = line(Kind::Columns, {strFormat("Volumen (%s)", UnitName(p.m_nTankVolumeUnit))});
        PlaneSheetLine usable = line(Kind::Row, {"Ausfliegbar"});
        PlaneSheetLine unusable = line(Kind::Row, {"Nicht ausfliegbar"});
        PlaneSheetLine arms = line(Kind::Row, {strFormat("Hebelarm (%s)", UnitName(p.m_nTankArmUnit))});
        // Columns are made for all kTanks tanks so the table width is fixed. Tanks at or beyond
        // m_nTanks get empty cells.
        for (int i = 0; i < CPlane::kTanks; ++i) {
            const size_t t = static_cast<size_t>(i);
            const bool fitted = i < p.m_nTanks;
            heads.cells.push_back(strFormat("Tank %d", i + 1));
            usable.cells.push_back(intCell(fitted && p.m_fTankUsable[t] != CPlane::kVolumeNotGiven, "%4d",
                                           p.m_fTankUsable[t]));
            unusable.cells.push_back(intCell(fitted && p.m_fTankUnusable[t] != CPlane::kVolumeNotGiven, "%4d",
                                             p.m_fTankUnusable[t]));
            arms.cells.push_back(cell(fitted && p.HasTankArm(i), "%5.2f", p.m_fTankArm[t]));
        }
        m_Sections.push_back({line(Kind::Title, {"Treibstofftanks"}), std::move(heads), std::move(usable),
                              std::move(unusable), std::move(arms)});
    }

    // Centre-of-gravity limits in the aircraft's CG units.
    const float armMarker = ArmMarker(p.m_nCgArmUnit);
    PlaneSheetSection cg{line(Kind::Title, {"Grenzwerte zur Schwerpunktlage"}),
                         line(Kind::Columns, {"", "Masse", "Vorne", "Hinten"}),
                         line(Kind::Columns, {"", UnitName(p.m_nCgMassUnit), UnitName(p.m_nCgArmUnit),
                                              UnitName(p.m_nCgArmUnit)})};
    // Row 0 is labelled "Maximal"; every later row is labelled "Minimal".
    for (size_t i = 0; i < CPlane::kCgRows; ++i)
        cg.push_back(line(Kind::Row, {i == 0 ? "Maximal" : "Minimal",
                                      cell(p.m_fCgMass[i] != CPlane::kMassNotGiven, "%5.0f", p.m_fCgMass[i]),
                                      cell(p.m_fCgForward[i] != armMarker, "%5.2f", p.m_fCgForward[i]),
                                      cell(p.m_fCgAft[i] != armMarker, "%5.2f", p.m_fCgAft[i])}));
    // Without an empty mass or moment the figure reads "–" in place of -1.
    const std::string emptyMass = p.m_fEmptyMass >= 0.0f
                                      ? strFormat("%4d", static_cast<int>(floorHalf(p.m_fEmptyMass)))
                                      : std::string("–");
    const std::string emptyMoment = p.m_fEmptyMoment >= 0.0f
                                        ? strFormat("%4ld", static_cast<long>(floorHalf(p.m_fEmptyMoment)))
                                        : std::string("–");
    cg.push_back(line(Kind::Text, {strFormat("Leermasse mit nichtausfliegbarem Kraftstoff und Öl: %s %s",
                                             emptyMass.c_str(), UnitName(p.m_nCgMassUnit))}));
    // The moment unit is the arm unit name followed directly by the mass unit name.
    cg.push_back(line(Kind::Text, {strFormat("Leermoment mit nichtausfliegbarem Kraftstoff und Öl: %s %s%s",
                                             emptyMoment.c_str(), UnitName(p.m_nCgArmUnit),
                                             UnitName(p.m_nCgMassUnit))}));
    m_Sections.push_back(std::move(cg));

    m_Sections.push_back({line(Kind::Text, {strFormat("Betriebskosten pro Stunde: %5d", p.m_nCost)})});
}

// Sections are rebuilt on every preparation, so edits to the aircraft show at the next redraw.
// Without an aircraft the sections stay empty and the layout collapses to the label column.
void CPlaneView::PrepareDC(Canvas& dc) {
    CTextViewTool::PrepareDC(dc);
    m_nPageHeight = GetPageSize(dc).cy;
    m_Sections.clear();
    if (const CPlane* plane = Plane()) BuildSections(*plane);
    const Font previous = dc.CurrentFont();
    LayoutColumns(dc);
    dc.SetFont(previous);
}

// LayoutColumns switches between the bold and normal fonts while measuring, which is why PrepareDC
// saves and restores the font around it.
void CPlaneView::LayoutColumns(Canvas& dc) {
    const int g = ColumnGap();
    m_nRuleStartX = m_nLeftMargin;
    m_nLabelX = m_nLeftMargin + g;
    auto width = [&dc, this](const std::string& text, bool bold) {
        dc.SetFont(bold ? m_BoldFont : m_NormalFont);
        return dc.TextExtent(text).cx;
    };

    // The label column is as wide as the widest row label; each value
    // column as wide as its widest title or value.
    int labelWidth = 0;
    std::vector<int> widest;
    int right = m_nLabelX;
    int entryWidth = 0;
    // Title and Text lines only push the right edge. Entry lines widen the label and entry
    // columns. Columns and Row lines widen the label and each value column, with bold measurement
    // for column titles.
    for (const PlaneSheetSection& section : m_Sections)
        for (const PlaneSheetLine& l : section) {
            const bool bold = l.kind == Kind::Title || l.kind == Kind::Columns;
            if (l.kind == Kind::Title || l.kind == Kind::Text) {
                if (!l.cells.empty()) right = std::max(right, m_nLabelX + width(l.cells[0], bold));
                continue;
            }
            if (!l.cells.empty()) labelWidth = std::max(labelWidth, width(l.cells[0], bold));
            if (l.kind == Kind::Entry) {
                if (l.cells.size() > 1) entryWidth = std::max(entryWidth, width(l.cells[1], false));
                continue;
            }
            // The list only grows, so a short row never shrinks a column found wider elsewhere.
            if (widest.size() + 1 < l.cells.size()) widest.resize(l.cells.size() - 1, 0);
            for (size_t c = 1; c < l.cells.size(); ++c) widest[c - 1] = std::max(widest[c - 1], width(l.cells[c], bold));
        }
    // For example, with g = 8, a label 100 wide and value widths {60, 80}, the first column starts
    // 116 past m_nLabelX. Edge 1 is 60 further and edge 2 is 16 + 80 further again.
    m_nFirstColumnX = m_nLabelX + labelWidth + 2 * g;
    m_Edges.assign(widest.size(), 0);
    int edge = m_nFirstColumnX;
    for (size_t c = 0; c < widest.size(); ++c) {
        edge += (c == 0 ? 0 : 2 * g) + widest[c];
        m_Edges[c] = edge;
    }
    if (!m_Edges.empty()) right = std::max(right, m_Edges.back());
    // Entry texts start at the first column, so they may reach past the last value edge.
    right = std::max(right, m_nFirstColumnX + entryWidth);
    m_nRuleEndX = right + g;
    m_nPageWidth = m_nRuleEndX - m_nRuleStartX;
}

// After each line the font is reset to normal and y advances one line, so bold from a title never
// reaches the next line.
void CPlaneView::DrawLine(Canvas& dc, int& y, const PlaneSheetLine& l) {
    const int lh = LineHeight();
    const std::string first = l.cells.empty() ? std::string() : l.cells[0];
    switch (l.kind) {
        case Kind::Title:
            dc.SetFont(m_BoldFont);
            dc.SetBackground(true, kTitleBackground);
            PutTextLeft(dc, m_nLabelX, y, first);
            // The grey background is switched off right after the title so it does not fill later
            // text.
            dc.SetBackground(false, 0xFFFFFF);
            break;
        case Kind::Text:
            PutTextLeft(dc, m_nLabelX, y, first);
            break;
        case Kind::Entry:
            PutTextLeft(dc, m_nLabelX, y, first);
            if (l.cells.size() > 1) PutTextLeft(dc, m_nFirstColumnX, y, l.cells[1]);
            break;
        case Kind::Columns:
        case Kind::Row:
            if (l.kind == Kind::Columns) dc.SetFont(m_BoldFont);
            if (!first.empty()) PutTextLeft(dc, m_nLabelX, y, first);
            for (size_t c = 1; c < l.cells.size(); ++c)
                if (!l.cells[c].empty()) PutTextRight(dc, ColumnEdge(static_cast<int>(c)), y, l.cells[c]);
            break;
    }
    dc.SetFont(m_NormalFont);
    y += lh;
}

int CPlaneView::Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) {
    m_bDrawing = drawing;
    const Font previous = dc.CurrentFont();
    dc.SetFont(m_NormalFont);
    dc.SetBackground(false, 0xFFFFFF);
    const int lh = LineHeight();
    const int sections = static_cast<int>(m_Sections.size());
    for (int i = std::max(startRow, 0); i < sections; ++i) {
        const PlaneSheetSection& section = m_Sections[static_cast<size_t>(i)];
        // The extra line reserves room for the rule drawn before a section that follows another.
        const int lines = static_cast<int>(section.size()) + 1;
        // A section that does not fit goes to the next page whole.
        if (printing && PageFull(y, lines)) {
            startRow = i;
            dc.SetFont(previous);
            return 1;
        }
        // The first section drawn on a continued page gets no rule above it, nor does section 0.
        if (i > 0 && i != startRow) {
            // A rule half a line above each section that follows another.
            HorizontalRule(dc, y + lh / 2);
            y += lh;
        }
        for (const PlaneSheetLine& l : section) DrawLine(dc, y, l);
    }
    dc.SetFont(previous);
    // The extent adds the left start to the right end, leaving the same margin again on the right.
    SetExtentWidth(m_nRuleStartX + m_nRuleEndX);
    SetExtentHeight(y);
    return 0;
}
