/*
 * Keeps the list of airspace regions, each a .spa file with its box, date-line flag, airspace
 * count and active flag, and keeps at most one region's CAirspaceDoc open at a time. ScanDirectory
 * builds the list, RepairPaths mends it and Serialize stores it. LoadRegion is the only place that
 * replaces the open document, so selecting a region and walking regions with the Next… methods
 * share it: a walk that reaches another region closes the one opened before. The walkers resume
 * from region and airspace indexes that the caller keeps between calls.
 */
#include "airspace/airspace_regions_doc.h"

#include <algorithm>
#include <cmath>

#include "core/archive.h"
#include "airspace/airspace.h"
#include "airspace/airspace_doc.h"
#include "platform/paths.h"

namespace {
// Smallest stored region: version, two empty strings, two int32, four
// doubles and the count.
constexpr uint64_t kMinRegionBytes = 2 + 1 + 1 + 4 + 4 + 4 * 8 + 2;
}  // namespace

// Each region is written with the file version in front of it, so that loading can stop at a
// region of another version.
void CAirspaceRegionsDoc::Serialize(CArchive& ar, int fileVersion) {
    if (ar.IsStoring()) {
        ar.WriteI16(m_nSelected);
        ar.WriteI16(static_cast<int16_t>(m_Regions.size()));
        for (const auto& r : m_Regions) {
            ar.WriteI16(static_cast<int16_t>(fileVersion));
            ar.WriteString(r.m_strName);
            ar.WriteString(r.m_strFile);
            ar.WriteI32(r.m_bActive);
            ar.WriteI32(r.m_bDateLine);
            ar.WriteDouble(r.m_dWest);
            ar.WriteDouble(r.m_dEast);
            ar.WriteDouble(r.m_dNorth);
            ar.WriteDouble(r.m_dSouth);
            ar.WriteI16(r.m_nCount);
        }
        return;
    }
    m_Regions.clear();
    m_nSelected = ar.ReadI16();
    const int16_t count = ar.ReadI16();
    // The count goes to CheckCount together with the smallest size a region can take, 46 bytes; a
    // negative count reads no region.
    ar.CheckCount(count, kMinRegionBytes, "airspace region count");
    for (int i = 0; i < count; ++i) {
        if (ar.ReadI16() != fileVersion) break;
        CAirspaceRegion r;
        r.m_strName = ar.ReadString();
        r.m_strFile = ar.ReadString();
        r.m_bActive = ar.ReadI32();
        r.m_bDateLine = ar.ReadI32();
        r.m_dWest = ar.ReadDouble();
        r.m_dEast = ar.ReadDouble();
        r.m_dNorth = ar.ReadDouble();
        r.m_dSouth = ar.ReadDouble();
        r.m_nCount = ar.ReadI16();
        m_Regions.push_back(std::move(r));
    }
    // An index that the loaded list cannot hold becomes -1, for example 3 when only two regions
    // were read.
    if (m_nSelected < -1 || m_nSelected >= static_cast<int>(m_Regions.size())) m_nSelected = -1;
}

// ---- the regions and their files ---------------------------------------------------------------

namespace {

bool sameName(const std::string& a, const std::string& b) { return CompareIdent(a, b) == 0; }

// Whether a region's box and the rectangle overlap (longitudes shifted as for
// the airspaces, the region's date-line flag taking the place of theirs).
bool regionTouches(const CAirspaceRegion& r, double north, double west, double south, double east) {
    // A region whose box is AS_NOPOS touches nothing.
    if (r.m_dNorth == AS_NOPOS || r.m_dWest == AS_NOPOS) return false;
    // The rectangle moves by 360° to the region's side: west -185, east -170 against a region
    // ending east of 0 becomes 175..190.
    if (west < -180.0 && r.m_dEast > 0) {
        west += 360.0;
        east += 360.0;
    }
    if (east > 180.0 && r.m_dWest < 0) {
        west -= 360.0;
        east -= 360.0;
    }
    // A date-line region's box is compared in shifted longitudes, so a rectangle -179..-170
    // becomes 181..190.
    if (r.m_bDateLine && west < 0) {
        west += 360.0;
        east += 360.0;
    }
    // The tests are strict, so boxes that only share an edge do not touch.
    return south < r.m_dNorth && north > r.m_dSouth && west < r.m_dEast && east > r.m_dWest;
}

// Unlike regionTouches, the bounds here are inclusive, so a point on the box edge is held; with
// the date-line flag set, lon -175 is tested as 185.
bool regionHolds(const CAirspaceRegion& r, double lat, double lon) {
    if (r.m_dNorth == AS_NOPOS || r.m_dWest == AS_NOPOS) return false;
    if (r.m_bDateLine && lon < 0) lon += 360.0;
    return r.m_dNorth >= lat && lat >= r.m_dSouth && r.m_dWest <= lon && lon <= r.m_dEast;
}

}  // namespace

CAirspaceRegionsDoc::CAirspaceRegionsDoc() = default;
CAirspaceRegionsDoc::~CAirspaceRegionsDoc() = default;

void CAirspaceRegionsDoc::Release() {
    m_pLoaded.reset();
    m_nLoaded = -1;
}

void CAirspaceRegionsDoc::ScanDirectory(const std::string& dir) {
    Release();
    m_Regions.clear();
    m_nSelected = -1;
    const std::string base = withTrailingSeparator(dir);
    for (const std::string& path : listFilesWithSuffix(base, ".spa")) {
        CAirspaceDoc doc;
        doc.SetPrompt(GetPrompt());
        // The file is first opened with m_bOpenSegments off; only when its header lacks
        // SPA_BOXES_VALID is it opened again with the flag on, and a file that fails either open
        // is left out.
        doc.m_bOpenSegments = false;
        if (!doc.Open(path)) continue;
        if (!(doc.m_Header.flags & SPA_BOXES_VALID)) {
            // The box in the file is not up to date: it comes from the
            // segments instead.
            doc.m_bOpenSegments = true;
            if (!doc.Open(path)) continue;
        }
        CAirspaceRegion r;
        r.m_strName = fileTitle(path);
        // The stored path is the scanned directory plus the file's base name.
        r.m_strFile = base + baseName(path);
        r.m_bDateLine = (doc.m_Header.flags & SPA_DATELINE) ? 1 : 0;
        r.m_dNorth = doc.m_dNorth;
        r.m_dWest = doc.m_dWest;
        r.m_dSouth = doc.m_dSouth;
        r.m_dEast = doc.m_dEast;
        r.m_nCount = static_cast<int16_t>(doc.GetCount());
        m_Regions.push_back(std::move(r));
    }
    if (!m_Regions.empty()) m_nSelected = 0;
}

bool CAirspaceRegionsDoc::RepairPaths(const std::string& dir) {
    bool changed = false;
    const std::string base = withTrailingSeparator(dir);
    // i advances only when a region is kept; after an erase, the next region has moved down to i.
    for (size_t i = 0; i < m_Regions.size();) {
        CAirspaceRegion& r = m_Regions[i];
        if (fileExists(r.m_strFile)) {
            ++i;
            continue;
        }
        changed = true;
        if (const auto found = findNoCase(base, baseName(r.m_strFile))) {
            r.m_strFile = *found;
            ++i;
            continue;
        }
        if (m_nLoaded == static_cast<int>(i)) Release();
        m_Regions.erase(m_Regions.begin() + static_cast<long>(i));
        // Indexes past the erased one move down: with A, B, C and C loaded, erasing B makes the
        // loaded index 1. A selection on the erased region stays at i, which is now the following
        // region, or falls back to 0 (-1 when the list is empty) once past the end.
        if (m_nLoaded > static_cast<int>(i)) --m_nLoaded;
        if (m_nSelected > static_cast<int>(i)) --m_nSelected;
        if (m_nSelected >= static_cast<int>(m_Regions.size())) m_nSelected = m_Regions.empty() ? -1 : 0;
    }
    // A re-based path counts as a change too.
    if (changed) SetModifiedFlag(true);
    return changed;
}

int CAirspaceRegionsDoc::FindRegion(const std::string& name) const {
    for (size_t i = 0; i < m_Regions.size(); ++i)
        if (sameName(m_Regions[i].m_strName, name)) return static_cast<int>(i);
    return -1;
}

bool CAirspaceRegionsDoc::LoadRegion(int index) {
    if (index < 0 || index >= static_cast<int>(m_Regions.size())) return false;
    if (m_nLoaded == index && m_pLoaded) return true;
    // The region is released before opening, so a failed open leaves no region loaded and
    // m_nLoaded at -1.
    Release();
    auto doc = std::make_unique<CAirspaceDoc>();
    doc->SetPrompt(GetPrompt());
    if (!doc->Open(m_Regions[static_cast<size_t>(index)].m_strFile)) return false;
    m_pLoaded = std::move(doc);
    m_nLoaded = index;
    return true;
}

bool CAirspaceRegionsDoc::SelectRegion(int index) {
    if (!LoadRegion(index)) return false;
    m_nSelected = static_cast<int16_t>(index);
    return true;
}

bool CAirspaceRegionsDoc::SelectRegionByName(const std::string& name) { return SelectRegion(FindRegion(name)); }

CAirspaceDoc* CAirspaceRegionsDoc::GetCurrentAirspaceDoc(const std::string& name) {
    // An m_nSelected of -1, or a name that FindRegion misses, fails the load and gives nullptr.
    const bool ok = name.empty() ? SelectRegion(m_nSelected) : SelectRegionByName(name);
    return ok ? m_pLoaded.get() : nullptr;
}

bool CAirspaceRegionsDoc::NextRegionInRect(double north, double west, double south, double east, int& index) {
    // A negative index starts at 0. Inactive regions, regions whose box misses the rectangle and
    // regions that fail to load are skipped.
    for (int i = std::max(index, 0); i < static_cast<int>(m_Regions.size()); ++i) {
        const CAirspaceRegion& r = m_Regions[static_cast<size_t>(i)];
        if (!r.m_bActive || !regionTouches(r, north, west, south, east)) continue;
        if (!LoadRegion(i)) continue;
        index = i;
        return true;
    }
    // The index is set past the end, so further calls return false at once; after a hit, the
    // caller must step the index on itself.
    index = static_cast<int>(m_Regions.size());
    return false;
}

bool CAirspaceRegionsDoc::NextAirspaceInRect(double north, double west, double south, double east,
                                             CAirspace& airspace, int& regionIndex, int& airspaceIndex) {
    while (NextRegionInRect(north, west, south, east, regionIndex)) {
        if (m_pLoaded->NextAirspaceInRect(north, west, south, east, airspace, airspaceIndex)) return true;
        // This region's airspaces are exhausted, so the next NextRegionInRect call starts after it
        // and the airspace walk restarts at 0.
        ++regionIndex;
        airspaceIndex = 0;
    }
    return false;
}

bool CAirspaceRegionsDoc::NextAirspaceAt(double lat, double lon, CAirspace& airspace, int& regionIndex,
                                         int& airspaceIndex) {
    for (int i = std::max(regionIndex, 0); i < static_cast<int>(m_Regions.size()); ++i) {
        const CAirspaceRegion& r = m_Regions[static_cast<size_t>(i)];
        // The airspace index carries over only while the walk stays in the region where it was
        // left; any later region starts at 0.
        if (i != regionIndex) airspaceIndex = 0;
        regionIndex = i;
        if (!r.m_bActive || !regionHolds(r, lat, lon) || !LoadRegion(i)) continue;
        if (m_pLoaded->NextAirspaceAt(lat, lon, airspace, airspaceIndex)) return true;
    }
    regionIndex = static_cast<int>(m_Regions.size());
    return false;
}

bool CAirspaceRegionsDoc::UpdateActiveFlags(const std::vector<LocationRegionState>& locationRegions) {
    bool changed = false;
    for (auto& r : m_Regions) {
        // A region without an entry of its name becomes inactive; when there are several entries
        // of that name, one active entry is enough.
        int32_t active = 0;
        for (const auto& [name, on] : locationRegions)
            if (on && sameName(name, r.m_strName)) active = 1;
        if (active != r.m_bActive) {
            r.m_bActive = active;
            changed = true;
        }
    }
    if (changed) SetModifiedFlag(true);
    return changed;
}
