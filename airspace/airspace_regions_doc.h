#pragma once
// The list of airspace regions (pairs of .spa/.seg files) with their boxes,
// stored in the settings file.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/document.h"

class CArchive;
class CAirspace;
class CAirspaceDoc;

struct CAirspaceRegion {
    std::string m_strName;  // file name without ".spa"
    std::string m_strFile;  // full path of the ".spa" file as stored
    int32_t m_bActive = 1;
    int32_t m_bDateLine = 0;
    double m_dWest = 0;
    double m_dEast = 0;
    double m_dNorth = 0;
    double m_dSouth = 0;
    int16_t m_nCount = 0;
};

// A location region's name and whether it is active, as the location
// database lists them.
using LocationRegionState = std::pair<std::string, bool>;

class CAirspaceRegionsDoc : public CDocument {
public:
    CAirspaceRegionsDoc();
    ~CAirspaceRegionsDoc() override;

    std::vector<CAirspaceRegion> m_Regions;
    int16_t m_nSelected = -1;

    // Rebuilds the list from the ".spa" files in `dir` (found without regard
    // to case). A damaged file is reported and left out.
    void ScanDirectory(const std::string& dir);
    // Regions whose file is gone are re-based onto `dir`, or dropped when
    // the file is not there either. True when the list changed (the caller
    // saves the settings then).
    bool RepairPaths(const std::string& dir);
    // Makes a region the selected one and loads its files.
    bool SelectRegion(int index);
    bool SelectRegionByName(const std::string& name);
    // Loads a region's files without changing the selection (the walkers).
    bool LoadRegion(int index);
    // The selected region's document (by name when `name` is not empty);
    // none when it cannot be loaded.
    CAirspaceDoc* GetCurrentAirspaceDoc(const std::string& name);
    // The loaded region's document and index (-1 when none).
    CAirspaceDoc* LoadedDoc() { return m_pLoaded.get(); }
    int LoadedIndex() const { return m_nLoaded; }
    int FindRegion(const std::string& name) const;
    // Releases the loaded region.
    void Release();

    // From `index` on, the next active region whose box touches the
    // rectangle; it is loaded. `index` stays on it.
    bool NextRegionInRect(double north, double west, double south, double east, int& index);
    // Walks the regions and their airspaces whose boxes touch the rectangle.
    bool NextAirspaceInRect(double north, double west, double south, double east, CAirspace& airspace,
                            int& regionIndex, int& airspaceIndex);
    // Walks the active regions and their airspaces whose boundary holds the
    // point.
    bool NextAirspaceAt(double lat, double lon, CAirspace& airspace, int& regionIndex, int& airspaceIndex);
    // An airspace region is active exactly when the location region of the
    // same name (without regard to case) is active. True when a flag changed.
    bool UpdateActiveFlags(const std::vector<LocationRegionState>& locationRegions);

    // int16 selected index, int16 count, then per region: int16 version,
    // name, file, active, date line, west, east, north, south, count.
    // A region of another version than the file's ends the list: the regions
    // before it are kept and nothing more is read.
    void Serialize(CArchive& ar, int fileVersion);

private:
    std::unique_ptr<CAirspaceDoc> m_pLoaded;
    int m_nLoaded = -1;
};
