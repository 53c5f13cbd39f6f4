// Fuzz target: route files (".way") of every version, read as the program
// reads them, listed, computed for a small aircraft and written back.

#include <cstdint>
#include <vector>

#include "aircraft/plane.h"
#include "core/archive.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "fuzz_support.h"
#include "route/route_calc.h"
#include "route/way_doc.h"
#include "route/way_dump.h"

namespace {

CPlane smallPlane() {
    CPlane p;
    p.m_strName = "D-EFUZ";
    p.m_fCruiseSpeed = 100;
    p.m_fCruiseFlow = 30;
    p.m_fClimbSpeed = 70;
    p.m_fClimbFlow = 35;
    p.m_fClimbRate = 600;
    p.m_fDescentSpeed = 110;
    p.m_fDescentFlow = 20;
    p.m_fDescentRate = -500;
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CPlane plane = smallPlane();
    fuzz::YesPrompt prompt;
    CDimDoc units;
    CCalcDoc presets;
    CWayDoc doc;
    doc.SetPrompt(prompt);
    doc.SetUnits(units);
    doc.SetPresets(presets);
    try {
        CArchive ar(std::vector<uint8_t>(data, data + size));
        doc.Serialize(ar);
    } catch (const ArchiveError&) {
        // A short or malformed file: the one way a read may fail. Any other
        // exception escapes and counts as a finding.
        return 0;
    }
    (void)DumpRoute(doc);
    CRouteCalc& calc = doc.GetCalc();
    calc.Prepare(plane);
    calc.ComputeLegs();
    calc.ComputeAlternateLegs();
    calc.RestoreModified();
    CArchive out;
    doc.Serialize(out);
    return 0;
}
