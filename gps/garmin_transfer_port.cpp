/*
 * Adapts the L001 USB link to the transfer-port interface. The engine's first packet, the session
 * start, opens the session and reads its answer directly; only then is the read thread started,
 * stopping after the identifier given at construction. The thread's callback runs through
 * `poster_`, which only `Receive` drives, so packets reach `queue_` on the calling thread. `Close`
 * stops the thread and is safe to call twice, as the destructor does.
 */
#include "gps/garmin_transfer_port.h"

#include <chrono>
#include <thread>

GarminUsbTransferPort::GarminUsbTransferPort(CProtGarminLink1Usb& link, uint16_t lastPid)
    : link_(link), lastPid_(lastPid) {}

GarminUsbTransferPort::~GarminUsbTransferPort() { Close(); }

void GarminUsbTransferPort::Close() {
    // Without a started thread there is nothing to stop. Clearing the flag afterwards makes a
    // second call, such as the destructor's, do nothing.
    if (!threadStarted_) return;
    std::string text;
    link_.CloseReadThread(text);
    threadStarted_ = false;
}

bool GarminUsbTransferPort::Send(const TransferAction& a, std::string& error) {
    if (a.kind != TransferAction::Kind::Send) {
        error = "Diese Schnittstelle kennt nur Garmin-Pakete.";
        return false;
    }
    if (a.id == Pid_Start_Session) {
        // A session request repeated by the engine after the thread runs is not sent again.
        if (threadStarted_) return true;
        if (!link_.StartSession()) {
            error = link_.ErrorMessage().empty() ? "Das GPS antwortet nicht!" : link_.ErrorMessage();
            return false;
        }
        CGarminLink1Event ev;
        std::string readError;
        // No answer yet is not an error: `Send` reports success and the engine's time-out repeats
        // the session request.
        if (!link_.GetNextGarminEvent(ev, readError)) return true;  // the engine's time-out asks again
        queue_.push_back({ev.m_nPid, std::move(ev.m_data)});
        // The read thread stops once it has passed a packet with this identifier.
        link_.m_nLastPid = lastPid_;
        threadStarted_ = link_.StartReadThread(poster_, [this](int param, int) {
            // A parameter of 1 marks a stopped thread; any other posting drains every event the
            // thread has queued so far.
            if (param == 1) {
                failed_ = true;
                return;
            }
            CGarminLink1Event got;
            while (link_.GetQueueEvent(0, got)) queue_.push_back({got.m_nPid, std::move(got.m_data)});
        }) != 0;
        if (!threadStarted_) {
            error = "Der Lesevorgang vom USB konnte nicht gestartet werden.";
            return false;
        }
        return true;
    }
    if (!link_.SendPacket(a.id, a.data.data(), a.data.size())) {
        error = link_.ErrorMessage().empty() ? "Schreiben zum GPS am USB fehlgeschlagen." : link_.ErrorMessage();
        return false;
    }
    return true;
}

TransferPort::Received GarminUsbTransferPort::Receive(GpsPacket& packet, int timeoutMs, std::string&) {
    // Polls about once a millisecond, running posted callbacks, until a packet is queued or the
    // deadline passes.
    const int64_t until = MonotonicMs() + timeoutMs;
    for (;;) {
        poster_.RunPending();
        if (!queue_.empty()) {
            packet = std::move(queue_.front());
            queue_.pop_front();
            return Received::Packet;
        }
        // A read thread that stopped (time-out on the bus) only means no
        // more packets: the engine's own time-out decides.
        (void)failed_;
        if (MonotonicMs() >= until) return Received::TimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
