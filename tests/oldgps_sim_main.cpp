// navora-oldgps-sim: a simulated Magellan receiver or GPS 100 as a program,
// for trying the transfers by hand. It opens a pseudo-terminal, prints its
// path and serves until standard input ends (Ctrl-D) or it is interrupted;
// then it lists what a host uploaded.
//
//   navora-oldgps-sim --receiver magellan|gps100 [--route N] [--track N] [--take]
//
// --take makes the GPS 100 ask for a route instead of offering its own.

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/gps100_sim.h"
#include "support/magellan_sim.h"
#include "support/pty_pair.h"

namespace {

// Written only by the signal handler, and read by waitForEnd between polls.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

// Polls standard input every 200 ms so that an interrupt is noticed even without input; reading
// zero bytes (end of input) or an error ends the wait.
void waitForEnd() {
    while (!g_stop) {
        pollfd pfd {0, POLLIN, 0};
        if (::poll(&pfd, 1, 200) > 0) {
            char c;
            if (::read(0, &c, 1) <= 0) break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string receiver = "magellan";
    // atoi turns a value that is not a number into 0, which leaves out the route or the track.
    int route = 10, track = 1000;
    bool take = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value is taken only when one follows; anything else prints the
        // usage and exits with 2.
        const bool hasValue = i + 1 < argc;
        if (a == "--receiver" && hasValue) receiver = argv[++i];
        else if (a == "--route" && hasValue) route = std::atoi(argv[++i]);
        else if (a == "--track" && hasValue) track = std::atoi(argv[++i]);
        else if (a == "--take") take = true;
        else {
            std::fprintf(stderr, "Aufruf: navora-oldgps-sim --receiver magellan|gps100 [--route N] [--track N] [--take]\n");
            return 2;
        }
    }
    PtyPair pty;
    if (!pty.Ok()) {
        std::fprintf(stderr, "Kein Pseudo-Terminal verfügbar.\n");
        return 1;
    }
    // The handlers are set before the simulator starts, so Ctrl-C while serving ends the wait and
    // the uploads are still listed.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (receiver == "gps100") {
        Gps100Simulator sim;
        Gps100SimRoute r;
        r.number = 1;
        // Points step 0.05 north and 0.07 east from 49, 8, with elevations from 100 m up; an empty
        // route is not offered.
        for (int i = 0; i < route; ++i) {
            Gps100Waypoint w;
            w.ident = "SIM" + std::to_string(i);
            w.category = 'U';
            w.lat = 49.0 + i * 0.05;
            w.lon = 8.0 + i * 0.07;
            w.elevationM = 100.0f + static_cast<float>(i);
            r.points.push_back(w);
        }
        if (route > 0) sim.routes.push_back(r);
        sim.takeRoute = take;
        sim.Start(pty.Master());
        // The path is printed and flushed only once the simulator is serving, so whatever reads it
        // can open the terminal at once.
        std::printf("%s\n", pty.SlavePath().c_str());
        std::fflush(stdout);
        waitForEnd();
        sim.Stop();
        if (sim.HasRoute()) {
            std::printf("Empfangen: Route %d mit %zu Punkten, %zu Wegpunkte\n", sim.UploadedRouteNumber(),
                        sim.UploadedRoutePoints().size(), sim.UploadedWaypoints().size());
            for (const auto& p : sim.UploadedRoutePoints()) std::printf("  %s\n", p.c_str());
        }
        return 0;
    }
    MagellanSimulator sim;
    MagellanSimRoute r;
    r.ident = "01";
    // Route "01" uses icon a and altitudes in metres.
    for (int i = 0; i < route; ++i)
        r.points.push_back({"SIM" + std::to_string(i), 'a', 49.0 + i * 0.05, 8.0 + i * 0.07, 100 + i, 'M'});
    if (route > 0) sim.routes.push_back(r);
    // Track points come every 5 s from 36000 s, which is 10:00:00, with altitudes in feet cycling
    // through 1500 to 1699.
    for (int i = 0; i < track; ++i)
        sim.track.push_back({50.0 + i * 1e-4, 8.5 + i * 1.5e-4, 1500 + i % 200, 'F', 36000 + 5 * i, "SIMTRACK"});
    sim.Start(pty.Master());
    std::printf("%s\n", pty.SlavePath().c_str());
    std::fflush(stdout);
    waitForEnd();
    sim.Stop();
    const auto routes = sim.UploadedRoutes();
    if (!routes.empty()) {
        std::printf("Empfangen: %zu Routensätze, %zu Wegpunkte\n", routes.size(), sim.UploadedWaypoints().size());
        // A waypoint without an altitude is printed with 0.
        for (const auto& [name, w] : sim.UploadedWaypoints())
            std::printf("  %s %.5f %.5f %d%c\n", name.c_str(), w.lat, w.lon, w.altitude.value_or(0), w.unit);
    }
    return 0;
}
