/*
 * Builds the receiver type table from the semicolon-separated rows of strings 1210 to 1215. Each
 * row is split into columns and parsed into one `CGps`, which is kept only when the row has at
 * least 16 columns. `IsGarmin` and `GpsTypeSupported` then judge a parsed type by its type and
 * protocol numbers, and `HasCategory` compares its category letters.
 */
#include "gps/gps_types.h"

#include <cstdlib>

#include "platform/string_table.h"

namespace {

// Splits at ";", consecutive separators counting as one.
std::vector<std::string> columns(const std::string& row) {
    // Leading, trailing and repeated separators yield no empty column, so "a;;b;" gives two
    // columns; a column of blanks still counts and later reads as 0xFF.
    std::vector<std::string> out;
    std::string cur;
    bool inColumn = false;
    for (char c : row) {
        if (c == ';') {
            if (inColumn) out.push_back(cur);
            cur.clear();
            inColumn = false;
        } else {
            cur += c;
            inColumn = true;
        }
    }
    if (inColumn) out.push_back(cur);
    return out;
}

int16_t number(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Text that is no number gives 0, and the result is narrowed to 16 bits.
    return static_cast<int16_t>(std::atoi(text.c_str() + i));
}

}  // namespace

bool CGps::Parse(const std::string& row) {
    const auto col = columns(row);
    // A short row leaves the object unchanged; columns past the sixteenth are ignored.
    if (col.size() < 16) return false;
    m_strName = col[0];
    while (!m_strName.empty() && m_strName.back() == ' ') m_strName.pop_back();
    m_nType = number(col[1]);
    m_nRouteCount = number(col[2]);
    m_nRouteWaypoints = number(col[3]);
    m_nNameLength = number(col[4]);
    m_nTrack = number(col[5]);
    m_nProtocol = number(col[6]);
    m_nBaud = number(col[7]);
    m_nDataBits = number(col[8]);
    m_nStopBits10 = number(col[9]);
    for (size_t i = 0; i < 6; ++i) {
        const std::string& c = col[10 + i];
        const size_t at = c.find_first_not_of(' ');
        m_categories[i] = at == std::string::npos ? 0xFF : static_cast<uint8_t>(c[at]);
    }
    return true;
}

bool CGps::HasCategory(int locationType) const {
    if (locationType < 1 || locationType > 5) return false;
    // A blank type letter next to a blank user-point letter is 0xFF on both sides, so it counts as
    // no category.
    return m_categories[static_cast<size_t>(locationType - 1)] != m_categories[5];
}

bool CGps::IsGarmin() const {
    return m_nType != GPS_TYPE_NMEA &&
           (m_nProtocol == GPS_PROTOCOL_GARMIN_L001 || m_nProtocol == GPS_PROTOCOL_GARMIN_L002);
}

std::vector<CGps> BuildGpsTypeTable() {
    std::vector<CGps> out;
    // A row that fails to parse is left out, so each later row moves up one position.
    for (int id = 1210; id <= 1215; ++id) {
        CGps g;
        if (g.Parse(LoadStr(id))) out.push_back(g);
    }
    return out;
}

bool GpsTypeSupported(const CGps& type) {
    return type.IsGarmin() || type.m_nType == GPS_TYPE_NMEA || type.m_nProtocol == GPS_PROTOCOL_GPS100 ||
           type.m_nProtocol == GPS_PROTOCOL_MAGELLAN;
}
