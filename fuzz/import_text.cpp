// Fuzz target: the text import of locations, from a file into a region that
// already holds a few locations (so that lines may replace them as well as
// add to them). A complete import saves the region in the folder.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "locations/loc_doc.h"
#include "locations/location.h"

namespace {

const CLocLists& regionTemplate() {
    static const CLocLists lists = [] {
        CLocLists l;
        CLocation egelsbach;
        egelsbach.SetName("EGELSBACH", false);
        egelsbach.SetIdent("EDFE", false);
        egelsbach.SetType(WP_AIRPORT);
        egelsbach.m_dLat = 49.9608;
        egelsbach.m_dLon = 8.6436;
        l.AddIfAbsent(egelsbach);
        return l;
    }();
    return lists;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::folder().write("import.txt", data, size);
    fuzz::YesPrompt prompt;
    CLocDoc doc;
    doc.SetPrompt(prompt);
    doc.CopyListsFrom(regionTemplate());
    doc.SetPathName(fuzz::folder().file("Germany.krd"));
    (void)doc.ImportFile(path);
    return 0;
}
