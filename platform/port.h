#pragma once
// A byte transport under the GPS protocols: a serial line, a pseudo-terminal,
// a recorded file, or a test double. Protocol code only reads with a time-out
// and writes; it never learns what kind of device is behind the port.

#include <cstddef>
#include <cstdint>
#include <string>

// Line settings of a serial port.
struct LineSettings {
    uint32_t baudRate = 4800;
    uint8_t dataBits = 8;
    uint8_t stopBits = 0;  // 0 = one, 1 = one and a half, 2 = two
    uint8_t parity = 0;    // 0 = none, 1 = odd, 2 = even, 3 = mark
};

class Port {
public:
    virtual ~Port() = default;

    // What a read found: bytes, nothing before the time-out, or the end of
    // the input (a closed line, the end of a file, a failed device).
    static constexpr long kTimedOut = 0;
    static constexpr long kEnded = -1;

    // Reads up to `n` bytes, waiting at most `timeoutMs` milliseconds for the
    // first one; returns the count, kTimedOut or kEnded.
    virtual long Read(uint8_t* buffer, size_t n, int timeoutMs) = 0;
    // Writes all `n` bytes, giving up when the line takes longer than
    // `timeoutMs` (held by flow control, say). False on failure or time-out.
    virtual bool Write(const uint8_t* data, size_t n, int timeoutMs) = 0;
    // Applies a new rate to the open line; false when it is refused.
    virtual bool SetBaudRate(uint32_t rate) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The system error number of the last failure (0 for a time-out or the
    // plain end of the input).
    virtual int LastSystemError() const { return 0; }
    // True when the last write failed by its time-out.
    virtual bool WriteTimedOut() const { return false; }
};
