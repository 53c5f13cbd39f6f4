// The database update from a folder of new region files, without questions:
// every region is replaced by its new file and keeps the user's own
// locations (and airspaces); the user's files stay beside them as ".old".

#include <cstdio>
#include <memory>

#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/file_reason.h"
#include "locations/loc_startup.h"
#include "locations/loc_update.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "shell/airspace_update_step.h"
#include "shell/init_doc.h"

namespace {

// One line for what the update did with a region.
std::string describe(const RegionUpdateReport& r) {
    std::string line = r.name + ": ";
    if (r.written && r.hadOldFile) {
        line += strFormat("ersetzt, %d eigene Orte übernommen, bisherige Datei %s.old",
                          r.userLocations < 0 ? 0 : r.userLocations, r.name.c_str());
    } else if (r.written) {
        line += "neu angelegt";
    } else {
        line += "nicht berichtigt";
        if (!r.problem.empty()) line += " (" + r.problem + ")";
        if (r.oldRestored) line += ", Ihre bisherige Datei bleibt";
    }
    switch (r.airspace) {
    case RegionUpdateReport::Airspace::None: break;
    case RegionUpdateReport::Airspace::Written:
        line += r.mergedAirspaces ? "; Luftraum ersetzt, eigene Lufträume übernommen" : "; Luftraum ersetzt";
        break;
    case RegionUpdateReport::Airspace::Failed: line += "; Luftraum nicht berichtigt"; break;
    }
    return line;
}

}  // namespace

int CmdUpdate(const Args& args) {
    if (args.size() != 1 || args[0].empty()) {
        std::fprintf(stderr, "Aufruf: navora-cli update VERZEICHNIS\n");
        return 1;
    }
    const std::string source = ArgPath(args[0]);
    CliSession session;
    CInitDoc& settings = session.Settings();
    // The region list of the settings changes with the update.
    const FileLock settingsLock(settings.GetSettingsPath());
    if (settingsLock.Busy()) {
        std::fprintf(stderr, "%s\n", OpenErrorText(baseName(settings.GetSettingsPath()), FileProblem::Busy).c_str());
        return 1;
    }
    if (!session.Open()) return 1;
    const bool hadSettings = fileExists(settings.GetSettingsPath());
    // Loading reads only: no region is converted or rewritten on the way.
    session.LoadIndex();

    std::unique_ptr<AirspaceUpdateStep> airspaces = MakeAirspaceUpdateStep(session.Documents());
    CLocUpdate update(settings, session.Loc(), airspaces.get(), session.Loc().GetPrompt());
    if (!update.Start(source)) {
        std::fprintf(stderr, "%s\n", update.Status().c_str());
        return 1;
    }
    update.RunToEnd();
    bool complete = true;
    for (const RegionUpdateReport& r : update.Report()) {
        std::printf("%s\n", describe(r).c_str());
        complete = complete && r.written && r.airspace != RegionUpdateReport::Airspace::Failed;
    }
    if (update.AnyWritten() && hadSettings && !settings.OnSaveDocument(settings.GetSettingsPath())) return 1;
    return complete ? 0 : 1;
}
