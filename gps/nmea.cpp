/*
 * Turns the port's byte stream into checked sentences and writes proprietary ones. Bytes are read
 * in chunks of up to 4096 into m_chunk, and m_scanner consumes them piece by piece while
 * m_chunkPos marks how far it got. A call that returns on a sentence therefore leaves the rest of
 * the chunk, and the next call scans that rest before it reads the port again. InputReset drops
 * the leftover together with the scanner's partial line.
 */
#include "gps/nmea.h"

#include <algorithm>

#include "platform/numtext.h"
#include "platform/string_table.h"

CNmea::CNmea(uint32_t baudRate, uint8_t dataBits, float stopBits, int16_t parity, int32_t binaryMode)
    : CSerCom(baudRate, dataBits, stopBits, parity, binaryMode) {}

void CNmea::ResetCounters() {
    m_nSentences = m_nChecksumErrors = m_nSkipped = 0;
}

void CNmea::InputReset() {
    m_scanner.Reset();
    m_chunk.clear();
    m_chunkPos = 0;
}

// Alternates between scanning the buffered bytes and reading more. A checksum error is traced as a
// hex dump and skipped, so only a good sentence or a failure ends the call.
int CNmea::Receive(CNmeaEvent& event, std::FILE* trace) {
    int failedReads = 0;
    for (;;) {
        while (m_chunkPos < m_chunk.size() && m_chunk.size() > 0) {
            NmeaItem item;
            m_chunkPos += m_scanner.Scan(m_chunk.data() + m_chunkPos, m_chunk.size() - m_chunkPos, item, event);
            switch (item) {
                case NmeaItem::Sentence:
                    ++m_nSentences;
                    if (trace) {
                        std::fprintf(trace, "\nNMEA: %s\tData: ", event.Header().c_str());
                        std::fwrite(event.m_szBody, 1, event.Body().size(), trace);
                        std::fputs("\r\n", trace);
                    }
                    m_status = NmeaStatus::Ok;
                    return 0;
                case NmeaItem::ChecksumError:
                    ++m_nChecksumErrors;
                    if (trace) {
                        const auto body = event.Body();
                        std::fprintf(trace, "\nNMEA: %s\tData: %s", event.Header().c_str(),
                                     HexDump(reinterpret_cast<const uint8_t*>(body.data()), body.size()).c_str());
                    }
                    break;
                case NmeaItem::Fragment:
                    ++m_nSkipped;
                    break;
                case NmeaItem::None:
                    break;
            }
        }
        if (m_scanner.BytesWithoutSentence() > kNoSentenceLimit) {
            // The counter starts again, so a later call reads on.
            m_scanner.Reset();
            m_status = NmeaStatus::NotNmea;
            ShowMessage(LoadStr(1979));
            return 1;
        }
        // The buffer is refilled from its start because by now every byte of the old chunk has
        // been consumed. A partial line is kept by the scanner itself.
        m_chunk.resize(4096);
        m_chunkPos = 0;
        const long got = ReadSome(m_chunk.data(), m_chunk.size(), InputTimeoutMs());
        m_chunk.resize(got > 0 ? static_cast<size_t>(got) : 0);
        if (got > 0) continue;
        if (got == Port::kEnded) {
            m_status = NmeaStatus::Ended;
            return 1;
        }
        // failedReads counts every empty read in this call and is not reset when bytes arrive, so
        // seven empty waits in total end the call.
        if (++failedReads >= kMaxFailedReads) {
            m_status = NmeaStatus::NoData;
            ShowMessage(LoadStr(1979));
            return 1;
        }
    }
}

// Unlike Receive, the deadline bounds the whole call rather than each read, and a checksum error
// returns 2 at once instead of being skipped.
int CNmea::ReceiveWithin(CNmeaEvent& event, int timeoutMs, std::FILE* trace) {
    CDeadline deadline;
    deadline.Start(timeoutMs / 1000.0);
    for (;;) {
        while (m_chunkPos < m_chunk.size()) {
            NmeaItem item;
            m_chunkPos += m_scanner.Scan(m_chunk.data() + m_chunkPos, m_chunk.size() - m_chunkPos, item, event);
            if (item == NmeaItem::Sentence) {
                ++m_nSentences;
                if (trace) {
                    std::fprintf(trace, "\nNMEA: %s\tData: ", event.Header().c_str());
                    std::fwrite(event.m_szBody, 1, event.Body().size(), trace);
                    std::fputs("\r\n", trace);
                }
                m_status = NmeaStatus::Ok;
                return 0;
            }
            if (item == NmeaItem::ChecksumError) {
                ++m_nChecksumErrors;
                if (trace) std::fprintf(trace, "\nNMEA: %s\tbad checksum", event.Header().c_str());
                m_status = NmeaStatus::Ok;
                return 2;
            }
            if (item == NmeaItem::Fragment) ++m_nSkipped;
        }
        if (m_scanner.BytesWithoutSentence() > kNoSentenceLimit) {
            m_scanner.Reset();
            m_status = NmeaStatus::NotNmea;
            return 1;
        }
        // The deadline is checked only after the buffered bytes are scanned, so a sentence already
        // buffered is still returned when the time has run out.
        if (deadline.Passed()) {
            m_status = NmeaStatus::NoData;
            return 1;
        }
        m_chunk.resize(4096);
        m_chunkPos = 0;
        // Each read waits no longer than the time left, and at least 1 ms.
        const long got = ReadSome(m_chunk.data(), m_chunk.size(), std::max(1, deadline.RemainingMs()));
        m_chunk.resize(got > 0 ? static_cast<size_t>(got) : 0);
        if (got == Port::kEnded) {
            m_status = NmeaStatus::Ended;
            return 1;
        }
    }
}

int CNmea::Send(const CNmeaEvent& event, std::FILE* trace) {
    // The checksum covers the text between "$" and "*": talker, identifier and body, for example
    // "PMGNCSM,1F" for a checksum reply. Only the body goes to the trace.
    std::string text = event.Talker() + event.m_szIdentifier + std::string(event.Body());
    const uint8_t sum = NmeaChecksum(text);
    text = "$" + text + strFormat("*%02X\r\n", sum);
    if (trace) {
        std::fwrite(event.m_szBody, 1, event.Body().size(), trace);
        std::fputs("\r\n", trace);
    }
    return Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

int CNmea::SendChecksumReply(const CNmeaEvent& received) {
    // m_nChecksum holds the checksum the scanner computed, which equals the sent one for a
    // sentence read as good. The body becomes "CSM," followed by it in two hex digits.
    const CNmeaEvent reply(NMEA_PROPRIETARY, "MGN", "CSM", strFormat("%02X", received.m_nChecksum));
    return Send(reply, nullptr);
}
