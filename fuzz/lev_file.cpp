// Fuzz target: maximum-elevation area files ("VXelev.lev"), read as the
// program reads them, every area labelled, the crossings of a few legs with
// them computed. (Saving goes through the atomic save with its fsync, too
// slow to repeat for every input.)

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "terrain/elev_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::folder().write("VXelev.lev", data, size);
    fuzz::YesPrompt prompt;
    CElevDoc doc;
    doc.SetPrompt(prompt);
    if (!doc.OnOpenDocument(path)) return 0;
    for (const CElev& a : doc.Areas()) (void)a.GetLabel();
    static const CLatLon legs[][2] = {{CLatLon(49.5, 5.8), CLatLon(50.2, 6.5)},
                                      {CLatLon(0.0, 179.5), CLatLon(0.5, -179.5)},
                                      {CLatLon(-60.0, -10.0), CLatLon(70.0, 40.0)},
                                      {CLatLon(10.0, 10.0), CLatLon(10.0, 12.0)}};
    for (const auto& leg : legs) {
        int32_t highest = 0;
        (void)doc.MaxElevationOnLeg(leg[0], leg[1], highest);
        doc.ForEachTerrainConflict(leg[0], 1000, leg[1], 3000, [](const CLatLon&, const CLatLon&, int32_t) {}, true);
        (void)doc.FindContaining(leg[0]);
    }
    return 0;
}
