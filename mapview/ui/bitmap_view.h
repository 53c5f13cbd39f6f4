#pragma once
// A scrolling window that paints through an off-screen back buffer of its
// viewport's size. A paint only copies the buffer to the screen. When the
// content moves by a distance, the buffer's pixels are moved by it and only
// the strips that come into view are drawn; everything else is drawn again
// only after Redraw().
//
// A subclass draws its content in device pixels of the content: DrawContent
// gets a painter whose origin is the content's (0, 0), clipped to the part
// that is needed, and the rectangle of that part in content pixels.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>

class CBitmapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CBitmapView(QWidget* parent = nullptr);

    // The buffer as the screen shows it.
    const QImage& BackBuffer();
    // What the last updates drew, for tests and benchmarks: full redraws and
    // strips drawn after a move, and the pixels of the last drawing.
    int FullRedraws() const { return m_nFullRedraws; }
    int StripRedraws() const { return m_nStripRedraws; }
    long long LastDrawnPixels() const { return m_nLastDrawnPixels; }

    // The whole buffer is drawn again before the next paint.
    void Redraw();
    // Brings the buffer up to date now (what a paint would do first).
    void UpdateBuffer();

    // Moves the buffer's pixels by `delta` (the content moved right and down
    // for positive values) and draws the strips that come into view. A move
    // by a whole viewport or more redraws everything.
    void MoveContent(QPoint delta);

    // Device pixels per inch of the buffer (the screen's logical dpi).
    int DpiX() const;
    int DpiY() const;

protected:
    // Draws the part `area` (content pixels) of the content. The painter's
    // origin lies at the content's (0, 0); it is clipped to `area`, which has
    // been filled with the window colour.
    virtual void DrawContent(QPainter& painter, const QRect& area) = 0;
    // The content pixel shown at the viewport's top-left corner.
    virtual QPoint ContentOffset() const = 0;
    // Called before a full redraw, once the buffer has the viewport's size.
    virtual void BeforeFullRedraw() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureBuffer();
    void drawArea(const QRect& viewportArea);

    QImage m_Buffer;
    bool m_bStale = true;
    int m_nFullRedraws = 0;
    int m_nStripRedraws = 0;
    long long m_nLastDrawnPixels = 0;
};
