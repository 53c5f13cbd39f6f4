#pragma once
// One NMEA 0183 sentence, received or to be sent, with the field builders for
// outgoing sentences and the readers of the incoming position sentences.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum : uint8_t { NMEA_STANDARD = 0, NMEA_QUERY = 1, NMEA_PROPRIETARY = 2 };

class CNmeaEvent {
public:
    static constexpr size_t kMaxBody = 255;

    CNmeaEvent();
    CNmeaEvent(uint8_t kind, const char* identifier, const std::string& text);
    CNmeaEvent(uint8_t kind, const char* identifier, const std::string& text1, const std::string& text2);

    void AddLatitude(double degrees);
    void AddLongitude(double degrees);
    void AddAltitude(int32_t value, char unit);
    void AddText(const std::string& text);
    void AddInteger(int16_t value);
    void AddCharacter(char c);
    // The name as a receiver takes it: up to the first blank or "+", German
    // letters replaced by plain ones, at most 31 characters.
    void AddName(const std::string& text);

    char FirstBodyCharacter() const { return m_szBody[0]; }
    std::string ProprietaryType() const { return std::string(m_szBody, std::min<size_t>(m_nBodyLength, 3)); }
    std::string_view Body() const { return {m_szBody, m_nBodyLength}; }
    void SetBody(std::string_view body);
    // The identifier is `id` ("RMC", "GRM").
    bool Is(const char* id) const;
    std::string Talker() const { return std::string(m_szTalker, m_szTalker[1] ? 2 : 1); }
    // "$GPRMC" or "$PGRM": the address field as received.
    std::string Header() const;

    uint8_t m_nKind = NMEA_STANDARD;
    char m_szTalker[2] = {0, 0};
    char m_szIdentifier[4] = {0, 0, 0, 0};
    char m_szBody[kMaxBody + 1];
    uint8_t m_nChecksum = 0;

private:
    void Append(std::string_view text);
    size_t m_nBodyLength = 0;
};

struct NmeaRmc {
    int32_t bTimePresent = 0;
    int32_t bPositionValid = 0;
    int32_t bSpeedCoursePresent = 0;
    int32_t bDatePresent = 0;
    int32_t bVariationPresent = 0;
    int16_t nHour = 0, nMinute = 0;
    double dSeconds = 0;
    char cStatus = 0;
    double dLatitude = 0, dLongitude = 0;
    double dSpeed = 0, dCourse = 0;
    int16_t nDay = 0, nMonth = 0, nYear = 0;
    double dVariation = 0;
};

struct NmeaGll {
    int32_t bPositionValid = 0;
    int32_t bTimePresent = 0;
    double dLatitude = 0, dLongitude = 0;
    int16_t nHour = 0, nMinute = 0;
    double dSeconds = 0;
    char cStatus = 0;
};

struct NmeaRmb {
    int32_t bCrossTrackPresent = 0;
    int32_t bDestinationValid = 0;
    int32_t bRangeBearingPresent = 0;
    char cStatus = 0;
    char cSteer = 0;
    char szOrigin[6] = {};
    char szDestination[6] = {};
    double dCrossTrack = 0, dLatitude = 0, dLongitude = 0, dRange = 0, dBearing = 0, dVelocity = 0;
    char cArrival = 0;
};

struct NmeaPgrmz {
    int32_t bAltitudePresent = 0;
    int32_t bFixPresent = 0;
    int32_t nAltitude = 0;
    char cUnit = 0;
    int32_t nFix = 0;
};

// The fix data of a GGA sentence: the altitude of receivers without PGRMZ.
struct NmeaGga {
    int32_t bTimePresent = 0;
    int32_t bPositionValid = 0;
    int32_t bAltitudePresent = 0;
    int16_t nHour = 0, nMinute = 0;
    double dSeconds = 0;
    double dLatitude = 0, dLongitude = 0;
    int32_t nQuality = 0;     // 0 = no fix
    int32_t nSatellites = 0;
    double dAltitude = 0;     // above mean sea level
    char cUnit = 0;           // 'M'
};

// The readers fill their record from the event's body; every field is
// cleared first, and an empty field leaves its value 0 and its flag unset.
void ReadRMC(const CNmeaEvent& event, NmeaRmc& rmc);
void ReadGLL(const CNmeaEvent& event, NmeaGll& gll);
void ReadRMB(const CNmeaEvent& event, NmeaRmb& rmb);
void ReadPGRMZ(const CNmeaEvent& event, NmeaPgrmz& pgrmz);
void ReadGGA(const CNmeaEvent& event, NmeaGga& gga);

// The checksum of the characters between "$" and "*".
uint8_t NmeaChecksum(std::string_view text, uint8_t start = 0);
