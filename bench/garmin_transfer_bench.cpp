// A 500-point track downloaded from the simulated receiver pacing its bytes
// at 9600 baud on a pseudo-terminal: the transfer should take the time the
// bytes need on the wire. Counters: wire_s (the receiver's bytes at 10 bits
// a byte) and ratio (measured / wire; 1.10 is the goal's limit).

#include <benchmark/benchmark.h>

#include <chrono>

#include "gps/garmin_transfer.h"
#include "gps/garmin_transfer_port.h"
#include "support/garmin_sim.h"
#include "support/pty_pair.h"

namespace {

void BM_TrackDownloadAt9600(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    double measured = 0, wire = 0;
    for (auto _ : state) {
        auto sim = GarminSimulator::Modern();
        std::vector<GarminTrackPoint> track(static_cast<size_t>(points));
        for (int i = 0; i < points; ++i) {
            track[static_cast<size_t>(i)].lat = 50 + i * 1e-4;
            track[static_cast<size_t>(i)].lon = 8 - i * 1e-4;
            track[static_cast<size_t>(i)].garminTime = 600000000u + static_cast<uint32_t>(i);
            track[static_cast<size_t>(i)].altitudeFt = 1000;
        }
        sim->AddTrack("BENCH", track);
        sim->paceBaud = 9600;
        PtyPair pty;
        CProtGarminLink1 link;
        if (link.OpenPath(pty.SlavePath(), 4096, 4096) != 1) {
            state.SkipWithError("pseudo-terminal");
            return;
        }
        sim->Start(pty.Master());
        GarminReadTracks engine(GarminLinkKind::Link1Serial, GarminReadMode::All);
        GarminLink1TransferPort port(link);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = RunTransfer(engine, port, {});
        const auto end = std::chrono::steady_clock::now();
        link.Close();
        sim->Stop();
        if (!ok || engine.Tracks().empty() || engine.Tracks()[0].points.size() != static_cast<size_t>(points)) {
            state.SkipWithError("transfer failed");
            return;
        }
        measured = std::chrono::duration<double>(end - start).count();
        wire = static_cast<double>(sim->BytesSent()) * 10.0 / 9600.0;
        state.SetIterationTime(measured);
    }
    state.counters["wire_s"] = wire;
    state.counters["ratio"] = measured / wire;
}

}  // namespace

BENCHMARK(BM_TrackDownloadAt9600)->Arg(500)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
