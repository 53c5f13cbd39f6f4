/*
 * Keeps the latest altitude in the unit it came in and converts it on request. fromPgrmz_ stays
 * set until Reset, so after one PGRMZ with an altitude, GGA is ignored.
 */
#include "gps/nmea_altitude.h"

#include "core/units.h"

bool CNmeaAltitude::Take(const CNmeaEvent& event) {
    if (event.m_nKind == NMEA_PROPRIETARY && event.Is("GRM") && event.FirstBodyCharacter() == 'Z') {
        NmeaPgrmz z;
        ReadPGRMZ(event, z);
        if (!z.bAltitudePresent) return false;
        fromPgrmz_ = true;
        has_ = true;
        value_ = z.nAltitude;
        // Only 'm' or 'M' means metres; any other or missing unit is taken as feet. GGA below
        // defaults the other way.
        unit_ = z.cUnit == 'm' || z.cUnit == 'M' ? DIM_METER : DIM_FEET;
        return true;
    }
    if (event.m_nKind == NMEA_STANDARD && event.Is("GGA") && !fromPgrmz_) {
        NmeaGga g;
        ReadGGA(event, g);
        if (!g.bAltitudePresent) return false;
        has_ = true;
        value_ = g.dAltitude;
        unit_ = g.cUnit == 'F' || g.cUnit == 'f' ? DIM_FEET : DIM_METER;
        return true;
    }
    return false;
}

double CNmeaAltitude::In(int16_t dimUnit) const {
    return unit_ == dimUnit ? value_ : ConvertLength(value_, unit_, dimUnit);
}
