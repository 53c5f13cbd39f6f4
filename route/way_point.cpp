/*
 * Handles radio bearings and waypoint records. CRadioBearing computes a bearing from a station,
 * formats it, finds the station back from the waypoint and reads and writes its 26-byte block.
 * CWayPoint reads the records of every route-file version, choosing the record size and location
 * format by version, but writes only the current layout. ToPackedWayPoint writes a record into an
 * in-memory archive and copies it out, and FromPackedWayPoint reads it back as version 6, so the
 * packed form and the current file record are the same bytes.
 */
#include "route/way_point.h"

#include <cmath>
#include <cstring>

#include "core/archive.h"
#include "core/units.h"
#include "platform/numtext.h"
#include "platform/rounding.h"

namespace {

// Station text 18 + bearing 2 + distance 2 + frequency 4 = 26 bytes, the block size.
constexpr size_t kStationField = 18;

// Frequency codes (value x 1000) of the two radio bands a bearing is shown for.
bool isVhf(int32_t code) { return code > 107999 && code <= 117970; }
// With the x1000 coding, 114.200 MHz is stored as 114200 and falls in the VHF band above; 404 kHz
// is 404000 and falls in this band.
bool isNdb(int32_t code) { return code > 189999 && code <= 1750000; }

}  // namespace

// ---- radio bearing ---------------------------------------------------------------------

bool CRadioBearing::SetFromStation(const CLocation& station, const CLatLon& waypoint) {
    if (!station.IsValid() || !waypoint.IsValid()) return false;
    const CourseDistance leg = station.RhumbLine(waypoint);
    m_strStation = utf8Left(station.ShownText(), kStationChars);
    m_nFrequency = station.FrequencyCode();
    // Tenths of a nautical mile, rounded and clamped to the int16 range: 12.34 NM becomes 123.4,
    // which is stored as 123.
    m_nDistance = clampTo<int16_t>(addHalfTruncate(leg.distance * 10.0));
    // Magnetic course is the true course minus the variation, wrapped into range: course 10 with
    // variation 15 gives -5, stored as 355.
    int bearing = leg.course - station.GetVariation();
    if (bearing < 0) bearing += 360;
    if (bearing > 360) bearing -= 360;
    m_nBearing = static_cast<int16_t>(bearing);
    return true;
}

std::string CRadioBearing::Text(int unit) const {
    if (!IsSet()) return std::string();
    // The stored tenths are converted from nautical miles to the requested unit.
    const double distance = ConvertLength(m_nDistance / 10.0, DIM_NM, unit);
    std::string text = strFormat("%03d/%4.1f%s FROM %s", m_nBearing, distance, UnitName(unit), m_strStation.c_str());
    const double frequency = m_nFrequency / 1000.0;
    if (isVhf(m_nFrequency)) {
        text += strFormat(" (%7.3f MHz)", frequency);
    } else if (isNdb(m_nFrequency)) {
        // The QDM is the reciprocal bearing: 275 + 180 = 455, wrapped to 095.
        int qdm = m_nBearing + 180;
        if (qdm >= 360) qdm -= 360;
        text += strFormat(" (%4.0f kHz) QDM: %03d", frequency, qdm);
    }
    return text;
}

bool CRadioBearing::StationPosition(const CLocation& waypoint, CLatLon& station) const {
    if (!IsSet() || !waypoint.IsValid()) return false;
    // The station's own variation is not stored; the waypoint's is close to
    // it over the ranges of radio bearings.
    int course = m_nBearing + waypoint.GetVariation() + 180;
    // The double modulo keeps the course in 0..359 even when the variation makes the sum negative.
    course = ((course % 360) + 360) % 360;
    station = CLatLon::GreatCircleDestination(waypoint, course, m_nDistance / 10.0);
    return station.IsValid();
}

void CRadioBearing::Write(CArchive& ar) const {
    ar.WriteFixedText(m_strStation, kStationField);
    ar.WriteI16(m_nBearing);
    ar.WriteI16(m_nDistance);
    ar.WriteI32(m_nFrequency);
}

void CRadioBearing::Read(CArchive& ar) {
    m_strStation = ar.ReadFixedText(kStationField);
    m_nBearing = ar.ReadI16();
    m_nDistance = ar.ReadI16();
    m_nFrequency = ar.ReadI32();
}

// ---- waypoint ------------------------------------------------------------------------------

CWayPoint::CWayPoint(int altitudeUnit) { m_nAltUnit = static_cast<int16_t>(altitudeUnit); }

CWayPoint::CWayPoint(const CLocation& location, int altitudeUnit) : CWayPoint(altitudeUnit) { SetLocation(location); }

CWayPoint CWayPoint::FromPackedWayPoint(const PackedWayPoint& packed) {
    // Reads the packed bytes back through an in-memory archive.
    CArchive ar(std::vector<uint8_t>(packed.begin(), packed.end()));
    CWayPoint wp;
    wp.Read(ar, 6);
    return wp;
}

PackedWayPoint CWayPoint::ToPackedWayPoint() const {
    CArchive ar;
    Write(ar);
    PackedWayPoint out{};
    // Copies the first 146 bytes that the write produced.
    std::memcpy(out.data(), ar.Bytes().data(), out.size());
    return out;
}

// Version-1 records are 122 bytes, versions 2 to 6 are 146 bytes, and anything else is 0.
int CWayPoint::RecordSize(int version) {
    if (version == 1) return 122;
    return version >= 2 && version <= 6 ? static_cast<int>(kPackedSize) : 0;
}

int CWayPoint::LocationFormat(int version) {
    switch (version) {
        case 1: return 1;
        case 2:
        case 3: return 3;
        case 4:
        case 5: return 4;
        case 6: return 5;
        default: return 0;
    }
}

void CWayPoint::Write(CArchive& ar) const {
    CLocation::Write(ar);
    WriteWayPart(ar);
}

void CWayPoint::Read(CArchive& ar, int version) {
    const int format = LocationFormat(version);
    // An unknown version is refused before any byte is read.
    if (format == 0) throw ArchiveError(ArchiveError::Cause::BadFormat, "unknown route file version");
    CLocation::Read(ar, format);
    ReadWayPart(ar, version);
}

void CWayPoint::WriteWayPart(CArchive& ar) const {
    ar.WriteI32(m_nPlannedAlt);
    ar.WriteI16(m_nAltUnit);
    ar.WriteI32(m_nAltFeet);
    ar.WriteI32(m_nReservedWord2);
    ar.WriteI16(m_nTrueAirspeed);
    ar.WriteI16(m_nWindDirection);
    ar.WriteI16(m_nWindSpeed);
    ar.WriteU8(m_nMarks);
    ar.WriteU8(m_nReservedByte2);
    m_Bearings[0].Write(ar);
    m_Bearings[1].Write(ar);
}

void CWayPoint::ReadWayPart(CArchive& ar, int version) {
    if (version == 1) {
        // The first format knew neither the altitude unit nor the marks.
        m_nPlannedAlt = ar.ReadI32();
        m_nAltFeet = ar.ReadI32();
        m_nReservedWord2 = ar.ReadI32();
        m_nTrueAirspeed = ar.ReadI16();
        m_nWindDirection = ar.ReadI16();
        m_nWindSpeed = ar.ReadI16();
        // This 16-bit field of the first format is read and discarded; the altitude unit then
        // defaults to feet and the marks to none.
        ar.ReadI16();
        m_nAltUnit = DIM_FEET;
        m_nMarks = 0;
        m_nReservedByte2 = 0;
    } else {
        m_nPlannedAlt = ar.ReadI32();
        m_nAltUnit = ar.ReadI16();
        m_nAltFeet = ar.ReadI32();
        m_nReservedWord2 = ar.ReadI32();
        m_nTrueAirspeed = ar.ReadI16();
        m_nWindDirection = ar.ReadI16();
        m_nWindSpeed = ar.ReadI16();
        m_nMarks = ar.ReadU8();
        m_nReservedByte2 = ar.ReadU8();
    }
    for (CRadioBearing& bearing : m_Bearings) {
        bearing.Read(ar);
        // Only bearings that have a station get their frequency converted; empty ones keep the
        // value as read.
        if (version <= 5 && bearing.IsSet()) bearing.m_nFrequency = OldFrequencyToCurrent(bearing.m_nFrequency);
    }
}

void CWayPoint::ClearBearings() {
    m_Bearings[0].Clear();
    m_Bearings[1].Clear();
}
