#pragma once
// The Garmin data records for waypoints, routes and tracks as Navora writes
// and reads them. Positions travel as signed 32-bit semicircles, times as
// seconds since 31 December 1989 UTC, and a float of 1.0e25 stands for "no
// value". Decoders check every length against the bytes there and answer
// false for a record that is too short, so receiver input cannot overrun.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr float kGarminNoValue = 1.0e25f;
constexpr int64_t kGarminEpochOffset = 631065600;  // 1989-12-31 to 1970-01-01, seconds

int32_t DegreesToSemicircles(double degrees);
double SemicirclesToDegrees(int32_t semicircles);

// A waypoint as the records carry it. `type` is the location type of the
// location record (1 airport, 2 reporting point, 3 intersection, 4 NDB,
// 5 VOR, 6 user point, 7 gliding site, 8 heliport); a free route point has
// `isFree` set and type 6.
struct GarminWaypoint {
    std::string ident;  // UTF-8
    std::string name;   // UTF-8 long name
    double lat = 0, lon = 0;
    std::optional<double> altitudeM;
    int type = 6;
    bool isFree = false;
};

// Converts a name for a receiver: "§" to "S", "+" to a space, upper case,
// umlauts and è/é to their plain letters, other characters to
// Windows-1252. The first space ends the name.
std::string GarminIdentText(const std::string& utf8);
// The identifier in a fixed field of `width` characters, filled with spaces.
std::string GarminFixedIdent(const std::string& utf8, size_t width);

// Symbol and class written for a location type.
uint16_t GarminSymbolForType(int type);
uint8_t GarminClassForType(int type, bool isFree);
// The location type for a received D108-D110 class.
int GarminTypeForClass(uint8_t wptClass);

// Builds a waypoint record (D100-D110, D150-D155); empty for a record
// number Navora cannot write.
std::vector<uint8_t> EncodeWaypoint(uint16_t record, const GarminWaypoint& wpt);
// Reads one; false for an unknown record number or a short record.
bool DecodeWaypoint(uint16_t record, const uint8_t* data, size_t n, GarminWaypoint& wpt);

// The D210 route link: class 3 (direct), default subclass, empty identifier.
std::vector<uint8_t> EncodeRouteLink();
// Route headers D200 (route number), D201 (number, 20-character comment)
// and D202 (identifier text).
std::vector<uint8_t> EncodeRouteHeader(uint16_t record, int number, const std::string& name);
bool DecodeRouteHeader(uint16_t record, const uint8_t* data, size_t n, int& number, std::string& name);

struct GarminTrackPoint {
    double lat = 0, lon = 0;
    bool hasPosition = true;
    uint32_t garminTime = 0xFFFFFFFF;   // seconds since 1989-12-31; all ones: none
    std::optional<double> altitudeFt;
    std::optional<double> depthFt;
    std::optional<double> temperature;  // degrees Celsius
    std::optional<double> distanceM;    // running distance (D304)
    int heartRate = 0, cadence = 0, sensor = 0;
    bool newSegment = false;
    int64_t UnixTime() const { return static_cast<int64_t>(garminTime) + kGarminEpochOffset; }
};

struct GarminTrackHeader {
    bool display = true;
    int colour = 0;
    int index = 0;        // D311
    std::string ident;    // D310, D312
};

// Reads track points in order; keeps the state that the missing-position
// rule of D303 and D304 needs.
class GarminTrackDecoder {
public:
    enum class Result { Point, Skipped, Bad };
    // `trace`, when given, gets the point's trace line.
    Result Decode(uint16_t record, const uint8_t* data, size_t n, GarminTrackPoint& point,
                  std::string* trace = nullptr);
    static bool DecodeHeader(uint16_t record, const uint8_t* data, size_t n, GarminTrackHeader& header,
                             std::string* trace = nullptr);

private:
    bool pendingGap_ = false;  // the last point had no position
    bool gapSeen_ = false;     // two in a row: the next point starts a segment
};

// Track records as a receiver sends them (the simulator, tests).
std::vector<uint8_t> EncodeTrackPoint(uint16_t record, const GarminTrackPoint& point);
std::vector<uint8_t> EncodeTrackHeader(uint16_t record, const GarminTrackHeader& header);

// The record count of Pid_Records (first 16-bit value); -1 when short.
int DecodeRecordCount(const uint8_t* data, size_t n);
