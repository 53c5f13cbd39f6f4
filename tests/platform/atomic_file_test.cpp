/*
 * Checks AtomicFile, which replaces a file through open, write and then commit or abort. A
 * read-only target is refused and left as it was, and symbolic links are followed to the real file
 * and stay links. A save sweeps stale temporaries out of the target's directory, and a failed
 * write or commit keeps the old content and leaves no temporary behind. InjectFailure makes the
 * following write or commit fail with a chosen errno, which error() then reports.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "support/temp_dir.h"

namespace {

// Stops at the first step that fails, so a refused open writes nothing.
bool save(const std::string& path, const std::string& text, AtomicFile& file) {
    return file.open(path) && file.write(text.data(), text.size()) && file.commit();
}

std::string readText(const std::string& path) {
    const auto bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Sets both access and modification time two hours back, old enough for the sweep to count a
// temporary as left behind.
void makeOld(const std::string& path) {
    const timeval twoHoursAgo[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
    utimes(path.c_str(), twoHoursAgo);
}

}  // namespace

TEST(AtomicFile, RefusesAFileTheUserMadeReadOnly) {
    TempDir dir;
    const std::string path = dir.file("data.krd");
    writeFileText(path, "old");
    chmod(path.c_str(), 0444);
    AtomicFile file;
    // The open fails before anything is written, and neither the content nor the mode 0444
    // changes.
    EXPECT_FALSE(file.open(path));
    EXPECT_EQ(file.error(), AtomicFile::kReadOnlyTarget);
    EXPECT_EQ(readText(path), "old");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    // Only the file itself counts: a writable one keeps its own mode.
    chmod(path.c_str(), 0640);
    AtomicFile again;
    // The replaced file keeps the target's mode 0640.
    ASSERT_TRUE(save(path, "new", again));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFile, WritesThroughSymbolicLinks) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    const std::string target = dir.file("real/Germany.krd");
    writeFileText(target, "old");
    const std::string link = dir.file("Germany.krd");
    ASSERT_EQ(symlink("real/Germany.krd", link.c_str()), 0);  // relative, as users make them
    const std::string chained = dir.file("chained.krd");
    // A link to a link, so that resolution has to go through every step.
    ASSERT_EQ(symlink(link.c_str(), chained.c_str()), 0);

    AtomicFile file;
    ASSERT_TRUE(save(chained, "new", file));
    // destination() is the real file reached through both links.
    EXPECT_EQ(file.destination(), dir.file("real/Germany.krd"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(chained));
    EXPECT_EQ(readText(target), "new");
    // The temporary file was beside the target, and is gone.
    for (const auto& e : std::filesystem::directory_iterator(dir.file("real")))
        EXPECT_EQ(e.path().filename(), "Germany.krd");

    // A link to a file not made yet creates that file.
    const std::string dangling = dir.file("new.krd");
    ASSERT_EQ(symlink("real/new.krd", dangling.c_str()), 0);
    AtomicFile second;
    ASSERT_TRUE(save(dangling, "made", second));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(readText(dir.file("real/new.krd")), "made");
}

TEST(AtomicFile, RemovesTemporariesOfInterruptedSavesOnly) {
    TempDir dir;
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    // Pid 4194305 is above the largest pid Linux hands out: that writer has ended.
    const std::string mine = ".tmp" + std::to_string(getpid()) + "-Ab3dE9";
    const std::string parent = ".tmp" + std::to_string(getppid()) + "-Ab3dE9";
    // A temporary is named from the target name, ".tmp", a pid, "-" and six characters. One whose
    // pid is gone is removed at any age, one in the older form without a pid only once it is old,
    // and names off the pattern are left.
    const Case cases[] = {
        {"VX.ini.tmpAb3dE9", true, true},    // older form, left for hours
        {"VX.ini.tmpAb3dE8", false, false},  // older form, maybe still being written
        {"a.krd.tmp4194305-Ab3dE9", false, true},
        {"b.krd.tmp4194305-Ab3dE9", true, true},
        {"c.krd.tmp4194305-Ab3dE", false, false},  // not our pattern
        {"notes.tmp", true, false},
        {"Germany.krd", true, false},
    };
    for (const auto& c : cases) {
        writeFileText(dir.file(c.name), "x");
        if (c.old) makeOld(dir.file(c.name));
    }
    writeFileText(dir.file("d.krd" + mine), "x");
    writeFileText(dir.file("e.krd" + parent), "x");  // a running writer

    AtomicFile file;
    ASSERT_TRUE(save(dir.file("Germany.krd"), "new", file));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(dir.file(c.name)), !c.removed);
    }
    // Temporaries of this process and of its parent, both still running, are kept.
    EXPECT_TRUE(std::filesystem::exists(dir.file("d.krd" + mine)));
    EXPECT_TRUE(std::filesystem::exists(dir.file("e.krd" + parent)));
}

TEST(AtomicFile, AFailedWriteOrCommitLeavesTheOldFileAndNoTemporary) {
    // Each errno is injected once into the write and once into the commit.
    for (const int err : {ENOSPC, EROFS}) {
        for (const bool onCommit : {false, true}) {
            SCOPED_TRACE(std::to_string(err) + (onCommit ? " on commit" : " on write"));
            TempDir dir;
            const std::string path = dir.file("VX.ini");
            writeFileText(path, "old");
            AtomicFile file;
            ASSERT_TRUE(file.open(path));
            if (!onCommit) AtomicFile::InjectFailure(err);
            const bool written = file.write("new", 3);
            EXPECT_EQ(written, onCommit);
            if (onCommit) {
                AtomicFile::InjectFailure(err);
                EXPECT_FALSE(file.commit());
            } else {
                // After a failed write, abort ends the save.
                file.abort();
            }
            EXPECT_EQ(file.error(), err);
            EXPECT_EQ(readText(path), "old");
            int entries = 0;
            for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
                (void)e;
                ++entries;
            }
            // Only VX.ini is left, so the temporary was removed on failure.
            EXPECT_EQ(entries, 1);
        }
    }
}
