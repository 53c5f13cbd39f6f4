/*
 * Runs Garmin transfers as step engines that never block: the caller passes in each packet, line
 * error and time-out, and carries out the returned actions (packets to send, trace lines, texts to
 * show, sounds, the final result). GarminTransfer handles the shared steps: USB session start,
 * product request, protocol array or product-table fallback, and on serial links the
 * acknowledgement, repeat and duplicate rules. Once the capabilities are known it calls the
 * subclass's Begin, then passes data packets to OnData and, for serial acknowledgements in the
 * transfer phase, calls OnAcked. The readers collect routes, tracks or waypoints between
 * Pid_Records and Pid_Xfer_Cmplt. The uploads send a prepared list of records, one packet per
 * acknowledgement.
 */
#include "gps/garmin_transfer.h"

#include <cctype>

#include "gps/garmin_session.h"
#include "platform/numtext.h"

namespace {

// Counts consecutive time-outs: with 3, the first two time-outs each repeat something and the
// third ends the transfer.
constexpr int kTries = 3;     // a request is sent at most this often
// NAKs are counted apart from time-outs, so a line that answers but garbles every packet still
// ends after six refusals of one packet.
constexpr int kNakTries = 6;  // a packet refused this often: the line is too bad

std::vector<uint8_t> u16(uint16_t v) { return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)}; }

// Link 2 uses other packet ids for the same records; the rest of the code works only with the L1
// ids, and this table converts at the wire in both directions; ids not listed pass unchanged.
const std::pair<uint16_t, uint16_t> kL2Map[] = {
    {L1_Pid_Command_Data, L2_Pid_Command_Data}, {L1_Pid_Records, L2_Pid_Records},
    {L1_Pid_Rte_Hdr, L2_Pid_Rte_Hdr},           {L1_Pid_Rte_Wpt_Data, L2_Pid_Rte_Wpt_Data},
    {L1_Pid_Wpt_Data, L2_Pid_Wpt_Data},
};

// Compares byte by byte without regard to ASCII case, so a route asked for as "alpha" matches a
// header named "ALPHA"; multi-byte UTF-8 characters must match exactly.
bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// ---- GarminTransfer ---------------------------------------------------------

GarminTransfer::GarminTransfer(GarminLinkKind link) : link_(link) { timeoutMs_ = dataMs_; }

// Settle is called again so a changed time-out applies to the wait already running.
void GarminTransfer::SetTimeouts(int ackMs, int dataMs) {
    ackMs_ = ackMs;
    dataMs_ = dataMs;
    Settle();
}

void GarminTransfer::Settle() {
    // The short acknowledgement time-out also applies in the protocol-array phase, because silence
    // there is the normal sign of a receiver without a protocol array and should be detected
    // quickly.
    timeoutMs_ = awaitingAck_ || phase_ == Phase::ProtocolArray ? ackMs_ : dataMs_;
}

// Only the id on the wire is mapped; pendingId_ and last_ keep L1 ids so that comparisons in
// OnPacket and OnTimeout use one set of constants.
void GarminTransfer::SendRaw(uint16_t id, const std::vector<uint8_t>& data, TransferActions& out) {
    uint16_t wire = id;
    if (link_ == GarminLinkKind::Link2Serial)
        for (auto [l1, l2] : kL2Map)
            if (l1 == id) wire = l2;
    out.push_back(TransferAction::Packet(wire, data));
}

void GarminTransfer::SendReliable(uint16_t id, std::vector<uint8_t> data, TransferActions& out) {
    SendRaw(id, data, out);
    // USB has no acknowledgements, so nothing is kept for repeating there.
    if (!Serial()) return;
    awaitingAck_ = true;
    pendingId_ = id;
    pendingData_ = std::move(data);
    // A new packet starts its own time-out and NAK counts, so failures of earlier packets do not
    // shorten its retries.
    tries_ = 0;
    naks_ = 0;
}

void GarminTransfer::Ack(uint16_t wireId, TransferActions& out) {
    // The acknowledgement carries the low byte of the acknowledged wire id followed by a zero
    // byte.
    if (Serial()) out.push_back(TransferAction::Packet(Pid_Ack_Byte, {static_cast<uint8_t>(wireId), 0}));
}

void GarminTransfer::End(bool success, const std::string& message, TransferActions& out) {
    awaitingAck_ = false;
    out.push_back(Finish(success, message));
}

// Any line error seen during the whole transfer turns a later silence into the line-fault message.
std::string GarminTransfer::NoAnswerMessage() const { return lineErrors_ > 0 ? kGarminLineFaults : kGpsNoAnswer; }

TransferActions GarminTransfer::Start() {
    TransferActions out;
    if (link_ == GarminLinkKind::Link1Usb) {
        // The USB session first; its answer brings the product request.
        phase_ = Phase::Session;
        // The USB start packet is sent without acknowledgement bookkeeping; OnTimeout repeats it
        // while the phase stays Session.
        out.push_back(TransferAction::Packet(Pid_Start_Session, {}));
    } else {
        phase_ = Phase::Product;
        // 0x14 is the request's payload byte on serial links; the USB request in OnPacket is sent
        // empty.
        SendReliable(Pid_Product_Rqst, {0x14}, out);
    }
    Settle();
    return out;
}

// Only counted: the engine waits for the next packet or time-out, and the count changes which
// message a failure shows.
TransferActions GarminTransfer::OnLineError() {
    ++lineErrors_;
    return {};
}

TransferActions GarminTransfer::OnPacket(const GpsPacket& in) {
    TransferActions out;
    if (Finished()) return out;
    GpsPacket packet = in;
    // Converted to L1 ids here, so everything below compares with L1 constants, while Ack still
    // receives the original in.id.
    if (link_ == GarminLinkKind::Link2Serial)
        for (auto [l1, l2] : kL2Map)
            if (l2 == in.id) packet.id = l1;

    if (!Serial()) {
        if (phase_ == Phase::Session) {
            if (packet.id == Pid_Session_Started) {
                if (packet.data.size() == 4) {
                    // The session-started payload is read as a little-endian 32-bit number, e.g.
                    // bytes 01 02 00 00 give 513; a payload of another length still moves on, but
                    // without the trace.
                    const uint32_t serial = packet.data[0] | packet.data[1] << 8 | packet.data[2] << 16 |
                                            static_cast<uint32_t>(packet.data[3]) << 24;
                    out.push_back(TransferAction::TraceLine(strFormat("\r\n\r\nSerial number: %u\r\n", serial)));
                }
                phase_ = Phase::Product;
                tries_ = 0;
                SendRaw(Pid_Product_Rqst, {}, out);
            }
            Settle();
            return out;
        }
    } else {
        if (packet.id == Pid_Ack_Byte) {
            uint16_t wire = pendingId_;
            if (link_ == GarminLinkKind::Link2Serial)
                for (auto [l1, l2] : kL2Map)
                    if (l1 == pendingId_) wire = l2;
            // The acknowledgement must name the pending packet's wire id; an acknowledgement for
            // an earlier packet or one arriving when nothing is pending is passed over and the
            // wait continues.
            if (awaitingAck_ && !packet.data.empty() && packet.data[0] == (wire & 0xFF)) {
                awaitingAck_ = false;
                tries_ = 0;
                // Outside the transfer phase an acknowledgement only ends the wait, and the
                // receiver's answer drives the next step; during a transfer the upload's next
                // packet is sent from OnAcked.
                if (phase_ == Phase::Transfer) OnAcked(pendingId_, out);
            }
            Settle();
            return out;
        }
        if (packet.id == Pid_Nak_Byte) {
            // The receiver could not read our packet: it goes again.
            if (awaitingAck_) {
                ++lineErrors_;
                if (++naks_ >= kNakTries) {
                    End(false, NoAnswerMessage(), out);
                    return out;
                }
                // The same bytes are sent again under the same wire id; a NAK when nothing is
                // pending changes nothing.
                SendRaw(pendingId_, pendingData_, out);
            }
            Settle();
            return out;
        }
        // Every data packet is acknowledged before the repeat check, so a packet the receiver sent
        // again because our acknowledgement was lost gets a second one and the receiver stops
        // repeating.
        Ack(in.id, out);
        // Route link records are never treated as repeats, so two identical link packets in a row
        // are both taken.
        if (haveLast_ && packet.id == last_.id && packet.data == last_.data && packet.id != L1_Pid_Rte_Link_Data) {
            // Sent again because our acknowledgement was lost: taken once.
            Settle();
            return out;
        }
        haveLast_ = true;
        last_ = packet;
        // While Pid_Records or Pid_Xfer_Cmplt is pending, an incoming packet is not taken as proof
        // of delivery; during an upload the receiver's data says nothing about whether those
        // packets arrived.
        if (awaitingAck_ && pendingId_ != L1_Pid_Records && pendingId_ != Pid_Xfer_Cmplt) {
            // The answer to our request: the request arrived, though its
            // acknowledgement did not.
            awaitingAck_ = false;
        }
    }
    // Any accepted packet restarts the time-out count, so kTries bounds consecutive silences, not
    // the length of a transfer.
    tries_ = 0;
    switch (phase_) {
    case Phase::Session:
        break;
    case Phase::Product:
        // Other packets in this phase, such as extended product data, are acknowledged and
        // otherwise ignored.
        if (packet.id == Pid_Product_Data) HandleProduct(packet, out);
        break;
    case Phase::ProtocolArray:
        if (packet.id == Pid_Protocol_Array) {
            std::string trace;
            caps_.DecodeProtocolArray(packet.data.data(), packet.data.size(), &trace);
            out.push_back(TransferAction::TraceLine(trace));
            BeginTransfer(out);
        }
        break;
    case Phase::Transfer:
        // Product data or protocol arrays repeated late are kept out of the subclass's record
        // handling.
        if (packet.id != Pid_Product_Data && packet.id != Pid_Protocol_Array) OnData(packet, out);
        break;
    }
    // End has already stopped the wait, so Settle runs only while the transfer continues.
    if (!Finished()) Settle();
    return out;
}

void GarminTransfer::HandleProduct(const GpsPacket& packet, TransferActions& out) {
    // If the product data cannot be decoded, the phase stays Product and time-outs repeat the
    // request.
    if (!caps_.DecodeProductData(packet.data.data(), packet.data.size())) return;
    out.push_back(TransferAction::Show(caps_.m_strProduct));
    // The protocol array is now awaited under the short time-out, and its absence is handled in
    // OnTimeout.
    phase_ = Phase::ProtocolArray;
}

void GarminTransfer::BeginTransfer(TransferActions& out) {
    phase_ = Phase::Transfer;
    tries_ = 0;
    // Begin sends the subclass's first request; an upload with nothing it can encode ends right
    // there.
    Begin(out);
}

TransferActions GarminTransfer::OnTimeout() {
    TransferActions out;
    if (Finished()) return out;
    // An array-phase time-out while our own packet is still unacknowledged counts as a normal
    // failed try further below.
    if (phase_ == Phase::ProtocolArray && !awaitingAck_) {
        // No protocol array: an older receiver, known by its product.
        if (!caps_.SetCapabilitiesForProduct()) {
            End(false,
                strFormat("Das GPS (Produkt %d) meldet seine Protokolle nicht und ist nicht bekannt.",
                          caps_.m_nProductId),
                out);
            return out;
        }
        BeginTransfer(out);
        if (!Finished()) Settle();
        return out;
    }
    // E.g. with kTries 3: tries_ goes 0 to 1 and 1 to 2 with a repeat each time, and 2 to 3 ends
    // the transfer.
    if (++tries_ >= kTries) {
        End(false, NoAnswerMessage(), out);
        return out;
    }
    if (awaitingAck_) {
        SendRaw(pendingId_, pendingData_, out);
    } else if (phase_ == Phase::Session) {
        out.push_back(TransferAction::Packet(Pid_Start_Session, {}));
    } else if (phase_ == Phase::Product) {
        // Counted apart: the acknowledgement of a repeated request must not
        // start the count again while the product data never comes.
        if (++requests_ >= kTries) {
            End(false, NoAnswerMessage(), out);
            return out;
        }
        // SendReliable sets tries_ back to zero, so it is saved and restored; otherwise each
        // repeated request would restart the time-out count.
        const int keep = tries_;
        if (Serial()) {
            SendReliable(Pid_Product_Rqst, {0x14}, out);
        } else {
            SendRaw(Pid_Product_Rqst, {}, out);
        }
        tries_ = keep;
    } else if (Serial() && haveLast_) {
        // The receiver may have missed our last acknowledgement: again.
        uint16_t wire = last_.id;
        if (link_ == GarminLinkKind::Link2Serial)
            for (auto [l1, l2] : kL2Map)
                if (l1 == last_.id) wire = l2;
        Ack(wire, out);
    }
    Settle();
    return out;
}

// ---- Reading routes ---------------------------------------------------------

GarminReadRoutes::GarminReadRoutes(GarminLinkKind link, GarminReadMode mode, std::string wanted)
    : GarminTransfer(link), mode_(mode), wanted_(std::move(wanted)) {}

// The shown text depends on the mode; Named gives "Suche Route" with the wanted name.
void GarminReadRoutes::Begin(TransferActions& out) {
    out.push_back(TransferAction::Show(mode_ == GarminReadMode::All    ? std::string("Lese alle Routen...")
                                       : mode_ == GarminReadMode::Last ? std::string("Lese die letzte Route...")
                                                                       : strFormat("Suche Route %s...", wanted_.c_str())));
    SendReliable(L1_Pid_Command_Data, u16(Cmnd_Transfer_Rte), out);
}

void GarminReadRoutes::OnData(const GpsPacket& p, TransferActions& out) {
    // A route is kept only if it was being taken and has at least one point; in Last mode each
    // kept route replaces those before it, so only the final one remains.
    auto close = [&] {
        if (inRoute_ && taking_ && !current_.points.empty()) {
            if (mode_ == GarminReadMode::Last) routes_.clear();
            routes_.push_back(std::move(current_));
        }
        current_ = {};
        inRoute_ = false;
    };
    switch (p.id) {
    case L1_Pid_Records:
        announced_ = DecodeRecordCount(p.data.data(), p.data.size());
        received_ = 0;
        break;
    case L1_Pid_Rte_Hdr: {
        ++received_;
        close();
        int number = 0;
        std::string name;
        DecodeRouteHeader(caps_.m_nRteHeader, p.data.data(), p.data.size(), number, name);
        // D202 carries only an identifier text, so the number is the count of routes kept so far
        // plus one; the other headers carry a number, and its decimal text becomes the name, e.g.
        // number 5 gives "5".
        if (caps_.m_nRteHeader == 202) {
            number = static_cast<int>(routes_.size()) + 1;
        } else {
            name = std::to_string(number);
        }
        current_.number = number;
        current_.name = name;
        inRoute_ = true;
        taking_ = mode_ != GarminReadMode::Named || sameText(name, wanted_);
        if (!taking_) out.push_back(TransferAction::Show(strFormat("Route %d gefunden...", number)));
        break;
    }
    case L1_Pid_Rte_Wpt_Data: {
        ++received_;
        // Waypoints without a preceding header form a route taken in any mode except Named, since
        // there is no name to match.
        if (!inRoute_) {
            inRoute_ = true;
            taking_ = mode_ != GarminReadMode::Named;
        }
        if (!taking_) break;
        GarminWaypoint w;
        // A waypoint that cannot be decoded is counted in received_ but neither shown nor stored.
        if (!DecodeWaypoint(caps_.m_nRteWptRecord, p.data.data(), p.data.size(), w)) break;
        if (Beeps()) out.push_back(TransferAction::Sound());
        out.push_back(TransferAction::TraceLine(strFormat("\r\nFacility=%s Indic=%s, Lat=%f, Lon=%f CC=%d, Cat=%d\r\n",
                                                          w.name.c_str(), w.ident.c_str(), w.lat, w.lon, 0, w.type)));
        const std::string shown = w.name.empty() ? w.ident : w.name;
        out.push_back(TransferAction::Show(strFormat("Wegpunkt »%s« gelesen...", shown.c_str())));
        current_.points.push_back(std::move(w));
        break;
    }
    case L1_Pid_Rte_Link_Data:
        ++received_;
        break;
    case Pid_Xfer_Cmplt:
        close();
        // In Named mode no matching route is reported as a failure and sets notFound_.
        if (mode_ == GarminReadMode::Named && routes_.empty()) {
            notFound_ = true;
            End(false, strFormat("Route »%s« ist nicht definiert", wanted_.c_str()), out);
        } else {
            End(true, kGpsSuccess, out);
        }
        break;
    default:
        break;
    }
}

// ---- Reading tracks ---------------------------------------------------------

GarminReadTracks::GarminReadTracks(GarminLinkKind link, GarminReadMode mode, std::string wanted)
    : GarminTransfer(link), mode_(mode), wanted_(std::move(wanted)) {}

void GarminReadTracks::Begin(TransferActions& out) {
    out.push_back(TransferAction::Show(mode_ == GarminReadMode::All ? std::string("Lese alle Aufzeichnungen...")
                                       : mode_ == GarminReadMode::Last
                                           ? std::string("Lese die letzte Aufzeichnung...")
                                           : strFormat("Lese Aufzeichnung »%s«...", wanted_.c_str())));
    SendReliable(L1_Pid_Command_Data, u16(Cmnd_Transfer_Trk), out);
}

// The trace line differs only in the label naming the link.
void GarminReadTracks::CloseTrack(TransferActions& out) {
    if (inTrack_ && taking_ && !current_.points.empty()) {
        out.push_back(TransferAction::TraceLine(strFormat(
            Serial() ? "\r\nHandleGarminLink1Event: Total: %ld, Track=%d mit %d Punkten gelesen.\r\n\r\n"
                     : "\r\nHandleGarminLink1UsbEvent: Total: %ld, Track=%d mit %d Punkten gelesen.\r\n\r\n",
            static_cast<long>(received_), current_.number, static_cast<int>(current_.points.size()))));
        // In Last mode each completed track replaces the earlier ones, so the final track remains.
        if (mode_ == GarminReadMode::Last) tracks_.clear();
        tracks_.push_back(std::move(current_));
    }
    current_ = {};
    inTrack_ = false;
}

void GarminReadTracks::OnData(const GpsPacket& p, TransferActions& out) {
    switch (p.id) {
    case L1_Pid_Records:
        announced_ = DecodeRecordCount(p.data.data(), p.data.size());
        received_ = 0;
        break;
    case L1_Pid_Trk_Hdr: {
        ++received_;
        CloseTrack(out);
        GarminTrackHeader h;
        GarminTrackDecoder::DecodeHeader(caps_.m_nTrkHeader, p.data.data(), p.data.size(), h);
        // Tracks are numbered 1, 2, 3... in the order received, whether or not the header carries
        // an identifier.
        current_.number = ++trackNumber_;
        current_.name = h.ident.empty() ? std::to_string(current_.number) : h.ident;
        inTrack_ = true;
        // A wanted text matches the track name without regard to case or the track number as text,
        // e.g. "2" selects the second track even when it has an identifier.
        taking_ = mode_ != GarminReadMode::Named || sameText(current_.name, wanted_) ||
                  wanted_ == std::to_string(current_.number);
        out.push_back(TransferAction::Show(strFormat("Aufzeichnung »%d« gefunden...", current_.number)));
        break;
    }
    case L1_Pid_Trk_Data: {
        ++received_;
        GarminTrackPoint pt;
        // decoder_ keeps the missing-position state across calls, so every track point passes
        // through it in order, including those of tracks not taken; only a complete Point is
        // stored.
        if (decoder_.Decode(caps_.m_nTrkPointRecord, p.data.data(), p.data.size(), pt) !=
            GarminTrackDecoder::Result::Point)
            break;
        if (!inTrack_) {
            // Receivers without track headers send one track.
            current_.number = ++trackNumber_;
            current_.name = std::to_string(current_.number);
            inTrack_ = true;
            taking_ = mode_ != GarminReadMode::Named || wanted_ == current_.name;
        }
        if (!taking_) break;
        // The first point stored in each track always starts a segment, whatever the decoder set.
        if (current_.points.empty()) pt.newSegment = true;
        current_.points.push_back(pt);
        out.push_back(
            TransferAction::Show(strFormat("Wegpunkt »%d« gelesen...", static_cast<int>(current_.points.size()))));
        break;
    }
    case Pid_Xfer_Cmplt:
        CloseTrack(out);
        if (mode_ == GarminReadMode::Named && tracks_.empty()) {
            notFound_ = true;
            End(false, strFormat("Aufzeichnung »%s« ist nicht definiert", wanted_.c_str()), out);
        } else {
            End(true, kGpsSuccess, out);
        }
        break;
    default:
        break;
    }
}

// ---- Reading waypoints ------------------------------------------------------

GarminReadWaypoints::GarminReadWaypoints(GarminLinkKind link) : GarminTransfer(link) {}

void GarminReadWaypoints::Begin(TransferActions& out) {
    out.push_back(TransferAction::Show("Lese Wegpunkte aus dem GPS"));
    SendReliable(L1_Pid_Command_Data, u16(Cmnd_Transfer_Wpt), out);
}

void GarminReadWaypoints::OnData(const GpsPacket& p, TransferActions& out) {
    switch (p.id) {
    case L1_Pid_Records:
        announced_ = DecodeRecordCount(p.data.data(), p.data.size());
        received_ = 0;
        break;
    case L1_Pid_Wpt_Data: {
        ++received_;
        GarminWaypoint w;
        if (!DecodeWaypoint(caps_.m_nWptRecord, p.data.data(), p.data.size(), w)) break;
        if (Beeps()) out.push_back(TransferAction::Sound());
        out.push_back(TransferAction::Show(strFormat("Wegpunkt »%s« gelesen...", w.ident.c_str())));
        waypoints_.push_back(std::move(w));
        break;
    }
    case Pid_Xfer_Cmplt:
        // An empty list, including one where no record could be decoded, is reported as a failure.
        if (waypoints_.empty())
            End(false, "Es sind keine Wegpunkte verfügbar!", out);
        else
            End(true, kGpsSuccess, out);
        break;
    default:
        break;
    }
}

// ---- Uploads ----------------------------------------------------------------

void GarminUpload::Begin(TransferActions& out) {
    // Records() is called once the capabilities are known, since the record formats come from
    // caps_.
    records_ = Records();
    if (records_.empty()) {
        End(false,
            strFormat("Das GPS erwartet ein Datenformat (D%d/D%d), das Navora nicht schreiben kann.",
                      caps_.m_nRteWptRecord, caps_.m_nWptRecord),
            out);
        return;
    }
    SendReliable(L1_Pid_Records, u16(static_cast<uint16_t>(records_.size())), out);
    // Without acknowledgements on USB every packet, including Pid_Xfer_Cmplt, is queued in one
    // pass; Next calls End after Pid_Xfer_Cmplt, which ends the loop.
    if (!Serial())
        while (!Finished()) Next(out);
}

// An upload has no use for incoming data; the base class has already acknowledged it.
void GarminUpload::OnData(const GpsPacket&, TransferActions&) {}

void GarminUpload::OnAcked(uint16_t, TransferActions& out) { Next(out); }

// Each call sends one packet; e.g. with two records: after the count's acknowledgement record 0
// goes out, then record 1, then Pid_Xfer_Cmplt, and its acknowledgement ends the transfer.
void GarminUpload::Next(TransferActions& out) {
    if (completeSent_) {
        if (leftOut_ > 0) {
            out.push_back(TransferAction::Sound());
            out.push_back(TransferAction::Show("Zu viele Wegpunkte!"));
        }
        End(true, kGpsSuccess, out);
        return;
    }
    if (next_ < records_.size()) {
        const std::string text = SendingText(next_);
        if (!text.empty()) {
            // lastName_ keeps the last named record so that a failure message can name where the
            // transfer stopped.
            lastName_ = text;
            out.push_back(TransferAction::Show(strFormat("Sende Wegpunkt »%s«...", text.c_str())));
        }
        auto& [id, data] = records_[next_++];
        ++sent_;
        SendReliable(id, data, out);
        return;
    }
    completeSent_ = true;
    SendReliable(Pid_Xfer_Cmplt, u16(Command()), out);
}

// The shared reason is prefixed with the last named record, once one has been sent.
std::string GarminUpload::NoAnswerMessage() const {
    const std::string reason = GarminTransfer::NoAnswerMessage();
    if (lastName_.empty()) return reason;
    return strFormat("Die Übertragung wurde beim Wegpunkt »%s« abgebrochen! ", lastName_.c_str()) + reason;
}

GarminWriteRoute::GarminWriteRoute(GarminLinkKind link, GarminRouteUpload route)
    : GarminUpload(link), route_(std::move(route)) {}

std::string GarminWriteRoute::HeaderText(uint16_t record, const GarminRouteUpload& route) {
    // D201 takes firstLast only when it is exactly nine characters and nameField otherwise; D202
    // prefers nameField; other headers carry no text.
    if (record == 201) return route.firstLast.size() == 9 ? route.firstLast : route.nameField;
    if (record == 202) return route.nameField.empty() ? route.firstLast : route.nameField;
    return {};
}

std::vector<std::pair<uint16_t, std::vector<uint8_t>>> GarminWriteRoute::Records() {
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
    names_.clear();
    size_t count = route_.points.size();
    // Points beyond maxWaypoints are left out and counted, e.g. 30 points with a limit of 25 gives
    // leftOut_ 5 and sends 25; a limit of zero or less means no limit.
    if (route_.maxWaypoints > 0 && count > static_cast<size_t>(route_.maxWaypoints)) {
        leftOut_ = static_cast<int>(count) - route_.maxWaypoints;
        count = static_cast<size_t>(route_.maxWaypoints);
    }
    const uint16_t header = caps_.m_nRteHeader;
    auto h = EncodeRouteHeader(header, route_.number, HeaderText(header, route_));
    // One record that cannot be encoded empties the whole list, so Begin reports the unwritable
    // format instead of sending part of a route.
    if (h.empty()) return {};
    out.emplace_back(L1_Pid_Rte_Hdr, std::move(h));
    // names_ runs parallel to the record list: header and link entries stay empty, so SendingText
    // shows nothing for them.
    names_.emplace_back();
    // Link records go only between consecutive points, e.g. three points give waypoint, link,
    // waypoint, link, waypoint.
    const bool links = caps_.m_nRteProtocol == 201 && LinkKind() != GarminLinkKind::Link2Serial;
    for (size_t i = 0; i < count; ++i) {
        auto w = EncodeWaypoint(caps_.m_nRteWptRecord, route_.points[i]);
        if (w.empty()) return {};
        out.emplace_back(L1_Pid_Rte_Wpt_Data, std::move(w));
        names_.push_back(route_.points[i].ident.empty() ? route_.points[i].name : route_.points[i].ident);
        if (links && i + 1 < count) {
            out.emplace_back(L1_Pid_Rte_Link_Data, EncodeRouteLink());
            names_.emplace_back();
        }
    }
    return out;
}

// An index past the list gives an empty text, which Next does not show.
std::string GarminWriteRoute::SendingText(size_t index) const { return index < names_.size() ? names_[index] : ""; }

GarminWriteWaypoints::GarminWriteWaypoints(GarminLinkKind link, std::vector<GarminWaypoint> points)
    : GarminUpload(link), points_(std::move(points)) {}

std::vector<std::pair<uint16_t, std::vector<uint8_t>>> GarminWriteWaypoints::Records() {
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
    for (const auto& p : points_) {
        auto w = EncodeWaypoint(caps_.m_nWptRecord, p);
        if (w.empty()) return {};
        out.emplace_back(L1_Pid_Wpt_Data, std::move(w));
    }
    return out;
}

std::string GarminWriteWaypoints::SendingText(size_t index) const {
    return index < points_.size() ? points_[index].ident : "";
}
