/*
 * Turns GPS 100 line traffic into packets and back. The parser cuts framed packets out of received
 * bytes, and the build and expand functions make the host's sequenced groups, with the name, 6-bit
 * and waypoint codecs filling their data. In CGarmin, ReceivePacket feeds whatever ReadSome
 * delivers into m_parser and hands the queued packets and line errors out one per call.
 * ReceiveAnswer reads single bytes around the parser to find a route answer. InputReset clears
 * parser, queue and answer state together, so no half packet or half answer survives it.
 */
#include "gps/garmin100.h"

#include <cmath>
#include <cstring>

#include "platform/encoding.h"
#include "platform/numtext.h"

const char* Gps100PidName(uint8_t id) {
    switch (id) {
        case GE100_ACKN: return "GE100_ACKN";
        case GE100_LASTCMD: return "GE100_LASTCMD";
        case GE100_NUMBCMDS: return "GE100_NUMBCMDS";
        case GE100_NUMBRTE: return "GE100_NUMBRTE";
        case GE100_WRITERTE: return "GE100_WRITERTE";
        default: return "GE_UNKNOWN";
    }
}

// Appending the result makes the byte sum zero modulo 256: for 45 01 31 the sum is 0x77, the
// checksum 0x89, and 0x77 + 0x89 = 0x100.
uint8_t Gps100Checksum(const uint8_t* bytes, size_t n) {
    uint8_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return static_cast<uint8_t>(-sum);
}

// ---- Receiving -------------------------------------------------------------------

void Gps100Parser::Feed(const uint8_t* bytes, size_t n, std::vector<std::pair<Item, CGarminEvent>>& out) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = bytes[i];
        if (buffer_.empty()) {
            if (b == kGps100Frame) buffer_.push_back(b);
            continue;
        }
        buffer_.push_back(b);
        if (buffer_.size() < 3) continue;
        const uint8_t id = buffer_[1];
        // An acknowledgement always carries two data bytes, whatever its size byte says.
        const size_t dataLength = id == GE100_ACKN ? 2 : buffer_[2];
        // Three header bytes, the data, the checksum and the two closing bytes: identifier 69 with
        // size 1 gives AA 45 01 d c AA AC, seven bytes.
        const size_t total = dataLength + 6;
        if (buffer_.size() < total) continue;
        // Only the closing bytes decide here; a wrong checksum still yields a packet, and IsSound
        // tells it later.
        if (buffer_[total - 2] == kGps100Frame && buffer_[total - 1] == kGps100End) {
            CGarminEvent ev;
            ev.m_nId = id;
            ev.m_data.assign(buffer_.begin() + 3, buffer_.begin() + 3 + static_cast<std::ptrdiff_t>(dataLength));
            ev.m_nChecksum = buffer_[3 + dataLength];
            // The checksum covers identifier, size and data; an
            // acknowledgement's is taken as it comes.
            ev.m_nComputedChecksum =
                id == GE100_ACKN ? ev.m_nChecksum : Gps100Checksum(buffer_.data() + 1, dataLength + 2);
            out.emplace_back(Item::Packet, std::move(ev));
            buffer_.clear();
            continue;
        }
        // Not framed where it must be: the packet is lost; a packet may
        // begin at a later 0xAA of what was taken.
        out.emplace_back(Item::LineError, CGarminEvent());
        // The bytes after the first 0xAA go through this same function again, so a 0xAA among them
        // starts the next try. The line error lands before any packet found there, and the rest of
        // the current input follows in the outer loop.
        std::vector<uint8_t> rest(buffer_.begin() + 1, buffer_.end());
        buffer_.clear();
        Feed(rest.data(), rest.size(), out);
    }
}

std::vector<uint8_t> BuildGps100Packet(uint8_t id, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> p = {kGps100Frame, id, static_cast<uint8_t>(data.size())};
    p.insert(p.end(), data.begin(), data.end());
    p.push_back(Gps100Checksum(p.data() + 1, p.size() - 1));
    p.push_back(kGps100Frame);
    p.push_back(kGps100End);
    return p;
}

// ---- Sending ---------------------------------------------------------------------

std::vector<uint8_t> Gps100Expand(const std::vector<uint8_t>& packet, uint8_t base) {
    std::vector<uint8_t> out;
    // Groups are rounded up: a 7-byte packet with base 30 gives 30 b0 b1 b2 31 b3 b4 b5 32 b6 00
    // 00, twelve bytes on the line.
    const size_t groups = (packet.size() + 2) / 3;
    for (size_t g = 0; g < groups; ++g) {
        out.push_back(static_cast<uint8_t>(base + g));
        for (size_t k = 0; k < 3; ++k) {
            const size_t i = g * 3 + k;
            out.push_back(i < packet.size() ? packet[i] : 0);
        }
    }
    return out;
}

bool Gps100Collapse(const std::vector<uint8_t>& line, uint8_t base, std::vector<uint8_t>& packet) {
    packet.clear();
    // Expand's padding zeros stay in the result, so a collapsed packet's length is a multiple of
    // three; an empty line gives an empty packet and true.
    if (line.size() % 4 != 0) return false;
    for (size_t g = 0; g < line.size() / 4; ++g) {
        if (line[g * 4] != static_cast<uint8_t>(base + g)) return false;
        packet.insert(packet.end(), line.begin() + static_cast<std::ptrdiff_t>(g * 4 + 1),
                      line.begin() + static_cast<std::ptrdiff_t>(g * 4 + 4));
    }
    return true;
}

// The loop stops at width characters or a terminator, then the cut to nameLength and the padding
// follow: "Köln Bonn" with width 6 gives KOLN and two spaces, and with nameLength 3 KOL and three
// spaces.
std::string Gps100Name(const std::string& utf8, size_t width, size_t nameLength) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size() && out.size() < width) {
        char32_t cp = nextCodePoint(utf8, pos);
        if (cp == 0 || cp == U' ' || cp == U'+') break;
        switch (cp) {
            case U'ä': case U'Ä': cp = U'A'; break;
            case U'ö': case U'Ö': cp = U'O'; break;
            case U'ü': case U'Ü': cp = U'U'; break;
            case U'ß': cp = U'S'; break;
            default: break;
        }
        // Lower case is lifted after the umlaut mapping, so ä and Ä both end as A.
        if (cp >= U'a' && cp <= U'z') cp = cp - U'a' + U'A';
        // The receiver knows no other characters outside ASCII.
        out += cp < 0x80 && cp >= 0x20 ? static_cast<char>(cp) : '_';
    }
    if (out.size() > nameLength) out.resize(nameLength);
    out.resize(width, ' ');
    return out;
}

uint8_t Gps100SixBit(char c) {
    const auto u = static_cast<uint8_t>(c);
    // 'A' (65) gives 32 + 1 = 33, '0' (48) gives 16 and a space 0; a lower-case letter gets no 32,
    // so 'a' gives 1.
    return static_cast<uint8_t>((c >= 'A' && c <= 'Z' ? 32 : 0) + u % 32);
}

char Gps100FromSixBit(uint8_t code) {
    code &= 63;
    // Only the low six bits count: 33 gives 64 + 1, 'A', and 16 gives 48, '0'.
    return static_cast<char>(code >= 32 ? 64 + (code - 32) : 32 + code);
}

std::vector<uint8_t> Gps100Pack(const std::string& eight) {
    uint64_t v = 0;
    // Each step shifts the earlier characters up six bits, so after eight steps the first sits in
    // bits 42 to 47. Characters past the eighth are ignored, and a shorter string is filled with
    // spaces, code 0.
    for (size_t i = 0; i < 8; ++i) v = (v << 6) | Gps100SixBit(i < eight.size() ? eight[i] : ' ');
    std::vector<uint8_t> out(6);
    for (size_t i = 0; i < 6; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
    return out;
}

std::string Gps100Unpack(const uint8_t* six) {
    uint64_t v = 0;
    for (size_t i = 0; i < 6; ++i) v |= static_cast<uint64_t>(six[i]) << (8 * i);
    std::string out(8, ' ');
    for (size_t i = 0; i < 8; ++i) out[i] = Gps100FromSixBit(static_cast<uint8_t>(v >> (6 * (7 - i))));
    return out;
}

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Degrees in units of 180 / 2^31, truncated.
int32_t toUnits(double degrees) {
    const double v = std::trunc(degrees * 11930464.7);
    // The factor is 2^31 / 180, so 50 degrees gives 596523235. The negated comparisons also catch
    // NaN, which comes out as INT32_MIN, and values beyond the int32 range saturate.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

// Six name bytes, a space, the category 'U' and three four-byte values make 20 bytes; the checksum
// over all of them is the 21st.
std::vector<uint8_t> BuildGps100Waypoint(const std::string& name, double lat, double lon, size_t nameLength) {
    const std::string n = Gps100Name(name, 6, nameLength);
    std::vector<uint8_t> out(n.begin(), n.end());
    out.push_back(' ');
    out.push_back('U');
    put32(out, static_cast<uint32_t>(toUnits(lat)));
    put32(out, static_cast<uint32_t>(toUnits(lon)));
    put32(out, 0x7F7FFFFFu);  // no elevation: the largest float
    out.push_back(Gps100Checksum(out.data(), out.size()));
    return out;
}

std::vector<uint8_t> BuildGps100Route(int number, const std::vector<Gps100RoutePoint>& points, size_t nameLength) {
    // The first byte holds a place for the checksum written last; the route number goes as an
    // ASCII digit, 3 as '3'.
    std::vector<uint8_t> out = {0, static_cast<uint8_t>('0' + number), static_cast<uint8_t>(points.size())};
    for (const auto& p : points) {
        std::string country = p.country;
        country.resize(2, ' ');
        // Five name characters, a country code cut or padded to two and the category letter make
        // the eight characters packed into six bytes.
        const std::string eight = Gps100Name(p.name, 5, nameLength) + country.substr(0, 2) + p.category;
        const auto packed = Gps100Pack(eight);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    out[0] = Gps100Checksum(out.data() + 1, out.size() - 1);
    return out;
}

bool ParseGps100Route(const std::vector<uint8_t>& packet, int& number, std::vector<std::string>& packed) {
    packed.clear();
    if (packet.size() < 3 || packet.size() < 3 + 6 * static_cast<size_t>(packet[2])) return false;
    if (Gps100Checksum(packet.data() + 1, 2 + 6 * static_cast<size_t>(packet[2])) != packet[0]) return false;
    number = packet[1] - '0';
    for (size_t i = 0; i < packet[2]; ++i) packed.push_back(Gps100Unpack(packet.data() + 3 + 6 * i));
    return true;
}

bool DecodeGps100Waypoint(const std::vector<uint8_t>& data, Gps100Waypoint& wpt) {
    wpt = Gps100Waypoint();
    if (data.size() < 20) return false;
    std::string ident;
    // The identifier ends after five bytes or at the first space or NUL, and is read as
    // Windows-1252.
    for (size_t i = 0; i < 5 && data[i] != ' ' && data[i] != 0; ++i) ident += static_cast<char>(data[i]);
    wpt.ident = toUtf8(ident, CodePage::Windows1252);
    wpt.value = static_cast<uint16_t>(data[5] | data[6] << 8);
    wpt.category = static_cast<char>(data[7]);
    wpt.lat = static_cast<int32_t>(get32(&data[8])) * (180.0 / 2147483648.0);
    wpt.lon = static_cast<int32_t>(get32(&data[12])) * (180.0 / 2147483648.0);
    const uint32_t bits = get32(&data[16]);
    float f;
    std::memcpy(&f, &bits, 4);
    // A non-finite elevation becomes 1e9 so that HasElevation reports none; the largest float
    // written by BuildGps100Waypoint is finite but above that 9999 limit as well.
    wpt.elevationM = std::isfinite(f) ? f : 1.0e9f;
    return true;
}

std::vector<uint8_t> EncodeGps100Waypoint(const Gps100Waypoint& wpt) {
    std::string ident = fromUtf8(wpt.ident, CodePage::Windows1252);
    ident.resize(5, ' ');
    std::vector<uint8_t> out(ident.begin(), ident.end());
    out.push_back(static_cast<uint8_t>(wpt.value & 0xFF));
    out.push_back(static_cast<uint8_t>(wpt.value >> 8));
    out.push_back(static_cast<uint8_t>(wpt.category));
    put32(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(wpt.lat * 2147483648.0 / 180.0))));
    put32(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(wpt.lon * 2147483648.0 / 180.0))));
    uint32_t bits;
    std::memcpy(&bits, &wpt.elevationM, 4);
    put32(out, bits);
    return out;
}

// ---- The port --------------------------------------------------------------------

CGarmin::CGarmin(uint32_t baudRate, uint8_t dataBits, float stopBits)
    : CSerCom(baudRate, dataBits, stopBits, 0, 1) {}

void CGarmin::InputReset() {
    m_parser.Reset();
    m_pending.clear();
    m_answer.clear();
    m_nNoAnswer = 0;
}

void CGarmin::Trace(const std::string& text) {
    if (m_pTrace) std::fputs(text.c_str(), m_pTrace);
}

// A Write result of 1 counts as success; each send is traced in hex first.
bool CGarmin::SendRaw(const std::vector<uint8_t>& bytes) {
    Trace("\r\nSent: " + HexDump(bytes.data(), bytes.size()));
    return Write(bytes.data(), bytes.size()) == 1;
}

bool CGarmin::StartDownload() {
    // The port drains the request at the old rate before it changes.
    if (!SendRaw(kGps100StartRequest)) return false;
    m_bStarted = 1;
    return SetBaudRate(9600) == 1;
}

int CGarmin::ReceivePacket(CGarminEvent& event, int timeoutMs) {
    CDeadline deadline;
    deadline.Start(timeoutMs / 1000.0);
    for (;;) {
        // Items queued by an earlier read come out before any new read, one per call, even after
        // the deadline has passed.
        if (!m_pending.empty()) {
            auto item = std::move(m_pending.front());
            m_pending.erase(m_pending.begin());
            if (item.first == Gps100Parser::Item::LineError) {
                Trace("\r\nLine error: packet not framed");
                return -1;
            }
            event = std::move(item.second);
            Trace(strFormat("\r\n%s (%d) Size=%d Chk=%d/%d: ", Gps100PidName(event.m_nId), event.m_nId,
                            static_cast<int>(event.m_data.size()), event.m_nChecksum, event.m_nComputedChecksum) +
                  HexDump(event.m_data.data(), event.m_data.size()));
            return 1;
        }
        if (deadline.Passed()) return 0;
        uint8_t buf[512];
        const long got = ReadSome(buf, sizeof buf, std::max(1, deadline.RemainingMs()));
        if (got < 0) return -2;
        if (got > 0) m_parser.Feed(buf, static_cast<size_t>(got), m_pending);
    }
}

int CGarmin::ReceiveAnswer(int timeoutMs) {
    CDeadline deadline;
    deadline.Start(timeoutMs / 1000.0);
    for (;;) {
        uint8_t b = 0;
        // Single bytes are read here without m_parser, so bytes taken as answers never reach the
        // packet queue.
        const long got = ReadSome(&b, 1, std::max(1, deadline.RemainingMs()));
        if (got < 0) return -2;
        if (got == 0) {
            if (deadline.Passed()) return 0;
            continue;
        }
        // An answer is a character followed by three zero bytes; a later
        // character before the zeros replaces the one before.
        if (b != 0) {
            // Bytes of an abandoned answer count as no answer: 9 0 0 0 returns 9, while 9 10 0 0 0
            // returns 10 and counts 1.
            if (!m_answer.empty()) m_nNoAnswer += m_answer.size();
            m_answer.assign(1, b);
        } else if (!m_answer.empty()) {
            m_answer.push_back(0);
            if (m_answer.size() == 4) {
                const int answer = m_answer[0];
                m_answer.clear();
                m_nNoAnswer = 0;
                Trace(strFormat("\r\nAnswer=%d", answer));
                return answer;
            }
        } else {
            ++m_nNoAnswer;
        }
        // Three chunks without an answer: the receiver says something else.
        if (m_nNoAnswer >= 12) {
            m_nNoAnswer = 0;
            m_answer.clear();
            return -1;
        }
    }
}
