/*
 * Converts between `CNmeaEvent` objects and the text of Magellan proprietary sentences. Builders
 * create MGN events for commands, checksum replies, waypoints and routes, and `MgnContent` and
 * `MgnLine` turn an event into its content or its framed line. On receipt, `MgnEventFromContent`
 * splits a content into talker, identifier and body. The readers then split the body at commas
 * with `fields` and fill one struct each, converting positions from degrees and minutes and times
 * from hhmmss.
 */
#include "gps/magellan.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/numtext.h"

std::string MgnContent(const CNmeaEvent& event) {
    return event.Talker() + event.m_szIdentifier + std::string(event.Body());
}

bool MgnEventFromContent(std::string_view content, CNmeaEvent& event) {
    event = CNmeaEvent();
    // The reset comes first, so a rejected content leaves an empty event.
    if (content.size() < 5 || content.size() > 5 + CNmeaEvent::kMaxBody) return false;
    // For "PMGNCMD,END" the talker is "P", the identifier "MGN" and the body "CMD,END"; the body
    // keeps the three type letters, which `fields` skips.
    if (content[0] == 'P') {
        event.m_nKind = NMEA_PROPRIETARY;
        event.m_szTalker[0] = 'P';
        std::memcpy(event.m_szIdentifier, content.data() + 1, 3);
        event.SetBody(content.substr(4));
    } else {
        // A standard address has two talker letters and three identifier letters; "Q" as the fifth
        // character marks a query.
        event.m_nKind = content[4] == 'Q' ? NMEA_QUERY : NMEA_STANDARD;
        event.m_szTalker[0] = content[0];
        event.m_szTalker[1] = content[1];
        std::memcpy(event.m_szIdentifier, content.data() + 2, 3);
        event.SetBody(content.substr(5));
    }
    event.m_nChecksum = NmeaChecksum(content);
    return true;
}

std::string MgnLine(std::string_view content) {
    return "$" + std::string(content) + strFormat("*%02X\r\n", NmeaChecksum(content));
}

CNmeaEvent MgnCommand(const char* word) { return CNmeaEvent(NMEA_PROPRIETARY, "MGN", "CMD", word); }

CNmeaEvent MgnChecksumReply(uint8_t checksum) {
    return CNmeaEvent(NMEA_PROPRIETARY, "MGN", "CSM", strFormat("%02X", checksum));
}

namespace {

// A name that cannot break the sentence: the characters that frame or
// separate NMEA fields (and control characters) become "_".
std::string fieldSafe(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // "A,B" becomes "A_B", so the name stays one field and cannot end the sentence early.
        if (c == ',' || c == '*' || c == '$' || c == '!' || u < 0x20 || u == 0x7F) c = '_';
    }
    return out;
}

}  // namespace

CNmeaEvent MgnWaypointSentence(const MgnWaypointOut& wpt) {
    CNmeaEvent ev(NMEA_PROPRIETARY, "MGN", "WPL");
    ev.AddLatitude(wpt.lat);
    ev.AddLongitude(wpt.lon);
    ev.AddAltitude(wpt.altitudeFt, 'F');
    ev.AddName(fieldSafe(wpt.name));
    ev.AddText("");
    ev.AddCharacter('h');
    return ev;
}

std::vector<CNmeaEvent> MgnRouteSentences(int routeNumber, const std::vector<std::string>& names) {
    std::vector<CNmeaEvent> out;
    // Each sentence carries two names. Five names give count 3 and sentences 1, 2 and 3, and the
    // last of these holds one name; no names give no sentence.
    const int count = static_cast<int>((names.size() + 1) / 2);
    for (size_t i = 0; i < names.size(); i += 2) {
        CNmeaEvent ev(NMEA_PROPRIETARY, "MGN", "RTE");
        ev.AddInteger(static_cast<int16_t>(count));
        ev.AddInteger(static_cast<int16_t>((i + 2) / 2));
        ev.AddCharacter('c');
        // Route 3 goes out as "03"; the route reader pads a wanted one-letter name the same way.
        ev.AddText(strFormat("%02d", routeNumber));
        ev.AddName(fieldSafe(names[i]));
        if (i + 1 < names.size())
            ev.AddName(fieldSafe(names[i + 1]));
        else
            ev.AddText("");
        out.push_back(ev);
    }
    return out;
}

// ---- Readers --------------------------------------------------------------------

namespace {

// The fields after the three type letters, split at commas (field 1 first).
std::vector<std::string_view> fields(const CNmeaEvent& event) {
    std::vector<std::string_view> out;
    const std::string_view body = event.Body();
    // Position 3 is the comma after the type letters, and a body without it yields no fields. A
    // trailing comma yields a last, empty field.
    size_t pos = 3;
    while (pos < body.size() && body[pos] == ',') {
        const size_t begin = pos + 1;
        size_t end = body.find(',', begin);
        if (end == std::string_view::npos) end = body.size();
        out.push_back(body.substr(begin, end - begin));
        pos = end;
    }
    return out;
}

std::string_view field(const std::vector<std::string_view>& f, size_t n) {
    // Fields are numbered from 1; a number past the end gives an empty view.
    return n >= 1 && n <= f.size() ? f[n - 1] : std::string_view();
}

int whole(std::string_view s) {
    int v = 0;
    // `from_chars` rejects a leading "+", so it is dropped; text that does not parse leaves 0.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

double number(std::string_view s) {
    double v = 0;
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    std::from_chars(s.data(), s.data() + s.size(), v);
    return std::isfinite(v) ? v : 0.0;
}

double angle(std::string_view s, size_t degreeDigits) {
    if (s.size() <= degreeDigits) return number(s);
    // The degree digits come first, then the minutes divided by 60. "4807.038" with two degree
    // digits gives 48 + 7.038/60 = 48.1173, and "01131.000" with three gives 11.5167.
    return whole(s.substr(0, degreeDigits)) + number(s.substr(degreeDigits)) * 0.016666666666666666;
}

std::string text(std::string_view s, size_t limit) { return std::string(s.substr(0, limit)); }

char first(std::string_view s) { return s.empty() ? 0 : s[0]; }

// Latitude and longitude from fields n..n+3; true when both were there.
bool position(const std::vector<std::string_view>& f, size_t n, double& lat, double& lon) {
    const auto la = field(f, n), lo = field(f, n + 2);
    if (la.empty() || lo.empty()) return false;
    lat = angle(la, 2);
    if (first(field(f, n + 1)) == 'S') lat = -lat;
    lon = angle(lo, 3);
    if (first(field(f, n + 3)) == 'W') lon = -lon;
    // "S" or "W" negates the value; lat and lon are set even when this range check fails.
    return std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0;
}

}  // namespace

std::string MgnType(const CNmeaEvent& event) {
    if (event.m_nKind != NMEA_PROPRIETARY || !event.Is("MGN")) return {};
    return event.ProprietaryType();
}

void ReadMgnVersion(const CNmeaEvent& event, MgnVersion& ver) {
    ver = MgnVersion();
    const auto f = fields(event);
    ver.id = whole(field(f, 1));
    ver.version = text(field(f, 2), 24);
    ver.model = text(field(f, 3), 24);
    ver.extra = text(field(f, 4), 24);
}

bool ReadMgnChecksum(const CNmeaEvent& event, uint8_t& checksum) {
    const auto f = fields(event);
    const auto s = field(f, 1);
    // Exactly two hex digits are accepted, so "7" and "7G" both give false.
    if (s.size() != 2) return false;
    unsigned v = 0;
    const auto r = std::from_chars(s.data(), s.data() + 2, v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + 2) return false;
    checksum = static_cast<uint8_t>(v);
    return true;
}

std::string ReadMgnCommand(const CNmeaEvent& event) {
    const auto f = fields(event);
    return text(field(f, 1), 24);
}

void ReadMgnRoute(const CNmeaEvent& event, MgnRoute& rte) {
    rte = MgnRoute();
    const auto f = fields(event);
    rte.count = whole(field(f, 1));
    rte.number = whole(field(f, 2));
    rte.kind = first(field(f, 3));
    rte.ident = text(field(f, 4), 32);
    if (rte.kind == 'm') {
        rte.message = text(field(f, 5), 255);
        return;
    }
    for (size_t n = 5; n <= f.size(); ++n) {
        const auto s = field(f, n);
        if (s.empty()) continue;
        // A one-letter lowercase field right after a name that has no icon yet becomes that name's
        // icon: "A,a,B" gives A with icon "a" and B without one.
        if (s.size() == 1 && s[0] >= 'a' && s[0] <= 'z' && !rte.names.empty() && rte.names.back().icon == 0) {
            rte.names.back().icon = s[0];
            continue;
        }
        rte.names.push_back({text(s, 32), 0});
    }
}

void ReadMgnWaypoint(const CNmeaEvent& event, MgnWaypoint& wpl) {
    wpl = MgnWaypoint();
    const auto f = fields(event);
    wpl.valid = position(f, 1, wpl.lat, wpl.lon);
    // An empty field leaves the altitude absent, which is not the same as a present 0.
    if (!field(f, 5).empty()) wpl.altitude = whole(field(f, 5));
    wpl.unit = first(field(f, 6));
    wpl.namePresent = !field(f, 7).empty();
    wpl.name = text(field(f, 7), 31);
    wpl.comment = text(field(f, 8), 255);
    wpl.icon = first(field(f, 9));
}

void ReadMgnTrack(const CNmeaEvent& event, MgnTrackPoint& trk) {
    trk = MgnTrackPoint();
    const auto f = fields(event);
    trk.valid = position(f, 1, trk.lat, trk.lon);
    if (!field(f, 5).empty()) trk.altitude = whole(field(f, 5));
    trk.unit = first(field(f, 6));
    const auto t = field(f, 7);
    // Only the first six characters are read, so "142305.00" gives 14*3600 + 23*60 + 5 = 51785.
    // Values out of range leave the time absent.
    if (t.size() >= 6) {
        const int h = whole(t.substr(0, 2)), m = whole(t.substr(2, 2)), s = whole(t.substr(4, 2));
        if (h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 61) trk.secondsOfDay = h * 3600 + m * 60 + s;
    }
    trk.validity = first(field(f, 8));
    trk.trackName = text(field(f, 9), 31);
}

double MgnAltitudeFeet(int32_t value, char unit) {
    // Metres are divided by 0.3048, so 100 m gives about 328.08 ft.
    return unit == 'F' ? static_cast<double>(value) : value / 0.3048;
}
