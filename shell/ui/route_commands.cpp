#include "shell/ui/route_commands.h"

#include <QObject>
#include <QPointer>
#include <QPrinter>
#include <memory>

#include "shell/app_hooks.h"
#include "shell/app_recent_files.h"
#include "shell/app_views.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "shell/ui/main_frame.h"
#include "platform/qt/page_printer.h"
#include "route/route_edit_history.h"
#include "route/route_options.h"
#include "route/ui/route_edit_dialog.h"
#include "route/way_doc.h"
#include "platform/string_table.h"
#include "platform/prompt.h"
#include "views/flight_plan_doc.h"
#include "views/text_view_tool.h"
#include "views/ui/text_view_print.h"
#include "views/ui/text_view_widget.h"
#include "shell/app_globals.h"

namespace {

constexpr int kSave = 57603;
constexpr int kSaveAs = 57604;
constexpr int kPreviousWayPoint = 33307;  // "Näher zum Startplatz"
constexpr int kNextWayPoint = 33308;      // "Näher zum Landeplatz"
constexpr int kScannedRouteMap = 32882;
constexpr int kEditRoute = 32771;  // "&Bearbeiten... \tStrg+F"
constexpr int kUndo = 33340;       // "&Rückgängig"
constexpr int kRedo = 33341;       // "&Wiederherstellen"

// After a change of the waypoints: every view of the route, the title and
// the menu states follow.
// The flight plan fills from the new route; a plan kept by hand is marked,
// so that the form reminds the user how to return to automatic filling.
void routeChanged(CMainFrame& frame, CWayDoc& route) {
    if (CDocumentSet* documents = theDocumentSet()) documents->FlightPlan().NoteRouteChanged();
    route.UpdateAllViews();
    TextViewWidget::UpdateAllTextViews();
    frame.UpdateTitle();
    frame.UpdateCommandUI();
}

// The main window the route prints through (set while it exists).
QPointer<CMainFrame>& routeFrame() {
    static QPointer<CMainFrame> frame;
    return frame;
}

// Prints the flight log, the first view, on the printer of the command line.
bool printFirstView(const PrintTarget& target) {
    CMainFrame* frame = routeFrame();
    auto* view = frame ? qobject_cast<TextViewWidget*>(frame->ViewWindow(VIEW_COURSE)) : nullptr;
    if (!view) return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!target.printer.empty()) printer.setPrinterName(QString::fromStdString(target.printer));
    if (!printer.isValid()) return false;
    view->OnUpdate();
    return PrintPages(printer, TextViewPages(view->View()));
}

// Makes waypoint `index` active and the centre of the map.
void moveActive(CMainFrame& frame, CWayDoc& route, int index) {
    CWayPoint wp;
    if (!route.GetAt(index, wp)) return;
    route.SetActive(index);
    if (CInitDoc* settings = theInitDoc(); settings && wp.IsValid()) settings->SetMapCentre(wp.m_dLat, wp.m_dLon);
    route.UpdateAllViews();
    if (frame.CurrentView() == VIEW_SCAN_MAP) frame.ExecuteCommand(kScannedRouteMap);
}

}  // namespace

CWayDoc& ProgramRoute() {
    static const std::unique_ptr<CWayDoc> route = [] {
        auto doc = std::make_unique<CWayDoc>();
        SetWayDoc(doc.get());
        return doc;
    }();
    return *route;
}

void InstallRouteHooks(AppHooks& hooks, CWayDoc& route) {
    CWayDoc* doc = &route;
    hooks.newRoute = [doc] { return doc->NewRoute(); };
    hooks.openRoute = [doc](const std::string& path) { return doc->OpenRoute(path); };
    hooks.printRoute = [doc](const std::string& path, const PrintTarget& target) {
        return doc->OpenRoute(path) && printFirstView(target);
    };
    hooks.routeTitle = [doc] { return doc->GetTitle(); };
    hooks.canCloseRoute = [doc] { return doc->QuerySaveModified(); };
}

void RegisterRouteCommands(CMainFrame& frame, CWayDoc& route, CommandRegistry& commands) {
    routeFrame() = &frame;
    CWayDoc* doc = &route;
    CMainFrame* window = &frame;
    WayDocLinks& links = route.Links();
    links.leaveTrackViews = [window] {
        if (IsTrackView(window->CurrentView())) window->ShowView(VIEW_COURSE);
    };
    links.addRecentFile = [](const std::string& path) { AddToRecentFileList(path); };
    // The title follows new, opened and renamed routes.
    auto title = std::make_shared<Subscription>(
        route.Subscribe([window](CDocument&, int, const void*) { window->UpdateTitle(); }));
    QObject::connect(&frame, &QObject::destroyed, [title] { title->Reset(); });

    commands.Register(kSave, [window, doc] {
        doc->DoFileSave();
        window->UpdateTitle();
    });
    commands.Register(kSaveAs, [window, doc] {
        doc->DoSaveAs();
        window->UpdateTitle();
    });
    commands.Register(
        kPreviousWayPoint, [window, doc] { moveActive(*window, *doc, doc->GetActive() - 1); },
        [doc] { return CommandState{doc->GetActive() > 0, false}; });
    commands.Register(
        kNextWayPoint, [window, doc] { moveActive(*window, *doc, doc->GetActive() + 1); },
        [doc] { return CommandState{doc->GetActive() < doc->GetCount() - 1, false}; });

    // The route editor, and undo and redo of every edit of the route (the
    // editor, the switches below and the map's commands all run their change
    // through the route's history).
    commands.Register(kEditRoute, [window, doc] {
        CInitDoc* settings = theInitDoc();
        if (!settings) return;
        bool changed = false;
        doc->History().Run([&] { changed = EditRoute(*doc, *settings, window); });
        if (!changed) return;
        routeChanged(*window, *doc);
        // The form in manual mode does not follow the edit: say how it would.
        if (window->CurrentView() == VIEW_FLIGHT_PLAN && window->FrameQueries().takeFlightPlanRouteChange &&
            window->FrameQueries().takeFlightPlanRouteChange())
            thePrompt().Message(LoadStr(1985));
    });
    commands.Register(
        kUndo, [window, doc] {
            if (doc->History().Undo()) routeChanged(*window, *doc);
        },
        [doc] { return CommandState{doc->History().CanUndo(), false}; });
    commands.Register(
        kRedo, [window, doc] {
            if (doc->History().Redo()) routeChanged(*window, *doc);
        },
        [doc] { return CommandState{doc->History().CanRedo(), false}; });

    // The switches of "Be&rechnen": each inverts its option and updates the
    // views of the route and the menu ticks; each is one step of the history.
    for (const RouteOptionCommand& option : RouteOptionCommands()) {
        const int id = option.id;
        commands.Register(
            id,
            [window, doc, id] {
                RouteOptionResult result;
                doc->History().Run([&] { result = RunRouteOptionCommand(*doc, id, true); });
                if (result.updateViews) {
                    doc->UpdateAllViews();
                    TextViewWidget::UpdateAllTextViews();
                }
                window->UpdateTitle();
                window->UpdateCommandUI();
            },
            [doc, id] { return RouteOptionState(*doc, id); });
    }
}
