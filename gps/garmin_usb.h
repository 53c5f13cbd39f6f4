#pragma once
// Garmin receivers on USB through libusb-1.0: found by Garmin's vendor id,
// opened for this process alone (the kernel's garmin_gps driver is detached
// while Navora holds the receiver and attached again when it lets go).

#include <memory>

#include "gps/usb_transport.h"

constexpr uint16_t kGarminVendorId = 0x091E;

// The system's USB bus; null when libusb cannot start (no USB at all).
std::unique_ptr<UsbBus> MakeLibusbBus();
