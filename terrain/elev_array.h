#pragma once
// One 1 km elevation grid: a raw file of signed 16-bit heights in metres,
// row by row from the north edge, each row from the west edge, without a
// header; big-endian when the "SRTM" flag is set.
//
// The grid's file is memory-mapped when it is first needed and stays mapped
// until CloseFile or the grid's end, so a lookup is an index computation and
// one load. A file shorter than rows x columns x 2 bytes is refused when it
// is opened.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;

class CElevArray {
public:
    CElevArray() = default;
    CElevArray(const CElevArray& other);
    CElevArray& operator=(const CElevArray& other);
    CElevArray(CElevArray&&) noexcept = default;
    CElevArray& operator=(CElevArray&&) noexcept = default;
    ~CElevArray();

    // ---- stored fields ---------------------------------------------------------
    std::string m_strName;  // at most 32 characters
    std::string m_strFile;  // full path, at most 256 characters
    int32_t m_bActive = 1;
    double m_dWest = 0.0;
    double m_dEast = 0.0;
    double m_dNorth = 0.0;
    double m_dSouth = 0.0;
    int16_t m_nRows = 2400;
    int16_t m_nColumns = 2400;
    double m_dCellSize = 1.0 / 120.0;
    int16_t m_nMinElev = 0;
    int16_t m_nMaxElev = 0;
    int16_t m_nMissing = 0;
    int32_t m_bSwapBytes = 0;

    static constexpr int kRecordVersion = 1;
    static constexpr size_t kMaxName = 32;
    static constexpr size_t kMaxFile = 256;
    // Smallest record in an index file: version, two empty strings, the flag,
    // four doubles, two counts, the cell size and four int16.
    static constexpr uint64_t kMinRecordBytes = 2 + 1 + 1 + 4 + 32 + 4 + 8 + 8;

    // Stored fields equal: names case-sensitive, paths without regard to case.
    bool operator==(const CElevArray& other) const;

    // Writes the record, or reads it. A record of another version than 1 is
    // read no further and false is returned (the grid keeps its defaults).
    bool Serialize(CArchive& ar);

    // m_bActive when S < lat <= N and W <= lon < E, else 0.
    int32_t Contains(double lat, double lon) const;
    // Whether `v` marks a cell without data: the grid's missing value and
    // everything below it down to -32768.
    bool IsMissing(int v) const { return v <= m_nMissing; }

    // Row and column of a point, clamped to the grid; the byte offset of the
    // cell (-1 for a grid without cells).
    int RowOf(double lat) const;
    int ColumnOf(double lon) const;
    int64_t CellOffset(double lat, double lon) const;

    // One cell; the file is mapped on first use and kept mapped.
    bool ReadElevation(double lat, double lon, int& metres);

    // Maps the file for the cached reads; false when it cannot be opened or is
    // shorter than the grid needs.
    bool OpenFile();
    void CloseFile();
    // True when the grid's file exists but holds fewer bytes than its rows
    // and columns need (such a file is never read).
    bool FileTooShort() const;
    bool IsOpen() const { return map_ != nullptr; }
    // The file actually read: m_strFile, or, when that does not exist, the
    // stored path resolved under the base directory (Windows paths of old
    // files).
    std::string ResolvedFile() const;
    void SetBaseDir(const std::string& dir) { baseDir_ = dir; }

    // One cell from the open file with a one-cell cache keyed by offset.
    bool ReadElevationCached(double lat, double lon, int& metres);
    // `count` consecutive cells of the row of lat from the column of lon into
    // the row buffer (RowBuffer()); nothing is read when the buffer already
    // holds that segment.
    bool ReadRowSegment(double lat, double lon, int count);
    const std::vector<int16_t>& RowBuffer() const { return rowBuffer_; }

    // One row of relief bytes for the pixels p0..p1-1 of image row `row`: 0
    // for a missing cell, else the height (negative as 0) as (v*254)/8000 + 1,
    // at most 255. With `keepMissing`, pixels of missing cells are left as
    // they are (the first grid of a list wins where it has data).
    void FillReliefRow(uint8_t* pixels, int stride, int row, int p0, int p1, double lat, double lonLeft,
                       double lonRight, bool keepMissing = false);
    static uint8_t ReliefByte(int v);

private:
    struct Mapping;
    int CellValue(int64_t offset) const;

    std::string baseDir_;
    std::shared_ptr<Mapping> map_;
    int64_t cachedOffset_ = -1;
    int cachedValue_ = 0;
    int64_t segmentOffset_ = -1;
    std::vector<int16_t> rowBuffer_;
};
