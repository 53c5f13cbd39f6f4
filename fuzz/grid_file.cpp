// Fuzz target: the grid reader. The first 16 bytes of the input describe the
// grid (rows, columns, missing value, byte order and the box); the rest is
// the grid file. Every lookup kind runs over points inside, on the edges and
// outside of the box.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "terrain/elev_array_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 16) return 0;
    auto i16 = [&](size_t at) { return static_cast<int16_t>(data[at] | data[at + 1] << 8); };
    CElevArray g;
    g.m_strName = "Fuzz";
    g.m_nRows = static_cast<int16_t>(i16(0) & 0x3fff);
    g.m_nColumns = static_cast<int16_t>(i16(2) & 0x3fff);
    g.m_nMissing = i16(4);
    g.m_bSwapBytes = data[6] & 1;
    g.m_bActive = (data[6] & 2) ? 0 : 1;
    g.m_dWest = i16(8) / 100.0;
    g.m_dEast = g.m_dWest + (static_cast<uint8_t>(data[10]) + 1) / 50.0;
    g.m_dNorth = i16(12) / 300.0;
    g.m_dSouth = g.m_dNorth - (static_cast<uint8_t>(data[14]) + 1) / 50.0;
    g.m_strFile = fuzz::folder().write("grid.bin", data + 16, size - 16);

    CElevArrayDoc doc;
    doc.SetGrids({g});
    int metres = 0;
    const double lats[] = {g.m_dNorth, g.m_dSouth, (g.m_dNorth + g.m_dSouth) / 2, g.m_dNorth - 1e-12, 1e300, NAN};
    const double lons[] = {g.m_dWest, g.m_dEast, (g.m_dWest + g.m_dEast) / 2, g.m_dEast - 1e-12, -1e300, NAN};
    for (double lat : lats) {
        for (double lon : lons) {
            (void)doc.GetElevation(CLatLon(lat, lon), metres);
            (void)doc.GetElevationCached(lat, lon, metres);
        }
    }
    std::vector<uint8_t> pixels(64 * 2, 0);
    doc.FillReliefRow(pixels.data(), 64, 1, 0, 64, (g.m_dNorth + g.m_dSouth) / 2, g.m_dWest - 0.1, g.m_dEast + 0.1);
    doc.ReleaseCachedFile();
    return 0;
}
