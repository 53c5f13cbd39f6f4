#pragma once
// The location list view ("Ortsliste"): the locations of one type list of
// the loaded region as a table, one location per row, with the region's
// name above every printed page and the page number below it. It shows the
// location database, not the route.

#include <array>

#include "views/text_view_tool.h"

class CLocDoc;
class CLocation;

class CLocView : public CTextViewTool {
public:
    static constexpr int kColumns = 13;

    // The location database to show; nullptr draws nothing.
    explicit CLocView(const CLocDoc* locations = nullptr) : m_pLocations(locations) {}
    void SetLocations(const CLocDoc* locations) { m_pLocations = locations; }

    bool HasDocument() const override { return m_pLocations != nullptr; }
    bool GetRouteEnds(std::string&, std::string&) const override { return false; }

    void PrepareDC(Canvas& dc) override;
    int Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) override;
    void PageHeader(Canvas& dc, int& y, int width) override;
    void PageFooter(Canvas& dc, int& y, int page) override;
    bool FooterOnSinglePage() const override { return true; }

    // Column positions of the last preparation (1..13); a right-aligned
    // column has its right edge there.
    int ColumnX(int column) const;
    // From the left margin to one gap before the last column's edge.
    int TableWidth() const { return m_nX[kColumns - 1] - m_nGap; }
    int Margin() const { return m_nMargin; }

private:
    void DrawLocation(Canvas& dc, const CLocation& loc, int y);

    const CLocDoc* m_pLocations;
    std::array<int, kColumns> m_nX{};
    int m_nGap = 0;
    int m_nMargin = 0;
};
