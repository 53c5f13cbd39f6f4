/*
 * Owns everything one transfer needs and wires it together. Open picks the Garmin link object for
 * the port and protocol, and OpenOld picks the serial object for a Magellan or GPS 100; each wraps
 * it in a TransferPort. Start hands the trace file to whichever link is open and builds the
 * TransferDriver over the engine and that port. Poll then drives the driver until it reports the
 * end, and Close closes every link that was opened. Start depends on a transfer port from a
 * successful open.
 */
#include "gpsxfer/transfer_job.h"

#include "gps/garmin100.h"
#include "gps/old_gps_transfer.h"
#include "platform/numtext.h"

GpsTransferJob::GpsTransferJob(const CGps& type, int port, int usbDevice, const SerialPortMap& map, UsbBus* bus)
    : type_(type), port_(port), usbDevice_(usbDevice), map_(map), bus_(bus) {}

GpsTransferJob::~GpsTransferJob() { Close(); }

GarminLinkKind GpsTransferJob::LinkKind() const {
    // Port 9 is USB link 1 whatever the protocol; on serial ports, the L002 protocol selects link
    // 2.
    if (port_ == 9) return GarminLinkKind::Link1Usb;
    return type_.m_nProtocol == GPS_PROTOCOL_GARMIN_L002 ? GarminLinkKind::Link2Serial : GarminLinkKind::Link1Serial;
}

bool GpsTransferJob::Open(std::unique_ptr<GarminTransfer> engine, std::string& error) {
    // Non-Garmin types fail before anything is opened, and the engine passed in is destroyed on
    // return.
    if (!type_.IsGarmin()) {
        error = type_.m_nType == GPS_TYPE_NMEA
                    ? "Ein NMEA-0183-Empfänger sendet nur Positionen; Routen, Aufzeichnungen und Wegpunkte tauscht "
                      "Navora nur mit Garmin-Geräten aus."
                    : strFormat("Der Empfängertyp »%s« spricht kein Garmin-Protokoll; seine Übertragungen "
                                "laufen über sein eigenes Protokoll.",
                                type_.m_strName.c_str());
        return false;
    }
    engine_ = std::move(engine);
    if (port_ == 9) {
        if (type_.m_nType != GPS_TYPE_GARMIN_PORTABLE) {
            error = "Am USB gibt es nur Garmin-Geräte der Art »Garmin Portable«.";
            return false;
        }
        usb_ = std::make_unique<CProtGarminLink1Usb>();
        usb_->SetUsbBus(bus_);
        // A missing bus fails like an absent device. OpenUSB returns 1 on success, and the link's
        // own message is preferred when there is one.
        if (!bus_ || usb_->OpenUSB(usbDevice_, 256, 256) != 1) {
            error = bus_ && !usb_->ErrorMessage().empty() ? usb_->ErrorMessage()
                                                         : "Es ist kein Garmin-Gerät am USB angeschlossen.";
            // The USB link is dropped on failure, so Close does not touch it.
            usb_.reset();
            return false;
        }
        // The transfer port gets the opened link together with the engine's UsbLastPid value.
        transferPort_ = std::make_unique<GarminUsbTransferPort>(*usb_, engine_->UsbLastPid());
    } else {
        // One generic lambda serves both serial link classes and writes the message into `error`
        // itself.
        auto open = [&](auto& link) {
            link->SetPortMap(map_);
            if (link->Open(static_cast<int16_t>(port_), 256, 256) == 1) return true;
            error = link->ErrorMessage().empty() ? strFormat("COM%d lässt sich nicht öffnen.", port_)
                                                 : link->ErrorMessage();
            return false;
        };
        if (type_.m_nProtocol == GPS_PROTOCOL_GARMIN_L002) {
            link2_ = std::make_unique<CProtGarminLink2>();
            if (!open(link2_)) return false;
            transferPort_ = std::make_unique<GarminLink2TransferPort>(*link2_);
        } else {
            link1_ = std::make_unique<CProtGarminLink1>();
            if (!open(link1_)) return false;
            transferPort_ = std::make_unique<GarminLink1TransferPort>(*link1_);
        }
    }
    return true;
}

bool GpsTransferJob::OpenOld(std::unique_ptr<TransferEngine> engine, bool upload, std::string& error) {
    if (!IsOldGpsType(type_) || !engine) {
        error = strFormat("Diese Übertragung gibt es mit dem Empfängertyp »%s« nicht.", type_.m_strName.c_str());
        return false;
    }
    if (port_ == 9) {
        error = strFormat("Der Empfängertyp »%s« wird an einer seriellen Schnittstelle (COM1 bis COM8) "
                          "angeschlossen, nicht am USB.",
                          type_.m_strName.c_str());
        return false;
    }
    oldEngine_ = std::move(engine);
    const OldGpsSetup setup = OldGpsSetupFor(type_);
    // The port and its transfer port are built without a trace here; Start rebuilds the transfer
    // port once the trace file is known.
    oldPort_ = MakeOldGpsPort(setup, nullptr);
    oldPort_->SetPortMap(map_);
    if (oldPort_->Open(static_cast<int16_t>(port_), 2048, 256) != 1) {
        error = oldPort_->ErrorMessage().empty() ? strFormat("COM%d lässt sich nicht öffnen.", port_)
                                                 : oldPort_->ErrorMessage();
        oldPort_.reset();
        return false;
    }
    // Kept so that Start can rebuild the transfer port for the same direction.
    oldUpload_ = upload;
    transferPort_ = MakeOldGpsTransferPort(*oldPort_, setup, upload, nullptr);
    return true;
}

void GpsTransferJob::Start(std::function<void(const TransferAction&)> onAction) {
    if (link1_) link1_->SetTraceFile(trace_);
    if (link2_) link2_->SetTraceFile(trace_);
    if (usb_) usb_->SetTraceFile(trace_);
    if (oldPort_) {
        // The older receivers' port adapters write the trace themselves.
        const OldGpsSetup setup = OldGpsSetupFor(type_);
        // For Magellan setups, the port object itself is not given the trace; only the rebuilt
        // transfer port gets it.
        if (!setup.magellan) static_cast<CGarmin&>(*oldPort_).SetTraceFile(trace_);
        transferPort_ = MakeOldGpsTransferPort(*oldPort_, setup, oldUpload_, trace_);
    }
    // The driver refers to the engine and transfer port owned here; driver_ is declared last, so
    // it is destroyed before them.
    driver_ = std::make_unique<TransferDriver>(AnyEngine(), *transferPort_, std::move(onAction));
    driver_->Start();
}

// A job that was never started reports itself ended.
bool GpsTransferJob::Poll(int waitMs) { return !driver_ || driver_->Poll(waitMs); }

void GpsTransferJob::Close() {
    // The USB transfer port is closed before the USB link beneath it.
    if (auto* usbPort = dynamic_cast<GarminUsbTransferPort*>(transferPort_.get())) usbPort->Close();
    if (usb_) usb_->Close();
    if (link1_) link1_->Close();
    if (link2_) link2_->Close();
    if (oldPort_) oldPort_->Close();
}
