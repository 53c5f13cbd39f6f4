/*
 * Plays a Magellan receiver on one descriptor from its own thread. Serve scans incoming bytes into
 * sentences; each host sentence other than a checksum reply is answered at once with its checksum
 * and, unless it repeats the last one taken, passes to Handle, which records it and queues the
 * sentences to send back. Queued sentences leave one at a time, each held until a matching
 * checksum reply arrives and sent again on a mismatch or timeout; after maxTries failures the
 * whole queue is dropped. Faults are keyed by the counts of sentences sent and host sentences
 * seen, and tests read the results through mutex-guarded getters.
 */
#include "support/magellan_sim.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>

#include "gps/nmea_scanner.h"
#include "platform/numtext.h"

namespace {

int64_t nowMs() {
    using Clock = std::chrono::steady_clock;
    // Only differences of this value are used, so the clock's epoch does not matter.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

std::string content(const CNmeaEvent& e) { return MgnContent(e); }

}  // namespace

MagellanSimulator::MagellanSimulator() = default;

MagellanSimulator::~MagellanSimulator() { Stop(); }

void MagellanSimulator::Start(int fd) {
    fd_ = fd;
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
}

void MagellanSimulator::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

std::map<std::string, MgnWaypoint> MagellanSimulator::UploadedWaypoints() {
    std::lock_guard lock(mutex_);
    return uploadedWaypoints_;
}

std::vector<MgnRoute> MagellanSimulator::UploadedRoutes() {
    std::lock_guard lock(mutex_);
    return uploadedRoutes_;
}

std::vector<std::string> MagellanSimulator::Commands() {
    std::lock_guard lock(mutex_);
    return commands_;
}

bool MagellanSimulator::WaitForCommand(const std::string& word, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // A fresh copy is taken each pass, every 2 ms; a command already seen returns true even
        // when ms is zero.
        const auto seen = Commands();
        if (std::find(seen.begin(), seen.end(), word) != seen.end()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void MagellanSimulator::SendLine(const std::string& line) {
    size_t done = 0;
    while (done < line.size() && !stop_) {
        // Same retry rule as the GPS 100 writer: only EAGAIN and EINTR are retried, anything else
        // drops the rest.
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            return;
        }
        done += static_cast<size_t>(n);
    }
}

void MagellanSimulator::Handle(const CNmeaEvent& event, std::vector<std::string>& out) {
    const std::string type = MgnType(event);
    // The lock covers the recorded commands and the uploaded waypoints and routes for the whole
    // handling.
    std::lock_guard lock(mutex_);
    if (type == "CMD") {
        // Every command word is recorded, including ones with no branch below, which get no reply
        // and no END.
        const std::string word = ReadMgnCommand(event);
        commands_.push_back(word);
        if (word == "VERSION") {
            out.push_back("PMGNVER,315,3.10,MAGELLAN 315,SIM");
        } else if (word == "ROUTE") {
            for (const auto& r : routes) {
                // Routes go out two points per sentence: 5 points give a count of 3, sentences
                // numbered 1 to 3, the last holding one point.
                const size_t count = (r.points.size() + 1) / 2;
                for (size_t i = 0; i < r.points.size(); i += 2) {
                    std::string s = strFormat("PMGNRTE,%zu,%zu,c,%s", count, i / 2 + 1, r.ident.c_str());
                    for (size_t k = i; k < std::min(i + 2, r.points.size()); ++k)
                        s += "," + r.points[k].name + "," + std::string(1, r.points[k].icon);
                    out.push_back(s);
                }
            }
            out.push_back("PMGNCMD,END");
        } else if (word == "WAYPOINT") {
            // Names already sent are skipped across all routes, so a waypoint shared by routes
            // goes out once, as first met.
            std::set<std::string> done;
            for (const auto& r : routes) {
                for (const auto& p : r.points) {
                    if (!done.insert(p.name).second) continue;
                    CNmeaEvent e(NMEA_PROPRIETARY, "MGN", "WPL");
                    e.AddLatitude(p.lat);
                    e.AddLongitude(p.lon);
                    e.AddAltitude(p.altitude, p.unit);
                    e.AddText(p.name);
                    e.AddText("comment");
                    e.AddCharacter(p.icon);
                    out.push_back(content(e));
                }
            }
            out.push_back("PMGNCMD,END");
        } else if (word == "TRACK") {
            for (const auto& t : track) {
                CNmeaEvent e(NMEA_PROPRIETARY, "MGN", "TRK");
                e.AddLatitude(t.lat);
                e.AddLongitude(t.lon);
                e.AddAltitude(t.altitude, t.unit);
                // secondsOfDay becomes hhmmss: 45296 gives 12, 34 and 56.
                e.AddText(strFormat("%02d%02d%02d", t.secondsOfDay / 3600, t.secondsOfDay / 60 % 60,
                                    t.secondsOfDay % 60));
                e.AddCharacter('A');
                e.AddText(t.track);
                out.push_back(content(e));
            }
            out.push_back("PMGNCMD,END");
        }
    } else if (type == "WPL") {
        MgnWaypoint w;
        ReadMgnWaypoint(event, w);
        // Keyed by name, so a later waypoint of the same name replaces the earlier one.
        uploadedWaypoints_[w.name] = w;
    } else if (type == "RTE") {
        MgnRoute r;
        ReadMgnRoute(event, r);
        // A route sentence with the same ident and number replaces the stored one, so sentences
        // sent again do not pile up.
        for (auto& have : uploadedRoutes_) {
            if (have.ident == r.ident && have.number == r.number) {
                have = r;
                return;
            }
        }
        uploadedRoutes_.push_back(r);
    }
}

void MagellanSimulator::Serve() {
    NmeaScanner scanner;
    std::deque<std::string> out;
    // awaiting is true while the front of out waits for its reply, awaitedSum is the reply
    // expected, and tries counts failures of that front sentence.
    bool awaiting = false;
    uint8_t awaitedSum = 0;
    int64_t sentAt = 0;
    int tries = 0;
    int hostIndex = 0;
    std::string lastHost;
    uint8_t buffer[1024];
    while (!stop_) {
        // While silent nothing is sent, and host sentences are neither answered nor taken.
        const bool silent = faults.silentAfterSent >= 0 && sent_ >= faults.silentAfterSent;
        // With the defaults a sentence never confirmed goes out 5 times, 300 ms apart, and is then
        // dropped along with everything queued after it.
        if (awaiting && nowMs() - sentAt > replyTimeoutMs) {
            ++missed_;
            awaiting = false;  // sent again below
            if (++tries >= maxTries) {
                out.clear();
                tries = 0;
            }
        }
        if (!silent && !awaiting && !out.empty()) {
            auto stall = faults.stallBefore.find(sent_);
            if (stall != faults.stallBefore.end()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(stall->second));
                // Erased so the stall happens once; every transmission, resends included, moves
                // sent_ on.
                faults.stallBefore.erase(stall);
            }
            std::string line = MgnLine(out.front());
            // The character three from the line's end becomes '1' if it was '0' and '0' otherwise,
            // for this one transmission only.
            if (faults.corruptSent.erase(sent_)) line[line.size() - 3] = line[line.size() - 3] == '0' ? '1' : '0';
            SendLine(line);
            // Taken from the queued text and not from the line sent, so a corrupted transmission
            // still awaits the right sum.
            awaitedSum = NmeaChecksum(out.front());
            ++sent_;
            // Counted after the increment: a noiseEvery of 3 puts the position sentence after the
            // 3rd, 6th and later sentences.
            if (faults.noiseEvery > 0 && sent_ % faults.noiseEvery == 0)
                SendLine(MgnLine("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
            awaiting = true;
            sentAt = nowMs();
        }
        pollfd pfd {fd_, POLLIN, 0};
        if (::poll(&pfd, 1, 5) <= 0 || !(pfd.revents & POLLIN)) continue;
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        size_t pos = 0;
        while (pos < static_cast<size_t>(n)) {
            NmeaItem item;
            CNmeaEvent event;
            // One scanner lives across reads, so its state carries from one read to the next.
            pos += scanner.Scan(buffer + pos, static_cast<size_t>(n) - pos, item, event);
            if (item != NmeaItem::Sentence || silent || MgnType(event).empty()) continue;
            if (MgnType(event) == "CSM") {
                uint8_t sum = 0;
                // A checksum reply counts only while a sentence is awaited; either way awaiting
                // ends, so the next pass sends the next sentence or the same one again.
                if (awaiting && ReadMgnChecksum(event, sum)) {
                    if (sum == awaitedSum) {
                        out.pop_front();
                        tries = 0;
                    } else if (++tries >= maxTries) {
                        out.clear();
                        tries = 0;
                    }
                    awaiting = false;  // confirmed, or sent again at once
                }
                continue;
            }
            // Counts every host sentence other than a checksum reply, repeats included.
            const int index = hostIndex++;
            if (faults.noReplyTo.erase(index)) continue;
            uint8_t reply = event.m_nChecksum;
            // XOR with a nonzero value, so the altered reply never equals the true checksum.
            if (faults.alwaysWrongReply || faults.wrongReplyTo.erase(index)) reply ^= 0x5A;
            SendLine(MgnLine(content(MgnChecksumReply(reply))));
            const std::string c = content(event);
            // A host resending after a wrong reply is answered again but handled only once.
            if (c == lastHost) continue;  // a repeat: answered, taken once
            lastHost = c;
            std::vector<std::string> replies;
            Handle(event, replies);
            // New replies go behind what is already queued.
            for (auto& r : replies) out.push_back(std::move(r));
        }
    }
}
