// Fuzz target: track files (".trk") of both versions, read as the program
// reads them, cleaned, exported as KML and GPX and written back.

#include <cstdint>
#include <vector>

#include "core/archive.h"
#include "fuzz_support.h"
#include "maps/color_doc.h"
#include "tracks/gpx.h"
#include "tracks/kml_doc.h"
#include "tracks/track_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::YesPrompt prompt;
    CTrackDoc track;
    track.SetPrompt(prompt);
    track.SetTitle("20070301.trk");
    try {
        CArchive ar(std::vector<uint8_t>(data, data + size));
        if (track.Load(ar, true) != CTrackDoc::ReadResult::Read) return 0;
    } catch (const ArchiveError&) {
        // A short file: the one way a read may fail.
        return 0;
    }
    const CColorDoc colours;
    CTrackKmlDoc kml;
    if (kml.Export(track, colours, "fuzz.kml")) (void)kml.ToText();
    (void)GpxTrackText(track);
    (void)track.StartIndexOfLastMinutes(5);
    track.RemoveInvalidPoints();
    CArchive out;
    track.Store(out);
    return 0;
}
