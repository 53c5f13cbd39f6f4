#pragma once
// The aircraft view ("Flugzeug"): the data sheet of the current aircraft as
// a printable page, in sections: speeds and fuel flows, the flight plan
// entries, take-off and landing, arms, tanks, centre-of-gravity limits and
// the operating cost. Speeds, flows, arms and tanks are shown in the
// aircraft's own units, masses and distances of take-off and landing in
// the user's units. Without a current aircraft it draws nothing.
//
// When printing, a section that does not fit on the current page begins
// the next one; the section number is the row carried from page to page.

#include <string>
#include <vector>

#include "views/text_view_tool.h"

class CPlane;

// One line of the sheet.
struct PlaneSheetLine {
    enum class Kind {
        Title,    // section title: cells[0]
        Columns,  // column titles: cells[0] is the row label (may be empty), then one per column
        Row,      // cells[0] the label, then the values, right-aligned in their columns
        Entry,    // cells[0] the label, cells[1] a text left-aligned at the first column
        Text,     // cells[0] on its own
    };
    Kind kind = Kind::Text;
    std::vector<std::string> cells;
};

using PlaneSheetSection = std::vector<PlaneSheetLine>;

class CPlaneView : public CTextViewTool {
public:
    // The aircraft to show; nullptr (the default) shows the current aircraft
    // of the documents' aircraft database. It must outlive its use.
    explicit CPlaneView(const CPlane* plane = nullptr) : m_pPlane(plane) {}
    void SetPlane(const CPlane* plane) { m_pPlane = plane; }

    bool HasDocument() const override { return Plane() != nullptr; }

    void CreateViewFonts(Canvas& dc) override;
    void PrepareDC(Canvas& dc) override;
    int Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) override;

    // The sections of the last preparation (the heading is section 0).
    const std::vector<PlaneSheetSection>& Sections() const { return m_Sections; }
    // The right edge of value column `column` (1...), 0 outside.
    int ColumnEdge(int column) const;

private:
    const CPlane* Plane() const;
    void BuildSections(const CPlane& plane);
    void LayoutColumns(Canvas& dc);
    void DrawLine(Canvas& dc, int& y, const PlaneSheetLine& line);

    const CPlane* m_pPlane;
    std::vector<PlaneSheetSection> m_Sections;
    int m_nLabelX = 0;
    std::vector<int> m_Edges;  // right edges of the value columns
    int m_nFirstColumnX = 0;
};
