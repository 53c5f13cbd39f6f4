#pragma once
// The serial port of the system over POSIX termios: raw 8-bit mode with the
// chosen line settings, no flow control, reads and writes that wait in
// poll() for at most their time-out (never a busy loop). Any path opens: a
// serial device, a pseudo-terminal or a plain file (read to its end).

#include <string>
#include <vector>

#include "platform/port.h"

// The rates the system offers, lowest first (110 to 230400).
const std::vector<uint32_t>& SerialRates();
bool SerialRateSupported(uint32_t rate);

// The serial devices present: /dev/serial/by-id/* first (stable names of
// USB adapters), then ttyUSB*, ttyACM* and ttyS* in /dev, each group sorted.
std::vector<std::string> ListSerialDevices(const std::string& devRoot = "/dev");

class TermiosPort final : public Port {
public:
    TermiosPort() = default;
    ~TermiosPort() override;
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    // Opens `path` for reading and writing (a plain file for reading only)
    // and, on a terminal, takes it for this process alone and applies the
    // settings. False with the system error kept in LastSystemError(): ENOENT
    // missing, EBUSY in use by another program, EACCES no permission, EINVAL
    // a rate the system does not offer.
    bool Open(const std::string& path, const LineSettings& settings);

    long Read(uint8_t* buffer, size_t n, int timeoutMs) override;
    bool Write(const uint8_t* data, size_t n, int timeoutMs) override;
    bool SetBaudRate(uint32_t rate) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    int LastSystemError() const override { return error_; }
    bool WriteTimedOut() const override { return writeTimedOut_; }
    bool IsTerminal() const { return terminal_; }

private:
    bool Apply(const LineSettings& settings);

    int fd_ = -1;
    int error_ = 0;
    bool terminal_ = false;
    bool writeTimedOut_ = false;
    LineSettings settings_;
};
