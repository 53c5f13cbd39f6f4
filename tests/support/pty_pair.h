#pragma once
// A pseudo-terminal pair for serial tests: the program under test opens the
// slave side by its path like a serial device; the test plays the receiver
// on the master side, optionally paced like a real line.

#include <string>
#include <thread>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return master_ >= 0; }
    const std::string& SlavePath() const { return slavePath_; }
    int Master() const { return master_; }

    // Writes `bytes` to the master side on a thread of its own, at most
    // `baud` / 10 bytes a second (0: as fast as it goes); the master is
    // closed afterwards when `hangUp` is set (the reader then sees the end).
    void Play(std::string bytes, int baud, bool hangUp);
    // Waits for the player to finish.
    void Join();
    // What the program wrote to the line, as far as it is there now.
    std::string ReadMaster(int timeoutMs);

private:
    int master_ = -1;
    int slaveKeep_ = -1;  // keeps the line up while the program has not opened it
    std::string slavePath_;
    std::thread player_;
};
