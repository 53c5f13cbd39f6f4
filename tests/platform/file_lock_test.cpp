/*
 * Tests three guards against overwriting a file. FileStamp records whether a file exists and tells
 * a replacement apart from an in-place change. NoteDiskState and MayOverwrite compare a noted
 * stamp before a save: they ask through the prompt, or refuse when no question can be asked.
 * FileLock keeps other processes out but lets one process lock the same file twice. The lock test
 * forks a child that holds the lock and syncs with it over two pipes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/document.h"
#include "platform/file_lock.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"

namespace {

// This prompt says it cannot ask, so the document must decide without a question.
class NoQuestionsPrompt : public ScriptedPrompt {
public:
    bool CanAsk() const override { return false; }
};

// Another program replaces the file the way every save does.
void replaceFromOutside(const std::string& path, const std::string& text) {
    // Renaming a sibling over the target puts a different file at the path; "one" and "two" have
    // the same size, yet the stamp is expected to differ.
    writeFileText(path + ".other", text);
    ASSERT_EQ(rename((path + ".other").c_str(), path.c_str()), 0);
}

}  // namespace

TEST(FileStamp, SeesAReplacementAndAChangeInPlace) {
    TempDir dir;
    const std::string path = dir.file("Germany.krd");
    EXPECT_FALSE(FileStamp::Of(path).exists);
    writeFileText(path, "one");
    const FileStamp before = FileStamp::Of(path);
    EXPECT_TRUE(before.exists);
    EXPECT_EQ(FileStamp::Of(path), before);
    replaceFromOutside(path, "two");  // same size, maybe the same second
    const FileStamp replaced = FileStamp::Of(path);
    EXPECT_NE(replaced, before);
    writeFileText(path, "three");  // in place: same inode
    EXPECT_NE(FileStamp::Of(path), replaced);
}

TEST(DiskState, AFileChangedSinceItWasReadIsAskedAboutOrRefused) {
    TempDir dir;
    const std::string path = dir.file("Germany.krd");
    writeFileText(path, "read");
    ScriptedPrompt asking;
    CDocument doc;
    doc.SetPrompt(asking);
    // The path has no note, so overwriting is allowed without a question.
    EXPECT_TRUE(doc.MayOverwrite(path));  // never read: nothing to compare
    doc.NoteDiskState(path);
    EXPECT_TRUE(doc.MayOverwrite(path));
    EXPECT_TRUE(asking.Shown().empty());

    replaceFromOutside(path, "changed");
    asking.QueueAnswer(Answer::No);
    // Each queued answer serves one question. Neither answer renews the note, so the following
    // call asks again and the NoQuestionsPrompt call below still refuses.
    EXPECT_FALSE(doc.MayOverwrite(path));
    asking.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(doc.MayOverwrite(path));
    ASSERT_EQ(asking.Shown().size(), 2u);
    EXPECT_EQ(asking.Shown()[0].text,
              "Die Datei »Germany.krd« wurde inzwischen von einem anderen Programm geändert. Trotzdem "
              "überschreiben?");
    // Other files keep their own notes.
    EXPECT_TRUE(doc.MayOverwrite(dir.file("Austria.krd")));

    NoQuestionsPrompt tool;
    doc.SetPrompt(tool);
    // When no question can be asked, a changed file is refused and an error message is shown
    // instead.
    EXPECT_FALSE(doc.MayOverwrite(path));
    ASSERT_EQ(tool.Shown().size(), 1u);
    EXPECT_EQ(tool.Shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(tool.Shown()[0].text,
              "Die Datei »Germany.krd« wurde inzwischen von einem anderen Programm geändert und wird nicht "
              "überschrieben.");
    // After its own save the document notes the file again.
    doc.NoteDiskState(path);
    EXPECT_TRUE(doc.MayOverwrite(path));
}

TEST(FileLock, ExcludesOtherProcessesAndIsSharedWithinOne) {
    TempDir dir;
    const std::string path = dir.file("VX.ini");
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // In the child: take the lock, report 'y' or 'n' on `ready`, then hold the lock until the
    // parent writes to `release`. _exit skips the forked copy's exit handlers.
    if (child == 0) {
        const FileLock lock(path);
        const char c = lock.Locked() ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        char wait;
        if (read(release[0], &wait, 1) != 1) _exit(2);
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    {
        // The child still holds the lock, so this attempt is expected to give up and report Busy
        // rather than Locked.
        const FileLock blocked(path, 100);
        EXPECT_FALSE(blocked.Locked());
        EXPECT_TRUE(blocked.Busy());
    }
    if (write(release[1], "x", 1) != 1) ADD_FAILURE();
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Free again; a second lock of the same file in this process goes ahead,
    // however the file is named.
    FileLock outer(path, 100);
    ASSERT_TRUE(outer.Locked());
    // The extra "./" names the same file another way; the lock is still expected to succeed and
    // not report busy.
    const FileLock inner(dir.path() + "./VX.ini", 100);
    EXPECT_TRUE(inner.Locked());
    EXPECT_FALSE(inner.Busy());
    for (int* fds : {ready, release}) {
        close(fds[0]);
        close(fds[1]);
    }
}
