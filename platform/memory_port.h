#pragma once
// A port over bytes in memory: it delivers the given input in pieces of at
// most `chunk` bytes and then ends, and keeps what is written to it. Used to
// replay recorded logs and in tests.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/port.h"

class MemoryPort final : public Port {
public:
    explicit MemoryPort(std::string_view input = {}, size_t chunk = 4096)
        : input_(input), chunk_(chunk ? chunk : 1) {}

    // Restarts the input at its beginning (for repeated runs).
    void Rewind() { pos_ = 0; }
    void SetInput(std::string_view input) { input_ = input; pos_ = 0; }
    const std::string& Written() const { return written_; }

    long Read(uint8_t* buffer, size_t n, int) override {
        if (!open_ || pos_ >= input_.size()) return kEnded;
        const size_t take = std::min({n, chunk_, input_.size() - pos_});
        std::memcpy(buffer, input_.data() + pos_, take);
        pos_ += take;
        return static_cast<long>(take);
    }
    bool Write(const uint8_t* data, size_t n, int) override {
        if (!open_) return false;
        written_.append(reinterpret_cast<const char*>(data), n);
        return true;
    }
    bool SetBaudRate(uint32_t) override { return open_; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

private:
    std::string_view input_;
    size_t chunk_;
    size_t pos_ = 0;
    bool open_ = true;
    std::string written_;
};
