/*
 * Derives the profile's grid steps and axis ends from the total flight time and the altitude
 * range, and formats the axis labels. ComputeProfileAxes calls the two step functions and places
 * each upper axis end one whole step beyond the largest value.
 */
#include "profile/profile_axes.h"

#include <cmath>

#include "core/units.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "profile/profile_strings.h"

long ProfileTimeStep(long t) {
    // The largest step whose threshold the total passes.
    static constexpr struct {
        long above;
        long step;
    } kSteps[] = {{86400, 28800}, {43200, 14400}, {21600, 7200}, {14400, 3600}, {7200, 2400},
                  {3600, 1200},   {1800, 600},    {600, 300},    {300, 120},    {60, 30}};
    // Thresholds are strict: 3600 s is not above 3600, so it gets 600, and 0 falls through to 10.
    for (const auto& s : kSteps)
        if (t > s.above) return s.step;
    return 10;
}

long ProfileAltitudeStep(long span) {
    // Thresholds are inclusive: a span of 30001 gets 10000, while 30000 gets 5000.
    if (span >= 30001) return 10000;
    if (span >= 10001) return 5000;
    if (span >= 5001) return 1000;
    return 500;
}

ProfileAxes ComputeProfileAxes(long totalSeconds, long lowestFeet, long highestFeet, int altitudeUnit) {
    ProfileAxes axes;
    // A negative total counts as 0.
    const long t = std::max(totalSeconds, 0L);
    const long s = ProfileTimeStep(t);
    axes.timeStep = static_cast<double>(s);
    // Always one step past the total: 5000 s with a step of 1200 gives 6000, and exactly 4800 also
    // gives 6000.
    axes.timeEnd = static_cast<double>(s * (t / s + 1));

    long lo = static_cast<long>(truncateToLong(ConvertLength(static_cast<double>(lowestFeet), DIM_FEET, altitudeUnit)));
    const long hi =
        static_cast<long>(truncateToLong(ConvertLength(static_cast<double>(highestFeet), DIM_FEET, altitudeUnit)));
    lo = std::min(lo, 0L);
    const long step = ProfileAltitudeStep(hi - lo);
    axes.altStep = static_cast<double>(step);
    // Rounded down also below sea level, so the lowest waypoint stays on the
    // chart (truncating would lift -1200 to -1000).
    axes.altLow = static_cast<double>(step) * std::floor(static_cast<double>(lo) / static_cast<double>(step));
    // Likewise one step above the highest altitude: 4500 with a step of 500 gives 5000.
    axes.altHigh = static_cast<double>(step * (hi / step + 1));
    return axes;
}

std::string ProfileTimeLabel(double seconds, double step) {
    const long t = static_cast<long>(truncateToLong(seconds));
    long h = t / 3600;
    const long m = (t - 3600 * h) / 60;
    if (step >= 60) {
        // 25 hours becomes 1 and 48 becomes 24.
        if (h >= 25) h = (h - 1) % 24 + 1;
        return FormatStr(kStrProfileTime, static_cast<int>(h), static_cast<int>(m));
    }
    const long minutes = t / 60;
    // With steps below a minute, 754 s gives minutes 12 and seconds 34.
    return FormatStr(kStrProfileTime, static_cast<int>(minutes), static_cast<int>(t - 60 * minutes));
}

std::string ProfileAltitudeLabel(double value, int altitudeUnit) {
    return FormatStr(kStrProfileAltitude, static_cast<long>(truncateToLong(value)), UnitName(altitudeUnit));
}

double ProfileIdentity(double value) { return value; }
