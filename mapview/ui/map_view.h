#pragma once
// The map windows. CMapView shows the drawn map with zoom, scrolling,
// centring, printing, copying and the show flags; CRouteView adds the route
// over the map and fits the map to the route when the route changes.
//
// Mouse: the wheel zooms around the cursor; dragging from an empty part of
// the map scrolls it; a click without movement activates the nearest leg
// (or centres, after "Zentrieren bei Mausklick"); a drag that starts on the
// route (within 3 pixels of a waypoint or a leg) is handed to
// RouteDragged, where route editing on the map takes over.

#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

#include "mapview/map_view_model.h"
#include "mapview/ui/bitmap_view.h"
#include "maps/image.h"
#include "platform/commands.h"
#include "platform/document.h"
#include "views/view_documents.h"

class QMenu;
class Prompt;

// Command numbers of the map windows.
namespace mapcmd {
constexpr int kWholeRegion = 32940;     // "Ganze Region"
constexpr int kWholeRoute = 32941;      // "Ganze Flugstrecke"
constexpr int kSaveRelief = 32942;      // "Höhenrelief speichern..."
constexpr int kCentre = 32943;          // "Zentrieren"
constexpr int kZoomIn = 32944;          // "Vergrößern"
constexpr int kZoomOut = 32945;         // "Verkleinern"
constexpr int kFirstFlag = 32946;       // show flags 32946..32957
constexpr int kLastFlag = 32957;
constexpr int kLabelFlag = 32954;       // "Etikett"
constexpr int kCentreOnClick = 33300;   // "Zentrieren bei Mausklick"
constexpr int kZoomInBar = 33301;
constexpr int kZoomOutBar = 33302;
constexpr int kPrint = 57607;
constexpr int kPrintPreview = 57609;
constexpr int kCopy = 57634;
}  // namespace mapcmd

// What a map window needs besides the model.
struct MapViewSetup {
    ViewDocuments documents;  // page header of the printout (route, font)
    Prompt* prompt = nullptr; // messages and the save dialog (none: a Qt prompt of the window)
    // Whether the layer of a show flag has data: 9 scanned maps, 10 maximum
    // elevations, 11 airspaces (empty: all have).
    std::function<bool(int flag)> flagAvailable;
    // The window's cursor moved to a new map position (the elevation display
    // shows the terrain there); called once the cursor rests for a second.
    std::function<void()> cursorRested;
    // Route editing on the map: the dialogs of the context commands (none:
    // they count as cancelled) and the flight plan's route-changed flag.
    MapEditDialogs* editDialogs = nullptr;
    std::function<void()> routeChanged;
};

class CMapView : public CBitmapView {
    Q_OBJECT
public:
    CMapView(std::unique_ptr<CMapViewModel> model, const MapViewSetup& setup, QWidget* parent = nullptr);
    ~CMapView() override;

    CMapViewModel& Model() { return *m_pModel; }

    // The commands of the window: their state (nothing for another
    // command) and running them (false for another command).
    virtual std::optional<CommandState> CommandStateOf(int command) const;
    virtual bool RunCommand(int command);

    // Public operations of the main window.
    void CentreOn(double lat, double lon);
    void SetCentrePending();
    void ResetZoom();

    // Copy, print and preview of the window.
    void CopyToClipboard();
    void Print();
    void PrintPreview();
    // The printed page into a PDF file (A4); false when it cannot be written.
    bool ExportPdf(const std::string& path);

    // The last mouse position in logical units of the window.
    Point LastPoint() const { return m_ptLast; }
    // Window pixels to logical units from the top-left corner, y up.
    Point ToLogical(QPoint px) const;

protected:
    void DrawContent(QPainter& painter, const QRect& area) override;
    QPoint ContentOffset() const override;
    void BeforeFullRedraw() override;

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    // A drag that started on the route, from `from` to `to` (window
    // points); route editing on the map takes it. The map window leaves the
    // route as it is.
    virtual void RouteDragged(Point from, Point to);
    // Commands of the context menu.
    virtual void FillContextMenu(QMenu& menu);
    Prompt& ViewPrompt();

private:
    void syncScrollBars();
    void setScrollBarsShown(bool shown);
    // One zoom level in or out, keeping the world position under `anchor`
    // (a window point) where it is; false (with a beep) at the limits.
    bool zoomStep(bool in, const Point* anchor);
    void afterAreaChange();
    void saveRelief();

    std::unique_ptr<CMapViewModel> m_pModel;
    MapViewSetup m_Setup;
    std::unique_ptr<Prompt> m_pOwnPrompt;
    CImage m_Image;
    Point m_ptLast;
    QPoint m_pressPx;
    QPoint m_lastDragPx;
    bool m_bPressed = false;
    bool m_bDragging = false;
    bool m_bDragOnRoute = false;
    bool m_bSyncing = false;
    int m_nWheel = 0;
    class QTimer* m_pCursorTimer = nullptr;
};

class CRouteView : public CMapView {
    Q_OBJECT
public:
    CRouteView(const MapViewDocs& docs, const MapViewSetup& setup, QWidget* parent = nullptr);
    ~CRouteView() override;

    std::optional<CommandState> CommandStateOf(int command) const override;
    bool RunCommand(int command) override;

protected:
    void FillContextMenu(QMenu& menu) override;
    // A waypoint dragged elsewhere moves there; a leg dragged gets a free
    // point where it was dropped.
    void RouteDragged(Point from, Point to) override;
    // Delete removes the active waypoint after a question.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Hands the interactive map its dialogs and what follows its commands.
    void ConnectRouteEditing(const MapViewSetup& setup);
    // The commands of a context menu of the interactive map.
    void AddMenuEntries(QMenu& menu, const std::vector<MapMenuEntry>& entries);

    Subscription m_RouteSubscription;
};
