/*
 * Decodes what a Garmin receiver reports about itself into the CGarminCapabilities record and
 * turns that record into text. DecodeProductData takes the product id, the software version and
 * the first text from the product data. DecodeProtocolArray walks three-byte tag/number entries:
 * 'A' entries set protocol fields, and the 'D' entries after them set record fields, with
 * lastApplication_ remembering which 'A' entry they belong to. SetCapabilitiesForProduct fills the
 * same fields from a table keyed on product id and software version, so DecodeProductData must
 * have run first. Describe prints whatever the record holds.
 */
#include "gps/garmin_capabilities.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Little-endian: the bytes 0x2C 0x01 give 44 + 256 = 300.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Linear search over a short literal list; the product table uses it to test groups of product
// ids.
bool isIn(uint16_t v, std::initializer_list<uint16_t> list) {
    for (uint16_t x : list)
        if (x == v) return true;
    return false;
}

}  // namespace

bool CGarminCapabilities::DecodeProductData(const uint8_t* data, size_t n) {
    if (n < 4) return false;
    m_nProductId = le16(data);
    // The version arrives as a signed count of hundredths, so 361 becomes 3.61; a raw value with
    // the top bit set becomes negative.
    m_dSoftwareVersion = static_cast<int16_t>(le16(data + 2)) / 100.0;
    size_t pos = 4;
    // The text runs from offset 4 up to the first zero byte, or to the end when no zero follows;
    // it is empty when n is exactly 4 or byte 4 is zero.
    size_t end = pos;
    while (end < n && data[end] != 0) ++end;
    m_strProduct.assign(reinterpret_cast<const char*>(data + pos), end - pos);
    return true;
}

void CGarminCapabilities::DecodeProtocolArray(const uint8_t* data, size_t n, std::string* trace) {
    char buf[64];
    // Each entry is a tag byte and a little-endian number. A trailing partial entry is ignored:
    // with n = 10, entries start at 0, 3 and 6, and the last byte is skipped.
    for (size_t off = 0; off + 3 <= n; off += 3) {
        const char tag = static_cast<char>(data[off]);
        const uint16_t num = le16(data + off + 1);
        if (trace) {
            std::snprintf(buf, sizeof buf, "%c%d ", tag, num);
            *trace += buf;
        }
        if (tag == 'P') {
            m_nPhysical = num;
        } else if (tag == 'L') {
            // Link numbers above 2 are ignored, so the earlier value stays.
            if (num <= 2) m_nLink = num;
        } else if (tag == 'A') {
            // The A entry is remembered so that the D entries after it attach to it; the branches
            // below may replace it with a kept number or with 0.
            lastApplication_ = num;
            if (num == 10 || num == 11) m_nCommand = num;
            else if (num == 100 || num == 101) m_nWptProtocol = num;
            else if (num == 200 || num == 201) m_nRteProtocol = num;
            else if (num >= 300 && num <= 302) m_nTrkProtocol = num;
            else if (num == 400) m_nPrxProtocol = num;
            else if (num == 500) m_nAlmProtocol = num;
            else if (num == 600) m_nDateTimeProtocol = num;
            else if (num == 650) m_nFlightBookProtocol = num;
            else if (num == 700) m_nPositionProtocol = num;
            else if (num == 800) m_nPvtProtocol = num;
            else if ((num >= 900 && num <= 903) || num == 906 || (num >= 1000 && num <= 1009)) {
                uint16_t kept = num;
                // 1005, 1006 and 1009 are stored as 910, 911 and 912. lastApplication_ takes the
                // kept number so that the check on the following D entries matches
                // m_others.back().protocol.
                if (num == 1005) kept = 910;
                if (num == 1006) kept = 911;
                if (num == 1009) kept = 912;
                lastApplication_ = kept;
                m_others.push_back({kept, {}});
            } else {
                // An unknown protocol resets the tag to 0, so its D entries are dropped rather
                // than attached to the protocol before it.
                lastApplication_ = 0;
            }
        } else if (tag == 'D') {
            const uint16_t a = lastApplication_;
            if (a == 100 || a == 101) {
                // Waypoint records from 100 to 199, except 120, are accepted; any other number
                // leaves the earlier value.
                if (num >= 100 && num <= 199 && num != 120) m_nWptRecord = num;
            } else if (a == 200 || a == 201) {
                // For route protocols the range of the number picks the field. For example, A201
                // D202 D110 D210 gives header 202, waypoint record 110 and link record 210.
                if (num >= 100 && num <= 199) m_nRteWptRecord = num;
                else if (num >= 200 && num <= 209) m_nRteHeader = num;
                else if (num >= 210 && num <= 219) m_nRteLinkRecord = num;
            } else if (a >= 300 && a <= 302) {
                if (num >= 300 && num <= 309) m_nTrkPointRecord = num;
                else if (num >= 310 && num <= 319) m_nTrkHeader = num;
            } else if (a == 400) m_nPrxRecord = num;
            else if (a == 500) m_nAlmRecord = num;
            else if (a == 600) m_nDateTimeRecord = num;
            else if (a == 650) m_nFlightBookRecord = num;
            else if (a == 700) m_nPositionRecord = num;
            else if (a == 800) m_nPvtRecord = num;
            else if (a != 0 && !m_others.empty() && m_others.back().protocol == a)
                m_others.back().records.push_back(num);
        }
    }
    if (trace) {
        // The closing trace line always reports a block size of 3 and the full data length n.
        std::snprintf(buf, sizeof buf, "nBlkSize=%d nOffset=%zu\r\n", 3, n);
        *trace += buf;
    }
}

// Products not in the table return false before any field is written. The lambda overwrites the
// link, command, waypoint, route, track, proximity and almanac fields; date/time, flight book,
// position, PVT and m_others change only for product 145.
bool CGarminCapabilities::SetCapabilitiesForProduct() {
    const uint16_t id = m_nProductId;
    const double v = m_dSoftwareVersion;
    // link, wpt, route protocol/header/wpt, track point, prx, alm
    auto set = [this](uint16_t link, uint16_t wpt, uint16_t rte, uint16_t hdr, uint16_t trk, uint16_t prx,
                      uint16_t alm) {
        m_nLink = link;
        // The command protocol follows the link: L002 goes with A011, any other link with A010.
        m_nCommand = link == 2 ? 11 : 10;
        m_nWptProtocol = 100;
        m_nWptRecord = wpt;
        m_nRteProtocol = rte;
        m_nRteHeader = hdr;
        // Route waypoints use the same record as waypoints, and the link record is cleared.
        m_nRteWptRecord = wpt;
        m_nRteLinkRecord = 0;
        // A zero track or proximity record also clears that protocol, so Describe leaves it out.
        // The almanac protocol is always set to 500.
        m_nTrkProtocol = trk ? 300 : 0;
        m_nTrkHeader = 0;
        m_nTrkPointRecord = trk;
        m_nPrxProtocol = prx ? 400 : 0;
        m_nPrxRecord = prx;
        m_nAlmProtocol = 500;
        m_nAlmRecord = alm;
    };
    if (id == 7) set(1, 100, 200, 200, 0, 0, 500);
    else if (isIn(id, {13, 18, 23, 24, 25, 35, 42})) set(1, 100, 200, 200, 300, 400, 500);
    else if (id == 14) set(1, 100, 200, 200, 0, 400, 500);
    else if (id == 15) set(1, 151, 200, 200, 0, 151, 500);
    else if (isIn(id, {20, 33, 34, 52})) set(2, 150, 200, 201, 0, 450, 550);
    else if (id == 22) set(1, 152, 200, 200, 300, 151, 500);
    else if (id == 29 || id == 36) {
        // For products 29 and 36 the software version decides the record: 4.00 or later uses 102,
        // older versions 101. Product 36 below 3.00 then moves its proximity record to 152.
        const uint16_t w = v >= 4.00 ? 102 : 101;
        set(1, w, 200, 201, 300, w, 500);
        if (id == 36 && v < 3.00) m_nPrxRecord = 152;
    } else if (isIn(id, {31, 41, 47, 55, 56, 59, 61, 62, 74})) set(1, 100, 200, 201, 300, 0, 500);
    else if (id == 39) set(1, 151, 200, 201, 300, 0, 500);
    else if (id == 44) set(1, 101, 200, 201, 300, 101, 500);
    else if (id == 45) set(1, 152, 200, 201, 300, 0, 500);
    else if (id == 48) set(1, 154, 200, 201, 300, 0, 501);
    else if (isIn(id, {49, 76, 88})) set(1, 102, 200, 201, 300, 102, 501);
    else if (isIn(id, {50, 53, 112})) set(1, 152, 200, 201, 300, 0, 501);
    else if (id == 64 || id == 98) set(2, 150, 200, 201, 0, 450, 551);
    else if (id == 71) set(1, 155, 200, 201, 300, 0, 501);
    else if (id == 72) set(1, 104, 200, 201, 300, 0, 501);
    else if (id == 73 || id == 97) set(1, 103, 200, 201, 300, 0, 501);
    else if (id == 77) {
        // For product 77, versions below 3.01 get proximity 400 and waypoint record 100. Versions
        // from 3.01 to below 3.50, and from 3.61 on, get 403. A version such as 3.55 keeps 0,
        // which clears the proximity protocol.
        uint16_t prx = 0;
        if (v < 3.01) prx = 400;
        else if (v < 3.50 || v >= 3.61) prx = 403;
        set(1, v < 3.01 ? 100 : 103, 200, 201, 300, prx, 501);
    } else if (isIn(id, {87, 95, 96, 100, 105, 106})) set(1, 103, 200, 201, 300, 403, 501);
    else if (id == 145) {
        set(1, 109, 201, 202, 301, 109, 501);
        // Product 145 gets more than the lambda sets: a route link record, track protocol 301 with
        // header 310 (replacing the 300 the lambda derives), flight book, position, PVT and an
        // A901 entry in m_others.
        m_nRteLinkRecord = 210;
        m_nTrkProtocol = 301;
        m_nTrkHeader = 310;
        m_nFlightBookProtocol = 650;
        m_nFlightBookRecord = 650;
        m_nPositionProtocol = 700;
        m_nPositionRecord = 700;
        m_nPvtProtocol = 800;
        m_nPvtRecord = 800;
        m_others.push_back({901, {}});
    } else {
        return false;
    }
    return true;
}

std::string CGarminCapabilities::Describe() const {
    std::string out;
    char buf[160];
    // Protocols numbered 0 produce no line, and zero record numbers are left out. For example,
    // A100 with record 108 prints the label padded to 14 columns followed by " A100 D108".
    auto line = [&](const char* label, uint16_t a, std::initializer_list<uint16_t> ds) {
        if (!a) return;
        std::snprintf(buf, sizeof buf, "%-14s A%03d", label, a);
        out += buf;
        for (uint16_t d : ds)
            if (d) {
                std::snprintf(buf, sizeof buf, " D%03d", d);
                out += buf;
            }
        out += "\n";
    };
    // The link line is printed even when the link is 0.
    std::snprintf(buf, sizeof buf, "Verbindung:    L%03d\n", m_nLink);
    out += buf;
    line("Kommandos:", m_nCommand, {});
    line("Wegpunkte:", m_nWptProtocol, {m_nWptRecord});
    line("Routen:", m_nRteProtocol, {m_nRteHeader, m_nRteWptRecord, m_nRteLinkRecord});
    line("Tracks:", m_nTrkProtocol, {m_nTrkHeader, m_nTrkPointRecord});
    line("Annäherung:", m_nPrxProtocol, {m_nPrxRecord});
    line("Almanach:", m_nAlmProtocol, {m_nAlmRecord});
    line("Datum/Zeit:", m_nDateTimeProtocol, {m_nDateTimeRecord});
    line("Flugbuch:", m_nFlightBookProtocol, {m_nFlightBookRecord});
    line("Position:", m_nPositionProtocol, {m_nPositionRecord});
    line("PVT:", m_nPvtProtocol, {m_nPvtRecord});
    // The further protocols print every record given for them, with no zero filter.
    for (const Other& o : m_others) {
        std::snprintf(buf, sizeof buf, "Weitere:       A%03d", o.protocol);
        out += buf;
        for (uint16_t d : o.records) {
            std::snprintf(buf, sizeof buf, " D%03d", d);
            out += buf;
        }
        out += "\n";
    }
    return out;
}
