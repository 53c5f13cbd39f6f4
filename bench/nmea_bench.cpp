// NMEA throughput: a recorded receiver log (RMC, GGA, GSA, GSV and PGRMZ, one
// fix a second) already in memory, read sentence by sentence through CNmea
// with the position and altitude readers, and through the scanner alone.
// As a reference, gpsbabel reads the same log from a file (when installed).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gps/nmea.h"
#include "gps/nmea_altitude.h"
#include "platform/memory_port.h"
#include "platform/numtext.h"

namespace {

// Frames one sentence body as "$body*XX" plus CR LF, where XX is NmeaChecksum of the body in two
// uppercase hex digits.
std::string withChecksum(const std::string& text) {
    return "$" + text + strFormat("*%02X\r\n", NmeaChecksum(text));
}

// Whole degrees zero-padded to degreeDigits, then minutes as %07.4f, then the hemisphere letter.
// For example, 8.4 with three digits gives "00824.0000,E", and 49.5 with two gives "4930.0000,N".
std::string coordinate(double value, int degreeDigits, char positive, char negative) {
    const double a = std::fabs(value);
    const int d = static_cast<int>(a);
    return strFormat("%0*d%07.4f,%c", degreeDigits, d, (a - d) * 60.0, value < 0 ? negative : positive);
}

// About 7.8 MB: a flight of 30,000 seconds.
const std::string& recordedLog() {
    // Built once on first use by the lambda and kept for every benchmark. Each second adds RMC,
    // GGA, GSA and PGRMZ; every fifth second also adds three GSV sentences.
    static const std::string log = [] {
        std::string out;
        double lat = 49.5, lon = 8.4;
        for (int t = 0; t < 30000; ++t) {
            // The latitude wanders on a sine while the longitude grows steadily, 0.0006 degrees a
            // second, so the position never repeats.
            lat += 0.0004 * std::sin(t / 500.0);
            lon += 0.0006;
            // Hours start at 8 and reach 16 at t = 29999.
            const int h = 8 + t / 3600, m = t / 60 % 60, s = t % 60;
            const std::string time = strFormat("%02d%02d%02d.00", h, m, s);
            const std::string pos = coordinate(lat, 2, 'N', 'S') + "," + coordinate(lon, 3, 'E', 'W');
            out += withChecksum("GPRMC," + time + ",A," + pos + strFormat(",%.1f,%.1f,130526,1.2,E", 105.0 + t % 7,
                                                                         87.0 + t % 5));
            out += withChecksum("GPGGA," + time + "," + pos + strFormat(",1,09,0.9,%.1f,M,47.0,M,,", 900.0 + t % 300));
            out += withChecksum("GPGSA,A,3,04,05,09,12,17,24,25,29,31,,,,1.8,0.9,1.5");
            if (s % 5 == 0) {
                out += withChecksum("GPGSV,3,1,11,04,45,123,42,05,10,210,35,09,67,050,44,12,22,310,38");
                out += withChecksum("GPGSV,3,2,11,17,33,180,40,24,05,030,30,25,55,270,43,29,12,090,36");
                out += withChecksum("GPGSV,3,3,11,31,70,140,45,02,03,350,,06,08,015,");
            }
            out += withChecksum(strFormat("PGRMZ,%d,f,3", 2950 + t % 900));
        }
        return out;
    }();
    return log;
}

// A fresh CNmea reads the whole log from memory in each iteration. The loop runs while Receive
// returns 0. RMC sentences count a fix only when their position is valid, and every other sentence
// is offered to the altitude reader.
void BM_NmeaReceive(benchmark::State& state) {
    const std::string& log = recordedLog();
    long fixes = 0;
    for (auto _ : state) {
        CNmea nmea;
        nmea.Attach(std::make_unique<MemoryPort>(log, 64 * 1024), 0, 0);
        CNmeaEvent ev;
        CNmeaAltitude altitude;
        NmeaRmc rmc;
        while (nmea.Receive(ev, nullptr) == 0) {
            if (ev.Is("RMC")) {
                ReadRMC(ev, rmc);
                fixes += rmc.bPositionValid;
            } else {
                altitude.Take(ev);
            }
        }
        benchmark::DoNotOptimize(altitude.In(1));
    }
    benchmark::DoNotOptimize(fixes);
    // Throughput is the whole log per iteration, so the reported rate is in bytes of NMEA text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}
BENCHMARK(BM_NmeaReceive)->Unit(benchmark::kMillisecond);

// The scanner alone: Scan returns how many bytes it used, and the pointer and remaining count move
// on by that much until the log is used up; only items that are whole sentences are counted.
void BM_NmeaScanner(benchmark::State& state) {
    const std::string& log = recordedLog();
    long sentences = 0;
    for (auto _ : state) {
        NmeaScanner scanner;
        CNmeaEvent ev;
        const auto* p = reinterpret_cast<const uint8_t*>(log.data());
        size_t n = log.size();
        while (n > 0) {
            NmeaItem item;
            const size_t used = scanner.Scan(p, n, item, ev);
            p += used;
            n -= used;
            sentences += item == NmeaItem::Sentence;
        }
    }
    benchmark::DoNotOptimize(sentences);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}
BENCHMARK(BM_NmeaScanner)->Unit(benchmark::kMillisecond);

// The same log through gpsbabel, from a file (its start-up included).
void BM_GpsbabelReference(benchmark::State& state) {
    // A non-zero status from the shell lookup means gpsbabel is not on the PATH, and the benchmark
    // is skipped.
    if (std::system("command -v gpsbabel >/dev/null 2>&1") != 0) {
        state.SkipWithError("gpsbabel is not installed (scripts/bench_nmea.sh installs it)");
        return;
    }
    // The process id in the file name keeps runs that happen at the same time from sharing one
    // temporary file.
    const std::string path = "/tmp/navora-bench-nmea-" + std::to_string(getpid()) + ".nmea";
    std::ofstream(path, std::ios::binary) << recordedLog();
    const std::string command = "gpsbabel -t -i nmea -f " + path + " -o unicsv -F /dev/null";
    // Each iteration starts a whole gpsbabel process, so the time includes its start-up and the
    // file read; the output is thrown away.
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("gpsbabel failed");
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(recordedLog().size()));
}
// The work happens in a child process, whose CPU time is not counted in the benchmark's own, so
// real time is used.
BENCHMARK(BM_GpsbabelReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
