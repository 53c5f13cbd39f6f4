/*
 * Plays a Garmin receiver for tests, over a pseudo-terminal or an in-memory USB transport. Both
 * paths go through Handle, which answers product requests and transfer commands from the held
 * packets and files host uploads. On serial, Start runs Serve on a thread. Serve frames queued
 * replies and sends them one at a time, waiting for each acknowledgement and resending on NAK or
 * time-out up to maxTries. It also acknowledges host packets and applies the configured faults. On
 * USB, each host write is handled at once, and its replies are queued for interrupt and bulk
 * reads. mutex_ guards the upload state that Handle shares with Uploaded.
 */
#include "support/garmin_sim.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "gps/garmin_packet.h"

namespace {

using Clock = std::chrono::steady_clock;

// Little-endian, so 0x1234 gives {0x34, 0x12}.
std::vector<uint8_t> u16(uint16_t v) { return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)}; }

// Only differences of this value are used, for the acknowledgement time-out in Serve.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Link2 identifiers for the Link1 ones the simulator uses, and back.
const std::pair<uint16_t, uint16_t> kL2Map[] = {
    {L1_Pid_Command_Data, L2_Pid_Command_Data}, {L1_Pid_Records, L2_Pid_Records},
    {L1_Pid_Rte_Hdr, L2_Pid_Rte_Hdr},           {L1_Pid_Rte_Wpt_Data, L2_Pid_Rte_Wpt_Data},
    {L1_Pid_Wpt_Data, L2_Pid_Wpt_Data},
};

// Identifiers not in the table pass through unchanged, so Handle always sees Link1 numbers.
uint16_t fromL2(uint16_t id) {
    for (auto [l1, l2] : kL2Map)
        if (l2 == id) return l1;
    return id;
}

}  // namespace

GarminSimulator::GarminSimulator(uint16_t productId, uint16_t softwareVersion, std::string description,
                                 std::vector<std::pair<char, uint16_t>> protocols)
    : productId_(productId), version_(softwareVersion), description_(std::move(description)),
      protocols_(std::move(protocols)) {
    // The version comes in hundredths: 370 becomes 3.70.
    caps_.m_nProductId = productId;
    caps_.m_dSoftwareVersion = softwareVersion / 100.0;
    // Encodes the same array Handle will send as a tag plus a little-endian number, then decodes
    // it. This makes the record formats used by the Add methods match what a host reads from the
    // array.
    if (protocols_.empty()) {
        caps_.SetCapabilitiesForProduct();
    } else {
        std::vector<uint8_t> array;
        for (auto [tag, num] : protocols_) {
            array.push_back(static_cast<uint8_t>(tag));
            array.push_back(static_cast<uint8_t>(num & 0xFF));
            array.push_back(static_cast<uint8_t>(num >> 8));
        }
        caps_.DecodeProtocolArray(array.data(), array.size());
    }
}

GarminSimulator::~GarminSimulator() { Stop(); }

std::unique_ptr<GarminSimulator> GarminSimulator::Modern() {
    return std::make_unique<GarminSimulator>(
        145, 370, "GPSMAP 96 Software Version 3.70",
        std::vector<std::pair<char, uint16_t>> {{'P', 0},   {'L', 1},   {'A', 10},  {'A', 100}, {'D', 109},
                                                {'A', 201}, {'D', 202}, {'D', 109}, {'D', 210}, {'A', 301},
                                                {'D', 310}, {'D', 301}, {'A', 500}, {'D', 501}});
}

std::unique_ptr<GarminSimulator> GarminSimulator::Older() {
    return std::make_unique<GarminSimulator>(
        73, 250, "GPS 12 Software Version 2.50",
        std::vector<std::pair<char, uint16_t>> {{'L', 1},   {'A', 10},  {'A', 100}, {'D', 103}, {'A', 200},
                                                {'D', 201}, {'D', 103}, {'A', 300}, {'D', 300}});
}

std::unique_ptr<GarminSimulator> GarminSimulator::PanelL2() {
    // With an empty list no protocol array is sent, and the product table decides the link and the
    // records.
    return std::make_unique<GarminSimulator>(20, 200, "GPS 150 Software Version 2.00",
                                             std::vector<std::pair<char, uint16_t>> {});
}

uint16_t GarminSimulator::Pid(uint16_t link1) const {
    // On Link1, or for an identifier without a Link2 pair, the Link1 identifier is used as is.
    if (Link() != 2) return link1;
    for (auto [l1, l2] : kL2Map)
        if (l1 == link1) return l2;
    return link1;
}

void GarminSimulator::AddWaypoint(const GarminWaypoint& w) {
    // Stored with its Link1 identifier; Pid converts it when the packet is sent.
    waypoints.emplace_back(L1_Pid_Wpt_Data, EncodeWaypoint(caps_.m_nWptRecord, w));
}

void GarminSimulator::AddRoute(int number, const std::string& name, const std::vector<GarminWaypoint>& points) {
    routes.emplace_back(L1_Pid_Rte_Hdr, EncodeRouteHeader(caps_.m_nRteHeader, number, name));
    for (size_t i = 0; i < points.size(); ++i) {
        // Under A201 a link record goes between consecutive points, so three points give point,
        // link, point, link, point.
        if (i > 0 && caps_.m_nRteProtocol == 201) routes.emplace_back(L1_Pid_Rte_Link_Data, EncodeRouteLink());
        routes.emplace_back(L1_Pid_Rte_Wpt_Data, EncodeWaypoint(caps_.m_nRteWptRecord, points[i]));
    }
}

void GarminSimulator::AddTrack(const std::string& name, const std::vector<GarminTrackPoint>& points) {
    // With no track header record number, only the points are stored.
    if (caps_.m_nTrkHeader) {
        GarminTrackHeader h;
        h.ident = name;
        h.colour = 255;
        tracks.emplace_back(L1_Pid_Trk_Hdr, EncodeTrackHeader(caps_.m_nTrkHeader, h));
    }
    for (const auto& p : points) tracks.emplace_back(L1_Pid_Trk_Data, EncodeTrackPoint(caps_.m_nTrkPointRecord, p));
}

std::vector<GarminPacket> GarminSimulator::Uploaded(uint16_t command) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy under the lock. An unknown command gives an empty list, and operator[] also
    // adds an empty entry for it.
    return uploads_[command];
}

std::vector<GarminPacket> GarminSimulator::Handle(uint16_t id, const std::vector<uint8_t>& data) {
    std::vector<GarminPacket> out;
    std::lock_guard<std::mutex> lock(mutex_);
    switch (id) {
    case Pid_Product_Rqst: {
        // Product data is the product id and version, two little-endian bytes each, then the
        // description ending in a zero byte.
        std::vector<uint8_t> product = u16(productId_);
        const auto v = u16(version_);
        product.insert(product.end(), v.begin(), v.end());
        product.insert(product.end(), description_.begin(), description_.end());
        product.push_back(0);
        out.emplace_back(Pid_Product_Data, product);
        if (!protocols_.empty()) {
            std::vector<uint8_t> array;
            for (auto [tag, num] : protocols_) {
                array.push_back(static_cast<uint8_t>(tag));
                array.push_back(static_cast<uint8_t>(num & 0xFF));
                array.push_back(static_cast<uint8_t>(num >> 8));
            }
            out.emplace_back(Pid_Protocol_Array, array);
        }
        break;
    }
    case L1_Pid_Command_Data: {
        // Only the first byte is read as the command. An empty packet counts as 0 and, like any
        // unknown command, gets no reply.
        const uint16_t cmd = data.empty() ? 0 : data[0];
        const std::vector<GarminPacket>* held = cmd == Cmnd_Transfer_Rte   ? &routes
                                                : cmd == Cmnd_Transfer_Trk ? &tracks
                                                : cmd == Cmnd_Transfer_Wpt ? &waypoints
                                                                           : nullptr;
        if (!held) break;
        // Record count, then the held packets, then transfer-complete carrying the command. Two
        // waypoints give four packets.
        out.emplace_back(L1_Pid_Records, u16(static_cast<uint16_t>(held->size())));
        out.insert(out.end(), held->begin(), held->end());
        out.emplace_back(Pid_Xfer_Cmplt, u16(cmd));
        break;
    }
    case L1_Pid_Records:
        // Opens an upload and discards anything from an unfinished one.
        inUpload_ = true;
        receiving_.clear();
        break;
    case Pid_Xfer_Cmplt:
        if (inUpload_) {
            // Filed by what came (hosts differ in the number they close with).
            uint16_t kind = data.empty() ? 0 : data[0];
            if (!receiving_.empty()) {
                const uint16_t first = receiving_.front().first;
                if (first == L1_Pid_Rte_Hdr) kind = Cmnd_Transfer_Rte;
                if (first == L1_Pid_Trk_Hdr || first == L1_Pid_Trk_Data) kind = Cmnd_Transfer_Trk;
                if (first == L1_Pid_Wpt_Data) kind = Cmnd_Transfer_Wpt;
            }
            // A later upload of the same kind replaces the earlier one. An empty upload is filed
            // under the number the host sent.
            uploads_[kind] = receiving_;
            inUpload_ = false;
            ++uploadsCompleted_;
        }
        break;
    default:
        // Outside an upload, other packets are dropped without a reply.
        if (inUpload_) receiving_.emplace_back(id, data);
        break;
    }
    return out;
}

// Call only when no serving thread is running: assigning to a joinable std::thread calls
// std::terminate.
void GarminSimulator::Start(int fd) {
    fd_ = fd;
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
}

void GarminSimulator::Stop() {
    // Serve checks stop_ on each pass of its loop, so the join waits out the current pass,
    // including any stall or pacing sleep.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void GarminSimulator::SendRaw(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    // Retries after 1 ms on EAGAIN or EINTR. Any other error, or Stop, leaves the rest unwritten.
    while (done < bytes.size() && !stop_) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            return;
        }
        done += static_cast<size_t>(n);
    }
    bytesSent_ += static_cast<long>(bytes.size());
    // Ten bit times per byte. For example, 100 bytes at 9600 baud give 1,000,000,000 / 9600 =
    // 104166 µs.
    if (paceBaud > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(bytes.size()) * 10'000'000 / paceBaud));
}

void GarminSimulator::Serve() {
    // out holds the replies, and its front stays until acknowledged while awaiting is set. tries
    // counts failed sends of that front. sent counts frames, for the corruptSent, stallBefore and
    // silentAfterSent indices. hostIndex numbers host data packets for dropAckOf and damageAckOf.
    // repeat and lastHost track a host packet whose acknowledgement was dropped or damaged.
    GarminSerialParser parser;
    std::deque<GarminPacket> out;
    bool awaiting = false;
    int tries = 0;
    int64_t sentAt = 0;
    int sent = 0;
    int hostIndex = 0;
    enum class Repeat { None, Unprocessed, Processed } repeat = Repeat::None;
    GarminPacket lastHost;
    uint8_t buffer[1024];
    while (!stop_) {
        // Once silentAfterSent frames have gone out, nothing more is sent, and received packets,
        // NAKs included, are parsed but ignored.
        const bool silent = faults.silentAfterSent >= 0 && sent >= faults.silentAfterSent;
        if (!silent && !awaiting && !out.empty()) {
            // Each stall applies once, before frame number sent. It blocks this thread, so host
            // bytes wait in the terminal meanwhile.
            auto stall = faults.stallBefore.find(sent);
            if (stall != faults.stallBefore.end()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(stall->second));
                faults.stallBefore.erase(stall);
            }
            const GarminPacket& p = out.front();
            std::vector<uint8_t> frame = BuildSerialPacket(static_cast<uint8_t>(Pid(p.first)), p.second);
            // erase returns 1 only the first time, so a listed frame is corrupted once and its
            // resend goes out sound.
            if (faults.corruptAlways || faults.corruptSent.erase(sent)) {
                // The same packet with a wrong checksum (never a DLE, so
                // the framing stays intact).
                const uint8_t id = static_cast<uint8_t>(Pid(p.first));
                const uint8_t good =
                    GarminChecksum(id, static_cast<uint8_t>(p.second.size()), p.second.data(), p.second.size());
                uint8_t bad = static_cast<uint8_t>(good ^ 0x01);
                // Flipping bit 0 could give DLE. The extra change keeps the bad checksum from
                // needing stuffing and still differs from the good one.
                if (bad == kGarminDle) bad ^= 0x03;
                // The frame ends in checksum, DLE, ETX. A checksum equal to DLE was sent doubled,
                // so four bytes are cut instead of three.
                frame.resize(frame.size() - (good == kGarminDle ? 4 : 3));
                frame.push_back(bad);
                frame.push_back(kGarminDle);
                frame.push_back(kGarminEtx);
            }
            SendRaw(frame);
            ++sent;
            awaiting = true;
            sentAt = nowMs();
        }
        pollfd pfd {fd_, POLLIN, 0};
        // Waits at most 10 ms, so pending sends, time-outs and stop_ are checked regularly.
        if (::poll(&pfd, 1, 10) > 0 && (pfd.revents & POLLIN)) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                // End of file or another read error: back off 5 ms rather than spin.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            std::vector<CGarminLink1Event> events;
            parser.Feed(buffer, static_cast<size_t>(n), events);
            for (auto& ev : events) {
                if (silent) continue;
                if (!ev.IsSound()) {
                    // A packet that fails the checks gets a NAK naming its identifier.
                    SendRaw(BuildSerialAck(Pid_Nak_Byte, static_cast<uint8_t>(ev.m_nPid)));
                    continue;
                }
                if (ev.m_nPid == Pid_Ack_Byte) {
                    // Only an ACK naming the identifier of the frame in flight releases it; stray
                    // ACKs are ignored.
                    if (awaiting && !ev.m_data.empty() && ev.m_data[0] == (Pid(out.front().first) & 0xFF)) {
                        out.pop_front();
                        awaiting = false;
                        tries = 0;
                    }
                    continue;
                }
                if (ev.m_nPid == Pid_Nak_Byte) {
                    // A NAK while nothing is in flight is ignored.
                    if (awaiting) {
                        awaiting = false;  // sent again at once
                        if (++tries >= maxTries) {
                            out.clear();
                            tries = 0;
                        }
                    }
                    continue;
                }
                // Link2 identifiers are mapped to Link1 for Handle, but the ACK below still names
                // the identifier as received.
                const uint16_t id = Link() == 2 ? fromL2(ev.m_nPid) : ev.m_nPid;
                GarminPacket packet {id, ev.m_data};
                ++hostPackets_;
                const int index = hostIndex++;
                // The packet is still counted and numbered, but it is neither handled nor
                // answered.
                if (faults.neverAck) continue;
                if (repeat != Repeat::None && packet == lastHost) {
                    // The host repeats the packet whose acknowledgement it
                    // missed: taken now if it was held back, else only
                    // acknowledged again.
                    const bool take = repeat == Repeat::Unprocessed;
                    repeat = Repeat::None;
                    if (!take) {
                        SendRaw(BuildSerialAck(Pid_Ack_Byte, static_cast<uint8_t>(ev.m_nPid)));
                        continue;
                    }
                } else if (faults.dropAckOf.erase(index)) {
                    repeat = Repeat::Unprocessed;
                    lastHost = packet;
                    continue;
                } else {
                    // A packet that differs from the held-back one clears repeat and is handled
                    // normally.
                    repeat = Repeat::None;
                }
                lastHost = packet;
                // Stored first, then acknowledged: once the host has the
                // acknowledgement of Pid_Xfer_Cmplt, the upload is kept.
                for (auto& reply : Handle(id, ev.m_data)) out.push_back(std::move(reply));
                std::vector<uint8_t> ack = BuildSerialAck(Pid_Ack_Byte, static_cast<uint8_t>(ev.m_nPid));
                if (faults.damageAckOf.erase(index)) {
                    // The host cannot read it and sends the packet again.
                    ack[5] = static_cast<uint8_t>(ack[5] == 0x11 ? 0x12 : ack[5] ^ 0x01);
                    // The host's resend of this packet will then only be acknowledged, so it is
                    // not handled twice.
                    repeat = Repeat::Processed;
                }
                SendRaw(ack);
            }
        }
        // A reply unacknowledged for ackTimeoutMs is resent. With maxTries 6, the sixth failed try
        // clears the whole reply queue, just as repeated NAKs do.
        if (awaiting && nowMs() - sentAt > ackTimeoutMs) {
            awaiting = false;
            if (++tries >= maxTries) {
                out.clear();
                tries = 0;
            }
        }
    }
}

// ---- USB --------------------------------------------------------------------

class GarminSimUsbTransport final : public UsbTransport {
public:
    // Holds a reference to the simulator, which must outlive it. Writes turn Handle's replies into
    // USB packets, and the read calls hand them out.
    explicit GarminSimUsbTransport(GarminSimulator& sim) : sim_(sim) {}
    int PacketSize() override { return 64; }
    UsbStatus Write(const uint8_t* data, size_t n, size_t& written, int) override {
        written = n;
        UsbPacketHeader h;
        // Every write reports all bytes written. Zero-length transfers and data without a readable
        // header are accepted and ignored.
        if (n == 0 || !ParseUsbHeader(data, n, h)) return UsbStatus::Ok;
        std::lock_guard<std::mutex> lock(mutex_);
        // A session start is answered on the interrupt pipe with Session Started and four bytes of
        // unit identifier.
        if (h.type == kUsbProtocolLayer && h.id == Pid_Start_Session) {
            const uint8_t unit[4] = {0x78, 0x56, 0x34, 0x12};
            interrupt_.push_back(BuildUsbPacket(kUsbProtocolLayer, Pid_Session_Started, unit, 4));
        } else if (h.type == kUsbApplicationLayer) {
            // The body is cut to the header's size, or to the bytes actually written when that
            // size claims more.
            std::vector<uint8_t> body(data + kUsbHeaderSize, data + std::min<size_t>(n, kUsbHeaderSize + h.size));
            ++sim_.hostPackets_;
            auto replies = sim_.Handle(h.id, body);
            if (!replies.empty()) {
                // Data Available on the interrupt pipe announces replies, which are then read from
                // the bulk pipe.
                interrupt_.push_back(BuildUsbPacket(kUsbProtocolLayer, Pid_Data_Available, nullptr, 0));
                for (auto& r : replies) {
                    auto pkt = BuildUsbPacket(kUsbApplicationLayer, r.first, r.second.data(), r.second.size());
                    // sent_ counts application packets over this transport's life. Past the limit,
                    // replies are dropped, but Data Available and the empty end transfer still go
                    // out.
                    if (sim_.faults.silentAfterSent >= 0 && sent_ >= sim_.faults.silentAfterSent) break;
                    ++sent_;
                    bulk_.push_back(std::move(pkt));
                }
                bulk_.push_back({});  // the empty transfer that ends a bulk burst
            }
        }
        // Wakes readers blocked in Take.
        cv_.notify_all();
        return UsbStatus::Ok;
    }
    UsbStatus ReadInterrupt(uint8_t* buffer, size_t size, size_t& received, int timeoutMs) override {
        return Take(interrupt_, buffer, size, received, timeoutMs);
    }
    UsbStatus ReadBulk(uint8_t* buffer, size_t size, size_t& received, int timeoutMs) override {
        return Take(bulk_, buffer, size, received, timeoutMs);
    }
    std::string LastErrorText() const override { return "Zeitüberschreitung"; }

private:
    UsbStatus Take(std::deque<std::vector<uint8_t>>& q, uint8_t* buffer, size_t size, size_t& received,
                   int timeoutMs) {
        received = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // Blocks on cv_ until the queue has a packet or the deadline passes.
        if (!cv_.wait_until(lock, deadline, [&] { return !q.empty(); })) return UsbStatus::TimedOut;
        // A stall holds the next packet back; a read whose time-out comes
        // first finds nothing.
        auto stall = sim_.faults.stallBefore.find(taken_);
        if (stall != sim_.faults.stallBefore.end()) {
            stallUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(stall->second);
            sim_.faults.stallBefore.erase(stall);
        }
        if (stallUntil_ > std::chrono::steady_clock::now()) {
            const auto until = std::min(stallUntil_, deadline);
            // The lock is released while sleeping, so the host can still write.
            lock.unlock();
            std::this_thread::sleep_until(until);
            lock.lock();
            // With a 500 ms stall and a 200 ms time-out, the read sleeps 200 ms and returns
            // TimedOut with the packet still queued. stallUntil_ stays set, so the next read
            // sleeps the remaining 300 ms.
            if (until == deadline && deadline < stallUntil_) return UsbStatus::TimedOut;
        }
        ++taken_;
        std::vector<uint8_t> pkt = std::move(q.front());
        q.pop_front();
        // A packet longer than the buffer is cut, and the rest is lost.
        received = std::min(size, pkt.size());
        if (received) std::memcpy(buffer, pkt.data(), received);
        return UsbStatus::Ok;
    }

    GarminSimulator& sim_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::vector<uint8_t>> interrupt_, bulk_;
    int sent_ = 0;
    int taken_ = 0;
    std::chrono::steady_clock::time_point stallUntil_ {};
};

namespace {

class GarminSimUsbBus final : public UsbBus {
public:
    explicit GarminSimUsbBus(GarminSimulator& sim) : sim_(sim) {}
    // Lists one fixed device. Open ignores which device is asked for and always succeeds with a
    // new transport on the same simulator.
    std::vector<CUsbDevice> Enumerate() override { return {{"Garmin Simulator (Bus 1, Gerät 1)", "usb:1:1"}}; }
    std::unique_ptr<UsbTransport> Open(const CUsbDevice&, UsbStatus& status, std::string&) override {
        status = UsbStatus::Ok;
        return sim_.MakeUsbTransport();
    }

private:
    GarminSimulator& sim_;
};

}  // namespace

std::unique_ptr<UsbTransport> GarminSimulator::MakeUsbTransport() {
    // Each transport has its own queues, counters and stall time, but all share the simulator's
    // held data, faults and upload state.
    return std::make_unique<GarminSimUsbTransport>(*this);
}

std::unique_ptr<UsbBus> GarminSimulator::MakeUsbBus() { return std::make_unique<GarminSimUsbBus>(*this); }
