/*
 * Cuts a byte stream into sentences across chunk boundaries. Scan consumes bytes until it has one
 * item to report, returns how many it used, and is called again on the rest. Between calls, state_
 * says whether bytes are being skipped while hunting for "$", collected into a sentence, or
 * discarded after an overlong line; line_ holds a sentence begun in an earlier chunk.
 * bytesWithout_ grows with every byte until a sentence or a checksum error resets it.
 */
#include "gps/nmea_scanner.h"

#include <cstring>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;  // any other character counts as 0
}

// NUL counts as blank, so zero padding between sentences is not reported as a fragment.
bool isBlank(uint8_t c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == 0; }

// The first "\n" or "$" in [p, end), or end.
const uint8_t* lineStop(const uint8_t* p, const uint8_t* end) {
    const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
    // "$" is searched for only before the newline, so whichever of the two comes first is
    // returned.
    const uint8_t* limit = nl ? static_cast<const uint8_t*>(nl) : end;
    const void* dollar = std::memchr(p, '$', static_cast<size_t>(limit - p));
    return dollar ? static_cast<const uint8_t*>(dollar) : limit;
}

}  // namespace

void NmeaScanner::Reset() {
    state_ = State::Hunting;
    junk_ = false;
    line_.clear();
    bytesWithout_ = 0;
}

size_t NmeaScanner::Scan(const uint8_t* data, size_t n, NmeaItem& item, CNmeaEvent& event) {
    item = NmeaItem::None;
    const uint8_t* p = data;
    const uint8_t* const end = data + n;
    while (p < end) {
        if (state_ != State::InSentence) {
            const void* d = std::memchr(p, '$', static_cast<size_t>(end - p));
            const uint8_t* dollar = d ? static_cast<const uint8_t*>(d) : end;
            // Non-blank bytes mark junk only while hunting; after an overlong line they are
            // skipped without a second report.
            if (state_ == State::Hunting)
                for (const uint8_t* q = p; q < dollar && !junk_; ++q)
                    if (!isBlank(*q)) junk_ = true;
            bytesWithout_ += static_cast<size_t>(dollar - p);
            p = dollar;
            if (p == end) break;
            const bool wasJunk = junk_ && state_ == State::Hunting;
            junk_ = false;
            state_ = State::InSentence;
            line_.clear();
            ++p;  // the "$"
            ++bytesWithout_;
            // Junk before this "$" is reported now as one fragment. The "$" is already consumed,
            // so the next call goes on inside the new sentence.
            if (wasJunk) {
                item = NmeaItem::Fragment;
                return static_cast<size_t>(p - data);
            }
            continue;
        }
        const uint8_t* stop = lineStop(p, end);
        const size_t piece = static_cast<size_t>(stop - p);
        if (line_.size() + piece > kMaxLine) {
            // No line end where a sentence must have one: the rest of the
            // line is dropped unseen up to the next "$".
            bytesWithout_ += piece;
            line_.clear();
            state_ = State::Discarding;
            item = NmeaItem::Fragment;
            // The stop byte is not consumed, so in Discarding the next call searches from it for
            // "$".
            return static_cast<size_t>(stop - data);
        }
        // No line end yet: the piece is kept in line_, and the whole chunk counts as used with no
        // item.
        if (stop == end) {
            line_.append(reinterpret_cast<const char*>(p), piece);
            bytesWithout_ += piece;
            p = end;
            break;
        }
        if (*stop == '$') {
            // A new sentence begins before this one ended.
            bytesWithout_ += piece;
            line_.clear();
            state_ = State::InSentence;
            item = NmeaItem::Fragment;
            return static_cast<size_t>(stop + 1 - data);
        }
        // The line ends here; a sentence whose whole line lies in this
        // chunk is read in place.
        state_ = State::Hunting;
        if (line_.empty()) {
            item = Finish(reinterpret_cast<const char*>(p), piece, event);
        } else {
            line_.append(reinterpret_cast<const char*>(p), piece);
            item = Finish(line_.data(), line_.size(), event);
            line_.clear();
        }
        // The newline is counted too. CNmea compares this count with its kNoSentenceLimit.
        if (item == NmeaItem::Fragment)
            bytesWithout_ += piece + 1;
        else
            bytesWithout_ = 0;
        return static_cast<size_t>(stop + 1 - data);
    }
    return static_cast<size_t>(p - data);
}

// Takes the line between "$" and the newline. After trailing blanks are stripped, it must end in
// "*" and exactly two more characters. "GPGGA,1" splits into talker "GP", identifier "GGA" and
// body ",1", while "PGRMZ,93,f" gives talker "P", identifier "GRM" and body "Z,93,f".
NmeaItem NmeaScanner::Finish(const char* line, size_t length, CNmeaEvent& event) {
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == ' ' || line[length - 1] == '\t')) --length;
    const void* s = std::memchr(line, '*', length);
    if (!s) return NmeaItem::Fragment;  // no checksum: cut off or not NMEA
    const size_t star = static_cast<size_t>(static_cast<const char*>(s) - line);
    if (length - star != 3) return NmeaItem::Fragment;
    const bool proprietary = star > 0 && line[0] == 'P';
    const size_t headerLength = proprietary ? 4 : 5;
    // A body longer than kMaxBody is a fragment, so SetBody never cuts a received body.
    if (star < headerLength || star - headerLength > CNmeaEvent::kMaxBody) return NmeaItem::Fragment;

    event.m_nKind = proprietary ? NMEA_PROPRIETARY : line[4] == 'Q' ? NMEA_QUERY : NMEA_STANDARD;
    if (proprietary) {
        event.m_szTalker[0] = 'P';
        event.m_szTalker[1] = 0;
        std::memcpy(event.m_szIdentifier, line + 1, 3);
    } else {
        event.m_szTalker[0] = line[0];
        event.m_szTalker[1] = line[1];
        std::memcpy(event.m_szIdentifier, line + 2, 3);
    }
    event.m_szIdentifier[3] = 0;
    event.SetBody(std::string_view(line + headerLength, star - headerLength));
    uint8_t sum = 0;
    // m_nChecksum keeps the computed sum rather than the one sent, and that is the value a
    // checksum reply echoes.
    for (size_t i = 0; i < star; ++i) sum ^= static_cast<uint8_t>(line[i]);
    event.m_nChecksum = sum;
    const int sent = hexDigit(line[star + 1]) * 16 + hexDigit(line[star + 2]);
    return sent == sum ? NmeaItem::Sentence : NmeaItem::ChecksumError;
}
