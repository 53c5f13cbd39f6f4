#pragma once
// The printed page of a map window: one page with the common page header
// and footer of the printed views, and the map drawn into the part of the
// page between them.

#include <functional>

#include "views/text_view_tool.h"

class CMapPrintView : public CTextViewTool {
public:
    // Draws the map on a printing canvas; `page` is the printable page in
    // logical units (0, 0, width, -height).
    using DrawFunction = std::function<void(Canvas& dc, const Rect& page)>;

    explicit CMapPrintView(DrawFunction draw);

    void CreateViewFonts(Canvas& dc) override;
    void PrepareDC(Canvas& dc) override;
    int Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) override;
    bool FooterOnSinglePage() const override { return true; }

private:
    DrawFunction m_Draw;
    Rect m_rcPage;
};
