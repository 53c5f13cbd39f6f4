// Reading sentences from a port: the scanner over recorded bytes, CNmea over
// a pseudo-terminal at 4800 baud, and over a port that drops, doubles and
// corrupts bytes and stalls.

#include <gtest/gtest.h>

#include <chrono>

#include "support/fault_port.h"
#include "gps/nmea.h"
#include "nmea_fixtures.h"
#include "platform/memory_port.h"
#include "platform/scripted_prompt.h"
#include "support/pty_pair.h"

namespace {

// Counts gathered by scanAll or receiveAll; identifiers holds talker plus identifier of each
// sentence with a good checksum, in arrival order.
struct Tally {
    int sentences = 0, checksumErrors = 0, fragments = 0, fixes = 0;
    std::vector<std::string> identifiers;
};

// Counts only standard RMC or GLL sentences with status A and a parsed position; status V or an
// empty position field does not count.
bool isFix(const CNmeaEvent& ev) {
    if (ev.m_nKind != NMEA_STANDARD) return false;
    if (ev.Is("RMC")) {
        NmeaRmc r;
        ReadRMC(ev, r);
        return r.cStatus == 'A' && r.bPositionValid;
    }
    if (ev.Is("GLL")) {
        NmeaGll g;
        ReadGLL(ev, g);
        return g.cStatus == 'A' && g.bPositionValid;
    }
    return false;
}

// Feeds `bytes` to one scanner in pieces of `chunk` bytes.
Tally scanAll(const std::string& bytes, size_t chunk) {
    NmeaScanner scanner;
    CNmeaEvent ev;
    Tally t;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
        size_t n = std::min(chunk, bytes.size() - at);
        while (n > 0) {
            NmeaItem item;
            // Scan may stop after one item and use fewer bytes than offered, so the rest of the
            // slice is scanned again until it is used up.
            const size_t used = scanner.Scan(p, n, item, ev);
            p += used;
            n -= used;
            if (item == NmeaItem::Sentence) {
                ++t.sentences;
                t.identifiers.push_back(ev.Talker() + ev.m_szIdentifier);
                if (isFix(ev)) ++t.fixes;
            }
            if (item == NmeaItem::ChecksumError) ++t.checksumErrors;
            if (item == NmeaItem::Fragment) ++t.fragments;
            // None is allowed only once the scanner has taken every byte offered; an unfinished
            // sentence then waits inside the scanner for the next slice.
            if (item == NmeaItem::None) {
                EXPECT_EQ(n, 0u);
            }
        }
    }
    return t;
}

TEST(NmeaScanner, FaultyLogGivesTheSameItemsWhateverTheChunking) {
    const std::string log = faultyLog();
    // Slices of 1, 2, 7 and 64 bytes and the whole log must give the same counts, so no item may
    // depend on where a slice boundary falls.
    for (size_t chunk : {size_t(1), size_t(2), size_t(7), size_t(64), log.size()}) {
        SCOPED_TRACE(chunk);
        const Tally t = scanAll(log, chunk);
        EXPECT_EQ(t.fixes, kFaultyLogFixes);
        EXPECT_EQ(t.sentences, kFaultyLogSentences);
        EXPECT_EQ(t.checksumErrors, kFaultyLogChecksumErrors);
        EXPECT_EQ(t.fragments, kFaultyLogSkipped);
    }
}

TEST(NmeaScanner, LineEndsAndTalkers) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> identifiers;
        int fragments;
    };
    const std::string a = sentence("GPRMC,1,A,4807.038,N,01131.000,E,,,,,");
    const std::string b = sentence("GNGLL,4916.45,N,12311.12,W,225444,A");
    // Each case is fed in slices of 5 bytes. A '$' inside an unfinished sentence starts a new one
    // and leaves the first as one fragment; a one-digit checksum, no checksum, a two-letter
    // address, a 400-character body and leading binary noise each count as one fragment too.
    const std::vector<Case> cases = {
        {"CR LF", a + "\r\n" + b + "\r\n", {"GPRMC", "GNGLL"}, 0},
        {"LF alone", a + "\n" + b + "\n", {"GPRMC", "GNGLL"}, 0},
        {"no line between", a + b + "\n", {"GNGLL"}, 1},
        {"blank lines", "\r\n\n" + a + "\n\n\r\n" + b + "\n", {"GPRMC", "GNGLL"}, 0},
        {"checksum cut off", "$GPRMC,1,A*6\n" + b + "\n", {"GNGLL"}, 1},
        {"no checksum", "$GPRMC,1,A\n" + b + "\n", {"GNGLL"}, 1},
        {"address too short", sentence("GP") + "\n" + b + "\n", {"GNGLL"}, 1},
        {"overlong body", "$GPXXX," + std::string(400, 'x') + "*00\r\n" + b + "\n", {"GNGLL"}, 1},
        {"binary noise", std::string("\x01\xFF\x80garbage", 10) + a + "\n", {"GPRMC"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tally t = scanAll(c.bytes, 5);
        EXPECT_EQ(t.identifiers, c.identifiers);
        EXPECT_EQ(t.fragments, c.fragments);
    }
}

TEST(NmeaReceive, BadChecksumIsCountedAndTheNextSentenceReadInTheSameCall) {
    const std::string bytes = "$GPRMC,1,A*00\r\n" + sentence("GPGLL,4916.45,N,12311.12,W,225444,A") + "\r\n";
    CNmea nmea;
    ASSERT_TRUE(nmea.Attach(std::make_unique<MemoryPort>(bytes), 0, 0));
    CNmeaEvent ev;
    // Receive passes over the bad checksum, counts it and returns 0 with the GLL sentence from the
    // same call.
    EXPECT_EQ(nmea.Receive(ev, nullptr), 0);
    EXPECT_TRUE(ev.Is("GLL"));
    EXPECT_EQ(nmea.ChecksumErrors(), 1);
    // The memory port has no bytes left, so the next Receive returns 1 with status Ended.
    EXPECT_EQ(nmea.Receive(ev, nullptr), 1);
    EXPECT_EQ(nmea.LastStatus(), NmeaStatus::Ended);
}

TEST(NmeaReceive, TraceShowsGoodSentencesAndDumpsBadOnes) {
    const std::string bytes = "$GPRMC,1,A*00\r\n" + sentence("PGRMZ,93,f,3") + "\r\n";
    CNmea nmea;
    ASSERT_TRUE(nmea.Attach(std::make_unique<MemoryPort>(bytes), 0, 0));
    char* text = nullptr;
    size_t size = 0;
    std::FILE* trace = open_memstream(&text, &size);
    CNmeaEvent ev;
    EXPECT_EQ(nmea.Receive(ev, trace), 0);
    std::fclose(trace);
    // A good sentence is traced as its address and data text; the bad one shows the bytes after
    // its address, ",1,A", as hex 2C 31 2C 41.
    EXPECT_EQ(std::string(text, size), "\nNMEA: $GPRMC\tData: 2C 31 2C 41 \nNMEA: $PGRM\tData: Z,93,f,3\r\n");
    std::free(text);
}

TEST(NmeaReceive, TextThatIsNoNmeaIsReportedNotWaitedFor) {
    ScriptedPrompt prompt;
    const std::string noise(CNmea::kNoSentenceLimit + 100, 'U');  // a wrong baud rate looks like this
    CNmea nmea;
    nmea.SetPrompt(&prompt);
    auto port = std::make_unique<FaultPort>(noise + sentence("GPGLL,4916.45,N,12311.12,W,225444,A") + "\n");
    ASSERT_TRUE(nmea.Attach(std::move(port), 0, 0));
    CNmeaEvent ev;
    EXPECT_EQ(nmea.Receive(ev, nullptr), 1);
    EXPECT_EQ(nmea.LastStatus(), NmeaStatus::NotNmea);
    EXPECT_TRUE(prompt.WasShown("Das GPS sendet keine Daten im Format NMEA 0183"));
    // Reading on finds the sentence after the noise.
    EXPECT_EQ(nmea.Receive(ev, nullptr), 0);
    EXPECT_TRUE(ev.Is("GLL"));
}

TEST(NmeaReceive, SilenceEndsAfterSevenTimeOutsWithTheMessage) {
    ScriptedPrompt prompt;
    CNmea nmea;
    nmea.SetPrompt(&prompt);
    // The first time-out, 40 ms, is the input wait; a silent port costs seven such waits, 7 × 40 =
    // 280 ms, so the elapsed time must lie between 270 and 680 ms.
    nmea.SetTimeouts(40, 100, 100);
    auto port = std::make_unique<FaultPort>("");
    port->SetSilentAtEnd(true);
    ASSERT_TRUE(nmea.Attach(std::move(port), 0, 0));
    CNmeaEvent ev;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(nmea.Receive(ev, nullptr), 1);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(nmea.LastStatus(), NmeaStatus::NoData);
    EXPECT_GE(ms.count(), 7 * 40 - 10);
    EXPECT_LT(ms.count(), 7 * 40 + 400);
    EXPECT_TRUE(prompt.WasShown("Das GPS sendet keine Daten im Format NMEA 0183"));
}

// Reads until the input ends; the fixes and the counters.
Tally receiveAll(CNmea& nmea, int maxMs) {
    Tally t;
    CNmeaEvent ev;
    const auto start = std::chrono::steady_clock::now();
    // Stops at the first nonzero return or once maxMs has passed; the counters are then taken from
    // CNmea itself rather than from the loop.
    while (nmea.Receive(ev, nullptr) == 0) {
        if (isFix(ev)) ++t.fixes;
        const auto ms = std::chrono::steady_clock::now() - start;
        if (std::chrono::duration_cast<std::chrono::milliseconds>(ms).count() > maxMs) break;
    }
    t.sentences = static_cast<int>(nmea.Sentences());
    t.checksumErrors = static_cast<int>(nmea.ChecksumErrors());
    t.fragments = static_cast<int>(nmea.Skipped());
    return t;
}

TEST(NmeaReceive, RecordedLogThroughAPseudoTerminalAt4800Baud) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    CNmea nmea(4800, 8, 1.0f, 0, 0);
    ASSERT_TRUE(nmea.OpenPath(pty.SlavePath(), 0, 0)) << nmea.ErrorMessage();
    // The scanner's counts must hold unchanged when the same log arrives through a terminal device
    // at 4800 baud.
    pty.Play(faultyLog(), 4800, true);
    const Tally t = receiveAll(nmea, 20000);
    pty.Join();
    EXPECT_EQ(nmea.LastStatus(), NmeaStatus::Ended);
    EXPECT_EQ(t.fixes, kFaultyLogFixes);
    EXPECT_EQ(t.sentences, kFaultyLogSentences);
    EXPECT_EQ(t.checksumErrors, kFaultyLogChecksumErrors);
    EXPECT_EQ(t.fragments, kFaultyLogSkipped);
}

TEST(NmeaReceive, FaultInjectionNeverHangsLongerThanTheTimeOuts) {
    std::string log;
    // Forty copies of the log hold 40 × 5 = 200 valid positions before any fault.
    for (int i = 0; i < 40; ++i) log += faultyLog();
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        // Three fault rates of 0.002 each, run once for each of seeds 1 to 4.
        auto port = std::make_unique<FaultPort>(log, FaultPort::Rates {0.002, 0.002, 0.002}, seed, 37);
        // Stalls shorter and longer than the input time-out; the port falls
        // silent at the end, so only the time-outs end the reading.
        port->AddStall(log.size() / 4, 150);
        // The 1000 ms stall is longer than seven 100 ms waits, so one Receive in the middle of the
        // log returns with NoData.
        port->AddStall(log.size() / 2, 1000);
        port->SetSilentAtEnd(true);
        FaultPort* faults = port.get();
        CNmea nmea;
        nmea.SetTimeouts(100, 100, 100);
        ASSERT_TRUE(nmea.Attach(std::move(port), 0, 0));
        CNmeaEvent ev;
        int fixes = 0;
        int64_t longest = 0;
        for (;;) {
            const auto start = std::chrono::steady_clock::now();
            const int r = nmea.Receive(ev, nullptr);
            longest = std::max<int64_t>(longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - start)
                                                     .count());
            if (r != 0) {
                // The long stall is reported once as no data; then reading
                // goes on until the silence at the end.
                if (nmea.LastStatus() == NmeaStatus::NoData && !faults->Exhausted()) continue;
                break;
            }
            if (isFix(ev)) ++fixes;
        }
        // One Receive waits at most seven input time-outs, plus scheduling.
        EXPECT_LT(longest, 7 * 100 + 300);
        EXPECT_EQ(nmea.LastStatus(), NmeaStatus::NoData);
        const int faultsPut = faults->Dropped() + faults->Doubled() + faults->Corrupted();
        EXPECT_GT(faultsPut, 0);
        // A fault spoils at most the sentence it falls in (and a dropped line
        // end the next one too); every other fix comes through.
        EXPECT_GE(fixes, 40 * kFaultyLogFixes - 2 * faultsPut);
        EXPECT_LE(fixes, 40 * kFaultyLogFixes + faults->Doubled());
        EXPECT_GT(nmea.ChecksumErrors() + nmea.Skipped(), 40);
    }
}

}  // namespace

namespace {

TEST(NmeaReceive, ANewPortStartsWithoutTheRestOfTheOldInput) {
    CNmea nmea;
    const std::string first = sentence("GPGLL,4916.45,N,12311.12,W,225444,A") + "\r\n$GPRMC,12";
    ASSERT_TRUE(nmea.Attach(std::make_unique<MemoryPort>(first), 0, 0));
    CNmeaEvent ev;
    EXPECT_EQ(nmea.Receive(ev, nullptr), 0);
    // The second line's text alone would complete the cut-off sentence.
    const std::string second = "3519,A*00\r\n" + sentence("PGRMZ,93,f,3") + "\r\n";
    ASSERT_TRUE(nmea.Attach(std::make_unique<MemoryPort>(second), 0, 0));
    EXPECT_EQ(nmea.Receive(ev, nullptr), 0);
    EXPECT_TRUE(ev.Is("GRM"));
    // No checksum error and exactly one skipped piece show that the old remainder was dropped and
    // "3519,A*00" was read as stray text.
    EXPECT_EQ(nmea.ChecksumErrors(), 0);
    EXPECT_EQ(nmea.Skipped(), 1);  // the text before the first "$"
}

}  // namespace

namespace {

// With the time-outs the program runs with: a stall longer than one wait
// costs one failed wait, and a silent line gives up after 5 s.
TEST(NmeaReceive, DefaultTimeOutsBoundAStallAndASilentLine) {
    const std::string line = sentence("GPGLL,4916.45,N,12311.12,W,225444,A") + "\r\n";
    auto port = std::make_unique<FaultPort>(line + line);
    // The 6000 ms stall after the first line is longer than one 5000 ms input wait and shorter
    // than seven of them.
    port->AddStall(line.size(), 6000);
    port->SetSilentAtEnd(true);
    CNmea nmea;
    ASSERT_EQ(nmea.InputTimeoutMs(), 5000);
    ASSERT_TRUE(nmea.Attach(std::move(port), 0, 0));
    CNmeaEvent ev;
    EXPECT_EQ(nmea.Receive(ev, nullptr), 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(nmea.Receive(ev, nullptr), 0);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The second Receive must sit out the stall, at least 5900 ms, and still return the second
    // line, well within seven waits.
    EXPECT_GE(ms, 5900);
    EXPECT_LT(ms, 7000);

    uint8_t byte;
    start = std::chrono::steady_clock::now();
    // ReadTraced returns 1 on a time-out and 0 when all bytes arrive; the silent line ends it
    // after one input wait of about 5 s with SERCOM_TIMEOUT.
    EXPECT_EQ(nmea.ReadTraced(1, &byte, nullptr), 1);
    ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 4900);
    EXPECT_LT(ms, 6000);
    EXPECT_EQ(nmea.GetLastError(), SERCOM_TIMEOUT);
}

}  // namespace
