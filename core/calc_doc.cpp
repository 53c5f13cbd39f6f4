/*
 * Keeps the flight date as seconds since 1970, converts it to and from a local calendar date, and
 * resets or serialises the presets. The clock given at construction supplies the initial date and
 * each ResetFlightDate. Serialize's order of fields is the file layout, and loading an old version
 * fills in the cruise altitude.
 */
#include "core/calc_doc.h"

#include "core/archive.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/rounding.h"

CCalcDoc::CCalcDoc(const Clock& clock) : m_tFlightDate(clock.Now()), clock_(&clock) {}

CCalcDoc::Date CCalcDoc::GetFlightDate() const {
    const time_t t = static_cast<time_t>(m_tFlightDate);
    struct tm local {};
    // localtime_r writes into the caller's struct rather than a shared one.
    localtime_r(&t, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

bool CCalcDoc::IsValidDate(int day, int month, int year) {
    // The year range is checked first; CalendarDate then rejects dates such as 31 April.
    if (year < 1990 || year > 2099) return false;
    return CalendarDate(day, month, year).has_value();
}

bool CCalcDoc::SetFlightDate(int day, int month, int year) {
    if (!IsValidDate(day, month, year)) return false;
    struct tm local {};
    local.tm_mday = day;
    local.tm_mon = month - 1;
    local.tm_year = year - 1900;
    // Noon leaves room for a shift of local offset without changing the day.
    local.tm_hour = 12;
    // With tm_isdst 0, mktime reads the time as standard time, so in summer the stored moment is
    // 13:00 daylight time.
    local.tm_isdst = 0;  // local standard time
    m_tFlightDate = static_cast<int64_t>(mktime(&local));
    return true;
}

void CCalcDoc::ResetFlightDate() { m_tFlightDate = clock_->Now(); }

long CCalcDoc::GetCruiseAltitude(int unit) const {
    return static_cast<long>(addHalfTruncate(ConvertLength(m_nCruiseAltitude, m_nCruiseAltitudeUnit, unit)));
}

void CCalcDoc::ResetToDefaults() {
    const int64_t date = m_tFlightDate;
    // A default-constructed document supplies the defaults; its own flight date from the system
    // clock is discarded.
    CCalcDoc defaults;
    m_nClimbThreshold = defaults.m_nClimbThreshold;
    m_nClimbThresholdUnit = defaults.m_nClimbThresholdUnit;
    m_nSemicircleThreshold = defaults.m_nSemicircleThreshold;
    m_nSemicircleThresholdUnit = defaults.m_nSemicircleThresholdUnit;
    m_nGreatCircleThreshold = defaults.m_nGreatCircleThreshold;
    m_nGreatCircleThresholdUnit = defaults.m_nGreatCircleThresholdUnit;
    m_nAutoRouteThreshold = defaults.m_nAutoRouteThreshold;
    m_nAutoRouteThresholdUnit = defaults.m_nAutoRouteThresholdUnit;
    m_nCruiseAltitude = defaults.m_nCruiseAltitude;
    m_nCruiseAltitudeUnit = defaults.m_nCruiseAltitudeUnit;
    m_nTaxiTime = defaults.m_nTaxiTime;
    m_nApproachTime = defaults.m_nApproachTime;
    m_nReserveTime = defaults.m_nReserveTime;
    m_nDetour = defaults.m_nDetour;
    m_tFlightDate = date;
}

void CCalcDoc::Serialize(CArchive& ar, int fileVersion) {
    ar.Io(m_nClimbThreshold);
    ar.Io(m_nClimbThresholdUnit);
    ar.Io(m_nSemicircleThreshold);
    ar.Io(m_nSemicircleThresholdUnit);
    ar.Io(m_nGreatCircleThreshold);
    ar.Io(m_nGreatCircleThresholdUnit);
    ar.Io(m_nAutoRouteThreshold);
    ar.Io(m_nAutoRouteThresholdUnit);
    // Only the low 16 bits are written.
    int16_t detour = static_cast<int16_t>(m_nDetour & 0xFFFF);
    ar.Io(detour);
    // On loading, the int16 is sign-extended back into the int32.
    if (ar.IsLoading()) m_nDetour = detour;
    ar.Io(m_nTaxiTime);
    ar.Io(m_nApproachTime);
    ar.Io(m_nReserveTime);
    // Storing always writes the altitude, so every file written here has the longer layout.
    if (ar.IsStoring() || fileVersion > 30) {
        ar.Io(m_nCruiseAltitude);
        ar.Io(m_nCruiseAltitudeUnit);
    } else {
        m_nCruiseAltitude = 4500;
        m_nCruiseAltitudeUnit = DIM_FEET;
    }
}
