#pragma once
// Garmin packets on the wire. Serial links (L001 and L002) frame a packet as
// DLE, identifier, size, data, checksum, DLE, ETX, doubling every DLE byte
// from the size through the checksum. USB packets carry a 12-byte header
// (type, identifier, size) before the data. Everything here is pure: bytes in,
// packets out, so the framing is testable and fuzzable without a port.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kGarminDle = 0x10;
constexpr uint8_t kGarminEtx = 0x03;

// Packet identifiers shared by both serial links and USB.
enum : uint16_t {
    Pid_Ack_Byte = 6,
    Pid_Xfer_Cmplt = 12,
    Pid_Nak_Byte = 21,
    Pid_Protocol_Array = 253,
    Pid_Product_Rqst = 254,
    Pid_Product_Data = 255,
};

// Link1 (L001) identifiers.
enum : uint16_t {
    L1_Pid_Command_Data = 10,
    L1_Pid_Date_Time_Data = 14,
    L1_Pid_Position_Data = 17,
    L1_Pid_Prx_Wpt_Data = 19,
    L1_Pid_Records = 27,
    L1_Pid_Rte_Hdr = 29,
    L1_Pid_Rte_Wpt_Data = 30,
    L1_Pid_Almanac_Data = 31,
    L1_Pid_Trk_Data = 34,
    L1_Pid_Wpt_Data = 35,
    L1_Pid_Pvt_Data = 51,
    L1_Pid_Rte_Link_Data = 98,
    L1_Pid_Trk_Hdr = 99,
    L1_Pid_Version_Terrain_DB = 248,
};

// Link2 (L002) identifiers.
enum : uint16_t {
    L2_Pid_Almanac_Data = 4,
    L2_Pid_Command_Data = 11,
    L2_Pid_Date_Time_Data = 20,
    L2_Pid_Position_Data = 24,
    L2_Pid_Records = 35,
    L2_Pid_Rte_Hdr = 37,
    L2_Pid_Rte_Wpt_Data = 39,
    L2_Pid_Wpt_Data = 43,
};

// USB protocol-layer identifiers (packet type 0).
enum : uint16_t {
    Pid_Data_Available = 2,
    Pid_Start_Session = 5,
    Pid_Session_Started = 6,
};

// A010 command numbers used by the transfers.
enum : uint16_t {
    Cmnd_Transfer_Rte = 4,
    Cmnd_Transfer_Trk = 6,
    Cmnd_Transfer_Wpt = 7,
};

// The names of the identifiers, for traces and messages ("GE_UNKNOWN" for
// any other).
const char* GarminLink1PidName(uint16_t id);
const char* GarminLink2PidName(uint16_t id);
const char* GarminUsbPidName(uint16_t id);

// A received packet (Link1 and USB: 16-bit identifier; Link2 uses the low
// byte only). Sound when the received checksum matches the computed one
// and the trailer was DLE ETX.
struct CGarminLink1Event {
    uint16_t m_nPid = 0;
    uint32_t m_nDataSize = 0;
    std::vector<uint8_t> m_data;
    uint8_t m_nChecksum = 0;          // as received
    uint8_t m_nComputedChecksum = 0;  // over identifier, size and data
    bool m_bTrailerOk = true;
    bool IsSound() const { return m_nChecksum == m_nComputedChecksum && m_bTrailerOk; }
};
using CGarminLink1UsbEvent = CGarminLink1Event;
struct CGarminLink2Event : CGarminLink1Event {};

// The two's complement of the 8-bit sum of identifier, size and data.
uint8_t GarminChecksum(uint8_t id, uint8_t size, const uint8_t* data, size_t n);

// A complete serial packet with DLE doubling. Data longer than 255 bytes is
// cut to 255 (the size is one byte).
std::vector<uint8_t> BuildSerialPacket(uint8_t id, const uint8_t* data, size_t n);
inline std::vector<uint8_t> BuildSerialPacket(uint8_t id, const std::vector<uint8_t>& data) {
    return BuildSerialPacket(id, data.data(), data.size());
}
// The acknowledgement of `id` (ACK 6 or NAK 21): 10 pid 02 id 00 ck 10 03.
std::vector<uint8_t> BuildSerialAck(uint8_t ackPid, uint8_t id);

// Collects serial packets from bytes as they arrive. Bytes before a DLE that
// starts a packet are skipped. A packet whose checksum or trailer is wrong is
// still delivered (marked unsound); the caller answers it with a NAK.
class GarminSerialParser {
public:
    // Feeds bytes; complete packets are appended to `out`.
    void Feed(const uint8_t* bytes, size_t n, std::vector<CGarminLink1Event>& out);
    // Forgets a packet begun but not finished.
    void Reset();
    // True while a packet has begun and is not complete.
    bool InPacket() const { return state_ != State::Idle; }

private:
    enum class State { Idle, Id, Size, SizeDle, Data, DataDle, Check, CheckDle, TrailerDle, TrailerEtx };
    void Finish(std::vector<CGarminLink1Event>& out);
    State state_ = State::Idle;
    CGarminLink1Event current_;
};

// USB packet header.
constexpr size_t kUsbHeaderSize = 12;
constexpr uint8_t kUsbProtocolLayer = 0;
constexpr uint8_t kUsbApplicationLayer = 20;
// Largest USB data size taken from a receiver.
constexpr uint32_t kUsbMaxDataSize = 4095;

std::vector<uint8_t> BuildUsbPacket(uint8_t type, uint16_t id, const uint8_t* data, size_t n);
// Header of a USB packet; false when fewer than 12 bytes.
struct UsbPacketHeader {
    uint8_t type = 0;
    uint16_t id = 0;
    uint32_t size = 0;
};
bool ParseUsbHeader(const uint8_t* bytes, size_t n, UsbPacketHeader& header);

