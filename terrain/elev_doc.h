#pragma once
// The maximum-elevation areas ("VXelev.lev") in area order, and the
// crossings of route legs with them.
//
// A spatial index (one-degree cells) hands each leg the areas whose box
// meets the leg's box; every one of them is tested, so areas of mixed sizes
// and overlapping areas are never missed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/latlon.h"
#include "platform/document.h"
#include "terrain/elev.h"
#include "terrain/elev_header.h"

// Where a leg passes through one area.
struct ElevCrossing {
    CLatLon entry;
    double entryDistance = -1.0;  // NM from the leg's start (rhumb line)
    CLatLon exit;
    double exitDistance = -1.0;
    int32_t elevation = 0;  // feet
};

class CElevDoc : public CDocument {
public:
    using ConflictCallback = std::function<void(const CLatLon& start, const CLatLon& end, int32_t elevationFt)>;

    CElevDoc();
    ~CElevDoc() override;

    // ---- file ------------------------------------------------------------------------
    // A foreign magic loads no area, silently; a file that cannot be read is
    // reported (damaged-file message) and never saved over by an empty list.
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    bool SaveWithQuestion();
    void DeleteContents();
    int GetSelected() const { return m_Header.selected; }
    void SetSelected(int index) { m_Header.selected = static_cast<int16_t>(index); }

    // ---- areas -------------------------------------------------------------------------
    int GetCount() const { return static_cast<int>(m_Areas.size()); }
    bool HasAreas() const { return !m_Areas.empty(); }
    bool GetArea(int index, CElev& area) const;
    const std::vector<CElev>& Areas() const { return m_Areas; }
    // Replaces the list (dialog OK); the areas are expected in area order.
    void SetAreas(std::vector<CElev> areas);
    // Position for a new area by bisection in area order (Compare).
    static int InsertPosition(const std::vector<CElev>& areas, const CElev& area);
    // The first area that contains the point (edges included), or -1.
    int FindContaining(const CLatLon& point) const;

    bool FindFirstArea(const CLatLon& point, int& index) const;
    bool FindLastArea(const CLatLon& point, int& index) const;
    // The areas whose box meets the leg's box, ascending; false for a leg of
    // zero length or when there is none.
    bool FindCandidateAreas(const CLatLon& from, const CLatLon& to, std::vector<int>& candidates) const;

    // ---- crossings ---------------------------------------------------------------------
    bool AddCrossing(const CLatLon& from, const CLatLon& to, int index);
    // FindCandidateAreas and AddCrossing for each candidate; the number of
    // crossings in the list afterwards.
    int AddLegCrossings(const CLatLon& from, const CLatLon& to);
    int16_t GetCrossingCount() const { return static_cast<int16_t>(m_Crossings.size()); }
    bool GetCrossing(int i, ElevCrossing& crossing) const;
    bool GetCrossing(int i, CLatLon& entry, double& entryDistance, CLatLon& exit, double& exitDistance,
                     int32_t& elevationFt) const;
    void ClearCrossings() { m_Crossings.clear(); }
    // The highest elevation in feet of any area the leg passes through;
    // false when it passes through none. Leaves the crossing list empty.
    bool MaxElevationOnLeg(const CLatLon& from, const CLatLon& to, int32_t& elevationFt);

    static int32_t AltitudeAtDistance(double distance, const CLatLon& from, int32_t altFrom, const CLatLon& to,
                                      int32_t altTo);
    static double DistanceAtAltitude(double altitude, const CLatLon& from, int32_t altFrom, const CLatLon& to,
                                     int32_t altTo);
    void ForEachTerrainConflict(const CLatLon& from, int32_t altFrom, const CLatLon& to, int32_t altTo,
                                const ConflictCallback& callback, bool greatCircle);

private:
    void BuildIndex() const;

    ElevFileHeader m_Header;
    std::vector<CElev> m_Areas;
    std::vector<ElevCrossing> m_Crossings;
    bool m_bProtectFile = false;

    // The index: area numbers per one-degree cell (180 x 360), built on demand.
    mutable bool indexValid_ = false;
    // Area numbers of cell k: cellAreas_[cellStart_[k] .. cellStart_[k + 1]).
    mutable std::vector<uint32_t> cellStart_;
    mutable std::vector<int> cellAreas_;
    mutable std::vector<uint32_t> stamps_;
    mutable uint32_t stamp_ = 0;
    struct Box {
        double south, north, west, east;  // east may exceed 180
    };
    mutable std::vector<Box> boxes_;
    // The leg of the last crossing: its length and the Mercator ordinates of
    // its ends, computed once for all areas it is tested against.
    struct Leg {
        CLatLon from, to;
        double length = 0.0, y1 = 0.0, y2 = 0.0;
    };
    Leg leg_{CLatLon(), CLatLon()};
    const Leg& LegOf(const CLatLon& from, const CLatLon& to);
};
