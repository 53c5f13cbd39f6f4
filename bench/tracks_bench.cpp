// A track of 1,000,000 points: loading and saving the ".trk" file (the
// atomic save with its fsync included) and the KML and GPX exports, each
// written to a file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "maps/color_doc.h"
#include "platform/scripted_prompt.h"
#include "tracks/gpx.h"
#include "tracks/kml_doc.h"
#include "tracks/track_doc.h"

namespace {

constexpr int kPoints = 1000000;

std::string benchFile(const char* name) {
    // The process id keeps concurrent runs from sharing files.
    return "/tmp/navora-bench-tracks-" + std::to_string(getpid()) + "-" + name;
}

// A flight of a million points, one a second, climbing and turning.
CTrackDoc& bigTrack() {
    // The lambda runs once. The track is allocated on the heap and never deleted, so it stays
    // valid while other statics are destroyed at exit.
    static CTrackDoc* track = [] {
        auto* t = new CTrackDoc;
        t->SetTitle("20070301.trk");
        t->Reserve(kPoints);
        CTrackPoint p;
        for (int i = 0; i < kPoints; ++i) {
            // Latitude climbs 3.6 degrees over each block of 36,000 points; longitude steps 0.01
            // per block, reaching about 8.27 E.
            p.SetPosition(47.0 + (i % 36000) * 1e-4, 8.0 + (i / 36000) * 1e-2);
            p.SetAltitude(1000 + i % 5000);
            p.SetSpeed(90 + i % 20);
            p.SetDistance(i * 50);
            // One second per point from a fixed epoch second.
            p.SetTimeFromSeconds(1172750400 + i);
            t->AppendPoint(p);
        }
        return t;
    }();
    return *track;
}

void BM_TrackSave(benchmark::State& state) {
    CTrackDoc& track = bigTrack();
    const std::string path = benchFile("save.trk");
    for (auto _ : state) {
        // Each iteration rewrites the whole file at the same path.
        if (!track.OnSaveDocument(path)) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
    // Counting points as items makes the report show points per second.
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TrackSave)->Unit(benchmark::kMillisecond);

void BM_TrackLoad(benchmark::State& state) {
    const std::string path = benchFile("load.trk");
    // The file is written once, outside the timed loop.
    if (!bigTrack().OnSaveDocument(path)) state.SkipWithError("fixture not written");
    for (auto _ : state) {
        CTrackDoc track;
        // A new document each iteration, so construction is timed too; a wrong point count is
        // reported as a failed load.
        if (!track.OnOpenDocument(path) || track.PointCount() != kPoints) state.SkipWithError("load failed");
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TrackLoad)->Unit(benchmark::kMillisecond);

void BM_TrackKmlExport(benchmark::State& state) {
    CTrackDoc& track = bigTrack();
    const CColorDoc colours;
    ScriptedPrompt prompt;
    const std::string path = benchFile("track.kml");
    for (auto _ : state) {
        if (!WriteTrackKml(track, colours, path, prompt)) state.SkipWithError("export failed");
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TrackKmlExport)->Unit(benchmark::kMillisecond);

void BM_TrackGpxExport(benchmark::State& state) {
    CTrackDoc& track = bigTrack();
    ScriptedPrompt prompt;
    const std::string path = benchFile("track.gpx");
    for (auto _ : state) {
        if (!WriteTrackGpx(track, path, prompt)) state.SkipWithError("export failed");
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TrackGpxExport)->Unit(benchmark::kMillisecond);

}  // namespace
