/*
 * Keeps a back buffer the size of the viewport and paints the window from it. The buffer is
 * redrawn whole, and lazily, only while it is stale (after Redraw or a resize): first
 * BeforeFullRedraw, then DrawContent over every pixel. MoveContent shifts the pixels already drawn
 * and has DrawContent fill only the strips that came in. ContentOffset maps viewport pixels to
 * content coordinates in every drawing. The counters record full and strip redraws and how many
 * pixels the last drawing covered.
 */
#include "mapview/ui/bitmap_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kMetresPerInch = 0.0254;

// Moves the pixels of a 32-bit image by (dx, dy) within it; what moves out is
// lost and what comes in keeps its old pixels (the caller draws it).
void shiftPixels(QImage& image, int dx, int dy) {
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = (width - std::abs(dx)) * 4;
    // Nothing is moved when the shift leaves no pixel of a row or column in place.
    if (rowBytes <= 0 || std::abs(dy) >= height) return;
    const int srcX = dx >= 0 ? 0 : -dx;
    const int dstX = dx >= 0 ? dx : 0;
    auto moveRow = [&](int dstRow) {
        const int srcRow = dstRow - dy;
        uchar* dst = image.scanLine(dstRow) + dstX * 4;
        const uchar* src = image.constScanLine(srcRow) + srcX * 4;
        std::memmove(dst, src, static_cast<size_t>(rowBytes));
    };
    // Rows are walked against the direction of the move so that no source row is overwritten
    // before it is copied; memmove handles the overlap within a row.
    if (dy > 0) {
        for (int row = height - 1; row >= dy; --row) moveRow(row);
    } else {
        for (int row = 0; row < height + dy; ++row) moveRow(row);
    }
}

}  // namespace

CBitmapView::CBitmapView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
}

// Falls back to 96 when the widget reports no resolution.
int CBitmapView::DpiX() const { return logicalDpiX() > 0 ? logicalDpiX() : 96; }
int CBitmapView::DpiY() const { return logicalDpiY() > 0 ? logicalDpiY() : 96; }

const QImage& CBitmapView::BackBuffer() {
    UpdateBuffer();
    return m_Buffer;
}

void CBitmapView::Redraw() {
    m_bStale = true;
    viewport()->update();
}

void CBitmapView::ensureBuffer() {
    const QSize size = viewport()->size();
    if (m_Buffer.size() == size && !m_Buffer.isNull()) return;
    m_Buffer = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Dots per metre are rounded: 96 dpi gives 96 / 0.0254 = 3779.5, stored as 3780.
    m_Buffer.setDotsPerMeterX(static_cast<int>(DpiX() / kMetresPerInch + 0.5));
    m_Buffer.setDotsPerMeterY(static_cast<int>(DpiY() / kMetresPerInch + 0.5));
    m_bStale = true;
}

void CBitmapView::UpdateBuffer() {
    ensureBuffer();
    if (!m_bStale) return;
    m_bStale = false;
    BeforeFullRedraw();
    // The size is checked and the flag cleared again, so that a resize or Redraw during
    // BeforeFullRedraw is taken into this drawing rather than left for another.
    ensureBuffer();
    m_bStale = false;
    ++m_nFullRedraws;
    drawArea(m_Buffer.rect());
    m_nLastDrawnPixels = static_cast<long long>(m_Buffer.width()) * m_Buffer.height();
}

void CBitmapView::drawArea(const QRect& viewportArea) {
    const QRect area = viewportArea.intersected(m_Buffer.rect());
    if (area.isEmpty()) return;
    const QPoint offset = ContentOffset();
    const bool whole = area == m_Buffer.rect();
    // A strip is drawn into an image of its own: the content may switch the
    // painter's clipping off and on, and must not paint over the pixels that
    // were moved.
    QImage strip;
    if (!whole) {
        strip = QImage(area.size(), QImage::Format_RGB32);
        strip.setDotsPerMeterX(m_Buffer.dotsPerMeterX());
        strip.setDotsPerMeterY(m_Buffer.dotsPerMeterY());
    }
    QImage& target = whole ? m_Buffer : strip;
    {
        QPainter painter(&target);
        painter.fillRect(target.rect(), palette().color(QPalette::Base));
        // Moves the origin so that content coordinates land on their buffer pixel, or on the
        // strip's own (0, 0) when a strip is drawn.
        painter.translate(-offset - (whole ? QPoint() : area.topLeft()));
        painter.setClipRect(area.translated(offset));
        DrawContent(painter, area.translated(offset));
    }
    if (!whole) {
        QPainter painter(&m_Buffer);
        // Source mode copies the strip's pixels as they are, without blending.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), strip);
    }
}

void CBitmapView::MoveContent(QPoint delta) {
    ensureBuffer();
    if (delta.isNull()) return;
    // A stale buffer is drawn whole anyway, and a shift as large as the buffer keeps no pixel, so
    // both take a full redraw.
    if (m_bStale || std::abs(delta.x()) >= m_Buffer.width() || std::abs(delta.y()) >= m_Buffer.height()) {
        Redraw();
        return;
    }
    shiftPixels(m_Buffer, delta.x(), delta.y());
    const int w = m_Buffer.width();
    const int h = m_Buffer.height();
    long long drawn = 0;
    // The columns that came in, then the rows that came in beside them.
    if (delta.x() != 0) {
        const QRect strip = delta.x() > 0 ? QRect(0, 0, delta.x(), h) : QRect(w + delta.x(), 0, -delta.x(), h);
        drawArea(strip);
        drawn += static_cast<long long>(strip.width()) * strip.height();
    }
    if (delta.y() != 0) {
        // The row strip leaves out the columns already drawn: for delta (10, -5) on a 200 x 100
        // buffer, the column strip is x 0..9, and the row strip x 10..199, y 95..99.
        const int left = delta.x() > 0 ? delta.x() : 0;
        const int width = w - std::abs(delta.x());
        const QRect strip =
            delta.y() > 0 ? QRect(left, 0, width, delta.y()) : QRect(left, h + delta.y(), width, -delta.y());
        drawArea(strip);
        drawn += static_cast<long long>(strip.width()) * strip.height();
    }
    ++m_nStripRedraws;
    m_nLastDrawnPixels = drawn;
    // Only schedules the paint; the buffer is no longer stale, so paintEvent copies it without a
    // full redraw.
    viewport()->update();
}

void CBitmapView::paintEvent(QPaintEvent* event) {
    // A stale buffer is redrawn whole here before the requested rectangle is copied.
    UpdateBuffer();
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), m_Buffer, area);
}

void CBitmapView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Only marks the buffer stale; ensureBuffer makes it anew at the new size at the next drawing.
    m_bStale = true;
}
