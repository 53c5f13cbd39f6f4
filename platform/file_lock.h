#pragma once
// Keeping two programs on one program directory from losing each other's
// changes to a data file.
//
// FileLock holds an exclusive advisory lock for a read-modify-write of a data
// file. The lock lives on a hidden lock file beside the data file
// (".NAME.lock"), never on the data file itself: a save renames a new file
// over the data file, and a lock on the replaced file would guard nothing.
// Within one process the lock is shared: a save that locks a file the caller
// already holds goes ahead.
//
// FileStamp records what a file looked like when it was read, so a save can
// tell that another program changed the file in the meantime.

#include <cstdint>
#include <string>

class FileLock {
public:
    // How long a lock held by another program is waited for.
    static constexpr int kDefaultWaitMs = 30000;

    FileLock() = default;
    // Locks `dataPath`, waiting up to `waitMs` for another program.
    explicit FileLock(const std::string& dataPath, int waitMs = kDefaultWaitMs);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Locked() const { return !key_.empty(); }
    // Another program held the lock for the whole wait. (A lock file that
    // cannot be made, in a read-only folder for example, is no reason to
    // stop: the save then fails and says why.)
    bool Busy() const { return busy_; }
    void Release();

    // The lock file of `dataPath`.
    static std::string LockPathOf(const std::string& dataPath);

private:
    std::string key_;
    bool busy_ = false;
};

struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;  // modification time in nanoseconds

    // The file as it is now (following links). A save by another program
    // gives a new inode; a change in place a new size or modification time.
    static FileStamp Of(const std::string& path);
    bool operator==(const FileStamp&) const = default;
};
