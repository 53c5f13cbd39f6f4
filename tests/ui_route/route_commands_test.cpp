/*
 * Drives the main frame's route commands end to end, with a scripted prompt that answers questions
 * and file choosers from queues. The fixture builds settings, a profile store, hooks and a command
 * registry in a temporary folder, links the route to the settings, installs the route hooks,
 * creates the frame, registers the route commands and starts a new route that holds the home
 * airfield. Tests then run commands by id and check the window title, the recent files, the
 * route's contents and modified flag, the enabled and checked states of commands, and undo and
 * redo.
 */
#include "shell/ui/route_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <memory>

#include "shell/app_hooks.h"
#include "shell/app_recent_files.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "shell/ui/main_frame.h"
#include "core/units.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/qt/app_settings_store.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "support/temp_dir.h"
#include "views/placeholder_text_view.h"
#include "views/text_view_tool.h"
#include "shell/app_globals.h"

namespace {

// A waypoint with only a name and a position.
CWayPoint point(const std::string& name, double lat, double lon) {
    CLocation loc;
    loc.SetName(name);
    loc.Set(lat, lon);
    return CWayPoint(loc);
}

struct RouteFrame : ::testing::Test {
    TempDir dir;
    ScriptedPrompt prompt;
    // Declared after prompt, so it is built after it and destroyed before it.
    PromptScope scope{prompt};
    CInitDoc settings{dir.path()};
    AppSettingsStore profile{dir.file("profile.ini")};
    AppHooks hooks;
    CommandRegistry commands;
    ManualClock clock;
    CWayDoc route;
    std::unique_ptr<CMainFrame> frame;

    RouteFrame() {
        SetInitDoc(&settings);
        ConnectRouteToSettings(route, settings, nullptr, prompt);
        // The home airfield must be set before newRoute below, which puts it into the new route.
        settings.SetHome(CInitDoc::MakeDefaultHome());
        // Saved and opened paths are recorded in the profile, which the recent-file checks read.
        SetRecentFileSink([this](const std::string& path) { profile.AddRecentFile(path); });
        InstallRouteHooks(hooks, route);
        frame = std::make_unique<CMainFrame>(settings, profile, hooks, commands, &clock);
        RegisterRouteCommands(*frame, route, commands);
        // Each test starts from this new route of one waypoint.
        hooks.newRoute();
    }
    ~RouteFrame() override {
        // The frame goes first while the globals are still set; the sink and the settings pointer
        // are then cleared so no later test sees this fixture's objects.
        frame.reset();
        SetRecentFileSink({});
        SetInitDoc(nullptr);
    }
    std::string title() const { return frame->windowTitle().toStdString(); }
    // Some tests call UpdateCommandUI first so the state read here is current.
    bool enabled(int command) { return frame->CommandStateOf(command).enabled; }
};

TEST_F(RouteFrame, FileCommandsSaveOpenAndNameTheWindow) {
    EXPECT_EQ(title(), "KeinName - Navora");
    ASSERT_EQ(route.GetCount(), 1);  // the home airfield
    route.Append(point("Mainz", 49.97, 8.27));

    // "Speichern" of a route without a path asks for one.
    prompt.QueuePath(dir.file("trip"));
    // The queued path has no extension, yet the file is written as trip.way, so the save adds it.
    ASSERT_TRUE(frame->ExecuteCommand(57603));
    EXPECT_TRUE(fileExists(dir.file("trip.way")));
    EXPECT_EQ(title(), "trip.way - Navora");
    EXPECT_EQ(profile.RecentFiles(), std::vector<std::string>{dir.file("trip.way")});
    EXPECT_FALSE(route.IsModified());

    // "Neu" of a changed route asks first; "Abbrechen" keeps it.
    route.SetActive(1);
    // This change leaves one waypoint, which the cancelled question must keep.
    route.RemoveAt(0);
    prompt.QueueAnswer(Answer::Cancel);
    frame->ExecuteCommand(57600);
    // The question names the file, so its text is compared with the formatted string for it.
    EXPECT_EQ(prompt.Shown().back().text, FormatStr(1768, "trip.way"));
    EXPECT_EQ(route.GetCount(), 1);
    EXPECT_EQ(title(), "trip.way - Navora");

    // "Öffnen..." after "Nein" drops the change and reads the file again.
    prompt.QueuePath(dir.file("trip.way"));
    prompt.QueueAnswer(Answer::No);
    // Both queues are filled before the command runs: No discards the change, and the chooser gets
    // the saved file, which still holds two waypoints.
    frame->ExecuteCommand(57601);
    EXPECT_EQ(route.GetCount(), 2);
    EXPECT_EQ(route.GetTitle(), "trip.way");

    // "Speichern unter..." takes the new name.
    prompt.QueuePath(dir.file("copy.way"));
    frame->ExecuteCommand(57604);
    EXPECT_EQ(title(), "copy.way - Navora");
    // The new file holds the same bytes as the earlier save.
    EXPECT_EQ(readFileBytes(dir.file("copy.way")), readFileBytes(dir.file("trip.way")));

    // The page headers of the text views name the route's ends.
    std::string first;
    std::string last;
    PlaceholderTextView view("Kurs");
    ViewDocuments documents;
    documents.route = &route;
    view.SetDocuments(documents);
    ASSERT_TRUE(view.GetRouteEnds(first, last));
    // The first point is the fixture's home airfield, the last the added Mainz.
    EXPECT_EQ(first + " - " + last, "Frankfurt-Egelsb. - Mainz");
}

TEST_F(RouteFrame, PreviousAndNextWayPointFollowTheActiveIndex) {
    route.Append(point("Mainz", 49.97, 8.27));
    route.Append(point("Worms", 49.6, 8.36));
    route.SetActive(0);
    // Cleared so the test can show that moving through the points does not mark the route changed.
    route.SetModifiedFlag(false);
    // Refreshes the command states before they are read.
    frame->UpdateCommandUI();
    // At the first point only the forward command is enabled.
    EXPECT_FALSE(enabled(33307));
    EXPECT_TRUE(enabled(33308));

    ASSERT_TRUE(frame->ExecuteCommand(33308));
    EXPECT_EQ(route.GetActive(), 1);
    // Moving to a point also centres the map on it.
    EXPECT_EQ(settings.GetMapCentre(), CLatLon(49.97, 8.27));
    ASSERT_TRUE(frame->ExecuteCommand(33308));
    EXPECT_EQ(route.GetActive(), 2);
    // At the last of three points forward turns off and backward stays on.
    EXPECT_FALSE(enabled(33308));
    EXPECT_TRUE(enabled(33307));
    ASSERT_TRUE(frame->ExecuteCommand(33307));
    EXPECT_EQ(route.GetActive(), 1);
    EXPECT_FALSE(route.IsModified());
}

TEST_F(RouteFrame, ClosingAsksAboutAChangedRoute) {
    frame->show();
    route.Append(point("Mainz", 49.97, 8.27));
    prompt.QueueAnswer(Answer::Cancel);
    // Cancel keeps the window open and the change; No lets it close and leaves the route
    // unmodified.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(route.IsModified());
    prompt.QueueAnswer(Answer::No);
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(route.IsModified());
}

TEST_F(RouteFrame, AFileThatCannotBeReadLeavesANewRouteAndLeavesTheRecentList) {
    // Long enough to be read as a header, unlike short.way below, which fails with a different
    // message.
    writeFileText(dir.file("bad.way"), "not a route at all, but long enough for a header");
    profile.AddRecentFile(dir.file("bad.way"));
    prompt.QueueAnswer(Answer::Yes);  // "convert?" of a header of no version
    frame->ExecuteCommand(57616);
    EXPECT_EQ(prompt.Texts().back(), "Flugstrecke kann nicht eingelesen werden.");
    EXPECT_EQ(route.GetCount(), 0);
    // The read fails and the route is left empty, yet the window takes the file's name.
    EXPECT_EQ(title(), "bad.way - Navora");

    writeFileText(dir.file("short.way"), "VX WAY");
    profile.AddRecentFile(dir.file("short.way"));
    frame->ExecuteCommand(57616);
    EXPECT_EQ(prompt.Texts().back(), FormatStr(61700, "short.way"));
    // This time the window falls back to an unnamed route.
    EXPECT_EQ(title(), "KeinName - Navora");
    // The short file is dropped from the recent list while bad.way stays.
    EXPECT_EQ(profile.RecentFiles(), std::vector<std::string>{dir.file("bad.way")});
}

TEST_F(RouteFrame, CalculationSwitchesTickAndChangeTheRoute) {
    const std::vector<int> switches{32792, 32793, 32794, 32795, 32796, 32797};
    ASSERT_EQ(route.GetCount(), 1);  // the home airfield alone: nothing to switch
    for (int id : switches) EXPECT_FALSE(enabled(id)) << id;
    route.Append(point("Mainz", 49.97, 8.27));
    route.SetModifiedFlag(false);
    for (int id : switches) EXPECT_EQ(enabled(id), id != 32794) << id;  // no maximum-elevation areas

    ASSERT_TRUE(frame->ExecuteCommand(32795));
    // Each run of the command toggles both its option and its check mark.
    EXPECT_TRUE(frame->CommandStateOf(32795).checked);
    EXPECT_TRUE(route.HasOption(RTE_SEMICIRCLE));
    ASSERT_TRUE(frame->ExecuteCommand(32795));
    EXPECT_FALSE(frame->CommandStateOf(32795).checked);

    // The return flight first saves the changed route (after the question,
    // through "Speichern unter" for a route without a file), then reverses it.
    prompt.QueueAnswer(Answer::Yes);
    prompt.QueuePath(dir.file("outbound"));
    ASSERT_TRUE(frame->ExecuteCommand(32792));
    EXPECT_TRUE(fileExists(dir.file("outbound.way")));
    // After the reversal the added Mainz is first and the home airfield last.
    EXPECT_EQ(route.GetWayPoint(0).GetName(), "Mainz");
    EXPECT_TRUE(frame->CommandStateOf(32792).checked);

    // No navaid near the leg: the message, and the option stays set.
    ASSERT_TRUE(frame->ExecuteCommand(32797));
    EXPECT_TRUE(prompt.WasShown("Es wurden keine brauchbaren Navigationsanlagen gefunden."));
    EXPECT_TRUE(frame->CommandStateOf(32797).checked);
}

}  // namespace

TEST_F(RouteFrame, UndoAndRedoTakeBackASwitchOfBerechnen) {
    route.Append(point("Mainz", 49.97, 8.27));
    route.Append(point("Worms", 49.6, 8.36));
    prompt.QueuePath(dir.file("trip"));
    // Saving first leaves the route unchanged, so the reversal below needs no queued answer.
    ASSERT_TRUE(frame->ExecuteCommand(57603));
    frame->UpdateCommandUI();
    // Nothing has been done yet, so neither undo nor redo is enabled.
    EXPECT_FALSE(enabled(33340));
    EXPECT_FALSE(enabled(33341));
    EXPECT_EQ(frame->Action(33340)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(frame->Action(33341)->shortcut(), QKeySequence("Ctrl+Y"));

    ASSERT_TRUE(frame->ExecuteCommand(32792));  // "Rück&flug"
    EXPECT_EQ(route.GetWayPoint(0).GetName(), "Worms");
    EXPECT_TRUE(enabled(33340));
    ASSERT_TRUE(frame->ExecuteCommand(33340));
    EXPECT_EQ(route.GetWayPoint(0).GetName(), "Frankfurt-Egelsb.");
    EXPECT_FALSE(route.HasOption(RTE_REVERSED));
    // Undo restores the order and clears the option but leaves the route modified.
    EXPECT_TRUE(route.IsModified());
    // There was one step, so after undoing it only redo is enabled.
    EXPECT_FALSE(enabled(33340));
    EXPECT_TRUE(enabled(33341));
    ASSERT_TRUE(frame->ExecuteCommand(33341));
    EXPECT_EQ(route.GetWayPoint(0).GetName(), "Worms");
    EXPECT_TRUE(route.HasOption(RTE_REVERSED));
    // Another route forgets the steps.
    prompt.QueueAnswer(Answer::No);
    // The new route asks about the changed one; No discards it, and the undo history goes with it.
    ASSERT_TRUE(frame->ExecuteCommand(57600));
    EXPECT_FALSE(enabled(33340));
    EXPECT_FALSE(enabled(33341));
}
