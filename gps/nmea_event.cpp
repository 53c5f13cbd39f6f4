/*
 * Builds outgoing sentence bodies field by field and reads incoming position sentences into
 * records. Builders go through Append, which caps the body at kMaxBody bytes and keeps it
 * NUL-terminated, so text past the cap is dropped. Readers walk the comma-separated fields with
 * FieldWalker, which numbers them from 1, and switch on that number. The numeric helpers turn text
 * that fails to parse into 0.
 */
#include "gps/nmea_event.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/numtext.h"
#include "platform/rounding.h"

// XOR of every byte; `start` lets a caller continue a running sum. For "AB" the result is 0x41 ^
// 0x42 = 0x03.
uint8_t NmeaChecksum(std::string_view text, uint8_t start) {
    uint8_t sum = start;
    for (const char c : text) sum ^= static_cast<uint8_t>(c);
    return sum;
}

CNmeaEvent::CNmeaEvent() { m_szBody[0] = 0; }

CNmeaEvent::CNmeaEvent(uint8_t kind, const char* identifier, const std::string& text) : CNmeaEvent() {
    m_nKind = kind;
    // The identifier array starts zeroed and only 3 bytes are copied, so it stays terminated.
    std::strncpy(m_szIdentifier, identifier, 3);
    if (kind == NMEA_PROPRIETARY) m_szTalker[0] = 'P';
    Append(text);
}

CNmeaEvent::CNmeaEvent(uint8_t kind, const char* identifier, const std::string& text1, const std::string& text2)
    : CNmeaEvent(kind, identifier, text1 + "," + text2) {}

void CNmeaEvent::SetBody(std::string_view body) {
    m_nBodyLength = std::min(body.size(), kMaxBody);
    std::memcpy(m_szBody, body.data(), m_nBodyLength);
    m_szBody[m_nBodyLength] = 0;
}

void CNmeaEvent::Append(std::string_view text) {
    // Only the room left up to kMaxBody is taken, so repeated builders cannot run past the buffer,
    // which has one extra byte for the terminator.
    const size_t take = std::min(text.size(), kMaxBody - m_nBodyLength);
    std::memcpy(m_szBody + m_nBodyLength, text.data(), take);
    m_nBodyLength += take;
    m_szBody[m_nBodyLength] = 0;
}

// Comparing 4 bytes includes the terminator, so `id` must equal the whole identifier; "GR" does
// not match "GRM".
bool CNmeaEvent::Is(const char* id) const { return std::strncmp(m_szIdentifier, id, 4) == 0; }

std::string CNmeaEvent::Header() const {
    std::string h = "$";
    h += Talker();
    h += m_szIdentifier;
    return h;
}

namespace {

// Whole degrees, minutes and thousandths of a minute of a position, rounded
// to the whole second.
struct Dms {
    long long degrees, minutes, thousandths;
};

// Works on the absolute value in whole seconds, and the callers add the hemisphere letter.
// Thousandths of a minute are the leftover seconds times about 1000/60, truncated. For 48.5 the
// total is 174600 s, which gives 48 degrees, 30 minutes and 0 thousandths.
Dms splitPosition(double value) {
    const long long total = addHalfTruncate(std::fabs(value) * 3600.0);
    const long long seconds = total % 60;
    return {total / 3600, (total / 60) % 60, truncateToLong(static_cast<double>(seconds) * 16.666666)};
}

}  // namespace

void CNmeaEvent::AddLatitude(double degrees) {
    const Dms d = splitPosition(degrees);
    // Two degree digits: 48.5 becomes ",4830.000,N" and -48.5 becomes ",4830.000,S".
    Append(strFormat(",%02lld%02lld.%03lld,%c", d.degrees, d.minutes, d.thousandths, degrees < 0 ? 'S' : 'N'));
}

void CNmeaEvent::AddLongitude(double degrees) {
    const Dms d = splitPosition(degrees);
    // Degrees are padded to three digits: 8.5 becomes ",00830.000,E".
    Append(strFormat(",%03lld%02lld.%03lld,%c", d.degrees, d.minutes, d.thousandths, degrees < 0 ? 'W' : 'E'));
}

// %04d pads with zeros to four characters: 12 gives ",0012," followed by the unit.
void CNmeaEvent::AddAltitude(int32_t value, char unit) { Append(strFormat(",%04d,%c", value, unit)); }
void CNmeaEvent::AddText(const std::string& text) { Append("," + text); }
void CNmeaEvent::AddInteger(int16_t value) { Append(strFormat(",%d", value)); }
void CNmeaEvent::AddCharacter(char c) { Append(std::string(",") + c); }

void CNmeaEvent::AddName(const std::string& text) {
    // The text is UTF-8; the receiver takes plain letters.
    std::string out;
    // The limit of 31 counts output bytes. Scanning stops at a NUL, a blank or "+".
    for (size_t i = 0; i < text.size() && out.size() < 31; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0 || c == ' ' || c == '+') break;
        // A two-byte sequence is replaced only when 0xC3 leads it and its second byte is listed in
        // the switch; both bytes then become one plain letter. Any other byte is copied unchanged.
        if (c == 0xC3 && i + 1 < text.size()) {
            const unsigned char n = static_cast<unsigned char>(text[i + 1]);
            const char* plain = nullptr;
            switch (n) {
                case 0x9F: plain = "S"; break;  // ß
                case 0x84: plain = "A"; break;  // Ä
                case 0x96: plain = "O"; break;  // Ö
                case 0x9C: plain = "U"; break;  // Ü
                case 0xA4: plain = "a"; break;  // ä
                case 0xB6: plain = "o"; break;  // ö
                case 0xBC: plain = "u"; break;  // ü
                default: break;
            }
            if (plain) {
                out += plain;
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    Append("," + out);
}

// ---- Readers -----------------------------------------------------------------

namespace {

// Walks the comma-separated fields of a body from `start`: each step expects
// a comma and takes the text up to the next comma or the end.
class FieldWalker {
public:
    FieldWalker(std::string_view body, size_t start) : body_(body), pos_(start) {}
    // The next field and its number (1 first); false at the end of the walk.
    bool Next(int& number, std::string_view& field) {
        // A walk ends at the end of the body or where the next character is not a comma, so
        // `start` must point at a comma.
        if (pos_ >= body_.size() || body_[pos_] != ',') return false;
        const size_t begin = pos_ + 1;
        // The last field runs to the end of the body. A trailing comma yields one more, empty
        // field: ",a," gives field 1 "a" and an empty field 2.
        size_t end = body_.find(',', begin);
        if (end == std::string_view::npos) end = body_.size();
        field = body_.substr(begin, end - begin);
        number = ++count_;
        pos_ = end;
        return true;
    }

private:
    std::string_view body_;
    size_t pos_;
    int count_ = 0;
};

double number(std::string_view s) {
    double v = 0;
    size_t i = 0;
    // from_chars rejects a leading "+", so it is skipped here. Unparsable text leaves 0, and a
    // parsed infinity or NaN also becomes 0.
    if (i < s.size() && s[i] == '+') ++i;
    std::from_chars(s.data() + i, s.data() + s.size(), v);
    return std::isfinite(v) ? v : 0.0;
}

int whole(std::string_view s) {
    int v = 0;
    size_t i = 0;
    if (i < s.size() && s[i] == '+') ++i;
    std::from_chars(s.data() + i, s.data() + s.size(), v);
    return v;
}

double angle(std::string_view s, size_t degreeDigits) {
    if (s.size() <= degreeDigits) return number(s);
    // Reads "ddmm.mmm" as degrees plus minutes divided by 60: "4807.038" with 2 degree digits
    // gives 48 + 7.038/60, about 48.1173. A field no longer than the degree digits is read as
    // plain degrees.
    return whole(s.substr(0, degreeDigits)) + number(s.substr(degreeDigits)) * 0.016666666666666666;
}

template <typename Record>
void readTime(std::string_view s, Record& r) {
    // "123519.5" gives 12 h 35 min 19.5 s; a field of only two characters leaves minutes and
    // seconds at 0.
    r.nHour = static_cast<int16_t>(whole(s.substr(0, 2)));
    r.nMinute = static_cast<int16_t>(s.size() > 2 ? whole(s.substr(2, 2)) : 0);
    r.dSeconds = s.size() > 4 ? number(s.substr(4)) : 0.0;
}

char first(std::string_view s) { return s.empty() ? 0 : s[0]; }

}  // namespace

void ReadRMC(const CNmeaEvent& event, NmeaRmc& r) {
    r = NmeaRmc {};
    // A standard body begins with the comma after the address, so the walk starts at 0 and field 1
    // is the first field of data.
    FieldWalker w(event.Body(), 0);
    int n;
    std::string_view f;
    bool lat = false, lon = false, speed = false, course = false;
    while (w.Next(n, f)) {
        // Empty fields are skipped but still numbered, so the later fields keep their places.
        if (f.empty()) continue;
        switch (n) {
            case 1: readTime(f, r); r.bTimePresent = 1; break;
            case 2: r.cStatus = f[0]; break;
            case 3: r.dLatitude = angle(f, 2); lat = true; break;
            // The hemisphere only negates a value already read, which relies on the sentence's
            // field order.
            case 4: if (f[0] == 'S') r.dLatitude = -r.dLatitude; break;
            case 5: r.dLongitude = angle(f, 3); lon = true; break;
            case 6: if (f[0] == 'W') r.dLongitude = -r.dLongitude; break;
            case 7: r.dSpeed = number(f); speed = true; break;
            case 8: r.dCourse = number(f); course = true; break;
            case 9:
                // Date is ddmmyy, and the year stays the two digits as sent: "230394" gives day
                // 23, month 3, year 94.
                r.nDay = static_cast<int16_t>(whole(f.substr(0, 2)));
                r.nMonth = static_cast<int16_t>(f.size() > 2 ? whole(f.substr(2, 2)) : 0);
                r.nYear = static_cast<int16_t>(f.size() > 4 ? whole(f.substr(4)) : 0);
                r.bDatePresent = 1;
                break;
            case 10: r.dVariation = number(f); r.bVariationPresent = 1; break;
            case 11: if (f[0] == 'W') r.dVariation = -r.dVariation; break;
            default: break;
        }
    }
    // Validity rests only on both coordinates being present, not on the status letter kept in
    // cStatus.
    r.bPositionValid = lat && lon;
    r.bSpeedCoursePresent = speed && course;
}

void ReadGLL(const CNmeaEvent& event, NmeaGll& r) {
    r = NmeaGll {};
    FieldWalker w(event.Body(), 0);
    int n;
    std::string_view f;
    bool lat = false, lon = false;
    while (w.Next(n, f)) {
        if (f.empty()) continue;
        switch (n) {
            case 1: r.dLatitude = angle(f, 2); lat = true; break;
            case 2: if (f[0] == 'S') r.dLatitude = -r.dLatitude; break;
            case 3: r.dLongitude = angle(f, 3); lon = true; break;
            case 4: if (f[0] == 'W') r.dLongitude = -r.dLongitude; break;
            case 5: readTime(f, r); r.bTimePresent = 1; break;
            case 6: r.cStatus = f[0]; break;
            default: break;
        }
    }
    r.bPositionValid = lat && lon;
}

void ReadRMB(const CNmeaEvent& event, NmeaRmb& r) {
    r = NmeaRmb {};
    FieldWalker w(event.Body(), 0);
    int n;
    std::string_view f;
    bool lat = false, lon = false, range = false, bearing = false, velocity = false;
    auto ident = [](std::string_view s, char (&out)[6]) {
        // Identifiers are cut to 5 characters so the 6-byte arrays stay terminated.
        const size_t take = std::min<size_t>(s.size(), 5);
        std::memcpy(out, s.data(), take);
        out[take] = 0;
    };
    while (w.Next(n, f)) {
        if (f.empty()) continue;
        switch (n) {
            case 1: r.cStatus = f[0]; break;
            case 2: r.dCrossTrack = number(f); r.bCrossTrackPresent = 1; break;
            case 3: r.cSteer = f[0]; break;
            case 4: ident(f, r.szOrigin); break;
            case 5: ident(f, r.szDestination); break;
            case 6: r.dLatitude = angle(f, 2); lat = true; break;
            case 7: if (f[0] == 'S') r.dLatitude = -r.dLatitude; break;
            case 8: r.dLongitude = angle(f, 3); lon = true; break;
            case 9: if (f[0] == 'W') r.dLongitude = -r.dLongitude; break;
            case 10: r.dRange = number(f); range = true; break;
            case 11: r.dBearing = number(f); bearing = true; break;
            case 12: r.dVelocity = number(f); velocity = true; break;
            case 13: r.cArrival = f[0]; break;
            default: break;
        }
    }
    r.bDestinationValid = lat && lon;
    r.bRangeBearingPresent = range && bearing && velocity;
}

void ReadPGRMZ(const CNmeaEvent& event, NmeaPgrmz& r) {
    r = NmeaPgrmz {};
    FieldWalker w(event.Body(), 1);  // after the "Z" of the address
    int n;
    std::string_view f;
    while (w.Next(n, f)) {
        if (f.empty()) continue;
        switch (n) {
            case 1: r.nAltitude = whole(f); r.bAltitudePresent = 1; break;
            case 2: r.cUnit = first(f); break;
            case 3: r.nFix = whole(f); r.bFixPresent = 1; break;
            default: break;
        }
    }
}

void ReadGGA(const CNmeaEvent& event, NmeaGga& r) {
    r = NmeaGga {};
    FieldWalker w(event.Body(), 0);
    int n;
    std::string_view f;
    bool lat = false, lon = false;
    while (w.Next(n, f)) {
        if (f.empty()) continue;
        switch (n) {
            case 1: readTime(f, r); r.bTimePresent = 1; break;
            case 2: r.dLatitude = angle(f, 2); lat = true; break;
            case 3: if (f[0] == 'S') r.dLatitude = -r.dLatitude; break;
            case 4: r.dLongitude = angle(f, 3); lon = true; break;
            case 5: if (f[0] == 'W') r.dLongitude = -r.dLongitude; break;
            // An empty quality field leaves nQuality at 0, which the checks below treat as no fix.
            case 6: r.nQuality = whole(f); break;
            case 7: r.nSatellites = whole(f); break;
            case 9: r.dAltitude = number(f); r.bAltitudePresent = 1; break;
            case 10: r.cUnit = f[0]; break;
            default: break;
        }
    }
    // Quality 0 means the receiver has no fix: its position is not one.
    r.bPositionValid = lat && lon && r.nQuality > 0;
    // Without a fix the altitude is dropped as well, so CNmeaAltitude::Take returns false for such
    // a GGA.
    if (r.nQuality == 0) r.bAltitudePresent = 0;
}
