/*
 * Loads and saves the list of maximum-elevation areas, and finds where route legs pass through
 * them. OnOpenDocument reads a header and then fixed-size area records. A file that is unreadable
 * or has another magic sets m_bProtectFile, so OnSaveDocument will not write an empty list over
 * it. FindCandidateAreas narrows the areas through a grid of one-degree cells that BuildIndex
 * builds on demand, and AddCrossing records each area's entry and exit in m_Crossings, sorted by
 * entry distance. MaxElevationOnLeg and ForEachTerrainConflict clear that shared list, fill it for
 * one leg and clear it again, and every change to the area list resets indexValid_.
 */
#include "terrain/elev_doc.h"

#include <algorithm>
#include <cmath>

#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "terrain/terrain_strings.h"

namespace {

// The index covers the globe in one-degree cells: 180 latitude bands by 360 longitude columns, and
// cell number = band * 360 + column.
constexpr int kLatCells = 180;
constexpr int kLonCells = 360;

// Band counted from the south pole and clamped so that 90° falls in band 179. Example: latitude
// 47.5 gives floor 47 + 90 = 137, and latitude -90 gives 0.
int latCell(double lat) {
    return static_cast<int>(std::clamp(std::floor(lat) + 90.0, 0.0, static_cast<double>(kLatCells - 1)));
}

// Column with -180° as column 0, wrapped modulo 360 so that longitudes past ±180 (box east edges
// may exceed 180) land in the right column. Example: 190 gives 370, which wraps to 10, the same
// column as -170. The clamp keeps the int cast in range.
int lonCell(double lon) {
    const int c = static_cast<int>(std::clamp(std::floor(lon), -1080.0, 1080.0)) + 180;
    return ((c % kLonCells) + kLonCells) % kLonCells;
}

// How many one-degree columns a longitude span from west to east touches.
int lonCellCount(double west, double east) {
    // Example: west 8.7 and east 10.2 give 10 - 8 + 1 = 3 columns (8, 9, 10). A reversed span
    // still gives 1, and a span wider than the globe is capped at 360.
    return static_cast<int>(std::clamp(std::floor(east) - std::floor(west) + 1.0, 1.0, static_cast<double>(kLonCells)));
}

// Rejects NaN and infinite corners, and corners beyond ±90 latitude or ±180 longitude.
// OnOpenDocument treats such a record as a damaged file.
bool validCorner(const CElev& a) {
    return std::isfinite(a.North()) && std::isfinite(a.West()) && std::fabs(a.North()) <= 90.0 &&
           std::fabs(a.West()) <= 180.0;
}

}  // namespace

CElevDoc::CElevDoc() { DeleteContents(); }

CElevDoc::~CElevDoc() = default;

// The spatial index is marked stale here because its area numbers refer to the old list.
void CElevDoc::DeleteContents() {
    m_Header = ElevFileHeader{LoadStr(kStrLevMagic), -1, 0};
    m_Areas.clear();
    m_Crossings.clear();
    indexValid_ = false;
}

// ---- file -------------------------------------------------------------------------------------

bool CElevDoc::OnOpenDocument(const std::string& path) {
    // Reset before reading, so a failed open leaves an empty, unmodified document that carries the
    // path.
    DeleteContents();
    SetPathName(path);
    SetModifiedFlag(false);
    m_bProtectFile = false;
    NoteDiskState(path);
    // Records go into a local list and are moved into m_Areas only after every record was read, so
    // a damaged file never leaves a partly loaded list.
    std::vector<CElev> areas;
    try {
        CArchive ar(path, CArchive::load);
        ElevFileHeader header;
        header.Read(ar);
        if (header.magic != LoadStr(kStrLevMagic)) {
            // A foreign file: no area, and the file is left alone.
            m_bProtectFile = true;
            return true;
        }
        m_Header = header;
        // The record count comes from the file length, not from header.count, and trailing bytes
        // short of a whole record are ignored. Example: 20 + 3 * kRecordSize + 5 bytes gives 3
        // records.
        const uint64_t count = (ar.GetFileLength() - ElevFileHeader::kSize) / CElev::kRecordSize;
        areas.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
            CElev a;
            a.Serialize(ar, 1);
            // A corner outside the earth cannot come from a real area file.
            if (!validCorner(a)) throw ArchiveError(ArchiveError::Cause::BadFormat, "area corner out of range");
            areas.push_back(a);
        }
    } catch (const FileError& e) {
        // A missing file shows no message and leaves the protection off, so a later save may
        // create it.
        if (ProblemOf(e) == FileProblem::Missing) return false;
        m_bProtectFile = true;
        GetPrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    } catch (const std::exception&) {
        // Any other exception, such as the bad-corner error above, also protects the file and
        // shows the damaged-file message.
        m_bProtectFile = true;
        GetPrompt().Message(FormatStr(kStrElevOpenError, baseName(path).c_str()), MessageKind::Error);
        return false;
    }
    m_Areas = std::move(areas);
    indexValid_ = false;
    return true;
}

bool CElevDoc::OnSaveDocument(const std::string& path) {
    // Nothing is written unless the lock is obtained, and the lock is held until the save returns.
    const std::optional<FileLock> lock = LockForSave(*this, path);
    if (!lock) return false;
    // For a protected file at its own path, an empty list is never written over it, and a
    // non-empty list is written only after a backup copy was kept.
    if (m_bProtectFile && path == GetPathName() && fileExists(path)) {
        if (m_Areas.empty()) {
            SetModifiedFlag(false);
            return true;
        }
        if (!KeepBackupCopy(*this, path)) return false;
    }
    const bool stored = StoreDocumentFile(*this, path, [this](CArchive& ar) {
        // The count is taken from the list at save time, and the selection comes from the header.
        ElevFileHeader header{LoadStr(kStrLevMagic), m_Header.selected, static_cast<int16_t>(m_Areas.size())};
        header.Write(ar);
        for (CElev& a : m_Areas) a.Serialize(ar);
    });
    if (!stored) return false;
    // Only a save over the opened file lifts the protection; a save to another path leaves it in
    // place.
    if (path == GetPathName()) m_bProtectFile = false;
    SignalSaved();
    return true;
}

bool CElevDoc::SaveWithQuestion() {
    if (!IsModified()) return true;
    // Any answer other than Yes clears the modified flag but keeps the edited list in memory.
    if (GetPrompt().AskYesNo(FormatStr(kStrElevSaveChanges, GetTitle().c_str())) != Answer::Yes) {
        SetModifiedFlag(false);
        return true;
    }
    return OnSaveDocument(GetPathName());
}

// ---- areas ------------------------------------------------------------------------------------

bool CElevDoc::GetArea(int index, CElev& area) const {
    if (index < 0 || index >= GetCount()) return false;
    area = m_Areas[static_cast<size_t>(index)];
    return true;
}

void CElevDoc::SetAreas(std::vector<CElev> areas) {
    m_Areas = std::move(areas);
    indexValid_ = false;
}

// Lower bound: returns the first position whose area does not come before the new one. Example:
// Compare results -1, -1, 0, 1 give 2, so the new area goes before an equal one.
int CElevDoc::InsertPosition(const std::vector<CElev>& areas, const CElev& area) {
    int lo = 0, hi = static_cast<int>(areas.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        // -1: the listed area comes before the new one.
        if (areas[static_cast<size_t>(mid)].Compare(area) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// A linear scan in list order, where a ComparePoint result of 0 counts as a hit.
int CElevDoc::FindContaining(const CLatLon& point) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_Areas[static_cast<size_t>(i)].ComparePoint(point, true) == 0) return i;
    return -1;
}

// The first area in list order whose ComparePoint result is 0 or more. When there is none, index
// is left untouched.
bool CElevDoc::FindFirstArea(const CLatLon& point, int& index) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_Areas[static_cast<size_t>(i)].ComparePoint(point, true) >= 0) {
            index = i;
            return true;
        }
    }
    return false;
}

// Scans from the end for the last area whose ComparePoint result is 0 or less. When there is none,
// index is left untouched.
bool CElevDoc::FindLastArea(const CLatLon& point, int& index) const {
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (m_Areas[static_cast<size_t>(i)].ComparePoint(point, true) <= 0) {
            index = i;
            return true;
        }
    }
    return false;
}

// Builds a compressed cell table. The first pass counts the areas per cell into cellStart_[cell +
// 1], a prefix sum turns the counts into start offsets, and the second pass writes area numbers
// using fill as per-cell cursors. Areas are visited in ascending order, so each cell's list is
// ascending. stamps_ is resized to the area count because FindCandidateAreas indexes it by area
// number.
void CElevDoc::BuildIndex() const {
    if (indexValid_) return;
    boxes_.clear();
    boxes_.reserve(m_Areas.size());
    for (const CElev& a : m_Areas)
        boxes_.push_back(Box{std::min(a.North(), a.South()), std::max(a.North(), a.South()), a.West(), a.East()});
    // Two passes over the cells each area covers: count, then place.
    const size_t cellCount = static_cast<size_t>(kLatCells) * kLonCells;
    cellStart_.assign(cellCount + 1, 0);
    auto forEachCell = [](const Box& b, auto&& fn) {
        const int lonCount = lonCellCount(b.west, b.east);
        for (int la = latCell(b.south); la <= latCell(b.north); ++la)
            for (int k = 0; k < lonCount; ++k) fn(static_cast<size_t>(la) * kLonCells + static_cast<size_t>(lonCell(b.west + k)));
    };
    for (const Box& b : boxes_) forEachCell(b, [&](size_t cell) { ++cellStart_[cell + 1]; });
    // Example: counts 0, 2, 0, 3 become starts 0, 2, 2, 5.
    for (size_t k = 0; k < cellCount; ++k) cellStart_[k + 1] += cellStart_[k];
    cellAreas_.assign(cellStart_[cellCount], 0);
    // Copies of the start offsets, which are advanced as each cell's slots are written.
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i)
        forEachCell(boxes_[static_cast<size_t>(i)], [&](size_t cell) { cellAreas_[fill[cell]++] = i; });
    stamps_.assign(m_Areas.size(), 0);
    stamp_ = 0;
    indexValid_ = true;
}

bool CElevDoc::FindCandidateAreas(const CLatLon& from, const CLatLon& to, std::vector<int>& candidates) const {
    candidates.clear();
    const double latMin = std::min(from.m_dLat, to.m_dLat), latMax = std::max(from.m_dLat, to.m_dLat);
    // The end longitude is the start plus CLatLon::LonDifference and is not wrapped back into
    // ±180; the shifted box tests below allow for that.
    const double lonEnd = from.m_dLon + CLatLon::LonDifference(from.m_dLon, to.m_dLon);
    const double lonMin = std::min(from.m_dLon, lonEnd), lonMax = std::max(from.m_dLon, lonEnd);
    // A leg of zero length has no crossings.
    if (latMin == latMax && lonMin == lonMax) return false;
    if (!std::isfinite(latMin + latMax + lonMin + lonMax)) return false;
    if (m_Areas.empty()) return false;
    BuildIndex();
    // Each call takes a new stamp, so an area listed in many cells is tested once. When the
    // counter wraps to 0, all marks are cleared so that old marks cannot match.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    const int lonCount = lonCellCount(lonMin, lonMax);
    for (int la = latCell(latMin); la <= latCell(latMax); ++la) {
        for (int k = 0; k < lonCount; ++k) {
            const size_t cell = static_cast<size_t>(la) * kLonCells + static_cast<size_t>(lonCell(lonMin + k));
            for (uint32_t at = cellStart_[cell]; at < cellStart_[cell + 1]; ++at) {
                const int i = cellAreas_[at];
                if (stamps_[static_cast<size_t>(i)] == stamp_) continue;
                stamps_[static_cast<size_t>(i)] = stamp_;
                const Box& b = boxes_[static_cast<size_t>(i)];
                // Cells are coarse, so each candidate's own box is checked against the leg's box.
                // Longitudes are compared with shifts of ±360 because either box may run past 180.
                if (b.south > latMax || b.north < latMin) continue;
                bool meets = false;
                for (double shift : {-360.0, 0.0, 360.0})
                    if (b.west + shift <= lonMax && b.east + shift >= lonMin) meets = true;
                if (meets) candidates.push_back(i);
            }
        }
    }
    // Sorted back into list order, whatever order the cells yielded the areas in.
    std::sort(candidates.begin(), candidates.end());
    return !candidates.empty();
}

// ---- crossings --------------------------------------------------------------------------------

const CElevDoc::Leg& CElevDoc::LegOf(const CLatLon& from, const CLatLon& to) {
    // Caches the rhumb-line length and the Mercator ordinates for the last leg, so testing one leg
    // against many areas computes them once.
    if (!(leg_.from == from && leg_.to == to)) {
        leg_.from = from;
        leg_.to = to;
        leg_.length = from.RhumbLine(to).distance;
        leg_.y1 = CLatLon::MercatorY(from.m_dLat);
        leg_.y2 = CLatLon::MercatorY(to.m_dLat);
    }
    return leg_;
}

bool CElevDoc::AddCrossing(const CLatLon& from, const CLatLon& to, int index) {
    if (index < 0 || index >= GetCount()) return false;
    const CElev& a = m_Areas[static_cast<size_t>(index)];
    ElevCrossing c;
    // The no-value marker passes through unchanged; other elevations are converted with
    // ElevationFeet and addHalfTruncate.
    c.elevation = a.m_lElevation == NOVALUE_ALTITUDE ? NOVALUE_ALTITUDE
                                                     : static_cast<int32_t>(addHalfTruncate(a.ElevationFeet()));
    // Every point where the leg is in the area's boundary or inside it: the
    // nearest is the entry, the farthest the exit.
    auto note = [&](const CLatLon& p, double d) {
        if (c.entryDistance < 0.0 || d < c.entryDistance) {
            c.entry = p;
            c.entryDistance = d;
        }
        if (c.exitDistance < 0.0 || d > c.exitDistance) {
            c.exit = p;
            c.exitDistance = d;
        }
    };
    int found = 0;
    const Leg& leg = LegOf(from, to);
    const double length = leg.length;
    // Ends that lie in the area count at distance 0 and at the leg's length.
    if (a.ComparePoint(from, true) == 0) {
        note(from, 0.0);
        ++found;
    }
    if (a.ComparePoint(to, true) == 0) {
        note(to, length);
        ++found;
    }
    // Boundary points are sought only while fewer than two points are known, each measured by
    // rhumb distance from the start.
    if (found < 2) {
        double v = 0.0;
        auto add = [&](const CLatLon& p) {
            note(p, from.RhumbLine(p).distance);
            ++found;
        };
        const double eastLon = a.GetSouthEast().m_dLon;
        if (a.CrossesParallel(from, to, leg.y1, leg.y2, a.North(), v)) add(CLatLon(a.North(), v));
        if (a.CrossesParallel(from, to, leg.y1, leg.y2, a.South(), v)) add(CLatLon(a.South(), v));
        if (a.CrossesMeridian(from, to, leg.y1, leg.y2, a.West(), v)) add(CLatLon(v, a.West()));
        if (a.CrossesMeridian(from, to, leg.y1, leg.y2, eastLon, v)) add(CLatLon(v, eastLon));
    }
    // With a single point or none, the leg only touches or misses the area, and no crossing is
    // recorded.
    if (found < 2) return false;
    // Keeps m_Crossings sorted by entry distance; a new crossing goes before any with an equal
    // distance.
    auto at = std::lower_bound(m_Crossings.begin(), m_Crossings.end(), c.entryDistance,
                               [](const ElevCrossing& x, double d) { return x.entryDistance < d; });
    m_Crossings.insert(at, c);
    return true;
}

// Earlier crossings are kept, and the returned count includes them.
int CElevDoc::AddLegCrossings(const CLatLon& from, const CLatLon& to) {
    std::vector<int> candidates;
    if (FindCandidateAreas(from, to, candidates))
        for (int i : candidates) AddCrossing(from, to, i);
    return GetCrossingCount();
}

bool CElevDoc::GetCrossing(int i, ElevCrossing& crossing) const {
    if (i < 0 || i >= static_cast<int>(m_Crossings.size())) return false;
    crossing = m_Crossings[static_cast<size_t>(i)];
    return true;
}

bool CElevDoc::GetCrossing(int i, CLatLon& entry, double& entryDistance, CLatLon& exit, double& exitDistance,
                           int32_t& elevationFt) const {
    ElevCrossing c;
    if (!GetCrossing(i, c)) return false;
    entry = c.entry;
    entryDistance = c.entryDistance;
    exit = c.exit;
    exitDistance = c.exitDistance;
    elevationFt = c.elevation;
    return true;
}

bool CElevDoc::MaxElevationOnLeg(const CLatLon& from, const CLatLon& to, int32_t& elevationFt) {
    ClearCrossings();
    AddLegCrossings(from, to);
    bool any = false;
    for (const ElevCrossing& c : m_Crossings) {
        // Areas without an elevation are skipped. elevationFt is written only when some area has a
        // value.
        if (c.elevation == NOVALUE_ALTITUDE) continue;
        if (!any || c.elevation > elevationFt) elevationFt = c.elevation;
        any = true;
    }
    ClearCrossings();
    return any;
}

int32_t CElevDoc::AltitudeAtDistance(double distance, const CLatLon& from, int32_t altFrom, const CLatLon& to,
                                     int32_t altTo) {
    // Linear interpolation along the rhumb length. Example: 2000 ft to 6000 ft over 40 NM at 10 NM
    // gives 4000 * 10 / 40 + 2000 = 3000. A level leg returns early, so its length does not
    // matter.
    if (altFrom == altTo) return altFrom;
    const double length = from.RhumbLine(to).distance;
    // A length of zero or NaN gives NOVALUE_ALTITUDE.
    if (!(length > 0.0)) return NOVALUE_ALTITUDE;
    return static_cast<int32_t>(truncateToLong((static_cast<double>(altTo) - altFrom) * distance / length + altFrom));
}

double CElevDoc::DistanceAtAltitude(double altitude, const CLatLon& from, int32_t altFrom, const CLatLon& to,
                                    int32_t altTo) {
    // The inverse of AltitudeAtDistance; a level leg gives -1. Example: from 2000 to 6000 over 40
    // NM, 3000 ft lies at 40 * 1000 / 4000 = 10 NM.
    if (altFrom == altTo) return -1.0;
    return from.RhumbLine(to).distance * (altitude - altFrom) / (static_cast<double>(altTo) - altFrom);
}

// The callback receives the part of each crossing where the leg is not above the area's elevation.
// Example: from 5000 to 1000 ft over 40 NM, a crossing from 10 to 30 NM with e = 3000 has hE =
// 4000 and hX = 2000. The leg is descending, so the conflict starts at 40 * (3000 - 5000) / (1000
// - 5000) = 20 NM and runs to 30.
void CElevDoc::ForEachTerrainConflict(const CLatLon& from, int32_t altFrom, const CLatLon& to, int32_t altTo,
                                      const ConflictCallback& callback, bool greatCircle) {
    ClearCrossings();
    AddLegCrossings(from, to);
    auto pointAt = [&](double d) {
        return greatCircle ? CLatLon::GreatCirclePoint(from, to, d) : CLatLon::RhumbLinePoint(from, to, d);
    };
    // Iterates a copy so that the loop does not depend on m_Crossings while callbacks run; the
    // list is cleared afterwards.
    const std::vector<ElevCrossing> crossings = m_Crossings;
    for (const ElevCrossing& c : crossings) {
        const int32_t hE = AltitudeAtDistance(c.entryDistance, from, altFrom, to, altTo);
        const int32_t hX = AltitudeAtDistance(c.exitDistance, from, altFrom, to, altTo);
        if (hE == NOVALUE_ALTITUDE || hX == NOVALUE_ALTITUDE || c.elevation == NOVALUE_ALTITUDE) continue;
        const int32_t e = c.elevation;
        double d0 = -1.0, d1 = -1.0;
        CLatLon p0 = c.entry, p1 = c.exit;
        // The leg is above the terrain at both ends of the crossing, so there is no conflict.
        if (e < hE && e < hX) continue;
        if (e < hE) {
            d0 = DistanceAtAltitude(e, from, altFrom, to, altTo);
            p0 = pointAt(d0);
            d1 = c.exitDistance;
        } else if (e < hX) {
            d0 = c.entryDistance;
            d1 = DistanceAtAltitude(e, from, altFrom, to, altTo);
            p1 = pointAt(d1);
        } else {
            d0 = c.entryDistance;
            d1 = c.exitDistance;
        }
        // When a distance is not above -1, the callback is skipped.
        if (d0 > -1.0 && d1 > -1.0) {
            // For great-circle legs, both ends are recomputed on the great circle at the same
            // distances, replacing boundary points found along the rhumb line.
            if (greatCircle) {
                p0 = pointAt(d0);
                p1 = pointAt(d1);
            }
            callback(p0, p1, e);
        }
    }
    ClearCrossings();
}
