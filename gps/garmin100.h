#pragma once
// The GPS 100 protocol: the oldest Garmin receivers. The receiver's packets
// are framed as 0xAA, identifier, size, data, checksum, 0xAA, 0xAC; the
// host's packets go out in groups of three bytes, each group after a
// sequence byte. Route points travel with 6-bit packed names.
//
// The packet code here is pure (bytes in, packets out); `CGarmin` is the
// port at the type's line settings, which starts a download at the slow
// rate and then switches to 9600 baud.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gps/garmin_capabilities.h"
#include "gps/ser_com.h"

enum : uint8_t {
    GE100_ACKN = 8,
    GE100_LASTCMD = 66,   // "B"
    GE100_NUMBCMDS = 67,  // "C"
    GE100_NUMBRTE = 69,   // "E"
    GE100_WRITERTE = 70,  // "F"
};
const char* Gps100PidName(uint8_t id);

// The receiver's answers while a route is sent to it.
enum : uint8_t { GPS100_NEXT = 9, GPS100_RESTART = 10 };

constexpr uint8_t kGps100Frame = 0xAA;
constexpr uint8_t kGps100End = 0xAC;
constexpr uint8_t kGps100WaypointBase = 30;
constexpr uint8_t kGps100RouteBase = 11;
// The request that starts a download, sent at the slow rate.
inline const std::vector<uint8_t> kGps100StartRequest = {0x01, 0x0A, 0x00, 0x00};

// A received packet.
struct CGarminEvent {
    uint8_t m_nId = 0;
    std::vector<uint8_t> m_data;
    uint8_t m_nChecksum = 0;          // as received
    uint8_t m_nComputedChecksum = 0;  // over identifier, size and data
    bool IsSound() const { return m_nChecksum == m_nComputedChecksum; }
};

// The two's complement of the 8-bit sum of the bytes.
uint8_t Gps100Checksum(const uint8_t* bytes, size_t n);

// Collects received packets from bytes as they come. Bytes before a 0xAA
// that starts a packet are passed over. A packet is at most its size byte
// plus its framing: when the two bytes after its checksum are not 0xAA
// 0xAC it is a line error, and the search for a packet starts again right
// after the 0xAA that began it.
class Gps100Parser {
public:
    enum class Item { Packet, LineError };
    // Feeds bytes; complete packets and line errors are appended in order.
    void Feed(const uint8_t* bytes, size_t n, std::vector<std::pair<Item, CGarminEvent>>& out);
    void Reset() { buffer_.clear(); }
    bool InPacket() const { return !buffer_.empty(); }

private:
    std::vector<uint8_t> buffer_;  // from the 0xAA of a packet begun
};

// A packet as a receiver sends it (the simulator, tests). For identifier 8
// the size byte says 2.
std::vector<uint8_t> BuildGps100Packet(uint8_t id, const std::vector<uint8_t>& data);

// A host packet for the line: each group of three bytes after its sequence
// byte, base + group number. A last group shorter than three bytes is
// padded with zeros.
std::vector<uint8_t> Gps100Expand(const std::vector<uint8_t>& packet, uint8_t base);
// The packet of an expanded one (simulator, tests); false when the sequence
// bytes do not count up from `base` or the length is no multiple of four.
bool Gps100Collapse(const std::vector<uint8_t>& line, uint8_t base, std::vector<uint8_t>& packet);

// A name as the receiver takes it: upper case, Ä Ö Ü to A O U and ß to S;
// a NUL, a space or "+" ends it; `width` characters, positions at or beyond
// `nameLength` and after the end are spaces.
std::string Gps100Name(const std::string& utf8, size_t width, size_t nameLength);

// The 6-bit code of a character: 32 for the letters A-Z, else 0, plus the
// character modulo 32.
uint8_t Gps100SixBit(char c);
char Gps100FromSixBit(uint8_t code);
// Packs eight characters into six bytes, the first character in the highest
// bits of the 48-bit number, stored low byte first.
std::vector<uint8_t> Gps100Pack(const std::string& eight);
std::string Gps100Unpack(const uint8_t* six);

// The waypoint packet (21 bytes) of a point the receiver does not know.
std::vector<uint8_t> BuildGps100Waypoint(const std::string& name, double lat, double lon, size_t nameLength);
// A route point in the route packet: name (5), country code (2), category.
struct Gps100RoutePoint {
    std::string name, country;
    char category = 'U';
};
// The route packet: checksum, "0" + number, count, 6 bytes a point.
std::vector<uint8_t> BuildGps100Route(int number, const std::vector<Gps100RoutePoint>& points, size_t nameLength);
// Reads one back (simulator, tests); false when short or the checksum fails.
bool ParseGps100Route(const std::vector<uint8_t>& packet, int& number, std::vector<std::string>& packed);

// A received route waypoint (identifier 70).
struct Gps100Waypoint {
    std::string ident;
    uint16_t value = 0;  // traced, not used
    char category = 0;
    double lat = 0, lon = 0;
    float elevationM = 0;
    bool HasElevation() const { return elevationM < 9999.0f; }
};
// False when the data are short (20 bytes are needed).
bool DecodeGps100Waypoint(const std::vector<uint8_t>& data, Gps100Waypoint& wpt);
// The data of one (simulator, tests).
std::vector<uint8_t> EncodeGps100Waypoint(const Gps100Waypoint& wpt);

// The port of a GPS 100: a serial line at the type's settings.
class CGarmin : public CSerCom {
public:
    CGarmin(uint32_t baudRate = 110, uint8_t dataBits = 8, float stopBits = 1.0f);

    void SetTraceFile(std::FILE* trace) { m_pTrace = trace; }
    std::FILE* TraceFile() const { return m_pTrace; }
    CGarminCapabilities& Capabilities() { return m_capabilities; }

    // Writes the start request at the current rate, waits until it is on
    // the line and switches to 9600 baud.
    bool StartDownload();
    // The next packet or line error within `timeoutMs`: 1 a packet, 0 the
    // time ran out, -1 a line error, -2 the input ended.
    int ReceivePacket(CGarminEvent& event, int timeoutMs);
    // The receiver's next answer character within `timeoutMs` while a route
    // is sent: the character, 0 for none in time, -1 for bytes that are no
    // answer, -2 for the end of the input.
    int ReceiveAnswer(int timeoutMs);
    // Writes bytes already expanded for the line.
    bool SendRaw(const std::vector<uint8_t>& bytes);

protected:
    void InputReset() override;

private:
    void Trace(const std::string& text);

    CGarminCapabilities m_capabilities;
    std::FILE* m_pTrace = nullptr;
    int32_t m_bStarted = 0;
    Gps100Parser m_parser;
    std::vector<std::pair<Gps100Parser::Item, CGarminEvent>> m_pending;
    std::vector<uint8_t> m_answer;  // bytes of an answer begun
    size_t m_nNoAnswer = 0;         // bytes since the last answer
};
