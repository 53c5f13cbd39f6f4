// Route editing in the route's map window offscreen: a route built by the
// context menu alone (mouse moves to the places, the menu's actions
// triggered), saved and read again, taken back by undo and brought again by
// redo; dragging a waypoint and a leg; Delete after the question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>
#include <memory>

#include "maps/color_doc.h"
#include "maps/map_doc.h"
#include "mapview/interactive_map.h"
#include "mapview/ui/map_view.h"
#include "platform/scripted_prompt.h"
#include "route/route_edit_history.h"
#include "route/way_doc.h"
#include "support/temp_dir.h"

namespace {

class AcceptingDialogs : public MapEditDialogs {
public:
    int wayPoints = 0;
    bool EditWayPoint(CWayPoint& wp) override {
        ++wayPoints;
        wp.SetPlannedAltitude(3500);
        return true;
    }
    bool EditLocation(CLocation&) override { return false; }
    void EditAirspace(CAirspace&, CWayDoc*) override {}
};

// The window with its context menu open to the test.
class TestRouteView : public CRouteView {
public:
    using CRouteView::CRouteView;
    using CRouteView::FillContextMenu;
};

// Five places over Luxembourg; the window first shows a route of two of them.
const double kPlaces[5][2] = {{49.62, 6.20}, {49.85, 6.10}, {50.05, 6.03}, {49.81, 6.42}, {49.55, 6.35}};

struct EditWindow {
    CMapDoc settings;
    CColorDoc colours;
    CWayDoc route;
    ScriptedPrompt prompt;
    AcceptingDialogs dialogs;
    int routeChanges = 0;
    std::unique_ptr<TestRouteView> view;

    EditWindow() {
        colours.m_bReliefSea = 0;
        colours.m_bReliefFlight = 0;
        MapViewDocs docs;
        docs.sources.settings = &settings;
        docs.sources.colours = &colours;
        docs.route = &route;
        docs.prompt = &prompt;
        // The area of the five places, so that the window has a map from the start.
        docs.position.get = [](double& lat, double& lon) {
            lat = 49.8;
            lon = 6.2;
            return true;
        };
        MapViewSetup setup;
        setup.prompt = &prompt;
        setup.documents.route = &route;
        setup.editDialogs = &dialogs;
        setup.routeChanged = [this] { ++routeChanges; };
        view = std::make_unique<TestRouteView>(docs, setup);
        view->resize(700, 500);
        view->show();
        QApplication::processEvents();
        view->UpdateBuffer();
    }
    QWidget* viewport() const { return view->viewport(); }
    QPoint pixelOf(double lat, double lon) const {
        const Point p = view->Model().Zoom().WorldToWindow(lat, lon);
        const int dpi = view->DpiX();
        return QPoint(static_cast<int>(std::lround(p.x * dpi / 254.0)),
                      static_cast<int>(std::lround(-p.y * dpi / 254.0)));
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(viewport()->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    void drag(QPoint from, QPoint to) {
        view->UpdateBuffer();
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Moves the mouse to a place and triggers `item` of `submenu` in the
    // context menu opened there. False when there is no such enabled item.
    bool menuCommand(double lat, double lon, const QString& submenu, int item) {
        view->UpdateBuffer();
        mouse(QEvent::MouseMove, pixelOf(lat, lon), Qt::NoButton, Qt::NoButton);
        QMenu menu;
        view->FillContextMenu(menu);
        for (QAction* action : menu.actions()) {
            if (!action->menu() || action->text() != submenu) continue;
            const QList<QAction*> items = action->menu()->actions();
            if (!action->isEnabled() || item >= items.size() || !items[item]->isEnabled()) return false;
            items[item]->trigger();
            return true;
        }
        return false;
    }
};

TEST(RouteViewEditing, FiveWaypointsByTheContextMenuWithUndoAndRedo) {
    EditWindow w;
    for (const auto& place : kPlaces) ASSERT_TRUE(w.menuCommand(place[0], place[1], "Anhängen", 0));
    ASSERT_EQ(w.route.GetCount(), 5);
    EXPECT_EQ(w.dialogs.wayPoints, 5);
    EXPECT_EQ(w.routeChanges, 5);
    for (int i = 0; i < 5; ++i) {
        const CWayPoint wp = w.route.GetWayPoint(i);
        // The free point lies where the mouse was, to a pixel.
        EXPECT_NEAR(wp.m_dLat, kPlaces[i][0], 0.01) << i;
        EXPECT_NEAR(wp.m_dLon, kPlaces[i][1], 0.01) << i;
        EXPECT_EQ(wp.GetPlannedAltitude(), 3500);
    }
    EXPECT_EQ(w.route.GetActive(), 4);

    // The second waypoint's altitude from its own menu entry.
    EXPECT_TRUE(w.menuCommand(w.route.GetWayPoint(1).m_dLat, w.route.GetWayPoint(1).m_dLon, "Aktivieren", 0));
    EXPECT_EQ(w.route.GetActive(), 1);

    TempDir dir;
    ASSERT_TRUE(w.route.OnSaveDocument(dir.file("built.way")));
    CWayDoc reread;
    ASSERT_EQ(reread.ReadQuietly(dir.file("built.way")), "");
    ASSERT_EQ(reread.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reread.GetWayPoint(i).ToPackedWayPoint(), w.route.GetWayPoint(i).ToPackedWayPoint()) << i;

    const CWayDoc::Contents built = w.route.GetContents();
    for (int steps = 6; steps > 0; --steps) ASSERT_TRUE(w.route.History().Undo()) << steps;
    EXPECT_EQ(w.route.GetCount(), 0);
    while (w.route.History().Redo()) {
    }
    EXPECT_TRUE(w.route.GetContents() == built);
}

TEST(RouteViewEditing, DragsMoveAWaypointOrInsertOnALegAndDeleteAsks) {
    EditWindow w;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.menuCommand(kPlaces[i][0], kPlaces[i][1], "Anhängen", 0));
    const size_t steps = w.route.History().UndoCount();

    // The middle waypoint dragged to the fourth place.
    w.drag(w.pixelOf(w.route.GetWayPoint(1).m_dLat, w.route.GetWayPoint(1).m_dLon), w.pixelOf(49.81, 6.42));
    ASSERT_EQ(w.route.GetCount(), 3);
    EXPECT_NEAR(w.route.GetWayPoint(1).m_dLat, 49.81, 0.01);
    EXPECT_NEAR(w.route.GetWayPoint(1).m_dLon, 6.42, 0.01);

    // The first leg dragged from its middle to the fifth place: a new point.
    const CWayPoint a = w.route.GetWayPoint(0), b = w.route.GetWayPoint(1);
    w.drag((w.pixelOf(a.m_dLat, a.m_dLon) + w.pixelOf(b.m_dLat, b.m_dLon)) / 2, w.pixelOf(49.55, 6.35));
    ASSERT_EQ(w.route.GetCount(), 4);
    EXPECT_NEAR(w.route.GetWayPoint(1).m_dLat, 49.55, 0.01);
    EXPECT_EQ(w.route.GetActive(), 1);
    EXPECT_EQ(w.route.History().UndoCount(), steps + 2);

    // Delete: No keeps the waypoint, Yes removes it.
    w.view->setFocus();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    w.prompt.QueueAnswer(Answer::No);
    QApplication::sendEvent(w.view.get(), &del);
    EXPECT_EQ(w.route.GetCount(), 4);
    w.prompt.QueueAnswer(Answer::Yes);
    QApplication::sendEvent(w.view.get(), &del);
    EXPECT_EQ(w.route.GetCount(), 3);

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.route.History().Undo());
    EXPECT_NEAR(w.route.GetWayPoint(1).m_dLat, kPlaces[1][0], 0.01);
    EXPECT_EQ(w.route.GetCount(), 3);
}

}  // namespace
