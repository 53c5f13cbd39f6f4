#pragma once
// Sentences for the NMEA tests, with their checksums computed here.

#include <cstdio>
#include <string>

#include "gps/nmea_event.h"

// "$" + text + "*HH" (without a line end).
inline std::string sentence(const std::string& text) {
    char sum[4];
    std::snprintf(sum, sizeof sum, "%02X", NmeaChecksum(text));
    return "$" + text + "*" + sum;
}

// A recorded log with the faults a real line shows: it begins in the middle
// of a sentence, holds a wrong checksum, a fix with status V, one without a
// position, a sentence cut off by the next, other talkers than GP and lines
// ending in LF alone. Valid fixes: four (three RMC with status A and a
// position, one GLL).
inline std::string faultyLog() {
    std::string log;
    log += "4.4,230394,003.1,W*6A\r\n";                                                           // partial
    log += sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") + "\r\n";   // fix 1
    log += sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") + "\r\n";
    log += "$GPRMC,123520,A,4807.100,N,01131.100,E,022.4,084.4,230394,003.1,W*00\r\n";              // checksum
    log += sentence("GPRMC,123521,V,4807.200,N,01131.200,E,,,230394,,") + "\r\n";                   // status V
    log += sentence("GPRMC,123522,A,,,,,,,230394,,") + "\n";                                        // no position
    log += sentence("GNRMC,123523,A,4807.300,N,01131.300,E,023.0,085.0,230394,,") + "\n";           // fix 2, GN, LF
    log += sentence("GLGSV,1,1,04,65,10,100,30,66,20,200,35") + "\n";
    log += "$GPRMC,1235";                                                                          // cut off
    log += sentence("GARMC,123524,A,4807.400,S,01131.400,W,024.0,086.0,230394,,") + "\r\n";         // fix 3, GA
    log += sentence("PGRMZ,1850,f,3") + "\r\n";
    log += sentence("GPGLL,4916.45,N,12311.12,W,225444,A") + "\n";                                  // fix 4
    log += sentence("GPRMC,123525,A,4807.500,N,01131.500,E,025.0,087.0,230394,,") + "\r\n";         // fix 5
    return log;
}
constexpr int kFaultyLogFixes = 5;
constexpr int kFaultyLogSentences = 10;     // with a correct checksum
constexpr int kFaultyLogChecksumErrors = 1;
constexpr int kFaultyLogSkipped = 2;        // the partial first line and the cut-off sentence
