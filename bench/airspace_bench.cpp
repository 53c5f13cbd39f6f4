// Airspaces at the size of a large region: 2,000 airspaces (circles, arcs
// and polygons). A segment file counts its records in 16 bits, so the region
// on disk holds 16 segments per airspace (32,000); building 100,000 segments
// (50 per airspace) is measured in memory. Measures loading the region and
// building every boundary, the containment query for one position, and which
// airspaces a 100-leg route enters.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "airspace/airspace_doc.h"
#include "airspace/airspace_route.h"

namespace {

constexpr int kAirspaces = 2000;
constexpr int kSegmentsOnDisk = 16;
constexpr int kSegmentsInMemory = 50;

unsigned nextRandom(unsigned& s) {
    s = s * 1103515245u + 12345u;
    return s >> 8;
}

double uniform(unsigned& s, double lo, double hi) { return lo + (hi - lo) * (nextRandom(s) % 100000) / 100000.0; }

// The region lies in 45..55 N, 0..20 E; each airspace is a ring of about
// 0.1 to 0.4 degrees: 48 rhumb and great-circle lines and two arcs, or a
// circle and 49 point segments.
void fillRegion(CAirspaceDoc& doc, int kSegmentsEach) {
    unsigned seed = 7;
    for (int i = 0; i < kAirspaces; ++i) {
        CAirspace a;
        a.m_szIdent = CAirspace::MakeIdent("ED", i);
        a.m_szName = "Bench";
        doc.m_Airspaces.push_back(a);
        const double clat = uniform(seed, 45.5, 54.5);
        const double clon = uniform(seed, 0.5, 19.5);
        const double r = uniform(seed, 0.05, 0.2);
        for (int k = 0; k < kSegmentsEach; ++k) {
            CAirspaceSegment s;
            s.m_szIdent = a.m_szIdent;
            s.m_lNumber = k + 1;
            if (i % 4 == 0) {
                s.m_byShape = k == 0 ? SEG_CIRCLE : SEG_POINT;
                s.m_dCentreLat = clat;
                s.m_dCentreLon = clon;
                s.m_dRadius = r * 60.0;
            } else {
                const double b1 = 2 * 3.1415926 * k / kSegmentsEach;
                const double b2 = 2 * 3.1415926 * (k + 1) / kSegmentsEach;
                s.m_byShape = k == 10 || k == 30 ? SEG_CW_ARC : (k % 2 ? SEG_RHUMB : SEG_GREAT_CIRCLE);
                s.m_dStartLat = clat + r * std::cos(b1);
                s.m_dStartLon = clon + r * std::sin(b1);
                s.m_dEndLat = clat + r * std::cos(b2);
                s.m_dEndLon = clon + r * std::sin(b2);
                s.m_dCentreLat = clat;
                s.m_dCentreLon = clon;
                s.m_dRadius = r * 60.0;
            }
            doc.m_Segments.m_Segments.push_back(s);
        }
    }
    doc.m_Segments.Touch();
}

struct Region {
    std::string dir;
    std::string spa;
    Region() {
        dir = (std::filesystem::temp_directory_path() / "navora-airspace-bench").string();
        std::filesystem::create_directories(dir);
        spa = dir + "/Bench.spa";
        CAirspaceDoc doc;
        fillRegion(doc, kSegmentsOnDisk);
        doc.RebuildFromSegments();
        if (!doc.SaveAs(spa)) std::abort();
    }
    ~Region() { std::filesystem::remove_all(dir); }
};

Region& region() {
    static Region r;
    return r;
}

void BM_LoadRegionAndBuildBoundaries(benchmark::State& state) {
    const std::string spa = region().spa;
    for (auto _ : state) {
        CAirspaceDoc doc;
        if (!doc.Open(spa)) state.SkipWithError("region not readable");
        size_t points = 0;
        for (int i = 0; i < doc.GetCount(); ++i) points += doc.BoundaryOf(i).size();
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_LoadRegionAndBuildBoundaries)->Unit(benchmark::kMillisecond);

// 100,000 segments: ranges, turning senses, boxes and every boundary.
void BM_Rebuild100000Segments(benchmark::State& state) {
    CAirspaceDoc doc;
    fillRegion(doc, kSegmentsInMemory);
    for (auto _ : state) {
        doc.m_Segments.Touch();
        doc.RebuildFromSegments();
        benchmark::DoNotOptimize(doc.m_dNorth);
    }
    state.counters["segments"] = static_cast<double>(doc.m_Segments.GetCount());
}
BENCHMARK(BM_Rebuild100000Segments)->Unit(benchmark::kMillisecond);

void BM_NextAirspaceAt(benchmark::State& state) {
    CAirspaceDoc doc;
    doc.Open(region().spa);
    for (int i = 0; i < doc.GetCount(); ++i) benchmark::DoNotOptimize(doc.BoundaryOf(i).size());
    unsigned seed = 3;
    std::vector<std::pair<double, double>> positions;
    for (int i = 0; i < 1024; ++i) positions.emplace_back(uniform(seed, 45, 55), uniform(seed, 0, 20));
    size_t k = 0;
    for (auto _ : state) {
        const auto& [lat, lon] = positions[k++ % positions.size()];
        CAirspace a;
        int found = 0;
        for (int index = 0; doc.NextAirspaceAt(lat, lon, a, index);) ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_NextAirspaceAt)->Unit(benchmark::kMicrosecond);

void BM_RouteOf100Legs(benchmark::State& state) {
    CAirspaceDoc doc;
    doc.Open(region().spa);
    for (int i = 0; i < doc.GetCount(); ++i) benchmark::DoNotOptimize(doc.BoundaryOf(i).size());
    unsigned seed = 5;
    std::vector<RoutePosition> route;
    // A route of 100 legs of 5 to 20 NM wandering across the region.
    double lat = 50, lon = 10;
    for (int i = 0; i <= 100; ++i) {
        route.push_back({lat, lon});
        lat = std::clamp(lat + uniform(seed, -0.3, 0.3), 45.0, 55.0);
        lon = std::clamp(lon + uniform(seed, -0.4, 0.4), 0.0, 20.0);
    }
    for (auto _ : state) {
        std::vector<LegAirspaceHit> hits;
        for (size_t leg = 0; leg + 1 < route.size(); ++leg)
            LegAirspaces(doc, static_cast<int>(leg), route[leg], route[leg + 1], hits);
        benchmark::DoNotOptimize(hits.size());
    }
}
BENCHMARK(BM_RouteOf100Legs)->Unit(benchmark::kMicrosecond);

}  // namespace
