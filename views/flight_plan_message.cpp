/*
 * Turns the form's items into the lines of an ICAO FPL message. IcaoText reduces each typed text
 * to upper-case letters, digits and single blanks, transcribing two-byte UTF-8 letters; the
 * helpers then normalize speed, level, route points and item 18 indicators. Item 15's points come
 * from the waypoints when the form still holds exactly the automatic route text, else from the
 * typed text. Item 18 is gathered in a map keyed by indicator and written in the order of
 * kItem18Order, with DEP, DEST, TYP and ALTN added for items filed as "ZZZZ".
 */
#include "views/flight_plan_message.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "aircraft/plane.h"
#include "core/units.h"
#include "platform/numtext.h"
#include "platform/rounding.h"
#include "route/route_calc.h"
#include "route/way_doc.h"
#include "views/flight_plan_fill.h"

// The indicators of item 18 in the order the message writes them; splitItem18 recognizes only
// these, so any other "XXX/" word is taken as text of the previous indicator.
const std::vector<std::string> kItem18Order = {"STS",  "PBN", "NAV", "COM", "DAT", "SUR", "DEP",  "DEST",
                                               "DOF",  "REG", "EET", "SEL", "TYP", "CODE", "DLE", "OPR",
                                               "ORGN", "PER", "ALTN", "RALT", "TALT", "RIF", "RMK"};

namespace {

// Transcriptions of the Latin-1 letters U+00C0 to U+00FF.
const char* latin1Letter(unsigned code) {
    static const char* const table[64] = {
        "A", "A", "A", "A", "AE", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // C0
        "D", "N", "O", "O", "O",  "O", "OE", "",  "OE", "U", "U", "U", "UE", "Y", "TH", "SS",  // D0
        "A", "A", "A", "A", "AE", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // E0
        "D", "N", "O", "O", "O",  "O", "OE", "",  "OE", "U", "U", "U", "UE", "Y", "TH", "Y",   // F0
    };
    // Codes outside U+00C0 to U+00FF give the empty string and are dropped from the text.
    return code >= 0xC0 && code <= 0xFF ? table[code - 0xC0] : "";
}

std::string withoutBlanks(const std::string& text) {
    // Only the blank character is removed; where this is used, IcaoText has already turned other
    // whitespace into blanks.
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

std::vector<std::string> splitBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // Runs of whitespace separate words and no empty word is produced, so leading, trailing
        // and repeated blanks vanish.
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool allDigits(const std::string& s, size_t from = 0) {
    // An empty string, or a start at or beyond its end, is not all digits, so "N" alone is not a
    // speed.
    if (from >= s.size()) return false;
    return std::all_of(s.begin() + static_cast<long>(from), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// "N 100", "n0105", "K185" -> "N0100", "N0105", "K0185"; "M082" stays.
std::string speedCode(const std::string& formText, const CPlane* plane) {
    const std::string s = withoutBlanks(IcaoText(formText));
    // Example: "N 100" becomes "N100", value 100 gives "N0100". Mach keeps three digits, capped at
    // 999; knots and km/h take four, capped at 9999.
    if (s.size() >= 2 && (s[0] == 'N' || s[0] == 'K' || s[0] == 'M') && allDigits(s, 1)) {
        const long value = std::strtol(s.c_str() + 1, nullptr, 10);
        return s[0] == 'M' ? strFormat("M%03ld", std::min(value, 999L)) : strFormat("%c%04ld", s[0], std::min(value, 9999L));
    }
    // Bare digits are taken as knots: "120" gives "N0120". Other text falls back to the aircraft's
    // cruise speed in knots, or "N0000" without an aircraft.
    if (allDigits(s)) return strFormat("N%04ld", std::min(std::strtol(s.c_str(), nullptr, 10), 9999L));
    if (plane) return strFormat("N%04lld", floorHalf(plane->GetSpeed(FlightPhase::Cruise, DIM_KT)));
    return "N0000";
}

// "VFR", "A045", "F065", "FL 65", "4500" (feet) -> the message's level.
std::string levelCode(const std::string& formText) {
    const std::string s = withoutBlanks(IcaoText(formText));
    if (s == "VFR") return s;
    // Four-character A and F levels and five-character S and M metric levels pass unchanged.
    if (s.size() == 4 && (s[0] == 'A' || s[0] == 'F') && allDigits(s, 1)) return s;
    if (s.size() == 5 && (s[0] == 'S' || s[0] == 'M') && allDigits(s, 1)) return s;
    // "FL 65" becomes "FL65" and then "F065".
    if (s.size() > 2 && s.rfind("FL", 0) == 0 && allDigits(s, 2))
        return strFormat("F%03ld", std::min(std::strtol(s.c_str() + 2, nullptr, 10), 999L));
    if (allDigits(s)) {
        long value = std::strtol(s.c_str(), nullptr, 10);
        // Values of 1000 and more are feet divided by 100, "4500" giving "A045"; smaller ones are
        // already hundreds, so "45" also gives "A045". Anything unrecognized is filed as VFR.
        if (value >= 1000) value = static_cast<long>(addHalfTruncate(value / 100.0));
        return strFormat("A%03ld", std::min(value, 999L));
    }
    return "VFR";
}

// A waypoint as a significant point: its ident when it is a designator of
// two to five letters or digits, otherwise its position.
std::string significantPoint(const CWayPoint& wp) {
    const std::string ident = withoutBlanks(IcaoText(wp.GetIdent()));
    // After IcaoText only letters and digits remain, so an ident of one character or of six and
    // more is written as position, such as "4730N00815E".
    if (ident.size() >= 2 && ident.size() <= 5) return ident;
    return FormPosition(wp.m_dLat, wp.m_dLon);
}

std::string speedAndLevelAt(const CWayPoint& next, char speedLetter) {
    long feet = next.GetAltitudeFeet();
    // The level is always an altitude in hundreds of feet, capped at 999: 6500 ft gives "A065".
    const std::string level = strFormat("A%03lld", std::min(addHalfTruncate(feet / 100.0), 999LL));
    const int tas = next.GetTrueAirspeed();
    // Only 'K' converts the true airspeed from knots to km/h; 'N' and 'M' both write knots, so a
    // Mach cruise speed still gets "N" at the points.
    if (speedLetter == 'K')
        return strFormat("K%04lld", floorHalf(ConvertSpeed(tas, DIM_KT, DIM_KMH))) + level;
    return strFormat("N%04d", tas) + level;
}

// The points of item 15 from the waypoints between the first and the last.
std::vector<std::string> routePointsFromWaypoints(CWayDoc& route, const CPlane* plane, char speedLetter) {
    const int count = route.GetCount();
    std::vector<std::string> points;
    if (count < 3) return points;
    std::vector<CWayPoint> wps(static_cast<size_t>(count));
    // Prepare sets the computed altitudes and airspeeds that GetAt copies; RestoreModified undoes
    // it right after. Without an aircraft the stored values are used.
    if (plane) route.GetCalc().Prepare(*plane);
    for (int i = 0; i < count; ++i) route.GetAt(i, wps[static_cast<size_t>(i)]);
    if (plane) route.GetCalc().RestoreModified();
    auto known = [](const CWayPoint& wp) {
        return wp.GetAltitudeFeet() != NOVALUE_ALTITUDE && wp.GetAltitudeFeet() != 0;
    };
    for (int i = 1; i + 1 < count; ++i) {
        const CWayPoint& wp = wps[static_cast<size_t>(i)];
        const CWayPoint& next = wps[static_cast<size_t>(i + 1)];
        std::string point = significantPoint(wp);
        // A point gets the next waypoint's speed and level when the level changes between known
        // altitudes or, with an aircraft, the true airspeed changes. Example: X at 4500 ft, next
        // at 6500 ft with 110 kt gives "X/N0110A065".
        const bool levelChanges = known(wp) && known(next) && wp.GetAltitudeFeet() != next.GetAltitudeFeet();
        const bool speedChanges = plane && wp.GetTrueAirspeed() != next.GetTrueAirspeed() && known(next);
        if (levelChanges || speedChanges) point += "/" + speedAndLevelAt(next, speedLetter);
        points.push_back(point);
    }
    return points;
}

// The points of a typed route text: "C/X/N0110A045A065" becomes
// "X/N0110A065", a position followed by "D/..." the position alone, "DCT"
// is left out (it is written between every two points).
std::vector<std::string> routePointsFromText(const std::string& text) {
    std::vector<std::string> points;
    for (const std::string& raw : splitBlanks(text)) {
        // Slashes are kept, and the upper-casing makes "c/x/..." match the "C/" test below.
        std::string token = withoutBlanks(IcaoText(raw, true));
        if (token.empty() || token == "DCT") continue;
        if (token.rfind("C/", 0) == 0) {
            const size_t slash = token.find('/', 2);
            if (slash != std::string::npos) {
                const std::string point = token.substr(2, slash - 2);
                const std::string rest = token.substr(slash + 1);
                // Speed, then one or two levels: the level after the change counts.
                std::string converted = point;
                // Rest "N0110A045A065" gives "N0110" plus its last four characters "A065"; a rest
                // shorter than nine characters leaves the point without speed and level.
                if (rest.size() >= 9) converted += "/" + rest.substr(0, 5) + rest.substr(rest.size() - 4);
                points.push_back(converted);
                continue;
            }
        }
        const size_t d = token.find("D/");
        // "4730N00815ED/X/N0110A045A065" keeps "4730N00815E"; a token starting with "D/" is not
        // cut, only its trailing slashes go.
        if (d != std::string::npos && d > 0) token = token.substr(0, d);
        while (!token.empty() && token.back() == '/') token.pop_back();
        if (!token.empty()) points.push_back(token);
    }
    return points;
}

// Item 18 of the form as indicator and text, in the order of the text.
std::vector<std::pair<std::string, std::string>> splitItem18(const std::string& other) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& word : splitBlanks(other)) {
        const size_t slash = word.find('/');
        // The prefix goes through IcaoText, so "dep/" counts as DEP.
        std::string indicator = slash == std::string::npos ? std::string() : IcaoText(word.substr(0, slash));
        if (!indicator.empty() &&
            std::find(kItem18Order.begin(), kItem18Order.end(), indicator) != kItem18Order.end()) {
            entries.emplace_back(indicator, word.substr(slash + 1));
        } else if (!entries.empty()) {
            entries.back().second += " " + word;
        } else {
            entries.emplace_back("RMK", word);
        }
    }
    return entries;
}

}  // namespace

std::string IcaoText(const std::string& utf8, bool allowSlash) {
    std::string out;
    auto add = [&out](const std::string& s) {
        for (char c : s) {
            // A blank is added only after non-blank text, so whitespace runs become one blank and
            // none leads.
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c;
        }
    };
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // ASCII letters and digits are kept in upper case, '/' only when allowSlash; other
            // ASCII characters are dropped.
            if (std::isalnum(c))
                out += static_cast<char>(std::toupper(c));
            else if (c == '/' && allowSlash)
                out += '/';
            else if (std::isspace(c))
                add(" ");
            continue;
        }
        // Two-byte sequences cover Latin-1; longer ones are dropped whole.
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            add(latin1Letter(code));
            ++i;
        } else {
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> FlightPlanMessage(const FlightPlanItems& items, CWayDoc* route, const CPlane* plane,
                                           const std::string& dateOfFlight) {
    auto designator = [](const std::string& text, size_t length) {
        return withoutBlanks(IcaoText(text)).substr(0, length);
    };
    const std::string ident = designator(items.ident, 7);
    std::string rules = ChoiceLetters(kFlightRulesTexts, items.flightRules);
    if (rules.size() > 1) rules = "V";  // VN, VR and VC are filed as VFR
    const std::string type = ChoiceLetters(kFlightTypeTexts, items.flightType);

    std::string aircraftType = designator(items.aircraftType, 4);
    if (aircraftType.empty()) aircraftType = "ZZZZ";
    // The number of aircraft is written only above 1, capped at 99: number 2, type ABCD and wake L
    // give "2ABCD/L".
    std::string item9 = (items.number > 1 ? strFormat("%d", std::min(items.number, 99)) : std::string()) +
                        aircraftType + "/" + ChoiceLetters(kWakeTexts, items.wake);
    std::string equipment = designator(items.equipment, 20);
    if (equipment.empty()) equipment = "N";
    const std::string item10 = equipment + "/" + ChoiceLetters(kTransponderTexts, items.transponder);

    std::string departure = designator(items.departure, 4);
    // designator has already cut longer text to four characters, so only an empty or shorter
    // result is filed as "ZZZZ".
    if (departure.size() != 4) departure = "ZZZZ";
    // An EOBT outside 0 to 2359 is filed as 0000.
    const int eobt = items.time >= 0 && items.time <= 2359 ? items.time : 0;
    const std::string item13 = departure + strFormat("%04d", eobt);

    const std::string speed = speedCode(items.speed, plane);
    std::string item15 = speed + levelCode(items.level);
    // The route text is compared with a freshly computed automatic text; a hand edit, or a route
    // changed since the fill, makes the points come from parsing the text.
    const bool automaticRoute = route && items.route == AutomaticRouteText(*route, plane);
    const std::vector<std::string> points =
        automaticRoute ? routePointsFromWaypoints(*route, plane, speed[0]) : routePointsFromText(items.route);
    // Example: "N0100", "VFR" and points A and B give "N0100VFR DCT A DCT B"; with no points it is
    // "N0100VFR DCT".
    for (const std::string& point : points) item15 += " DCT " + point;
    if (points.empty()) item15 += " DCT";

    std::string destination = designator(items.destination, 4);
    if (destination.size() != 4) destination = "ZZZZ";
    // A total EET outside 0 to 9959 is filed as 0000.
    const int eet = items.totalEet >= 0 && items.totalEet <= 9959 ? items.totalEet : 0;
    std::string item16 = destination + strFormat("%04d", eet);
    std::vector<std::string> alternates;
    for (const std::string& alternate : items.alternates) {
        std::string code = designator(alternate, 4);
        if (code.empty()) continue;
        // An alternate that is empty after cleaning is left out; a shorter one is filed "ZZZZ" and
        // remembered for the ALTN indicator below.
        if (code.size() != 4) code = "ZZZZ";
        item16 += " " + code;
        alternates.push_back(code);
    }

    // Item 18: the form's indicators, DOF/ from the flight date, and the
    // indicators that name what has no code.
    std::map<std::string, std::string> indicators;
    for (const auto& [indicator, text] : splitItem18(items.other)) {
        const std::string value = IcaoText(text, true);
        if (value.empty()) continue;
        // An indicator repeated in the form is joined with a blank into one value.
        std::string& entry = indicators[indicator];
        entry += (entry.empty() ? "" : " ") + value;
    }
    // The flight date replaces any DOF typed in item 18.
    if (!dateOfFlight.empty()) indicators["DOF"] = dateOfFlight;
    if (route && route->GetCount() > 0) {
        CWayPoint first, last;
        route->GetAt(0, first);
        route->GetAt(route->GetCount() - 1, last);
        auto place = [](const CWayPoint& wp) {
            const std::string name = IcaoText(wp.GetName());
            return name.empty() ? FormPosition(wp.m_dLat, wp.m_dLon) : name;
        };
        // DEP and DEST are added only for "ZZZZ" and only when the form's item 18 has none; the
        // name is cleaned by IcaoText, and a nameless waypoint gives its position.
        if (departure == "ZZZZ" && !indicators.count("DEP")) indicators["DEP"] = place(first);
        if (destination == "ZZZZ" && !indicators.count("DEST")) indicators["DEST"] = place(last);
    }
    if (aircraftType == "ZZZZ" && !indicators.count("TYP") && plane && !IcaoText(plane->m_strName).empty())
        indicators["TYP"] = IcaoText(plane->m_strName);
    // ALTN names come from the route's alternates without an ident, joined by blanks.
    if (std::find(alternates.begin(), alternates.end(), "ZZZZ") != alternates.end() && !indicators.count("ALTN") &&
        route && route->HasOption(RTE_ALTERNATES)) {
        std::string names;
        for (int which = 1; which <= 2; ++which) {
            CWayPoint alternate;
            if (route->GetAlternate(which, alternate) && alternate.GetIdent().empty() &&
                !IcaoText(alternate.GetName()).empty())
                names += (names.empty() ? "" : " ") + IcaoText(alternate.GetName());
        }
        if (!names.empty()) indicators["ALTN"] = names;
    }
    std::string item18;
    // Indicators are written in the order of kItem18Order, each as indicator, slash and text; an
    // empty item 18 is filed as "0".
    for (const std::string& indicator : kItem18Order) {
        const auto it = indicators.find(indicator);
        if (it == indicators.end()) continue;
        item18 += (item18.empty() ? "" : " ") + indicator + "/" + it->second;
    }
    if (item18.empty()) item18 = "0";

    // Seven lines: "(FPL-ident-rules type", such as "(FPL-ABC-VG", then items 9, 10, 13, 15, 16
    // and 18, the last closing the parenthesis.
    return {"(FPL-" + ident + "-" + rules + type, "-" + item9, "-" + item10, "-" + item13, "-" + item15,
            "-" + item16, "-" + item18 + ")"};
}

std::string FlightPlanMessageText(const FlightPlanItems& items, CWayDoc* route, const CPlane* plane,
                                  const std::string& dateOfFlight) {
    std::string text;
    // Each line ends with a newline, the last one included.
    for (const std::string& line : FlightPlanMessage(items, route, plane, dateOfFlight)) text += line + "\n";
    return text;
}
