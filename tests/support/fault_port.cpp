/*
 * Feeds a fixed input string to a reader through the Port interface. Bytes are altered using a
 * seeded generator, so the same seed replays the same faults. Read first serves any stall due at
 * the current offset. It then delivers up to chunk bytes, never past the next stall's offset.
 * Counters record the faults put in, and writes are collected for the test.
 */
#include "fault_port.h"

#include <chrono>
#include <thread>

FaultPort::FaultPort(std::string input, Rates rates, unsigned seed, size_t chunk)
    : input_(std::move(input)), rates_(rates), rng_(seed), chunk_(chunk ? chunk : 1) {}

long FaultPort::Read(uint8_t* buffer, size_t n, int timeoutMs) {
    if (!open_) return kEnded;
    // A stall due at this offset: wait it out, or as much of it as the
    // reader's time-out allows.
    auto stall = stalls_.find(pos_);
    if (stall != stalls_.end() && stall->second > 0) {
        // With a 500 ms stall and a 200 ms time-out, three reads are needed. The first two each
        // wait 200 ms and return kTimedOut. The third waits the last 100 ms, erases the stall and
        // delivers data.
        const int wait = std::min(stall->second, std::max(timeoutMs, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        stall->second -= wait;
        if (stall->second > 0) return kTimedOut;
        stalls_.erase(stall);
    }
    if (pos_ >= input_.size()) {
        if (!silentAtEnd_) return kEnded;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(timeoutMs, 0)));
        return kTimedOut;
    }
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    size_t out = 0;
    const size_t limit = std::min(n, chunk_);
    // Stop at the next stall, so it begins exactly where it was put.
    auto next = stalls_.upper_bound(pos_);
    // upper_bound skips a stall at pos_ itself, since that one was just served or holds 0 ms.
    const size_t stopAt = next == stalls_.end() ? input_.size() : std::min(next->first, input_.size());
    while (out < limit && pos_ < stopAt) {
        uint8_t c = static_cast<uint8_t>(input_[pos_++]);
        if (rates_.drop > 0 && chance(rng_) < rates_.drop) {
            ++dropped_;
            continue;
        }
        if (rates_.corrupt > 0 && chance(rng_) < rates_.corrupt) {
            // rng_() % 7 picks bit 0 to 6, so the top bit is never flipped.
            c ^= static_cast<uint8_t>(1u << (rng_() % 7));
            ++corrupted_;
        }
        buffer[out++] = c;
        // A doubled byte is written only if the same read has room for it. A dropped byte still
        // uses up input.
        if (out < limit && rates_.doubled > 0 && chance(rng_) < rates_.doubled) {
            buffer[out++] = c;
            ++doubled_;
        }
    }
    return static_cast<long>(out);
}

bool FaultPort::Write(const uint8_t* data, size_t n, int) {
    if (!open_) return false;
    written_.append(reinterpret_cast<const char*>(data), n);
    return true;
}
