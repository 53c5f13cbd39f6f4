#pragma once
// One transfer on the chosen port, as the transfer dialogs run it: the link
// of the receiver type on COM1-COM8 (through the port map) or on USB, the
// step engine, and the driver that a dialog's timer polls. Qt-free, so the
// dialogs stay thin and the whole path is testable without widgets.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "gps/garmin_link.h"
#include "gps/garmin_transfer.h"
#include "gps/garmin_transfer_port.h"
#include "gps/gps_types.h"
#include "gps/ser_com.h"

class GpsTransferJob {
public:
    // `port` 1-8 = COM1-COM8, 9 = USB device `usbDevice` of `bus`.
    GpsTransferJob(const CGps& type, int port, int usbDevice, const SerialPortMap& map, UsbBus* bus);
    ~GpsTransferJob();
    GpsTransferJob(const GpsTransferJob&) = delete;
    GpsTransferJob& operator=(const GpsTransferJob&) = delete;

    // The link kind the engine must speak on this port.
    GarminLinkKind LinkKind() const;
    // Opens the port for `engine`; false with a German message when the type
    // exchanges nothing with Garmin transfers, the port is not assigned, is
    // missing or busy.
    bool Open(std::unique_ptr<GarminTransfer> engine, std::string& error);
    // The same for a Magellan or a GPS 100 (IsOldGpsType): the protocol
    // object at the type's line settings on COM1-COM8; `upload` when the
    // engine sends a route.
    bool OpenOld(std::unique_ptr<TransferEngine> engine, bool upload, std::string& error);
    // The trace file of the exchange (not owned; none by default), handed
    // to the link once the port is open.
    void SetTraceFile(std::FILE* trace) { trace_ = trace; }
    // Sends the first request; actions go to `onAction`.
    void Start(std::function<void(const TransferAction&)> onAction);
    // Takes what has arrived (see TransferDriver::Poll); true once ended.
    bool Poll(int waitMs);
    GarminTransfer& Engine() { return *engine_; }
    // The engine of either kind of receiver.
    TransferEngine& AnyEngine() { return engine_ ? static_cast<TransferEngine&>(*engine_) : *oldEngine_; }
    bool Succeeded() const { return driver_ && driver_->Succeeded(); }
    // Closes the port (also done by the destructor).
    void Close();

private:
    CGps type_;
    int port_, usbDevice_;
    SerialPortMap map_;
    UsbBus* bus_;
    std::FILE* trace_ = nullptr;
    std::unique_ptr<CProtGarminLink1> link1_;
    std::unique_ptr<CProtGarminLink1Usb> usb_;
    std::unique_ptr<CProtGarminLink2> link2_;
    std::unique_ptr<TransferPort> transferPort_;
    std::unique_ptr<GarminTransfer> engine_;
    std::unique_ptr<CSerCom> oldPort_;
    std::unique_ptr<TransferEngine> oldEngine_;
    bool oldUpload_ = false;
    std::unique_ptr<TransferDriver> driver_;
};
