/*
 * Keeps a track as a vector of fixed-size point records and reads it from and writes it to binary
 * .trk files. The header text tells version 1 from version 2, and three little-endian units follow
 * at offsets 14, 16 and 18. Version 1 records are converted on load and, when opened through
 * OnOpenDocument, saved straight back as version 2. m_nVisible limits PointCount to a leading part
 * of the points, while the point accessors, Store and the menu checks use the total.
 * DeleteContents clears title and path, so Load and PrepareDownload save and restore the title
 * themselves.
 */
#include "tracks/track_doc.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "core/archive.h"
#include "core/file_reason.h"
#include "core/units.h"
#include "platform/encoding.h"
#include "platform/file_lock.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/rounding.h"
#include "platform/string_table.h"

namespace {

constexpr const char* kExtension = ".trk";

std::string withExtension(const std::string& path) {
    return fileExtension(path).empty() ? path + kExtension : path;
}

// Little-endian: bytes 0x34, 0x12 give 0x1234, and 0xFF, 0xFF give -1.
int16_t readI16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

}  // namespace

// Starts from the same defaults that DeleteContents sets.
CTrackDoc::CTrackDoc() {
    DeleteContents();
}

// ---- points ------------------------------------------------------------------------------------

int CTrackDoc::PointCount() const {
    // -1, or a value at or above the total, means all points. Example: with 500 points, 120
    // visible gives 120, and 600 gives 500.
    const int all = TotalPointCount();
    return m_nVisible >= 0 && m_nVisible < all ? m_nVisible : all;
}

// The bounds are checked against all points, not only the visible ones.
bool CTrackDoc::GetPoint(int index, CTrackPoint& point) const {
    if (index < 0 || index >= TotalPointCount()) return false;
    point = m_Points[static_cast<size_t>(index)];
    return true;
}

// Neither this nor ReplacePoint or DeletePoint sets the modified flag.
void CTrackDoc::AppendPoint(const CTrackPoint& point) {
    m_Points.push_back(point);
}

bool CTrackDoc::ReplacePoint(int index, const CTrackPoint& point) {
    if (index < 0 || index >= TotalPointCount()) return false;
    m_Points[static_cast<size_t>(index)] = point;
    return true;
}

// Erasing moves every later point down by one index.
bool CTrackDoc::DeletePoint(int index) {
    if (index < 0 || index >= TotalPointCount()) return false;
    m_Points.erase(m_Points.begin() + index);
    return true;
}

void CTrackDoc::SetUnits(int16_t altitudeUnit, int16_t speedUnit, int16_t distanceUnit) {
    m_nAltitudeUnit = altitudeUnit;
    m_nSpeedUnit = speedUnit;
    m_nDistanceUnit = distanceUnit;
}

// Converts to the track's altitude unit, rounds with floorHalf and clamps the result into the
// int32_t range.
int32_t CTrackDoc::ToTrackAltitude(double value, int unit) const {
    return clampTo<int32_t>(floorHalf(ConvertLength(value, unit, m_nAltitudeUnit)));
}

void CTrackDoc::SetNameAndPath(const std::string& name) {
    SetPathName(programDir() + name + kExtension);
    SetTitle(name);
}

// The title has the YYYYMMDD form that TrackDateFromTitle reads, so a GPX export of such a track
// gets times.
void CTrackDoc::SetNameFromDate(int64_t secondsSince1970) {
    const std::tm t = UtcFromSeconds(secondsSince1970);
    SetNameAndPath(strFormat("%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday));
}

// The first 8 bytes of a record are its position. A point is dropped when it has no position, or
// when its position bytes equal those of a following point that has a position. Example: A, A, B
// keeps the second A and B. The modified flag is set only when something was removed.
void CTrackDoc::RemoveInvalidPoints() {
    std::vector<CTrackPoint> kept;
    kept.reserve(m_Points.size());
    for (size_t i = 0; i < m_Points.size(); ++i) {
        const CTrackPoint& p = m_Points[i];
        const auto pos = p.GetPosition();
        if (!pos) continue;
        // Of a run of points at one position the last one stays.
        if (i + 1 < m_Points.size()) {
            const auto next = m_Points[i + 1].GetPosition();
            if (next && std::memcmp(p.Bytes().data(), m_Points[i + 1].Bytes().data(), 8) == 0) continue;
        }
        kept.push_back(p);
    }
    if (kept.size() != m_Points.size()) SetModifiedFlag(true);
    m_Points = std::move(kept);
}

// Walks back from the last visible point, adding up the time steps and adding a day to any
// negative step, which crosses midnight. Example: points 60 s apart with minutes = 5 (limit 300):
// 360 s is first exceeded at index count − 7, which is returned. When the limit is never exceeded,
// or there are fewer than two points, the result is 0.
int CTrackDoc::StartIndexOfLastMinutes(int minutes) const {
    const int count = PointCount();
    const long limit = static_cast<long>(minutes) * 60;
    long covered = 0;
    for (int i = count - 2; i >= 0; --i) {
        long step = m_Points[static_cast<size_t>(i + 1)].SecondsOfDay() - m_Points[static_cast<size_t>(i)].SecondsOfDay();
        if (step < 0) step += 86400;
        covered += step;
        if (covered > limit) return i;
    }
    return 0;
}

// Defaults: the version 2 header text, distance in metres, altitude in feet, speed in knots, the
// point memory released, all points visible, no trace, no path, the default title and unmodified.
void CTrackDoc::DeleteContents() {
    m_strHeader = LoadStr(kStrTrackVersion2);
    m_nDistanceUnit = DIM_METER;
    m_nAltitudeUnit = DIM_FEET;
    m_nSpeedUnit = DIM_KT;
    m_Points.clear();
    m_Points.shrink_to_fit();
    m_bConverted = false;
    m_nVisible = -1;
    m_bTrace = false;
    SetPathName(std::string());
    SetTitle(LoadStr(kStrTrackNoName));
    SetModifiedFlag(false);
}

// ---- file --------------------------------------------------------------------------------------

CTrackDoc::ReadResult CTrackDoc::Load(CArchive& ar, bool askConvert) {
    // DeleteContents clears title and path, so both are saved here and restored afterwards.
    const std::string title = GetTitle();
    const std::string path = GetPathName();
    DeleteContents();
    SetPathName(path);
    SetTitle(title);

    uint8_t header[kHeaderSize];
    ar.ReadRaw(header, kHeaderSize);
    // The header text ends at the first NUL or at kHeaderTextSize. It is read as Windows-1252 and
    // compared with the two version strings in UTF-8.
    const std::string text = toUtf8(std::string(reinterpret_cast<const char*>(header),
                                                strnlen(reinterpret_cast<const char*>(header), kHeaderTextSize)),
                                    CodePage::Windows1252);
    const bool version2 = text == LoadStr(kStrTrackVersion2);
    const bool version1 = text == LoadStr(kStrTrackVersion1);
    if (!version1 && !version2) {
        // Any other header has no known record size: such a file is refused.
        GetPrompt().Message(LoadStr(kStrTrackNotRead), MessageKind::Error);
        return ReadResult::NotATrack;
    }
    // A version 1 file is converted only when the user answers Yes. When askConvert is false, it
    // is converted without asking.
    if (version1 && askConvert &&
        GetPrompt().AskYesNo(FormatStr(kStrTrackOldFormat, GetTitle().c_str())) != Answer::Yes) {
        GetPrompt().Message(LoadStr(kStrTrackNotRead), MessageKind::Error);
        return ReadResult::Declined;
    }

    // These header offsets mirror the ones Store writes.
    const int16_t distanceUnit = readI16(header + 14);
    const int16_t altitudeUnit = readI16(header + 16);
    const int16_t speedUnit = readI16(header + 18);
    const size_t recordSize = version2 ? CTrackPoint::kSize : kVersion1RecordSize;
    const uint64_t left = ar.BytesLeft();
    // Only whole records become points: a remainder of 2.5 records gives two points, and the half
    // record is read and discarded.
    const size_t count = static_cast<size_t>(left / recordSize);
    std::vector<uint8_t> records = ar.ReadBlock(count * recordSize);
    // Bytes after the last whole record are not part of any point.
    ar.ReadBlock(static_cast<size_t>(left - count * recordSize));

    // For version 1, ConvertVersion1 then sets the distance unit to metres.
    SetUnits(altitudeUnit, speedUnit, distanceUnit);
    if (version2) {
        m_Points.resize(count);
        for (size_t i = 0; i < count; ++i) m_Points[i] = CTrackPoint::FromBytes(&records[i * CTrackPoint::kSize]);
    } else {
        ConvertVersion1(records, count);
        m_bConverted = true;
    }
    return ReadResult::Read;
}

// Each point starts from the bytes of a default CTrackPoint. The version 1 position (bytes 0–7)
// and time (bytes 12–15) are copied to offsets 0 and 20, and the altitude and speed are read from
// offsets 8 and 10.
void CTrackDoc::ConvertVersion1(const std::vector<uint8_t>& records, size_t count) {
    m_nDistanceUnit = DIM_METER;
    m_Points.resize(count);
    double sumNm = 0.0;
    std::optional<CLatLon> previous;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = &records[i * kVersion1RecordSize];
        CTrackPoint p;
        uint8_t bytes[CTrackPoint::kSize];
        std::memcpy(bytes, p.Bytes().data(), CTrackPoint::kSize);
        std::memcpy(bytes, r, 8);          // position
        std::memcpy(bytes + 20, r + 12, 4);  // time
        p = CTrackPoint::FromBytes(bytes);
        const int16_t altitude = readI16(r + 8);
        const int16_t speed = readI16(r + 10);
        p.SetAltitude(altitude, altitude != CTrackPoint::kNoAltitude);
        // The speed is divided by ten with rounding: 127 gives 13 and 124 gives 12.
        if (speed != CTrackPoint::kNoSpeed) p.SetSpeed((speed + 5) / 10);
        // The flown distance: the running sum of the legs between points
        // with a position (a point without one adds nothing).
        const auto position = p.GetPosition();
        if (position && previous) sumNm += previous->GreatCircle(*position).distance;
        if (position) previous = position;
        // The summed NM are converted to metres and truncated to an integer.
        p.SetDistance(i == 0 ? 0 : static_cast<int32_t>(ConvertLength(sumNm, DIM_NM, DIM_METER)));
        m_Points[i] = p;
    }
}

// The header is zero-filled, and the text is cut to kHeaderTextSize − 1 bytes, so a NUL always
// ends it, as Load expects.
void CTrackDoc::Store(CArchive& ar) const {
    uint8_t header[kHeaderSize] = {};
    const std::string text = fromUtf8(LoadStr(kStrTrackVersion2), CodePage::Windows1252);
    std::memcpy(header, text.data(), std::min(text.size(), kHeaderTextSize - 1));
    const int16_t units[3] = {m_nDistanceUnit, m_nAltitudeUnit, m_nSpeedUnit};
    for (int i = 0; i < 3; ++i) {
        // Each unit is written low byte first, which readI16 reads back.
        header[14 + 2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        header[15 + 2 * i] = static_cast<uint8_t>((units[i] >> 8) & 0xFF);
    }
    ar.WriteRaw(header, kHeaderSize);
    // Every point is written, also while only part of them is shown.
    if (!m_Points.empty()) ar.WriteRaw(m_Points.data(), m_Points.size() * CTrackPoint::kSize);
    static_assert(sizeof(CTrackPoint) == CTrackPoint::kSize, "points are stored as their records");
}

// NoteDiskState records the file before it is read. Any exception while reading is reported, and
// the document is reset to empty with no path.
bool CTrackDoc::OnOpenDocument(const std::string& path) {
    DeleteContents();
    SetPathName(path);
    ReadResult result = ReadResult::Read;
    NoteDiskState(path);
    try {
        CArchive ar(path, CArchive::load);
        result = Load(ar, true);
        ar.Close();
    } catch (const std::exception& e) {
        GetPrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        DeleteContents();
        return false;
    }
    if (result != ReadResult::Read) {
        // An empty track under no path: the file that was not read is never
        // replaced by a save of the empty track.
        const std::string title = GetTitle();
        DeleteContents();
        SetTitle(title);
        UpdateAllViews();
        return false;
    }
    SetModifiedFlag(false);
    if (m_bConverted) {
        // A failed save was reported and leaves the track modified.
        if (OnSaveDocument(path)) {
            if (m_onConverted) m_onConverted(*this);
        } else {
            SetModifiedFlag(true);
        }
        // Cleared either way, so a reload does not save again.
        m_bConverted = false;
    }
    UpdateAllViews();
    return true;
}

// Without the file lock nothing is written and false is returned.
bool CTrackDoc::OnSaveDocument(const std::string& path) {
    const std::optional<FileLock> lock = LockForSave(*this, path);
    if (!lock) return false;
    if (!StoreDocumentFile(*this, path, [this](CArchive& ar) { Store(ar); })) return false;
    m_bConverted = false;
    SignalSaved();
    return true;
}

// ---- menu commands -------------------------------------------------------------------------------

void CTrackDoc::NewCommand() {
    // A save is offered only when the track is modified and holds more than one point. The track
    // is cleared whether the user saved, declined or cancelled.
    if (IsModified() && TotalPointCount() > 1) SaveAsCommand(true);
    DeleteContents();
    UpdateAllViews();
}

// The dialog starts in the folder of the current file, or in the program folder when there is
// none.
bool CTrackDoc::OpenCommand() {
    const std::string start = GetPathName().empty() ? programDir() : dirPart(GetPathName());
    const auto chosen = GetPrompt().ChooseOpenFile("Öffnen", start, FileFilter{kFileFilter, kFilePattern});
    if (!chosen || chosen->empty()) return false;
    return OnOpenDocument(*chosen);
}

// With `ask`, a No answer returns before any dialog. The path is set only after the save
// succeeded, so a failed save leaves the old path in place.
bool CTrackDoc::SaveAsCommand(bool ask) {
    if (ask && GetPrompt().AskYesNo(FormatStr(kStrTrackChanged, GetTitle().c_str())) != Answer::Yes) return false;
    const std::string dir = GetPathName().empty() ? programDir() : dirPart(GetPathName());
    const auto chosen =
        GetPrompt().ChooseSaveFile("Speichern unter", withExtension(dir + GetTitle()), FileFilter{kFileFilter, kFilePattern});
    if (!chosen || chosen->empty()) return false;
    const std::string path = withExtension(*chosen);
    if (!OnSaveDocument(path)) return false;
    SetPathName(path);
    UpdateAllViews();
    return true;
}

// The old track may be saved first. The title is kept, and tracing is requested when the title
// begins with the test-GPS string; rfind(…, 0) == 0 is a prefix test.
void CTrackDoc::PrepareDownload() {
    if (TotalPointCount() > 1 && IsModified()) SaveAsCommand(true);
    const std::string title = GetTitle();
    DeleteContents();
    SetTitle(title);
    SetTraceRequest(title.rfind(LoadStr(kStrTestGps), 0) == 0);
}
