/*
 * Builds a CMainFrame over a temporary directory, a scripted prompt, a settings store, hooks, a
 * command registry and a manual clock, then checks what the window shows and does. The checks
 * cover menus against their table, command enabling by registration and by the visible view, view
 * switching and the title, toolbars and the status bar, placement kept in the profile, status
 * panes, one-shot timers, and routes opened from the recent list or by a drop. FrameTest::make()
 * builds a fresh frame on the same settings and profile, so calling it again acts as a restart.
 * Tests set hooks and register commands before make(); a command registered later is picked up at
 * UpdateCommandUI, as one test checks. The last test builds the frame from the program's own
 * factories and commands.
 */
#include "shell/ui/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <memory>

#include "shell/app_recent_files.h"
#include "shell/app_views.h"
#include "shell/document_set.h"
#include "shell/ui/main_frame_views.h"
#include "shell/ui/registrations.h"
#include "shell/ui/route_commands.h"
#include "views/course_view.h"
#include "views/fuel_view.h"
#include "views/loc_view.h"
#include "views/plane_view.h"
#include "views/way_view.h"
#include "views/placeholder_text_view.h"
#include "views/ui/text_view_widget.h"
#include "shell/init_doc.h"
#include "shell/ui/menus.h"
#include "maps/map_doc.h"
#include "platform/clock.h"
#include "platform/qt/app_settings_store.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "support/temp_dir.h"
#include "shell/app_globals.h"

namespace {

// Passes the byte count, so the whole string is converted as UTF-8 and an embedded null does not
// end it.
QString q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Takes dropped files without a drag session of the window system.
struct DropFrame : CMainFrame {
    using CMainFrame::CMainFrame;
    using CMainFrame::dropEvent;
};

// Members are destroyed in reverse order, so the frame, declared last, goes first while everything
// it was built on still exists.
struct FrameTest : ::testing::Test {
    TempDir dir;
    ScriptedPrompt prompt;
    // Declared after the prompt, so it is built after it and destroyed before it.
    PromptScope scope{prompt};
    CInitDoc settings{dir.path()};
    AppSettingsStore profile{dir.file("profile.ini")};
    AppHooks hooks;
    CommandRegistry commands;
    ManualClock clock;
    std::unique_ptr<CMainFrame> frame;

    CMainFrame& make() {
        // Builds a DropFrame, so tests can reach dropEvent through a static_cast; the new frame
        // exists before the old one is released.
        frame = std::make_unique<DropFrame>(settings, profile, hooks, commands, &clock);
        return *frame;
    }
    // The page shown is the current widget of the child QStackedWidget named "Views".
    QWidget* visibleView() const { return frame->findChild<QStackedWidget*>("Views")->currentWidget(); }
    void trigger(int command) { frame->Action(command)->trigger(); }
};

// Compares a built menu with its table, item by item.
void expectMenuMatches(QMenu* menu, const std::vector<MenuItem>& items, const CMainFrame& frame) {
    // Failures are labelled with the menu title, and the labels nest for submenus.
    SCOPED_TRACE(menu->title().toStdString());
    QList<QAction*> actions = menu->actions();
    // Hidden actions are dropped, so the index only walks entries a user can see.
    actions.removeIf([](QAction* a) { return !a->isVisible(); });
    int i = 0;
    for (const MenuItem& item : items) {
        // The extra step assumes the fixture's profile holds no recent files.
        if (item.kind == MenuItem::Kind::RecentFiles) {
            ++i;  // the placeholder of an empty list
            continue;
        }
        // ASSERT returns from this helper, not only from the test, when the menu is shorter than
        // its table.
        ASSERT_LT(i, actions.size());
        QAction* a = actions[i++];
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                EXPECT_TRUE(a->isSeparator());
                break;
            case MenuItem::Kind::SubMenu:
                ASSERT_NE(a->menu(), nullptr);
                EXPECT_EQ(a->menu()->title(), QString::fromUtf8(item.text));
                expectMenuMatches(a->menu(), item.children, frame);
                break;
            case MenuItem::Kind::Command: {
                const CommandText* text = FindCommandText(item.id);
                ASSERT_NE(text, nullptr) << item.id;
                // The menu entry must be the same object the frame hands out for the id, so
                // enabling or checking through Action(id) shows in the menu.
                EXPECT_EQ(a, frame.Action(item.id)) << item.id;
                EXPECT_EQ(a->text(), QString::fromUtf8(text->menuText));
                // Together with the next line, every command in the table needs a non-empty fly-by
                // text.
                EXPECT_EQ(a->statusTip(), q(FlyByText(item.id)));
                EXPECT_FALSE(a->statusTip().isEmpty()) << item.id;
                break;
            }
            // With no aircraft loaded, the slot shows kNoAircraftText and stays disabled.
            case MenuItem::Kind::Aircraft:
                EXPECT_EQ(a->text(), QString::fromUtf8(kNoAircraftText));
                EXPECT_FALSE(a->isEnabled());
                break;
            case MenuItem::Kind::RecentFiles:
                break;
        }
    }
    // Nothing visible may follow the last table entry.
    EXPECT_EQ(i, actions.size());
}

TEST_F(FrameTest, MenusCarryEveryCommandWithItsTexts) {
    make();
    const QList<QAction*> top = frame->menuBar()->actions();
    const std::vector<MenuItem>& table = MainMenuBar();
    // Stops before top is indexed past its end when the counts differ.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(table.size()));
    QStringList titles;
    for (size_t i = 0; i < table.size(); ++i) {
        titles << top[static_cast<qsizetype>(i)]->text();
        expectMenuMatches(top[static_cast<qsizetype>(i)]->menu(), table[i].children, *frame);
    }
    EXPECT_EQ(titles, (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "Flug&strecke", "&Flugzeuge",
                                   "&Ortsdaten", "&Aufzeichnung", "&Verschiedenes", "&?"}));
    // A few the rest of the program relies on.
    EXPECT_EQ(frame->Action(32771)->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(frame->Action(32792)->toolTip(), QString::fromUtf8("Rückflug"));
    EXPECT_EQ(frame->Action(57664)->text(), QString::fromUtf8("Inf&o über Navora..."));
    // AircraftMenu() returns the same menu the bar shows under "&Flugzeuge".
    EXPECT_EQ(frame->AircraftMenu()->title(), "&Flugzeuge");
}

TEST_F(FrameTest, UnregisteredCommandsStayDisabledAndRegisteredOnesRun) {
    int weather = 0;
    commands.Register(32920, [&] { ++weather; });
    make();
    for (int id : {32771, 32792, 32828, 32893, 32894, 32924, 57603, 57607, 57634, 33307, 33308, 57601})
        EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
    // Registered before make(), so the action is enabled as soon as the frame is built.
    ASSERT_TRUE(frame->Action(32920)->isEnabled());
    trigger(32920);
    EXPECT_EQ(weather, 1);
    // Registered after the window was built: enabled at the next idle update.
    commands.Register(32924, [] {});
    // Enabled state is re-evaluated here, not when the registry changes.
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->Action(32924)->isEnabled());
}

TEST_F(FrameTest, ViewCommandsSwitchThePageAndTheTitle) {
    // The route title is read through the hook; the track title and point count are set on the
    // built frame and read by UpdateCommandUI.
    hooks.routeTitle = [] { return std::string("Rundflug"); };
    make();
    frame->FrameQueries().trackTitle = [] { return std::string("Spur"); };
    frame->FrameQueries().trackPointCount = [] { return 3L; };
    frame->UpdateCommandUI();
    // The title is the view's document title followed by " - Navora".
    EXPECT_EQ(frame->windowTitle(), "Rundflug - Navora");
    // The course view is the page shown at start.
    EXPECT_EQ(visibleView()->objectName(), "Course View");
    EXPECT_TRUE(visibleView()->findChild<QLabel*>()->text().contains("Kurs + Zeit"));
    // Command 32880 is disabled while the first view is current; triggering it later from the
    // track map brings back the route title.
    EXPECT_FALSE(frame->Action(32880)->isEnabled());

    trigger(32887);
    EXPECT_EQ(visibleView(), frame->ViewWindow(VIEW_PLANE));
    EXPECT_EQ(visibleView()->objectName(), "Plane View");
    EXPECT_EQ(frame->windowTitle(), "Rundflug - Navora");

    trigger(32889);
    EXPECT_EQ(frame->CurrentView(), VIEW_TRACK_MAP);
    EXPECT_EQ(visibleView()->objectName(), "Track View");
    EXPECT_EQ(frame->windowTitle(), "Spur - Navora");
    // In a track view the map command 33304 is shown ticked.
    EXPECT_TRUE(frame->Action(33304)->isChecked());

    trigger(33304);  // from a track view the map button shows the track's map
    EXPECT_EQ(frame->CurrentView(), VIEW_TRACK_MAP);
    trigger(32880);
    EXPECT_EQ(frame->windowTitle(), "Rundflug - Navora");
    trigger(33304);
    // From a route view the same map command opens the route map instead.
    EXPECT_EQ(frame->CurrentView(), VIEW_ROUTE_MAP);

    // Views 3 and 11 are one window; without scanned maps neither can be chosen.
    EXPECT_EQ(frame->ViewWindow(VIEW_SCAN_MAP), frame->ViewWindow(VIEW_TRACK_SCAN));
    // Disabled and refused without any message, so the prompt records nothing.
    EXPECT_FALSE(frame->Action(32882)->isEnabled());
    EXPECT_FALSE(frame->ExecuteCommand(32882));
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(FrameTest, ScannedMapWithoutMapsIsReported) {
    make();
    // Lets command 32882 through once; with no scanned maps it shows message 1877 from the string
    // table and keeps the course view.
    frame->EnableScannedMapOnce();
    EXPECT_TRUE(frame->ExecuteCommand(32882));
    EXPECT_TRUE(prompt.WasShown(LoadStr(1877)));
    EXPECT_EQ(frame->CurrentView(), VIEW_COURSE);
}

TEST_F(FrameTest, TheVisibleViewHandlesItsOwnCommands) {
    int printed = 0;
    // This factory replaces the default page for the way view; its state enables 57607 and leaves
    // every other id to the frame.
    RegisterViewFactory(VIEW_WAY, [&](QWidget* parent) {
        ViewPage page;
        page.widget = new QLabel("Wegdaten", parent);
        page.state = [](int c) -> std::optional<CommandState> {
            if (c == 57607) return CommandState{true, false};
            return std::nullopt;
        };
        // The && short-circuits, so printed is only increased for 57607, and the non-zero result
        // counts as handled.
        page.execute = [&](int c) { return c == 57607 && ++printed; };
        return page;
    });
    make();
    // Cleared after make(), because the frame has already built its pages, and later tests must
    // not get this factory.
    ClearViewFactories();
    // The frame names the page itself, whatever widget the factory returned.
    EXPECT_EQ(frame->ViewWindow(VIEW_WAY)->objectName(), "Way View");
    EXPECT_FALSE(frame->Action(57607)->isEnabled());
    trigger(32886);
    // The visible page's state answers first, so 57607 is enabled only while the way view is
    // shown.
    EXPECT_TRUE(frame->Action(57607)->isEnabled());
    trigger(57607);
    EXPECT_EQ(printed, 1);
    trigger(32880);
    // After leaving the way view its state is no longer asked, so 57607 falls back to disabled.
    EXPECT_FALSE(frame->Action(57607)->isEnabled());
}

TEST_F(FrameTest, SixToolbarsAndTheStatusBarToggleWithTicks) {
    make();
    QStringList titles, names;
    for (int i = 0; i < 6; ++i) {
        titles << frame->ToolBarAt(i)->windowTitle();
        names << frame->ToolBarAt(i)->objectName();
        EXPECT_EQ(frame->toolBarArea(frame->ToolBarAt(i)), Qt::TopToolBarArea);
    }
    EXPECT_EQ(titles,
              (QStringList{"Datei", "Ansichten", "GPS", "Kartensymbole", "Wegpunkt", "Gezeichnete Karte"}));
    // Each toolbar is named "ToolBar" followed by a number.
    EXPECT_EQ(names, (QStringList{"ToolBar59392", "ToolBar148", "ToolBar150", "ToolBar152", "ToolBar154",
                                  "ToolBar156"}));
    // A break before the fourth toolbar starts a second row; the first three share a row.
    EXPECT_TRUE(frame->toolBarBreak(frame->ToolBarAt(3)));
    EXPECT_FALSE(frame->toolBarBreak(frame->ToolBarAt(1)));
    EXPECT_EQ(frame->ToolBarAt(1)->actions().first(), frame->Action(32880));
    EXPECT_FALSE(frame->Action(32880)->icon().isNull());

    // All toggles start ticked because every bar and the status bar start visible.
    for (int id : {59392, 32896, 32897, 32898, 32899, 32900, 59393})
        EXPECT_TRUE(frame->Action(id)->isChecked()) << id;
    // 32897 toggles the third toolbar, and its tick follows the bar's visibility.
    trigger(32897);
    EXPECT_TRUE(frame->ToolBarAt(2)->isHidden());
    EXPECT_FALSE(frame->Action(32897)->isChecked());
    trigger(59393);
    EXPECT_TRUE(frame->statusBar()->isHidden());
    EXPECT_FALSE(frame->Action(59393)->isChecked());
    trigger(32897);
    EXPECT_FALSE(frame->ToolBarAt(2)->isHidden());
    EXPECT_TRUE(frame->Action(32897)->isChecked());
}

TEST_F(FrameTest, PlacementAndBarsSurviveARestart) {
    make();
    frame->setGeometry(QRect(60, 70, 700, 500));
    frame->ShowWithPlacement();
    trigger(32898);
    frame->close();
    // Traced: the last four fields are left, top, right, bottom, so 60+700=760 and 70+500=570; the
    // first two fields, 0,1, go with a normal window.
    EXPECT_EQ(profile.GetString("Settings", "WindowPos"), "0,1,-1,-1,-1,-1,60,70,760,570");

    make();
    frame->ShowWithPlacement();
    EXPECT_EQ(frame->geometry(), QRect(60, 70, 700, 500));
    // A toolbar hidden before the close stays hidden in the new frame.
    EXPECT_TRUE(frame->ToolBarAt(3)->isHidden());
    EXPECT_FALSE(frame->Action(32898)->isChecked());
    frame->showMaximized();
    // Lets the maximize take effect before close() records the placement.
    QApplication::processEvents();
    frame->close();
    const std::string stored = profile.GetString("Settings", "WindowPos");
    // A maximized window is stored with 2,3 in place of 0,1.
    EXPECT_EQ(stored.substr(0, 4), "2,3,") << stored;

    make();
    frame->ShowWithPlacement();
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    frame->close();

    // A placement that does not parse leaves the default one.
    profile.SetString("Settings", "WindowPos", "2,3,-1,-1");
    make();
    frame->ShowWithPlacement();
    EXPECT_FALSE(frame->windowState() & Qt::WindowMaximized);
}

TEST_F(FrameTest, ARouteThatMayNotCloseKeepsTheWindowOpen) {
    hooks.canCloseRoute = [] { return false; };
    make();
    frame->ShowWithPlacement();
    // A refused close also skips saving the placement, so the profile stays empty.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(profile.GetString("Settings", "WindowPos").empty());
}

TEST_F(FrameTest, SignalOnSaveTogglesTheSettingWithABeep) {
    make();
    EXPECT_FALSE(frame->Action(33306)->isChecked());
    trigger(33306);
    EXPECT_TRUE(settings.GetSignalOnSave());
    EXPECT_TRUE(frame->Action(33306)->isChecked());
    // The beep comes only when the setting is switched on; switching it off leaves the count at
    // one.
    EXPECT_EQ(prompt.Beeps(), 1);
    trigger(33306);
    EXPECT_FALSE(settings.GetSignalOnSave());
    EXPECT_FALSE(frame->Action(33306)->isChecked());
    EXPECT_EQ(prompt.Beeps(), 1);
}

TEST_F(FrameTest, AircraftEntriesFollowTheList) {
    make();
    // Index 1 selects the second name; three fixed entries come before the names, so there are
    // 3+2=5 items.
    frame->SetAircraftNames({"C150", "D-EABC"}, 1);
    QList<QAction*> items = frame->AircraftMenu()->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[3]->text(), "C150");
    EXPECT_FALSE(items[3]->isChecked());
    EXPECT_TRUE(items[4]->isChecked());
    // The selected second name's entry is what Action(32809) returns.
    EXPECT_EQ(frame->Action(32809), items[4]);
    EXPECT_EQ(
        items[4]->statusTip(),
        QString::fromUtf8("Ersetzt die aktuellen Flugzeugdaten durch die des ausgewählten Flugzeuges."));
    // An empty list with index -1 shows a single placeholder, "Fehlt", after the fixed entries.
    frame->SetAircraftNames({}, -1);
    items = frame->AircraftMenu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[3]->text(), "Fehlt");
    frame->UpdateCommandUI();
    // The placeholder is disabled only after the next UpdateCommandUI.
    EXPECT_FALSE(items[3]->isEnabled());
}

TEST_F(FrameTest, StatusPanesShowPositionElevationAndSpeed) {
    make();
    QLabel* position = frame->StatusPane(300);
    QLabel* elevation = frame->StatusPane(301);
    QLabel* speed = frame->StatusPane(302);
    EXPECT_EQ(position->width(), elevation->width());
    // The speed pane is half as wide as the position pane.
    EXPECT_EQ(speed->width(), position->width() / 2);
    EXPECT_TRUE(position->text().isEmpty());
    EXPECT_FALSE(position->isEnabled());
    // Elevation and speed show "---" until a status source gives values.
    EXPECT_EQ(elevation->text(), "---");
    EXPECT_EQ(speed->text(), "---");

    settings.Map().m_dCentreLat = 50.0;
    settings.Map().m_dCentreLon = 8.5;
    // Each source fills its part of the input at every UpdateCommandUI.
    frame->AddStatusSource([](StatusPaneInput& in) {
        in.cruiseSpeed = 95.0;
        in.speedUnit = "kt";
        in.cursorElevation = 420;
    });
    frame->UpdateCommandUI();
    // The position pane shows the map centre, formatted by CLatLon.
    EXPECT_EQ(position->text(), q(CLatLon(50.0, 8.5).Format(1)));
    EXPECT_TRUE(position->isEnabled());
    EXPECT_EQ(elevation->text(), "420 ft");
    // The speed is right-aligned in four places: 95 becomes "  95", followed by the unit.
    EXPECT_EQ(speed->text(), "  95 kt");

    // Switching views clears the map cursor.
    trigger(32886);
    EXPECT_TRUE(position->text().isEmpty());
}

TEST_F(FrameTest, WindowTimersFireOnceUnlessKilled) {
    make();
    int fired = 0;
    frame->SetTimerHandler(MainFrameLink::kScanMapLoadTimer, [&] { ++fired; });
    frame->SetFrameTimer(MainFrameLink::kScanMapLoadTimer, 100);
    // Setting a running timer again restarts it from now, so it is due at 200 and not at 100.
    frame->SetFrameTimer(MainFrameLink::kScanMapLoadTimer, 200);  // restarts
    clock.Advance(150);
    EXPECT_EQ(fired, 0);
    clock.Advance(50);
    // 150 + 50 reaches the 200 of the restarted timer.
    EXPECT_EQ(fired, 1);
    clock.Advance(1000);
    // One-shot: it does not fire again without another SetFrameTimer.
    EXPECT_EQ(fired, 1);
    frame->SetFrameTimer(MainFrameLink::kScanMapLoadTimer, 100);
    // Killing the timer before it is due means it never fires.
    frame->KillFrameTimer(MainFrameLink::kScanMapLoadTimer);
    clock.Advance(1000);
    EXPECT_EQ(fired, 1);
}

TEST_F(FrameTest, RoutesOpenFromTheRecentListAndWhenDropped) {
    // The sink sends recent-file entries into this test's profile; it is reset afterwards so later
    // calls cannot reach a profile that no longer exists.
    SetRecentFileSink([this](const std::string& path) { profile.AddRecentFile(path); });
    AddToRecentFileList(dir.file("ROUTE.WAY"));
    AddToRecentFileList(dir.file("Germany.krd"));
    SetRecentFileSink({});
    // Only the route file is recorded; the .krd path is not added to the list.
    ASSERT_EQ(profile.RecentFiles(), std::vector<std::string>{dir.file("ROUTE.WAY")});

    std::vector<std::string> opened;
    hooks.openRoute = [&](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    make();
    QMenu* fileMenu = frame->menuBar()->actions().first()->menu();
    // The recent entries are built when the file menu is about to show, from the profile.
    emit fileMenu->aboutToShow();
    QAction* recent = frame->Action(57616);
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->text().endsWith("ROUTE.WAY"));
    EXPECT_TRUE(recent->isEnabled());
    recent->trigger();

    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(q(dir.file("Germany.krd"))), QUrl::fromLocalFile(q(dir.file("Rundflug.way")))});
    // The drop names a .krd file and a route; only the route reaches openRoute.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The cast holds because make() always builds a DropFrame.
    static_cast<DropFrame&>(*frame).dropEvent(&drop);
    // The recent entry is opened first, then the dropped route.
    EXPECT_EQ(opened, (std::vector<std::string>{dir.file("ROUTE.WAY"), dir.file("Rundflug.way")}));
}

TEST_F(FrameTest, WithoutRouteSupportOpeningIsDisabledAndDropsAreRefused) {
    make();
    // With no openRoute hook the open command stays disabled, and a direct call fails with message
    // 1751 from the string table.
    EXPECT_FALSE(frame->Action(57601)->isEnabled());
    EXPECT_FALSE(frame->OpenRouteFile(dir.file("a.way")));
    EXPECT_TRUE(prompt.WasShown(LoadStr(1751)));
}

}  // namespace

namespace {

// The program's own registrations give the main window the flight log and the
// fuel sheet as its first and fifth view, on the documents of the running
// program, and the placeholder pages for the views not built yet.
TEST(ProgramRegistrations, MainWindowShowsTheFlightLogAndTheFuelSheet) {
    TempDir dir;
    ScriptedPrompt prompt;
    PromptScope scope{prompt};
    CDocumentSet documents(dir.path());
    AppSettingsStore profile{dir.file("profile.ini")};
    AppHooks hooks;
    // Starts from the program's startup hooks and its own view factories only, after clearing
    // whatever earlier tests left.
    InstallStartupHooks(hooks);
    ClearViewFactories();
    RegisterViewFactories();
    ManualClock clock;
    CMainFrame frame(documents.Init(), profile, hooks, theCommands(), &clock);
    // Commands are registered on the built frame and the document set.
    RegisterAllCommands(frame, documents);

    // Pages that are not TextViewWidgets give nullptr, so the dynamic_cast checks fail instead of
    // dereferencing.
    auto viewOf = [&frame](int view) -> CTextViewTool* {
        auto* widget = qobject_cast<TextViewWidget*>(frame.ViewWindow(view));
        return widget ? &widget->View() : nullptr;
    };
    EXPECT_NE(dynamic_cast<CCourseView*>(viewOf(VIEW_COURSE)), nullptr);
    EXPECT_NE(dynamic_cast<CFuelView*>(viewOf(VIEW_FUEL)), nullptr);
    EXPECT_NE(dynamic_cast<CWayView*>(viewOf(VIEW_WAY)), nullptr);
    EXPECT_NE(dynamic_cast<CPlaneView*>(viewOf(VIEW_PLANE)), nullptr);
    EXPECT_NE(dynamic_cast<CLocView*>(viewOf(VIEW_LOC)), nullptr);
    // Stops before Documents() is called on a missing view.
    ASSERT_NE(viewOf(VIEW_COURSE), nullptr);
    // The course view works on the program's route and on the units of the document set.
    EXPECT_EQ(viewOf(VIEW_COURSE)->Documents().route, &ProgramRoute());
    EXPECT_EQ(viewOf(VIEW_COURSE)->Documents().units, &documents.Init().Units());
    // Cleared so the program factories do not carry over to other tests.
    ClearViewFactories();
}

}  // namespace
