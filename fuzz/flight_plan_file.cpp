// Fuzz target: the flight plan data reader ("FlPlDoc.ini"). A file that
// reads is written, and what was written reads back to the same bytes (the
// reader accepts longer length prefixes of texts than the writer makes);
// a file that does not read leaves the defaults.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/archive.h"
#include "fuzz_support.h"
#include "views/flight_plan_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::YesPrompt prompt;
    CFlightPlanDoc plan;
    plan.SetPrompt(prompt);
    if (!plan.OnOpenDocument(fuzz::folder().write("FlPlDoc.ini", data, size))) {
        if (!(plan.m_Items == FlightPlanItems()) || plan.m_bManual != 0) std::abort();
        return 0;
    }
    CArchive out;
    plan.Serialize(out);
    CFlightPlanDoc again;
    again.SetPrompt(prompt);
    if (!again.OnOpenDocument(fuzz::folder().write("again.ini", out.Bytes().data(), out.Bytes().size())))
        std::abort();
    CArchive out2;
    again.Serialize(out2);
    if (out2.Bytes() != out.Bytes() || !(again.m_Items == plan.m_Items)) std::abort();
    return 0;
}
