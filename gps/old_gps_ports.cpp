/*
 * Adapts the two older protocol objects to the step engine's port interface: MagellanTransferPort
 * turns text actions into `CNmea` sentences and received sentences into packets with id 0.
 * Gps100TransferPort forwards raw sends and baud changes to `CGarmin`, and reads either whole
 * packets or single answer characters, depending on the mode fixed at construction. Each receive
 * maps the protocol's numeric result onto Packet, TimedOut, LineError or Failed, and fills `error`
 * only for Failed.
 */
#include "gps/old_gps_ports.h"

#include "gps/magellan.h"
#include "platform/string_table.h"

namespace {

// Falls back to string-table entry 1975 when the port left no message of its own, so a failed send
// or receive always hands the caller some text.
std::string portError(const CSerCom& port) {
    return port.ErrorMessage().empty() ? LoadStr(1975) : port.ErrorMessage();
}

}  // namespace

bool MagellanTransferPort::Send(const TransferAction& action, std::string& error) {
    // Any other action kind has nothing to do on this port and counts as done.
    if (action.kind != TransferAction::Kind::SendText) return true;
    CNmeaEvent event;
    // Either step failing, building the event from the text or the send not returning 1, reports
    // the port's message.
    if (!MgnEventFromContent(action.text, event) || nmea_.Send(event, trace_) != 1) {
        error = portError(nmea_);
        return false;
    }
    return true;
}

TransferPort::Received MagellanTransferPort::Receive(GpsPacket& packet, int timeoutMs, std::string& error) {
    CNmeaEvent event;
    const int r = nmea_.ReceiveWithin(event, timeoutMs, trace_);
    // A result of 0 is a received sentence; its content becomes the packet's bytes, and the id
    // stays 0 because sentences carry none.
    if (r == 0) {
        const std::string content = MgnContent(event);
        packet.id = 0;
        packet.data.assign(content.begin(), content.end());
        return Received::Packet;
    }
    if (r == 2) return Received::LineError;
    // Any other result is told apart by the port's last status: a line that is not NMEA or an
    // ended input fails the exchange, and every remaining status counts as a timeout.
    switch (nmea_.LastStatus()) {
        case NmeaStatus::NotNmea:
            error = LoadStr(1979);
            return Received::Failed;
        case NmeaStatus::Ended:
            error = portError(nmea_);
            return Received::Failed;
        default:
            return Received::TimedOut;
    }
}

bool Gps100TransferPort::Send(const TransferAction& action, std::string& error) {
    bool ok = true;
    // Only Send and SetBaud actions touch the port; any other kind leaves `ok` true.
    if (action.kind == TransferAction::Kind::Send)
        ok = garmin_.SendRaw(action.data);
    else if (action.kind == TransferAction::Kind::SetBaud)
        ok = garmin_.SetBaudRate(static_cast<uint32_t>(action.value)) == 1;
    if (!ok) error = portError(garmin_);
    return ok;
}

TransferPort::Received Gps100TransferPort::Receive(GpsPacket& packet, int timeoutMs, std::string& error) {
    if (mode_ == Mode::Answers) {
        // A positive result is the answer character itself; it becomes the packet id with no data.
        // Zero is a timeout, -1 a line error and any other negative value a failure.
        const int a = garmin_.ReceiveAnswer(timeoutMs);
        if (a > 0) {
            packet.id = static_cast<uint16_t>(a);
            packet.data.clear();
            return Received::Packet;
        }
        if (a == 0) return Received::TimedOut;
        if (a == -1) return Received::LineError;
        error = portError(garmin_);
        return Received::Failed;
    }
    CGarminEvent ev;
    // In packet mode, 1 is a whole packet, 0 a timeout and -1 a line error; anything else fails
    // with the port's message.
    const int r = garmin_.ReceivePacket(ev, timeoutMs);
    if (r == 1) {
        // A damaged packet cannot be asked for again; the engine hears of it
        // as a line error (an acknowledgement's checksum is not checked).
        if (!ev.IsSound()) return Received::LineError;
        packet.id = ev.m_nId;
        packet.data = std::move(ev.m_data);
        return Received::Packet;
    }
    if (r == 0) return Received::TimedOut;
    if (r == -1) return Received::LineError;
    error = portError(garmin_);
    return Received::Failed;
}
