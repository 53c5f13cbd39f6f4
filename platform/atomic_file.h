#pragma once
// Atomic replacement of a file: the data goes to a temporary file in the same
// folder, which is flushed to disk and then renamed over the target. Until
// commit() succeeds the old file stays untouched; an object destroyed without
// a successful commit removes its temporary file.
//
// A target the user made read-only (no write permission for its owner) is
// never replaced. A target that is a symbolic link is written through: the
// file it points to is replaced and the link stays. Opening also removes
// temporary files that interrupted saves left in the folder.

#include <cstddef>
#include <string>

class AtomicFile {
public:
    // error() after open() refused a target the user made read-only. Not a
    // system error number.
    static constexpr int kReadOnlyTarget = 0x10000;
    // Temporary files older than this are left from an interrupted save.
    static constexpr long kStaleSeconds = 3600;

    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside `target` (beside the file a link
    // points to). Returns false (with errno, or kReadOnlyTarget, kept in
    // error()) when that is not possible or not allowed.
    bool open(const std::string& target);
    bool write(const void* data, size_t size);
    // Flushes, syncs and renames over the target; false on any failure, in
    // which case the target is unchanged.
    bool commit();
    // Drops the temporary file.
    void abort();

    bool isOpen() const { return fd_ >= 0; }
    int error() const { return error_; }
    // The path given to open().
    const std::string& target() const { return target_; }
    // The file that commit() replaces (the target with its links resolved).
    const std::string& destination() const { return destination_; }

    // Makes the next write() or commit() of any atomic file fail with
    // `errorNumber`, as a full disk or a read-only volume would (0: none).
    // For tests of the failure paths.
    static void InjectFailure(int errorNumber);

    // Removes the temporary files of interrupted saves in `dir`: those of
    // our own pattern whose writer has ended, or which are older than
    // kStaleSeconds. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& dir);

private:
    bool takeInjectedFailure();

    int fd_ = -1;
    int error_ = 0;
    std::string target_;
    std::string destination_;
    std::string temp_;
};
