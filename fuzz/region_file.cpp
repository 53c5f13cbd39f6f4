// Fuzz target: region files ("Germany.krd") of every format, read as the
// program reads them, put in order, registered in a name index and merged
// into a second region.

#include <cstdint>

#include "fuzz_support.h"
#include "locations/loc_doc.h"
#include "locations/quick_find.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::folder().write("Germany.krd", data, size);
    fuzz::YesPrompt prompt;
    CQuickFind index;
    index.SetPrompt(prompt);
    CLocDoc doc;
    doc.SetPrompt(prompt);
    doc.SetIndex(&index);
    if (!doc.OnOpenDocument(path)) return 0;
    doc.CheckOrder();
    doc.Lists().ForEachInNameOrder([](int, const PackedLocation& rec) {
        const CLocation loc = CLocation::FromPacked(rec);
        (void)loc.GetName();
    });
    CLocDoc other;
    other.SetPrompt(prompt);
    other.MergeDatabase(doc);
    return 0;
}
