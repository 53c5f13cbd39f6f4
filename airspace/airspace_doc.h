#pragma once
// One airspace region: the airspace records of its ".spa" file and the
// boundary segments of its ".seg" file, with the boundary builder, the
// queries by rectangle and by position, and the merge of user airspaces.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "airspace/airspace.h"
#include "airspace/airspace_geometry.h"
#include "platform/document.h"

class CArchive;

// The 20-byte header of both files: 14-byte magic, flags, a spare byte, the
// selected index and the record count.
struct AirspaceFileHeader {
    static constexpr size_t kSize = 20;
    static constexpr size_t kMagicSize = 14;
    uint8_t flags = 0;
    uint8_t spare = 0;
    int16_t selected = -1;
    int16_t count = 0;
};

// Header flag bits of the ".spa" file.
constexpr uint8_t SPA_BOXES_VALID = 0x01;
constexpr uint8_t SPA_DATELINE = 0x04;

class CAirspaceSegmentDoc : public CDocument {
public:
    std::vector<CAirspaceSegment> m_Segments;
    AirspaceFileHeader m_Header;

    int GetCount() const { return static_cast<int>(m_Segments.size()); }
    bool GetSegment(int index, CAirspaceSegment& segment) const;
    // Sorted insert (identifier without regard to case, then number); the
    // position, or -1 when the file could not count another segment.
    int16_t AddSegment(const CAirspaceSegment& segment);
    bool DeleteSegment(int index);
    // Copies `count` segments of `source` from `first` on, each given the
    // identifier `ident`; returns how many were added.
    int CopySegments(const std::string& ident, int first, int count, const CAirspaceSegmentDoc& source);
    // The index of the first segment of an airspace and how many follow it.
    int FindFirst(const std::string& ident, int& count) const;
    // Replaces the whole list (the editor's copy going back).
    void CopyDataFrom(const CAirspaceSegmentDoc& other);

    // Reads or writes the whole file contents (header and records).
    void Serialize(CArchive& ar);
    // Every change of the list counts up, so cached boundaries know when
    // they are stale.
    uint64_t Version() const { return m_nVersion; }
    void Touch() {
        ++m_nVersion;
        SetModifiedFlag(true);
    }

private:
    uint64_t m_nVersion = 1;
};

class CAirspaceDoc : public CDocument {
public:
    CAirspaceDoc();
    ~CAirspaceDoc() override;

    AirspaceFileHeader m_Header;
    double m_dNorth = AS_NOPOS;
    double m_dWest = AS_NOPOS;
    double m_dSouth = AS_NOPOS;
    double m_dEast = AS_NOPOS;
    std::vector<CAirspace> m_Airspaces;
    CAirspaceSegmentDoc m_Segments;
    bool m_bOpenSegments = true;  // opening the ".spa" also opens the ".seg"

    // ---- files ----------------------------------------------------------------------
    // The ".seg" file beside a ".spa" file (same folder and base name).
    static std::string SegmentPathOf(const std::string& spaPath);
    // Opens the ".spa" file and, with m_bOpenSegments, its ".seg" file. A
    // missing ".spa" fails without a message; a damaged file is reported
    // through the prompt with the program's message naming it, the document
    // stays empty and it never saves over that file. A missing ".seg" gives
    // an empty segment list. Stale boxes are rebuilt when the segments are
    // there.
    bool Open(const std::string& spaPath);
    // Saves the ".spa" and then the ".seg" file (boxes rebuilt first when
    // not up to date). With `prompt`, the user is asked first (message 1768);
    // No drops the changes' modified marks and saves nothing. True when
    // saved or nothing had to be saved.
    bool SaveRegion(bool prompt);
    // Writes both files under `spaPath` (and its ".seg" companion).
    bool SaveAs(const std::string& spaPath);
    // The document could not be read: it never replaces the file on disk.
    bool IsProtected() const { return m_bProtect; }
    bool AnyModified() const { return IsModified() || m_Segments.IsModified(); }
    // The records of another document (the editor's working copy).
    void CopyDataFrom(const CAirspaceDoc& other);

    // ---- records --------------------------------------------------------------------
    int GetCount() const { return static_cast<int>(m_Airspaces.size()); }
    bool GetAirspace(int index, CAirspace& airspace) const;
    // Bisection search on the identifier, without regard to case.
    bool FindAirspace(const std::string& ident, CAirspace& airspace) const;
    int FindIndex(const std::string& ident) const;
    // Sorted insert; false for an identifier already present or a full file.
    bool AddAirspace(const CAirspace& airspace);
    bool DeleteAirspace(int index);
    // Replaces a record in its sorted place; the new index, or -1.
    int ReplaceAirspace(int index, const CAirspace& airspace);
    // The highest number in use with that country code plus one; 0 when none.
    int32_t NextFreeNumber(const std::string& countryCode) const;

    // ---- boundaries -----------------------------------------------------------------
    Boundary BuildBoundary(const CAirspace& airspace) const;
    // The boundary of the record at `index`, kept until anything changes.
    const Boundary& BoundaryOf(int index) const;
    // Compact copies of the airspaces' boxes and flags, in list order, kept
    // until anything changes (the scans of the queries run over these).
    const std::vector<AirspaceBox>& Boxes() const;
    // The indices (ascending) of the airspaces whose boxes may touch the
    // rectangle, from a grid of one-degree cells over the boxes; a superset
    // of those that touch it, for the scans of the queries.
    std::vector<int> Candidates(double north, double west, double south, double east) const;
    // Recomputes segment ranges, turning senses, boxes, the date-line bits
    // and the region box from the segments.
    void RebuildFromSegments();

    // ---- queries --------------------------------------------------------------------
    // From `index` on, the next airspace whose box touches the rectangle;
    // its region name is set and `index` moves past it.
    bool NextAirspaceInRect(double north, double west, double south, double east, CAirspace& airspace,
                            int& index) const;
    // From `index` on, the next airspace whose boundary holds the point.
    bool NextAirspaceAt(double lat, double lon, CAirspace& airspace, int& index) const;
    // Whether the boundary of the record at `index` holds the point.
    bool HoldsPoint(int index, double lat, double lon) const;

    // Copies every user-defined airspace of `source` with its segments, each
    // under a new identifier of its country code. Returns the number of
    // airspaces whose segments were all copied.
    int MergeUserAirspaces(const CAirspaceDoc& source);

    void Serialize(CArchive& ar);
    // Code that changes m_Airspaces directly (not through the operations
    // above) calls this, so the cached boxes and boundaries are made anew.
    void RecordsChanged() { invalidateCache(); }

private:
    void invalidateCache() { ++m_nRecordsVersion; }
    bool saveFiles(const std::string& spaPath, const std::string& segPath);

    bool m_bProtect = false;
    uint64_t m_nRecordsVersion = 1;
    struct Cache;
    mutable std::unique_ptr<Cache> m_pCache;
};
