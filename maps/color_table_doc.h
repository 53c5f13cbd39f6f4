#pragma once
// Elevation colour tables: a few control points (colour number 0..255 and a
// colour) expanded by linear interpolation into the 256 palette entries of the
// relief image. Two tables exist: colours relative to sea level and colours
// relative to the flight altitude.
//
// File ".ctb" (little-endian): int16 unit; int16 table size; int16 number of
// control points; per point int16 colour number and the colour as the bytes
// blue, green, red and a reserved byte (zero). In memory colours are
// 0x00BBGGRR like everywhere else in the program.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/document.h"

class CArchive;

struct ColorControlPoint {
    int16_t number = 0;
    Colour colour = 0;
    uint8_t reserved = 0;  // the fourth colour byte of the file, kept as read
    bool operator==(const ColorControlPoint&) const = default;
};

class CColorTableDoc : public CDocument {
public:
    static constexpr int kTableSize = 256;
    static constexpr const char* kDefaultTitle = "KeinName.ctb";

    CColorTableDoc();

    // A new table of `count` grey points: number i*256/count, grey level
    // 255 - number (white at number 0).
    void NewTable(int count);

    void AddControlPoint(int number, Colour colour);
    // The colour of point `i` and its number; black and number 0 when there
    // is no such point.
    Colour GetControlPoint(int i, int& number) const;
    int GetCount() const { return static_cast<int>(m_Points.size()); }
    void RemoveAll() { m_Points.clear(); }
    const std::vector<ColorControlPoint>& Points() const { return m_Points; }

    // The full table of `m_nFinalCnt` entries. Entries below the first
    // control point take its colour; between two consecutive points each
    // channel is interpolated linearly; from the last point on the last
    // colour holds. An empty table is black. Interpolated entries at or
    // beyond the table size are skipped, with one message per expansion.
    std::vector<Colour> Expand(int& count) const;

    // The table body (size, points) as stored after the unit in the file.
    void Serialize(CArchive& ar);

    int16_t m_nFinalCnt = kTableSize;

protected:
    std::vector<ColorControlPoint> m_Points;
};

class CElevColorDoc : public CColorTableDoc {
public:
    enum Kind { kSeaLevel = 1, kFlightAltitude = 2 };
    static constexpr int kReferenceAltitude = 4000;  // metres; colour number 128 of the flight table

    explicit CElevColorDoc(int kind = kSeaLevel);

    int GetKind() const { return m_nKind; }
    int16_t GetUnit() const { return m_nUnit; }
    void SetUnit(int16_t unit) { m_nUnit = unit; }

    // The eight default control points of the table's kind (the unit stays).
    void SetDefaults();
    static std::vector<ColorControlPoint> DefaultPoints(int kind, bool defaultSet = true);

    // Dialog 137 is opened by the user interface (maps/ui/elev_color_dialog.h).

    // The 256 palette entries of the relief image. The flight-altitude table
    // is shifted so that the colour of the reference altitude lands on
    // `flightAltitude` (metres); the sea-level table ignores it.
    std::vector<Colour> GetPalette(int& count, double flightAltitude) const;

    // Height in metres of colour number `n` and back, by the table's kind.
    int NumberToHeight(int n) const;
    int HeightToNumber(double metres) const;

    // The whole file.
    void Serialize(CArchive& ar);

    // Reads the file; false (after a message, the table left at its
    // defaults) when it is damaged, false without a message when it is
    // missing.
    bool OnOpenDocument(const std::string& path);
    // Writes the file atomically; false after a message when that fails.
    bool OnSaveDocument(const std::string& path);
    // Closing: a modified table asks whether to save it (Yes saves, No
    // discards). False only when a wanted save failed.
    bool SaveModified();

    int16_t m_bDefaultSet = 1;

private:
    int m_nKind;
    int16_t m_nUnit;
};
