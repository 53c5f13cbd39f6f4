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
    return !fileExists(path) || settings.OnOpenDocument(path);
}

void CliSession::OpenOrDefaults() {
    CInitDoc& settings = Settings();
    const std::string path = settings.GetSettingsPath();
    if (!fileExists(path)) return;
    const std::string error = ReadSettingsQuietly(settings, path);
    if (!error.empty()) std::fprintf(stderr, "%s (es gelten die Vorgaben)\n", error.c_str());
}

void CliSession::LoadIndex() {
    Index().SetReadOnly(true);
    LoadLocationDatabase(Settings(), Loc());
}

CQuickFind& CliSession::Index() { return Settings().QuickFind(); }
