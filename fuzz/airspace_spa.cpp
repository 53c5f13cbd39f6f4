// Fuzz target: airspace files (".spa") read as the program reads them, with
// no segment file beside them; then every query and a save of the result.

#include <cstdint>

#include "airspace/airspace_doc.h"
#include "airspace/airspace_route.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::folder().write("Region.spa", data, size);
    fuzz::YesPrompt prompt;
    CAirspaceDoc doc;
    doc.SetPrompt(prompt);
    if (!doc.Open(path)) return 0;
    CAirspace a;
    for (int i = 0; doc.NextAirspaceInRect(60, -10, 40, 20, a, i);) (void)a.GetDescription();
    for (int i = 0; doc.NextAirspaceAt(50, 8, a, i);) (void)a.GetListLabel();
    for (const auto& r : doc.m_Airspaces) (void)r.BoxTouchesRect(51, 7, 49, 9);
    doc.RebuildFromSegments();
    std::vector<LegAirspaceHit> hits;
    LegAirspaces(doc, 0, {49, 7}, {51, 9}, hits);
    (void)doc.SaveAs(fuzz::folder().file("Copy.spa"));
    return 0;
}
