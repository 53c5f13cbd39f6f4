// Fuzz target: grid index files ("VXelev.ela") of any magic (the conversion
// question is answered Yes), read as the program reads them, looked up at a
// few points. The grids' own files are not read here (their
// paths come from the input); grid_file covers the grid reader.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "terrain/elev_array_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::folder().write("VXelev.ela", data, size);
    fuzz::YesPrompt prompt;
    CElevArrayDoc doc;
    doc.SetPrompt(prompt);
    doc.SetQuiet(true);
    if (!doc.OnOpenDocument(path)) return 0;
    for (const CElevArray& g : doc.Grids()) {
        (void)g.Contains(50.0, 8.0);
        (void)g.CellOffset(g.m_dNorth, g.m_dWest);
        (void)g.CellOffset(g.m_dSouth, g.m_dEast);
    }
    (void)doc.FindByName("Luxembourg");
    return 0;
}
