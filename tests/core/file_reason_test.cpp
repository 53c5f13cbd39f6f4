/*
 * Checks how file errors are turned into one reason each. Error numbers and FileError values map
 * to a FileProblem, archive errors map to Damaged, and each problem maps to a German sentence.
 * OpenErrorText, SaveErrorText and WithReason place that sentence into their messages.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/atomic_file.h"

TEST(FileReason, ErrorNumbersGiveTheirReason) {
    const struct {
        int err;
        FileProblem problem;
        const char* text;
    } cases[] = {
        {ENOENT, FileProblem::Missing, "Sie ist nicht vorhanden."},
        {EACCES, FileProblem::NoPermission, "Die Berechtigung für den Zugriff fehlt."},
        {EPERM, FileProblem::NoPermission, "Die Berechtigung für den Zugriff fehlt."},
        {ENOSPC, FileProblem::DiskFull, "Der Datenträger ist voll."},
        {EDQUOT, FileProblem::DiskFull, "Der Datenträger ist voll."},
        {EFBIG, FileProblem::DiskFull, "Der Datenträger ist voll."},
        {EROFS, FileProblem::ReadOnlyVolume, "Der Datenträger ist schreibgeschützt."},
        {AtomicFile::kReadOnlyTarget, FileProblem::ReadOnlyFile, "Sie ist schreibgeschützt."},
        {EIO, FileProblem::Other, "Beim Lesen oder Schreiben ist ein Fehler aufgetreten."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(ProblemOfErrno(c.err), c.problem);
        // The mapping follows the error number alone: every case carries the same missing-file
        // message text, yet its problem matches c.err.
        EXPECT_EQ(ProblemOf(FileError(c.err, "/x", "cannot open /x: No such file")), c.problem);
        EXPECT_EQ(ProblemText(c.problem), c.text);
    }
    // An archive that runs out of data counts as a damaged file.
    EXPECT_EQ(ProblemOf(ArchiveError(ArchiveError::Cause::EndOfFile, "unexpected end of file")),
              FileProblem::Damaged);
}

TEST(FileReason, MessagesKeepTheirTextAndNameTheReason) {
    // SaveErrorText accepts either a FileError or a bare FileProblem, and it ends with the
    // sentence that the earlier file is unchanged.
    const FileError full(ENOSPC, "/p/VX.ini", "cannot write /p/VX.ini: No space left on device");
    EXPECT_EQ(SaveErrorText("VX.ini", full),
              "Die Datei »VX.ini« kann nicht gespeichert werden: Der Datenträger ist voll. Die bisherige "
              "Datei bleibt unverändert.");
    // A full stop inside the file name does not end the first sentence.
    EXPECT_EQ(SaveErrorText("a. b.way", FileProblem::ReadOnlyFile),
              "Die Datei »a. b.way« kann nicht gespeichert werden: Sie ist schreibgeschützt. Die bisherige "
              "Datei bleibt unverändert.");
    // An empty path does not affect the reason, which comes from the error number.
    EXPECT_EQ(OpenErrorText("Germany.krd", FileError(EACCES, "", "Permission denied")),
              "Die Datei »Germany.krd« kann nicht geöffnet werden: Die Berechtigung für den Zugriff fehlt.");
    EXPECT_EQ(OpenErrorText("Germany.krd", ArchiveError(ArchiveError::Cause::EndOfFile, "4 bytes wanted")),
              "Die Datei »Germany.krd« kann nicht geöffnet werden: Sie ist beschädigt oder hat ein "
              "unbekanntes Format.");
    // WithReason appends the reason as a further sentence after the given text.
    EXPECT_EQ(WithReason("Die Flugzeugdatenbank »x.pln« kann nicht gelesen werden.", FileProblem::Missing),
              "Die Flugzeugdatenbank »x.pln« kann nicht gelesen werden. Sie ist nicht vorhanden.");
}
