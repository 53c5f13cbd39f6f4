// navora-garmin-sim: the simulated Garmin receiver as a program, for trying
// the transfer dialogs or another host (gpsbabel) by hand. It opens a
// pseudo-terminal, prints its path and serves until standard input ends
// (Ctrl-D) or it is interrupted; then it lists what a host uploaded.
//
//   navora-garmin-sim [--receiver modern|older|panel] [--waypoints N]
//                     [--route N] [--track N] [--baud B]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

#include "gps/garmin_packet.h"
#include "support/garmin_sim.h"
#include "support/pty_pair.h"

namespace {

// The signal handler sets this flag and the main loop polls it. The type volatile sig_atomic_t is
// what a handler may write.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::string receiver = "modern";
    int waypoints = 20, route = 10, track = 500, baud = 0;
    // Each option needs a value. An unknown option, or one given without a value, prints the usage
    // text and exits with 2. atoi turns non-numeric text into 0.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--receiver" && hasValue) receiver = argv[++i];
        else if (a == "--waypoints" && hasValue) waypoints = std::atoi(argv[++i]);
        else if (a == "--route" && hasValue) route = std::atoi(argv[++i]);
        else if (a == "--track" && hasValue) track = std::atoi(argv[++i]);
        else if (a == "--baud" && hasValue) baud = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "Aufruf: navora-garmin-sim [--receiver modern|older|panel] [--waypoints N] "
                                 "[--route N] [--track N] [--baud B]\n");
            return 2;
        }
    }
    // Any receiver name other than older or panel gives the modern receiver.
    auto sim = receiver == "older"   ? GarminSimulator::Older()
               : receiver == "panel" ? GarminSimulator::PanelL2()
                                     : GarminSimulator::Modern();
    std::vector<GarminWaypoint> points;
    // max(waypoints, route) points are generated, so a route can use points beyond those stored as
    // waypoints.
    for (int i = 0; i < std::max(waypoints, route); ++i) {
        GarminWaypoint w;
        w.ident = "SIM" + std::to_string(i);
        w.name = "SIMULIERT " + std::to_string(i);
        w.lat = 49.0 + i * 0.05;
        w.lon = 8.0 + i * 0.07;
        w.altitudeM = 100 + i;
        // Waypoint types cycle through 1 to 8.
        w.type = 1 + i % 8;
        points.push_back(w);
    }
    for (int i = 0; i < waypoints; ++i) sim->AddWaypoint(points[static_cast<size_t>(i)]);
    // A route needs at least two points. With a value of 1 or less, no route is added.
    if (route >= 2) sim->AddRoute(1, "SIMROUTE", {points.begin(), points.begin() + route});
    // A track is added only when the receiver describes a track point record.
    if (sim->Capabilities().m_nTrkPointRecord && track > 0) {
        std::vector<GarminTrackPoint> pts;
        for (int i = 0; i < track; ++i) {
            GarminTrackPoint p;
            p.lat = 50.0 + i * 1e-4;
            p.lon = 8.5 + i * 1.5e-4;
            // The track points are 5 seconds apart, and only the first one starts a segment.
            p.garminTime = 780000000u + static_cast<uint32_t>(i) * 5;
            p.altitudeFt = 1500 + (i % 200) * 5;
            p.newSegment = i == 0;
            pts.push_back(p);
        }
        sim->AddTrack("SIMTRACK", pts);
    }
    sim->paceBaud = baud;
    PtyPair pty;
    if (!pty.Ok()) {
        std::fprintf(stderr, "Kein Pseudo-Terminal verfügbar.\n");
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The simulator serves the master side. The slave path printed next is what a host opens.
    sim->Start(pty.Master());
    std::printf("%s\n", pty.SlavePath().c_str());
    std::fflush(stdout);
    // Standard input is polled every 200 ms, so a signal is noticed within that time. End of input
    // or a read error ends the loop, and any other input is ignored.
    while (!g_stop) {
        pollfd pfd {0, POLLIN, 0};
        if (::poll(&pfd, 1, 200) > 0) {
            char c;
            if (::read(0, &c, 1) <= 0) break;
        }
    }
    sim->Stop();
    // Only the transfer kinds that received records are listed.
    for (uint16_t cmd : {uint16_t(Cmnd_Transfer_Rte), uint16_t(Cmnd_Transfer_Trk), uint16_t(Cmnd_Transfer_Wpt)}) {
        const auto up = sim->Uploaded(cmd);
        if (!up.empty()) std::printf("Empfangen (Kommando %d): %zu Datensätze\n", cmd, up.size());
    }
    return 0;
}
