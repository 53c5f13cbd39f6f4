// BMP files: reading every supported depth pixel-exact (files of another
// encoder), both header byte orders, writing 8-bit images byte for byte, and
// refusing what cannot be read or written.

#include <gtest/gtest.h>

#include <cerrno>

#include "maps/image.h"
#include "platform/atomic_file.h"
#include "platform/recording_canvas.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"

namespace {

// Builds the path of a stored BMP file under the bmp folder of the test data directory.
std::string fixture(const std::string& name) { return std::string(NAVORA_TEST_DATA) + "/bmp/" + name; }

// An 8-bit BMP as the program writes it: 40-byte header, `colours` palette
// entries (grey ramp), rows padded to four bytes with `pad`.
std::vector<uint8_t> bmp8(int width, int height, int colours, uint8_t pad = 0) {
    // u16 and u32 append each field low byte first, which is the byte order swapHeaders later
    // reverses.
    std::vector<uint8_t> b;
    auto u16 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto u32 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
    // Rows are padded to a multiple of four bytes, so a width of 7 gives 8 bytes per row and a
    // width of 3 gives 4.
    const uint32_t row = (static_cast<uint32_t>(width) + 3) / 4 * 4;
    // The 14-byte file header and the 40-byte info header make 54, and each palette entry adds 4
    // bytes, so 256 colours put the bits at 1078 and 16 colours at 118.
    const uint32_t offset = 54 + 4 * static_cast<uint32_t>(colours);
    u16(19778);
    // The file size is the bits offset plus the padded rows; for 7×5 with 256 colours that is 1078
    // + 8·5 = 1118.
    u32(offset + row * static_cast<uint32_t>(height));
    u32(0);
    u32(offset);
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(8);
    // A compression of zero; the "compressed" case below overwrites this field at byte 30 with 1.
    u32(0);
    u32(row * static_cast<uint32_t>(height));
    u32(3780);
    u32(3780);
    // A full palette is recorded as a count of 0 and smaller ones by their count, and the
    // round-trip test expects both forms back unchanged.
    u32(colours == 256 ? 0 : static_cast<uint32_t>(colours));
    u32(0);
    // Four bytes per entry with a zero last byte, so the palette takes exactly the 4·colours bytes
    // counted in the offset.
    for (int i = 0; i < colours; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0});
    // Pixel values are (7x + 13y) mod colours, so every row differs. Bytes beyond the width take
    // `pad`, so a nonzero pad shows whether padding survives a round trip.
    for (int y = 0; y < height; ++y)
        for (uint32_t x = 0; x < row; ++x)
            b.push_back(x < static_cast<uint32_t>(width) ? static_cast<uint8_t>((x * 7 + static_cast<uint32_t>(y) * 13) % colours) : pad);
    return b;
}

// Byte-swaps the header fields of a file (the "MB" form).
std::vector<uint8_t> swapHeaders(std::vector<uint8_t> b) {
    // Reverses `n` bytes in place at offset `at`, turning one field from one byte order into the
    // other.
    auto swap = [&](size_t at, int n) { std::reverse(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + n); };
    // The file header fields are the signature, the size, two 2-byte reserved fields and the bits
    // offset.
    swap(0, 2);
    swap(2, 4);
    swap(6, 2);
    swap(8, 2);
    swap(10, 4);
    // These are the eleven info header fields after byte 14. Two fields of 2 bytes and nine of 4
    // bytes give 40, so the loop ends at byte 54 and leaves the palette and pixels alone.
    const int sizes[] = {4, 4, 4, 2, 2, 4, 4, 4, 4, 4, 4};
    size_t at = 14;
    for (int n : sizes) {
        swap(at, n);
        at += static_cast<size_t>(n);
    }
    return b;
}

// The height and each row's width are asserted before any pixel is compared, so a size mismatch
// returns early instead of indexing past a row.
void expectPixels(const CBmpImage& img, const std::vector<std::vector<Colour>>& rows) {
    ASSERT_EQ(img.Height(), static_cast<int>(rows.size()));
    for (int y = 0; y < img.Height(); ++y) {
        ASSERT_EQ(img.Width(), static_cast<int>(rows[static_cast<size_t>(y)].size()));
        for (int x = 0; x < img.Width(); ++x)
            EXPECT_EQ(img.PixelAt(x, y), rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) << x << "," << y;
    }
}

// One-letter colour names keep the expected pixel grids below aligned row by row.
constexpr Colour R = MakeRgb(255, 0, 0), G = MakeRgb(0, 255, 0), B = MakeRgb(0, 0, 255), W = MakeRgb(255, 255, 255),
                 K = MakeRgb(0, 0, 0), Y = MakeRgb(255, 255, 0), C = MakeRgb(0, 255, 255);

TEST(BmpImage, ReadsFilesOfEveryDepthPixelExact) {
    CBmpImage img;
    ASSERT_TRUE(img.ReadFile(fixture("bw1.bmp")));
    EXPECT_EQ(img.BitsPerPixel(), 1);
    expectPixels(img, {{K, W, K, W, K}, {W, K, W, K, W}, {K, K, W, W, K}});

    ASSERT_TRUE(img.ReadFile(fixture("pal4.bmp")));
    EXPECT_EQ(img.BitsPerPixel(), 4);
    EXPECT_EQ(img.PaletteSize(), 16);
    expectPixels(img, {{R, G, B, W, K}, {R, G, B, Y, K}, {C, G, B, W, K}});

    ASSERT_TRUE(img.ReadFile(fixture("rgb24.bmp")));
    EXPECT_EQ(img.BitsPerPixel(), 24);
    EXPECT_EQ(img.PaletteSize(), 0);
    expectPixels(img, {{R, G, B, W, K},
                       {MakeRgb(10, 20, 30), MakeRgb(40, 50, 60), MakeRgb(70, 80, 90), MakeRgb(100, 110, 120),
                        MakeRgb(130, 140, 150)},
                       {Y, C, MakeRgb(255, 0, 255), MakeRgb(1, 2, 3), MakeRgb(250, 251, 252)}});
    // The canvas gets the same pixels, rows from the top.
    const RasterImage raster = img.ToRaster();
    ASSERT_TRUE(raster.valid());
    // The raster has 3 bytes per pixel in red, green, blue order with no row padding. Its first
    // byte is the red of R at the top left.
    EXPECT_EQ(raster.pixels[0], 255);
    // Row 2 starts at 3·5·2 = 30, pixel 3 adds 9 and blue is byte 2, giving index 41, the blue
    // byte of MakeRgb(1, 2, 3).
    EXPECT_EQ(raster.pixels[3 * 5 * 2 + 3 * 3 + 2], 3);  // blue of (1, 2, 3)
}

TEST(BmpImage, EightBitFilesRoundTripByteForByte) {
    TempDir dir;
    for (int colours : {256, 2, 17}) {
        SCOPED_TRACE(colours);
        // Only the 17-colour file gets a padding of 0xAB, so the loop covers both zero and nonzero
        // padding.
        const std::vector<uint8_t> bytes = bmp8(7, 5, colours, colours == 17 ? 0xAB : 0);
        writeFileBytes(dir.file("in.bmp"), bytes);
        CImage img;
        ASSERT_TRUE(img.LoadFile(dir.file("in.bmp")));
        ASSERT_TRUE(img.SaveFile(dir.file("out.bmp")));
        EXPECT_EQ(readFileBytes(dir.file("out.bmp")), bytes);
    }
    // The program's own images have their bits at 54 + 1024.
    CImage made;
    std::vector<Colour> grey(256);
    for (int i = 0; i < 256; ++i) grey[static_cast<size_t>(i)] = MakeRgb(i, i, i);
    made.SetPalette(grey);
    // Two buffer rows of 3 pixels, each padded to 4 bytes, give the 8 pixel bytes counted in the
    // file size below.
    ASSERT_TRUE(made.CreateImage(3, 2, 8, 0, 0, {1, 2, 3, 0, 4, 5, 6, 0}));
    ASSERT_TRUE(made.SaveFile(dir.file("made.bmp")));
    const auto out = readFileBytes(dir.file("made.bmp"));
    // 54 header bytes, plus 1024 palette bytes for 256 colours, plus 2 rows of 4 bytes.
    ASSERT_EQ(out.size(), 1078u + 8);
    // Bytes 10 and 11 hold the low half of the bits offset, and bytes 2 and 3 hold the low half of
    // the file size.
    EXPECT_EQ(out[10] | out[11] << 8, 1078);
    EXPECT_EQ(out[2] | out[3] << 8, 1086);
    CBmpImage back;
    ASSERT_TRUE(back.ReadFile(dir.file("made.bmp")));
    // The second buffer row (4, 5, 6) is written last in the file, so it reads back as the top
    // row. The first row ends up at y = 1, where x = 2 holds 3.
    EXPECT_EQ(back.PixelAt(0, 0), MakeRgb(4, 4, 4));  // the last file row is the top
    EXPECT_EQ(back.PixelAt(2, 1), MakeRgb(3, 3, 3));
}

TEST(BmpImage, SwappedHeadersReadLikeTheNormalOnes) {
    const std::vector<uint8_t> plain = bmp8(6, 3, 16);
    CBmpImage a, b;
    ASSERT_TRUE(a.Read(plain));
    ASSERT_TRUE(b.Read(swapHeaders(plain)));
    EXPECT_TRUE(b.HeaderWasSwapped());
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.PaletteSize(), 16);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(a.PixelAt(x, y), b.PixelAt(x, y));

    // In a swapped 24-bit file the colour bytes come red, green, blue.
    std::vector<uint8_t> rgb = readFileBytes(fixture("rgb24.bmp"));
    std::vector<uint8_t> swapped = swapHeaders(rgb);
    // A 24-bit row of 5 pixels takes 15 bytes padded to 16. Swapping bytes 0 and 2 of each pixel
    // turns blue-green-red into red-green-blue.
    for (size_t row = 0; row < 3; ++row)
        for (size_t x = 0; x < 5; ++x) std::swap(swapped[54 + row * 16 + x * 3], swapped[54 + row * 16 + x * 3 + 2]);
    CBmpImage c, d;
    ASSERT_TRUE(c.Read(rgb));
    ASSERT_TRUE(d.Read(swapped));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(c.PixelAt(x, y), d.PixelAt(x, y));
}

TEST(BmpImage, TopDownImagesReadFromTheFirstRowAndWriteBackUnchanged) {
    std::vector<uint8_t> bytes = bmp8(3, 2, 4);
    CBmpImage up;
    ASSERT_TRUE(up.Read(bytes));
    // Bytes 22 to 25 hold the height. FE FF FF FF read as a signed little-endian value is −2.
    bytes[22] = 0xFE;  // height -2: the first file row is the top
    bytes[23] = bytes[24] = bytes[25] = 0xFF;
    CBmpImage down;
    ASSERT_TRUE(down.Read(bytes));
    EXPECT_EQ(down.Height(), 2);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(down.PixelAt(x, 0), up.PixelAt(x, 1));
        EXPECT_EQ(down.PixelAt(x, 1), up.PixelAt(x, 0));
    }
    // For an 8-bit image the raster holds one palette index per pixel, top row first. The first
    // file row (0, 3, 2) comes from 7x mod 4, the second (1, 0, 3) from (7x + 13) mod 4.
    EXPECT_EQ(down.ToRaster().pixels, std::vector<uint8_t>({0, 3, 2, 1, 0, 3}));
    std::vector<uint8_t> written;
    ASSERT_TRUE(down.Encode(written));
    // Encoding keeps the negative height and the row order, so the bytes match the input.
    EXPECT_EQ(written, bytes);
}

TEST(BmpImage, RefusesWhatItCannotRead) {
    const std::vector<uint8_t> good = bmp8(4, 2, 4);
    // Copies `good` and overwrites it at `at` with `value`, so each case breaks exactly one field.
    auto with = [&](size_t at, std::vector<uint8_t> value) {
        std::vector<uint8_t> b = good;
        std::copy(value.begin(), value.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    std::vector<uint8_t> truncated = good;
    // Only the last pixel byte is removed, so the header is intact but the bits fall one byte
    // short.
    truncated.pop_back();
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"not BM", with(0, {'P', 'K'})},
        {"empty", {}},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"pixels cut", truncated},
        {"compressed", with(30, {1})},
        {"16 bits", with(28, {16})},
        {"32 bits", with(28, {32})},
        {"2 bits", with(28, {2})},
        {"zero width", with(18, {0, 0, 0, 0})},
        {"oversized", with(18, {0, 0, 1, 0})},             // 65536 wide
        {"huge pixel count", with(18, {0, 0x80, 0, 0})},   // 32768 x 32768 would pass each side
        {"offset beyond file", with(10, {0xFF, 0xFF, 0, 0})},
        {"palette beyond file", with(46, {0xFF, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.bytes;
        // The table entry sets only the width to 32768. Here the height at bytes 22 and 23 is also
        // set to 0x8000, so each side alone is allowed but their product is refused.
        if (std::string(c.what) == "huge pixel count") bytes = with(18, {0, 0x80, 0, 0}), bytes[22] = 0, bytes[23] = 0x80;
        ScriptedPrompt prompt;
        CBmpImage img;
        img.SetPrompt(prompt);
        EXPECT_FALSE(img.Read(bytes));
        EXPECT_TRUE(img.IsEmpty());
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Invalid bitmap file"});
    }
    // A palette larger than 256 is capped: the image still reads.
    std::vector<uint8_t> many = bmp8(4, 2, 256);
    // 0x012C is 300, written into the colours-used field at byte 46.
    many[46] = 0x2C;  // 300 colours used
    many[47] = 1;
    CBmpImage capped;
    ASSERT_TRUE(capped.Read(many));
    EXPECT_EQ(capped.PaletteSize(), 256);
}

TEST(BmpImage, SavingReportsWhatCannotBeDone) {
    TempDir dir;
    const std::string path = dir.file("relief.bmp");
    writeFileText(path, "old");
    ScriptedPrompt prompt;
    CImage img;
    img.SetPrompt(prompt);
    // Nothing loaded, and 24-bit images are never written.
    EXPECT_FALSE(img.SaveFile(path));
    ASSERT_TRUE(img.LoadFile(fixture("rgb24.bmp")));
    EXPECT_FALSE(img.SaveFile(path));
    EXPECT_EQ(prompt.Shown().size(), 2u);
    // A failed write keeps the old file.
    ASSERT_TRUE(img.LoadFile(fixture("pal4.bmp")));
    // The injected ENOSPC makes the next atomic write fail, and the file is expected to still hold
    // "old" afterwards.
    AtomicFile::InjectFailure(ENOSPC);
    EXPECT_FALSE(img.SaveFile(path));
    EXPECT_TRUE(prompt.WasShown("Write error--possible disk full condition"));
    EXPECT_EQ(readFileBytes(path), std::vector<uint8_t>({'o', 'l', 'd'}));
    // 4-bit images are written as they were read.
    ASSERT_TRUE(img.SaveFile(path));
    EXPECT_EQ(readFileBytes(path), readFileBytes(fixture("pal4.bmp")));
}

TEST(BmpImage, ExtensionChoosesTheCodec) {
    TempDir dir;
    writeFileBytes(dir.file("MAP.BMP"), bmp8(2, 2, 2));
    writeFileBytes(dir.file("map.tif"), bmp8(2, 2, 2));
    writeFileBytes(dir.file("map"), bmp8(2, 2, 2));
    CImage img;
    // The upper-case extension is accepted and reported as written. A .tif file is classed as kTif
    // but fails to load, and a name without an extension gives kNone.
    EXPECT_TRUE(img.LoadFile(dir.file("MAP.BMP")));
    EXPECT_EQ(img.GetKind(), CImage::kBmp);
    EXPECT_EQ(img.GetExtension(), "BMP");
    EXPECT_EQ(img.GetFileName(), "MAP.BMP");
    EXPECT_FALSE(img.LoadFile(dir.file("map.tif")));
    EXPECT_EQ(img.GetKind(), CImage::kTif);
    EXPECT_FALSE(img.LoadFile(dir.file("map")));
    EXPECT_EQ(img.GetKind(), CImage::kNone);
    EXPECT_FALSE(img.LoadFile(dir.file("missing.bmp")));
}

TEST(BmpImage, DrawsThroughTheCanvas) {
    CImage img;
    ASSERT_TRUE(img.LoadFile(fixture("pal4.bmp")));
    RecordingCanvas canvas;  // one pixel per logical unit
    EXPECT_TRUE(img.Display(canvas, 100, 200));
    EXPECT_TRUE(img.StretchDisplay(canvas, 0, 0, 50, 30));
    ASSERT_EQ(canvas.Log().size(), 4u);  // prepare + draw, twice
    // The 5×3 image placed at (100, 200) is logged as right 105 and bottom 200 − 3 = 197.
    // Stretched to 50×30 at the origin, its bottom appears as −30.
    EXPECT_NE(canvas.Log()[1].find("dst=100,200,105,197"), std::string::npos) << canvas.Log()[1];
    EXPECT_NE(canvas.Log()[3].find("dst=0,0,50,-30"), std::string::npos) << canvas.Log()[3];
    CImage none;
    EXPECT_FALSE(none.Display(canvas, 0, 0));
}

}  // namespace
