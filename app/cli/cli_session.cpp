/*
 * Implements CliSession. The document set is built on the program directory. Open and
 * OpenOrDefaults read the settings file only when it exists. The terrain documents are opened
 * lazily, once, when the first route is connected.
 */
#include "app/cli/cli_session.h"

#include <cstdio>

#include "locations/loc_startup.h"
#include "locations/quick_find.h"
#include "platform/paths.h"
#include "shell/settings_dump.h"

CliSession::CliSession() : documents_(programDir()) {}

bool CliSession::Open() {
    CInitDoc& settings = Settings();
    const std::string path = settings.GetSettingsPath();
    // A missing settings file counts as success and leaves the defaults in place; only an existing
    // file that fails to load returns false.
    return !fileExists(path) || settings.OnOpenDocument(path);
}

bool CliSession::OpenOrDefaults() {
    CInitDoc& settings = Settings();
    const std::string path = settings.GetSettingsPath();
    if (!fileExists(path)) return true;
    const std::string error = ReadSettingsQuietly(settings, path);
    if (error.empty()) return true;
    std::fprintf(stderr, "%s (es gelten die Vorgaben)\n", error.c_str());
    return false;
}

void CliSession::LoadIndex() {
    // The index is switched to read-only before the location database is loaded, so the load runs
    // against an index already in that state.
    Index().SetReadOnly(true);
    LoadLocationDatabase(Settings(), Loc());
}

CQuickFind& CliSession::Index() { return Settings().QuickFind(); }

void CliSession::Connect(CWayDoc& route) {
    OpenTerrain();
    documents_.ConnectRoute(route);
}

void CliSession::OpenTerrain() {
    if (terrainOpen_) return;
    // The flag is set before anything is opened, so a missing or unreadable terrain file is not
    // tried again on later Connect calls.
    terrainOpen_ = true;
    CInitDoc& settings = Settings();
    CElevDoc& areas = documents_.Elev();
    areas.SetPathName(settings.GetElevGridPath());
    // Each terrain file is opened only if present, and the open result is ignored; a missing file
    // leaves that document empty without any message.
    if (fileExists(areas.GetPathName())) areas.OnOpenDocument(areas.GetPathName());
    CElevArrayDoc& grids = documents_.ElevArray();
    grids.SetPathName(settings.GetProfileIndexPath());
    if (fileExists(grids.GetPathName())) grids.OnOpenDocument(grids.GetPathName());
}
