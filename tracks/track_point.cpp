/*
 * Converts a track point between caller values and its fixed 30-byte record. Positions are split
 * into degree, minute, second and sign bytes and joined back, the three int32 fields are packed
 * little-endian by GetI32 and SetI32, and each getter turns its marker value into an empty
 * optional. Setters store the marker for input the record cannot hold, so the bytes always read
 * back as a value or as absent. UtcFromSeconds breaks epoch seconds into a UTC date and time with
 * integer arithmetic only, and SetTimeFromSeconds keeps its clock part.
 */
#include "tracks/track_point.h"

#include <cmath>
#include <cstring>

namespace {

// Whole degrees, minutes and seconds of |x|, each truncated.
void splitCoordinate(double x, uint8_t* out) {
    // The sign has its own byte, so the three parts come from the absolute value: 47.5 gives 47,
    // 30, 0, and -47.5 gives the same with sign 1.
    const double a = std::fabs(x);
    const double degrees = std::floor(a);
    const double fraction = a - degrees;
    const double minutes = std::floor(fraction * 60.0);
    const double seconds = std::floor((fraction * 60.0 - minutes) * 60.0);
    out[0] = static_cast<uint8_t>(degrees);
    out[1] = static_cast<uint8_t>(minutes);
    out[2] = static_cast<uint8_t>(seconds);
    out[3] = x < 0.0 ? 1 : 0;
}

// Out-of-range bytes are rejected before summing, so a record with 75 minutes yields no value
// rather than a wrong one; maxDegrees lets latitude and longitude share the check.
std::optional<double> joinCoordinate(const uint8_t* in, int maxDegrees) {
    if (in[0] > maxDegrees || in[1] > 59 || in[2] > 59) return std::nullopt;
    const double value = in[0] + in[1] / 60.0 + in[2] * 0.0002777777777777778;
    return in[3] == 1 ? -value : value;
}

}  // namespace

// m_Bytes starts zeroed, which gives the time 00:00:00 and the zero reserved bytes; the int16 1000
// goes in low byte first.
CTrackPoint::CTrackPoint() {
    m_Bytes[0] = kNoPosition;
    m_Bytes[4] = kNoPosition;
    SetI32(8, kNoAltitude);
    SetI32(12, kNoSpeed);
    SetI32(16, kNoDistance);
    m_Bytes[24] = 1000 & 0xFF;
    m_Bytes[25] = 1000 >> 8;
    m_Bytes[26] = 255;
}

CTrackPoint CTrackPoint::FromBytes(const uint8_t* bytes) {
    CTrackPoint p;
    std::memcpy(p.m_Bytes.data(), bytes, kSize);
    return p;
}

void CTrackPoint::SetPosition(double lat, double lon, bool valid) {
    // Values no point can hold are stored as no position rather than wrapped
    // into a byte.
    if (!valid || !std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) {
        m_Bytes[0] = kNoPosition;
        m_Bytes[4] = kNoPosition;
        return;
    }
    splitCoordinate(lat, &m_Bytes[0]);
    splitCoordinate(lon, &m_Bytes[4]);
}

std::optional<CLatLon> CTrackPoint::GetPosition() const {
    if (m_Bytes[0] == kNoPosition || m_Bytes[4] == kNoPosition) return std::nullopt;
    const auto lat = joinCoordinate(&m_Bytes[0], 90);
    const auto lon = joinCoordinate(&m_Bytes[4], 180);
    // joinCoordinate lets 90 degrees with nonzero minutes through (90° 30' passes its checks), so
    // the summed value is checked against the range once more.
    if (!lat || !lon || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 180.0) return std::nullopt;
    return CLatLon(*lat, *lon);
}

std::optional<int32_t> CTrackPoint::GetAltitude() const {
    const int32_t v = GetI32(8);
    if (v == kNoAltitude) return std::nullopt;
    return v;
}

void CTrackPoint::SetSpeed(double value, bool valid) {
    // Magnitudes at the int32 limit cannot be converted. The cast truncates toward zero, so 12.9
    // stores 12 and -0.5 stores 0.
    if (!valid || !std::isfinite(value) || std::fabs(value) >= 2147483647.0) {
        SetI32(12, kNoSpeed);
        return;
    }
    SetI32(12, static_cast<int32_t>(value));
}

std::optional<int32_t> CTrackPoint::GetSpeed() const {
    const int32_t v = GetI32(12);
    if (v == kNoSpeed) return std::nullopt;
    return v;
}

std::optional<int32_t> CTrackPoint::GetDistance() const {
    const int32_t v = GetI32(16);
    if (v == kNoDistance) return std::nullopt;
    return v;
}

void CTrackPoint::SetTime(int hour, int minute, double seconds) {
    m_Bytes[20] = static_cast<uint8_t>(hour);
    m_Bytes[21] = static_cast<uint8_t>(minute);
    // Negative, zero, NaN or infinite seconds store 0; 59.7 stores 59.
    m_Bytes[22] = static_cast<uint8_t>(std::isfinite(seconds) && seconds > 0.0 ? static_cast<int>(seconds) : 0);
    m_Bytes[23] = 0;
}

void CTrackPoint::SetTimeFromSeconds(int64_t secondsSince1970) {
    const std::tm t = UtcFromSeconds(secondsSince1970);
    SetTime(t.tm_hour, t.tm_min, t.tm_sec);
}

void CTrackPoint::SetSegmentStart(bool start) {
    // Only bit 0 changes; the other flag bits are kept as read.
    m_Bytes[28] = static_cast<uint8_t>(start ? (m_Bytes[28] | 1) : (m_Bytes[28] & ~1));
}

int32_t CTrackPoint::GetI32(size_t offset) const {
    // Assembling unsigned and casting at the end lets a negative value such as -30000 come back
    // exactly from the bytes SetI32 wrote.
    const uint32_t v = static_cast<uint32_t>(m_Bytes[offset]) | static_cast<uint32_t>(m_Bytes[offset + 1]) << 8 |
                       static_cast<uint32_t>(m_Bytes[offset + 2]) << 16 |
                       static_cast<uint32_t>(m_Bytes[offset + 3]) << 24;
    return static_cast<int32_t>(v);
}

void CTrackPoint::SetI32(size_t offset, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) m_Bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::tm UtcFromSeconds(int64_t secondsSince1970) {
    // Days since the epoch to a civil date (proleptic Gregorian calendar).
    int64_t days = secondsSince1970 / 86400;
    int64_t rest = secondsSince1970 % 86400;
    // Division truncates toward zero, so before 1970 the remainder is negative and moves into the
    // previous day: -1 gives days -1 and rest 86399, which the calendar step turns into 31
    // December 1969, 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    // The algorithm counts months from March, so mp 10 and 11 are January and February, and those
    // belong to the following year, hence the +1.
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    std::tm t{};
    t.tm_year = static_cast<int>(year - 1900);
    t.tm_mon = static_cast<int>(month - 1);
    t.tm_mday = static_cast<int>(day);
    t.tm_hour = static_cast<int>(rest / 3600);
    t.tm_min = static_cast<int>(rest / 60 % 60);
    t.tm_sec = static_cast<int>(rest % 60);
    return t;
}
