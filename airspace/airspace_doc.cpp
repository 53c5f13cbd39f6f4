/*
 * Keeps an airspace region as two documents: the airspace records of one file and, in a nested
 * document, the boundary segments of a companion file, each kept sorted by identifier. Open reads
 * both files and rebuilds the boxes when the header flag does not mark them valid. Saving writes
 * the records file first and then the segments file, with both files locked and a file that failed
 * to load kept aside. A lazily built cache holds box copies, a one-degree grid over them and
 * per-record boundaries. Version counters in both documents tell the cache when it is stale, so
 * any change must call Touch or invalidateCache.
 */
#include "airspace/airspace_doc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "airspace/airspace_strings.h"
#include "core/archive.h"
#include "core/file_reason.h"
#include "core/latlon.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"

namespace {

// Every add refuses to go past this count, and saveFiles refuses to write more, so the 16-bit
// count in the header always stays non-negative.
constexpr int kMaxRecords = 32767;  // the header counts in 16 bits

// Writes the same header layout that readHeader reads: the magic field, flags, the spare byte, the
// selected index and the record count. The caller must already have checked the count against
// kMaxRecords, because the count is cast to int16_t here.
void writeHeader(CArchive& ar, int magicId, const AirspaceFileHeader& h, size_t count) {
    // Zero-filled, and strncpy copies at most kMagicSize - 1 characters, so the field written to
    // the file always ends in a zero byte.
    char magic[AirspaceFileHeader::kMagicSize] = {};
    std::strncpy(magic, LoadStr(magicId), sizeof magic - 1);
    ar.WriteRaw(magic, sizeof magic);
    ar.WriteU8(h.flags);
    ar.WriteU8(h.spare);
    ar.WriteI16(h.selected);
    ar.WriteI16(static_cast<int16_t>(count));
}

AirspaceFileHeader readHeader(CArchive& ar, int magicId, size_t recordSize, uint64_t bytesBeforeRecords) {
    // One byte larger than the field and zero-filled, so strcmp stops inside the buffer even when
    // the 14 bytes read from the file hold no terminator.
    char magic[AirspaceFileHeader::kMagicSize + 1] = {};
    ar.ReadRaw(magic, AirspaceFileHeader::kMagicSize);
    if (std::strcmp(magic, LoadStr(magicId)) != 0)
        throw ArchiveError(ArchiveError::Cause::BadFormat, "unknown airspace file header");
    AirspaceFileHeader h;
    h.flags = ar.ReadU8();
    h.spare = ar.ReadU8();
    h.selected = ar.ReadI16();
    h.count = ar.ReadI16();
    // Rejected here because a negative count would become a huge size_t in the callers' resize.
    if (h.count < 0) throw ArchiveError(ArchiveError::Cause::BadLength, "negative record count");
    // Checking this first keeps the subtraction below from wrapping around. For the records file,
    // 32 bytes of region box come before the records.
    if (ar.BytesLeft() < bytesBeforeRecords)
        throw ArchiveError(ArchiveError::Cause::EndOfFile, "airspace file too short");
    // The count is checked against what the file still holds after the
    // fields that precede the records.
    if (static_cast<uint64_t>(h.count) * recordSize > ar.BytesLeft() - bytesBeforeRecords)
        throw ArchiveError(ArchiveError::Cause::BadLength, "record count beyond the end of the file");
    return h;
}

// True when two longitudes lie on opposite sides of zero and are more than 180 degrees apart,
// which means the shorter link between them crosses 180. Example: 170 and -170 give 340, so the
// result is true; 10 and -10 give 20, so it is false.
bool datelinePair(double lonA, double lonB) {
    return ((lonA < 0) != (lonB < 0)) && std::fabs(lonA) + std::fabs(lonB) > 180.0;
}

}  // namespace

// ---- CAirspaceSegmentDoc --------------------------------------------------------------------

bool CAirspaceSegmentDoc::GetSegment(int index, CAirspaceSegment& segment) const {
    if (index < 0 || index >= GetCount()) return false;
    segment = m_Segments[static_cast<size_t>(index)];
    return true;
}

// The guard runs before the insert, so the returned position is at most 32766 and fits in int16_t.
int16_t CAirspaceSegmentDoc::AddSegment(const CAirspaceSegment& segment) {
    if (GetCount() >= kMaxRecords) return -1;
    // upper_bound places a segment after any equal identifier and number, so equal keys keep the
    // order in which they were added.
    const auto it = std::upper_bound(m_Segments.begin(), m_Segments.end(), segment,
                                     [](const CAirspaceSegment& a, const CAirspaceSegment& b) {
                                         const int c = CompareIdent(a.m_szIdent, b.m_szIdent);
                                         return c != 0 ? c < 0 : a.m_lNumber < b.m_lNumber;
                                     });
    const auto pos = m_Segments.insert(it, segment);
    Touch();
    return static_cast<int16_t>(pos - m_Segments.begin());
}

bool CAirspaceSegmentDoc::DeleteSegment(int index) {
    if (index < 0 || index >= GetCount()) return false;
    m_Segments.erase(m_Segments.begin() + index);
    Touch();
    return true;
}

// Stops at the first index that source does not hold. A segment refused because the list is full
// is skipped, but the loop goes on, so the return value can be lower than count.
int CAirspaceSegmentDoc::CopySegments(const std::string& ident, int first, int count,
                                      const CAirspaceSegmentDoc& source) {
    int copied = 0;
    for (int i = first; i < first + count; ++i) {
        CAirspaceSegment s;
        if (!source.GetSegment(i, s)) break;
        s.m_szIdent = ident;
        if (AddSegment(s) >= 0) ++copied;
    }
    return copied;
}

// A lower_bound on the identifier alone, followed by a linear walk over the equal run. This relies
// on the list being sorted by CompareIdent, as AddSegment keeps it. When nothing matches, count is
// 0 and the result is -1.
int CAirspaceSegmentDoc::FindFirst(const std::string& ident, int& count) const {
    const auto lo = std::lower_bound(m_Segments.begin(), m_Segments.end(), ident,
                                     [](const CAirspaceSegment& s, const std::string& key) {
                                         return CompareIdent(s.m_szIdent, key) < 0;
                                     });
    auto hi = lo;
    while (hi != m_Segments.end() && CompareIdent(hi->m_szIdent, ident) == 0) ++hi;
    count = static_cast<int>(hi - lo);
    return count > 0 ? static_cast<int>(lo - m_Segments.begin()) : -1;
}

void CAirspaceSegmentDoc::CopyDataFrom(const CAirspaceSegmentDoc& other) {
    m_Segments = other.m_Segments;
    m_Header = other.m_Header;
    Touch();
}

// A load replaces the list and bumps the version without marking the document modified, because
// reading is not a change. A store leaves both the version and the list untouched.
void CAirspaceSegmentDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        writeHeader(ar, kStrSegMagic, m_Header, m_Segments.size());
        for (auto& s : m_Segments) s.Serialize(ar);
        return;
    }
    m_Segments.clear();
    m_Header = readHeader(ar, kStrSegMagic, CAirspaceSegment::kRecordSize, 0);
    m_Segments.resize(static_cast<size_t>(m_Header.count));
    for (auto& s : m_Segments) s.Serialize(ar);
    // A file saved with nothing selected but holding records comes back with its first record
    // selected.
    if (m_Header.selected == -1 && m_Header.count > 0) m_Header.selected = 0;
    ++m_nVersion;
}

// ---- CAirspaceDoc: files ------------------------------------------------------------------

struct CAirspaceDoc::Cache {
    // The records version that the cache was built from; compared with m_nRecordsVersion.
    uint64_t records = 0;
    // The segment document's Version() at build time; a segment edit makes the boxes and
    // boundaries stale.
    uint64_t segments = 0;
    // One slot per record, left null until BoundaryOf first builds it. Each boundary sits in its
    // own allocation, so filling one slot does not move the others.
    std::vector<std::unique_ptr<Boundary>> boundaries;
    std::vector<AirspaceBox> boxes;
    bool gridBuilt = false;
    // Maps a cellKey to the box indices that overlap that cell. It is filled once per cache
    // generation by Candidates.
    std::unordered_map<int64_t, std::vector<int>> grid;  // one-degree cells
    std::vector<int> everywhere;  // boxes across the date line or very large
};

namespace {

// A box or query rectangle spanning more cells than this is not put in the grid. Example: a box 25
// degrees tall and 20 wide covers 26 × 21 = 546 cells, so it goes to everywhere.
constexpr long kMaxGridCells = 400;

// Grid boxes have longitude cells within -180..180, well under 500 in magnitude, so different cell
// pairs give different keys.
int64_t cellKey(long latCell, long lonCell) { return latCell * 1000 + lonCell; }

// Cells are taken only of values in range (boxes and rectangles read from a
// file may hold anything).
bool gridRange(double v) { return std::isfinite(v) && v >= -1000.0 && v <= 1000.0; }

// floor rather than truncation, so -0.5 falls in cell -1 and 0.5 falls in cell 0.
long cellOf(double v) { return static_cast<long>(std::floor(v)); }

}  // namespace

CAirspaceDoc::CAirspaceDoc() = default;
CAirspaceDoc::~CAirspaceDoc() = default;

// When findNoCase returns a path for the built name in the folder, that path is used, reduced to
// its base name if spaPath has no folder. Otherwise the result is the folder plus the title with
// ".seg". An empty folder is searched as "./".
std::string CAirspaceDoc::SegmentPathOf(const std::string& spaPath) {
    const std::string dir = dirPart(spaPath);
    const std::string name = fileTitle(spaPath) + ".seg";
    if (const auto found = findNoCase(dir.empty() ? "./" : dir, name)) return dir.empty() ? baseName(*found) : *found;
    return dir + name;
}

void CAirspaceDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        writeHeader(ar, kStrSpaMagic, m_Header, m_Airspaces.size());
        ar.WriteDouble(m_dNorth);
        ar.WriteDouble(m_dWest);
        ar.WriteDouble(m_dSouth);
        ar.WriteDouble(m_dEast);
        for (auto& a : m_Airspaces) a.Serialize(ar);
        return;
    }
    m_Airspaces.clear();
    // Tells readHeader how many bytes of region box precede the records, so the count check leaves
    // room for them.
    m_Header = readHeader(ar, kStrSpaMagic, CAirspace::kRecordSize, 4 * sizeof(double));
    m_dNorth = ar.ReadDouble();
    m_dWest = ar.ReadDouble();
    m_dSouth = ar.ReadDouble();
    m_dEast = ar.ReadDouble();
    m_Airspaces.resize(static_cast<size_t>(m_Header.count));
    for (auto& a : m_Airspaces) a.Serialize(ar);
    if (m_Header.selected == -1 && m_Header.count > 0) m_Header.selected = 0;
    invalidateCache();
}

// Everything is reset and both paths are set before the existence check, so even a missing file
// leaves an empty document that can later be saved under that path.
bool CAirspaceDoc::Open(const std::string& spaPath) {
    m_Airspaces.clear();
    m_Segments.m_Segments.clear();
    m_Header = {};
    m_Segments.m_Header = {};
    m_dNorth = m_dWest = m_dSouth = m_dEast = AS_NOPOS;
    m_bProtect = false;
    invalidateCache();
    SetPathName(spaPath);
    m_Segments.SetPrompt(GetPrompt());
    const std::string segPath = SegmentPathOf(spaPath);
    m_Segments.SetPathName(segPath);
    SetModifiedFlag(false);
    m_Segments.SetModifiedFlag(false);
    if (!fileExists(spaPath)) return false;

    // Holds the file being read, so the error message names the one that failed.
    std::string failedFile;
    try {
        failedFile = spaPath;
        NoteDiskState(spaPath);
        {
            // This scope closes the records archive before the segments file is opened.
            CArchive ar(spaPath, CArchive::load);
            Serialize(ar);
        }
        if (m_bOpenSegments && fileExists(segPath)) {
            failedFile = segPath;
            m_Segments.NoteDiskState(segPath);
            CArchive ar(segPath, CArchive::load);
            m_Segments.Serialize(ar);
        }
    } catch (const std::exception& e) {
        // Nothing half read stays, and the damaged file is never saved over.
        m_Airspaces.clear();
        m_Segments.m_Segments.clear();
        m_Header = {};
        m_Segments.m_Header = {};
        m_bProtect = true;
        invalidateCache();
        GetPrompt().Message(OpenErrorText(baseName(failedFile), e), MessageKind::Error);
        return false;
    }
    // Boxes that are not up to date are computed now; the files themselves
    // get them at the next save.
    if (m_bOpenSegments && !(m_Header.flags & SPA_BOXES_VALID)) RebuildFromSegments();
    // RebuildFromSegments marks the document modified, so the marks are cleared afterwards and a
    // freshly opened region does not count as changed.
    SetModifiedFlag(false);
    m_Segments.SetModifiedFlag(false);
    return true;
}

// Replaces the records, the header, the region box and the segments. Unlike a load, it marks both
// documents modified.
void CAirspaceDoc::CopyDataFrom(const CAirspaceDoc& other) {
    m_Header = other.m_Header;
    m_dNorth = other.m_dNorth;
    m_dWest = other.m_dWest;
    m_dSouth = other.m_dSouth;
    m_dEast = other.m_dEast;
    m_Airspaces = other.m_Airspaces;
    m_Segments.CopyDataFrom(other.m_Segments);
    invalidateCache();
    SetModifiedFlag(true);
}

// Returns true at once when neither document is modified, without prompting.
bool CAirspaceDoc::SaveRegion(bool prompt) {
    if (!AnyModified()) return true;
    if (prompt) {
        // The prompt names the segments file when that is the one changed, otherwise the records
        // file.
        const std::string title = m_Segments.IsModified() ? m_Segments.GetTitle() : GetTitle();
        if (GetPrompt().AskYesNo(FormatStr(kStrAirspaceChanged, title.c_str())) != Answer::Yes) {
            // Any answer other than Yes discards the changes' modified marks, so the document no
            // longer counts as needing a save, and still reports success.
            SetModifiedFlag(false);
            m_Segments.SetModifiedFlag(false);
            return true;
        }
    }
    // Segment edits make the stored boxes stale, so they are rebuilt before writing even when the
    // header flag is still set.
    if (!(m_Header.flags & SPA_BOXES_VALID) || m_Segments.IsModified()) RebuildFromSegments();
    return SaveAs(GetPathName());
}

// A document that failed to load is guarded only when it is saved over the same path it came from
// and that file exists. Saving under another name writes normally and leaves the guard in place.
bool CAirspaceDoc::SaveAs(const std::string& spaPath) {
    const std::string segPath = SegmentPathOf(spaPath);
    if (m_bProtect && spaPath == GetPathName() && fileExists(spaPath)) {
        if (m_Airspaces.empty() && m_Segments.m_Segments.empty()) {
            // Nothing that could replace the unreadable file.
            SetModifiedFlag(false);
            m_Segments.SetModifiedFlag(false);
            return true;
        }
        // The unreadable files are kept aside before anything replaces them.
        if (!KeepBackupCopy(*this, spaPath) || (fileExists(segPath) && !KeepBackupCopy(*this, segPath))) return false;
    }
    // Protection is lifted only after both files are written under the document's own path.
    if (!saveFiles(spaPath, segPath)) return false;
    if (spaPath == GetPathName()) m_bProtect = false;
    SetModifiedFlag(false);
    m_Segments.SetModifiedFlag(false);
    SignalSaved();
    return true;
}

// The records file is written and its disk state noted before the segments file is opened. If the
// second write fails, the first file has already been replaced, and false is returned.
bool CAirspaceDoc::saveFiles(const std::string& spaPath, const std::string& segPath) {
    // The headers count in 16 bits: more records would be written with a
    // wrong count and could not be read again.
    if (GetCount() > kMaxRecords || m_Segments.GetCount() > kMaxRecords) {
        // The message names whichever file is over the limit, the records file first, and appends
        // the limit itself.
        const std::string name = baseName(GetCount() > kMaxRecords ? spaPath : segPath);
        GetPrompt().Message(FormatStr(kStrFileSaveError, name.c_str()) +
                                strFormat(" Eine Datei kann höchstens %d Datensätze aufnehmen.", kMaxRecords),
                            MessageKind::Error);
        return false;
    }
    // Both locks are obtained before anything is written, so failing to get either one returns
    // false with no file touched.
    const std::optional<FileLock> spaLock = LockForSave(*this, spaPath);
    if (!spaLock) return false;
    // LockForSave on the segment document may use its prompt, so it gets the same prompt as this
    // document first.
    m_Segments.SetPrompt(GetPrompt());
    const std::optional<FileLock> segLock = LockForSave(m_Segments, segPath);
    if (!segLock) return false;
    std::string current = spaPath;
    try {
        {
            CArchive ar(spaPath, CArchive::store);
            Serialize(ar);
            ar.Close();
        }
        NoteDiskState(spaPath);
        current = segPath;
        CArchive ar(segPath, CArchive::store);
        m_Segments.Serialize(ar);
        ar.Close();
        m_Segments.NoteDiskState(segPath);
    } catch (const std::exception& e) {
        GetPrompt().Message(SaveErrorText(baseName(current), e), MessageKind::Error);
        return false;
    }
    return true;
}

// ---- CAirspaceDoc: records ------------------------------------------------------------------

bool CAirspaceDoc::GetAirspace(int index, CAirspace& airspace) const {
    if (index < 0 || index >= GetCount()) return false;
    airspace = m_Airspaces[static_cast<size_t>(index)];
    return true;
}

// Bisection search that relies on m_Airspaces being sorted by CompareIdent. An empty list gives hi
// = -1 and returns -1 at once.
int CAirspaceDoc::FindIndex(const std::string& ident) const {
    int lo = 0;
    int hi = GetCount() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareIdent(m_Airspaces[static_cast<size_t>(mid)].m_szIdent, ident);
        if (c == 0) return mid;
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}

bool CAirspaceDoc::FindAirspace(const std::string& ident, CAirspace& airspace) const {
    return GetAirspace(FindIndex(ident), airspace);
}

// The duplicate test uses CompareIdent, so identifiers that differ only in case count as the same.
bool CAirspaceDoc::AddAirspace(const CAirspace& airspace) {
    if (GetCount() >= kMaxRecords || FindIndex(airspace.m_szIdent) >= 0) return false;
    const auto it = std::lower_bound(m_Airspaces.begin(), m_Airspaces.end(), airspace,
                                     [](const CAirspace& a, const CAirspace& b) {
                                         return CompareIdent(a.m_szIdent, b.m_szIdent) < 0;
                                     });
    m_Airspaces.insert(it, airspace);
    invalidateCache();
    SetModifiedFlag(true);
    return true;
}

bool CAirspaceDoc::DeleteAirspace(int index) {
    if (index < 0 || index >= GetCount()) return false;
    m_Airspaces.erase(m_Airspaces.begin() + index);
    invalidateCache();
    SetModifiedFlag(true);
    return true;
}

// Only another record with the same identifier blocks the replacement; keeping the record's own
// identifier is allowed. The record is erased first, so AddAirspace finds room and no duplicate
// with itself.
int CAirspaceDoc::ReplaceAirspace(int index, const CAirspace& airspace) {
    if (index < 0 || index >= GetCount()) return -1;
    const int other = FindIndex(airspace.m_szIdent);
    if (other >= 0 && other != index) return -1;
    const CAirspace old = m_Airspaces[static_cast<size_t>(index)];
    m_Airspaces.erase(m_Airspaces.begin() + index);
    if (!AddAirspace(airspace)) {
        // AddAirspace failed without changing the list, so putting the old record back at its
        // index restores the previous order.
        m_Airspaces.insert(m_Airspaces.begin() + index, old);
        return -1;
    }
    return FindIndex(airspace.m_szIdent);
}

// Matching country codes use CompareIdent. With no match, highest stays -1 and the result is 0.
int32_t CAirspaceDoc::NextFreeNumber(const std::string& countryCode) const {
    long highest = -1;
    for (const auto& a : m_Airspaces)
        if (CompareIdent(a.GetCountryCode(), countryCode) == 0) highest = std::max(highest, a.GetNumber());
    return static_cast<int32_t>(highest + 1);
}

// ---- CAirspaceDoc: boundaries -----------------------------------------------------------------

Boundary CAirspaceDoc::BuildBoundary(const CAirspace& airspace) const {
    Boundary points;
    if (airspace.m_lFirstSeg < 0) return points;
    for (int i = 0; i < airspace.m_nSegCount; ++i) {
        // Computed as long long so that m_lFirstSeg plus a segment count cannot overflow before
        // the bounds test.
        const long long index = static_cast<long long>(airspace.m_lFirstSeg) + i;
        if (index >= m_Segments.GetCount()) break;
        airspaceGeometry::AppendSegmentPoints(points, m_Segments.m_Segments[static_cast<size_t>(index)]);
    }
    return points;
}

// Rebuilds the box copies when either version counter moved or the record count differs from the
// slot count. A rebuild drops every boundary and the grid. Callers must call this before touching
// m_pCache, which starts out null.
const std::vector<AirspaceBox>& CAirspaceDoc::Boxes() const {
    if (!m_pCache) m_pCache = std::make_unique<Cache>();
    Cache& c = *m_pCache;
    // The records are public; a changed count also makes the copies stale.
    if (c.records != m_nRecordsVersion || c.segments != m_Segments.Version() ||
        c.boundaries.size() != m_Airspaces.size()) {
        c.boundaries.clear();
        c.boundaries.resize(m_Airspaces.size());
        c.boxes.clear();
        for (const auto& a : m_Airspaces) c.boxes.push_back(a.Box());
        c.gridBuilt = false;
        c.grid.clear();
        c.everywhere.clear();
        c.records = m_nRecordsVersion;
        c.segments = m_Segments.Version();
    }
    return c.boxes;
}

// Grid cells are counted from the floor of each edge. Example: a box from 47.2 to 48.5 north and
// 7.9 to 9.1 east covers lat cells 47–48 and lon cells 7–9, which makes six cells. Each index is
// added to the list of each of those cells.
std::vector<int> CAirspaceDoc::Candidates(double north, double west, double south, double east) const {
    const std::vector<AirspaceBox>& boxes = Boxes();
    Cache& c = *m_pCache;
    if (!c.gridBuilt) {
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            const AirspaceBox& b = boxes[static_cast<size_t>(i)];
            // A box left at AS_NOPOS by RebuildFromSegments, because its airspace has no points,
            // is put in no list, so it is never a candidate from the grid.
            if (b.north == AS_NOPOS || b.west == AS_NOPOS) continue;  // touches nothing
            if (!gridRange(b.north) || !gridRange(b.south) || !gridRange(b.west) || !gridRange(b.east)) {
                c.everywhere.push_back(i);
                continue;
            }
            const long cells = (cellOf(b.north) - cellOf(b.south) + 1) * (cellOf(b.east) - cellOf(b.west) + 1);
            // Boxes marked as crossing the date line, boxes with shifted longitudes beyond ±180
            // and boxes that are too large or inverted go to the list that every usable query
            // receives.
            if ((b.flags & AS_DATELINE) || !(cells > 0 && cells <= kMaxGridCells) || b.east > 180.0 || b.west < -180.0) {
                c.everywhere.push_back(i);
                continue;
            }
            for (long la = cellOf(b.south); la <= cellOf(b.north); ++la)
                for (long lo = cellOf(b.west); lo <= cellOf(b.east); ++lo) c.grid[cellKey(la, lo)].push_back(i);
        }
        c.gridBuilt = true;
    }
    // Indices from the everywhere list and from the grid cells can overlap, and one box can appear
    // in several cells. The sort and unique below leave each index once, in ascending order.
    std::vector<int> result = c.everywhere;
    // A rectangle that is non-finite, inverted, beyond ±180 or over 400 cells falls back to every
    // index. This keeps the result a superset of the boxes that actually touch it.
    const bool usable = gridRange(north) && gridRange(south) && gridRange(west) && gridRange(east) &&
                        west >= -180.0 && east <= 180.0 && north >= south && east >= west &&
                        (cellOf(north) - cellOf(south) + 1) * (cellOf(east) - cellOf(west) + 1) <= kMaxGridCells;
    if (!usable) {
        // A rectangle the grid does not cover well is scanned whole.
        result.clear();
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) result.push_back(i);
        return result;
    }
    for (long la = cellOf(south); la <= cellOf(north); ++la) {
        for (long lo = cellOf(west); lo <= cellOf(east); ++lo) {
            const auto it = c.grid.find(cellKey(la, lo));
            if (it != c.grid.end()) result.insert(result.end(), it->second.begin(), it->second.end());
        }
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

// Boxes() is called first so that the cache exists, is current and has one slot per record. at()
// throws for an index outside the list. The returned reference lasts until the cache is next
// rebuilt.
const Boundary& CAirspaceDoc::BoundaryOf(int index) const {
    Boxes();
    Cache& c = *m_pCache;
    auto& slot = c.boundaries.at(static_cast<size_t>(index));
    if (!slot) slot = std::make_unique<Boundary>(BuildBoundary(m_Airspaces[static_cast<size_t>(index)]));
    return *slot;
}

// Resets each record's box, segment range, orientation and date-line bit. It then walks the
// segments in list order and treats each run of equal identifiers as one airspace. A run without a
// record gets a new record with that identifier.
void CAirspaceDoc::RebuildFromSegments() {
    for (auto& a : m_Airspaces) {
        a.m_dNorth = a.m_dWest = a.m_dSouth = a.m_dEast = AS_NOPOS;
        a.m_nSegCount = 0;
        a.m_lFirstSeg = -1;
        a.m_lOrientation = 0;
        a.m_byFlags &= static_cast<uint8_t>(~AS_DATELINE);
    }
    // Loop state: the record index of the current run (-1 when its segments are skipped), its
    // segment count, the rough outline used for the turning sense, and the last west edge, used
    // for the region's date-line test.
    bool regionDateLine = false;
    double previousWest = AS_NOPOS;
    int current = -1;
    int count = 0;
    Boundary rough;

    // Closes the current run. It runs before any insert, so the index it uses is still valid. It
    // caps the segment count, computes the turning sense from the rough points, builds the full
    // boundary from the range just set and derives the box from it.
    auto finish = [&]() {
        if (current < 0) return;
        CAirspace& a = m_Airspaces[static_cast<size_t>(current)];
        a.m_nSegCount = static_cast<int16_t>(std::min(count, kMaxRecords));
        a.m_lOrientation = airspaceGeometry::TurningSense(rough);
        const Boundary b = BuildBoundary(a);
        bool dateLine = false;
        // The wrap from the last point back to the first counts as well, so a closing edge across
        // 180 is also detected.
        for (size_t i = 0; i < b.size() && !dateLine; ++i)
            dateLine = datelinePair(b[i].x, b[(i + 1) % b.size()].x);
        if (dateLine) a.m_byFlags |= AS_DATELINE;
        for (const auto& p : b) {
            // Across the date line, negative longitudes are shifted by 360 degrees. Example:
            // points at 179 and -179 give a box from 179 to 181 instead of one spanning the globe.
            const double lon = dateLine && p.x < 0 ? p.x + 360.0 : p.x;
            if (a.m_dNorth == AS_NOPOS) {
                a.m_dNorth = a.m_dSouth = p.y;
                a.m_dWest = a.m_dEast = lon;
            } else {
                a.m_dNorth = std::max(a.m_dNorth, p.y);
                a.m_dSouth = std::min(a.m_dSouth, p.y);
                a.m_dWest = std::min(a.m_dWest, lon);
                a.m_dEast = std::max(a.m_dEast, lon);
            }
        }
        if (dateLine) regionDateLine = true;
        if (a.m_dWest != AS_NOPOS) {
            // The region also counts as crossing the date line when two airspaces taken one after
            // another in segment order have west edges on opposite sides more than 180 degrees
            // apart.
            if (previousWest != AS_NOPOS && datelinePair(a.m_dWest, previousWest)) regionDateLine = true;
            previousWest = a.m_dWest;
        }
    };

    std::string previousIdent;
    for (int i = 0; i < m_Segments.GetCount(); ++i) {
        const CAirspaceSegment& s = m_Segments.m_Segments[static_cast<size_t>(i)];
        // Runs are split on an exact string change, while FindIndex matches records without regard
        // to case.
        if (i == 0 || s.m_szIdent != previousIdent) {
            finish();
            previousIdent = s.m_szIdent;
            current = FindIndex(s.m_szIdent);
            if (current < 0) {
                CAirspace created;
                created.m_szIdent = s.m_szIdent;
                // If the record list is full, the new airspace cannot be added and every segment
                // of this run is skipped.
                if (!AddAirspace(created)) {
                    current = -1;
                    continue;
                }
                current = FindIndex(s.m_szIdent);
            }
            // The index is looked up again after the insert, because the insert may have moved the
            // record. The run starts at i, which is valid because the segment list is sorted by
            // identifier.
            m_Airspaces[static_cast<size_t>(current)].m_lFirstSeg = i;
            count = 0;
            rough.clear();
        }
        if (current < 0) continue;
        ++count;
        switch (s.m_byShape) {
            case SEG_GREAT_CIRCLE:
            case SEG_GENERALIZED:
            case SEG_RHUMB:
            case SEG_CCW_ARC:
            case SEG_CW_ARC:
                // Line and arc segments add only their start point to the rough outline, which
                // serves solely for the turning sense.
                if (s.HasStart()) rough.push_back({s.m_dStartLon, s.m_dStartLat});
                break;
            case SEG_CIRCLE:
                // Going √2 × radius at 315° and 135° from the centre reaches the NW and SE corners
                // of a square around the circle. Its four corners then go into the outline, in
                // order.
                if (s.HasCentre()) {
                    const CLatLon c(s.m_dCentreLat, s.m_dCentreLon);
                    const CLatLon nw = CLatLon::GreatCircleDestination(c, 315, 1.4142 * s.m_dRadius);
                    const CLatLon se = CLatLon::GreatCircleDestination(c, 135, 1.4142 * s.m_dRadius);
                    rough.push_back({nw.m_dLon, nw.m_dLat});
                    rough.push_back({se.m_dLon, nw.m_dLat});
                    rough.push_back({se.m_dLon, se.m_dLat});
                    rough.push_back({nw.m_dLon, se.m_dLat});
                }
                break;
            default:
                break;
        }
    }
    // Closes the last run, which no identifier change follows.
    finish();

    m_dNorth = m_dWest = m_dSouth = m_dEast = AS_NOPOS;
    for (const auto& a : m_Airspaces) {
        if (!a.HasBox()) continue;
        double west = a.m_dWest;
        double east = a.m_dEast;
        // With the region crossing the date line, negative edges are shifted by 360 so the region
        // box spans the short way across it.
        if (regionDateLine && west < 0) west += 360.0;
        if (regionDateLine && east < 0) east += 360.0;
        if (m_dNorth == AS_NOPOS) {
            m_dNorth = a.m_dNorth;
            m_dSouth = a.m_dSouth;
            m_dWest = west;
            m_dEast = east;
        } else {
            m_dNorth = std::max(m_dNorth, a.m_dNorth);
            m_dSouth = std::min(m_dSouth, a.m_dSouth);
            m_dWest = std::min(m_dWest, west);
            m_dEast = std::max(m_dEast, east);
        }
    }
    // Marks the boxes valid and sets or clears the region's date-line bit. The header is written
    // at the next save, since the document is now modified.
    m_Header.flags |= SPA_BOXES_VALID;
    if (regionDateLine) {
        m_Header.flags |= SPA_DATELINE;
    } else {
        m_Header.flags &= static_cast<uint8_t>(~SPA_DATELINE);
    }
    invalidateCache();
    SetModifiedFlag(true);
}

// ---- CAirspaceDoc: queries ----------------------------------------------------------------------

bool CAirspaceDoc::NextAirspaceInRect(double north, double west, double south, double east, CAirspace& airspace,
                                      int& index) const {
    // A linear scan of the record boxes. A negative index starts at 0. On a match, index points
    // just past it, so repeated calls visit every match once.
    for (int i = std::max(index, 0); i < GetCount(); ++i) {
        const CAirspace& a = m_Airspaces[static_cast<size_t>(i)];
        if (!a.BoxTouchesRect(north, west, south, east)) continue;
        airspace = a;
        airspace.m_szRegion = fileTitle(GetPathName());
        index = i + 1;
        return true;
    }
    // Setting index to the end makes further calls return false at once.
    index = GetCount();
    return false;
}

// Checks the box first and builds the boundary only when the box holds the point. at() throws for
// a bad index.
bool CAirspaceDoc::HoldsPoint(int index, double lat, double lon) const {
    const AirspaceBox box = m_Airspaces.at(static_cast<size_t>(index)).Box();
    if (!box.ContainsInBox(lat, lon)) return false;
    const Boundary& b = BoundaryOf(index);
    // Matches the box built in RebuildFromSegments: the boundary and the point both use longitudes
    // shifted into 0..360.
    if (box.flags & AS_DATELINE) {
        Boundary shifted = b;
        airspaceGeometry::ShiftNegativeLongitudes(shifted);
        return airspaceGeometry::Contains(shifted, lon < 0 ? lon + 360.0 : lon, lat);
    }
    return airspaceGeometry::Contains(b, lon, lat);
}

bool CAirspaceDoc::NextAirspaceAt(double lat, double lon, CAirspace& airspace, int& index) const {
    // Only the airspaces of the point's grid cell are looked at, box first:
    // few of them build and test their boundary.
    const std::vector<AirspaceBox>& boxes = Boxes();
    // Candidates come in ascending order, so skipping those below index gives the same order as a
    // linear scan, and the matches come in list order.
    for (int i : Candidates(lat, lon, lat, lon)) {
        if (i < index) continue;
        if (!boxes[static_cast<size_t>(i)].ContainsInBox(lat, lon) || !HoldsPoint(i, lat, lon)) continue;
        airspace = m_Airspaces[static_cast<size_t>(i)];
        airspace.m_szRegion = fileTitle(GetPathName());
        index = i + 1;
        return true;
    }
    index = GetCount();
    return false;
}

// Only records flagged AS_USER are copied. Each gets the next free number of its country code in
// this document, and its region and segment range are cleared. Its segments are found in source
// under the old identifier and added here under the new one.
int CAirspaceDoc::MergeUserAirspaces(const CAirspaceDoc& source) {
    int complete = 0;
    bool any = false;
    for (const auto& a : source.m_Airspaces) {
        if (!(a.m_byFlags & AS_USER)) continue;
        const std::string code = a.GetCountryCode();
        CAirspace copy = a;
        copy.m_szIdent = CAirspace::MakeIdent(code, NextFreeNumber(code));
        copy.m_szRegion.clear();
        copy.m_lFirstSeg = -1;
        copy.m_nSegCount = 0;
        // Skipped when the new identifier reaches kIdentSize characters or AddAirspace refuses it
        // because of a duplicate or a full list.
        if (copy.m_szIdent.size() >= CAirspace::kIdentSize || !AddAirspace(copy)) continue;
        any = true;
        int count = 0;
        const int first = source.m_Segments.FindFirst(a.m_szIdent, count);
        const int copied = count > 0 ? m_Segments.CopySegments(copy.m_szIdent, first, count, source.m_Segments) : 0;
        // An airspace with no segments counts as complete too, since 0 of 0 were copied.
        if (copied == count) ++complete;
    }
    // A single rebuild at the end sets the segment ranges and boxes of all the added records.
    if (any) RebuildFromSegments();
    return complete;
}
