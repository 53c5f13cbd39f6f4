// Fuzz target: the BMP reader. A file that reads must convert for the canvas
// and, when it can be written, read again from its own bytes to the same
// pixels.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "maps/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::YesPrompt prompt;
    CImage image;
    image.SetPrompt(prompt);
    if (!image.LoadFile(fuzz::folder().write("fuzz.bmp", data, size))) return 0;
    const CBmpImage& bmp = image.Bmp();
    const RasterImage raster = bmp.ToRaster();
    if (!raster.valid()) std::abort();
    std::vector<uint8_t> bytes;
    if (!bmp.Encode(bytes)) return 0;
    CBmpImage again;
    if (!again.Read(bytes) || again.Width() != bmp.Width() || again.Height() != bmp.Height()) std::abort();
    for (int y = 0; y < bmp.Height(); y += 1 + bmp.Height() / 8)
        for (int x = 0; x < bmp.Width(); x += 1 + bmp.Width() / 8)
            if (again.PixelAt(x, y) != bmp.PixelAt(x, y)) std::abort();
    return 0;
}
