/*
 * Wraps one image file behind the codec its extension selects. KindOf maps the extension to a
 * kind, and LoadFile records the path, name and extension before handing bmp files to a CBmpImage
 * made on first use. Drawing, creating, palette and raster operations all go to that same bmp
 * object. A prompt given through SetPrompt reaches the bmp object whether it already exists or is
 * made later in Bmp().
 */
#include "maps/image.h"

#include <algorithm>
#include <cctype>

#include "core/archive.h"
#include "platform/paths.h"

CImage::CImage() = default;
CImage::~CImage() = default;

void CImage::SetPrompt(Prompt& prompt) {
    prompt_ = &prompt;
    if (bmp_) bmp_->SetPrompt(prompt);
}

CBmpImage& CImage::Bmp() {
    if (!bmp_) {
        bmp_ = std::make_unique<CBmpImage>();
        if (prompt_) bmp_->SetPrompt(*prompt_);
    }
    return *bmp_;
}

// Takes the text after the last dot and keeps it in its original case for `extension`, then
// compares a lower-cased copy. "Map.TIF" gives extension "TIF" and kind kTif; a name without a dot
// gives an empty extension and kNone.
int CImage::KindOf(const std::string& fileName, std::string* extension) {
    const size_t dot = fileName.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    if (extension) *extension = ext;
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "tif") return kTif;
    if (ext == "pic") return kPic;
    if (ext == "bmp") return kBmp;
    return kNone;
}

bool CImage::LoadFile(const std::string& path) {
    m_strPath = path;
    m_strFile = baseName(path);
    m_nKind = KindOf(m_strFile, &m_strExt);
    // Cleared first, so tif, pic and unknown kinds all report false.
    m_bLoaded = false;
    switch (m_nKind) {
    case kBmp: m_bLoaded = Bmp().ReadFile(path); break;
    case kTif:
    case kPic: {
        // These codecs only take the file into memory; they never give an image.
        std::unique_ptr<OtherCodec>& codec = m_nKind == kTif ? tif_ : pic_;
        if (!codec) codec = std::make_unique<OtherCodec>();
        try {
            CArchive ar(path, CArchive::load);
            codec->bytes = ar.ReadBlock(static_cast<size_t>(std::min<uint64_t>(ar.GetFileLength(), 1u << 26)));
        } catch (const std::exception&) {
        }
        codec->bytes.clear();
        break;
    }
    default: break;
    }
    return m_bLoaded;
}

bool CImage::SaveFile(const std::string& path) {
    // Only bmp writes; it reports when there is no image to write.
    return Bmp().WriteFile(path);
}

// Draws only when the last load or create set the bmp kind and the bmp object exists; otherwise
// the result is false.
bool CImage::Display(Canvas& canvas, int x, int y) const {
    return m_nKind == kBmp && bmp_ && bmp_->Display(canvas, x, y);
}

bool CImage::StretchDisplay(Canvas& canvas, int x, int y, int width, int height) const {
    return m_nKind == kBmp && bmp_ && bmp_->StretchDisplay(canvas, x, y, width, height);
}

bool CImage::CreateImage(int width, int height, int bitsPerPixel, int xPelsPerMeter, int yPelsPerMeter,
                         const std::vector<uint8_t>& bits) {
    m_nKind = kBmp;
    return Bmp().Create(width, height, bitsPerPixel, xPelsPerMeter, yPelsPerMeter, bits);
}

void CImage::SetPalette(const std::vector<Colour>& colours) { Bmp().SetPalette(colours); }

void CImage::SetRasterOp(uint32_t code) { Bmp().SetRasterOp(code); }

void CImage::Release() {
    if (bmp_) bmp_->Release();
}
