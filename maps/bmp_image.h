#pragma once
// Windows bitmap files (BMP): reading 1, 4, 8 and 24 bits per pixel with the
// header in either byte order, drawing through the canvas, and writing
// images of up to 8 bits per pixel.
//
// The pixel rows are held in file order (bottom row first unless the height
// is negative). Rows of 1, 4 and 8 bits keep the file's row length (padded to
// four bytes, padding kept as read, so a file written again is identical);
// 24-bit images are held with four bytes per pixel (blue, green, red, 0).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/prompt.h"

struct BmpFileHeader {
    static constexpr uint16_t kType = 19778;  // "BM"
    uint16_t type = kType;
    uint32_t size = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t offBits = 1078;
};

struct BmpInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

// A palette entry as the file holds it: blue, green, red, reserved.
struct BmpQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

class CBmpImage {
public:
    // The messages of reading, drawing and writing.
    static constexpr const char* kInvalidFile = "Invalid bitmap file";
    static constexpr const char* kBadPalette = "Bad Create Palette!";
    static constexpr const char* kWriteError = "Write error--possible disk full condition";
    // Images beyond these are refused as invalid.
    static constexpr int kMaxSide = 32768;
    static constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;
    static constexpr int kMaxPalette = 256;

    void SetPrompt(Prompt& prompt) { prompt_ = &prompt; }

    // Reads a bitmap from memory or a file. On failure (after "Invalid
    // bitmap file", or the reason a file cannot be opened) the image is
    // left empty.
    bool Read(const std::vector<uint8_t>& bytes);
    bool ReadFile(const std::string& path);
    // The file bytes of the image; false for an image that cannot be written
    // (none, or 24 bits per pixel).
    bool Encode(std::vector<uint8_t>& bytes) const;
    // Writes the file atomically; false after a message when the image cannot
    // be written or the write fails (an existing file then stays unchanged).
    bool WriteFile(const std::string& path) const;

    // Takes `bits` in the layout described above (rows in file order).
    bool Create(int width, int height, int bitsPerPixel, int xPelsPerMeter, int yPelsPerMeter,
                const std::vector<uint8_t>& bits);
    // At most 256 entries are taken.
    void SetPalette(const std::vector<Colour>& colours);
    void SetRasterOp(uint32_t code) { rasterOp_ = code; }
    uint32_t RasterOp() const { return rasterOp_; }

    bool IsEmpty() const { return info_.width == 0 || bits_.empty(); }
    int Width() const { return info_.width; }
    int Height() const { return info_.height < 0 ? -info_.height : info_.height; }
    int BitsPerPixel() const { return info_.bitCount; }
    int PaletteSize() const { return static_cast<int>(palette_.size()); }
    bool HeaderWasSwapped() const { return swapped_; }
    const BmpFileHeader& FileHeader() const { return file_; }
    const BmpInfoHeader& InfoHeader() const { return info_; }
    const std::vector<BmpQuad>& Palette() const { return palette_; }
    const std::vector<uint8_t>& Bits() const { return bits_; }
    // Bytes of one row in memory.
    int RowLength() const { return rowLength_; }

    // The colour of a pixel, x to the right and y down from the top-left
    // corner; 0 outside the image or beyond the palette.
    Colour PixelAt(int x, int y) const;
    // The image as the canvas draws it (8-bit indexed with a full palette,
    // or RGB), rows from the top.
    RasterImage ToRaster() const;

    // Unscaled at (x, y) (logical units, top-left corner), or stretched into
    // width x height logical units. False when there is no image.
    bool Display(Canvas& canvas, int x, int y) const;
    bool StretchDisplay(Canvas& canvas, int x, int y, int width, int height) const;

    void Release();

private:
    bool fail(const char* message);
    Prompt& prompt() const { return prompt_ ? *prompt_ : SilentPrompt(); }

    Prompt* prompt_ = nullptr;
    BmpFileHeader file_;
    BmpInfoHeader info_;
    std::vector<BmpQuad> palette_;
    std::vector<uint8_t> bits_;
    int rowLength_ = 0;
    bool swapped_ = false;
    uint32_t rasterOp_ = 0x00CC0020;  // source copy
};

// Row length in the file of `width` pixels of `bits` each: rounded up to a
// multiple of four bytes.
int64_t BmpRowLength(int64_t width, int bits);
