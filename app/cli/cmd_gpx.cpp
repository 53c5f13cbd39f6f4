// GPX: writing a route or a track, and making a route of a GPX file whose
// points are matched to the locations of the active regions.

#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "route/way_doc.h"
#include "shell/app_globals.h"
#include "tracks/gpx.h"
#include "tracks/track_doc.h"

// Exactly two arguments are required. An input ending in "trk", in any case, is written as a
// track, and every other input is read as a route.
int CmdGpx(const Args& args) {
    if (args.size() != 2) {
        std::fputs("Aufruf: navora-cli gpx STRECKE.way|AUFZEICHNUNG.trk AUSGABE.gpx\n", stderr);
        return 1;
    }
    const std::string in = ArgPath(args[0]);
    const std::string out = ArgPath(args[1]);
    if (equalsNoCase(fileExtension(in), "trk")) {
        CTrackDoc track;
        if (!ReadTrackForTool(in, track)) return 1;
        return WriteTrackGpx(track, out, thePrompt()) ? 0 : 1;
    }
    CWayDoc route;
    if (!ReadRouteForTool(in, route)) return 1;
    return WriteRouteGpx(route, out, thePrompt()) ? 0 : 1;
}

int CmdGpxImport(const Args& args) {
    if (args.size() != 2) {
        std::fputs("Aufruf: navora-cli gpx-import EINGABE.gpx AUSGABE.way\n", stderr);
        return 1;
    }
    const std::string in = ArgPath(args[0]);
    const std::string out = ArgPath(args[1]);
    std::string bytes;
    try {
        CArchive ar(in, CArchive::load);
        // The whole file is read in one block sized by GetFileLength. Any exception from opening
        // or reading is reported with the file's base name.
        const std::vector<uint8_t> block = ar.ReadBlock(static_cast<size_t>(ar.GetFileLength()));
        bytes.assign(block.begin(), block.end());
        ar.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", OpenErrorText(baseName(in), e).c_str());
        return 1;
    }
    std::string error;
    const auto gpx = ParseGpxRoute(bytes, error);
    if (!gpx) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    CliSession session;
    if (!session.Open()) return 1;
    // The index must be loaded before MatcherFromIndex uses it to match GPX points to known
    // locations.
    session.LoadIndex();
    CWayDoc route;
    session.Connect(route);
    // matched counts the points taken from the database. The rest become free points, and
    // gpx->skipped counts those passed over while parsing.
    const int matched = BuildRouteFromGpx(*gpx, route, MatcherFromIndex(session.Index()), route.Units().m_nAltitude);
    // A failed save returns 1 without printing anything here.
    if (!route.OnSaveDocument(out)) return 1;
    std::printf("Wegpunkte: %d\nAus der Datenbank: %d\nFreie Punkte: %d\nÜbergangen: %d\n", route.GetCount(), matched,
                route.GetCount() - matched, gpx->skipped);
    return 0;
}
