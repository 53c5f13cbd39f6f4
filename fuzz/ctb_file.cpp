// Fuzz target: the colour table reader. A table that reads expands and
// shifts within its bounds, and writes back to the very bytes it came from.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/archive.h"
#include "fuzz_support.h"
#include "maps/color_table_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::YesPrompt prompt;
    for (int kind : {CElevColorDoc::kSeaLevel, CElevColorDoc::kFlightAltitude}) {
        CElevColorDoc table(kind);
        table.SetPrompt(prompt);
        if (!table.OnOpenDocument(fuzz::folder().write("fuzz.ctb", data, size))) return 0;
        int count = 0;
        for (double altitude : {-5000.0, 0.0, 1234.5, 4000.0, 7999.0, 1e12})
            if (table.GetPalette(count, altitude).size() != static_cast<size_t>(count) || count > 256) std::abort();
        CArchive out;
        table.Serialize(out);
        if (out.Bytes() != std::vector<uint8_t>(data, data + size)) std::abort();
    }
    return 0;
}
