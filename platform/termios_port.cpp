/*
 * Drives a serial line, or any path standing in for one, through a raw file descriptor. The rate
 * table maps plain numbers to termios speed codes and alone decides which rates are supported.
 * TermiosPort keeps one descriptor, the last errno and the applied settings. Open must succeed
 * before Read or Write do anything; Open and SetBaudRate both use Apply; Close runs on reopen and
 * in the destructor and gives the line back.
 */
#include "platform/termios_port.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

struct RateCode {
    uint32_t rate;
    speed_t code;
};

// Ascending, so SerialRates lists the rates lowest first; Open and SetBaudRate refuse any rate
// missing here with EINVAL.
constexpr RateCode kRates[] = {
    {110, B110},     {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},   {9600, B9600},   {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400},
};

bool rateCode(uint32_t rate, speed_t& code) {
    for (const auto& r : kRates)
        if (r.rate == rate) {
            code = r.code;
            return true;
        }
    return false;
}

// A monotonic clock, so changing the wall clock cannot stretch or cut short a time-out.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The names in `dir` that begin with `prefix`, as full paths, sorted.
std::vector<std::string> entries(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    // A directory that cannot be opened, such as a missing by-id folder, yields no entries rather
    // than an error.
    if (!d) return out;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // An empty prefix matches every name.
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(dir + "/" + name);
    }
    closedir(d);
    // Plain text order: ttyS10 sorts before ttyS2, since '1' is less than '2'.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

const std::vector<uint32_t>& SerialRates() {
    static const std::vector<uint32_t> rates = [] {
        std::vector<uint32_t> v;
        for (const auto& r : kRates) v.push_back(r.rate);
        return v;
    }();
    return rates;
}

bool SerialRateSupported(uint32_t rate) {
    speed_t code;
    return rateCode(rate, code);
}

std::vector<std::string> ListSerialDevices(const std::string& devRoot) {
    std::vector<std::string> out = entries(devRoot + "/serial/by-id", "");
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        auto group = entries(devRoot, prefix);
        out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}

TermiosPort::~TermiosPort() { Close(); }

bool TermiosPort::Open(const std::string& path, const LineSettings& settings) {
    Close();
    error_ = 0;
    speed_t code;
    if (!rateCode(settings.baudRate, code)) {
        error_ = EINVAL;
        return false;
    }
    struct stat st {};
    // Regular files are opened read-only and skip the terminal setup below. O_NONBLOCK keeps open
    // and every later read and write from blocking, because all waiting is done in poll.
    const bool plainFile = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const int flags = (plainFile ? O_RDONLY : O_RDWR | O_NOCTTY) | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    fd_ = fd;
    // Only a terminal is locked, made exclusive and configured; for anything else the settings are
    // only recorded.
    terminal_ = isatty(fd) == 1;
    if (terminal_) {
        // Another program holding the line (a second Navora, gpsd) makes the
        // lock fail: the port is busy.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error_ = errno == EWOULDBLOCK ? EBUSY : errno;
            Close();
            // Close leaves error_ alone; this line makes sure a failed lock is reported with a
            // non-zero error.
            error_ = error_ ? error_ : EBUSY;
            return false;
        }
        // Further opens of the line fail too (programs that take no lock).
        ioctl(fd, TIOCEXCL);
        if (!Apply(settings)) {
            const int e = error_;
            Close();
            error_ = e;
            return false;
        }
        // Drops bytes that arrived or were queued before the new settings took effect.
        tcflush(fd, TCIOFLUSH);
    }
    settings_ = settings;
    return true;
}

bool TermiosPort::Apply(const LineSettings& s) {
    speed_t code;
    if (!rateCode(s.baudRate, code)) {
        error_ = EINVAL;
        return false;
    }
    termios t {};
    if (tcgetattr(fd_, &t) != 0) {
        error_ = errno;
        return false;
    }
    cfmakeraw(&t);
    // The size, stop and parity bits are cleared first so the switches below only add bits. CLOCAL
    // ignores the modem control lines, and CREAD turns on the receiver.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    switch (s.dataBits) {
        case 5: t.c_cflag |= CS5; break;
        case 6: t.c_cflag |= CS6; break;
        case 7: t.c_cflag |= CS7; break;
        default: t.c_cflag |= CS8; break;
    }
    // termios has no one and a half stop bits; two is the nearest it offers.
    if (s.stopBits != 0) t.c_cflag |= CSTOPB;
    switch (s.parity) {
        case 1: t.c_cflag |= PARENB | PARODD; break;
        case 2: t.c_cflag |= PARENB; break;
        // Parity 1 is odd, 2 even and 3 mark (CMSPAR with PARODD); any other value leaves parity
        // off.
        case 3: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
        default: break;
    }
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With VMIN and VTIME both zero, a read returns at once with whatever is there, possibly
    // nothing; Read does its waiting in poll instead.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, code);
    cfsetospeed(&t, code);
    if (tcsetattr(fd_, TCSANOW, &t) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

long TermiosPort::Read(uint8_t* buffer, size_t n, int timeoutMs) {
    if (fd_ < 0) return kEnded;
    if (n == 0) return 0;
    // A negative time-out counts as zero: poll is then asked once, without waiting.
    const int64_t end = nowMs() + std::max(timeoutMs, 0);
    for (;;) {
        pollfd p {fd_, POLLIN, 0};
        const int64_t left = std::max<int64_t>(end - nowMs(), 0);
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return kEnded;
        }
        if (r == 0) return kTimedOut;
        const ssize_t got = ::read(fd_, buffer, n);
        if (got > 0) return got;
        if (got == 0) {
            // The end of a plain file; a terminal whose other side hung up.
            error_ = 0;
            return kEnded;
        }
        // poll reported the line readable, yet nothing came; try again until the deadline passes.
        if (errno == EAGAIN || errno == EINTR) {
            if (nowMs() >= end) return kTimedOut;
            continue;
        }
        error_ = errno;
        return kEnded;
    }
}

bool TermiosPort::Write(const uint8_t* data, size_t n, int timeoutMs) {
    writeTimedOut_ = false;
    if (fd_ < 0) return false;
    const int64_t end = nowMs() + std::max(timeoutMs, 0);
    size_t done = 0;
    while (done < n) {
        // Partial writes are added up and the rest is sent on the next pass; a write of zero bytes
        // is treated like EAGAIN.
        const ssize_t w = ::write(fd_, data + done, n - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) {
            error_ = errno;
            return false;
        }
        const int64_t left = end - nowMs();
        if (left <= 0) {
            // writeTimedOut_ set with error_ at zero tells a time-out apart from a system error.
            writeTimedOut_ = true;
            error_ = 0;
            return false;
        }
        pollfd p {fd_, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
            error_ = errno;
            return false;
        }
    }
    return true;
}

bool TermiosPort::SetBaudRate(uint32_t rate) {
    if (fd_ < 0) return false;
    // Works on a copy, so settings_ keeps the old rate unless the change succeeds.
    LineSettings s = settings_;
    s.baudRate = rate;
    if (terminal_) {
        // What is still queued for the old rate goes out at that rate.
        tcdrain(fd_);
        if (!Apply(s)) return false;
    } else if (!SerialRateSupported(rate)) {
        error_ = EINVAL;
        return false;
    }
    settings_ = s;
    return true;
}

void TermiosPort::Close() {
    if (fd_ >= 0) {
        // Undoes the exclusive mode that Open set with TIOCEXCL.
        if (terminal_) ioctl(fd_, TIOCNXCL);
        ::close(fd_);  // also releases the lock
        fd_ = -1;
    }
    terminal_ = false;
}
