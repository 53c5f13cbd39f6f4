/*
 * Implements the USB bus and transport interfaces on libusb-1.0. `LibusbBus` owns the libusb
 * context: it lists devices with Garmin's vendor id and opens one by a "usb:bus:address" path
 * built the same way in both places. Opening claims interface 0 and finds its bulk-in, bulk-out
 * and interrupt-in endpoints. The resulting `LibusbTransport` owns the device handle and routes
 * every read and write through one helper that records the last libusb result for `LastErrorText`.
 */
#include "gps/garmin_usb.h"

#include <libusb.h>

#include "platform/numtext.h"

namespace {

// Both a vanished device and a device that cannot be found count as NotFound. Every code not
// listed becomes Failed.
UsbStatus statusOf(int r) {
    switch (r) {
        case LIBUSB_SUCCESS: return UsbStatus::Ok;
        case LIBUSB_ERROR_TIMEOUT: return UsbStatus::TimedOut;
        case LIBUSB_ERROR_ACCESS: return UsbStatus::NoPermission;
        case LIBUSB_ERROR_BUSY: return UsbStatus::Busy;
        case LIBUSB_ERROR_NO_DEVICE:
        case LIBUSB_ERROR_NOT_FOUND: return UsbStatus::NotFound;
        default: return UsbStatus::Failed;
    }
}

class LibusbTransport final : public UsbTransport {
public:
    LibusbTransport(libusb_device_handle* handle, uint8_t bulkIn, uint8_t bulkOut, uint8_t interruptIn,
                    int packetSize)
        : handle_(handle), bulkIn_(bulkIn), bulkOut_(bulkOut), interruptIn_(interruptIn), packetSize_(packetSize) {}
    // Releasing the interface before closing matters: with auto detach on, the kernel driver is
    // attached again once the interface is let go.
    ~LibusbTransport() override {
        libusb_release_interface(handle_, 0);
        libusb_close(handle_);  // the kernel driver comes back (auto detach)
    }

    int PacketSize() override { return packetSize_; }
    UsbStatus Write(const uint8_t* data, size_t n, size_t& written, int timeoutMs) override {
        // libusb takes a non-const buffer for both directions. A bulk-out transfer only reads it.
        return Transfer(libusb_bulk_transfer, bulkOut_, const_cast<uint8_t*>(data), n, written, timeoutMs);
    }
    UsbStatus ReadInterrupt(uint8_t* buffer, size_t size, size_t& received, int timeoutMs) override {
        return Transfer(libusb_interrupt_transfer, interruptIn_, buffer, size, received, timeoutMs);
    }
    UsbStatus ReadBulk(uint8_t* buffer, size_t size, size_t& received, int timeoutMs) override {
        return Transfer(libusb_bulk_transfer, bulkIn_, buffer, size, received, timeoutMs);
    }
    std::string LastErrorText() const override { return libusb_strerror(static_cast<libusb_error>(last_)); }

private:
    using TransferFn = int (*)(libusb_device_handle*, unsigned char, unsigned char*, int, int*, unsigned int);
    UsbStatus Transfer(TransferFn fn, uint8_t endpoint, uint8_t* data, size_t n, size_t& done, int timeoutMs) {
        int count = 0;
        last_ = fn(handle_, endpoint, data, static_cast<int>(n), &count, static_cast<unsigned>(timeoutMs));
        // libusb can report a partial count even on a time-out, so `done` is set whatever the
        // status. A negative count is clamped to 0.
        done = count > 0 ? static_cast<size_t>(count) : 0;
        return statusOf(last_);
    }

    libusb_device_handle* handle_;
    uint8_t bulkIn_, bulkOut_, interruptIn_;
    int packetSize_;
    int last_ = 0;
};

class LibusbBus final : public UsbBus {
public:
    explicit LibusbBus(libusb_context* ctx) : ctx_(ctx) {}
    ~LibusbBus() override { libusb_exit(ctx_); }

    // Only devices whose descriptor can be read and whose vendor is Garmin are listed. The label
    // shows the product id in hex, with bus and address. The path, for example "usb:1:5" for bus
    // 1, address 5, is the key `Open` matches later.
    std::vector<CUsbDevice> Enumerate() override {
        std::vector<CUsbDevice> out;
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(ctx_, &list);
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device_descriptor d {};
            if (libusb_get_device_descriptor(list[i], &d) != 0 || d.idVendor != kGarminVendorId) continue;
            const int bus = libusb_get_bus_number(list[i]);
            const int address = libusb_get_device_address(list[i]);
            out.push_back({strFormat("Garmin-GPS %04X (Bus %d, Gerät %d)", d.idProduct, bus, address),
                           strFormat("usb:%d:%d", bus, address)});
        }
        // If listing fails, the count is negative, the loop does not run and the list stays null,
        // so the result is empty.
        if (list) libusb_free_device_list(list, 1);
        return out;
    }

    // The status and text start as NotFound. They remain so when no device has the path any more,
    // for example after it was unplugged, which can also give it a new address.
    std::unique_ptr<UsbTransport> Open(const CUsbDevice& device, UsbStatus& status, std::string& errorText) override {
        status = UsbStatus::NotFound;
        errorText = libusb_strerror(LIBUSB_ERROR_NOT_FOUND);
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(ctx_, &list);
        std::unique_ptr<UsbTransport> result;
        for (ssize_t i = 0; i < count && !result; ++i) {
            const std::string path =
                strFormat("usb:%d:%d", libusb_get_bus_number(list[i]), libusb_get_device_address(list[i]));
            if (path == device.path) result = OpenDevice(list[i], status, errorText);
        }
        // The list is freed with its references dropped. An opened handle keeps its own reference
        // to the device.
        if (list) libusb_free_device_list(list, 1);
        return result;
    }

private:
    static std::unique_ptr<UsbTransport> OpenDevice(libusb_device* dev, UsbStatus& status, std::string& errorText) {
        libusb_device_handle* handle = nullptr;
        int r = libusb_open(dev, &handle);
        if (r != 0) {
            status = statusOf(r);
            errorText = libusb_strerror(static_cast<libusb_error>(r));
            return nullptr;
        }
        // With auto detach, claiming detaches the kernel driver from interface 0, and releasing
        // the interface reattaches it.
        libusb_set_auto_detach_kernel_driver(handle, 1);
        r = libusb_claim_interface(handle, 0);
        if (r != 0) {
            status = statusOf(r);
            errorText = libusb_strerror(static_cast<libusb_error>(r));
            libusb_close(handle);
            return nullptr;
        }
        uint8_t bulkIn = 0, bulkOut = 0, interruptIn = 0;
        int packetSize = 0;
        libusb_config_descriptor* config = nullptr;
        // Only the first alternate setting of the first interface is searched. If several
        // endpoints of a kind exist, the last one wins. The packet size comes from the bulk-out
        // endpoint.
        if (libusb_get_active_config_descriptor(dev, &config) == 0 && config->bNumInterfaces > 0 &&
            config->interface[0].num_altsetting > 0) {
            const libusb_interface_descriptor& in = config->interface[0].altsetting[0];
            for (int e = 0; e < in.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& ep = in.endpoint[e];
                const int type = ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
                const bool input = (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0;
                if (type == LIBUSB_TRANSFER_TYPE_BULK && input) bulkIn = ep.bEndpointAddress;
                if (type == LIBUSB_TRANSFER_TYPE_BULK && !input) {
                    bulkOut = ep.bEndpointAddress;
                    packetSize = ep.wMaxPacketSize;
                }
                if (type == LIBUSB_TRANSFER_TYPE_INTERRUPT && input) interruptIn = ep.bEndpointAddress;
            }
        }
        if (config) libusb_free_config_descriptor(config);
        // All three endpoints are required. A failed configuration lookup leaves them 0 and ends
        // here too. The claimed interface is released before the handle is closed.
        if (!bulkIn || !bulkOut || !interruptIn) {
            status = UsbStatus::Failed;
            errorText = "Das Gerät hat nicht die Anschlüsse eines Garmin-GPS.";
            libusb_release_interface(handle, 0);
            libusb_close(handle);
            return nullptr;
        }
        status = UsbStatus::Ok;
        errorText.clear();
        return std::make_unique<LibusbTransport>(handle, bulkIn, bulkOut, interruptIn, packetSize);
    }

    libusb_context* ctx_;
};

}  // namespace

// Returns null when the context cannot be created. Otherwise the bus owns the context and ends it
// in its destructor.
std::unique_ptr<UsbBus> MakeLibusbBus() {
    libusb_context* ctx = nullptr;
    if (libusb_init(&ctx) != 0) return nullptr;
    return std::make_unique<LibusbBus>(ctx);
}
