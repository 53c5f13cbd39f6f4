#pragma once
// One airspace (lateral box, vertical limits, type, class, frequency) and one
// segment of an airspace boundary, with their file records.

#include <cstdint>
#include <string>

#include "core/units.h"
#include "platform/canvas.h"

class CArchive;

// Bits of CAirspace::m_byFlags.
constexpr uint8_t AS_SHOWN = 0x01;
constexpr uint8_t AS_USER = 0x02;      // kept when the data is updated
constexpr uint8_t AS_DATELINE = 0x04;  // the boundary crosses the 180° meridian

constexpr uint8_t AS_TYPE_NONE = 12;
constexpr uint8_t AS_CLASS_NONE = 255;
constexpr uint8_t AS_LEVEL_NONE = 255;

constexpr double AS_NOPOS = 1000.0;

// The box tests of an airspace on its bare values (box and flags), for scans
// over compact copies of the boxes.
struct AirspaceBox {
    double north = AS_NOPOS;
    double west = AS_NOPOS;
    double south = AS_NOPOS;
    double east = AS_NOPOS;
    uint8_t flags = 0;
    int ContainsInBox(double lat, double lon) const;
    int BoxTouchesRect(double rn, double rw, double rs, double re) const;
};

class CAirspace {
public:
    static constexpr size_t kRecordSize = 113;
    static constexpr size_t kIdentSize = 10;
    static constexpr size_t kNameSize = 40;

    double m_dNorth = AS_NOPOS;
    double m_dWest = AS_NOPOS;
    double m_dSouth = AS_NOPOS;
    double m_dEast = AS_NOPOS;
    int16_t m_nSegCount = 0;
    int32_t m_lFirstSeg = -1;
    int32_t m_lOrientation = 0;  // +1 clockwise, -1 counter-clockwise, 0 undetermined
    uint8_t m_byFlags = AS_SHOWN;
    std::string m_szIdent;
    std::string m_szName;
    float m_fFrequency = 0.0f;
    int16_t m_nFreqUnit = DIM_MHZ;
    uint8_t m_byType = AS_TYPE_NONE;
    uint8_t m_byClass = AS_CLASS_NONE;
    uint8_t m_byLevel = AS_LEVEL_NONE;
    uint8_t m_byMark = 32;
    int32_t m_lUpper = NOVALUE_ALTITUDE;
    int32_t m_lLower = NOVALUE_ALTITUDE;
    int16_t m_nAltUnit = DIM_FEET;
    std::string m_szRegion;  // region the record was read from; not stored

    // The identifier of a country code and a number ("%s%05ld").
    static std::string MakeIdent(const std::string& countryCode, long number);
    // First two characters of the identifier, and the value of the rest.
    std::string GetCountryCode() const;
    long GetNumber() const;
    // Name, three blanks and the identifier in parentheses.
    std::string GetListLabel() const;

    // "%ld - %ld %s", "FL100 - %ld %s", "%ld %s MSL" or empty.
    std::string GetBand() const;
    // "[C] 1500 - 2500 ft": the class letter in brackets, then the band.
    std::string GetDescription() const;
    Colour GetColour() const;
    Pen CreatePen() const;

    // The shown flag when N >= lat > S and W <= lon < E, else 0.
    int ContainsInBox(double lat, double lon) const;
    // The shown flag when the box and the rectangle overlap, else 0.
    int BoxTouchesRect(double north, double west, double south, double east) const;
    AirspaceBox Box() const { return {m_dNorth, m_dWest, m_dSouth, m_dEast, m_byFlags}; }
    bool HasBox() const { return m_dNorth != AS_NOPOS && m_dWest != AS_NOPOS && m_dSouth != AS_NOPOS && m_dEast != AS_NOPOS; }

    // Lower and upper limit in feet; false when the limit is not set.
    bool LowerFeet(double& feet) const;
    bool UpperFeet(double& feet) const;

    // Everything the user can edit and the file keeps (the computed box,
    // ranges and orientation included; the region name not).
    bool operator==(const CAirspace& o) const;

    void Serialize(CArchive& ar);
};

constexpr uint8_t SEG_POINT = 0;
constexpr uint8_t SEG_GREAT_CIRCLE = 1;
constexpr uint8_t SEG_CIRCLE = 2;
constexpr uint8_t SEG_GENERALIZED = 3;
constexpr uint8_t SEG_RHUMB = 4;
constexpr uint8_t SEG_CCW_ARC = 5;
constexpr uint8_t SEG_CW_ARC = 6;

class CAirspaceSegment {
public:
    static constexpr size_t kRecordSize = 74;

    std::string m_szIdent;
    int32_t m_lNumber = -1;
    uint8_t m_byShape = SEG_RHUMB;
    uint8_t m_byMark = 32;
    double m_dStartLat = AS_NOPOS;
    double m_dStartLon = AS_NOPOS;
    double m_dEndLat = AS_NOPOS;
    double m_dEndLon = AS_NOPOS;
    double m_dCentreLat = AS_NOPOS;
    double m_dCentreLon = AS_NOPOS;
    double m_dRadius = -1.0;
    int16_t m_nRadiusUnit = DIM_NM;

    bool HasStart() const { return m_dStartLat != AS_NOPOS && m_dStartLon != AS_NOPOS; }
    bool HasEnd() const { return m_dEndLat != AS_NOPOS && m_dEndLon != AS_NOPOS; }
    bool HasCentre() const { return m_dCentreLat != AS_NOPOS && m_dCentreLon != AS_NOPOS; }
    bool HasRadius() const { return m_dRadius != -1.0; }
    // The radius in nautical miles.
    double RadiusNm() const;
    // The shape text, or an empty text for an unknown shape.
    std::string ShapeText() const;
    // The text of the segment in lists: number, shape and start point.
    std::string ListText() const;

    // Identifiers, number, shape, mark and unit match; the coordinates
    // within 0.001, the radius exactly.
    bool operator==(const CAirspaceSegment& o) const;

    void Serialize(CArchive& ar);
};

// Text helpers of the lists of the editor and the command-line tool.
std::string AirspaceTypeText(int type);    // empty for 12 and unknown types
std::string AirspaceClassText(int cls);    // empty when not set
std::string AirspaceLevelText(int level);  // empty when not set
std::string SegmentShapeText(int shape);   // empty for unknown shapes

// Case-insensitive (ASCII) comparison of identifiers: <0, 0, >0.
int CompareIdent(const std::string& a, const std::string& b);
