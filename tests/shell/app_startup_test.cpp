/*
 * Tests the program's start and shut-down without a window. CNavoraApp runs on AppHooks whose
 * callbacks the tests replace to record calls, and a ScriptedPrompt installed by PromptScope gives
 * the queued answers and folder paths in order and records each text shown. The sequence pinned
 * down is InitDocuments (the settings file and the first-run take-over of an earlier
 * installation), then LoadData (the subsystems in a fixed order), then FinishLoading (the global
 * document pointers), then ExitInstance (saving and releasing). Further tests cover the splash
 * timing on a manual clock, parsing and running the command line, and which paths enter the
 * recent-file list.
 */
#include "shell/app_startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/app_command_line.h"
#include "shell/app_first_run.h"
#include "shell/app_recent_files.h"
#include "shell/app_splash.h"
#include "core/calc_doc.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "core/units.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "support/temp_dir.h"
#include "views/font_doc.h"
#include "shell/app_globals.h"

namespace {

// A program directory and an earlier installation beside it.
struct Installations {
    // A temporary root whose program and old subfolders are made by the constructor.
    TempDir root;
    std::string program = root.file("program/");
    std::string old = root.file("old/");

    Installations() {
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(old);
    }
    // A readable settings file of the earlier version.
    void writeOldSettings() const {
        // Default settings written as VX.ini into the old folder, so that a take-over finds a
        // readable file.
        CInitDoc previous(old);
        ASSERT_TRUE(previous.OnSaveDocument(old + "VX.ini"));
    }
};

struct StartupTest : ::testing::Test {
    ScriptedPrompt prompt;
    PromptScope scope{prompt};
    AppHooks hooks;
    Installations dirs;

    // A message counts as shown when its exact string-table text was recorded.
    bool shown(int id) const { return prompt.WasShown(LoadStr(id)); }
};

// ---- first run ---------------------------------------------------------------------

TEST_F(StartupTest, DeclinedTakeOverWritesDefaultsAndPointsToTheLocationUpdate) {
    prompt.QueueAnswer(Answer::No);  // 1501: no take-over
    prompt.QueueAnswer(Answer::No);  // 1507: no new location data
    CNavoraApp app(hooks, dirs.program);
    ASSERT_TRUE(app.InitDocuments());
    // Declining still writes a settings file with defaults into the program folder.
    EXPECT_TRUE(fileExists(dirs.program + "VX.ini"));
    // The three texts come in this order, the last one shown after the location data was declined.
    EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{LoadStr(1501), LoadStr(1507), LoadStr(1506)}));

    // The next start reads the file and asks nothing.
    ScriptedPrompt second;
    PromptScope secondScope(second);
    CNavoraApp again(hooks, dirs.program);
    ASSERT_TRUE(again.InitDocuments());
    EXPECT_TRUE(second.Shown().empty());
}

TEST_F(StartupTest, FolderWithoutSettingsAsksForAnotherAndNoCopiesNothing) {
    writeFileText(dirs.old + "VXplanes.pln", "planes");  // no VX.ini beside it
    prompt.QueueAnswer(Answer::Yes);                     // 1501
    prompt.QueuePath(dirs.old);
    // The old folder has no VX.ini, so the program asks for another folder, and No ends the
    // take-over.
    prompt.QueueAnswer(Answer::No);  // 1505: no other folder
    prompt.QueueAnswer(Answer::No);  // 1507
    CNavoraApp app(hooks, dirs.program);
    ASSERT_TRUE(app.InitDocuments());
    EXPECT_TRUE(shown(1505));
    // Nothing is copied without the earlier settings, not even the aircraft file.
    EXPECT_FALSE(fileExists(dirs.program + "VXplanes.pln"));
    EXPECT_TRUE(fileExists(dirs.program + "VX.ini"));
    // No earlier installation is recorded.
    EXPECT_TRUE(app.Documents()->Init().GetPreviousInstallDir().empty());
    // Taking over was accepted and no new location data came: no hint.
    EXPECT_FALSE(shown(1506));
}

TEST_F(StartupTest, TakeOverCopiesTheDataFilesAndMergesTheProfilesBeforeTheTerrain) {
    dirs.writeOldSettings();
    for (const char* name : {"VXplanes.pln", "Germany.krd", "SWISS.KRD", "notes.krdx", "VXelev.lev",
                             "SeaElev.ctb", "FlightElev.ctb"})
        writeFileText(dirs.old + name, std::string("old ") + name);
    // The new installation's own aircraft file is overwritten by the old one.
    writeFileText(dirs.program + "VXplanes.pln", "new installation");
    std::vector<std::string> seenAtMerge;
    hooks.mergeProfileIndex = [&](const std::string& oldDir, const std::string& programDir) {
        EXPECT_EQ(oldDir, dirs.old);
        EXPECT_EQ(programDir, dirs.program);
        // Records which data files are already present when the profiles are merged.
        for (const char* name : {"VXplanes.pln", "Germany.krd", "SWISS.KRD", "VXelev.lev"})
            if (fileExists(programDir + name)) seenAtMerge.push_back(name);
    };
    const std::string empty = dirs.root.file("empty/");
    std::filesystem::create_directories(empty);
    prompt.QueueAnswer(Answer::Yes);                            // 1501
    // The first folder has no installation, so the other-folder question follows.
    prompt.QueuePath(empty);                                    // no installation there ...
    prompt.QueueAnswer(Answer::Yes);                            // 1505: choose another folder
    // The path is given without a trailing '/'. The stored path below has one.
    prompt.QueuePath(dirs.old.substr(0, dirs.old.size() - 1));  // without the trailing '/'
    prompt.QueueAnswer(Answer::Yes);                            // 1507: new location data
    CNavoraApp app(hooks, dirs.program);
    ASSERT_TRUE(app.InitDocuments());

    for (const char* name :
         {"VXplanes.pln", "Germany.krd", "SWISS.KRD", "VXelev.lev", "SeaElev.ctb", "FlightElev.ctb"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fileExists(dirs.program + name));
        const auto bytes = readFileBytes(dirs.program + name);
        // Each copied file holds the old installation's content.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("old ") + name);
    }
    // A .krdx file is not among the files copied, while both .krd and .KRD are.
    EXPECT_FALSE(fileExists(dirs.program + "notes.krdx"));
    // Aircraft and location files are copied before the merge, and the terrain file VXelev.lev
    // only after it.
    EXPECT_EQ(seenAtMerge, (std::vector<std::string>{"VXplanes.pln", "Germany.krd", "SWISS.KRD"}));
    EXPECT_EQ(app.Documents()->Init().GetPreviousInstallDir(), dirs.old);
    // The new location data was accepted, so the hint is shown.
    EXPECT_TRUE(shown(1506));
}

TEST_F(StartupTest, UnreadableEarlierSettingsSkipTheTakeOver) {
    // The right magic and version, then the file breaks off.
    writeFileBytes(dirs.old + "VX.ini", {'V', 'X', '_', 'I', 'N', 'I', 'T', 0, 40, 0, 0, 0, 'a', 'b'});
    writeFileText(dirs.old + "VXplanes.pln", "planes");
    prompt.QueueAnswer(Answer::Yes);
    prompt.QueuePath(dirs.old);
    prompt.QueueAnswer(Answer::No);
    CNavoraApp app(hooks, dirs.program);
    ASSERT_TRUE(app.InitDocuments());
    // The broken settings file is reported by its name.
    EXPECT_TRUE(prompt.WasShown(FormatStr(61700, "VX.ini")));
    // An unreadable settings file stops the take-over, so nothing is copied.
    EXPECT_FALSE(fileExists(dirs.program + "VXplanes.pln"));
}

TEST_F(StartupTest, SettingsThatCannotBeSavedStopTheStart) {
    const std::string missing = dirs.root.file("no/such/dir/");
    prompt.SetDefaultAnswer(Answer::No);
    // The program folder does not exist, so the settings cannot be saved.
    CNavoraApp app(hooks, missing);
    EXPECT_FALSE(app.InitDocuments());
    EXPECT_TRUE(shown(1500));
    EXPECT_FALSE(shown(1507));
    // A failed start leaves no document set and no global settings document.
    EXPECT_EQ(app.Documents(), nullptr);
    EXPECT_EQ(theInitDoc(), nullptr);
    // The start does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(StartupTest, ProfilePathsAreRepairedBeforeTheSettingsAreRead) {
    std::filesystem::create_directories(dirs.program + "Elev");
    std::vector<std::string> calls;
    // The hook gets the profile index path and the Elev folder with its trailing '/'.
    hooks.repairProfilePaths = [&](const std::string& ela, const std::string& elevDir) {
        calls = {ela, elevDir};
        // The repair runs before any question is asked.
        EXPECT_TRUE(prompt.Shown().empty());
    };
    prompt.SetDefaultAnswer(Answer::No);
    CNavoraApp app(hooks, dirs.program);
    ASSERT_TRUE(app.InitDocuments());
    EXPECT_EQ(calls, (std::vector<std::string>{dirs.program + "VXelev.ela", dirs.program + "Elev/"}));
}

// ---- splash screen ------------------------------------------------------------------

TEST(SplashSequence, StaysThreeSecondsWhenLoadingIsFast) {
    ManualClock clock;
    int loads = 0, closes = 0;
    SplashSequence splash(
        clock, [&] { ++loads; }, [&] { ++closes; });
    // Start shows the splash, and the first RunLoad runs the load.
    splash.Start();
    splash.RunLoad();
    splash.RunLoad();
    // A second RunLoad does not load again.
    EXPECT_EQ(loads, 1);
    clock.Advance(SplashSequence::kMinimumMs - 1);
    // One millisecond before the minimum time the splash is still open.
    EXPECT_EQ(closes, 0);
    clock.Advance(1);
    // At exactly the minimum time after Start the splash closes, once.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(splash.IsClosed());
}

TEST(SplashSequence, ClosesAsSoonAsSlowLoadingEnds) {
    ManualClock clock;
    int closes = 0;
    bool closedDuringLoad = false;
    // The load function needs the sequence it belongs to, so the pointer is set once the sequence
    // exists.
    SplashSequence* self = nullptr;
    SplashSequence splash(
        clock,
        [&] {
            // Time moves past the minimum inside the load, so the timer fires while loading is
            // still going on.
            clock.Advance(4500);  // the timer fires while loading
            closedDuringLoad = self->IsClosed();
        },
        [&] { ++closes; });
    self = &splash;
    splash.Start();
    splash.RunLoad();
    // The timer does not close the splash during the load.
    EXPECT_FALSE(closedDuringLoad);
    // The minimum time is over, so the end of the load closes it.
    EXPECT_TRUE(splash.IsExpired());
    EXPECT_EQ(closes, 1);
    // No timer is left waiting after the close.
    EXPECT_EQ(clock.PendingTimers(), 0u);
}

TEST_F(StartupTest, LoadingRunsTheSubsystemsInOrderWithTheirPaths) {
    prompt.SetDefaultAnswer(Answer::No);
    // Only this colour table file exists, and the single colour call below is for kind 2.
    writeFileText(dirs.program + "FlightElev.ctb", "colours");
    std::vector<std::string> order;
    hooks.loadLocations = [&](CDocumentSet& d) {
        order.push_back("locations " + baseName(d.Loc().GetPathName()));
    };
    hooks.initAirspaceRegions = [&](CDocumentSet&) { order.push_back("airspaces"); };
    hooks.openAircraft = [&](CDocumentSet& d) {
        order.push_back("aircraft " + baseName(d.Plane().GetPathName()));
    };
    hooks.openElevGrid = [&](CDocumentSet& d) {
        order.push_back("grid " + baseName(d.Elev().GetPathName()));
    };
    hooks.openProfileIndex = [&](CDocumentSet& d) {
        order.push_back("index " + baseName(d.ElevArray().GetPathName()));
    };
    hooks.openColorTable = [&](CDocumentSet&, int kind) {
        order.push_back("colours " + std::to_string(kind));
    };
    hooks.chooseHomeAirfield = [&](CDocumentSet&) {
        order.push_back("home");
        // No home airfield is chosen.
        return false;
    };
    CNavoraApp app(hooks, dirs.program);
    ASSERT_TRUE(app.InitDocuments());
    app.LoadData();
    // The expected order of the subsystems, each with the file name the document set gives it.
    EXPECT_EQ(order, (std::vector<std::string>{"locations Germany.krd", "airspaces", "aircraft VXplanes.pln",
                                               "grid VXelev.lev", "index VXelev.ela", "colours 2", "home"}));
    // A new settings file without an airfield in the active regions.
    EXPECT_EQ(app.Documents()->Init().GetHome(), CInitDoc::MakeEmptyLocation());

    // With a settings file that is not new, neither airspaces nor home are touched.
    ASSERT_TRUE(app.ExitInstance());
    order.clear();
    CNavoraApp again(hooks, dirs.program);
    ASSERT_TRUE(again.InitDocuments());
    again.LoadData();
    // On a later start, neither the airspaces nor the home are touched again.
    EXPECT_EQ(std::count(order.begin(), order.end(), "airspaces"), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), "home"), 0);
}

// ---- after the splash, shut-down ------------------------------------------------------------

TEST_F(StartupTest, SubDocumentsBecomeCurrentAfterLoadingAndAreReleasedAtTheEnd) {
    prompt.SetDefaultAnswer(Answer::No);
    // The flight plan file is written so that opening it can be seen.
    writeFileText(dirs.program + "FlPlDoc.ini", "plan");
    std::vector<std::string> calls;
    hooks.openFlightPlan = [&](CDocumentSet& d) {
        calls.push_back("open " + baseName(d.FlightPlan().GetPathName()));
    };
    hooks.openScanMaps = [&](CDocumentSet&) { calls.push_back("open scan maps"); };
    hooks.saveFlightPlan = [&](CDocumentSet& d) {
        // Shows whether the settings file already exists when the flight plan is saved.
        calls.push_back(fileExists(d.Init().GetSettingsPath()) ? "save plan after settings" : "save plan");
        return true;
    };
    hooks.saveScanMaps = [&](CDocumentSet& d) {
        calls.push_back("save " + baseName(d.ScanMap().GetPathName()));
        return true;
    };
    CNavoraApp app(hooks, dirs.program);
    ASSERT_TRUE(app.InitDocuments());
    // The settings file is removed so that its rewrite at exit can be seen.
    std::filesystem::remove(dirs.program + "VX.ini");
    CInitDoc& settings = app.Documents()->Init();
    // Before FinishLoading, the unit global does not yet point at the settings' units.
    EXPECT_NE(theDimDoc(), &settings.Units());
    app.FinishLoading();
    // FinishLoading points the globals at the settings' parts and at the loaded documents.
    EXPECT_EQ(theDimDoc(), &settings.Units());
    EXPECT_EQ(theFontDoc(), &settings.Font());
    EXPECT_EQ(theCalcDoc(), &settings.Calc());
    EXPECT_EQ(theLocDoc(), &app.Documents()->Loc());
    EXPECT_EQ(thePlaneDoc(), &app.Documents()->Plane());

    EXPECT_TRUE(app.ExitInstance());
    EXPECT_TRUE(fileExists(dirs.program + "VX.ini"));
    // Worked order: the plan opened at FinishLoading, then the settings saved before the plan,
    // then the scan maps saved as ScanMaps.scm.
    EXPECT_EQ(calls, (std::vector<std::string>{"open FlPlDoc.ini", "save plan after settings",
                                               "save ScanMaps.scm"}));
    // ExitInstance clears the globals. The units go back to a default record instead.
    EXPECT_EQ(theInitDoc(), nullptr);
    EXPECT_EQ(theLocDoc(), nullptr);
    EXPECT_EQ(thePlaneDoc(), nullptr);
    EXPECT_EQ(theMetDoc(), nullptr);
    EXPECT_NE(theDimDoc(), nullptr);  // back to the default record
    EXPECT_EQ(app.Documents(), nullptr);
    // A second ExitInstance, with nothing left to release, still returns true.
    EXPECT_TRUE(app.ExitInstance());
}

TEST_F(StartupTest, RouteThatCannotBeOpenedEndsTheStartButKeepsTheSettings) {
    prompt.SetDefaultAnswer(Answer::No);
    CNavoraApp app(hooks, dirs.program);
    ASSERT_TRUE(app.InitDocuments());
    std::filesystem::remove(dirs.program + "VX.ini");
    // The route file does not exist, so opening it fails and the command line reports Failed.
    EXPECT_EQ(app.RunCommandLine(ParseCommandLine({dirs.program + "Rundflug.way"})),
              CommandLineOutcome::Failed);
    EXPECT_TRUE(shown(1751));
    EXPECT_TRUE(app.ExitInstance());
    // The settings are still saved at exit after the failed start.
    EXPECT_TRUE(fileExists(dirs.program + "VX.ini"));
}

// ---- command line -------------------------------------------------------------------------------

TEST(CommandLine, ParsesRoutesAndPrintSwitches) {
    struct Case {
        std::vector<std::string> args;
        CommandLine::Action action;
        std::string path, printer, port;
    };
    const Case cases[] = {
        {{}, CommandLine::Action::NewRoute, "", "", ""},
        {{"/home/pilot/Rundflug.way"}, CommandLine::Action::OpenRoute, "/home/pilot/Rundflug.way", "", ""},
        {{"/p", "a.way"}, CommandLine::Action::PrintRoute, "a.way", "", ""},
        {{"a.way", "-P"}, CommandLine::Action::PrintRoute, "a.way", "", ""},
        {{"/PT", "a.way", "Laser", "drv", "lp0"}, CommandLine::Action::PrintRoute, "a.way", "Laser", "lp0"},
        {{"/pt"}, CommandLine::Action::PrintRoute, "", "", ""},
        {{"/pdf/x.way"}, CommandLine::Action::OpenRoute, "/pdf/x.way", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        const CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.action, c.action);
        EXPECT_EQ(cl.path, c.path);
        EXPECT_EQ(cl.target.printer, c.printer);
        EXPECT_EQ(cl.target.port, c.port);
    }
}

TEST(CommandLine, GoesThroughTheRouteHooks) {
    ScriptedPrompt prompt;
    PromptScope scope(prompt);
    AppHooks hooks;
    std::vector<std::string> calls;
    hooks.newRoute = [&] {
        calls.push_back("new");
        return true;
    };
    hooks.openRoute = [&](const std::string& p) {
        calls.push_back("open " + p);
        return p != "bad.way";
    };
    hooks.printRoute = [&](const std::string& p, const PrintTarget& t) {
        calls.push_back("print " + p + " " + t.printer);
        return true;
    };
    // With no arguments the newRoute hook runs and the start continues.
    EXPECT_EQ(CarryOutCommandLine(ParseCommandLine({}), hooks), CommandLineOutcome::Continue);
    EXPECT_EQ(CarryOutCommandLine(ParseCommandLine({"ROUTE.WAY"}), hooks), CommandLineOutcome::Continue);
    // The openRoute hook's false result makes the outcome Failed.
    EXPECT_EQ(CarryOutCommandLine(ParseCommandLine({"bad.way"}), hooks), CommandLineOutcome::Failed);
    // Printing ends the program's run, so the outcome is Finished.
    EXPECT_EQ(CarryOutCommandLine(ParseCommandLine({"/pt", "a.way", "Laser"}), hooks),
              CommandLineOutcome::Finished);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"new", "open ROUTE.WAY", "open bad.way", "print a.way Laser"}));
    // The route reports its own failures.
    EXPECT_TRUE(prompt.Shown().empty());
    // Printing without a path fails before printRoute is called, and the program shows the message
    // itself.
    EXPECT_EQ(CarryOutCommandLine(ParseCommandLine({"/p"}), hooks), CommandLineOutcome::Failed);
    EXPECT_TRUE(prompt.WasShown(LoadStr(1751)));
}

// ---- recent files -----------------------------------------------------------------------------------

TEST(RecentFiles, OnlyRoutesEnterTheList) {
    std::vector<std::string> added;
    SetRecentFileSink([&](const std::string& p) { added.push_back(p); });
    for (const char* path : {"/data/ROUTE.WAY", "/data/Germany.krd", "/data/VXplanes.pln", "rundflug.Way",
                             "way", "/data/old.way.bak", "/data.way/Germany.krd"})
        AddToRecentFileList(path);
    // With the sink cleared, later paths are not passed on.
    SetRecentFileSink({});
    AddToRecentFileList("late.way");
    // Only a final ".way" extension, in any case, enters the list. Bare "way", "way.bak" and a
    // ".way" folder do not.
    EXPECT_EQ(added, (std::vector<std::string>{"/data/ROUTE.WAY", "rundflug.Way"}));
}

}  // namespace
