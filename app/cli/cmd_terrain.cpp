// Terrain commands: elevations at positions, the areas of an area file and
// the import of a grid set into the program directory's grid index.

#include <cstdio>
#include <strings.h>

#include "app/cli/cli.h"
#include "core/latlon.h"
#include "core/position_text.h"
#include "core/units.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "shell/app_globals.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"
#include "terrain/terrain_strings.h"

namespace {

// Looks the string-table file name up in the program directory without regard to case, so a file
// whose name differs only in case is still found. When nothing matches, it returns the plain
// joined path, so callers always get a path, even for a file that does not exist yet (elev-import
// saves a new index there).
std::string dataFile(int id) {
    const auto found = findNoCase(programDir(), LoadStr(id));
    return found ? *found : programDir() + LoadStr(id);
}

// Any unit other than DIM_METER is printed as feet.
std::string unitText(int unit) { return unit == DIM_METER ? "m" : "ft"; }

std::string elevationText(const CElev& area) {
    // NOVALUE_ALTITUDE marks an area without a known elevation, printed as a dash.
    if (area.m_lElevation == NOVALUE_ALTITUDE) return "-";
    return strFormat("%d %s", area.m_lElevation, unitText(area.m_nElevUnit).c_str());
}

}  // namespace

// Parses every position before any terrain file is opened, so one bad argument ends the command
// with status 1 and no output lines. Each point then gives one tab-separated line: latitude,
// longitude, the grid elevation in metres and the area elevation with its unit, each "-" when its
// lookup fails.
int CmdElev(const Args& args) {
    if (args.empty()) {
        std::fprintf(stderr, "Aufruf: navora-cli elev POS...\n");
        return 1;
    }
    std::vector<CLatLon> points;
    for (const std::string& a : args) {
        CLatLon p;
        if (!ParsePositionArgument(a, p)) {
            std::fprintf(stderr, "Ungültige Position »%s«.\n", a.c_str());
            return 1;
        }
        points.push_back(p);
    }
    CElevArrayDoc grids;
    grids.SetPrompt(thePrompt());
    grids.SetBaseDir(programDir());
    // A missing grid index or area file is skipped without a message, and one line is still
    // printed per point.
    if (fileExists(dataFile(kStrElaFile))) grids.OnOpenDocument(dataFile(kStrElaFile));
    CElevDoc areas;
    areas.SetPrompt(thePrompt());
    if (fileExists(dataFile(kStrLevFile))) areas.OnOpenDocument(dataFile(kStrLevFile));
    for (const CLatLon& p : points) {
        int metres = 0;
        const std::string grid = grids.GetElevation(p, metres) ? strFormat("%d", metres) : "-";
        // The index from FindContaining goes straight to GetArea; when GetArea reports no area,
        // the column shows "-".
        const int area = areas.FindContaining(p);
        CElev a;
        const std::string mef = areas.GetArea(area, a) ? elevationText(a) : "-";
        std::fputs(strFormat("%.6f\t%.6f\t%s\t%s\n", p.m_dLat, p.m_dLon, grid.c_str(), mef.c_str()).c_str(), stdout);
    }
    return 0;
}

int CmdLev(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "Aufruf: navora-cli lev DATEI\n");
        return 1;
    }
    const std::string path = ArgPath(args[0]);
    // Existence is checked here so that a missing file gets its own message; a failing
    // OnOpenDocument returns 1 without printing anything here.
    if (!fileExists(path)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden.\n", path.c_str());
        return 1;
    }
    CElevDoc areas;
    areas.SetPrompt(thePrompt());
    if (!areas.OnOpenDocument(path)) return 1;
    for (const CElev& a : areas.Areas()) std::printf("%s\t%s\n", a.GetLabel().c_str(), elevationText(a).c_str());
    return 0;
}

int CmdElevImport(const Args& args) {
    std::string source, copyTo;
    // --copy-to takes the next argument, and the first argument not starting with "--" becomes the
    // source. Anything else clears the source and ends the loop, so the usage text is shown: a
    // second file, an unknown option, or --copy-to as the last argument. For example, "a.ela
    // b.ela" or "a.ela --copy-to" both end in the usage message.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--copy-to" && i + 1 < args.size())
            copyTo = ArgPath(args[++i]);
        else if (source.empty() && args[i].rfind("--", 0) != 0)
            source = ArgPath(args[i]);
        else
            source.clear(), i = args.size();
    }
    if (source.empty()) {
        std::fprintf(stderr, "Aufruf: navora-cli elev-import DATEI.ela [--copy-to VERZEICHNIS]\n");
        return 1;
    }
    if (!fileExists(source)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden.\n", source.c_str());
        return 1;
    }
    const std::string target = dataFile(kStrElaFile);
    // Refuses a source whose base name matches the index file name, ignoring case, in any
    // directory, so the index is never imported into itself.
    if (strcasecmp(baseName(source).c_str(), LoadStr(kStrElaFile)) == 0) {
        std::fprintf(stderr, "%s\n", LoadStr(kStrImportOwnIndex));
        return 1;
    }
    CElevArrayDoc grids;
    grids.SetPrompt(thePrompt());
    grids.SetBaseDir(programDir());
    // The target path is set even when no index exists yet, so the document starts empty but is
    // named for the target.
    grids.SetPathName(target);
    // An existing index that cannot be read stops the import; a missing one is simply started
    // empty.
    if (fileExists(target) && !grids.OnOpenDocument(target)) return 1;
    std::string sourceDir = dirPart(source);
    std::string importDir = sourceDir;
    // With --copy-to, the grid files are copied first and the index then refers to the copied
    // directory instead of the source directory.
    if (!copyTo.empty()) {
        if (!CElevArrayDoc::CopyGridFiles(sourceDir, copyTo)) {
            std::fprintf(stderr, "Die Höhenprofile konnten nicht nach »%s« kopiert werden.\n", copyTo.c_str());
            return 1;
        }
        importDir = copyTo;
    }
    // A negative count means failure. Zero leaves the index file untouched but still prints the
    // summary, whose second number, from GetCount, is the size of the whole index.
    const int count = grids.ImportIndex(source, importDir);
    if (count < 0) return 1;
    if (count > 0 && !grids.OnSaveDocument(target)) return 1;
    std::printf("%d Höhenprofil(e) importiert, %d im Verzeichnis.\n", count, grids.GetCount());
    return 0;
}
