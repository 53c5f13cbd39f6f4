#pragma once
// A Garmin USB bus and receiver in memory: it lists the devices it is given,
// answers Open as told (no permission, busy), records every bulk-out
// transfer and serves queued interrupt and bulk packets; an empty queue
// times out after no wait at all.

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "gps/usb_transport.h"

class FakeUsbTransport final : public UsbTransport {
public:
    explicit FakeUsbTransport(int packetSize) : packetSize_(packetSize) {}

    int PacketSize() override { return packetSize_; }
    UsbStatus Write(const uint8_t* data, size_t n, size_t& written, int) override;
    UsbStatus ReadInterrupt(uint8_t* buffer, size_t size, size_t& received, int) override;
    UsbStatus ReadBulk(uint8_t* buffer, size_t size, size_t& received, int) override;
    std::string LastErrorText() const override { return "Eingabe-/Ausgabefehler"; }

    // Shared with the test through the bus.
    struct State {
        std::mutex mutex;
        std::vector<std::vector<uint8_t>> writes;  // every bulk-out transfer, zero-length ones too
        std::deque<std::vector<uint8_t>> interrupt, bulk;
        UsbStatus writeStatus = UsbStatus::Ok;
        bool failReads = false;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

private:
    UsbStatus Take(std::deque<std::vector<uint8_t>>& queue, uint8_t* buffer, size_t size, size_t& received);
    int packetSize_;
};

class FakeUsbBus final : public UsbBus {
public:
    std::vector<CUsbDevice> devices;
    UsbStatus openStatus = UsbStatus::Ok;
    int packetSize = 64;
    // The state of the transport last opened (kept after it is closed).
    std::shared_ptr<FakeUsbTransport::State> state = std::make_shared<FakeUsbTransport::State>();
    int opened = 0;

    std::vector<CUsbDevice> Enumerate() override { return devices; }
    std::unique_ptr<UsbTransport> Open(const CUsbDevice& device, UsbStatus& status, std::string& errorText) override;
};
