// Garmin packets from a receiver: the first byte picks the size of the
// pieces the port delivers, the rest is the serial line. Every packet the
// link reads goes through the product, protocol-array and record readers;
// the same bytes are also read as one USB packet.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "gps/garmin_link.h"
#include "platform/memory_port.h"

namespace {

void readRecords(const CGarminLink1Event& ev) {
    const uint8_t* d = ev.m_data.data();
    const size_t n = ev.m_data.size();
    if (n != ev.m_nDataSize) std::abort();
    CGarminCapabilities caps;
    caps.DecodeProductData(d, n);
    std::string trace;
    caps.DecodeProtocolArray(d, n, &trace);
    caps.SetCapabilitiesForProduct();
    GarminWaypoint w;
    for (uint16_t rec : {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 150, 151, 152, 154, 155})
        DecodeWaypoint(rec, d, n, w);
    GarminTrackDecoder dec;
    GarminTrackPoint p;
    for (uint16_t rec : {300, 301, 302, 303, 304}) dec.Decode(rec, d, n, p, &trace);
    GarminTrackHeader h;
    for (uint16_t rec : {310, 311, 312}) GarminTrackDecoder::DecodeHeader(rec, d, n, h, &trace);
    int number = 0;
    std::string name;
    for (uint16_t rec : {200, 201, 202}) DecodeRouteHeader(rec, d, n, number, name);
    DecodeRecordCount(d, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t chunk = 1 + data[0] % 61;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    CProtGarminLink1 link;
    link.SetTimeouts(20, 20, 20);
    link.Attach(std::make_unique<MemoryPort>(input, chunk), 4096, 4096);
    CGarminLink1Event ev;
    while (link.ReceivePacket(ev)) {
        if (!ev.IsSound()) std::abort();  // unsound packets are answered with a NAK, never handed on
        readRecords(ev);
    }
    UsbPacketHeader header;
    if (ParseUsbHeader(data + 1, size - 1, header) && header.size <= kUsbMaxDataSize) {
        CGarminLink1Event usb;
        usb.m_nPid = header.id;
        const size_t avail = size - 1 - kUsbHeaderSize;
        usb.m_data.assign(data + 1 + kUsbHeaderSize, data + 1 + kUsbHeaderSize + std::min<size_t>(avail, header.size));
        usb.m_nDataSize = static_cast<uint32_t>(usb.m_data.size());
        readRecords(usb);
    }
    return 0;
}
