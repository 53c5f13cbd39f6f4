/*
 * Shows a text view inside a scroll area. Each widget joins a static list on construction and
 * leaves it on destruction, so UpdateAllTextViews can reach every live one. OnUpdate measures the
 * view on a one-pixel image with the screen's resolution, sizes the scroll bars to the view's
 * extent and repaints. Warnings collected during measuring are shown later from the event loop,
 * and only while the widget is visible. The view works in units of 0.1 mm (254 per inch), which
 * are converted to pixels for scrolling.
 */
#include "views/ui/text_view_widget.h"

#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/prompt.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_prompt.h"
#include "views/ui/text_view_print.h"

namespace {

constexpr double kUnitsPerInch = 254.0;
constexpr int kLineStepUnits = 100;  // vertical line step: 10 mm

// Holds every constructed widget until its destruction. It is a function-local static, so it
// exists before the first widget registers.
std::vector<TextViewWidget*>& liveViews() {
    static std::vector<TextViewWidget*> views;
    return views;
}

// Rounds up so a partial last pixel stays reachable: 1000 units at 96 dpi give 1000 × 96 / 254 =
// 377.95, so 378 px. Results are clamped to the range 0 to INT_MAX / 2.
int unitsToPixels(long long units, int dpi) {
    const double px = std::ceil(static_cast<double>(units) * dpi / kUnitsPerInch);
    return static_cast<int>(std::clamp(px, 0.0, static_cast<double>(INT_MAX / 2)));
}

}  // namespace

// This constructor owns the view. The other one borrows a view that must outlive the widget.
TextViewWidget::TextViewWidget(std::unique_ptr<CTextViewTool> view, QWidget* parent)
    : QAbstractScrollArea(parent), owned_(std::move(view)), view_(owned_.get()) {
    Init();
}

TextViewWidget::TextViewWidget(CTextViewTool& view, QWidget* parent) : QAbstractScrollArea(parent), view_(&view) {
    Init();
}

TextViewWidget::~TextViewWidget() {
    auto& views = liveViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

// Both constructors end here, so each widget enters the update list exactly once.
void TextViewWidget::Init() {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    liveViews().push_back(this);
}

void TextViewWidget::UpdateAllTextViews() {
    // A copy: an update may create or close views.
    const std::vector<TextViewWidget*> views = liveViews();
    for (TextViewWidget* view : views) view->OnUpdate();
}

void TextViewWidget::OnUpdate() {
    // Older warnings are dropped here, even if a queued display has not run yet. A view without a
    // document gets only new scroll ranges and a repaint.
    pendingWarnings_.clear();
    if (view_->HasDocument()) {
        // Measure on an image with the screen's resolution, so the fonts
        // measure as they will paint.
        QImage probe(1, 1, QImage::Format_RGB32);
        // Dots per meter come from dots per inch: 96 / 0.0254 = 3779.5, rounded to 3780.
        probe.setDotsPerMeterX(static_cast<int>(std::lround(viewport()->logicalDpiX() / 0.0254)));
        probe.setDotsPerMeterY(static_cast<int>(std::lround(viewport()->logicalDpiY() / 0.0254)));
        QPainter painter(&probe);
        {
            QtCanvas canvas(painter);
            view_->MeasureForScreen(canvas);
        }
        painter.end();
        pendingWarnings_ = view_->Warnings();
    }
    SetScrollExtent();
    viewport()->update();
    if (!pendingWarnings_.empty() && !warningsQueued_) {
        // Not from inside whatever called the update: the messages come
        // once the event loop runs again.
        warningsQueued_ = true;
        // warningsQueued_ allows only one pending timer, however many updates come before it
        // fires. Because the timer is bound to this widget, Qt drops it if the widget is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            warningsQueued_ = false;
            ShowPendingWarnings();
        });
    }
}

void TextViewWidget::ShowPendingWarnings() {
    if (!isVisible()) return;  // kept until the view is shown
    // The list is taken out and cleared before any message shows, so warnings added by updates
    // while a message is open start a fresh list.
    const std::vector<std::string> warnings = std::move(pendingWarnings_);
    pendingWarnings_.clear();
    QtPrompt fallback(this);
    Prompt& prompt = view_->Documents().prompt ? *view_->Documents().prompt : fallback;
    for (const std::string& text : warnings) prompt.Message(text, MessageKind::Warning);
}

void TextViewWidget::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // Warnings held back while the widget was hidden are queued once it shows, with the same
    // single-timer guard as in OnUpdate.
    if (!pendingWarnings_.empty() && !warningsQueued_) {
        warningsQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            warningsQueued_ = false;
            ShowPendingWarnings();
        });
    }
}

// The scroll range is the part of the extent beyond the viewport. For example, a view 2000 px high
// in a 500 px viewport scrolls from 0 to 1500, a page at a time. A view smaller than the viewport
// gets range 0. Horizontal steps are a tenth of the width, and vertical steps are 10 mm in pixels.
void TextViewWidget::SetScrollExtent() {
    const Size extent = view_->GetExtent();
    const int width = unitsToPixels(extent.cx, viewport()->logicalDpiX());
    const int height = unitsToPixels(extent.cy, viewport()->logicalDpiY());
    const QSize client = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, std::max(0, width - client.width()));
    h->setPageStep(std::max(1, client.width()));
    h->setSingleStep(std::max(1, client.width() / 10));
    v->setRange(0, std::max(0, height - client.height()));
    v->setPageStep(std::max(1, client.height()));
    v->setSingleStep(std::max(1, unitsToPixels(kLineStepUnits, viewport()->logicalDpiY())));
}

void TextViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // The page scrolls by whole pixels, so scrolled-in strips meet exactly.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    QtCanvas canvas(painter);
    // Every paint prepares the canvas and switches drawing on before OnDraw, as the clipboard copy
    // also does.
    view_->OnPrepareDC(canvas);
    view_->SetDrawing(true);
    view_->OnDraw(canvas);
}

void TextViewWidget::resizeEvent(QResizeEvent* event) {
    // The ranges depend on the viewport size, so they are recomputed after every resize.
    QAbstractScrollArea::resizeEvent(event);
    SetScrollExtent();
}

// Page keys move by one viewport height and arrows by one step. Home and End jump to opposite
// corners. Any other key goes to the scroll area's own handling without being accepted here.
void TextViewWidget::keyPressEvent(QKeyEvent* event) {
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_PageUp:
            v->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            v->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Home:
            h->setValue(h->minimum());
            v->setValue(v->minimum());
            break;
        case Qt::Key_End:
            h->setValue(h->maximum());
            v->setValue(v->maximum());
            break;
        case Qt::Key_Up:
            v->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Left:
            h->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

// These forward to the text_view_print functions. The copy uses the top-level window, and the PDF
// export uses ExportTextViewPdf's default title.
bool TextViewWidget::Print() { return PrintTextView(*view_, this); }

void TextViewWidget::PrintPreview() { PreviewTextView(*view_, this); }

bool TextViewWidget::ExportPdf(const std::string& path) { return ExportTextViewPdf(*view_, path); }

bool TextViewWidget::CopyToClipboard() { return CopyTextViewToClipboard(*view_, window()); }
