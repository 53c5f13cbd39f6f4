// Fuzz target: segment files (".seg") beside an empty airspace file: the
// segments create their airspaces, every boundary is built, and points and
// legs are tested against them.

#include <cstdint>
#include <cstring>

#include "airspace/airspace_doc.h"
#include "airspace/airspace_route.h"
#include "fuzz_support.h"

namespace {

// The ".spa" of no airspaces with boxes marked as out of date.
std::string emptySpa() {
    uint8_t bytes[20 + 32] = {};
    std::memcpy(bytes, "VX SPA 1.00  ", 13);
    bytes[16] = 0xFF;
    bytes[17] = 0xFF;
    const double none = 1000.0;
    for (int i = 0; i < 4; ++i) std::memcpy(bytes + 20 + 8 * i, &none, 8);
    return fuzz::folder().write("Region.spa", bytes, sizeof bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string spa = emptySpa();
    fuzz::folder().write("Region.seg", data, size);
    fuzz::YesPrompt prompt;
    CAirspaceDoc doc;
    doc.SetPrompt(prompt);
    if (!doc.Open(spa)) return 0;
    CAirspace a;
    for (int i = 0; i < doc.GetCount(); ++i) {
        const Boundary& b = doc.BoundaryOf(i);
        if (!b.empty()) {
            int index = i;
            (void)doc.NextAirspaceAt(b[0].y, b[0].x, a, index);
        }
    }
    for (int i = 0; doc.NextAirspaceAt(50, 8, a, i);) (void)a.GetBand();
    std::vector<LegAirspaceHit> hits;
    LegAirspaces(doc, 0, {49, 7}, {51, 9}, hits);
    LegAirspaces(doc, 1, {-10, 179}, {-11, -179}, hits);
    CAirspaceDoc merged;
    (void)merged.MergeUserAirspaces(doc);
    return 0;
}
