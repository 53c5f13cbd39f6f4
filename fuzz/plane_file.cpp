// Fuzz target: the aircraft database ("VXplanes.pln") of every format, read
// as the program reads it, each aircraft listed field by field, and the
// database written in the current format.

#include <cstdint>
#include <string>

#include "aircraft/plane_dump.h"
#include "aircraft/plane_file.h"
#include "core/units.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::folder().write("VXplanes.pln", data, size);
    PlaneFileContents contents;
    if (ReadPlaneFile(path, contents) != PlaneReadResult::Ok) return 0;
    (void)ListPlanes(contents.planes, 0, DIM_KT);
    for (const CPlane& plane : contents.planes) (void)DumpPlane(plane);
    (void)PlaneFileBytes(contents.planes);
    return 0;
}
