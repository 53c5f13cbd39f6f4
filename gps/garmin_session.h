#pragma once
// Blocking exchanges over a serial Garmin link (L001 or L002), for the
// command-line tool and for checking a receiver: every packet sent waits for
// its acknowledgement and is repeated after a NAK or a time-out, every
// packet received is acknowledged. Each wait is bounded by the port's input
// time-out, so no exchange waits without end. The dialogs run their own step
// engines on timers; this is the same protocol without a window.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "gps/garmin_link.h"

inline const char* const kGarminNoAnswer = "Das GPS antwortet nicht!";
inline const char* const kGarminLineFaults =
    "Die Übertragung wurde nach wiederholten Leitungsfehlern abgebrochen. Bitte prüfen Sie das Kabel und "
    "versuchen Sie es erneut.";
inline const char* const kGarminWrongAnswer = "Das GPS hat unerwartet geantwortet; die Übertragung wurde abgebrochen.";

template <class Link>
class GarminSerialSession {
public:
    using Event = std::conditional_t<std::is_same_v<Link, CProtGarminLink2>, CGarminLink2Event, CGarminLink1Event>;

    explicit GarminSerialSession(Link& link, int tries = 4) : link_(link), tries_(tries) {}
    const std::string& Message() const { return message_; }

    // Product request, product data and protocol array (or the product
    // table when the receiver sends none).
    bool Identify() {
        const uint8_t rq = 0x14;
        if (!SendAcked(Pid_Product_Rqst, &rq, 1)) return false;
        Event ev;
        if (!ReceiveData(ev, Pid_Product_Data)) return false;
        link_.DecodeProductData(ev);
        link_.ExpectProtocolArray();
        for (int n = 0; n < 16; ++n) {
            if (!Receive(ev)) return Fail(kGarminNoAnswer);
            if (ev.m_nPid == Pid_Ack_Byte || ev.m_nPid == Pid_Nak_Byte) continue;
            if (ev.m_nPid != Pid_Protocol_Array) {
                link_.SendAck(ev.m_nPid);  // extended product data and the like
                continue;
            }
            if (!link_.PacketExpected()) {
                // Silence: the receiver has no protocol array.
                if (!link_.SetCapabilitiesForProduct()) {
                    return Fail("Das GPS (Produkt " + std::to_string(link_.Capabilities().m_nProductId) +
                                ") meldet seine Protokolle nicht und ist nicht bekannt.");
                }
                return true;
            }
            link_.SendAck(ev.m_nPid);
            link_.DecodeProtocolArray(ev);
            return true;
        }
        return Fail(kGarminWrongAnswer);
    }

    // Asks for the records of `command` (routes, tracks, waypoints); the data
    // packets between Pid_Records and Pid_Xfer_Cmplt are appended in order.
    bool Download(uint16_t command, std::vector<Event>& records, int* announced = nullptr) {
        badAtStart_ = link_.BadPackets();
        const auto cmd = bytes16(command);
        if (!SendAcked(Link::kCommandPid, cmd.data(), cmd.size())) return false;
        Event ev;
        if (!ReceiveData(ev, Link::kRecordsPid)) return false;
        if (announced) *announced = DecodeRecordCount(ev.m_data.data(), ev.m_data.size());
        for (;;) {
            if (!Receive(ev)) return Fail(NoAnswer());
            if (ev.m_nPid == Pid_Ack_Byte || ev.m_nPid == Pid_Nak_Byte) continue;  // a late acknowledgement
            link_.SendAck(ev.m_nPid);
            if (ev.m_nPid == Pid_Xfer_Cmplt) return true;
            records.push_back(std::move(ev));
        }
    }

    // Sends Pid_Records with the count, the packets and Pid_Xfer_Cmplt.
    bool Upload(uint16_t command, const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& packets) {
        const auto count = bytes16(static_cast<uint16_t>(packets.size()));
        if (!SendAcked(Link::kRecordsPid, count.data(), count.size())) return false;
        for (const auto& [id, data] : packets)
            if (!SendAcked(id, data.data(), data.size())) return false;
        const auto cmd = bytes16(command);
        return SendAcked(Pid_Xfer_Cmplt, cmd.data(), cmd.size());
    }

    // One packet that the receiver must acknowledge; repeated after a NAK
    // or when no answer comes.
    bool SendAcked(uint16_t id, const uint8_t* data, size_t n) {
        int naks = 0;
        for (int attempt = 0; attempt < tries_; ++attempt) {
            if (!link_.SendPacket(id, data, n)) return Fail(link_.ErrorMessage().empty() ? kGarminNoAnswer : link_.ErrorMessage());
            Event ev;
            for (;;) {
                if (!link_.ReceivePacket(ev)) break;  // time-out: send again
                const int acked = ev.m_data.empty() ? -1 : ev.m_data[0];
                if (ev.m_nPid == Pid_Ack_Byte && acked == (id & 0xFF)) return true;
                if (ev.m_nPid != Pid_Ack_Byte && ev.m_nPid != Pid_Nak_Byte && id != Pid_Xfer_Cmplt &&
                    id != Link::kRecordsPid && answers(id)) {
                    // The acknowledgement was lost on the line, but the
                    // receiver answers: our packet arrived. Its answer is
                    // kept for the next receive.
                    early_ = std::move(ev);
                    return true;
                }
                if (ev.m_nPid == Pid_Nak_Byte) {
                    ++naks;
                    break;
                }
                // Anything else (a stale acknowledgement, a packet repeated
                // because our ACK got lost) is answered and passed over.
                if (ev.m_nPid != Pid_Ack_Byte) link_.SendAck(ev.m_nPid);
            }
        }
        return Fail(naks ? kGarminLineFaults : NoAnswer());
    }

private:
    static std::vector<uint8_t> bytes16(uint16_t v) {
        return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
    }
    // Packets the receiver answers with data of its own.
    static bool answers(uint16_t id) { return id == Pid_Product_Rqst || id == Link::kCommandPid; }
    // The next packet: one kept from an acknowledgement wait, or from the line.
    bool Receive(Event& ev) {
        if (early_) {
            ev = std::move(*early_);
            early_.reset();
            return true;
        }
        return link_.ReceivePacket(ev);
    }
    // Waits for a data packet `id`, acknowledging it; stray
    // acknowledgements are passed over.
    bool ReceiveData(Event& ev, uint16_t id) {
        for (int n = 0; n < 16; ++n) {
            if (!Receive(ev)) return Fail(NoAnswer());
            if (ev.m_nPid == Pid_Ack_Byte || ev.m_nPid == Pid_Nak_Byte) continue;
            link_.SendAck(ev.m_nPid);
            if (ev.m_nPid == id) return true;
        }
        return Fail(kGarminWrongAnswer);
    }
    // Silence after packets that had to be dropped means the line is bad.
    const char* NoAnswer() const { return link_.BadPackets() > badAtStart_ ? kGarminLineFaults : kGarminNoAnswer; }
    bool Fail(const std::string& message) {
        message_ = message;
        return false;
    }

    Link& link_;
    int tries_;
    int badAtStart_ = 0;
    std::optional<Event> early_;
    std::string message_;
};
