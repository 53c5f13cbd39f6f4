#pragma once
// The Magellan dialect of NMEA 0183: proprietary sentences with the maker
// code MGN that carry commands, checksum replies, waypoints, routes and
// track points. Builders for what Navora sends, readers for what the
// receiver sends; all pure, so the sentences are tested without a port.
//
// A sentence travels as "$", its content, "*", two hex digits and CR LF.
// Here a sentence is handled as its content (the text between "$" and "*",
// such as "PMGNCMD,VERSION"), and the framing is added or checked at the
// port.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gps/nmea_event.h"

// The content of an event as it goes on the line ("PMGNCMD,HANDON").
std::string MgnContent(const CNmeaEvent& event);
// The event of a received content; false when it is no sentence address
// (fewer than five characters) or longer than a body can be.
bool MgnEventFromContent(std::string_view content, CNmeaEvent& event);
// The whole line: "$", the content, "*", the checksum and CR LF.
std::string MgnLine(std::string_view content);

// $PMGNCMD,<word>.
CNmeaEvent MgnCommand(const char* word);
// $PMGNCSM,<checksum as two hex digits>.
CNmeaEvent MgnChecksumReply(uint8_t checksum);

// One waypoint as the receiver gets it.
struct MgnWaypointOut {
    double lat = 0, lon = 0;
    int32_t altitudeFt = 0;
    std::string name;  // the identifier, else the transfer name
};
// $PMGNWPL with position, altitude in feet, name, an empty comment and the
// icon "h".
CNmeaEvent MgnWaypointSentence(const MgnWaypointOut& wpt);
// The route sentences of a route: two names each, numbered from 1; a
// sentence with one name carries an empty field after it.
std::vector<CNmeaEvent> MgnRouteSentences(int routeNumber, const std::vector<std::string>& names);

// ---- Received sentences ---------------------------------------------------------

struct MgnVersion {
    int id = 0;
    std::string version, model, extra;
};
struct MgnRouteName {
    std::string name;
    char icon = 0;  // 0: none
};
struct MgnRoute {
    int count = 0;    // sentences of this route
    int number = 0;   // this sentence's number
    char kind = 0;    // 'c' route, 'm' message
    std::string ident;
    std::vector<MgnRouteName> names;
    std::string message;  // kind 'm'
};
struct MgnWaypoint {
    bool valid = false;  // latitude and longitude present
    double lat = 0, lon = 0;
    std::optional<int32_t> altitude;
    char unit = 0;  // 'F' feet, otherwise metres
    bool namePresent = false;
    std::string name, comment;
    char icon = 0;
};
struct MgnTrackPoint {
    bool valid = false;
    double lat = 0, lon = 0;
    std::optional<int32_t> altitude;
    char unit = 0;
    std::optional<int32_t> secondsOfDay;  // from hhmmss
    char validity = 0;
    std::string trackName;
};

// The type of a received MGN sentence ("RTE", "WPL", ...); empty for any
// other sentence.
std::string MgnType(const CNmeaEvent& event);
// Readers of the bodies; every field is cleared first, an empty field is
// left out. CSM answers false when its field is no two-digit hex number.
void ReadMgnVersion(const CNmeaEvent& event, MgnVersion& ver);
bool ReadMgnChecksum(const CNmeaEvent& event, uint8_t& checksum);
std::string ReadMgnCommand(const CNmeaEvent& event);
void ReadMgnRoute(const CNmeaEvent& event, MgnRoute& rte);
void ReadMgnWaypoint(const CNmeaEvent& event, MgnWaypoint& wpl);
void ReadMgnTrack(const CNmeaEvent& event, MgnTrackPoint& trk);

// Altitude in feet of a received value in `unit` ('F' feet, else metres).
double MgnAltitudeFeet(int32_t value, char unit);
