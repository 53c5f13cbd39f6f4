// The NMEA reader on arbitrary bytes from a receiver: the first byte picks
// the size of the pieces the port delivers, the rest is the line. Every
// sentence found goes through every field reader.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "gps/nmea.h"
#include "gps/nmea_altitude.h"
#include "platform/memory_port.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t chunk = 1 + data[0] % 97;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    CNmea nmea;
    nmea.SetTimeouts(0, 0, 0);
    nmea.Attach(std::make_unique<MemoryPort>(input, chunk), 0, 0);
    CNmeaEvent ev;
    CNmeaAltitude altitude;
    long received = 0;
    for (;;) {
        if (nmea.Receive(ev, nullptr) != 0) {
            if (nmea.LastStatus() == NmeaStatus::NotNmea) continue;  // reading goes on after the report
            break;
        }
        ++received;
        if (ev.Body().size() > CNmeaEvent::kMaxBody || ev.m_szBody[ev.Body().size()] != 0) std::abort();
        NmeaRmc rmc;
        NmeaGll gll;
        NmeaRmb rmb;
        NmeaPgrmz z;
        NmeaGga gga;
        ReadRMC(ev, rmc);
        ReadGLL(ev, gll);
        ReadRMB(ev, rmb);
        ReadPGRMZ(ev, z);
        ReadGGA(ev, gga);
        altitude.Take(ev);
        (void)altitude.In(1);
    }
    if (nmea.Sentences() != received) std::abort();
    return 0;
}
