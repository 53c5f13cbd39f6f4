/*
 * Reads, writes and shows BMP images for CBmpImage. Read parses the file and information headers
 * from a byte buffer through ByteReader, accepting headers whose fields are byte-swapped. It
 * checks depth, size and lengths, then keeps the palette and pixel rows, widening 24-bit rows to
 * four bytes a pixel. ReadFile and WriteFile wrap Read and Encode with file access and error
 * messages, and a failing Read or Create returns before storing anything. Create and SetPalette
 * build an image in memory. PixelAt, ToRaster and the display calls read rows bottom-up unless the
 * height is negative.
 */
#include "maps/bmp_image.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/paths.h"

namespace {

// Little-endian fields from a byte buffer; `ok` turns false on a short read.
class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    // Seeking past the end clears ok and parks at the end, so later reads fail too and left()
    // cannot underflow.
    void seek(uint64_t at) {
        if (at > bytes_.size()) ok = false;
        pos_ = std::min<uint64_t>(at, bytes_.size());
    }
    uint64_t left() const { return bytes_.size() - pos_; }
    const uint8_t* here() const { return bytes_.data() + pos_; }
    void skip(uint64_t n) { seek(pos_ + n); }
    bool ok = true;

private:
    // A short read returns 0 and moves to the end. Values are built low byte first: bytes 0x34
    // 0x12 give 0x1234.
    uint64_t take(int n) {
        if (left() < static_cast<uint64_t>(n)) {
            ok = false;
            pos_ = bytes_.size();
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(bytes_[pos_ + static_cast<size_t>(i)]) << (8 * i);
        pos_ += static_cast<uint64_t>(n);
        return v;
    }
    const std::vector<uint8_t>& bytes_;
    uint64_t pos_ = 0;
};

// These reverse the byte order, for headers stored the other way round.
uint16_t swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
uint32_t swap32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
int32_t swapS32(int32_t v) { return static_cast<int32_t>(swap32(static_cast<uint32_t>(v))); }

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool supportedBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

// The number of palette entries a header asks for: 2^bits kept in 16 bits
// (none for 24 bits), or the colours-used count when that is set; never more
// than the 256 a palette can hold.
int paletteCount(const BmpInfoHeader& info) {
    // 4 bits asks for 16 entries, 8 bits for 256. For 24 bits the shift truncated to 16 bits
    // leaves 0. A colours-used count above kMaxPalette is cut to it.
    uint32_t n = static_cast<uint16_t>(1u << info.bitCount);
    if (info.clrUsed != 0) n = info.clrUsed;
    return static_cast<int>(std::min<uint32_t>(n, CBmpImage::kMaxPalette));
}

}  // namespace

// Rows are padded to whole 32-bit words: width 10 at 4 bits is 40 bits, so (40 + 31) / 32 * 4 = 8
// bytes.
int64_t BmpRowLength(int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

// Clears the image, reports the message and returns false, so callers can return its result
// directly.
bool CBmpImage::fail(const char* message) {
    Release();
    prompt().Message(message, MessageKind::Error);
    return false;
}

void CBmpImage::Release() {
    file_ = BmpFileHeader{};
    info_ = BmpInfoHeader{};
    palette_.clear();
    bits_.clear();
    rowLength_ = 0;
    swapped_ = false;
}

bool CBmpImage::Read(const std::vector<uint8_t>& bytes) {
    Release();
    ByteReader in(bytes);
    BmpFileHeader f;
    f.type = in.u16();
    f.size = in.u32();
    f.reserved1 = in.u16();
    f.reserved2 = in.u16();
    f.offBits = in.u32();
    // A type that matches only after swapping marks every header field as stored in the other byte
    // order.
    const bool swapped = f.type == swap16(BmpFileHeader::kType);
    if (swapped) {
        f.type = swap16(f.type);
        f.size = swap32(f.size);
        f.reserved1 = swap16(f.reserved1);
        f.reserved2 = swap16(f.reserved2);
        f.offBits = swap32(f.offBits);
    }
    // A buffer too short for the file header also fails here.
    if (!in.ok || f.type != BmpFileHeader::kType) return fail(kInvalidFile);

    BmpInfoHeader h;
    h.size = in.u32();
    h.width = static_cast<int32_t>(in.u32());
    h.height = static_cast<int32_t>(in.u32());
    h.planes = in.u16();
    h.bitCount = in.u16();
    h.compression = in.u32();
    h.sizeImage = in.u32();
    h.xPelsPerMeter = static_cast<int32_t>(in.u32());
    h.yPelsPerMeter = static_cast<int32_t>(in.u32());
    h.clrUsed = in.u32();
    h.clrImportant = in.u32();
    if (swapped) {
        h.size = swap32(h.size);
        h.width = swapS32(h.width);
        h.height = swapS32(h.height);
        h.planes = swap16(h.planes);
        h.bitCount = swap16(h.bitCount);
        h.compression = swap32(h.compression);
        h.sizeImage = swap32(h.sizeImage);
        h.xPelsPerMeter = swapS32(h.xPelsPerMeter);
        h.yPelsPerMeter = swapS32(h.yPelsPerMeter);
        h.clrUsed = swap32(h.clrUsed);
        h.clrImportant = swap32(h.clrImportant);
    }
    // Only uncompressed images of 1, 4, 8 and 24 bits of a sensible size.
    if (!in.ok || h.size < 40 || h.compression != 0 || !supportedBits(h.bitCount)) return fail(kInvalidFile);
    const int64_t width = h.width;
    // A negative height marks rows stored top-down. Only its size is checked here, and the sign
    // stays in info_.
    const int64_t height = h.height < 0 ? -static_cast<int64_t>(h.height) : h.height;
    // Size limits are checked before any pixel buffer is allocated.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return fail(kInvalidFile);

    // A longer (newer) information header is followed by the palette.
    in.seek(14 + static_cast<uint64_t>(h.size));
    const int colours = paletteCount(h);
    // The whole palette must lie in the buffer before its entries are read.
    if (!in.ok || in.left() < static_cast<uint64_t>(colours) * 4) return fail(kInvalidFile);
    std::vector<BmpQuad> palette(static_cast<size_t>(colours));
    for (BmpQuad& q : palette) {
        const uint8_t* p = in.here();
        // Entries are kept in stored order, the same order Encode writes them back.
        q = BmpQuad{p[0], p[1], p[2], p[3]};
        in.skip(4);
    }

    const int64_t fileRow = BmpRowLength(width, h.bitCount);
    // offBits is where the pixel rows start. The file must hold height padded rows from there.
    in.seek(f.offBits);
    if (!in.ok || in.left() < static_cast<uint64_t>(fileRow * height)) return fail(kInvalidFile);
    std::vector<uint8_t> bits;
    int64_t memoryRow = fileRow;
    if (h.bitCount == 24) {
        // 24-bit rows are widened to four bytes a pixel with the fourth left 0. Width 5 has a
        // 16-byte file row and a 20-byte memory row.
        memoryRow = width * 4;
        bits.assign(static_cast<size_t>(memoryRow * height), 0);
        for (int64_t row = 0; row < height; ++row) {
            const uint8_t* src = in.here() + row * fileRow;
            uint8_t* dst = bits.data() + row * memoryRow;
            for (int64_t x = 0; x < width; ++x) {
                const uint8_t* s = src + x * 3;
                // A swapped header also had its colour bytes in the other order.
                dst[x * 4 + 0] = swapped ? s[2] : s[0];
                dst[x * 4 + 1] = s[1];
                dst[x * 4 + 2] = swapped ? s[0] : s[2];
            }
        }
    } else {
        // Other depths are kept as stored, padding included, so rowLength_ equals the file row.
        bits.assign(in.here(), in.here() + fileRow * height);
    }
    // Members change only after every check has passed, so a failed read leaves the image
    // released.
    file_ = f;
    info_ = h;
    palette_ = std::move(palette);
    bits_ = std::move(bits);
    rowLength_ = static_cast<int>(memoryRow);
    swapped_ = swapped;
    return true;
}

bool CBmpImage::ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    try {
        CArchive ar(path, CArchive::load);
        const uint64_t length = ar.GetFileLength();
        // No valid image is larger than its largest pixel data and header.
        if (length > static_cast<uint64_t>(kMaxPixels) * 3 + (1u << 20)) return fail(kInvalidFile);
        bytes = ar.ReadBlock(static_cast<size_t>(length));
    } catch (const FileError& e) {
        Release();
        prompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    } catch (const std::exception&) {
        return fail(kInvalidFile);
    }
    return Read(bytes);
}

bool CBmpImage::Encode(std::vector<uint8_t>& out) const {
    out.clear();
    // Only palette images are encoded; an empty or 24-bit image gives false with out empty.
    if (IsEmpty() || info_.bitCount == 24 || !supportedBits(info_.bitCount)) return false;
    // The 14-byte file header and the 40-byte information header come first, then 4 bytes per
    // palette entry.
    const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette_.size());
    const uint32_t imageSize = static_cast<uint32_t>(bits_.size());
    put16(out, BmpFileHeader::kType);
    put32(out, imageSize + offset);
    put16(out, 0);
    put16(out, 0);
    put32(out, offset);
    // The header is always written in the 40-byte form with compression 0, whatever form was read.
    put32(out, 40);
    put32(out, static_cast<uint32_t>(info_.width));
    put32(out, static_cast<uint32_t>(info_.height));
    put16(out, info_.planes);
    put16(out, info_.bitCount);
    put32(out, 0);
    put32(out, info_.sizeImage);
    put32(out, static_cast<uint32_t>(info_.xPelsPerMeter));
    put32(out, static_cast<uint32_t>(info_.yPelsPerMeter));
    put32(out, info_.clrUsed);
    put32(out, info_.clrImportant);
    for (const BmpQuad& q : palette_) out.insert(out.end(), {q.blue, q.green, q.red, q.reserved});
    // Rows are written as stored, so a top-down image keeps its negative height and row order.
    out.insert(out.end(), bits_.begin(), bits_.end());
    return true;
}

bool CBmpImage::WriteFile(const std::string& path) const {
    std::vector<uint8_t> bytes;
    if (!Encode(bytes)) {
        // The message tells an empty image apart from a 24-bit one, the two cases Encode refuses.
        prompt().Message(IsEmpty() ? "Es gibt kein Bild, das gespeichert werden könnte."
                                   : "Bilder mit 24 Bit je Bildpunkt können nicht gespeichert werden.",
                         MessageKind::Error);
        return false;
    }
    try {
        CArchive ar(path, CArchive::store);
        ar.WriteRaw(bytes.data(), bytes.size());
        ar.Close();
    } catch (const std::exception&) {
        prompt().Message(kWriteError, MessageKind::Error);
        return false;
    }
    return true;
}

bool CBmpImage::Create(int width, int height, int bitsPerPixel, int xPelsPerMeter, int yPelsPerMeter,
                       const std::vector<uint8_t>& bits) {
    const int64_t h = height < 0 ? -static_cast<int64_t>(height) : height;
    // The height may be negative for top-down rows; only its size is checked.
    if (!supportedBits(bitsPerPixel) || width <= 0 || h == 0 || width > kMaxSide || h > kMaxSide) return false;
    const int64_t row = bitsPerPixel == 24 ? int64_t{width} * 4 : BmpRowLength(width, bitsPerPixel);
    // bits must hold exactly row × |height| bytes: width 5 at 8 bits needs 8 bytes a row, so 40
    // bytes for height 5.
    if (static_cast<int64_t>(bits.size()) != row * h) return false;
    // The palette survives Release, so SetPalette may be called before Create.
    std::vector<BmpQuad> palette = std::move(palette_);
    Release();
    info_.width = width;
    info_.height = height;
    info_.bitCount = static_cast<uint16_t>(bitsPerPixel);
    info_.xPelsPerMeter = xPelsPerMeter;
    info_.yPelsPerMeter = yPelsPerMeter;
    // sizeImage uses the padded file row, even for 24 bits, where the memory row is longer.
    info_.sizeImage = static_cast<uint32_t>(BmpRowLength(width, bitsPerPixel) * h);
    palette_ = std::move(palette);
    info_.clrUsed = bitsPerPixel == 24 ? 0 : static_cast<uint32_t>(palette_.size());
    bits_ = bits;
    rowLength_ = static_cast<int>(row);
    file_.offBits = 54 + 4 * static_cast<uint32_t>(palette_.size());
    file_.size = file_.offBits + info_.sizeImage;
    return true;
}

void CBmpImage::SetPalette(const std::vector<Colour>& colours) {
    palette_.clear();
    const size_t n = std::min<size_t>(colours.size(), kMaxPalette);
    for (size_t i = 0; i < n; ++i)
        palette_.push_back(BmpQuad{static_cast<uint8_t>(BlueOf(colours[i])), static_cast<uint8_t>(GreenOf(colours[i])),
                                   static_cast<uint8_t>(RedOf(colours[i])), 0});
    // clrUsed follows the palette only once an indexed image exists; Create sets it otherwise.
    if (!bits_.empty() && info_.bitCount != 24) info_.clrUsed = static_cast<uint32_t>(palette_.size());
}

Colour CBmpImage::PixelAt(int x, int y) const {
    if (IsEmpty() || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    // y counts from the top: in a bottom-up image of height 100, y = 0 reads stored row 99.
    const int fileRow = info_.height < 0 ? y : Height() - 1 - y;
    const uint8_t* row = bits_.data() + static_cast<size_t>(fileRow) * static_cast<size_t>(rowLength_);
    if (info_.bitCount == 24) return MakeRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
    int index = 0;
    switch (info_.bitCount) {
    // 1-bit rows hold the leftmost pixel in the highest bit; 4-bit rows hold even x in the high
    // nibble.
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF; break;
    default: index = row[x]; break;
    }
    // An index beyond the palette gives colour 0, like a point outside the image.
    if (index >= PaletteSize()) return 0;
    const BmpQuad& q = palette_[static_cast<size_t>(index)];
    return MakeRgb(q.red, q.green, q.blue);
}

RasterImage CBmpImage::ToRaster() const {
    RasterImage r;
    if (IsEmpty()) return r;
    r.width = Width();
    r.height = Height();
    // 24-bit pixels go through PixelAt, which already handles row order and the byte order in
    // memory.
    if (info_.bitCount == 24) {
        r.format = RasterImage::Format::Rgb24;
        r.pixels.resize(static_cast<size_t>(r.width) * 3 * static_cast<size_t>(r.height));
        size_t at = 0;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                const Colour c = PixelAt(x, y);
                r.pixels[at++] = static_cast<uint8_t>(RedOf(c));
                r.pixels[at++] = static_cast<uint8_t>(GreenOf(c));
                r.pixels[at++] = static_cast<uint8_t>(BlueOf(c));
            }
        }
        return r;
    }
    r.format = RasterImage::Format::Indexed8;
    // The palette is padded with zeros to 256 entries so every 8-bit index has an entry.
    r.palette.assign(256, 0);
    for (size_t i = 0; i < palette_.size(); ++i) r.palette[i] = MakeRgb(palette_[i].red, palette_[i].green, palette_[i].blue);
    r.pixels.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
    const int bits = info_.bitCount;
    for (int y = 0; y < r.height; ++y) {
        const int fileRow = info_.height < 0 ? y : r.height - 1 - y;
        const uint8_t* row = bits_.data() + static_cast<size_t>(fileRow) * static_cast<size_t>(rowLength_);
        uint8_t* out = r.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(r.width);
        for (int x = 0; x < r.width; ++x) {
            if (bits == 8) out[x] = row[x];
            else if (bits == 4) out[x] = static_cast<uint8_t>((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
            else out[x] = static_cast<uint8_t>((row[x / 8] >> (7 - x % 8)) & 1);
        }
    }
    return r;
}

bool CBmpImage::Display(Canvas& canvas, int x, int y) const {
    // Shows the image at its pixel size, converted to the canvas's logical units.
    return StretchDisplay(canvas, x, y, canvas.PixelsToLogicalX(Width()), canvas.PixelsToLogicalY(Height()));
}

bool CBmpImage::StretchDisplay(Canvas& canvas, int x, int y, int width, int height) const {
    if (IsEmpty()) return false;
    // With y up, the rectangle runs downwards from (x, y).
    canvas.DrawImage(ToRaster(), Rect{x, y, x + width, y - height});
    return true;
}
