/*
 * Reads heights from a headerless grid file of 16-bit cells through a read-only memory mapping,
 * and stores or loads the grid's description record. A point becomes a row and column by linear
 * scaling between the grid's edges, clamped into the grid, and then a byte offset of two bytes per
 * cell; CellValue decodes those bytes in the order chosen by m_bSwapBytes. ReadElevation opens the
 * file itself, but the cached read, the row-segment read and FillReliefRow only check map_, so
 * OpenFile must succeed before them. A copied grid starts without a mapping, one-cell cache or row
 * buffer, and loading a record closes any mapping.
 */
#include "terrain/elev_array.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <strings.h>

#include "core/archive.h"
#include "platform/paths.h"

// The read-only mapping of one grid file. Shared between copies of a grid,
// which read the same bytes.
struct CElevArray::Mapping {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // The length passed to munmap is the same `needed` byte count that OpenFile passed to mmap.
    ~Mapping() {
        if (data) munmap(const_cast<uint8_t*>(data), size);
    }
};

// Members are default-initialised before the assignment runs, so resetting map_ there does no harm
// in a new object.
CElevArray::CElevArray(const CElevArray& other) { *this = other; }

CElevArray& CElevArray::operator=(const CElevArray& other) {
    if (this == &other) return *this;
    m_strName = other.m_strName;
    m_strFile = other.m_strFile;
    m_bActive = other.m_bActive;
    m_dWest = other.m_dWest;
    m_dEast = other.m_dEast;
    m_dNorth = other.m_dNorth;
    m_dSouth = other.m_dSouth;
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    m_dCellSize = other.m_dCellSize;
    m_nMinElev = other.m_nMinElev;
    m_nMaxElev = other.m_nMaxElev;
    m_nMissing = other.m_nMissing;
    m_bSwapBytes = other.m_bSwapBytes;
    baseDir_ = other.baseDir_;
    // A copy opens its file itself: the run-time state is not copied.
    map_.reset();
    // -1 is never a valid cell offset, so the next cached read and segment read decode afresh.
    cachedOffset_ = -1;
    segmentOffset_ = -1;
    rowBuffer_.clear();
    return *this;
}

CElevArray::~CElevArray() = default;

bool CElevArray::operator==(const CElevArray& o) const {
    // Base directory, mapping and caches are left out, so a copy compares equal to its source.
    return m_strName == o.m_strName && strcasecmp(m_strFile.c_str(), o.m_strFile.c_str()) == 0 &&
           m_bActive == o.m_bActive && m_dWest == o.m_dWest && m_dEast == o.m_dEast && m_dNorth == o.m_dNorth &&
           m_dSouth == o.m_dSouth && m_nRows == o.m_nRows && m_nColumns == o.m_nColumns &&
           m_dCellSize == o.m_dCellSize && m_nMinElev == o.m_nMinElev && m_nMaxElev == o.m_nMaxElev &&
           m_nMissing == o.m_nMissing && m_bSwapBytes == o.m_bSwapBytes;
}

// Stored order: version, name, file, active flag as int32, W, E, N, S, rows, columns, cell size,
// min, max, missing, then the swap flag narrowed to int16; loading reads exactly this order.
bool CElevArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteI16(kRecordVersion);
        ar.WriteString(m_strName);
        ar.WriteString(m_strFile);
        ar.WriteI32(m_bActive);
        ar.WriteDouble(m_dWest);
        ar.WriteDouble(m_dEast);
        ar.WriteDouble(m_dNorth);
        ar.WriteDouble(m_dSouth);
        ar.WriteI16(m_nRows);
        ar.WriteI16(m_nColumns);
        ar.WriteDouble(m_dCellSize);
        ar.WriteI16(m_nMinElev);
        ar.WriteI16(m_nMaxElev);
        ar.WriteI16(m_nMissing);
        ar.WriteI16(static_cast<int16_t>(m_bSwapBytes));
        return true;
    }
    // Only the version has been consumed here, so the archive is left inside the record.
    if (ar.ReadI16() != kRecordVersion) return false;
    m_strName = ar.ReadString();
    m_strFile = ar.ReadString();
    m_bActive = ar.ReadI32();
    m_dWest = ar.ReadDouble();
    m_dEast = ar.ReadDouble();
    m_dNorth = ar.ReadDouble();
    m_dSouth = ar.ReadDouble();
    m_nRows = ar.ReadI16();
    m_nColumns = ar.ReadI16();
    m_dCellSize = ar.ReadDouble();
    m_nMinElev = ar.ReadI16();
    m_nMaxElev = ar.ReadI16();
    m_nMissing = ar.ReadI16();
    m_bSwapBytes = ar.ReadI16();
    // The fields that locate and shape the file may have changed, so any old mapping and its
    // caches are dropped.
    CloseFile();
    return true;
}

int32_t CElevArray::Contains(double lat, double lon) const {
    // The half-open bounds give a point on a shared south or east edge to the neighbouring grid
    // only. The active flag is returned, so an inactive grid contains nothing.
    if (m_dSouth < lat && lat <= m_dNorth && m_dWest <= lon && lon < m_dEast) return m_bActive;
    return 0;
}

// Rows count from the north: with N 10, S 0 and 2400 rows, lat 9.999 gives trunc(2400 * -0.001 /
// -10) = 0 and lat 0.001 gives 2399. A zero span gives row 0.
int CElevArray::RowOf(double lat) const {
    const double span = m_dSouth - m_dNorth;
    double r = span != 0.0 ? std::trunc(m_nRows * (lat - m_dNorth) / span) : 0.0;
    // The negated test also catches NaN, not only negative values.
    if (!(r >= 0.0)) r = 0.0;  // also NaN
    return static_cast<int>(std::min<double>(r, std::max(0, m_nRows - 1)));
}

int CElevArray::ColumnOf(double lon) const {
    const double span = m_dEast - m_dWest;
    double c = span != 0.0 ? std::trunc(m_nColumns * (lon - m_dWest) / span) : 0.0;
    if (!(c >= 0.0)) c = 0.0;
    return static_cast<int>(std::min<double>(c, std::max(0, m_nColumns - 1)));
}

int64_t CElevArray::CellOffset(double lat, double lon) const {
    // -1 marks a grid without cells; callers test for it before any read.
    if (m_nRows <= 0 || m_nColumns <= 0) return -1;
    // Row-major, two bytes per cell: row 1, column 3 of a 2400-column grid gives (2400 + 3) * 2 =
    // 4806.
    return (static_cast<int64_t>(RowOf(lat)) * m_nColumns + ColumnOf(lon)) * 2;
}

std::string CElevArray::ResolvedFile() const {
    if (baseDir_.empty() || fileExists(m_strFile)) return m_strFile;
    return resolveStoredPath(m_strFile, baseDir_);
}

bool CElevArray::OpenFile() {
    if (map_) return true;
    if (m_nRows <= 0 || m_nColumns <= 0) return false;
    const std::string path = ResolvedFile();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Rows and columns can each reach 32767, so the product is formed in 64 bits.
    const uint64_t needed = static_cast<uint64_t>(m_nRows) * static_cast<uint64_t>(m_nColumns) * 2;
    // A longer file is accepted; only its first `needed` bytes are mapped.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) < needed) {
        ::close(fd);
        return false;
    }
    void* p = mmap(nullptr, needed, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return false;
    auto m = std::make_shared<Mapping>();
    m->data = static_cast<const uint8_t*>(p);
    m->size = needed;
    map_ = std::move(m);
    cachedOffset_ = -1;
    segmentOffset_ = -1;
    return true;
}

bool CElevArray::FileTooShort() const {
    const long long size = fileSize(ResolvedFile());
    // Negative counts count as zero, and a negative size is never judged too short.
    const long long needed = static_cast<long long>(std::max<int>(0, m_nRows)) * std::max<int>(0, m_nColumns) * 2;
    return size >= 0 && size < needed;
}

void CElevArray::CloseFile() {
    map_.reset();
    cachedOffset_ = -1;
    segmentOffset_ = -1;
    rowBuffer_.clear();
}

// `offset` must lie inside the mapping; callers take it from CellOffset, whose clamping keeps it
// below rows x columns x 2.
int CElevArray::CellValue(int64_t offset) const {
    const uint8_t* b = map_->data + offset;
    // With the flag at 1 the first byte is the high byte: bytes 0x01 0x2C give 300, otherwise
    // 11265.
    const uint16_t u = m_bSwapBytes == 1 ? static_cast<uint16_t>(b[0] << 8 | b[1])
                                         : static_cast<uint16_t>(b[1] << 8 | b[0]);
    // The int16 cast restores the sign, so 0xFFFF gives -1.
    return static_cast<int16_t>(u);
}

bool CElevArray::ReadElevation(double lat, double lon, int& metres) {
    // Testing Contains first means a point outside the grid, or an inactive grid, never opens the
    // file.
    if (!Contains(lat, lon)) return false;
    const int64_t offset = CellOffset(lat, lon);
    if (offset < 0 || !OpenFile()) return false;
    const int v = CellValue(offset);
    // For a missing cell `metres` is left untouched.
    if (IsMissing(v)) return false;
    metres = v;
    return true;
}

bool CElevArray::ReadElevationCached(double lat, double lon, int& metres) {
    if (!map_) return false;
    const int64_t offset = CellOffset(lat, lon);
    if (offset < 0) return false;
    // Repeated lookups in one cell skip decoding, but the missing test still runs on the cached
    // value.
    if (offset != cachedOffset_) {
        cachedValue_ = CellValue(offset);
        cachedOffset_ = offset;
    }
    if (IsMissing(cachedValue_)) return false;
    metres = cachedValue_;
    return true;
}

bool CElevArray::ReadRowSegment(double lat, double lon, int count) {
    if (!map_ || count <= 0) return false;
    const int64_t offset = CellOffset(lat, lon);
    // The bound is the whole mapping, so a segment longer than the rest of the row continues into
    // the next row's cells.
    if (offset < 0 || static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * 2 > map_->size) return false;
    if (offset == segmentOffset_ && static_cast<int>(rowBuffer_.size()) == count) return true;
    rowBuffer_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) rowBuffer_[static_cast<size_t>(i)] = static_cast<int16_t>(CellValue(offset + 2 * i));
    segmentOffset_ = offset;
    return true;
}

uint8_t CElevArray::ReliefByte(int v) {
    if (v < 0) v = 0;
    // 0 m gives 1, 4000 m gives 4000 * 254 / 8000 + 1 = 128, and 8000 m or more gives 255; a cell
    // with data never gives 0, the value written for a missing cell.
    return static_cast<uint8_t>(std::min(255, v * 254 / 8000 + 1));
}

void CElevArray::FillReliefRow(uint8_t* pixels, int stride, int row, int p0, int p1, double lat, double lonLeft,
                               double lonRight, bool keepMissing) {
    if (p1 <= p0) return;
    // Shifts each edge by 360 into the grid's own longitude range; the 1e-10 tolerance keeps an
    // edge lying exactly on W or E in place.
    if (lonLeft > m_dEast + 1e-10) lonLeft -= 360.0;
    if (lonLeft < m_dWest - 1e-10) lonLeft += 360.0;
    if (lonRight > m_dEast + 1e-10) lonRight -= 360.0;
    if (lonRight < m_dWest - 1e-10) lonRight += 360.0;
    const int c0 = ColumnOf(lonLeft);
    const int c1 = ColumnOf(lonRight);
    // If the shifted edges put the left column east of the right one, the row is skipped.
    if (c1 < c0 || !ReadRowSegment(lat, lonLeft, c1 - c0 + 1)) return;
    // Pixel i reads buffer index trunc(step * (i - p0)), capped at `last`: 101 columns over 50
    // pixels gives step 2, so pixel p0 + 10 reads index 20.
    const double step = static_cast<double>(c1 - c0) / (p1 - p0);
    uint8_t* out = pixels + static_cast<ptrdiff_t>(row) * stride;
    const int last = c1 - c0;
    for (int i = p0; i < p1; ++i) {
        const int k = std::min(last, static_cast<int>(step * (i - p0)));
        const int v = rowBuffer_[static_cast<size_t>(k)];
        if (IsMissing(v)) {
            if (!keepMissing) out[i] = 0;
        } else {
            out[i] = ReliefByte(v);
        }
    }
}
