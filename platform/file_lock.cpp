/*
 * Serializes read-modify-write of a data file across programs by holding an exclusive flock on its
 * hidden lock file, while letting nested locks within one process share that hold. A process-wide
 * table, keyed by the canonical lock path and guarded by one mutex, keeps one open descriptor per
 * lock file and counts its holders. The constructor either counts up an existing entry or opens
 * the file and polls for the flock. Release counts down and closes the descriptor at zero.
 * FileStamp records stat fields for later comparison.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "platform/paths.h"

namespace {

// One descriptor per lock file for the whole process; count is how many FileLock objects hold it.
struct Held {
    int fd = -1;
    int count = 0;
};

std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}

// Read or changed only while heldMutex is held.
std::map<std::string, Held>& heldLocks() {
    static std::map<std::string, Held> locks;
    return locks;
}

// One name for one lock file, however the data file was named.
std::string canonicalLockPath(const std::string& dataPath) {
    const std::string lockPath = FileLock::LockPathOf(dataPath);
    const std::string dir = dirPart(lockPath);
    // Only the directory is resolved, since the lock file may not exist yet; if resolving fails,
    // the path as given becomes the key.
    char* real = realpath(dir.empty() ? "." : dir.c_str(), nullptr);
    if (!real) return lockPath;
    std::string out = withTrailingSeparator(real) + baseName(lockPath);
    std::free(real);
    return out;
}

}  // namespace

std::string FileLock::LockPathOf(const std::string& dataPath) {
    return dirPart(dataPath) + "." + baseName(dataPath) + ".lock";
}

FileLock::FileLock(const std::string& dataPath, int waitMs) {
    // No path: the object stays unlocked and not busy.
    if (dataPath.empty()) return;
    const std::string key = canonicalLockPath(dataPath);
    std::lock_guard guard(heldMutex());
    auto& locks = heldLocks();
    // A second flock on a new descriptor would wait on this process's own lock, so a holder here
    // only counts up.
    if (auto it = locks.find(key); it != locks.end()) {
        ++it->second.count;
        key_ = key;
        return;
    }
    const int fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;  // no lock file possible here: go on without
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // EINTR is retried; any other error gives up unlocked but not busy.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return;
        }
        // With waitMs 0 or less exactly one attempt is made before Busy.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            busy_ = true;
            return;
        }
        // Polls every 10 ms, so the default wait means at most about 3000 attempts.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    locks[key] = Held{fd, 1};
    key_ = key;
}

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept : key_(std::move(other.key_)), busy_(other.busy_) {
    // The cleared key makes the moved-from object's Release do nothing; the count moves with the
    // key.
    other.key_.clear();
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        key_ = std::move(other.key_);
        busy_ = other.busy_;
        other.key_.clear();
    }
    return *this;
}

void FileLock::Release() {
    if (key_.empty()) return;
    std::lock_guard guard(heldMutex());
    auto& locks = heldLocks();
    // Only the last holder closes the descriptor, which drops the flock.
    if (auto it = locks.find(key_); it != locks.end() && --it->second.count == 0) {
        // The lock file stays: removing it would let a waiting program lock
        // a file that a third one no longer sees.
        ::close(it->second.fd);
        locks.erase(it);
    }
    key_.clear();
}

FileStamp FileStamp::Of(const std::string& path) {
    FileStamp s;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<int64_t>(st.st_size);
    // Example: 2 s and 5 ns give 2000000005.
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}
