#pragma once
// The two axes of the vertical profile: elapsed flight time in seconds to
// the right, altitude in the preferred altitude unit upward, with their grid
// steps and label texts.

#include <string>

struct ProfileAxes {
    double timeEnd = 10;    // seconds; the time axis runs from 0
    double timeStep = 10;   // seconds
    double altLow = 0;      // preferred altitude unit
    double altHigh = 500;
    double altStep = 500;
};

// The time grid step for a flight of `totalSeconds`: 10 s up to one minute,
// growing to 8 hours for flights of more than a day.
long ProfileTimeStep(long totalSeconds);
// The altitude grid step for a span of altitudes (preferred unit).
long ProfileAltitudeStep(long span);

// Both axes: the time axis from the total time (whole minutes x 60), the
// altitude axis from the lowest and highest planned altitude in feet,
// converted into `altitudeUnit` and truncated; the low end never lies above
// 0 and is rounded down to a whole step.
ProfileAxes ComputeProfileAxes(long totalSeconds, long lowestFeet, long highestFeet, int altitudeUnit);

// "hh:mm" of a time in seconds for grid steps of a minute and more (hours
// past 24 start again at 1), "mm:ss" below.
std::string ProfileTimeLabel(double seconds, double step);
// "1500 ft": the value (truncated) and the unit's name.
std::string ProfileAltitudeLabel(double value, int altitudeUnit);

// The identity, the projection of every axis of a chart.
double ProfileIdentity(double value);
