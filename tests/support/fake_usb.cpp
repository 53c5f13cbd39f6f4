/*
 * Stands in for a USB bus and transport in tests, with no real device. The bus lists the devices
 * it was given, and Open fails with openStatus, or with NotFound for an unlisted path. Each opened
 * transport gets the bus's state, so a test fills the queues and reads the writes through the bus,
 * even after the transport is gone. Reads take one queued packet per call and ignore time-outs.
 */
#include "fake_usb.h"

#include <algorithm>
#include <cstring>

UsbStatus FakeUsbTransport::Write(const uint8_t* data, size_t n, size_t& written, int) {
    std::lock_guard<std::mutex> lock(state->mutex);
    written = 0;
    // On a set failure nothing is recorded and written stays 0.
    if (state->writeStatus != UsbStatus::Ok) return state->writeStatus;
    state->writes.emplace_back(data, data + n);
    written = n;
    return UsbStatus::Ok;
}

UsbStatus FakeUsbTransport::Take(std::deque<std::vector<uint8_t>>& queue, uint8_t* buffer, size_t size,
                                 size_t& received) {
    std::lock_guard<std::mutex> lock(state->mutex);
    received = 0;
    if (state->failReads) return UsbStatus::Failed;
    if (queue.empty()) return UsbStatus::TimedOut;
    const auto packet = std::move(queue.front());
    queue.pop_front();
    // A packet longer than the buffer is cut, and the rest is lost rather than kept for the next
    // read.
    received = std::min(size, packet.size());
    if (received) std::memcpy(buffer, packet.data(), received);
    return UsbStatus::Ok;
}

UsbStatus FakeUsbTransport::ReadInterrupt(uint8_t* buffer, size_t size, size_t& received, int) {
    return Take(state->interrupt, buffer, size, received);
}

UsbStatus FakeUsbTransport::ReadBulk(uint8_t* buffer, size_t size, size_t& received, int) {
    return Take(state->bulk, buffer, size, received);
}

std::unique_ptr<UsbTransport> FakeUsbBus::Open(const CUsbDevice& device, UsbStatus& status, std::string& errorText) {
    status = openStatus;
    errorText = status == UsbStatus::Ok ? "" : "Zugriff verweigert";
    if (status != UsbStatus::Ok) return nullptr;
    bool known = false;
    for (const auto& d : devices) known = known || d.path == device.path;
    if (!known) {
        status = UsbStatus::NotFound;
        return nullptr;
    }
    auto t = std::make_unique<FakeUsbTransport>(packetSize);
    t->state = state;
    ++opened;
    return t;
}
