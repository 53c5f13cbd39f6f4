// The track and export commands as the menus run them: enabled only with
// something to export, opening a track, writing KML and importing GPX.

#include "shell/ui/track_commands.h"

#include <gtest/gtest.h>

#include <QAction>

#include "maps/color_doc.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/qt/app_settings_store.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "shell/app_globals.h"
#include "shell/app_hooks.h"
#include "shell/document_set.h"
#include "shell/ui/main_frame.h"
#include "support/temp_dir.h"
#include "tracks/track_doc.h"

namespace {

// Local ids for opening a track and for KML export; the GPX ids come from the commands header.
constexpr int kTrackOpen = 32778;
constexpr int kTrackExportKml = 32780;

struct TrackCommands : ::testing::Test {
    TempDir dir;
    ScriptedPrompt prompt;
    PromptScope scope{prompt};
    CDocumentSet documents{dir.path()};
    AppSettingsStore profile{dir.file("profile.ini")};
    AppHooks hooks;
    CommandRegistry commands;
    ManualClock clock;
    CWayDoc route;
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override {
        // Points the program directory at the temporary directory before the frame is built.
        setProgramDir(dir.path());
        route.SetPrompt(prompt);
        frame = std::make_unique<CMainFrame>(documents.Init(), profile, hooks, commands, &clock);
        // Registered after the frame exists, then refreshed so the first states reflect an empty
        // track and route.
        RegisterTrackCommands(*frame, documents, route, commands);
        frame->UpdateCommandUI();
    }
    bool enabled(int id) { return frame->Action(id)->isEnabled(); }
    // Refreshes first, so an action enabled by an earlier step is enabled when it is triggered.
    void trigger(int id) {
        frame->UpdateCommandUI();
        frame->Action(id)->trigger();
    }
};

}  // namespace

TEST_F(TrackCommands, OpenedTrackIsExportedAsKml) {
    EXPECT_FALSE(enabled(kTrackExportKml));
    EXPECT_FALSE(enabled(kTrackExportGpx));
    EXPECT_FALSE(enabled(kRouteExportGpx));
    // Import needs nothing loaded, unlike the three exports.
    EXPECT_TRUE(enabled(kRouteImportGpx));

    // The queued path answers the next file dialog.
    prompt.QueuePath(std::string(NAVORA_TEST_DATA) + "/tracks/version2.trk");
    trigger(kTrackOpen);
    EXPECT_EQ(documents.Track().PointCount(), 3);
    frame->UpdateCommandUI();
    ASSERT_TRUE(enabled(kTrackExportKml));

    const std::string out = dir.file("flug.kml");
    prompt.QueuePath(out);
    trigger(kTrackExportKml);
    EXPECT_TRUE(fileExists(out));
    // Success is reported with message 1672 from the string table, formatted with the written
    // path.
    EXPECT_TRUE(prompt.WasShown(FormatStr(1672, out.c_str())));

    // A cancelled dialog writes nothing and reports nothing.
    prompt.Clear();
    // An empty path stands for a cancelled dialog.
    prompt.QueuePath("");
    trigger(kTrackExportGpx);
    for (const auto& shown : prompt.Shown()) EXPECT_EQ(shown.text.find("gespeichert"), std::string::npos);
    EXPECT_FALSE(fileExists(dir.file("20070301.gpx")));
}

TEST_F(TrackCommands, GpxImportMakesANewUnsavedRoute) {
    prompt.QueuePath(std::string(NAVORA_TEST_DATA) + "/tracks/route.gpx");
    trigger(kRouteImportGpx);
    ASSERT_EQ(route.GetCount(), 3);
    // The new route takes its title from the GPX file name, has no path yet and counts as
    // modified.
    EXPECT_EQ(route.GetTitle(), "route");
    EXPECT_TRUE(route.GetPathName().empty());
    EXPECT_TRUE(route.IsModified());
    // A point without a name in the GPX file gets the label "Punkt <1>".
    EXPECT_EQ(route.GetWayPoint(1).GetName(), "Punkt <1>");
    frame->UpdateCommandUI();
    // With points in the route, route GPX export becomes enabled.
    EXPECT_TRUE(enabled(kRouteExportGpx));
}
