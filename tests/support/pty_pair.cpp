/*
 * Opens a pseudo-terminal pair in raw mode, keeping the master and the slave descriptor, and lets
 * tests play bytes into the master at a line speed from a background thread or read what the other
 * side wrote back.
 */
#include "pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

PtyPair::PtyPair() {
    char name[256] = {};
    int master = -1, slave = -1;
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    termios t {};
    tcgetattr(slave, &t);
    // Raw mode passes bytes unchanged, without echo or line editing.
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    master_ = master;
    slaveKeep_ = slave;
    slavePath_ = name;
}

PtyPair::~PtyPair() {
    Join();
    if (master_ >= 0) close(master_);
    if (slaveKeep_ >= 0) close(slaveKeep_);
}

void PtyPair::Play(std::string bytes, int baud, bool hangUp) {
    // Joining first means only one player writes to the master at a time.
    Join();
    player_ = std::thread([this, bytes = std::move(bytes), baud, hangUp] {
        // 20 ms slices at the line's speed.
        const size_t slice = baud > 0 ? std::max<size_t>(1, static_cast<size_t>(baud) / 10 / 50) : bytes.size();
        size_t pos = 0;
        while (pos < bytes.size()) {
            const size_t n = std::min(slice, bytes.size() - pos);
            const ssize_t w = write(master_, bytes.data() + pos, n);
            if (w <= 0) break;
            pos += static_cast<size_t>(w);
            if (baud > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (hangUp) {
            // Let the reader take what is queued, then hang up.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (slaveKeep_ >= 0) {
                close(slaveKeep_);
                slaveKeep_ = -1;
            }
            // Both ends are closed and marked -1, so ReadMaster then returns empty and the
            // destructor skips them.
            close(master_);
            master_ = -1;
        }
    });
}

void PtyPair::Join() {
    if (player_.joinable()) player_.join();
}

std::string PtyPair::ReadMaster(int timeoutMs) {
    std::string out;
    if (master_ < 0) return out;
    pollfd p {master_, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0) {
        char buf[512];
        const ssize_t r = read(master_, buf, sizeof buf);
        if (r <= 0) break;
        out.append(buf, static_cast<size_t>(r));
        // The first wait uses the caller's timeout; after data, 50 ms of quiet ends the read.
        timeoutMs = 50;
    }
    return out;
}
