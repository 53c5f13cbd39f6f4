#pragma once
// The index of the 1 km elevation grids ("VXelev.ela") and the elevation
// lookups over it: the first grid in list order that yields a value answers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/latlon.h"
#include "platform/document.h"
#include "terrain/elev_array.h"
#include "terrain/elev_header.h"

class CElevArrayDoc : public CDocument {
public:
    CElevArrayDoc();
    ~CElevArrayDoc() override;

    // ---- file ----------------------------------------------------------------------
    // Empties the list (not in import mode) and reads the index. A foreign
    // magic asks whether to convert (unless quiet); a damaged file or a grid
    // record of an unknown version is reported and leaves the list empty, and
    // that file is then never saved over by an empty list.
    bool OnOpenDocument(const std::string& path);
    // Atomic save; reports its failure.
    bool OnSaveDocument(const std::string& path);
    // After an edit: asks whether to save the change (Yes saves, No clears
    // the modified flag and keeps the change in memory).
    bool SaveWithQuestion();
    void DeleteContents();

    bool IsConverted() const { return m_bConverted; }
    void SetQuiet(bool quiet) { m_bQuiet = quiet; }
    // Where grid paths stored as Windows paths are looked for (the program
    // directory).
    void SetBaseDir(const std::string& dir);
    const std::string& GetBaseDir() const { return baseDir_; }
    int GetSelected() const { return m_Header.selected; }
    void SetSelected(int index) { m_Header.selected = static_cast<int16_t>(index); }

    // ---- the grids -------------------------------------------------------------------
    int GetCount() const { return static_cast<int>(m_Grids.size()); }
    bool GetElevArray(int index, CElevArray& grid) const;
    const CElevArray* GetGrid(int index) const;
    const std::vector<CElevArray>& Grids() const { return m_Grids; }
    // Inserted in name order (without regard to case); true if the list grew.
    bool AddElevArray(const CElevArray& grid);
    bool DeleteElevArray(int index);
    int FindByName(const std::string& name) const;
    int FindByFile(const std::string& path) const;
    // Replaces the whole list (dialog OK).
    void SetGrids(std::vector<CElevArray> grids);
    // Position at which a grid named `name` is inserted (name order).
    static int InsertPosition(const std::vector<CElevArray>& grids, const std::string& name);

    // ---- lookups -----------------------------------------------------------------------
    bool GetElevation(const CLatLon& position, int& metres);
    bool GetElevationCached(double lat, double lon, int& metres);
    void ReleaseCachedFile();
    // `altitudeUnit`: the preferred altitude unit the value is kept in.
    void UpdateCursorElevation(const CLatLon& position, int altitudeUnit);
    bool GetCursorElevation(int& value) const;
    // One relief row from all grids; where grids overlap the first of the
    // list wins, and missing cells leave the pixel as it is.
    void FillReliefRow(uint8_t* pixels, int stride, int row, int p0, int p1, double lat, double lonLeft,
                       double lonRight);

    // ---- import and export ------------------------------------------------------------
    // Reads the grids of `elaPath` into this list: each grid's path becomes
    // `importDir` + its file name, and a listed grid of the same name or path
    // is replaced. Returns the number of grids imported (-1: the file could
    // not be read; reported).
    int ImportIndex(const std::string& elaPath, const std::string& importDir);
    // The whole import of a new grid set chosen by the user: asks whether
    // and where to copy the grid files, copies them, and imports the index.
    // `elaPath` empty: asks for the file. Returns the number of grids imported.
    int ImportCommand(const std::string& programDirectory, std::string elaPath = std::string());
    // Writes the grids `indices` with their files into `targetDir` as
    // "Calib.ela". Returns the number of grids exported.
    int ExportGrids(const std::vector<int>& indices, const std::string& targetDir);
    // Copies every "*.bin" of `sourceDir` into `targetDir` (created when
    // missing; a file is never copied onto itself). False when a copy failed.
    static bool CopyGridFiles(const std::string& sourceDir, const std::string& targetDir);
    bool LastImportChanged() const { return m_bImported; }

    // Points grid paths of `elaPath` whose files do not exist into `elevDir`;
    // saves the file without a question when one changed.
    static void RepairProfilePaths(const std::string& elaPath, const std::string& elevDir, Prompt& prompt);
    // Start-up takeover of an earlier installation: merges its grid index into
    // the one of `programDirectory`, asking whether the grid files are copied
    // into the elev folder.
    static void MergeProfileIndex(const std::string& oldDir, const std::string& programDirectory, Prompt& prompt);

private:
    bool ReadFile(const std::string& path);
    void AcceptGrid(CElevArray grid);

    ElevFileHeader m_Header;
    std::vector<CElevArray> m_Grids;
    bool m_bConverted = false;
    bool m_bQuiet = false;
    bool m_bImportMode = false;
    std::string m_strImportDir;
    bool m_bImported = false;
    int m_nImportedCount = 0;
    bool m_bCursorValid = false;
    int16_t m_nCursorElev = 0;
    int m_nHeld = -1;  // grid held open by the cached lookup
    bool m_bProtectFile = false;
    std::string baseDir_;
};
