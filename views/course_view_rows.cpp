/*
 * Turns one waypoint and its computed leg into the text cells of a course log row, and the running
 * sums into the total row. CourseHeading and CourseColumnShown give each column's heading and tell
 * whether the screen or the printed form has that column. CourseRowCells fills the cells of both
 * forms at once. It also adds each leg's distance and time into the CourseRunning it is given, and
 * clears that struct's known flags when a leg cannot be computed. So rows must be built in route
 * order before CourseTotalCells reads the sums.
 */
#include "views/course_view_rows.h"

#include <algorithm>
#include <cstdlib>

#include "core/units.h"
#include "platform/numtext.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "route/route_calc.h"
#include "route/way_point.h"

namespace {

// String table ids of the headings that come from LoadStr; the other headings are fixed text.
constexpr int kStrPlace = 1534;      // "Ort"
constexpr int kStrFrequency = 1535;  // "Freq"
constexpr int kStrVariation = 1539;  // "Var"
constexpr int kStrAltitude = 1543;   // "Höhe"

// Applies floorHalf and clamps the result into the int32 range before widening to long, so a huge
// double becomes the nearest int32 limit instead of overflowing the cast.
long roundHalfUp(double v) {
    return static_cast<long>(clampTo<int32_t>(floorHalf(v)));
}

}  // namespace

// A column number outside the known set gets an empty heading.
std::string CourseHeading(int column) {
    switch (column) {
        case kColName:
            return LoadStr(kStrPlace);
        case kColWind:
            return "W / S";
        case kColWca:
            return "Luv";
        case kColVar:
            return LoadStr(kStrVariation);
        case kColFreq:
            return LoadStr(kStrFrequency);
        case kColMinAlt:
            return "H.Min";
        case kColGroundSpeed:
            return "Vg";
        case kColCourse:
            return "RWK";
        case kColDistance:
            return "Dist";
        case kColAltitude:
            return LoadStr(kStrAltitude);
        case kColHeading:
            return "Krs";
        case kColTime:
            return "Zeit";
        case kColEto:
            return "ETO";
        case kColAto:
            return "ATO";
        default:
            return std::string();
    }
}

// Wind, wind correction and variation are screen-only, while frequency, minimum altitude, ETO and
// ATO are print-only. Every other column from 0 to kCourseColumns-1 is in both forms, and any
// number outside that range is never shown.
bool CourseColumnShown(int column, bool print) {
    switch (column) {
        case kColWind:
        case kColWca:
        case kColVar:
            return !print;
        case kColFreq:
        case kColMinAlt:
        case kColEto:
        case kColAto:
            return print;
        default:
            return column >= 0 && column < kCourseColumns;
    }
}

// The speed unit is not a setting of its own; it follows the distance unit.
CourseUnits CourseUnits::Preferred(const CDimDoc& dim) {
    CourseUnits u;
    u.altitude = dim.m_nAltitude;
    u.distance = dim.m_nDistance;
    u.wind = dim.m_nWind;
    u.fuel = dim.m_nFuel;
    u.speed = SpeedUnitFor(dim.m_nDistance);
    return u;
}

// With name "Alpha" and ident "ALP" this gives "ALP (Alpha)" when LOC_SHOW_IDENT is set, otherwise
// "Alpha (ALP)". Without the flag, an equal or empty ident leaves the name alone.
std::string CourseLongLabel(const CLocation& location) {
    const std::string& name = location.GetName();
    const std::string& ident = location.GetIdent();
    if (location.GetFlags() & LOC_SHOW_IDENT) {
        if (name != ident) return ident + " (" + name + ")";
        return ident;
    }
    if (!ident.empty() && ident != name) return name + " (" + ident + ")";
    return name;
}

// A code of 0 or less gives an empty cell. For example, 112500 gives " 112.500", 380000 gives "380
// kHz" and 385500 gives "385.5 kHz".
std::string CourseFrequencyText(const CLocation& location) {
    const int32_t code = location.FrequencyCode();  // MHz or kHz x 1000
    if (code <= 0) return std::string();
    constexpr int32_t kNdbBandStart = 190000;      // 190 kHz; VHF ends at 137 MHz
    if (location.GetType() == WP_NDB || code >= kNdbBandStart) {
        if (code % 1000 == 0) return strFormat("%ld kHz", static_cast<long>(code / 1000));
        return strFormat("%.1f kHz", code / 1000.0);
    }
    return strFormat("%7.3f", code / 1000.0);
}

CourseRowText CourseRowCells(const CWayPoint& wp, CourseRowKind kind, const CRouteLeg& leg,
                             const CourseUnits& units, CourseRunning& running) {
    CourseRowText row;
    auto& c = row.cells;
    const bool intermediate = kind == CourseRowKind::Intermediate;
    // Intermediate points use their shown text; departure and other kinds use the long label with
    // the ident.
    c[kColName] = kind == CourseRowKind::Intermediate ? wp.ShownText() : CourseLongLabel(wp);

    // Printed form: frequency and the minimum altitude.
    c[kColFreq] = CourseFrequencyText(wp);
    // Without an elevation the minimum altitude is "?". Intermediate points show the pattern
    // altitude; other points show their elevation converted to the chosen altitude unit.
    if (!wp.GetElevation()) {
        c[kColMinAlt] = std::string(1, '?');
    } else if (intermediate) {
        c[kColMinAlt] = strFormat("%5ld", static_cast<long>(wp.PatternAltitude(units.altitude)));
    } else {
        c[kColMinAlt] = strFormat(
            "%5ld", roundHalfUp(ConvertLength(wp.Elevation(), wp.GetElevationUnit(), units.altitude)));
    }
    // The comparison is done in feet. Only intermediate points that have an elevation and a set
    // altitude can be flagged.
    if (intermediate && wp.GetElevation() && wp.GetAltitudeFeet() != NOVALUE_ALTITUDE &&
        wp.GetAltitudeFeet() < wp.PatternAltitude(DIM_FEET))
        row.belowMinimum = true;

    // At most two bearings, each taken only when it is set.
    for (int b = 0; b < 2; ++b)
        if (wp.GetBearing(b).IsSet()) row.bearings.push_back(wp.GetBearing(b).Text(units.distance));

    if (kind == CourseRowKind::Departure) {
        // The departure has no leg: only its planned altitude.
        if (wp.GetPlannedAltitude() != NOVALUE_ALTITUDE)
            c[kColAltitude] =
                strFormat("%5ld", roundHalfUp(ConvertLength(wp.GetPlannedAltitude(), wp.GetAltitudeUnit(),
                                                            units.altitude)));
        return row;
    }

    // Screen form: the wind of the leg, the wind correction and the variation.
    c[kColWind] =
        strFormat("%03d/%2d", static_cast<int>(wp.GetWindDirection()),
                  static_cast<int>(roundHalfUp(ConvertSpeed(wp.GetWindSpeed(), DIM_KT, units.wind))));
    c[kColVar] = strFormat("%3d", std::abs(wp.GetVariation()));
    // Zero or a positive variation reads E, a negative one reads W; for example, -3 gives "  3"
    // with "W".
    row.varLetter = std::string(1, wp.GetVariation() >= 0 ? 'E' : 'W');

    if (leg.m_bSpeedKnown) {
        c[kColWca] = strFormat("%3d", static_cast<int>(leg.m_dWindCorrection));
        c[kColGroundSpeed] = strFormat(
            "%3d", static_cast<int>(roundHalfUp(ConvertSpeed(leg.m_dGroundSpeed, DIM_KT, units.speed))));
        c[kColHeading] = strFormat("%03d", static_cast<int>(leg.m_dMagHeading));
        // With metric distances the time is minutes:seconds, with hours folded into the minutes,
        // so 1 h 5 min 30 s shows "65:30". The seconds go into running.seconds separately, for the
        // total to carry.
        if (units.distance == DIM_METER) {
            const TimeParts t = SplitMinutes(leg.m_dTime);
            const int minutes = t.hours * 60 + t.minutes;
            c[kColTime] = strFormat("%d:%02d", minutes, static_cast<int>(t.seconds));
            running.minutes += minutes;
            running.seconds += t.seconds;
        } else {
            // Other units show whole minutes only, truncated from m_dWholeTime and clamped, with
            // no seconds added.
            const int minutes = static_cast<int>(clampTo<int32_t>(truncateToLong(leg.m_dWholeTime)));
            c[kColTime] = strFormat("%4d", minutes);
            running.minutes += minutes;
        }
    } else {
        // An unknown speed clears timeKnown for good, so the total time stays not computable even
        // if later legs are known.
        c[kColWca] = c[kColGroundSpeed] = c[kColHeading] = c[kColTime] = kNotComputable;
        running.timeKnown = false;
    }

    if (leg.m_bCourseKnown) {
        c[kColCourse] = strFormat("%03d", static_cast<int>(leg.m_dTrueCourse));
        const long distance = roundHalfUp(ConvertLength(leg.m_dDistance, DIM_NM, units.distance));
        c[kColDistance] = strFormat("%5ld", distance);
        // The sum is taken in long long and then clamped, so the running distance cannot overflow
        // int32.
        running.distance = clampTo<int32_t>(static_cast<long long>(running.distance) + distance);
    } else {
        c[kColCourse] = c[kColDistance] = kNotComputable;
        running.distanceKnown = false;
    }

    if (wp.GetAltitudeFeet() != NOVALUE_ALTITUDE)
        c[kColAltitude] =
            strFormat("%5ld", roundHalfUp(ConvertLength(wp.GetAltitudeFeet(), DIM_FEET, units.altitude)));
    return row;
}

// The total row fills only distance and time. Negative sums are treated as 0 before being split
// into hours, minutes and seconds.
CourseRowText CourseTotalCells(const CourseRunning& running) {
    CourseRowText row;
    row.cells[kColDistance] = running.distanceKnown ? strFormat("%5d", running.distance) : kNotComputable;
    if (running.timeKnown) {
        const TimeParts t = SplitMinutesSeconds(static_cast<unsigned>(std::max(0, running.minutes)),
                                                static_cast<unsigned>(std::max(0, running.seconds)));
        row.cells[kColTime] = strFormat("%d:%02d:%02d", static_cast<int>(t.hours),
                                        static_cast<int>(t.minutes), static_cast<int>(t.seconds));
    } else {
        row.cells[kColTime] = kNotComputable;
    }
    return row;
}
