/*
 * Formats, compares and stores airspaces and their boundary segments. Type, class, level and shape
 * numbers map to string-table texts by a range-checked offset from a base id. Identifiers are two
 * country-code characters followed by a number. The airspace's point and rectangle tests build an
 * AirspaceBox and delegate to it, so they share one implementation with scans over compact box
 * copies. Both Serialize methods pass each field to the archive in a fixed order, and that order
 * makes up the file record.
 */
#include "airspace/airspace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "airspace/airspace_strings.h"
#include "core/archive.h"
#include "platform/numtext.h"
#include "platform/string_table.h"

// ---- texts ------------------------------------------------------------------------------

std::string AirspaceTypeText(int type) {
    // Each text is the string-table entry at its base id plus the value. Values outside 0 to 11
    // get an empty text, so type 12, the no-type value, shows nothing.
    return type >= 0 && type <= 11 ? LoadStr(kStrAirspaceType0 + type) : "";
}

std::string AirspaceClassText(int cls) { return cls >= 0 && cls <= 7 ? LoadStr(kStrAirspaceClass0 + cls) : ""; }

std::string AirspaceLevelText(int level) {
    return level >= 0 && level <= 2 ? LoadStr(kStrAirspaceLevel0 + level) : "";
}

std::string SegmentShapeText(int shape) { return shape >= 0 && shape <= 6 ? LoadStr(kStrSegmentShape0 + shape) : ""; }

// Only ASCII a to z are folded to upper case, byte by byte; other bytes compare by unsigned value.
// When one identifier is a prefix of the other, the shorter sorts first: "de001" against "DE0012"
// gives -1.
int CompareIdent(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 32);
        if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 32);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// ---- CAirspace --------------------------------------------------------------------------

std::string CAirspace::MakeIdent(const std::string& countryCode, long number) {
    // The number is zero-padded to five digits: "DE" and 42 give "DE00042". Larger numbers simply
    // get more digits.
    return strFormat("%s%05ld", countryCode.c_str(), number);
}

// An identifier shorter than two characters yields whatever characters it has.
std::string CAirspace::GetCountryCode() const { return m_szIdent.substr(0, std::min<size_t>(2, m_szIdent.size())); }

long CAirspace::GetNumber() const {
    // Two characters or fewer carry no number, which gives 0. strtol stops at the first non-digit,
    // so "DE00042" gives 42 and a non-numeric rest gives 0.
    if (m_szIdent.size() <= 2) return 0;
    // Identifiers hold at most seven digits; anything larger read from a
    // damaged file is kept in range so the next number cannot overflow.
    const long number = std::strtol(m_szIdent.c_str() + 2, nullptr, 10);
    return std::clamp(number, -99999999L, 99999999L);
}

std::string CAirspace::GetListLabel() const { return m_szName + "   (" + m_szIdent + ")"; }

std::string CAirspace::GetBand() const {
    const char* unit = UnitName(m_nAltUnit);
    const bool lower = m_lLower != NOVALUE_ALTITUDE;
    const bool upper = m_lUpper != NOVALUE_ALTITUDE;
    // The int32_t limits are cast to long to match %ld. With both limits the text is a range with
    // the unit; with only one, one of the two other forms; with neither, an empty text.
    if (lower && upper) return strFormat("%ld - %ld %s", static_cast<long>(m_lLower), static_cast<long>(m_lUpper), unit);
    if (lower) return strFormat("FL100 - %ld %s", static_cast<long>(m_lLower), unit);
    if (upper) return strFormat("%ld %s MSL", static_cast<long>(m_lUpper), unit);
    return "";
}

std::string CAirspace::GetDescription() const {
    std::string text;
    // AS_CLASS_NONE (255) and any other value above 7 get no class bracket.
    if (m_byClass <= 7) text = "[" + AirspaceClassText(m_byClass) + "]";
    const std::string band = GetBand();
    if (!band.empty()) text += " " + band;
    return text;
}

Colour CAirspace::GetColour() const {
    // Type 5 alone depends on the class: class 2 or 3 is green, class 4 is red and any other class
    // is black. Unknown types, AS_TYPE_NONE included, are white.
    switch (m_byType) {
        case 0: return MakeRgb(0, 0, 0);
        case 1: return MakeRgb(0, 128, 0);
        case 2: return MakeRgb(255, 0, 255);
        case 3: return MakeRgb(0, 0, 128);
        case 4: return MakeRgb(128, 128, 128);
        case 5:
            if (m_byClass == 2 || m_byClass == 3) return MakeRgb(0, 255, 0);
            if (m_byClass == 4) return MakeRgb(255, 0, 0);
            return MakeRgb(0, 0, 0);
        case 6: return MakeRgb(255, 0, 0);
        case 7: return MakeRgb(0, 128, 128);
        case 8: return MakeRgb(0, 0, 255);
        case 9: return MakeRgb(128, 128, 0);
        case 10: return MakeRgb(0, 255, 0);
        case 11: return MakeRgb(0, 220, 220);
        default: return MakeRgb(255, 255, 255);
    }
}

Pen CAirspace::CreatePen() const {
    Pen pen;
    pen.colour = GetColour();
    // Type 3 is a thin dashed line and types 5 to 10 are width 6. All other types, unknown ones
    // included, are width 10.
    switch (m_byType) {
        case 3: pen.style = PenStyle::Dash; pen.width = 1; break;
        case 5: case 6: case 7: case 8: case 9: case 10: pen.width = 6; break;
        default: pen.width = 10; break;
    }
    return pen;
}

int AirspaceBox::ContainsInBox(double lat, double lon) const {
    // For a box flagged as crossing the 180° meridian, negative longitudes are shifted by 360
    // before the comparison. With west 170 and east 190, longitude -175 becomes 185 and lies
    // inside.
    if ((flags & AS_DATELINE) && lon < 0) lon += 360.0;
    // North and west edges are inclusive while south and east are exclusive, so a point on a
    // shared edge belongs to one box only. A hidden airspace returns 0 even when the point is
    // inside.
    if (north >= lat && lat > south && west <= lon && lon < east) return flags & AS_SHOWN;
    return 0;
}

int AirspaceBox::BoxTouchesRect(double rn, double rw, double rs, double re) const {
    // A box with any edge unset never touches the rectangle.
    if (north == AS_NOPOS || west == AS_NOPOS || south == AS_NOPOS || east == AS_NOPOS) return 0;
    // The rectangle is moved by 360 when it reaches past ±180 on the side away from the box, so
    // both are compared in one longitude range. A dateline box also moves a rectangle with a
    // negative west edge up by 360.
    if (rw < -180.0 && east > 0) {
        rw += 360.0;
        re += 360.0;
    }
    if (re > 180.0 && west < 0) {
        rw -= 360.0;
        re -= 360.0;
    }
    if ((flags & AS_DATELINE) && rw < 0) {
        rw += 360.0;
        re += 360.0;
    }
    // The two boxes overlap in both directions. This covers the corner cases
    // and also two boxes that cross each other without a corner inside the
    // other (a long narrow airspace across a narrow map strip).
    const bool latOverlap = rs < north && rn > south;
    // The comparisons are strict, so boxes that only share an edge do not overlap.
    const bool lonOverlap = rw < east && re > west;
    return latOverlap && lonOverlap ? (flags & AS_SHOWN) : 0;
}

int CAirspace::ContainsInBox(double lat, double lon) const { return Box().ContainsInBox(lat, lon); }

int CAirspace::BoxTouchesRect(double north, double west, double south, double east) const {
    return Box().BoxTouchesRect(north, west, south, east);
}

bool CAirspace::LowerFeet(double& feet) const {
    if (m_lLower == NOVALUE_ALTITUDE) return false;
    // The stored limit is converted from m_nAltUnit to feet.
    feet = ConvertLength(m_lLower, m_nAltUnit, DIM_FEET);
    return true;
}

bool CAirspace::UpperFeet(double& feet) const {
    if (m_lUpper == NOVALUE_ALTITUDE) return false;
    feet = ConvertLength(m_lUpper, m_nAltUnit, DIM_FEET);
    return true;
}

bool CAirspace::operator==(const CAirspace& o) const {
    // Coordinates and frequency compare exactly here, unlike the segment comparison with its
    // tolerance.
    return m_dNorth == o.m_dNorth && m_dWest == o.m_dWest && m_dSouth == o.m_dSouth && m_dEast == o.m_dEast &&
           m_nSegCount == o.m_nSegCount && m_lFirstSeg == o.m_lFirstSeg && m_lOrientation == o.m_lOrientation &&
           m_byFlags == o.m_byFlags && m_szIdent == o.m_szIdent && m_szName == o.m_szName &&
           m_fFrequency == o.m_fFrequency && m_nFreqUnit == o.m_nFreqUnit && m_byType == o.m_byType &&
           m_byClass == o.m_byClass && m_byLevel == o.m_byLevel && m_byMark == o.m_byMark && m_lUpper == o.m_lUpper &&
           m_lLower == o.m_lLower && m_nAltUnit == o.m_nAltUnit;
}

void CAirspace::Serialize(CArchive& ar) {
    ar.Io(m_dNorth);
    ar.Io(m_dWest);
    ar.Io(m_dSouth);
    ar.Io(m_dEast);
    ar.Io(m_nSegCount);
    ar.Io(m_lFirstSeg);
    ar.Io(m_lOrientation);
    ar.Io(m_byFlags);
    // The order of these calls is the record layout. The identifier and the name occupy fixed
    // widths of kIdentSize and kNameSize.
    ar.IoFixedText(m_szIdent, kIdentSize);
    ar.IoFixedText(m_szName, kNameSize);
    ar.Io(m_fFrequency);
    ar.Io(m_nFreqUnit);
    ar.Io(m_byType);
    ar.Io(m_byClass);
    ar.Io(m_byLevel);
    ar.Io(m_byMark);
    ar.Io(m_lUpper);
    ar.Io(m_lLower);
    ar.Io(m_nAltUnit);
}

// ---- CAirspaceSegment -------------------------------------------------------------------

double CAirspaceSegment::RadiusNm() const { return ConvertLength(m_dRadius, m_nRadiusUnit, DIM_NM); }

std::string CAirspaceSegment::ShapeText() const { return SegmentShapeText(m_byShape); }

std::string CAirspaceSegment::ListText() const {
    // The int32_t number is cast to long for %ld. The start point is appended with four decimals
    // only when both of its coordinates are set.
    std::string text = strFormat("%ld %s", static_cast<long>(m_lNumber), ShapeText().c_str());
    if (HasStart()) text += strFormat(" %.4f %.4f", m_dStartLat, m_dStartLon);
    return text;
}

bool CAirspaceSegment::operator==(const CAirspaceSegment& o) const {
    // The tolerance is 0.001 per coordinate: start latitudes 50.0004 and 50.0012 differ by 0.0008
    // and compare equal.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 0.001; };
    return m_szIdent == o.m_szIdent && m_lNumber == o.m_lNumber && m_byShape == o.m_byShape && m_byMark == o.m_byMark &&
           near(m_dStartLat, o.m_dStartLat) && near(m_dStartLon, o.m_dStartLon) && near(m_dEndLat, o.m_dEndLat) &&
           near(m_dEndLon, o.m_dEndLon) && near(m_dCentreLat, o.m_dCentreLat) &&
           near(m_dCentreLon, o.m_dCentreLon) && m_dRadius == o.m_dRadius && m_nRadiusUnit == o.m_nRadiusUnit;
}

void CAirspaceSegment::Serialize(CArchive& ar) {
    // The segment's identifier uses the same fixed width as the airspace's identifier, kIdentSize.
    ar.IoFixedText(m_szIdent, CAirspace::kIdentSize);
    ar.Io(m_lNumber);
    ar.Io(m_byShape);
    ar.Io(m_byMark);
    ar.Io(m_dStartLat);
    ar.Io(m_dStartLon);
    ar.Io(m_dEndLat);
    ar.Io(m_dEndLon);
    ar.Io(m_dCentreLat);
    ar.Io(m_dCentreLon);
    ar.Io(m_dRadius);
    ar.Io(m_nRadiusUnit);
}
