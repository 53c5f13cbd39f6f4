// navora-cli nmea SOURCE [--baud N] [--seconds S]: the positions a receiver
// sends, read from a serial device, a pseudo-terminal or a recorded file.

#include <cstdio>
#include <string>

#include "app/cli/cli.h"
#include "core/units.h"
#include "gps/nmea.h"
#include "gps/nmea_altitude.h"
#include "platform/numtext.h"
#include "platform/rounding.h"

namespace {

// Seconds are truncated, not rounded; for example, 12:34 and 56.9 s give "12:34:56". "-" stands
// for a sentence without a time.
std::string timeText(bool present, int hour, int minute, double seconds) {
    if (!present) return "-";
    return strFormat("%02d:%02d:%02d", hour, minute, static_cast<int>(seconds));
}

// One line for an RMC or GLL sentence with status A and a position; empty
// for every other sentence.
std::string fixLine(const CNmeaEvent& ev, const CNmeaAltitude& altitude) {
    // Only standard sentences can yield a fix line.
    if (ev.m_nKind != NMEA_STANDARD) return {};
    std::string utc, speed = "-", track = "-";
    double lat = 0, lon = 0;
    char status = 0;
    if (ev.Is("RMC")) {
        NmeaRmc r;
        ReadRMC(ev, r);
        if (!r.bPositionValid) return {};
        status = r.cStatus;
        utc = timeText(r.bTimePresent, r.nHour, r.nMinute, r.dSeconds);
        lat = r.dLatitude;
        lon = r.dLongitude;
        // Speed keeps one decimal, and the course is rounded with floorHalf to whole degrees. Both
        // stay "-" when the sentence carries no speed and course.
        if (r.bSpeedCoursePresent) {
            speed = formatFixed(r.dSpeed, 1);
            track = strFormat("%lld", floorHalf(r.dCourse));
        }
    } else if (ev.Is("GLL")) {
        NmeaGll g;
        ReadGLL(ev, g);
        if (!g.bPositionValid) return {};
        status = g.cStatus;
        utc = timeText(g.bTimePresent, g.nHour, g.nMinute, g.dSeconds);
        lat = g.dLatitude;
        lon = g.dLongitude;
    } else {
        return {};
    }
    // A sentence with a valid position but a status other than 'A' gives no line.
    if (status != 'A') return {};
    // The altitude is whatever CNmeaAltitude has taken so far, possibly from an earlier sentence,
    // converted to whole feet; "-" when it has none.
    const std::string alt = altitude.Has() ? strFormat("%lld", floorHalf(altitude.In(DIM_FEET))) : "-";
    // Tab-separated: UTC, latitude and longitude with six decimals, altitude, speed, track and the
    // status letter.
    return utc + "\t" + formatFixed(lat, 6) + "\t" + formatFixed(lon, 6) + "\t" + alt + "\t" + speed + "\t" +
           track + "\tA";
}

}  // namespace

int CmdNmea(const Args& args) {
    std::string source;
    // Used when --baud is not given.
    long baud = 4800;
    double seconds = 0;  // 0: until the input ends
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--baud" && hasValue) {
            const auto v = parseInteger(args[++i]);
            if (!v || *v <= 0 || *v > 4000000) {
                std::fprintf(stderr, "Ungültige Übertragungsrate »%s«.\n", args[i].c_str());
                return 1;
            }
            baud = static_cast<long>(*v);
        } else if (args[i] == "--seconds" && hasValue) {
            const auto v = parseDouble(args[++i]);
            if (!v || *v <= 0) {
                std::fprintf(stderr, "Ungültige Dauer »%s« (Sekunden größer als 0).\n", args[i].c_str());
                return 1;
            }
            seconds = *v;
        } else if (source.empty() && args[i].rfind("--", 0) != 0) {
            source = args[i];
        } else {
            // An unknown argument, a second source or an option without its value clears the
            // source, so the usage text is printed.
            source.clear();
            break;
        }
    }
    if (source.empty()) {
        std::fprintf(stderr, "Aufruf: navora-cli nmea QUELLE [--baud N] [--seconds S]\n");
        return 1;
    }
    CNmea nmea(static_cast<uint32_t>(baud), 8, 1.0f, 0, 0);
    if (!nmea.OpenPath(ArgPath(source), 0, 0)) {
        std::fprintf(stderr, "%s\n", nmea.ErrorMessage().c_str());
        return 1;
    }
    CDeadline deadline;
    // With seconds == 0 the deadline is never consulted, and reading goes on until the input ends.
    deadline.Start(seconds);
    CNmeaAltitude altitude;
    CNmeaEvent ev;
    long positions = 0;
    int status = 0;
    for (;;) {
        if (seconds > 0) {
            if (deadline.Passed()) break;
            // Seven waits of the input time-out must fit into the time left.
            const int wait = std::max(1, std::min(5000, deadline.RemainingMs() / CNmea::kMaxFailedReads + 1));
            // Recomputed on every pass, so the input time-out shrinks as the deadline nears. It is
            // kept between 1 and 5000 ms.
            nmea.SetTimeouts(wait, 10000, 3000);
        }
        // A nonzero result means no event arrived; LastStatus tells why.
        if (nmea.Receive(ev, nullptr) != 0) {
            const NmeaStatus why = nmea.LastStatus();
            // Running out of data after the deadline is a normal end of a timed run.
            if (why == NmeaStatus::NoData && seconds > 0 && deadline.Passed()) break;
            // Missing data before the deadline, or input that is not NMEA, is reported and gives
            // exit status 1. Any other status ends the loop with status 0.
            if (why == NmeaStatus::NoData || why == NmeaStatus::NotNmea) {
                std::fprintf(stderr, "%s\n", nmea.LastMessage().c_str());
                status = 1;
            }
            break;
        }
        // Every event is offered to the altitude tracker before fixLine, so a fix can use an
        // altitude from the same or an earlier sentence.
        altitude.Take(ev);
        const std::string line = fixLine(ev, altitude);
        if (!line.empty()) {
            std::printf("%s\n", line.c_str());
            ++positions;
        }
    }
    // The counters are printed on every path out of the loop, including after an error.
    std::printf("Sätze: %ld\nPositionen: %ld\nPrüfsummenfehler: %ld\nÜbersprungen: %ld\n", nmea.Sentences(),
                positions, nmea.ChecksumErrors(), nmea.Skipped());
    return status;
}
