/*
 * Replaces a file by writing a temporary sibling named with the writer's process id and a random
 * suffix, then syncing it and renaming it over the link-resolved destination. open() resolves
 * links, sweeps stale temporaries from the folder, checks the owner's write permission and creates
 * the temporary with the old file's mode. write() and commit() then work through fd_. abort()
 * closes and unlinks whatever is left; the destructor and commit's failure paths both call it. A
 * process-wide injected error number makes the next write or commit of any object fail once.
 */
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/paths.h"

namespace {

// Shared by every AtomicFile; takeInjectedFailure swaps it back to 0, so one injection fails
// exactly one call.
std::atomic<int> injectedFailure{0};

// Temporary files are named "<target>.tmp<pid>-XXXXXX"; older versions of
// this program wrote "<target>.tmpXXXXXX". Returns the writer's process id
// (0 for the older form), or -1 when `name` is not one of ours.
long temporaryWriter(const std::string& name) {
    // Taking the last ".tmp" lets target names contain ".tmp" themselves. For
    // "a.txt.tmp4321-a1B2c3", rest is "4321-a1B2c3", the dash is at 4 and six suffix characters
    // follow, so the result is 4321.
    const size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) return -1;
    const std::string rest = name.substr(at + 4);
    auto isSuffixChar = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    const size_t dash = rest.find('-');
    if (dash == std::string::npos) {
        if (rest.size() != 6) return -1;
        for (char c : rest)
            if (!isSuffixChar(c)) return -1;
        return 0;
    }
    if (dash == 0 || rest.size() - dash - 1 != 6) return -1;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        // Stops before pid * 10 can grow past about 10^9, so a long run of digits is rejected
        // instead of overflowing.
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    for (size_t i = dash + 1; i < rest.size(); ++i)
        if (!isSuffixChar(rest[i])) return -1;
    return pid;
}

// Signal 0 only probes the process. Only ESRCH counts as ended; a process we may not signal
// (EPERM) is still alive. A pid of 0, the older name form, never counts as ended, so such files go
// only by age.
bool processEnded(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// The file a path finally names, following symbolic links (also one that
// points to a file not created yet). Gives `path` itself for a plain file.
std::string resolveLinks(const std::string& path) {
    std::string current = path;
    // Each hop replaces current, so a chain of links ends at the last name that is not a link or
    // cannot be read.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // A link's st_size is its target's length, but it may report 0, hence 255. The extra byte
        // makes a completely filled buffer mean the target was truncated.
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(current.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<size_t>(n) >= buf.size()) return current;
        std::string next(buf.data(), static_cast<size_t>(n));
        if (next.empty()) return current;
        // A relative link target is relative to the folder of the link, not the working directory.
        if (next[0] != '/') next = dirPart(current) + next;
        current = next;
    }
    return current;  // a loop of links: the rename fails and is reported
}

}  // namespace

AtomicFile::~AtomicFile() { abort(); }

void AtomicFile::InjectFailure(int errorNumber) { injectedFailure = errorNumber; }

bool AtomicFile::takeInjectedFailure() {
    const int err = injectedFailure.exchange(0);
    if (err == 0) return false;
    error_ = err;
    return true;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& dir) {
    const std::string folder = dir.empty() ? std::string("./") : withTrailingSeparator(dir);
    DIR* d = opendir(folder.c_str());
    if (!d) return 0;
    const time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        const long pid = temporaryWriter(name);
        // Files of this process, including ones still being written, are never swept.
        if (pid < 0 || pid == static_cast<long>(getpid())) continue;
        const std::string path = folder + name;
        struct stat st;
        // lstat keeps links and directories that happen to match the pattern from being unlinked.
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool old = now - st.st_mtime > kStaleSeconds;
        if ((old || processEnded(pid)) && ::unlink(path.c_str()) == 0) ++removed;
    }
    closedir(d);
    return removed;
}

bool AtomicFile::open(const std::string& target) {
    // Drops any temporary left from an earlier open of this object.
    abort();
    target_ = target;
    destination_ = resolveLinks(target);
    error_ = 0;
    const std::string dir = dirPart(destination_);
    RemoveStaleTemporaries(dir);
    // The permissions of the file being replaced stay; new files get the
    // usual rw-r--r-- (subject to the umask). A file without write
    // permission for its owner was made read-only on purpose.
    struct stat st;
    mode_t mode = 0644;
    if (stat(destination_.c_str(), &st) == 0) {
        if (!(st.st_mode & S_IWUSR)) {
            error_ = kReadOnlyTarget;
            return false;
        }
        mode = st.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is restored at once.
        const mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    // For "/d/a.txt" in process 4321 this gives "/d/a.txt.tmp4321-XXXXXX", the form
    // temporaryWriter recognises.
    std::string pattern = destination_ + ".tmp" + std::to_string(static_cast<long>(getpid())) + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = mkstemp(buf.data());
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    temp_ = buf.data();
    // mkstemp creates the file private to its owner; this gives the temporary the permissions the
    // target should end up with after the rename.
    fchmod(fd_, mode);
    return true;
}

bool AtomicFile::write(const void* data, size_t size) {
    if (fd_ < 0) return false;
    if (takeInjectedFailure()) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            // Interrupted calls are retried and partial writes advance p until everything is
            // written.
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFile::commit() {
    if (fd_ < 0) return false;
    if (takeInjectedFailure() || fsync(fd_) != 0) {
        // An injected failure has already set error_; only a failing fsync needs errno.
        if (error_ == 0) error_ = errno;
        abort();
        return false;
    }
    if (::close(fd_) != 0) {
        // Marked closed first so that abort() only unlinks the temporary and does not close the
        // descriptor a second time.
        fd_ = -1;
        error_ = errno;
        abort();
        return false;
    }
    fd_ = -1;
    // The temporary sits in the destination's folder, so the rename stays on one file system and
    // swaps the file in one step.
    if (std::rename(temp_.c_str(), destination_.c_str()) != 0) {
        error_ = errno;
        abort();
        return false;
    }
    // Emptied so a later abort() or the destructor does not unlink a name that no longer belongs
    // to us.
    temp_.clear();
    // Make the rename itself durable.
    const std::string dir = dirPart(destination_);
    const char* dirPath = dir.empty() ? "." : dir.c_str();
    const int dfd = ::open(dirPath, O_RDONLY | O_DIRECTORY);
    // A failing directory sync is ignored: the rename has already happened and commit reports
    // success.
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void AtomicFile::abort() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}
