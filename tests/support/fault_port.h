#pragma once
// A port that plays a byte stream with faults, for protocol tests: bytes
// dropped, doubled or corrupted (at random with a fixed seed, or at given
// offsets), and stalls during which nothing arrives. Stalls take real time,
// so a test sees how long a reader waits. When the stream is used up the
// port either ends or stays silent.

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "platform/port.h"

// Probabilities per byte.
struct FaultRates {
    double drop = 0, doubled = 0, corrupt = 0;
};

class FaultPort final : public Port {
public:
    using Rates = FaultRates;

    explicit FaultPort(std::string input, Rates rates = {}, unsigned seed = 1, size_t chunk = 64);

    // Nothing arrives for `ms` milliseconds once `offset` bytes of the input
    // were delivered.
    void AddStall(size_t offset, int ms) { stalls_[offset] += ms; }
    // After the input: silence (reads time out) instead of the end.
    void SetSilentAtEnd(bool silent) { silentAtEnd_ = silent; }

    long Read(uint8_t* buffer, size_t n, int timeoutMs) override;
    bool Write(const uint8_t* data, size_t n, int) override;
    bool SetBaudRate(uint32_t) override { return open_; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

    const std::string& Written() const { return written_; }
    bool Exhausted() const { return pos_ >= input_.size(); }
    // How many faults were put in.
    int Dropped() const { return dropped_; }
    int Doubled() const { return doubled_; }
    int Corrupted() const { return corrupted_; }

private:
    std::string input_;
    Rates rates_;
    std::mt19937 rng_;
    size_t chunk_;
    size_t pos_ = 0;
    std::map<size_t, int> stalls_;
    bool silentAtEnd_ = false;
    bool open_ = true;
    std::string written_;
    int dropped_ = 0, doubled_ = 0, corrupted_ = 0;
};
