#pragma once
// The current track: the recorded points of a flight with their units, and
// the track file ".trk".
//
// Track file (little-endian):
//    0  14 bytes  version text, NUL-padded: "Track 2.0" (older: "Track 1.0")
//   14  int16     distance unit
//   16  int16     altitude unit
//   18  int16     speed unit
//   20  ...       point records to the end of the file: 30 bytes each in
//                 version 2, 16 bytes in version 1 (position 8 bytes,
//                 altitude int16, speed x 10 int16, time 4 bytes)
// There is no count; bytes after the last whole record are ignored. Files
// are always written in version 2 with all points.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/document.h"
#include "tracks/track_point.h"

class CArchive;

// String numbers of the track's texts.
enum : int {
    kStrTrackVersion1 = 1059,
    kStrTrackVersion2 = 1060,
    kStrTestGps = 1072,
    kStrTrackNotRead = 1754,
    kStrTrackOldFormat = 1765,
    kStrTrackChanged = 1768,
    kStrTrackNoName = 1769,
};

class CTrackDoc : public CDocument {
public:
    static constexpr size_t kHeaderSize = 20;
    static constexpr size_t kHeaderTextSize = 14;
    static constexpr size_t kVersion1RecordSize = 16;
    static constexpr const char* kFileFilter = "Aufzeichnung (*.trk)";
    static constexpr const char* kFilePattern = "*.trk";

    enum class ReadResult { Read, Declined, NotATrack };

    CTrackDoc();

    // ---- points -----------------------------------------------------------------
    // The visible count when it is 0 or more, else the number of points.
    int PointCount() const;
    // Every point, whatever the visible count.
    int TotalPointCount() const { return static_cast<int>(m_Points.size()); }
    // A copy of point `index`; false for an index outside the points.
    bool GetPoint(int index, CTrackPoint& point) const;
    // Point `index`, which must be in range (fast path for exports).
    const CTrackPoint& PointAt(int index) const { return m_Points[static_cast<size_t>(index)]; }
    void AppendPoint(const CTrackPoint& point);
    bool ReplacePoint(int index, const CTrackPoint& point);
    bool DeletePoint(int index);
    void Reserve(size_t count) { m_Points.reserve(count); }

    // -1 shows every point; n >= 0 only the first n (while a recording is
    // replayed).
    int32_t GetVisibleCount() const { return m_nVisible; }
    void SetVisibleCount(int32_t count) { m_nVisible = count < 0 ? -1 : count; }

    void SetUnits(int16_t altitudeUnit, int16_t speedUnit, int16_t distanceUnit);
    int16_t AltitudeUnit() const { return m_nAltitudeUnit; }
    int16_t SpeedUnit() const { return m_nSpeedUnit; }
    int16_t DistanceUnit() const { return m_nDistanceUnit; }
    const std::string& HeaderText() const { return m_strHeader; }
    // An altitude given in `unit` (metres from a GGA sentence, say) in the
    // track's altitude unit, rounded to whole units: the points keep one
    // unit whatever the receiver sends.
    int32_t ToTrackAltitude(double value, int unit) const;

    bool IsConverted() const { return m_bConverted; }
    bool GetTraceRequest() const { return m_bTrace; }
    void SetTraceRequest(bool trace) { m_bTrace = trace; }

    // The title becomes `name`, the path program directory + name + ".trk".
    void SetNameAndPath(const std::string& name);
    // Names the track after the UTC date ("20070301").
    void SetNameFromDate(int64_t secondsSince1970);
    // Deletes points without position; of consecutive points at the same
    // position only the last stays.
    void RemoveInvalidPoints();
    // Scanning back from the last point, the index from which the track
    // covers more than `minutes` (a step back in time wraps over midnight);
    // 0 when the whole track covers less.
    int StartIndexOfLastMinutes(int minutes) const;

    // Empties the track: no points, default units and header, title
    // "KeinName", no path, not modified.
    void DeleteContents();

    // ---- file -------------------------------------------------------------------
    // Reads a track. A version 1 file is converted after the question (asked
    // only when `askConvert`, else converted silently); Declined and
    // NotATrack leave the track empty, message 1754 shown. Short or malformed
    // input throws ArchiveError.
    ReadResult Load(CArchive& ar, bool askConvert = true);
    void Store(CArchive& ar) const;
    // Reads the file at `path`; a converted file is saved back at once. On
    // failure the reason was shown and the track is empty without a path,
    // so no later save replaces the file unasked.
    bool OnOpenDocument(const std::string& path);
    // Atomic save; false (after the message) when the old file stays.
    bool OnSaveDocument(const std::string& path);

    // ---- menu commands ------------------------------------------------------------
    // "&Neu": a changed track with points is first offered for saving.
    void NewCommand();
    // "&Öffnen...".
    bool OpenCommand();
    // "&Speichern unter...": with `ask`, first the question whether the
    // change is to be saved (No ends).
    bool SaveAsCommand(bool ask);
    // Before a track download: offers a changed track for saving, empties the
    // track and sets the trace request for titles beginning with "TestGPS".
    void PrepareDownload();

    // Called after a converted file was saved back (the scanned-map
    // catalogue learns of the track).
    std::function<void(CTrackDoc&)> m_onConverted;

private:
    void ConvertVersion1(const std::vector<uint8_t>& records, size_t count);

    std::string m_strHeader;
    int16_t m_nDistanceUnit;
    int16_t m_nAltitudeUnit;
    int16_t m_nSpeedUnit;
    std::vector<CTrackPoint> m_Points;
    bool m_bConverted = false;
    int32_t m_nVisible = -1;
    bool m_bTrace = false;
};
