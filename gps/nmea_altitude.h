#pragma once
// The altitude a receiver reports: from PGRMZ when it sends that sentence
// (Garmin), otherwise from GGA (metres above mean sea level). Once a PGRMZ
// has come, GGA no longer changes the altitude.

#include <cstdint>

#include "gps/nmea_event.h"

class CNmeaAltitude {
public:
    // Takes the altitude of a PGRMZ or GGA event; other events are ignored.
    // True when the altitude changed.
    bool Take(const CNmeaEvent& event);
    bool Has() const { return has_; }
    // The latest altitude in the unit `dimUnit` (DIM_FEET, DIM_METER).
    double In(int16_t dimUnit) const;
    void Reset() { *this = CNmeaAltitude(); }

private:
    bool has_ = false;
    bool fromPgrmz_ = false;
    double value_ = 0;
    int16_t unit_ = 0;
};
