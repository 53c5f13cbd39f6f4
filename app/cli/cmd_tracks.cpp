// Track files and the KML and GCAS exports: listing a track, writing a
// route or a track as KML and a route as GCAS XML. A listed track is never
// written (an old version is converted in memory only).

#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/archive.h"
#include "core/file_reason.h"
#include "core/units.h"
#include "maps/color_doc.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "route/way_doc.h"
#include "shell/app_globals.h"
#include "shell/init_doc.h"
#include "tracks/gcas_export.h"
#include "tracks/kml_doc.h"
#include "tracks/track_doc.h"

namespace {

// An absent value prints as "-", keeping every column of the point list filled.
std::string valueOrDash(const std::optional<int32_t>& v) {
    return v ? std::to_string(*v) : std::string("-");
}

// A unit without a name is printed as its number.
std::string unitText(int unit) {
    const std::string name = UnitName(unit);
    return name.empty() ? strFormat("%d", unit) : name;
}

// Only the extension decides, in any case, so "FLIGHT.TRK" counts as a track and every other file
// is read as a route.
bool isTrackPath(const std::string& path) {
    return equalsNoCase(fileExtension(path), "trk");
}

}  // namespace

// Loads the track with the second Load argument false and succeeds only when the result is
// ReadResult::Read. An exception while opening or reading becomes an error message through the
// prompt, which main later counts as an error. The other results return false with no message
// here.
bool ReadTrackForTool(const std::string& path, CTrackDoc& track) {
    track.SetPrompt(thePrompt());
    track.SetPathName(path);
    try {
        CArchive ar(path, CArchive::load);
        const CTrackDoc::ReadResult result = track.Load(ar, false);
        // The archive is closed before the result is checked, so it is released on both outcomes
        // of Load.
        ar.Close();
        return result == CTrackDoc::ReadResult::Read;
    } catch (const std::exception& e) {
        thePrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    }
}

// The read error goes straight to stderr, not through the prompt, so main's check of shown error
// messages does not see it; the false result alone fails the command.
bool ReadRouteForTool(const std::string& path, CWayDoc& route) {
    const std::string error = route.ReadQuietly(path);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

// Prints the header, the units and then one tab-separated line per point, numbered from 0.
int CmdTrack(const Args& args) {
    if (args.size() != 1) {
        std::fputs("Aufruf: navora-cli track DATEI.trk\n", stderr);
        return 1;
    }
    CTrackDoc track;
    const std::string path = ArgPath(args[0]);
    if (!ReadTrackForTool(path, track)) return 1;
    std::printf("Datei: %s\n", baseName(path).c_str());
    std::printf("Version: %s%s\n", track.HeaderText().c_str(), track.IsConverted() ? " (umgewandelt aus Track 1.0)" : "");
    std::printf("Einheiten: Höhe %s, Geschwindigkeit %s, Strecke %s\n", unitText(track.AltitudeUnit()).c_str(),
                unitText(track.SpeedUnit()).c_str(), unitText(track.DistanceUnit()).c_str());
    std::printf("Punkte: %d\n", track.TotalPointCount());
    std::printf("Nr\tZeit\tBreite\tLänge\tHöhe\tGeschw.\tStrecke\tSegment\n");
    std::string line;
    for (int i = 0; i < track.TotalPointCount(); ++i) {
        const CTrackPoint& p = track.PointAt(i);
        const auto pos = p.GetPosition();
        line = strFormat("%d\t%02d:%02d:%02d\t", i, p.Hour(), p.Minute(), p.Second());
        // A point without a position gets two dashes, so the later columns keep their place.
        line += pos ? strFormat("%.6f\t%.6f", pos->m_dLat, pos->m_dLon) : std::string("-\t-");
        // The last column holds "*" only for a point that starts a segment.
        line += "\t" + valueOrDash(p.GetAltitude()) + "\t" + valueOrDash(p.GetSpeed()) + "\t" +
                valueOrDash(p.GetDistance()) + "\t" + (p.IsSegmentStart() ? "*" : "") + "\n";
        std::fputs(line.c_str(), stdout);
    }
    return 0;
}

// The colours come from the session's settings, opened before either branch, so a track and a
// route use the same colour document. The extension decides which reader and which KML writer run.
int CmdKml(const Args& args) {
    if (args.size() != 2) {
        std::fputs("Aufruf: navora-cli kml STRECKE.way|AUFZEICHNUNG.trk AUSGABE.kml\n", stderr);
        return 1;
    }
    const std::string in = ArgPath(args[0]);
    const std::string out = ArgPath(args[1]);
    CliSession session;
    session.OpenOrDefaults();
    const CColorDoc& colours = session.Settings().Colors();
    if (isTrackPath(in)) {
        CTrackDoc track;
        if (!ReadTrackForTool(in, track)) return 1;
        return WriteTrackKml(track, colours, out, thePrompt()) ? 0 : 1;
    }
    CWayDoc route;
    if (!ReadRouteForTool(in, route)) return 1;
    return WriteRouteKml(route, colours, out, thePrompt()) ? 0 : 1;
}

// Takes only a route; the input is read through ReadRouteForTool like the route branch of kml.
int CmdGcas(const Args& args) {
    if (args.size() != 2) {
        std::fputs("Aufruf: navora-cli gcas STRECKE.way AUSGABE.xml\n", stderr);
        return 1;
    }
    CWayDoc route;
    if (!ReadRouteForTool(ArgPath(args[0]), route)) return 1;
    return WriteGcas(route, ArgPath(args[1]), thePrompt()) ? 0 : 1;
}
