/*
 * Connects a map view model to a Qt scrolling window. Pixel positions from Qt become logical units
 * (254 per inch, y negative downward from the top-left corner) before they reach the model, and
 * the back buffer asks the model to draw strips through DrawContent. Most changes of the shown
 * area first bring the buffer up to date, which lets BeforeFullRedraw fit the area, then change
 * the model, then call afterAreaChange to align the scroll bars and redraw everything. Pans and
 * scrolls that leave the area unchanged only move the buffer's pixels. m_bSyncing stops the
 * window's own scroll-bar changes from feeding back into the model.
 */
#include "mapview/ui/map_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>

#include "mapview/map_print_view.h"
#include "mapview/route_view_model.h"
#include "maps/map_doc.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_prompt.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "views/ui/text_view_print.h"

namespace {

constexpr int kUnitsPerInch = 254;
// A press and release closer than this (pixels) is a click.
constexpr int kClickSlop = 2;
// A drag that starts this close (pixels) to a waypoint or leg is the route's.
constexpr int kRouteTolerancePx = 3;

// Rounds to the nearest pixel, e.g. 254 logical units at 96 dpi give 96 pixels.
int toPixels(int logical, int dpi) {
    return static_cast<int>(std::lround(static_cast<double>(logical) * dpi / kUnitsPerInch));
}
// The inverse rounding, e.g. 3 pixels at 96 dpi give 3 * 254 / 96 = 7.94, so 8 units.
int toLogical(int px, int dpi) {
    return static_cast<int>(std::lround(static_cast<double>(px) * kUnitsPerInch / dpi));
}

bool isFlagCommand(int command) { return command >= mapcmd::kFirstFlag && command <= mapcmd::kLastFlag; }

}  // namespace

CMapView::CMapView(std::unique_ptr<CMapViewModel> model, const MapViewSetup& setup, QWidget* parent)
    : CBitmapView(parent), m_pModel(std::move(model)), m_Setup(setup) {
    // The bars stay off until syncScrollBars finds that the zoom scrolls.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Moves without a pressed button must reach mouseMoveEvent so the model can follow the
    // hovering cursor.
    viewport()->setMouseTracking(true);
    m_Image.SetPrompt(ViewPrompt());
    m_pCursorTimer = new QTimer(this);
    m_pCursorTimer->setSingleShot(true);
    connect(m_pCursorTimer, &QTimer::timeout, this, [this] {
        if (m_Setup.cursorRested) m_Setup.cursorRested();
    });
    CInteractiveMap& interactive = m_pModel->Interactive();
    // The model counts in tenths of a second, so 10 gives a single shot after 1000 ms.
    interactive.startTimer = [this](int tenths) { m_pCursorTimer->start(tenths * 100); };
    interactive.stopTimer = [this] { m_pCursorTimer->stop(); };
}

CMapView::~CMapView() {
    // The callbacks capture this window, so they are cleared before the owned model is torn down
    // with the members.
    m_pModel->Interactive().startTimer = nullptr;
    m_pModel->Interactive().stopTimer = nullptr;
}

Prompt& CMapView::ViewPrompt() {
    if (m_Setup.prompt) return *m_Setup.prompt;
    // Created on first use and kept, so every caller gets the same prompt.
    if (!m_pOwnPrompt) m_pOwnPrompt = std::make_unique<QtPrompt>(this);
    return *m_pOwnPrompt;
}

Point CMapView::ToLogical(QPoint px) const {
    // y is negated, e.g. pixel (96, 48) at 96 dpi gives (254, -127).
    return Point{toLogical(px.x(), DpiX()), -toLogical(px.y(), DpiY())};
}

// ---- drawing ------------------------------------------------------------------------------

QPoint CMapView::ContentOffset() const {
    const Point offset = m_pModel->WindowOffsetPx(DpiX(), DpiY());
    return QPoint(offset.x, offset.y);
}

void CMapView::BeforeFullRedraw() {
    // The area is fitted with the label font measured on the screen.
    QImage probe(1, 1, QImage::Format_RGB32);
    // Dots per metre are dots per inch divided by 0.0254, e.g. 96 dpi gives 3779.5 + 0.5, so 3780,
    // which makes a painter on this image measure fonts at the screen's dpi without touching the
    // screen.
    probe.setDotsPerMeterX(static_cast<int>(DpiX() / 0.0254 + 0.5));
    probe.setDotsPerMeterY(static_cast<int>(DpiY() / 0.0254 + 0.5));
    QPainter painter(&probe);
    QtCanvas canvas(painter);
    m_pModel->PrepareArea(canvas);
    // PrepareArea may change the zoom's scroll range and position, so the bars follow it here.
    syncScrollBars();
}

void CMapView::DrawContent(QPainter& painter, const QRect& area) {
    QtCanvas canvas(painter);
    const CMapDoc* settings = m_pModel->Docs().sources.settings;
    // Without settings, or without their flag, the model's own drawing runs even when it cannot
    // show.
    if (!m_pModel->CanShow() && settings && settings->m_bCannotShow) {
        // A polar area has no map: say so in the middle of the window.
        const QPoint offset = ContentOffset();
        // The viewport's middle in content pixels, e.g. offset (100, 50) and a 400x300 viewport
        // give (300, 200).
        const QPoint middle = offset + QPoint(viewport()->width() / 2, viewport()->height() / 2);
        canvas.SetTextColour(0);
        canvas.DrawText(Point{toLogical(middle.x(), DpiX()), -toLogical(middle.y(), DpiY())}, LoadStr(1850),
                        HAlign::Centre, VAlign::Baseline);
        return;
    }
    const int dx = DpiX();
    const int dy = DpiY();
    // Each side is widened by one logical unit against rounding, and y is flipped, e.g. area (96,
    // 96, 96x96) at 96 dpi gives left 253, top -253, right 509, bottom -509.
    const Rect clip{toLogical(area.left(), dx) - 1, -toLogical(area.top(), dy) + 1,
                    toLogical(area.left() + area.width(), dx) + 1, -toLogical(area.top() + area.height(), dy) - 1};
    m_pModel->DrawVirtual(canvas, clip);
}

// ---- scrolling -----------------------------------------------------------------------------

void CMapView::syncScrollBars() {
    // Changing policies or values below can lead back here through resizeEvent or
    // scrollContentsBy, and the flag ends that loop.
    if (m_bSyncing) return;
    m_bSyncing = true;
    const CMapZoom& zoom = m_pModel->Zoom();
    const Qt::ScrollBarPolicy policy = zoom.Scrolls() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != policy) {
        // The viewport shrinks or grows by the bars; the resize brings the
        // model's client size along.
        setHorizontalScrollBarPolicy(policy);
        setVerticalScrollBarPolicy(policy);
        // The bars take room from the viewport, so the model gets the new client size in logical
        // units.
        m_pModel->SetClient(Size{toLogical(viewport()->width(), DpiX()), toLogical(viewport()->height(), DpiY())});
    }
    const Size range = zoom.ScrollRange();
    const int rangeX = toPixels(range.cx, DpiX());
    const int rangeY = toPixels(range.cy, DpiY());
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, rangeX);
    v->setRange(0, rangeY);
    h->setPageStep(viewport()->width());
    v->setPageStep(viewport()->height());
    // A line is a quarter of the window.
    h->setSingleStep(std::max(1, viewport()->width() / 4));
    v->setSingleStep(std::max(1, viewport()->height() / 4));
    // The model keeps the position as a fraction, e.g. RelX 0.5 of a 1000 pixel range sets 500;
    // scrollContentsBy ignores this because m_bSyncing is still set.
    h->setValue(static_cast<int>(std::lround(zoom.RelX() * rangeX)));
    v->setValue(static_cast<int>(std::lround(zoom.RelY() * rangeY)));
    m_bSyncing = false;
}

void CMapView::scrollContentsBy(int, int) {
    // Qt's dx and dy are not used: the new position is read from the bars' values.
    if (m_bSyncing) return;
    const QPoint before = ContentOffset();
    const int rangeX = horizontalScrollBar()->maximum();
    const int rangeY = verticalScrollBar()->maximum();
    // A bar without range has no position, so the model is asked for the middle.
    m_pModel->ScrollTo(rangeX > 0 ? static_cast<double>(horizontalScrollBar()->value()) / rangeX : 0.5,
                       rangeY > 0 ? static_cast<double>(verticalScrollBar()->value()) / rangeY : 0.5);
    // The delta is the old offset minus the new one, e.g. (100, 0) to (140, 0) gives (-40, 0), so
    // the pixels move left.
    MoveContent(before - ContentOffset());
}

void CMapView::setScrollBarsShown(bool shown) {
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() == policy) return;
    // Any syncScrollBars or scrollContentsBy reached during the policy change returns at once.
    m_bSyncing = true;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    m_bSyncing = false;
    m_pModel->SetClient(Size{toLogical(viewport()->width(), DpiX()), toLogical(viewport()->height(), DpiY())});
}

bool CMapView::zoomStep(bool in, const Point* anchor) {
    // Runs any pending full redraw, and with it PrepareArea, before the zoom changes.
    UpdateBuffer();
    const CMapZoom& zoom = m_pModel->Zoom();
    double lat = 0, lon = 0;
    // The world position under the anchor is read at the old zoom so BringTo can put it back under
    // the anchor afterwards.
    if (anchor) zoom.WindowToWorld(*anchor, lat, lon);
    const int level = zoom.Level();
    // The bars come or go first, so that the virtual image is made for the
    // client that will show it.
    setScrollBarsShown(level + (in ? 1 : -1) > 0);
    if (!(in ? m_pModel->ZoomIn() : m_pModel->ZoomOut())) {
        // At a zoom limit the bars go back to what the unchanged level needs.
        setScrollBarsShown(level > 0);
        return false;
    }
    if (anchor) m_pModel->BringTo(*anchor, lat, lon);
    afterAreaChange();
    return true;
}

void CMapView::afterAreaChange() {
    syncScrollBars();
    Redraw();
}

void CMapView::resizeEvent(QResizeEvent* event) {
    CBitmapView::resizeEvent(event);
    // The base class handles the viewport's new size first; the model then gets it in logical
    // units, e.g. 800 pixels at 96 dpi give 2117.
    m_pModel->SetClient(Size{toLogical(viewport()->width(), DpiX()), toLogical(viewport()->height(), DpiY())});
    syncScrollBars();
}

// ---- operations of the main window ---------------------------------------------------------------

void CMapView::CentreOn(double lat, double lon) {
    UpdateBuffer();
    m_pModel->CentreOn(lat, lon);
    afterAreaChange();
}

void CMapView::SetCentrePending() {
    m_pModel->SetCentrePending();
    Redraw();
}

void CMapView::ResetZoom() {
    m_pModel->ResetZoom();
    afterAreaChange();
}

// ---- commands --------------------------------------------------------------------------------------

std::optional<CommandState> CMapView::CommandStateOf(int command) const {
    switch (command) {
        case mapcmd::kWholeRegion:
            return CommandState{m_pModel->Docs().sources.locations != nullptr, false};
        case mapcmd::kCentre:
        case mapcmd::kZoomIn:
        case mapcmd::kZoomOut:
        case mapcmd::kZoomInBar:
        case mapcmd::kZoomOutBar:
        case mapcmd::kPrint:
        case mapcmd::kPrintPreview:
        case mapcmd::kCopy:
            return CommandState{true, false};
        case mapcmd::kCentreOnClick:
            return CommandState{true, m_pModel->CentreOnClickArmed()};
        default:
            break;
    }
    // The label flag has no state here, so the plain map window does not offer it; CRouteView
    // reports its state itself.
    if (isFlagCommand(command) && command != mapcmd::kLabelFlag) {
        // Flags are numbered from the first flag command, e.g. 32950 gives flag 4.
        const int flag = command - mapcmd::kFirstFlag;
        // With no flagAvailable callback every layer counts as having data.
        const bool available = !m_Setup.flagAvailable || m_Setup.flagAvailable(flag);
        return CommandState{available && m_pModel->Docs().sources.settings != nullptr, m_pModel->FlagShown(flag)};
    }
    return std::nullopt;
}

bool CMapView::RunCommand(int command) {
    const std::optional<CommandState> state = CommandStateOf(command);
    // Commands without a state belong to another window; disabled ones are taken but do nothing.
    if (!state) return false;
    if (!state->enabled) return true;
    UpdateBuffer();  // the area is fitted before it is changed
    switch (command) {
        case mapcmd::kWholeRegion:
            if (m_pModel->ShowWholeRegion()) afterAreaChange();
            return true;
        case mapcmd::kCentre:
            // m_ptLast is the last press, move or context-menu point, so the menu entry centres
            // where the menu opened.
            m_pModel->CentreOnWindowPoint(m_ptLast);
            afterAreaChange();
            return true;
        case mapcmd::kZoomIn:
        case mapcmd::kZoomInBar:
            zoomStep(true, nullptr);
            return true;
        case mapcmd::kZoomOut:
        case mapcmd::kZoomOutBar:
            zoomStep(false, nullptr);
            return true;
        case mapcmd::kCentreOnClick:
            m_pModel->ArmCentreOnClick();
            viewport()->setCursor(Qt::CrossCursor);
            return true;
        case mapcmd::kPrint:
            Print();
            return true;
        case mapcmd::kPrintPreview:
            PrintPreview();
            return true;
        case mapcmd::kCopy:
            CopyToClipboard();
            return true;
        case mapcmd::kSaveRelief:
            saveRelief();
            return true;
        default:
            break;
    }
    // Reached only for flags whose state the active CommandStateOf reports, so the label flag
    // toggles only in CRouteView.
    if (isFlagCommand(command)) {
        m_pModel->ToggleFlag(command - mapcmd::kFirstFlag);
        Redraw();
        return true;
    }
    return false;
}

void CMapView::CopyToClipboard() {
    const QImage& image = BackBuffer();
    if (image.isNull()) return;
    // copy() gives the clipboard its own pixels, apart from the buffer that later moves and
    // redraws.
    QApplication::clipboard()->setImage(image.copy());
}

namespace {

std::unique_ptr<CMapPrintView> makePrintView(CMapViewModel& model, const ViewDocuments& documents) {
    // The page drawer holds the model by reference, so the view must not outlive it; each caller
    // drops it before returning.
    auto view = std::make_unique<CMapPrintView>([&model](Canvas& dc, const Rect& page) { model.DrawPrinted(dc, page); });
    view->SetDocuments(documents);
    return view;
}

}  // namespace

void CMapView::Print() {
    UpdateBuffer();
    auto view = makePrintView(*m_pModel, m_Setup.documents);
    PrintTextView(*view, this);
}

void CMapView::PrintPreview() {
    UpdateBuffer();
    auto view = makePrintView(*m_pModel, m_Setup.documents);
    PreviewTextView(*view, this);
}

bool CMapView::ExportPdf(const std::string& path) {
    UpdateBuffer();
    auto view = makePrintView(*m_pModel, m_Setup.documents);
    return ExportTextViewPdf(*view, path, m_pModel->Title());
}

void CMapView::saveRelief() {
    Prompt& prompt = ViewPrompt();
    std::error_code error;
    // If the current directory cannot be read, current_path gives an empty path and the start is
    // just "Route.bmp".
    const std::filesystem::path start = std::filesystem::current_path(error) / "Route.bmp";
    const std::optional<std::string> path =
        prompt.ChooseSaveFile("Flugstrecke", start.string(), FileFilter{"Bitmap (*.bmp)", "*.bmp"});
    // No path means the dialog was cancelled.
    if (!path) return;
    UpdateBuffer();
    m_pModel->SaveRelief(*path, m_Image);
}

// ---- mouse ----------------------------------------------------------------------------------------------

void CMapView::mousePressEvent(QMouseEvent* event) {
    const QPoint px = event->position().toPoint();
    // Updated for any button so that kCentre and the context menu use the pressed point.
    m_ptLast = ToLogical(px);
    if (event->button() != Qt::LeftButton) {
        CBitmapView::mousePressEvent(event);
        return;
    }
    UpdateBuffer();
    m_bPressed = true;
    m_bDragging = false;
    m_pressPx = m_lastDragPx = px;
    // 3 pixels at 96 dpi give 8 logical units.
    const int tolerance = toLogical(kRouteTolerancePx, DpiX());
    // With centre-on-click armed, every drag pans and a click centres.
    m_bDragOnRoute = !m_pModel->CentreOnClickArmed() && m_pModel->StartsOnRoute(m_ptLast, tolerance);
}

void CMapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint px = event->position().toPoint();
    m_ptLast = ToLogical(px);
    if (!m_bPressed) {
        // Hover only: the model may start or stop the cursor timer here.
        m_pModel->MouseMove(m_ptLast);
        return;
    }
    // Manhattan distance, e.g. a move of (2, 1) gives 3, over the slop of 2, so a drag begins.
    if (!m_bDragging && (px - m_pressPx).manhattanLength() > kClickSlop) m_bDragging = true;
    // A route drag does not pan; it is handed over on release.
    if (!m_bDragging || m_bDragOnRoute) return;
    const QPoint step = px - m_lastDragPx;
    m_lastDragPx = px;
    const LatLonBox area = m_pModel->Zoom().Area();
    const QPoint before = ContentOffset();
    // Each move pans by the step since the previous move, with y negated for the logical axis.
    m_pModel->PanBy(Point{toLogical(step.x(), DpiX()), -toLogical(step.y(), DpiY())});
    const LatLonBox after = m_pModel->Zoom().Area();
    // If panning changed the area's bounds, the buffer's pixels no longer fit and everything is
    // redrawn; otherwise moving them is enough.
    if (after.west != area.west || after.north != area.north || after.east != area.east ||
        after.south != area.south) {
        afterAreaChange();
    } else {
        syncScrollBars();
        MoveContent(before - ContentOffset());
    }
}

void CMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_bPressed) {
        CBitmapView::mouseReleaseEvent(event);
        return;
    }
    m_bPressed = false;
    const QPoint px = event->position().toPoint();
    m_ptLast = ToLogical(px);
    if (!m_bDragging) {
        const bool centring = m_pModel->CentreOnClickArmed();
        // The click is taken where the button went down; true means the area changed.
        if (m_pModel->Click(ToLogical(m_pressPx))) {
            if (centring) viewport()->unsetCursor();
            afterAreaChange();
        }
    } else if (m_bDragOnRoute) {
        RouteDragged(ToLogical(m_pressPx), m_ptLast);
    }
    m_bDragging = false;
    m_bDragOnRoute = false;
}

void CMapView::RouteDragged(Point, Point) {}

void CMapView::wheelEvent(QWheelEvent* event) {
    // angleDelta counts 120 per usual wheel notch, and smaller deltas add up, e.g. three events of
    // 40 make one step.
    m_nWheel += event->angleDelta().y();
    const Point anchor = ToLogical(event->position().toPoint());
    while (std::abs(m_nWheel) >= 120) {
        const bool in = m_nWheel > 0;
        m_nWheel += in ? -120 : 120;
        // At a zoom limit the remainder is dropped so further turns do not build up steps.
        if (!zoomStep(in, &anchor)) {
            m_nWheel = 0;
            break;
        }
    }
    event->accept();
}

void CMapView::FillContextMenu(QMenu& menu) {
    auto add = [this, &menu](int command, const char* text) {
        QAction* action = menu.addAction(QString::fromUtf8(text));
        const std::optional<CommandState> state = CommandStateOf(command);
        // The state is read when the menu is filled; RunCommand checks it again when the entry is
        // chosen.
        action->setEnabled(state && state->enabled);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    add(mapcmd::kCentre, "Zentrieren");
    add(mapcmd::kZoomIn, "Vergrößern");
    add(mapcmd::kZoomOut, "Verkleinern");
    menu.addSeparator();
    add(mapcmd::kWholeRegion, "Ganze Region");
}

void CMapView::contextMenuEvent(QContextMenuEvent* event) {
    // Sets m_ptLast before the menu so kCentre acts on the point where the menu was asked for.
    m_ptLast = ToLogical(viewport()->mapFrom(this, event->pos()));
    QMenu menu(this);
    FillContextMenu(menu);
    menu.exec(event->globalPos());
}

// ---- the route window -------------------------------------------------------------------------------------

CRouteView::CRouteView(const MapViewDocs& docs, const MapViewSetup& setup, QWidget* parent)
    : CMapView(std::make_unique<CRouteViewModel>(docs), setup, parent) {
    ConnectRouteEditing(setup);
    if (docs.route) {
        // The model is the CRouteViewModel made in the initializer list, so the downcast holds.
        CRouteViewModel* model = static_cast<CRouteViewModel*>(&Model());
        m_RouteSubscription = docs.route->Subscribe([this, model](CDocument&, int, const void* sender) {
            // A leg activated here only redraws; any other change fits the
            // map to the route again.
            if (sender != model) {
                model->RouteChanged();
                ResetZoom();
            } else {
                Redraw();
            }
        });
    }
}

CRouteView::~CRouteView() = default;

std::optional<CommandState> CRouteView::CommandStateOf(int command) const {
    // Model() is not const, hence the cast.
    CRouteView* self = const_cast<CRouteView*>(this);
    const bool hasRoute = self->Model().Docs().route != nullptr;
    switch (command) {
        case mapcmd::kWholeRoute:
        case mapcmd::kSaveRelief:
            return CommandState{hasRoute, false};
        case mapcmd::kLabelFlag:
            // Unlike the other flags, only the settings document decides whether the label flag
            // can be switched.
            return CommandState{self->Model().Docs().sources.settings != nullptr,
                                self->Model().FlagShown(mapcmd::kLabelFlag - mapcmd::kFirstFlag)};
        default:
            return CMapView::CommandStateOf(command);
    }
}

bool CRouteView::RunCommand(int command) {
    if (command == mapcmd::kWholeRoute) {
        UpdateBuffer();
        // The view changes only when ShowWholeRoute reports a change.
        if (Model().ShowWholeRoute()) ResetZoom();
        return true;
    }
    return CMapView::RunCommand(command);
}
