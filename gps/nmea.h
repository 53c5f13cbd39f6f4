#pragma once
// NMEA 0183 over a port: sentences are read with their checksum checked,
// and proprietary sentences are sent. A sentence with a wrong checksum or a
// piece of text that is no sentence is counted and skipped, and reading goes
// on with the next sentence within the same call.

#include <cstdio>
#include <vector>

#include "gps/nmea_event.h"
#include "gps/nmea_scanner.h"
#include "gps/ser_com.h"

enum class NmeaStatus {
    Ok,        // a sentence with a correct checksum
    NoData,    // nothing arrived for seven waits of the input time-out
    NotNmea,   // data arrived, but no sentence within kNoSentenceLimit bytes
    Ended,     // the port closed or the recorded input ended
};

class CNmea : public CSerCom {
public:
    // Bytes without one sentence after which the input is reported as not
    // NMEA (a wrong baud rate, another protocol) instead of waited for.
    static constexpr size_t kNoSentenceLimit = 4096;
    // Waits of the input time-out without any byte before "no data".
    static constexpr int kMaxFailedReads = 7;

    // 4800 baud, 8 data bits, one stop bit, no parity: the recorder and the
    // moving map; transfers pass the settings of the receiver type.
    CNmea(uint32_t baudRate = 4800, uint8_t dataBits = 8, float stopBits = 1.0f, int16_t parity = 0,
          int32_t binaryMode = 0);

    // 0 when a sentence with a correct checksum was read into `event`,
    // nonzero otherwise (LastStatus() says why; "no data" and "not NMEA"
    // also show message 1979).
    int Receive(CNmeaEvent& event, std::FILE* trace);
    // The next sentence within `timeoutMs` (transfers, whose step engines
    // bound each wait themselves): 0 for a sentence with a correct checksum;
    // otherwise nonzero, LastStatus() saying why (NoData when the time ran
    // out). A sentence with a wrong checksum ends the wait with 2 so the
    // caller can count it. No message is shown.
    int ReceiveWithin(CNmeaEvent& event, int timeoutMs, std::FILE* trace);
    // Writes the sentence with its checksum and CR LF; 1 when sent.
    int Send(const CNmeaEvent& event, std::FILE* trace);
    // Answers with $PMGNCSM and the received sentence's checksum.
    int SendChecksumReply(const CNmeaEvent& received);

    NmeaStatus LastStatus() const { return m_status; }
    // Counters since the port was opened or ResetCounters.
    long Sentences() const { return m_nSentences; }
    long ChecksumErrors() const { return m_nChecksumErrors; }
    long Skipped() const { return m_nSkipped; }
    void ResetCounters();

protected:
    void InputReset() override;

private:
    NmeaScanner m_scanner;
    std::vector<uint8_t> m_chunk;
    size_t m_chunkPos = 0;
    NmeaStatus m_status = NmeaStatus::Ok;
    long m_nSentences = 0;
    long m_nChecksumErrors = 0;
    long m_nSkipped = 0;
};
