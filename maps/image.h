#pragma once
// An image file of the maps and the flight plan form. The codec is chosen by
// the file's extension: "bmp" reads and draws; "tif" and "pic" files are read
// into memory but never give an image; any other extension fails at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maps/bmp_image.h"
#include "platform/canvas.h"
#include "platform/prompt.h"

class CImage {
public:
    enum Kind { kTif = 0, kPic = 1, kBmp = 2, kNone = 3 };

    CImage();
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    void SetPrompt(Prompt& prompt);

    bool LoadFile(const std::string& path);
    bool SaveFile(const std::string& path);
    bool Display(Canvas& canvas, int x, int y) const;
    bool StretchDisplay(Canvas& canvas, int x, int y, int width, int height) const;
    bool CreateImage(int width, int height, int bitsPerPixel, int xPelsPerMeter, int yPelsPerMeter,
                     const std::vector<uint8_t>& bits);
    void SetPalette(const std::vector<Colour>& colours);
    void SetRasterOp(uint32_t code);
    void SetPath(const std::string& path) { m_strPath = path; }
    const std::string& GetPath() const { return m_strPath; }
    void Release();

    int GetKind() const { return m_nKind; }
    const std::string& GetFileName() const { return m_strFile; }
    const std::string& GetExtension() const { return m_strExt; }
    bool LastLoadResult() const { return m_bLoaded; }
    // The bmp codec (made on first use).
    CBmpImage& Bmp();
    const CBmpImage* BmpIfAny() const { return bmp_.get(); }

    // The kind of a file name by its extension, without regard to case.
    static int KindOf(const std::string& fileName, std::string* extension = nullptr);

private:
    struct OtherCodec {
        std::vector<uint8_t> bytes;
    };

    Prompt* prompt_ = nullptr;
    std::string m_strPath;
    std::string m_strFile;
    std::string m_strExt;
    int m_nKind = kNone;
    bool m_bLoaded = false;
    std::unique_ptr<OtherCodec> tif_;
    std::unique_ptr<OtherCodec> pic_;
    std::unique_ptr<CBmpImage> bmp_;
};
