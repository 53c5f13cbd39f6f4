/*
 * Drives the aircraft menu and the weather command of the main window through whole program runs
 * in a temporary directory. runProgram starts the application on that directory's settings and
 * aircraft file, builds the frame with the aircraft commands registered, runs a test body and
 * shuts down, so a choice made in one run must come back from the saved settings in the next. Menu
 * entries are found by command ids counted up from kFirstPlaneCommand, and the ticked entry tells
 * which aircraft is current. A ScriptedPrompt installed for the whole test records every message,
 * so an empty record shows that nothing was asked.
 */
#include "shell/ui/plane_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <tuple>

#include "support/plane_fixtures.h"
#include "aircraft/plane_file.h"
#include "aircraft/ui/met_dialog.h"
#include "shell/app_startup.h"
#include "shell/document_set.h"
#include "shell/ui/command_registry.h"
#include "shell/ui/main_frame.h"
#include "route/way_doc.h"
#include "platform/clock.h"
#include "platform/qt/app_settings_store.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"
#include "shell/app_globals.h"

namespace {

// The ticked aircraft entry of the menu ("" when none is ticked).
std::string checkedAircraft(const CMainFrame& frame) {
    // Walks the command ids in order and stops at the first id the frame has no action for, so
    // only the filled run of entries is looked at.
    for (int command = CPlaneDoc::kFirstPlaneCommand; command <= CPlaneDoc::kLastPlaneCommand; ++command) {
        QAction* action = frame.Action(command);
        if (!action) break;
        if (action->isChecked()) return action->text().toStdString();
    }
    return {};
}

// One run of the program in `dir`: start-up with its settings file and
// aircraft database, the main window with the aircraft commands, `body`,
// and the shut-down that saves the settings.
void runProgram(const TempDir& dir, const std::function<void(CMainFrame&, CDocumentSet&)>& body) {
    AppHooks hooks;
    // Start-up calls this hook to load the aircraft database from the path the aircraft document
    // already holds.
    hooks.openAircraft = [](CDocumentSet& d) { d.Plane().OnOpenDocument(d.Plane().GetPathName()); };
    AppSettingsStore profile{dir.file("profile.ini")};
    ManualClock clock;
    CNavoraApp app(hooks, dir.path());
    ASSERT_TRUE(app.InitDocuments());
    app.LoadData();
    app.FinishLoading();
    {
        // The frame lives in its own scope so that it is destroyed before ExitInstance runs.
        CMainFrame frame(app.Documents()->Init(), profile, hooks, theCommands(), &clock);
        RegisterAircraftDialogCommands(frame, *app.Documents());
        body(frame, *app.Documents());
    }
    ASSERT_TRUE(app.ExitInstance());
}

TEST(AircraftMenu, TheChosenAircraftIsCurrentAgainAfterARestart) {
    TempDir dir;
    ScriptedPrompt prompt;
    PromptScope scope(prompt);
    WritePlaneFile(dir.file("VXplanes.pln"),
                   {samplePlane("Bölkow"), samplePlane("C172"), samplePlane("D-EFGH")});
    {
        // Settings written from a fresh CInitDoc, so the first run starts from settings that name
        // no aircraft of the list.
        CInitDoc settings(dir.path());
        ASSERT_TRUE(settings.OnSaveDocument(settings.GetSettingsPath()));
    }

    runProgram(dir, [](CMainFrame& frame, CDocumentSet& docs) {
        // The settings name no aircraft of the list: the first is current.
        EXPECT_EQ(checkedAircraft(frame), "Bölkow");
        // Offset 2 from the first aircraft command is the third entry, D-EFGH; choosing it must
        // also store the name in the settings, as the next line checks.
        ASSERT_TRUE(frame.ExecuteCommand(CPlaneDoc::kFirstPlaneCommand + 2));
        EXPECT_EQ(checkedAircraft(frame), "D-EFGH");
        EXPECT_EQ(docs.Init().GetPlaneName(), "D-EFGH");
    });
    runProgram(dir, [](CMainFrame& frame, CDocumentSet& docs) {
        // The second run reads D-EFGH back from the settings saved at the end of the first one.
        EXPECT_EQ(docs.Plane().GetCurrentName(), "D-EFGH");
        EXPECT_EQ(checkedAircraft(frame), "D-EFGH");
        EXPECT_TRUE(frame.CommandStateOf(CPlaneDoc::kFirstPlaneCommand + 2).checked);
        ASSERT_TRUE(frame.ExecuteCommand(CPlaneDoc::kFirstPlaneCommand));
    });
    runProgram(dir, [](CMainFrame& frame, CDocumentSet& docs) {
        EXPECT_EQ(docs.Plane().GetCurrentName(), "Bölkow");
        EXPECT_EQ(checkedAircraft(frame), "Bölkow");
    });
    // None of the three runs may have put up a message.
    EXPECT_TRUE(prompt.Texts().empty());
}

TEST(AircraftMenu, ChoosingAnAircraftRebuildsTheClimbPointsOfTheRoute) {
    TempDir dir;
    ScriptedPrompt prompt;
    PromptScope scope(prompt);
    CPlane slow = samplePlane("Slow");
    slow.m_fClimbRate = 300;
    WritePlaneFile(dir.file("VXplanes.pln"), {samplePlane("Fast"), slow});
    {
        CInitDoc settings(dir.path());
        ASSERT_TRUE(settings.OnSaveDocument(settings.GetSettingsPath()));
    }
    runProgram(dir, [](CMainFrame& frame, CDocumentSet& docs) {
        CWayDoc route;
        docs.ConnectRoute(route);
        SetWayDoc(&route);
        // Point A is at 1000 ft and B at 5000 ft, so the route climbs 4000 ft between them.
        for (const auto& [name, nm, feet] : {std::tuple{"A", 0.0, 1000}, std::tuple{"B", 30.0, 5000}}) {
            CLocation loc(name, 0, LOC_MIN_1000);
            // Latitude 0 and a longitude of nm/60 degrees: on the equator one minute of longitude
            // is one NM, so B lies 30 NM east of A.
            loc.Set(0.0, nm / 60.0);
            CWayPoint wp(loc);
            wp.SetPlannedAltitude(feet);
            route.Append(wp);
        }
        route.SetClimbDescent(true);
        // The two appended points plus the top-of-climb point that climb/descent mode inserts
        // between them make 3.
        ASSERT_EQ(route.GetCount(), 3);
        // 4000 ft at 75 kt: 650 ft/min take 7.7 NM, 300 ft/min 16.7 NM.
        const auto topDistance = [&route] { return route.GetWayPoint(0).GreatCircle(route.GetWayPoint(1)).distance; };
        EXPECT_NEAR(topDistance(), 75.0 * 4000 / 650 / 60, 0.01);
        // Offset 1 chooses Slow at 300 ft/min; the command alone must rebuild the route, which
        // keeps three points while the top of climb moves farther out.
        ASSERT_TRUE(frame.ExecuteCommand(CPlaneDoc::kFirstPlaneCommand + 1));
        ASSERT_EQ(route.GetCount(), 3);
        EXPECT_NEAR(topDistance(), 75.0 * 4000 / 300 / 60, 0.01);
        // Clears the global route pointer before route goes out of scope at the end of the lambda.
        SetWayDoc(nullptr);
    });
}

TEST(WeatherCommand, OkWritesIntoTheWeatherOfTheProgram) {
    TempDir dir;
    ScriptedPrompt prompt;
    PromptScope scope(prompt);
    CDocumentSet docs(dir.path());
    AppSettingsStore profile{dir.file("profile.ini")};
    AppHooks hooks;
    ManualClock clock;
    CMainFrame frame(docs.Init(), profile, hooks, theCommands(), &clock);
    RegisterAircraftDialogCommands(frame, docs);

    for (bool ok : {false, true}) {
        // Queued with a zero delay, the lambda runs only once ExecuteCommand has opened the modal
        // dialog and entered its event loop; run earlier, it would find no dialog.
        QTimer::singleShot(0, [ok] {
            auto* d = dynamic_cast<CMetDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->GetControls().departure.temperature->setText("25");
            if (ok)
                d->accept();
            else
                d->reject();
        });
        ASSERT_TRUE(frame.ExecuteCommand(ID_WEATHER));
        // Rejecting leaves the departure temperature at the 15 the fresh documents hold; accepting
        // writes the typed 25.
        EXPECT_EQ(docs.Met().m_nDepartureTemperature, ok ? 25 : 15);
    }
}

}  // namespace
