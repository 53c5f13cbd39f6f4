/*
 * Plays a GPS 100 on one descriptor from its own thread, in one of two modes chosen by takeRoute
 * before Start. Start stores the descriptor and launches Serve, and Stop raises the atomic flag
 * and joins, so the descriptor must stay open until Stop returns. When sending, Serve waits for
 * the start request and SendRoutes writes the framed packets, with faults looked up by the running
 * sent_ count. When taking, Serve cuts the input into waypoint and route packets, keeps those that
 * collapse and check, and answers each waypoint through Answer. Tests read the results through
 * getters that copy them under the mutex.
 */
#include "support/gps100_sim.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

// Joins the serving thread before the members it uses go away; when Start was never called the
// thread is not joinable and this only sets the flag.
Gps100Simulator::~Gps100Simulator() { Stop(); }

void Gps100Simulator::Start(int fd) {
    fd_ = fd;
    stop_ = false;
    // The thread holds this, which is why copying is deleted.
    thread_ = std::thread([this] { Serve(); });
}

void Gps100Simulator::Stop() {
    stop_ = true;
    // The join waits for Serve to see stop_, which can take as long as a stall set in faults.
    if (thread_.joinable()) thread_.join();
}

std::vector<std::vector<uint8_t>> Gps100Simulator::UploadedWaypoints() {
    std::lock_guard lock(mutex_);
    // A copy is returned under the lock, so a test can read it while the thread keeps appending.
    return waypoints_;
}

bool Gps100Simulator::HasRoute() {
    std::lock_guard lock(mutex_);
    return haveRoute_;
}

bool Gps100Simulator::WaitForRoute(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Checks every 2 ms until the deadline; with ms of zero or less it checks once, at the return.
    while (!HasRoute() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return HasRoute();
}

int Gps100Simulator::UploadedRouteNumber() {
    std::lock_guard lock(mutex_);
    return routeNumber_;
}

std::vector<std::string> Gps100Simulator::UploadedRoutePoints() {
    std::lock_guard lock(mutex_);
    return routePoints_;
}

void Gps100Simulator::SendBytes(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    // A raised stop flag ends the write early and leaves the rest unsent.
    while (done < bytes.size() && !stop_) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // Only EAGAIN and EINTR are retried, after 1 ms; any other error drops the remaining
            // bytes without a report.
            if (errno == EAGAIN || errno == EINTR) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            return;
        }
        done += static_cast<size_t>(n);
    }
}

void Gps100Simulator::Answer(uint8_t c) {
    // answers_ counts every answer, the asks Serve sends itself included, so with takeRoute the
    // first ask is index 0 and the first waypoint's answer is index 1 unless a re-ask came
    // between.
    const int index = answers_++;
    if (faults.wrongAnswerAt.count(index)) c = 'X';
    // Checked after wrongAnswerAt, so a forced line feed wins when both name the same index.
    if (faults.restartAt.erase(index)) c = GPS100_RESTART;
    // Any line feed, asked or forced, drops the waypoints gathered so far, since the host starts
    // its upload again.
    if (c == GPS100_RESTART) {
        std::lock_guard lock(mutex_);
        waypoints_.clear();
    }
    std::vector<uint8_t> bytes;
    if (faults.noiseBeforeAnswers) bytes = {0, 0, 0x55, 0x33};
    // The answer character goes out with three zero bytes, in the same write as any noise.
    bytes.insert(bytes.end(), {c, 0, 0, 0});
    SendBytes(bytes);
}

void Gps100Simulator::SendRoutes() {
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> packets;
    int count = 0;
    // One packet per route plus one per point: two routes of 3 and 4 points give 9.
    for (const auto& r : routes) count += 1 + static_cast<int>(r.points.size());
    packets.push_back({GE100_ACKN, {0, 0}});
    packets.push_back({GE100_NUMBCMDS, {static_cast<uint8_t>(count)}});
    for (const auto& r : routes) {
        // The route number goes out as a character offset from '0', so 3 becomes '3'.
        packets.push_back({GE100_NUMBRTE, {static_cast<uint8_t>('0' + r.number)}});
        for (const auto& p : r.points) packets.push_back({GE100_WRITERTE, EncodeGps100Waypoint(p)});
    }
    packets.push_back({GE100_LASTCMD, {}});
    for (auto& [id, data] : packets) {
        if (stop_) return;
        // sent_ keeps growing across start requests, so once it reaches silentAfterSent every
        // later packet is dropped.
        if (faults.silentAfterSent >= 0 && sent_ >= faults.silentAfterSent) return;
        auto stall = faults.stallBefore.find(sent_);
        if (stall != faults.stallBefore.end()) std::this_thread::sleep_for(std::chrono::milliseconds(stall->second));
        std::vector<uint8_t> frame = BuildGps100Packet(id, data);
        // Flips one bit three bytes from the frame's end; sent_ only grows, so each index in
        // corruptSent or unframeSent hits exactly one packet.
        if (faults.corruptSent.count(sent_)) frame[frame.size() - 3] ^= 0x01;
        if (faults.unframeSent.count(sent_)) frame.pop_back();
        SendBytes(frame);
        // Damaged packets are counted too.
        ++sent_;
    }
}

void Gps100Simulator::Serve() {
    std::vector<uint8_t> input;
    uint8_t buffer[512];
    // Taking a route, it asks with a line feed, and again every second
    // while no host has answered.
    bool heard = false;
    auto asked = std::chrono::steady_clock::now();
    if (takeRoute) Answer(GPS100_RESTART);
    while (!stop_) {
        // The ask is repeated once a second only until the first readable byte arrives; after that
        // the host is taken to be talking.
        if (takeRoute && !heard && std::chrono::steady_clock::now() - asked > std::chrono::seconds(1)) {
            asked = std::chrono::steady_clock::now();
            Answer(GPS100_RESTART);
        }
        pollfd pfd {fd_, POLLIN, 0};
        // The 5 ms poll keeps the stop flag and the re-ask checked often.
        if (::poll(&pfd, 1, 5) <= 0 || !(pfd.revents & POLLIN)) continue;
        heard = true;
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        input.insert(input.end(), buffer, buffer + n);
        if (!takeRoute) {
            // Input builds up until the request is found, so a request split over two reads still
            // matches; on a match everything read so far is discarded.
            const auto it = std::search(input.begin(), input.end(), kGps100StartRequest.begin(),
                                        kGps100StartRequest.end());
            if (it == input.end()) continue;
            input.clear();
            ++starts_;
            SendRoutes();
            continue;
        }
        // Host packets: a waypoint (28 bytes from sequence byte 30) or the
        // route (from sequence byte 11; its first group holds the count).
        for (;;) {
            // Bytes before a sequence base are thrown away, which brings the reader back in step
            // after noise.
            while (!input.empty() && input[0] != kGps100WaypointBase && input[0] != kGps100RouteBase)
                input.erase(input.begin());
            if (input.empty()) break;
            if (input[0] == kGps100WaypointBase) {
                if (input.size() < 28) break;
                std::vector<uint8_t> line(input.begin(), input.begin() + 28), packet;
                input.erase(input.begin(), input.begin() + 28);
                // The checksum covers the first 20 collapsed bytes and sits in the 21st; a bad
                // packet is not kept but still gets its answer.
                if (Gps100Collapse(line, kGps100WaypointBase, packet) &&
                    Gps100Checksum(packet.data(), 20) == packet[20]) {
                    std::lock_guard lock(mutex_);
                    waypoints_.push_back(packet);
                }
                Answer(GPS100_NEXT);
                continue;
            }
            if (input.size() < 4) break;
            // The fourth byte gives the count of point groups: a count of 3 gives 4 * (1 + 6) = 28
            // bytes.
            const size_t total = 4 * (1 + 2 * static_cast<size_t>(input[3]));
            if (input.size() < total) break;
            std::vector<uint8_t> line(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(total)), packet;
            input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(total));
            int number = -1;
            std::vector<std::string> points;
            // A route packet is never answered, and one that fails to collapse or parse leaves
            // nothing behind.
            if (Gps100Collapse(line, kGps100RouteBase, packet) && ParseGps100Route(packet, number, points)) {
                std::lock_guard lock(mutex_);
                haveRoute_ = true;
                routeNumber_ = number;
                routePoints_ = points;
            }
        }
    }
}
