/*
 * Frames, unframes and names Garmin packets, with no port and no state beyond the parser object.
 * Outgoing serial packets are built whole by BuildSerialPacket or BuildSerialAck. Incoming bytes
 * go to GarminSerialParser::Feed in chunks of any size; it walks a state machine one byte at a
 * time and hands each finished packet, sound or not, to Finish, which computes the checksum that
 * IsSound compares. USB packets only need their fixed 12-byte header written or read.
 */
#include "gps/garmin_packet.h"

// Maps a Link1 identifier to its trace name; any number not listed gives "GE_UNKNOWN".
const char* GarminLink1PidName(uint16_t id) {
    switch (id) {
    case 6: return "Pid_Ack_Byte";
    case 10: return "Pid_Command_Data";
    case 12: return "Pid_Xfer_Cmplt";
    case 14: return "Pid_Date_Time_Data";
    case 17: return "Pid_Position_Data";
    case 19: return "Pid_Prx_Wpt_Data";
    case 21: return "Pid_Nak_Byte";
    case 27: return "Pid_Records";
    case 29: return "Pid_Rte_Hdr";
    case 30: return "Pid_Rte_Wpt_Data";
    case 31: return "Pid_Almanac_Data";
    case 34: return "Pid_Trk_Data";
    case 35: return "Pid_Wpt_Data";
    case 51: return "Pid_Pvt_Data";
    case 98: return "Pid_Rte_Link_Data";
    case 99: return "Pid_Trk_Hdr";
    case 248: return "Pid_Version_Terrain_DB";
    case 253: return "Pid_Protocol_Array";
    case 254: return "Pid_Product_Rqst";
    case 255: return "Pid_Product_Data";
    default: return "GE_UNKNOWN";
    }
}

// Link2 numbers overlap Link1 ones with other meanings (35 is Pid_Records here but Pid_Wpt_Data in
// Link1), so the table used must match the link in use.
const char* GarminLink2PidName(uint16_t id) {
    switch (id) {
    case 4: return "Pid_Almanac_Data";
    case 6: return "Pid_Ack_Byte";
    case 11: return "Pid_Command_Data";
    case 12: return "Pid_Xfer_Cmplt";
    case 20: return "Pid_Date_Time_Data";
    case 21: return "Pid_Nak_Byte";
    case 24: return "Pid_Position_Data";
    case 35: return "Pid_Records";
    case 37: return "Pid_Rte_Hdr";
    case 39: return "Pid_Rte_Wpt_Data";
    case 43: return "Pid_Wpt_Data";
    case 253: return "Pid_Protocol_Array";
    case 254: return "Pid_Product_Rqst";
    case 255: return "Pid_Product_Data";
    default: return "GE_UNKNOWN";
    }
}

// Only the three protocol-layer numbers are looked up here; everything else falls back to the
// Link1 table. As a result, 6 is named Pid_Session_Started rather than Pid_Ack_Byte.
const char* GarminUsbPidName(uint16_t id) {
    switch (id) {
    case 2: return "Pid_Data_Available";
    case 5: return "Pid_Start_Session";
    case 6: return "Pid_Session_Started";
    default: return GarminLink1PidName(id);
    }
}

uint8_t GarminChecksum(uint8_t id, uint8_t size, const uint8_t* data, size_t n) {
    // The sum is kept unsigned so it does not wrap before the modulo. Example: id 10, size 2, data
    // {7, 0} gives sum 19 and result (256 - 19) % 256 = 237. The outer % 256 turns a sum that is a
    // multiple of 256 into 0 rather than 256, so adding the checksum always makes the total 0 mod
    // 256.
    unsigned sum = id + size;
    for (size_t i = 0; i < n; ++i) sum += data[i];
    return static_cast<uint8_t>((256 - sum % 256) % 256);
}

std::vector<uint8_t> BuildSerialPacket(uint8_t id, const uint8_t* data, size_t n) {
    // The size byte can only say 255, so longer data is cut to agree with the declared size.
    if (n > 255) n = 255;
    const auto size = static_cast<uint8_t>(n);
    std::vector<uint8_t> out;
    // 2n + 8 is the worst case: size, every data byte and the checksum all doubled, plus the fixed
    // DLE, identifier, DLE and ETX.
    out.reserve(n * 2 + 8);
    // Repeats a DLE byte so that, inside the packet, a receiver only sees DLE in pairs.
    auto stuffed = [&out](uint8_t b) {
        out.push_back(b);
        if (b == kGarminDle) out.push_back(b);
    };
    out.push_back(kGarminDle);
    out.push_back(id);
    stuffed(size);
    // Example: id 10 with data {0x10} gives 10 0A 01 10 10 E5 10 03; the checksum is 256 - (10 + 1
    // + 16) = 229 = 0xE5.
    for (size_t i = 0; i < n; ++i) stuffed(data[i]);
    stuffed(GarminChecksum(id, size, data, n));
    out.push_back(kGarminDle);
    out.push_back(kGarminEtx);
    return out;
}

std::vector<uint8_t> BuildSerialAck(uint8_t ackPid, uint8_t id) {
    // The payload is the acknowledged identifier and a zero pad byte, checksummed with size 2 like
    // any two-byte packet.
    const uint8_t data[2] = {id, 0};
    // Written without doubling, as receivers expect it.
    return {kGarminDle, ackPid, 2, id, 0, GarminChecksum(ackPid, 2, data, 2), kGarminDle, kGarminEtx};
}

// Drops a half-read packet; after this, only a DLE can start the next one.
void GarminSerialParser::Reset() {
    state_ = State::Idle;
    current_ = {};
}

void GarminSerialParser::Finish(std::vector<CGarminLink1Event>& out) {
    // The checksum is computed over the bytes actually received but with the declared size, so a
    // packet cut short fails IsSound even if its checksum byte happens to match.
    current_.m_nComputedChecksum = GarminChecksum(static_cast<uint8_t>(current_.m_nPid),
                                                  static_cast<uint8_t>(current_.m_nDataSize),
                                                  current_.m_data.data(), current_.m_data.size());
    if (current_.m_data.size() != current_.m_nDataSize) current_.m_bTrailerOk = false;
    // current_ is cleared and the state returns to Idle, so the next packet needs a fresh DLE.
    out.push_back(std::move(current_));
    current_ = {};
    state_ = State::Idle;
}

void GarminSerialParser::Feed(const uint8_t* bytes, size_t n, std::vector<CGarminLink1Event>& out) {
    // state_ and current_ carry a packet across calls, so one parser must see one line's bytes in
    // order.
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = bytes[i];
        switch (state_) {
        case State::Idle:
            // Anything before a DLE is ignored.
            if (b == kGarminDle) state_ = State::Id;
            break;
        case State::Id:
            // A second DLE or an ETX cannot be an identifier: the line is
            // still in the tail of something else.
            if (b == kGarminEtx) {
                state_ = State::Idle;
                break;
            }
            // In a run of DLEs the last one is taken as the start.
            if (b == kGarminDle) break;
            // A fresh event for each packet, so nothing from an earlier broken packet carries
            // over.
            current_ = {};
            current_.m_nPid = b;
            state_ = State::Size;
            break;
        case State::Size:
            current_.m_nDataSize = b;
            current_.m_data.reserve(b);
            if (b == kGarminDle) {
                state_ = State::SizeDle;
                break;
            }
            // A size of 0 goes straight to the checksum.
            state_ = b ? State::Data : State::Check;
            break;
        case State::SizeDle:
            // The broken packet is handed on with size 0; the byte read here is not looked at
            // again.
            if (b != kGarminDle) {
                // The size was not doubled: a broken packet.
                current_.m_bTrailerOk = false;
                current_.m_nDataSize = 0;
                Finish(out);
                break;
            }
            state_ = State::Data;
            break;
        case State::Data:
        case State::DataDle:
            // Data and DataDle share one branch. A DLE in Data waits for its pair, and a second
            // DLE in DataDle falls through to store a single 0x10.
            if (state_ == State::Data && b == kGarminDle) {
                state_ = State::DataDle;
                break;
            }
            if (state_ == State::DataDle && b != kGarminDle) {
                // A lone DLE inside the data: the packet ended early or the
                // line dropped a byte. Deliver it as broken and resynchronise
                // on the DLE as the start of the next packet.
                current_.m_bTrailerOk = false;
                Finish(out);
                // The byte after the lone DLE becomes the next identifier, unless it is ETX, which
                // means a trailer came early and the parser goes back to Idle. Finish has cleared
                // current_, so only m_nPid is set.
                if (b != kGarminEtx) {
                    current_.m_nPid = b;
                    state_ = State::Size;
                }
                break;
            }
            current_.m_data.push_back(b);
            // Example: with size 3 the state moves to Check after the third stored byte. A doubled
            // DLE counts once, since only one copy is pushed.
            state_ = current_.m_data.size() >= current_.m_nDataSize ? State::Check : State::Data;
            break;
        case State::Check:
            current_.m_nChecksum = b;
            // A checksum of 0x10 is doubled on the wire, so its second copy must be consumed
            // before the trailer.
            state_ = b == kGarminDle ? State::CheckDle : State::TrailerDle;
            break;
        case State::CheckDle:
            if (b == kGarminDle) {
                state_ = State::TrailerDle;
                break;
            }
            // A checksum 0x10 that was not doubled: a broken packet.
            current_.m_bTrailerOk = false;
            Finish(out);
            break;
        case State::TrailerDle:
            // Any byte other than DLE where the trailer should begin ends the packet as broken.
            if (b != kGarminDle) {
                current_.m_bTrailerOk = false;
                Finish(out);
                break;
            }
            state_ = State::TrailerEtx;
            break;
        case State::TrailerEtx:
            // The packet is delivered either way; a wrong last byte only clears the trailer flag.
            if (b != kGarminEtx) current_.m_bTrailerOk = false;
            Finish(out);
            break;
        }
    }
}

std::vector<uint8_t> BuildUsbPacket(uint8_t type, uint16_t id, const uint8_t* data, size_t n) {
    // The vector starts zeroed, so header bytes 1 to 3 and 6 to 7 stay 0 and only type, identifier
    // and size are written.
    std::vector<uint8_t> out(kUsbHeaderSize + n, 0);
    out[0] = type;
    out[4] = static_cast<uint8_t>(id & 0xFF);
    out[5] = static_cast<uint8_t>(id >> 8);
    const auto size = static_cast<uint32_t>(n);
    // The size is stored little-endian in bytes 8 to 11; n = 300 gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    for (size_t i = 0; i < n; ++i) out[kUsbHeaderSize + i] = data[i];
    return out;
}

bool ParseUsbHeader(const uint8_t* bytes, size_t n, UsbPacketHeader& header) {
    if (n < kUsbHeaderSize) return false;
    header.type = bytes[0];
    // Reads the same little-endian layout BuildUsbPacket writes; the bytes after the header are
    // not examined.
    header.id = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    header.size = static_cast<uint32_t>(bytes[8]) | (static_cast<uint32_t>(bytes[9]) << 8) |
                  (static_cast<uint32_t>(bytes[10]) << 16) | (static_cast<uint32_t>(bytes[11]) << 24);
    return true;
}
