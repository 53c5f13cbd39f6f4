/*
 * Prints a map window as one page. PrepareDC measures the printable page in logical units and
 * stretches the header rule across it between equal left and right margins. Body hands that page
 * rectangle to the stored drawing function, but only on a pass that both prints and draws. It then
 * reports the page as the view's extent.
 */
#include "mapview/map_print_view.h"

#include <algorithm>
#include <utility>

CMapPrintView::CMapPrintView(DrawFunction draw) : m_Draw(std::move(draw)) { SetGraphicView(true); }

void CMapPrintView::CreateViewFonts(Canvas& dc) {
    SetupFonts(dc);
    SetMarginAndGap(m_nFontSize);
}

void CMapPrintView::PrepareDC(Canvas& dc) {
    CTextViewTool::PrepareDC(dc);
    const DeviceInfo device = dc.Device();
    const int width = std::abs(dc.PixelsToLogicalX(device.pageWidthPx));
    const int height = std::abs(dc.PixelsToLogicalY(device.pageHeightPx));
    m_rcPage = Rect{0, 0, width, -height};
    m_nPageHeight = GetPageSize(dc).cy;
    // The header spans the page between equal margins.
    m_nRuleStartX = m_nLeftMargin;
    m_nRuleEndX = std::max(m_nRuleStartX, width - m_nLeftMargin);
    m_nPageWidth = m_nRuleEndX - m_nRuleStartX;
}

int CMapPrintView::Body(Canvas& dc, int&, int&, int printing, int drawing) {
    m_bDrawing = drawing;
    // Passes that only measure or lay out pages skip the map, and a view built without a drawing
    // function prints only header and footer.
    if (printing && drawing && m_Draw) {
        CanvasStateScope keep(dc);
        m_Draw(dc, m_rcPage);
    }
    SetExtentWidth(m_rcPage.right);
    SetExtentHeight(m_rcPage.bottom);
    return 0;
}
