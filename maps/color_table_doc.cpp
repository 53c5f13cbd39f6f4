/*
 * Builds colour tables of kTableSize entries from sorted control points (a number and a colour
 * each) by linear interpolation, and reads and writes them as binary files. CColorTableDoc holds
 * the points and the entry count; Expand turns them into the table. CElevColorDoc adds a height
 * unit, built-in default sets and the mapping between heights and numbers for sea-level or
 * flight-altitude colouring. GetPalette expands the table and, for flight altitude, shifts it by
 * the difference between a reference altitude and the current one. Loading reads into a temporary
 * document and copies its values only after the whole file has been checked.
 */
#include "maps/color_table_doc.h"

#include <algorithm>
#include <cmath>

#include "core/archive.h"
#include "core/file_reason.h"
#include "core/units.h"
#include "platform/paths.h"
#include "platform/string_table.h"

namespace {

constexpr int kStrSaveChanges = 1768;  // "Datei »%s« wurde verändert. ..."
constexpr const char* kIndexMessage = "nActIndex >= m_nFinalCnt!!";

struct DefaultRow {
    int number;
    int r, g, b;
};

constexpr DefaultRow kSeaDefault[8] = {{0, 0, 255, 255},    {1, 255, 255, 155}, {5, 210, 210, 40},
                                       {15, 0, 128, 0},     {30, 250, 140, 140}, {98, 170, 55, 0},
                                       {254, 94, 47, 0},    {255, 255, 255, 255}};
constexpr DefaultRow kSeaSecond[8] = {{0, 0, 255, 255},  {1, 255, 255, 155}, {10, 128, 255, 128},
                                      {24, 0, 206, 0},   {64, 255, 128, 64}, {128, 204, 66, 0},
                                      {254, 94, 47, 0},  {255, 255, 255, 255}};
constexpr DefaultRow kFlight[8] = {{0, 0, 255, 64},    {121, 204, 254, 129}, {124, 255, 255, 0},
                                   {126, 254, 121, 1}, {128, 255, 0, 0},     {160, 255, 0, 128},
                                   {192, 128, 64, 0},  {224, 31, 31, 31}};

int channel(Colour c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

}  // namespace

// ---- CColorTableDoc ---------------------------------------------------------------------------

CColorTableDoc::CColorTableDoc() { SetTitle(kDefaultTitle); }

// count points are spread evenly over the table as a grey ramp from white down: point i gets
// number i × kTableSize / count and grey 255 minus that number. A count of 0 or less leaves no
// points.
void CColorTableDoc::NewTable(int count) {
    RemoveAll();
    m_nFinalCnt = kTableSize;
    if (count <= 0) return;
    count = std::min(count, kTableSize);
    for (int i = 0; i < count; ++i) {
        const int number = i * kTableSize / count;
        const int grey = 255 - number;
        AddControlPoint(number, MakeRgb(grey, grey, grey));
    }
}

void CColorTableDoc::AddControlPoint(int number, Colour colour) {
    // The number is clamped to 0–255 and the colour keeps only its low three bytes. Points are
    // appended in call order, and Expand expects rising numbers.
    m_Points.push_back(ColorControlPoint{static_cast<int16_t>(std::clamp(number, 0, 255)), colour & 0xFFFFFFu, 0});
}

Colour CColorTableDoc::GetControlPoint(int i, int& number) const {
    if (i < 0 || i >= GetCount()) {
        number = 0;
        return 0;
    }
    number = m_Points[static_cast<size_t>(i)].number;
    return m_Points[static_cast<size_t>(i)].colour;
}

std::vector<Colour> CColorTableDoc::Expand(int& count) const {
    const int size = std::clamp<int>(m_nFinalCnt, 0, kTableSize);
    count = size;
    // Entries below the first point's number keep the first colour.
    std::vector<Colour> table(static_cast<size_t>(size), m_Points.empty() ? 0 : m_Points.front().colour);
    if (m_Points.empty()) return table;
    bool outside = false;
    for (size_t j = 0; j + 1 < m_Points.size(); ++j) {
        const ColorControlPoint& p = m_Points[j];
        const ColorControlPoint& q = m_Points[j + 1];
        // Equal or falling numbers span no entry, so nothing is divided by zero.
        const int span = q.number - p.number;
        // Each channel runs linearly from p to q and is truncated: a channel going from 0 at
        // number 0 to 100 at number 4 gives 25 at 1 and 50 at 2. With falling numbers, a later
        // pair can overwrite entries that an earlier pair set.
        for (int k = p.number; k < q.number; ++k) {
            if (k >= size) {
                outside = true;
                continue;
            }
            Colour c = 0;
            for (int shift : {0, 8, 16}) {
                const double from = channel(p.colour, shift);
                const double step = (channel(q.colour, shift) - from) / span;
                const int value = static_cast<int>(std::trunc(from + step * (k - p.number)));
                c |= static_cast<Colour>(std::clamp(value, 0, 255)) << shift;
            }
            table[static_cast<size_t>(k)] = c;
        }
    }
    const ColorControlPoint& last = m_Points.back();
    // From the last point's number to the end of the table, every entry takes the last colour.
    for (int k = std::max<int>(last.number, 0); k < size; ++k) table[static_cast<size_t>(k)] = last.colour;
    if (outside) GetPrompt().Message(kIndexMessage, MessageKind::Warning);
    return table;
}

void CColorTableDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteI16(m_nFinalCnt);
        ar.WriteI16(static_cast<int16_t>(m_Points.size()));
        for (const ColorControlPoint& p : m_Points) {
            ar.WriteI16(p.number);
            ar.WriteU8(static_cast<uint8_t>(BlueOf(p.colour)));
            ar.WriteU8(static_cast<uint8_t>(GreenOf(p.colour)));
            ar.WriteU8(static_cast<uint8_t>(RedOf(p.colour)));
            ar.WriteU8(p.reserved);
        }
        return;
    }
    // Each point takes 6 bytes after the two counts: number, blue, green, red and the reserved
    // byte. The points are read into a local vector first, so a throw partway through leaves the
    // members unchanged.
    const int16_t size = ar.ReadI16();
    if (size < 1 || size > kTableSize) throw ArchiveError(ArchiveError::Cause::BadFormat, "colour table size");
    const int16_t count = ar.ReadI16();
    if (count < 0) throw ArchiveError(ArchiveError::Cause::BadLength, "negative control point count");
    ar.CheckCount(count, 6, "control points");
    std::vector<ColorControlPoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ColorControlPoint p;
        p.number = ar.ReadI16();
        if (p.number < 0 || p.number > 255) throw ArchiveError(ArchiveError::Cause::BadFormat, "colour number");
        const uint8_t b = ar.ReadU8();
        const uint8_t g = ar.ReadU8();
        const uint8_t r = ar.ReadU8();
        p.reserved = ar.ReadU8();
        p.colour = MakeRgb(r, g, b);
        points.push_back(p);
    }
    m_nFinalCnt = size;
    m_Points = std::move(points);
}

// ---- CElevColorDoc ----------------------------------------------------------------------------

CElevColorDoc::CElevColorDoc(int kind) : m_nKind(kind == kFlightAltitude ? kFlightAltitude : kSeaLevel), m_nUnit(DIM_FEET) {
    SetDefaults();
}

std::vector<ColorControlPoint> CElevColorDoc::DefaultPoints(int kind, bool defaultSet) {
    const DefaultRow* rows = kind == kFlightAltitude ? kFlight : (defaultSet ? kSeaDefault : kSeaSecond);
    std::vector<ColorControlPoint> points;
    for (int i = 0; i < 8; ++i)
        points.push_back(ColorControlPoint{static_cast<int16_t>(rows[i].number), MakeRgb(rows[i].r, rows[i].g, rows[i].b), 0});
    return points;
}

void CElevColorDoc::SetDefaults() {
    m_nFinalCnt = kTableSize;
    m_Points = DefaultPoints(m_nKind, m_bDefaultSet != 0);
}

int CElevColorDoc::NumberToHeight(int n) const {
    // Flight: 8000 m over 256 numbers, so 128 is 4000 m. Sea: number 1 is 0 m and 255 is 8000 m;
    // number 0 gives -31, since integer division truncates toward zero.
    if (m_nKind == kFlightAltitude) return n * 8000 / 256;
    return (n * 8000 - 8000) / 254;
}

int CElevColorDoc::HeightToNumber(double metres) const {
    if (std::isnan(metres)) metres = 0;
    if (m_nKind == kFlightAltitude) {
        // The clamp to ±1e6 keeps the later conversion to int in range; negative heights end at
        // number 0.
        const double n = std::trunc(std::clamp(metres, -1e6, 1e6) * 256 / 8000);
        return static_cast<int>(std::clamp(n, 0.0, 255.0));
    }
    // Sea heights are clamped to 0 or more, so the lowest result is 1 and number 0 is never
    // returned; 8000 m and above give 255.
    const double n = std::trunc(std::clamp(metres, 0.0, 1e6) * 254 / 8000) + 1;
    return static_cast<int>(std::min(n, 255.0));
}

std::vector<Colour> CElevColorDoc::GetPalette(int& count, double flightAltitude) const {
    std::vector<Colour> table = Expand(count);
    if (m_nKind != kFlightAltitude || table.empty() || !std::isfinite(flightAltitude)) return table;
    const int n = static_cast<int>(table.size());
    // A flight altitude above the reference gives a negative shift, so entry k takes the colour of
    // a lower entry: with shift -2, entry 5 takes entry 3, and entries 0 and 1 take entry 0.
    // Positions past either end repeat the end colour.
    const int shift = HeightToNumber(kReferenceAltitude) - HeightToNumber(flightAltitude);
    std::vector<Colour> shifted(table.size());
    for (int k = 0; k < n; ++k) {
        const int from = k + shift;
        shifted[static_cast<size_t>(k)] = from >= n ? table.back() : from < 0 ? table.front() : table[static_cast<size_t>(from)];
    }
    return shifted;
}

void CElevColorDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteI16(m_nUnit);
        CColorTableDoc::Serialize(ar);
        return;
    }
    // The file has no signature of its own: a valid unit code and nothing
    // after the last control point tell a colour table from other data.
    const int16_t unit = ar.ReadI16();
    // The unit is checked before the table, but it is stored only after the table and the
    // end-of-data check have passed.
    if (*UnitCodeName(unit) == '\0') throw ArchiveError(ArchiveError::Cause::BadFormat, "unit code");
    CColorTableDoc::Serialize(ar);
    // The base Serialize has already replaced the count and the points by now, so a throw here
    // leaves them changed; OnOpenDocument therefore reads into a temporary.
    if (ar.BytesLeft() != 0) throw ArchiveError(ArchiveError::Cause::BadFormat, "data after the colour table");
    m_nUnit = unit;
}

bool CElevColorDoc::OnOpenDocument(const std::string& path) {
    // Path, flag and disk state are set before reading, so they stay set even when the open fails.
    SetPathName(path);
    SetModifiedFlag(false);
    NoteDiskState(path);
    try {
        CArchive ar(path, CArchive::load);
        CElevColorDoc read(m_nKind);
        read.Serialize(ar);
        m_nUnit = read.m_nUnit;
        m_nFinalCnt = read.m_nFinalCnt;
        m_Points = read.m_Points;
    } catch (const FileError& e) {
        // A missing file returns false with no message; every other failure is reported.
        if (ProblemOf(e) == FileProblem::Missing) return false;
        GetPrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    } catch (const std::exception& e) {
        GetPrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    }
    UpdateAllViews();
    return true;
}

bool CElevColorDoc::OnSaveDocument(const std::string& path) {
    // The lock is held until the function returns, so it covers the write and the Close.
    const std::optional<FileLock> lock = LockForSave(*this, path);
    if (!lock) return false;
    try {
        CArchive ar(path, CArchive::store);
        Serialize(ar);
        // Close runs inside the try, so an error raised while the data is flushed is reported like
        // any other write error.
        ar.Close();
    } catch (const std::exception& e) {
        GetPrompt().Message(SaveErrorText(baseName(path), e), MessageKind::Error);
        return false;
    }
    NoteDiskState(path);
    SetModifiedFlag(false);
    SignalSaved();
    return true;
}

bool CElevColorDoc::SaveModified() {
    if (!IsModified()) return true;
    // Any answer other than Yes throws the changes away and lets the caller go on. Yes saves under
    // the current path, and a failed save returns false.
    if (GetPrompt().AskYesNo(FormatStr(kStrSaveChanges, baseName(GetPathName()).c_str())) != Answer::Yes) {
        SetModifiedFlag(false);
        return true;
    }
    return OnSaveDocument(GetPathName());
}
