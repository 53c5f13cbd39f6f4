// Terrain lookups: grid cells through the one-cell cache and without it, one
// relief row of 1,400 pixels, and the crossings of a 1,000-leg route with
// 10,000 maximum-elevation areas.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"

namespace {

// A 2400 x 2400 grid over 45..65 N, 0..20 E in a temporary file.
struct BigGrid {
    std::string path;
    CElevArrayDoc doc;
    BigGrid() {
        // mkstemp replaces the XXXXXX in place, so `name` then holds the real file name.
        char name[] = "/tmp/navora-bench-grid-XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        std::vector<int16_t> row(2400);
        for (int r = 0; r < 2400; ++r) {
            // Values stay in 0..2999 and never equal the missing marker -5000.
            for (int c = 0; c < 2400; ++c) row[static_cast<size_t>(c)] = static_cast<int16_t>((r * 7 + c * 3) % 3000);
            // Each row is 4,800 raw bytes in host byte order; a short write stops the run rather
            // than timing a truncated grid.
            if (write(fd, row.data(), row.size() * 2) != static_cast<ssize_t>(row.size() * 2)) std::abort();
        }
        close(fd);
        CElevArray g;
        g.m_strName = "Bench";
        g.m_strFile = path;
        // 2400 samples across 20 degrees each way is 1/120 degree per sample.
        g.m_dWest = 0.0;
        g.m_dEast = 20.0;
        g.m_dNorth = 65.0;
        g.m_dSouth = 45.0;
        g.m_nMissing = -5000;
        doc.SetGrids({g});
    }
    ~BigGrid() { std::remove(path.c_str()); }
};

// The grid file is written at the first use, not at program start.
BigGrid& grid() {
    static BigGrid g;
    return g;
}

void BM_GridLookupCachedHit(benchmark::State& state) {
    CElevArrayDoc& doc = grid().doc;
    int m = 0;
    // The same point every time, so every lookup after the first hits the cache.
    for (auto _ : state) benchmark::DoNotOptimize(doc.GetElevationCached(55.001, 10.001, m));
}
BENCHMARK(BM_GridLookupCachedHit);

void BM_GridLookupCachedMiss(benchmark::State& state) {
    CElevArrayDoc& doc = grid().doc;
    int m = 0;
    double lat = 45.5;
    for (auto _ : state) {
        // A step of 0.0173 degrees is about two samples, so each lookup lands in another cell and
        // misses the one-cell cache.
        lat += 0.0173;
        // Wrapping keeps the walk inside the grid.
        if (lat > 64.5) lat = 45.5;
        benchmark::DoNotOptimize(doc.GetElevationCached(lat, 10.0 + (lat - 45.0) * 0.5, m));
    }
}
BENCHMARK(BM_GridLookupCachedMiss);

void BM_GridLookupPlain(benchmark::State& state) {
    CElevArrayDoc& doc = grid().doc;
    int m = 0;
    double lat = 45.5;
    for (auto _ : state) {
        lat += 0.0173;
        if (lat > 64.5) lat = 45.5;
        // The same walk without the cache, on the mirrored diagonal.
        benchmark::DoNotOptimize(doc.GetElevation(CLatLon(lat, 19.0 - (lat - 45.0) * 0.5), m));
    }
}
BENCHMARK(BM_GridLookupPlain);

void BM_ReliefRow1400(benchmark::State& state) {
    CElevArrayDoc& doc = grid().doc;
    std::vector<uint8_t> pixels(1400);
    double lat = 45.5;
    for (auto _ : state) {
        // Each iteration takes a new latitude, so rows come from different grid rows.
        lat += 0.0137;
        if (lat > 64.5) lat = 45.5;
        doc.FillReliefRow(pixels.data(), 1400, 0, 0, 1400, lat, 2.0, 18.0);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_ReliefRow1400);

// 100 x 100 areas of 30' x 30' over 30..80 N, 20 W..30 E, and a route of
// 1,000 legs of about 20 NM wandering across them.
void BM_RouteCrossings1000Legs10000Areas(benchmark::State& state) {
    // The statics keep the areas and route across repeated runs; both are built only while the
    // route is still empty.
    static CElevDoc doc;
    static std::vector<CLatLon> route;
    if (route.empty()) {
        std::vector<CElev> areas;
        for (int r = 0; r < 100; ++r) {
            for (int c = 0; c < 100; ++c) {
                CElev a;
                // North-west corners run from 30.5 N, 20 W to 80.0 N, 29.5 E in half-degree steps.
                a.m_NorthWest = CLatLon(30.5 + r * 0.5, -20.0 + c * 0.5);
                // Elevations fall in 1000..9999.
                a.m_lElevation = 1000 + (r * 37 + c * 11) % 9000;
                areas.push_back(a);
            }
        }
        doc.SetAreas(areas);
        unsigned s = 4711;
        CLatLon p(50.0, 5.0);
        for (int i = 0; i <= 1000; ++i) {
            route.push_back(p);
            s = s * 1103515245u + 12345u;
            // The same generator as the location data; steps stay within ±0.3 degrees of latitude
            // and ±0.45 of longitude.
            const double dlat = ((s >> 8) % 1000 / 1000.0 - 0.5) * 0.6;
            s = s * 1103515245u + 12345u;
            const double dlon = ((s >> 8) % 1000 / 1000.0 - 0.5) * 0.9;
            // Clamping keeps the route inside the area grid with a margin.
            p = CLatLon(std::clamp(p.m_dLat + dlat, 31.0, 79.0), std::clamp(p.m_dLon + dlon, -19.0, 29.0));
        }
    }
    for (auto _ : state) {
        int64_t total = 0;
        // 1,001 points give 1,000 legs.
        for (size_t i = 0; i + 1 < route.size(); ++i) {
            int32_t highest = 0;
            // Only legs for which MaxElevationOnLeg returns true add their highest value; the
            // total keeps the loop from being optimised away.
            total += doc.MaxElevationOnLeg(route[i], route[i + 1], highest) ? highest : 0;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RouteCrossings1000Legs10000Areas)->Unit(benchmark::kMicrosecond);

}  // namespace
