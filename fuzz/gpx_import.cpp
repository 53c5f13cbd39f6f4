// Fuzz target: GPX files read as a route, turned into waypoints and written
// again as GPX and GCAS.

#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "route/way_doc.h"
#include "tracks/gcas_export.h"
#include "tracks/gpx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto gpx = ParseGpxRoute(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!gpx) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    CWayDoc route;
    // Every point named "EDDF" stands for a database location.
    const LocationMatcher matcher = [](const std::string& ident, const CLatLon& near, double) -> std::optional<CLocation> {
        if (ident != "EDDF") return std::nullopt;
        CLocation loc;
        loc.SetIdent(ident);
        loc.SetName("FRANKFURT");
        loc.Set(near.m_dLat, near.m_dLon);
        return loc;
    };
    BuildRouteFromGpx(*gpx, route, matcher, 1);
    (void)GpxRouteText(route);
    (void)GcasText(route, gpx->name);
    return 0;
}
