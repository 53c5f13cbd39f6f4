// The simulated receiver checked against an independent host: Debian's
// gpsbabel reads waypoints, routes and tracks from it over the
// pseudo-terminal and writes waypoints to it. Skipped where gpsbabel is not
// installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include <unistd.h>

#include "support/garmin_sim.h"
#include "support/cli_run.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace {

// Runs the check through the shell, where command -v exits with 0 only when gpsbabel is found on
// the PATH, so std::system returns 0 exactly then.
bool haveGpsbabel() { return std::system("command -v gpsbabel >/dev/null 2>&1") == 0; }

// Reads the whole file into one string, which the checks below search as plain text.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Wraps the command in timeout so a hung exchange ends after 60 s with a nonzero status, and
// merges stderr into stdout. The result is std::system's raw wait status, so the callers'
// comparison with 0 passes only on a clean exit.
int run(const std::string& command) { return std::system(("timeout 60 " + command + " 2>&1").c_str()); }

}  // namespace

TEST(GarminGpsbabel, DownloadsWhatTheSimulatorHolds) {
    if (!haveGpsbabel()) GTEST_SKIP() << "gpsbabel is not installed";
    auto sim = GarminSimulator::Modern();
    std::vector<GarminWaypoint> wpts;
    for (int i = 0; i < 5; ++i) {
        GarminWaypoint w;
        w.ident = "WPT" + std::to_string(i);
        w.name = "WEGPUNKT " + std::to_string(i);
        // Waypoint i sits at 50 + i/8 degrees latitude, 7 + i/4 degrees longitude and 100 + 10i
        // metres, so WPT4 is at 50.5, 8.0 and 140 m, the altitude the final check looks for.
        w.lat = 50.0 + i * 0.125;
        w.lon = 7.0 + i * 0.25;
        w.altitudeM = 100 + 10 * i;
        wpts.push_back(w);
        sim->AddWaypoint(w);
    }
    // The route takes every other waypoint, so three route points are expected further down.
    sim->AddRoute(1, "HIN", {wpts[0], wpts[2], wpts[4]});
    std::vector<GarminTrackPoint> track;
    for (int i = 0; i < 20; ++i) {
        GarminTrackPoint p;
        p.lat = 49.0 + i * 0.001;
        p.lon = 8.0 + i * 0.002;
        // Points are 10 s apart and climb one foot each, so the last point, i = 19, has Garmin
        // time 700000190 and 1019 ft, the values the check near the end looks for.
        p.garminTime = 700000000u + static_cast<uint32_t>(i) * 10;
        p.altitudeFt = 1000 + i;
        // Only the first point opens a segment, so the whole track forms one segment.
        p.newSegment = i == 0;
        track.push_back(p);
    }
    sim->AddTrack("FLUG", track);
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    // The simulator serves the master side, and gpsbabel opens the slave path as if it were a
    // serial port.
    sim->Start(pty.Master());
    TempDir dir;
    const std::string out = dir.file("out.gpx");
    // -w, -r and -t ask for waypoints, routes and tracks in one session, and the GPX result goes
    // to a file in the temporary directory.
    ASSERT_EQ(run("gpsbabel -w -r -t -i garmin -f " + pty.SlavePath() + " -o gpx -F " + out), 0);
    const std::string gpx = readFile(out);
    for (const auto& w : wpts) {
        EXPECT_NE(gpx.find("<name>" + w.ident + "</name>"), std::string::npos) << w.ident << "\n" << gpx;
    }
    // This match depends on gpsbabel's exact GPX layout: the route name must be the first child of
    // rte, on the next line with four spaces of indent.
    EXPECT_NE(gpx.find("<rte>\n    <name>HIN</name>"), std::string::npos) << gpx;
    // Positions of waypoints, route points and track points, in order.
    auto positions = [&gpx](const std::string& tag) {
        std::vector<std::pair<double, double>> out;
        // Captures the lat and lon attribute values, in document order, for elements written with
        // lat before lon. The tag text follows the opening bracket directly, so the wpt pattern
        // cannot match rtept or trkpt elements.
        const std::regex re("<" + tag + " lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\"");
        for (auto it = std::sregex_iterator(gpx.begin(), gpx.end(), re); it != std::sregex_iterator(); ++it)
            out.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
        return out;
    };
    const auto w = positions("wpt");
    // Waypoints must come back in the order they were added, since they are compared index by
    // index.
    ASSERT_EQ(w.size(), wpts.size());
    for (size_t i = 0; i < w.size(); ++i) {
        EXPECT_NEAR(w[i].first, wpts[i].lat, 1e-6);
        EXPECT_NEAR(w[i].second, wpts[i].lon, 1e-6);
    }
    // Route points are only counted here; their positions equal those of waypoints 0, 2 and 4,
    // which are already checked.
    EXPECT_EQ(positions("rtept").size(), 3u);
    const auto t = positions("trkpt");
    ASSERT_EQ(t.size(), track.size());
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_NEAR(t[i].first, track[i].lat, 1e-6);
        EXPECT_NEAR(t[i].second, track[i].lon, 1e-6);
    }
    // Garmin time 700000190 is 2012-03-06 20:29:50 UTC; 1019 ft are 310.591 m.
    EXPECT_NE(gpx.find("<ele>310.591</ele>\n        <time>2012-03-06T20:29:50Z</time>"), std::string::npos);
    // WPT4 has 100 + 10 * 4 = 140 m. gpsbabel writes ele before name, so this checks the altitude
    // and the ident together.
    EXPECT_NE(gpx.find("<ele>140.000</ele>\n    <name>WPT4</name>"), std::string::npos);
}

TEST(GarminGpsbabel, UploadsWaypointsToTheSimulator) {
    if (!haveGpsbabel()) GTEST_SKIP() << "gpsbabel is not installed";
    auto sim = GarminSimulator::Modern();
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    sim->Start(pty.Master());
    TempDir dir;
    const std::string in = dir.file("in.gpx");
    std::ofstream(in) << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                         "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                         "<wpt lat=\"50.865917\" lon=\"7.142744\"><ele>92</ele><name>EDDK</name></wpt>\n"
                         "<wpt lat=\"48.353783\" lon=\"11.786086\"><ele>453</ele><name>EDDM</name></wpt>\n"
                         "</gpx>\n";
    // The upload goes through the slave path while the simulator stores what it receives, so the
    // records can be decoded here afterwards.
    ASSERT_EQ(run("gpsbabel -w -i gpx -f " + in + " -o garmin -F " + pty.SlavePath()), 0);
    const auto up = sim->Uploaded(7);
    // Each entry is a pair whose second member holds the record's data bytes, and the two entries
    // keep the file's order.
    ASSERT_EQ(up.size(), 2u);
    GarminWaypoint w;
    // Decoded as record 109, the waypoint record the modern simulator advertises (D109 in the CLI
    // output checked below).
    ASSERT_TRUE(DecodeWaypoint(109, up[0].second.data(), up[0].second.size(), w));
    EXPECT_EQ(w.ident, "EDDK");
    EXPECT_NEAR(w.lat, 50.865917, 1e-6);
    EXPECT_NEAR(w.lon, 7.142744, 1e-6);
    ASSERT_TRUE(w.altitudeM.has_value());
    // The GPX ele of 92 m must survive the conversion to within 1 cm.
    EXPECT_NEAR(*w.altitudeM, 92, 0.01);
    ASSERT_TRUE(DecodeWaypoint(109, up[1].second.data(), up[1].second.size(), w));
    EXPECT_EQ(w.ident, "EDDM");
}

TEST(GarminGpsbabel, UploadsRoutesAndTracksToTheSimulator) {
    if (!haveGpsbabel()) GTEST_SKIP() << "gpsbabel is not installed";
    auto sim = GarminSimulator::Modern();
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    sim->Start(pty.Master());
    TempDir dir;
    const std::string in = dir.file("in.gpx");
    std::ofstream(in) << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                         "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                         "<rte><name>HIN</name>"
                         "<rtept lat=\"50.865917\" lon=\"7.142744\"><name>EDDK</name></rtept>"
                         "<rtept lat=\"48.353783\" lon=\"11.786086\"><name>EDDM</name></rtept></rte>\n"
                         "<trk><name>FLUG</name><trkseg>"
                         "<trkpt lat=\"49.0\" lon=\"8.0\"><ele>300</ele><time>2012-03-06T20:26:40Z</time></trkpt>"
                         "<trkpt lat=\"49.001\" lon=\"8.002\"><ele>310</ele><time>2012-03-06T20:26:50Z</time></trkpt>"
                         "</trkseg></trk>\n</gpx>\n";
    // Routes and tracks are sent in two separate gpsbabel runs. Each run opens the slave path anew
    // while the same simulator keeps serving.
    ASSERT_EQ(run("gpsbabel -r -i gpx -f " + in + " -o garmin -F " + pty.SlavePath()), 0);
    ASSERT_EQ(run("gpsbabel -t -i gpx -f " + in + " -o garmin -F " + pty.SlavePath()), 0);
    const auto route = sim->Uploaded(4);
    // Header, waypoint, link, waypoint.
    ASSERT_EQ(route.size(), 4u);
    int number = 0;
    std::string name;
    ASSERT_TRUE(DecodeRouteHeader(202, route[0].second.data(), route[0].second.size(), number, name));
    EXPECT_EQ(name, "HIN");
    GarminWaypoint w;
    // Index 3 is the second waypoint, behind the header, the first waypoint and the link record.
    ASSERT_TRUE(DecodeWaypoint(109, route[3].second.data(), route[3].second.size(), w));
    EXPECT_EQ(w.ident, "EDDM");
    EXPECT_NEAR(w.lat, 48.353783, 1e-6);
    const auto track = sim->Uploaded(6);
    // Only a lower bound is checked, so the test does not depend on how many records gpsbabel
    // sends. The point to check is taken from the end.
    ASSERT_GE(track.size(), 3u);  // header and two points
    GarminTrackDecoder dec;
    GarminTrackPoint p;
    const auto& last = track.back().second;
    ASSERT_EQ(dec.Decode(301, last.data(), last.size(), p), GarminTrackDecoder::Result::Point);
    EXPECT_NEAR(p.lat, 49.001, 1e-6);
    // The first GPX time lies 190 s before the time the download test maps to 700000190, so it is
    // 700000000, and the second point, 10 s later, is 700000010.
    EXPECT_EQ(p.garminTime, 700000010u);
    // 310 m / 0.3048 is about 1017.06 ft; the track record stores feet.
    EXPECT_NEAR(*p.altitudeFt, 310 / 0.3048, 0.01);
}

TEST(GarminCli, GpsInfoPrintsProductAndCapabilities) {
    const std::string cli = BuiltCliPath();
    // An empty path means no built CLI was found, so the test is skipped rather than failed.
    if (cli.empty()) GTEST_SKIP() << "navora-cli is not built";
    {
        auto sim = GarminSimulator::Modern();
        PtyPair pty;
        ASSERT_TRUE(pty.Ok());
        sim->Start(pty.Master());
        int status = -1;
        // CaptureCommand returns the command's output and sets status to its exit status.
        const std::string out = CaptureCommand(cli + " gps-info --type portable --port " + pty.SlavePath(), status);
        EXPECT_EQ(status, 0) << out;
        // The whole output is compared, labels and column padding included, so any change to the
        // CLI's wording or layout breaks this test.
        EXPECT_EQ(out,
                  "Produkt: 145 (GPSMAP 96 Software Version 3.70)\n"
                  "Software: 3.70\n"
                  "Verbindung:    L001\n"
                  "Kommandos:     A010\n"
                  "Wegpunkte:     A100 D109\n"
                  "Routen:        A201 D202 D109 D210\n"
                  "Tracks:        A301 D310 D301\n"
                  "Almanach:      A500 D501\n");
    }
    {
        // A panel unit on L002 without protocol array: from the product table.
        auto sim = GarminSimulator::PanelL2();
        PtyPair pty;
        sim->Start(pty.Master());
        int status = -1;
        const std::string out = CaptureCommand(cli + " gps-info --type panel --port " + pty.SlavePath(), status);
        EXPECT_EQ(status, 0) << out;
        // The panel unit sends no protocol array, so D150 can only come from the product table.
        EXPECT_NE(out.find("Wegpunkte:     A100 D150\n"), std::string::npos) << out;
    }
    int status = 0;
    // The nmea type has to be refused before /dev/null is read. The check needs a nonzero status
    // and the German refusal text.
    std::string out = CaptureCommand(cli + " gps-info --type nmea --port /dev/null", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("spricht kein Garmin-Protokoll"), std::string::npos) << out;
    out = CaptureCommand(cli + " gps-info --type portable --port /dev/nonexistent-port", status);
    EXPECT_NE(status, 0);
    // A port that cannot be opened must give a nonzero status and some message, whatever its
    // wording.
    EXPECT_FALSE(out.empty());
}
