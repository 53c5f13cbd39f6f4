// Route editing in the route's map window: the context menus of the
// interactive map (Ctrl held down: the map menu), dragging a waypoint or a
// leg, and the Delete key. The interactive map carries the commands out;
// this file only turns its menus into Qt menus and the gestures into calls.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <cmath>

#include "mapview/interactive_map.h"
#include "mapview/ui/map_view.h"
#include "route/way_doc.h"

namespace {

// A drag that starts this close (pixels) to a waypoint or leg is the route's.
constexpr int kRouteTolerancePx = 3;
constexpr int kUnitsPerInch = 254;

int toLogical(int px, int dpi) {
    return static_cast<int>(std::lround(static_cast<double>(px) * kUnitsPerInch / dpi));
}

}  // namespace

void CRouteView::ConnectRouteEditing(const MapViewSetup& setup) {
    // The Delete key reaches the window once it was clicked.
    setFocusPolicy(Qt::StrongFocus);
    CInteractiveMap& map = Model().Interactive();
    map.SetDialogs(setup.editDialogs);
    MapEditHooks& hooks = map.Hooks();
    hooks.redraw = [this] { Redraw(); };
    hooks.resetZoom = nullptr;  // the route's change fits the map to the route already
    hooks.routeChanged = setup.routeChanged;
    auto redrawAll = [this] {
        Model().Picture().Invalidate();
        Redraw();
    };
    hooks.locationsChanged = redrawAll;
    hooks.airspacesChanged = redrawAll;
}

void CRouteView::AddMenuEntries(QMenu& menu, const std::vector<MapMenuEntry>& entries) {
    for (const MapMenuEntry& e : entries) {
        switch (e.kind) {
            case MapMenuEntry::Kind::Separator:
                menu.addSeparator();
                break;
            case MapMenuEntry::Kind::Submenu: {
                QMenu* sub = menu.addMenu(QString::fromStdString(e.text));
                sub->setEnabled(e.enabled);
                AddMenuEntries(*sub, e.items);
                break;
            }
            case MapMenuEntry::Kind::Command: {
                QAction* action = menu.addAction(QString::fromStdString(e.text));
                const int id = e.id;
                if (e.checkable) {
                    // The show flags are the window's own commands, with its
                    // enabling (a layer without data cannot be switched on).
                    const std::optional<CommandState> state = CommandStateOf(id);
                    action->setCheckable(true);
                    action->setChecked(state ? state->checked : e.checked);
                    action->setEnabled(state && state->enabled);
                    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
                } else {
                    action->setEnabled(e.enabled);
                    connect(action, &QAction::triggered, this,
                            [this, id] { Model().Interactive().OnCommand(id); });
                }
                break;
            }
        }
    }
}

void CRouteView::FillContextMenu(QMenu& menu) {
    CInteractiveMap& map = Model().Interactive();
    // The candidates are collected around the point that was clicked.
    double lat = 0, lon = 0;
    Model().WorldOf(LastPoint(), lat, lon);
    map.SetCursorPosition(lat, lon);
    const bool mapMenu = (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
    const MapMenu built = mapMenu ? map.BuildMapMenu() : map.BuildRouteMenu(Model().Docs().route);
    AddMenuEntries(menu, built.entries);
    menu.addSeparator();
    CMapView::FillContextMenu(menu);
    auto add = [this, &menu](int command, const char* text) {
        QAction* action = menu.addAction(QString::fromUtf8(text));
        const std::optional<CommandState> state = CommandStateOf(command);
        action->setEnabled(state && state->enabled);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    add(mapcmd::kWholeRoute, "Ganze Flugstrecke");
    menu.addSeparator();
    add(mapcmd::kSaveRelief, "Höhenrelief speichern...");
}

void CRouteView::RouteDragged(Point from, Point to) {
    CWayDoc* route = Model().Docs().route;
    if (!route) return;
    const RouteHit hit = Model().HitRoute(from, toLogical(kRouteTolerancePx, DpiX()));
    double lat = 0, lon = 0;
    Model().WorldOf(to, lat, lon);
    CInteractiveMap& map = Model().Interactive();
    if (hit.kind == RouteHit::Kind::Waypoint)
        map.MoveWayPoint(*route, hit.index, lat, lon);
    else if (hit.kind == RouteHit::Kind::Leg)
        map.InsertOnLeg(*route, hit.index, lat, lon);
}

void CRouteView::keyPressEvent(QKeyEvent* event) {
    CWayDoc* route = Model().Docs().route;
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && route) {
        Model().Interactive().DeleteActive(*route, ViewPrompt());
        event->accept();
        return;
    }
    CMapView::keyPressEvent(event);
}
