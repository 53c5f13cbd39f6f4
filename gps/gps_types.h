#pragma once
// The receiver types Navora knows: one `CGps` record per row of the type
// table, read from strings 1210 to 1215 ("name; type; routes; route
// waypoints; name length; track; protocol; baud; data bits; stop bits x 10;
// six category letters").

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum : int16_t {
    GPS_TYPE_GPS100_STD = 0,
    GPS_TYPE_GPS100_AVD = 1,
    GPS_TYPE_GARMIN_PORTABLE = 2,
    GPS_TYPE_GARMIN_PANEL = 3,
    GPS_TYPE_MAGELLAN = 4,
    GPS_TYPE_NMEA = 5,
};

enum : int16_t {
    GPS_PROTOCOL_GPS100 = 1,
    GPS_PROTOCOL_GARMIN_L001 = 2,
    GPS_PROTOCOL_GARMIN_L002 = 3,
    GPS_PROTOCOL_MAGELLAN = 4,
};

class CGps {
public:
    std::string m_strName;
    int16_t m_nType = 0;
    int16_t m_nRouteCount = 0;     // kept; the transfers do not use it
    int16_t m_nRouteWaypoints = 0; // the most waypoints a route upload sends
    int16_t m_nNameLength = 0;     // the longest waypoint name the receiver takes
    int16_t m_nTrack = 0;          // above 0: the receiver keeps tracks
    int16_t m_nProtocol = 0;
    int16_t m_nBaud = 0;
    int16_t m_nDataBits = 0;
    int16_t m_nStopBits10 = 0;     // stop bits x 10
    // The receiver's waypoint category for location types 1 to 6; a space
    // is kept as 0xFF.
    std::array<uint8_t, 6> m_categories {};

    // Reads one row; false for fewer than 16 columns.
    bool Parse(const std::string& row);
    // True when the receiver has a database of its own for location type
    // 1..5: its letter differs from the user-point letter (column 16).
    bool HasCategory(int locationType) const;
    // The exchanges this type offers: Garmin transfers only for the Garmin
    // link protocols, never for the NMEA type.
    bool IsGarmin() const;
};

// The type table in the order of strings 1210 to 1215.
std::vector<CGps> BuildGpsTypeTable();
// Whether this build can exchange data with the type: the Garmin types,
// the Magellan and the GPS 100 (and NMEA, which only names a receiver for
// the moving map).
bool GpsTypeSupported(const CGps& type);
