/*
 * Turns waypoints, route headers and track points into the little-endian byte layouts of Garmin's
 * numbered data records, and back. Each encoder appends fields through Writer, whose padding and
 * NUL rules give every layout its fixed widths. Each decoder walks the same offsets with Reader,
 * which turns any read past the end into zeros plus a lasting failure that the decoder returns
 * through ok(). Texts cross the wire in Windows-1252, identifiers are first forced into upper-case
 * form, and positions travel as 32-bit semicircles. GarminTrackDecoder keeps gap state between
 * calls, so one decoder must see one track's points in order.
 */
#include "gps/garmin_records.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/encoding.h"

namespace {

// Degrees per semicircle unit: 2^31 units make 180 degrees.
constexpr double kSemicircle = 180.0 / 2147483648.0;
constexpr double kFeetPerMetre = 1.0 / 0.3048;

class Writer {
public:
    std::vector<uint8_t> out;
    void u8(uint8_t v) { out.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // Pads with `fill` or cuts to exactly `width` bytes, so fixed-width fields keep their offsets
    // whatever the text length.
    void fixed(const std::string& s, size_t width, char fill = ' ') {
        for (size_t i = 0; i < width; ++i) u8(static_cast<uint8_t>(i < s.size() ? s[i] : fill));
    }
    // Writes at most maxLen bytes and then a NUL; maxLen 0 writes only the NUL, which is how the
    // empty texts are put out.
    void cstr(const std::string& s, size_t maxLen) {
        for (size_t i = 0; i < s.size() && i < maxLen; ++i) u8(static_cast<uint8_t>(s[i]));
        u8(0);
    }
    void posn(double lat, double lon) {
        i32(DegreesToSemicircles(lat));
        i32(DegreesToSemicircles(lon));
    }
    // An 18-byte block (2 + 4 + 3 × 4 bytes) that the D108 to D110 decoders skip as a whole.
    void subclass18() {
        u16(0);
        u32(0);
        for (int i = 0; i < 3; ++i) u32(0xFFFFFFFF);
    }
};

class Reader {
public:
    Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    bool ok() const { return ok_; }
    size_t left() const { return pos_ <= n_ ? n_ - pos_ : 0; }
    // Once a read runs short, ok_ stays false: every later read returns 0 or empty and pos_ stops
    // moving. A decoder can therefore read all its fields and check ok() once at the end.
    bool need(size_t k) {
        if (!ok_ || left() < k) ok_ = false;
        return ok_;
    }
    uint8_t u8() { return need(1) ? d_[pos_++] : 0; }
    uint16_t u16() {
        if (!need(2)) return 0;
        const auto v = static_cast<uint16_t>(d_[pos_] | (d_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t u32() {
        if (!need(4)) return 0;
        uint32_t v = 0;
        // Builds from the highest byte down, so d_[pos_] ends up least significant
        // (little-endian).
        for (int i = 3; i >= 0; --i) v = (v << 8) | d_[pos_ + static_cast<size_t>(i)];
        pos_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        const uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    void skip(size_t k) {
        if (need(k)) pos_ += k;
    }
    // Cuts at the first NUL and then trims trailing spaces, undoing both padding styles: "AB"
    // followed by four NULs and "AB    " both give "AB".
    std::string fixed(size_t width) {
        if (!need(width)) return {};
        std::string s(reinterpret_cast<const char*>(d_ + pos_), width);
        pos_ += width;
        const size_t nul = s.find('\0');
        if (nul != std::string::npos) s.resize(nul);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // A NUL-terminated text; a text running to the end of the record
    // without its NUL is taken as it is.
    std::string cstr() {
        if (!ok_) return {};
        size_t end = pos_;
        while (end < n_ && d_[end] != 0) ++end;
        std::string s(reinterpret_cast<const char*>(d_ + pos_), end - pos_);
        // Steps past the NUL. Without one, pos_ moves to the end and ok_ stays true.
        pos_ = end < n_ ? end + 1 : n_;
        return s;
    }
    void posn(double& lat, double& lon) {
        lat = SemicirclesToDegrees(i32());
        lon = SemicirclesToDegrees(i32());
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t pos_ = 0;
    bool ok_ = true;
};

std::string fromWire(const std::string& bytes) { return toUtf8(bytes, CodePage::Windows1252); }

// Infinities, NaN and any magnitude from 0.99e25 up count as absent, so a 1.0e25 marker reads back
// as absent.
std::optional<double> floatValue(float v) {
    if (!std::isfinite(v) || std::fabs(v) >= 0.99e25f) return std::nullopt;
    return static_cast<double>(v);
}

float altitudeField(const GarminWaypoint& w) {
    // An absent altitude is written as kGarminNoValue rather than as 0.
    return w.altitudeM ? static_cast<float>(*w.altitudeM) : kGarminNoValue;
}

// The class byte of the older aviation records.
uint8_t oldClassForType(uint16_t record, int type) {
    // D151 has three classes, the other old records five. Types 7 and 8 both give class 0, which
    // typeForOldClass turns back into type 1.
    if (record == 151) {
        if (type == 1 || type == 7 || type == 8) return 0;
        if (type == 5) return 1;
        return 2;
    }
    switch (type) {
    case 1: case 7: case 8: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    default: return 4;
    }
}

int typeForOldClass(uint16_t record, uint8_t cls) {
    // Decoding direction: D151 class 2, and class 4 or above for the other records, become type 6.
    if (record == 151) return cls == 0 ? 1 : cls == 1 ? 5 : 6;
    switch (cls) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    default: return 6;
    }
}

}  // namespace

int32_t DegreesToSemicircles(double degrees) {
    // Rounds first, so 90 degrees gives exactly 2^30 = 1073741824. 180 degrees gives 2^31, one
    // past the int32 range, and is clamped to 2147483647; -180 gives INT32_MIN exactly.
    const double v = std::llround(degrees * 2147483648.0 / 180.0);
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

double SemicirclesToDegrees(int32_t semicircles) { return semicircles * kSemicircle; }

// A few accented letters map to plain ones, ASCII letters go upper case, and the text stops at the
// first space. Example: "Zürich Hbf" becomes "ZURICH". Characters not listed pass unchanged to the
// Windows-1252 conversion.
std::string GarminIdentText(const std::string& utf8) {
    std::string ascii;
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = nextCodePoint(utf8, pos);
        switch (cp) {
        case U'§': cp = 'S'; break;
        case U'+': cp = ' '; break;
        case U'Ä': case U'ä': cp = 'A'; break;
        case U'Ö': case U'ö': cp = 'O'; break;
        case U'Ü': case U'ü': cp = 'U'; break;
        case U'è': case U'é': cp = 'E'; break;
        default: break;
        }
        // '+' was just mapped to a space, so it also ends the identifier.
        if (cp == ' ') break;
        if (cp >= 'a' && cp <= 'z') cp = cp - 'a' + 'A';
        std::string one;
        appendUtf8(one, cp);
        ascii += one;
    }
    return fromUtf8(ascii, CodePage::Windows1252);
}

// Cuts or space-pads the converted bytes to exactly `width`: with width 6, "LU" becomes "LU    "
// and a longer identifier loses its tail.
std::string GarminFixedIdent(const std::string& utf8, size_t width) {
    std::string s = GarminIdentText(utf8);
    if (s.size() > width) s.resize(width);
    s.resize(width, ' ');
    return s;
}

// Unlisted types, including 6, which encoding uses for free points, get symbol 18.
uint16_t GarminSymbolForType(int type) {
    switch (type) {
    case 1: return 16384;
    case 3: return 16385;
    case 4: return 16386;
    case 5: return 16387;
    case 7: return 16393;
    case 8: return 16388;
    default: return 18;
    }
}

// Example: type 3 gives 0x45, which GarminTypeForClass maps back to 3. A free point always gets
// class 0.
uint8_t GarminClassForType(int type, bool isFree) {
    if (isFree) return 0;
    switch (type) {
    case 1: case 7: case 8: return 0x40;
    case 3: return 0x45;
    case 4: return 0x46;
    case 5: return 0x43;
    default: return 0;
    }
}

// Class 0, which is written for free points, falls to the default and reads back as type 6.
int GarminTypeForClass(uint8_t c) {
    switch (c) {
    case 0x40: case 0x44: return 1;
    case 0x41: case 0x45: case 0x82: return 3;
    case 0x42: case 0x46: return 4;
    case 0x43: return 5;
    default: return 6;
    }
}

// An unknown record number gives an empty vector. Each byte count written here is matched by a
// skip in DecodeWaypoint, so changing one field's width means changing both.
std::vector<uint8_t> EncodeWaypoint(uint16_t record, const GarminWaypoint& w) {
    Writer o;
    const std::string ident6 = GarminFixedIdent(w.ident, 6);
    // identVar keeps its length, while ident6 is cut or padded to six bytes; both stop at the
    // first space.
    const std::string identVar = GarminIdentText(w.ident);
    // The long name keeps its spaces; only the characters are converted.
    std::string facility = fromUtf8(w.name, CodePage::Windows1252);
    // The shared D100 head is 58 bytes: 6-byte identifier, position, 4 zero bytes and a 40-byte
    // blank comment.
    auto d100 = [&] {
        o.fixed(ident6, 6);
        o.posn(w.lat, w.lon);
        o.u32(0);
        o.fixed("", 40);
    };
    // D108 to D110 end with six NUL-terminated texts: identifier (up to 51 bytes), an empty
    // comment, the facility (up to 31 bytes) and three empty ones.
    auto texts108 = [&] {
        o.cstr(identVar, 51);
        o.cstr("", 0);
        o.cstr(facility, 31);
        o.cstr("", 0);
        o.cstr("", 0);
        o.cstr("", 0);
    };
    // A free point gets the symbol of type 6, whatever its type.
    const uint16_t symbol = GarminSymbolForType(w.isFree ? 6 : w.type);
    const uint8_t cls = GarminClassForType(w.type, w.isFree);
    switch (record) {
    case 100: d100(); break;
    case 101: d100(); o.f32(0); o.u8(18); break;
    case 102: d100(); o.f32(0); o.u16(18); break;
    case 103: d100(); o.u8(18); o.u8(0); break;
    case 104: d100(); o.f32(0); o.u16(18); o.u8(3); break;
    case 105:
        o.posn(w.lat, w.lon);
        o.u16(18);
        o.cstr(identVar, 255);
        break;
    case 106:
        o.u8(0);
        for (int i = 0; i < 13; ++i) o.u8(0);
        o.posn(w.lat, w.lon);
        o.u16(18);
        o.cstr(identVar, 255);
        o.cstr("", 0);
        break;
    case 107: d100(); o.u8(18); o.u8(3); o.f32(0); o.u8(0); break;
    case 108:
        // Six bytes come before the 18-byte block: class, two fixed bytes, an attribute byte and
        // the 16-bit symbol. The decoder reads only the class and skips the other five.
        o.u8(cls); o.u8(255); o.u8(0); o.u8(0x60); o.u16(symbol);
        o.subclass18();
        o.posn(w.lat, w.lon);
        o.f32(altitudeField(w)); o.f32(kGarminNoValue); o.f32(0);
        o.fixed("", 2); o.fixed("", 2);
        texts108();
        break;
    case 109:
    case 110:
        // Same shape as D108 but with a leading byte 1; the attribute byte is 0x70 for D109 and
        // 0x80 for D110.
        o.u8(1); o.u8(cls); o.u8(0x1F); o.u8(record == 109 ? 0x70 : 0x80); o.u16(symbol);
        o.subclass18();
        o.posn(w.lat, w.lon);
        o.f32(altitudeField(w)); o.f32(kGarminNoValue); o.f32(0);
        o.fixed("", 2); o.fixed("", 2);
        // A 32-bit field that D108 lacks; D110 then adds 10 more bytes (float, 32-bit, 16-bit)
        // before the texts.
        o.u32(0);
        if (record == 110) {
            o.f32(kGarminNoValue);
            o.u32(0xFFFFFFFF);
            o.u16(0);
        }
        texts108();
        break;
    case 150:
        o.fixed(ident6, 6); o.fixed("", 2); o.u8(oldClassForType(150, w.type));
        o.posn(w.lat, w.lon);
        // Altitude goes out as signed 16-bit whole metres, absent as 0; 123.6 m is written as 124.
        o.u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(w.altitudeM.value_or(0)))));
        o.fixed("", 24); o.fixed("", 2); o.fixed(facility, 30); o.fixed("", 40);
        break;
    case 151: case 152: case 154: case 155:
        o.fixed(ident6, 6); o.posn(w.lat, w.lon); o.u32(0); o.fixed("", 40); o.f32(0);
        o.fixed(facility, 30); o.fixed("", 24); o.fixed("", 2);
        o.u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(w.altitudeM.value_or(0)))));
        // Two blank bytes and a zero byte come before the class; D154 and D155 then add the
        // symbol, and D155 one more zero byte.
        o.fixed("", 2); o.u8(0); o.u8(oldClassForType(record, w.type));
        if (record >= 154) o.u16(symbol);
        if (record == 155) o.u8(0);
        break;
    default: return {};
    }
    return std::move(o.out);
}

// w is reset first, so fields a record does not carry keep their defaults. On a short record the
// fields already read stay filled (later ones as zeros) and false is returned. The name falls back
// to the identifier when no facility text comes.
bool DecodeWaypoint(uint16_t record, const uint8_t* data, size_t n, GarminWaypoint& w) {
    Reader r(data, n);
    w = {};
    auto d100 = [&] {
        w.ident = fromWire(r.fixed(6));
        w.name = w.ident;
        r.posn(w.lat, w.lon);
        // Skips the 4 zero bytes and the 40-byte comment of the D100 head.
        r.skip(4 + 40);
    };
    switch (record) {
    case 100: d100(); break;
    case 101: d100(); r.skip(5); break;
    case 102: d100(); r.skip(6); break;
    case 103: d100(); r.skip(2); break;
    case 104: d100(); r.skip(7); break;
    case 107: d100(); r.skip(7); break;
    case 105:
        r.posn(w.lat, w.lon);
        r.skip(2);
        w.ident = fromWire(r.cstr());
        w.name = w.ident;
        break;
    case 106: {
        r.skip(1 + 13);
        r.posn(w.lat, w.lon);
        r.skip(2);
        w.ident = fromWire(r.cstr());
        const std::string link = fromWire(r.cstr());
        // D106's second text becomes the name when it is not empty.
        w.name = link.empty() ? w.ident : link;
        break;
    }
    case 108: {
        const uint8_t cls = r.u8();
        // Skips the five bytes after the class and the 18-byte block that subclass18 writes.
        r.skip(5 + 18);
        r.posn(w.lat, w.lon);
        w.altitudeM = floatValue(r.f32());
        r.skip(4 + 4 + 2 + 2);
        w.ident = fromWire(r.cstr());
        // The comment text is skipped; the facility is the third text.
        r.cstr();
        const std::string facility = fromWire(r.cstr());
        w.name = facility.empty() ? w.ident : facility;
        w.type = GarminTypeForClass(cls);
        break;
    }
    case 109:
    case 110: {
        r.skip(1);
        // The same layout as D108 after the data type byte, with the ETE
        // (and for D110 temperature, time and category) before the texts.
        const uint8_t cls = r.u8();
        r.skip(4 + 18);
        r.posn(w.lat, w.lon);
        w.altitudeM = floatValue(r.f32());
        r.skip(4 + 4 + 2 + 2 + 4);
        if (record == 110) r.skip(4 + 4 + 2);
        w.ident = fromWire(r.cstr());
        r.cstr();
        const std::string facility = fromWire(r.cstr());
        w.name = facility.empty() ? w.ident : facility;
        w.type = GarminTypeForClass(cls);
        break;
    }
    case 150: {
        w.ident = fromWire(r.fixed(6));
        r.skip(2);
        const uint8_t cls = r.u8();
        r.posn(w.lat, w.lon);
        // The signed 16-bit altitude always becomes a value, so 0 on the wire reads as 0 m, not as
        // absent.
        w.altitudeM = static_cast<int16_t>(r.u16());
        r.skip(24 + 2);
        const std::string facility = fromWire(r.fixed(30));
        r.skip(40);
        w.name = facility.empty() ? w.ident : facility;
        w.type = typeForOldClass(150, cls);
        break;
    }
    case 151: case 152: case 154: case 155: {
        w.ident = fromWire(r.fixed(6));
        r.posn(w.lat, w.lon);
        // Skips 4 zero bytes, the 40-byte comment and a 4-byte float that come before the
        // facility.
        r.skip(4 + 40 + 4);
        const std::string facility = fromWire(r.fixed(30));
        r.skip(24 + 2);
        w.altitudeM = static_cast<int16_t>(r.u16());
        r.skip(2 + 1);
        const uint8_t cls = r.u8();
        if (record >= 154) r.skip(2);
        if (record == 155) r.skip(1);
        w.name = facility.empty() ? w.ident : facility;
        w.type = typeForOldClass(record, cls);
        break;
    }
    default: return false;
    }
    return r.ok();
}

// A fixed 21-byte record: the 16-bit value 3, the 18-byte block and an empty NUL-terminated text.
std::vector<uint8_t> EncodeRouteLink() {
    Writer o;
    o.u16(3);
    o.subclass18();
    o.u8(0);
    return std::move(o.out);
}

// Record 200 holds only the number, 201 the number and a 20-byte space-padded name, 202 a
// NUL-terminated name of up to 51 bytes; other records give an empty vector. Only the number's low
// byte is kept, and the name passes GarminIdentText, so "My route" is sent as "MY".
std::vector<uint8_t> EncodeRouteHeader(uint16_t record, int number, const std::string& name) {
    Writer o;
    const std::string text = GarminIdentText(name);
    if (record == 200) {
        o.u8(static_cast<uint8_t>(number));
    } else if (record == 201) {
        o.u8(static_cast<uint8_t>(number));
        o.fixed(text, 20);
    } else if (record == 202) {
        o.cstr(text, 51);
    }
    return std::move(o.out);
}

// Reverse of EncodeRouteHeader: number stays 0 for D202 and name stays empty for D200; any other
// record gives false.
bool DecodeRouteHeader(uint16_t record, const uint8_t* data, size_t n, int& number, std::string& name) {
    Reader r(data, n);
    number = 0;
    name.clear();
    if (record == 200) {
        number = r.u8();
    } else if (record == 201) {
        number = r.u8();
        name = fromWire(r.fixed(20));
    } else if (record == 202) {
        name = fromWire(r.cstr());
    } else {
        return false;
    }
    return r.ok();
}

// Little-endian 16-bit count, or -1 when fewer than two bytes came; 2C 01 gives 300.
int DecodeRecordCount(const uint8_t* data, size_t n) {
    if (n < 2) return -1;
    return data[0] | (data[1] << 8);
}

// Every track record begins with latitude, longitude and a 32-bit time; only the tail differs.
// Altitude and depth arrive in metres and are returned in feet. With a trace, each point is
// printed with 1.0e25 standing for absent values.
GarminTrackDecoder::Result GarminTrackDecoder::Decode(uint16_t record, const uint8_t* data, size_t n,
                                                      GarminTrackPoint& p, std::string* trace) {
    Reader r(data, n);
    p = {};
    const int32_t rawLat = r.i32();
    const int32_t rawLon = r.i32();
    p.lat = SemicirclesToDegrees(rawLat);
    p.lon = SemicirclesToDegrees(rawLon);
    p.garminTime = r.u32();
    // Keeps absent values absent; 304.8 m gives 1000 ft.
    auto feet = [](float v) -> std::optional<double> {
        auto m = floatValue(v);
        if (!m) return std::nullopt;
        return *m * kFeetPerMetre;
    };
    char buf[256];
    switch (record) {
    case 300:
        p.newSegment = r.u8() != 0;
        if (trace) {
            std::snprintf(buf, sizeof buf, "\r\nLat=%f, Lon=%f Time=%ld, bStart=%d\r\n", p.lat, p.lon,
                          static_cast<long>(p.garminTime), p.newSegment ? 1 : 0);
            *trace += buf;
        }
        break;
    case 301:
    case 302:
        p.altitudeFt = feet(r.f32());
        p.depthFt = feet(r.f32());
        if (record == 302) p.temperature = floatValue(r.f32());
        p.newSegment = r.u8() != 0;
        if (trace) {
            if (record == 301)
                std::snprintf(buf, sizeof buf, "\r\nLat=%f, Lon=%f Time=%ld, Alt_ft=%f\r\nDepth_ft=%f, bStart=%d\r\n",
                              p.lat, p.lon, static_cast<long>(p.garminTime), p.altitudeFt.value_or(1.0e25),
                              p.depthFt.value_or(1.0e25), p.newSegment ? 1 : 0);
            else
                std::snprintf(buf, sizeof buf,
                              "\r\nLat=%f, Lon=%f Time=%ld, Alt_ft=%f\r\nDepth_ft=%f, Temp=%f, bStart=%d\r\n", p.lat,
                              p.lon, static_cast<long>(p.garminTime), p.altitudeFt.value_or(1.0e25),
                              p.depthFt.value_or(1.0e25), p.temperature.value_or(1.0e25), p.newSegment ? 1 : 0);
            *trace += buf;
        }
        break;
    case 303:
    case 304:
        p.altitudeFt = feet(r.f32());
        if (record == 304) p.distanceM = floatValue(r.f32());
        p.heartRate = r.u8();
        if (record == 304) {
            p.cadence = r.u8();
            p.sensor = r.u8();
        }
        if (trace) {
            if (record == 303)
                std::snprintf(buf, sizeof buf, "\r\nLat=%f, Lon=%f Time=%ld, Alt_ft=%f\r\nHeartRate=%d\r\n", p.lat,
                              p.lon, static_cast<long>(p.garminTime), p.altitudeFt.value_or(1.0e25), p.heartRate);
            else
                std::snprintf(buf, sizeof buf,
                              "\r\nLat=%f, Lon=%f Time=%ld, Alt_ft=%f\r\nDist_m=%f, heartRate=%d, Cadence=%d, "
                              "Sensor=%d\r\n",
                              p.lat, p.lon, static_cast<long>(p.garminTime), p.altitudeFt.value_or(1.0e25),
                              p.distanceM.value_or(1.0e25), p.heartRate, p.cadence, p.sensor);
            *trace += buf;
        }
        // Checked before the gap logic, so a short record is never taken for a position-less
        // point. The trace is already written by then, so skipped and bad points appear in it too.
        if (!r.ok()) return Result::Bad;
        // Only the latitude is compared with 0x7FFFFFFF.
        if (rawLat == 0x7FFFFFFF) {
            // A point without a position: a receiver marks a pause with two
            // of them in a row, and the next point then starts a new
            // segment. One with an altitude or without a heart rate is a
            // mere sample and is left out.
            if (p.altitudeFt || p.heartRate == 0) return Result::Skipped;
            // Example: point A, two position-less points, then point B. The first sets
            // pendingGap_, the second gapSeen_, and B starts a new segment. With only one such
            // point between A and B, B continues the segment.
            if (pendingGap_) gapSeen_ = true;
            pendingGap_ = true;
            return Result::Skipped;
        }
        // Every point with a position clears both flags, so a gap counts only for the next such
        // point. Records 300 to 302 neither set nor clear them.
        p.newSegment = p.newSegment || gapSeen_;
        gapSeen_ = false;
        pendingGap_ = false;
        break;
    default: return Result::Bad;
    }
    return r.ok() ? Result::Point : Result::Bad;
}

// Record 311 carries only an index. 310 and 312 carry a display flag, a colour and a
// NUL-terminated ident cut to 52 bytes before conversion; the trace shows the ident as it came off
// the wire. Any other record gives false.
bool GarminTrackDecoder::DecodeHeader(uint16_t record, const uint8_t* data, size_t n, GarminTrackHeader& h,
                                      std::string* trace) {
    Reader r(data, n);
    h = {};
    char buf[128];
    if (record == 311) {
        h.index = r.u16();
        if (trace) {
            std::snprintf(buf, sizeof buf, "\r\nIndex=%d\r\n", h.index);
            *trace += buf;
        }
    } else if (record == 310 || record == 312) {
        h.display = r.u8() != 0;
        h.colour = r.u8();
        std::string ident = r.cstr();
        if (ident.size() > 52) ident.resize(52);
        h.ident = fromWire(ident);
        if (trace) {
            std::snprintf(buf, sizeof buf, "\r\nbDisplay=%d Color=%d, TrkIdent=%s\r\n", h.display ? 1 : 0,
                          h.colour, ident.c_str());
            *trace += buf;
        }
    } else {
        return false;
    }
    return r.ok();
}

// The reverse of Decode: feet become metres again and absent values become kGarminNoValue. Unknown
// records give an empty vector.
std::vector<uint8_t> EncodeTrackPoint(uint16_t record, const GarminTrackPoint& p) {
    Writer o;
    if (p.hasPosition) {
        o.posn(p.lat, p.lon);
    } else {
        // Both coordinates get 0x7FFFFFFF; the decoder tests only the latitude.
        o.i32(0x7FFFFFFF);
        o.i32(0x7FFFFFFF);
    }
    o.u32(p.garminTime);
    auto metres = [](const std::optional<double>& ft) {
        return ft ? static_cast<float>(*ft * 0.3048) : kGarminNoValue;
    };
    switch (record) {
    case 300: o.u8(p.newSegment); break;
    case 301:
    case 302:
        o.f32(metres(p.altitudeFt));
        o.f32(metres(p.depthFt));
        if (record == 302) o.f32(p.temperature ? static_cast<float>(*p.temperature) : kGarminNoValue);
        o.u8(p.newSegment);
        break;
    case 303:
    case 304:
        o.f32(metres(p.altitudeFt));
        if (record == 304) o.f32(p.distanceM ? static_cast<float>(*p.distanceM) : kGarminNoValue);
        o.u8(static_cast<uint8_t>(p.heartRate));
        if (record == 304) {
            o.u8(static_cast<uint8_t>(p.cadence));
            o.u8(static_cast<uint8_t>(p.sensor));
        }
        break;
    default: return {};
    }
    return std::move(o.out);
}

// For 310 and 312 the ident is converted to Windows-1252 and written with at most 51 bytes plus a
// NUL; 311 writes the index as 16 bits. Other records give an empty vector.
std::vector<uint8_t> EncodeTrackHeader(uint16_t record, const GarminTrackHeader& h) {
    Writer o;
    if (record == 311) {
        o.u16(static_cast<uint16_t>(h.index));
    } else if (record == 310 || record == 312) {
        o.u8(h.display);
        o.u8(static_cast<uint8_t>(h.colour));
        o.cstr(fromUtf8(h.ident, CodePage::Windows1252), 51);
    }
    return std::move(o.out);
}
