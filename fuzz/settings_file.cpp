// Fuzz target: the settings file ("VX.ini"), read as the program reads it at
// start-up (a file that fails puts the defaults back), listed, and written
// into memory.

#include <cstdint>
#include <string>

#include "core/archive.h"
#include "fuzz_support.h"
#include "shell/init_doc.h"
#include "shell/settings_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::folder().write("VX.ini", data, size);
    // The settings show their messages through the program's prompt, which
    // stays the silent one here.
    CInitDoc doc(fuzz::folder().path() + "/");
    if (doc.OnOpenDocument(path)) (void)DumpSettings(doc);
    CArchive out;
    doc.Serialize(out);
    return 0;
}
