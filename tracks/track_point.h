#pragma once
// One point of a recorded track, held as its 30-byte file record so that a
// track read and written again is byte-identical, reserved bytes included.
//
//    0  uint8 x4   latitude: whole degrees (200 = no position), minutes,
//                  seconds, sign (1 = south)
//    4  uint8 x4   longitude likewise (sign 1 = west)
//    8  int32      altitude in the track's altitude unit (-30000 = none)
//   12  int32      ground speed in the track's speed unit (-30000 = none)
//   16  int32      distance since the track start, in its distance unit (-1 = none)
//   20  uint8 x4   hour, minute, second (UTC), 0
//   24  int16      reserved, 1000 in new points
//   26  uint8      reserved, 255 in new points
//   27  uint8      reserved, 0
//   28  uint8      flags: bit 0 starts a new segment
//   29  uint8      reserved, 0

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>

#include "core/latlon.h"

class CTrackPoint {
public:
    static constexpr size_t kSize = 30;
    static constexpr uint8_t kNoPosition = 200;
    static constexpr int32_t kNoAltitude = -30000;
    static constexpr int32_t kNoSpeed = -30000;
    static constexpr int32_t kNoDistance = -1;

    // No position, altitude, speed or distance; 00:00:00; reserved values.
    CTrackPoint();
    static CTrackPoint FromBytes(const uint8_t* bytes);
    const std::array<uint8_t, kSize>& Bytes() const { return m_Bytes; }
    bool operator==(const CTrackPoint&) const = default;

    // Degrees, minutes and seconds, each truncated. valid = false stores the
    // no-position marker in both degree bytes.
    void SetPosition(double lat, double lon, bool valid = true);
    // Absent for the marker and for bytes no position can have (degrees
    // beyond 90 or 180, minutes or seconds beyond 59).
    std::optional<CLatLon> GetPosition() const;

    void SetAltitude(int32_t value, bool valid = true) { SetI32(8, valid ? value : kNoAltitude); }
    std::optional<int32_t> GetAltitude() const;
    // The speed is truncated to a whole number.
    void SetSpeed(double value, bool valid = true);
    std::optional<int32_t> GetSpeed() const;
    void SetDistance(int32_t value, bool valid = true) { SetI32(16, valid ? value : kNoDistance); }
    std::optional<int32_t> GetDistance() const;

    // Seconds are truncated.
    void SetTime(int hour, int minute, double seconds);
    // Seconds since 1 January 1970, broken down as UTC.
    void SetTimeFromSeconds(int64_t secondsSince1970);
    int Hour() const { return m_Bytes[20]; }
    int Minute() const { return m_Bytes[21]; }
    int Second() const { return m_Bytes[22]; }
    int SecondsOfDay() const { return Second() + Minute() * 60 + Hour() * 3600; }

    void SetSegmentStart(bool start);
    bool IsSegmentStart() const { return (m_Bytes[28] & 1) != 0; }

private:
    int32_t GetI32(size_t offset) const;
    void SetI32(size_t offset, int32_t value);

    std::array<uint8_t, kSize> m_Bytes{};
};

// Breaks seconds since 1970 down into a UTC date and time (no time zone,
// thread-safe).
std::tm UtcFromSeconds(int64_t secondsSince1970);
