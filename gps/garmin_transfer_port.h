#pragma once
// The Garmin links as transfer ports: a step engine's packets go out through
// the link's framing, and the link's packets come back to it. On a serial
// line a damaged packet has already been answered with a NAK by the link and
// is reported as a line error. On USB the read thread queues the packets and
// posts to a poster that Receive runs, so the engine sees them on the
// calling thread.

#include <deque>
#include <memory>
#include <string>

#include "gps/garmin_link.h"
#include "gps/transfer_engine.h"
#include "platform/gui_post.h"

template <class Link, class Event>
class GarminSerialTransferPort final : public TransferPort {
public:
    explicit GarminSerialTransferPort(Link& link) : link_(link), bad_(link.BadPackets()) {}

    bool Send(const TransferAction& a, std::string& error) override {
        if (a.kind != TransferAction::Kind::Send) {
            error = "Diese Schnittstelle kennt nur Garmin-Pakete.";
            return false;
        }
        int ok = 0;
        if (a.id == Pid_Ack_Byte && !a.data.empty())
            ok = link_.SendAck(a.data[0]);
        else
            ok = link_.SendPacket(a.id, a.data.data(), a.data.size());
        if (!ok) error = link_.ErrorMessage();
        return ok != 0;
    }

    Received Receive(GpsPacket& packet, int timeoutMs, std::string&) override {
        link_.SetTimeouts(timeoutMs, 10000, 3000);
        Event ev;
        const bool got = link_.ReceivePacket(ev);
        if (link_.BadPackets() > bad_) {
            ++bad_;
            pendingGood_ = got;
            if (got) kept_ = {ev.m_nPid, std::move(ev.m_data)};
            return Received::LineError;
        }
        if (pendingGood_) {
            pendingGood_ = false;
            packet = std::move(kept_);
            return Received::Packet;
        }
        if (!got) return Received::TimedOut;
        packet.id = ev.m_nPid;
        packet.data = std::move(ev.m_data);
        return Received::Packet;
    }

private:
    Link& link_;
    int bad_;
    bool pendingGood_ = false;
    GpsPacket kept_;
};

using GarminLink1TransferPort = GarminSerialTransferPort<CProtGarminLink1, CGarminLink1Event>;
using GarminLink2TransferPort = GarminSerialTransferPort<CProtGarminLink2, CGarminLink2Event>;

// L001 over USB. The session is started by the engine's first packet
// (Pid_Start_Session); its answer is read directly, then the read thread
// takes over until `lastPid`.
class GarminUsbTransferPort final : public TransferPort {
public:
    GarminUsbTransferPort(CProtGarminLink1Usb& link, uint16_t lastPid);
    ~GarminUsbTransferPort() override;
    bool Send(const TransferAction& a, std::string& error) override;
    Received Receive(GpsPacket& packet, int timeoutMs, std::string& error) override;
    // Stops the read thread (the transfer's end).
    void Close();

private:
    CProtGarminLink1Usb& link_;
    uint16_t lastPid_;
    ManualGuiPoster poster_;
    std::deque<GpsPacket> queue_;
    bool threadStarted_ = false, failed_ = false;
};
