#pragma once
// The Garmin USB receiver behind an interface: the bus lists and opens the
// receivers, a transport talks to one of them. libusb implements it
// (garmin_usb.h); tests hand in a fake with the same behaviour.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One Garmin USB receiver found on the bus.
struct CUsbDevice {
    std::string description;  // shown in the port dialog ("Garmin GPS 60 (Bus 1, Gerät 4)")
    std::string path;         // what the bus opens it by ("usb:1:4")
};

// The receivers of one enumeration, in the order found.
class CUsbDeviceList {
public:
    CUsbDeviceList() = default;
    explicit CUsbDeviceList(std::vector<CUsbDevice> devices) : devices_(std::move(devices)) {}
    int GetCount() const { return static_cast<int>(devices_.size()); }
    const CUsbDevice* Get(int index) const {
        return index >= 0 && index < GetCount() ? &devices_[static_cast<size_t>(index)] : nullptr;
    }
    const std::vector<CUsbDevice>& Devices() const { return devices_; }

private:
    std::vector<CUsbDevice> devices_;
};

enum class UsbStatus {
    Ok,
    TimedOut,
    Failed,        // the request failed (device gone, pipe error)
    NotFound,      // no such device
    NoPermission,  // the desktop user may not open the device
    Busy,          // another program holds the receiver
};

class UsbTransport {
public:
    virtual ~UsbTransport() = default;
    // The largest transfer unit of the bulk-out pipe; 0 while not known.
    virtual int PacketSize() = 0;
    // One bulk-out transfer of `n` bytes (n = 0 sends a zero-length packet).
    virtual UsbStatus Write(const uint8_t* data, size_t n, size_t& written, int timeoutMs) = 0;
    // One packet from the interrupt-in pipe, or one transfer from bulk-in.
    virtual UsbStatus ReadInterrupt(uint8_t* buffer, size_t size, size_t& received, int timeoutMs) = 0;
    virtual UsbStatus ReadBulk(uint8_t* buffer, size_t size, size_t& received, int timeoutMs) = 0;
    // The system's text for the last failure.
    virtual std::string LastErrorText() const = 0;
};

class UsbBus {
public:
    virtual ~UsbBus() = default;
    // The Garmin receivers present now (vendor id 0x091E).
    virtual std::vector<CUsbDevice> Enumerate() = 0;
    // Opens a receiver for this process alone; null with the status and the
    // system's text when that fails.
    virtual std::unique_ptr<UsbTransport> Open(const CUsbDevice& device, UsbStatus& status,
                                               std::string& errorText) = 0;
};
