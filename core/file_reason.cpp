/*
 * Maps system error numbers and read or save exceptions to a FileProblem, and splices that
 * problem's German sentence into the string-table open and save texts. The save helpers build on
 * it. LockForSave takes the file lock and asks the document whether it may overwrite, and
 * KeepBackupCopy copies the file aside first. StoreFile runs a caller's store function through a
 * store archive and turns any std::exception into a message instead of passing it on.
 * StoreDocumentFile updates the document's disk state and modified flag only after a successful
 * write.
 */
#include "core/file_reason.h"

#include <cerrno>

#include "core/archive.h"
#include "platform/atomic_file.h"
#include "platform/document.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/string_table.h"

namespace {
// String-table ids of the open and save error texts.
constexpr int kOpenError = 61700;
constexpr int kSaveError = 61701;
}  // namespace

FileProblem ProblemOfErrno(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return FileProblem::Missing;
        case EACCES:
        case EPERM:
            return FileProblem::NoPermission;
        case EROFS:
            return FileProblem::ReadOnlyVolume;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileProblem::DiskFull;
        // AtomicFile's own code for a read-only target file, kept apart from the volume case
        // EROFS.
        case AtomicFile::kReadOnlyTarget:
            return FileProblem::ReadOnlyFile;
        default:
            return FileProblem::Other;
    }
}

FileProblem ProblemOf(const std::exception& e) {
    if (dynamic_cast<const ArchiveError*>(&e)) return FileProblem::Damaged;
    if (const auto* fileError = dynamic_cast<const FileError*>(&e)) return ProblemOfErrno(fileError->errorNumber());
    // An allocation failure while reading means a count in the file asked for more than can be
    // held.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return FileProblem::Damaged;  // a count too large to hold
    return FileProblem::Other;
}

std::string ProblemText(FileProblem problem) {
    switch (problem) {
        case FileProblem::Missing:
            return "Sie ist nicht vorhanden.";
        case FileProblem::NoPermission:
            return "Die Berechtigung für den Zugriff fehlt.";
        case FileProblem::ReadOnlyFile:
            return "Sie ist schreibgeschützt.";
        case FileProblem::ReadOnlyVolume:
            return "Der Datenträger ist schreibgeschützt.";
        case FileProblem::DiskFull:
            return "Der Datenträger ist voll.";
        case FileProblem::Damaged:
            return "Sie ist beschädigt oder hat ein unbekanntes Format.";
        case FileProblem::Busy:
            return "Sie wird gerade von einem anderen Programm bearbeitet.";
        case FileProblem::Other:
            break;
    }
    // Other, and any value outside the listed cases, gets the general sentence.
    return "Beim Lesen oder Schreiben ist ein Fehler aufgetreten.";
}

std::string WithReason(const std::string& message, FileProblem problem) {
    // The reason follows the first sentence; a file name in »« may itself
    // hold a full stop, so the search starts after it.
    const size_t quote = message.rfind("«");
    // Starting after the last »«« skips a dot inside the file name. For »a.b« in "Die Datei »a.b«
    // kann nicht gespeichert werden. Die bisherige …", the result is "… werden: Der Datenträger
    // ist voll. Die bisherige …".
    const size_t end = message.find(". ", quote == std::string::npos ? 0 : quote);
    if (end == std::string::npos) {
        // With no later sentence, the reason is appended; a message not ending in "." or "!" is
        // closed with ". " first.
        const bool closed = !message.empty() && (message.back() == '.' || message.back() == '!');
        return message + (closed ? " " : ". ") + ProblemText(problem);
    }
    return message.substr(0, end) + ": " + ProblemText(problem) + message.substr(end + 1);
}

std::string OpenErrorText(const std::string& fileName, FileProblem problem) {
    const std::string full = FormatStr(kOpenError, fileName.c_str());
    if (problem == FileProblem::Damaged) return full;
    // The text names damage after its colon; another reason takes its place.
    const size_t colon = full.rfind(": ");
    // The text after the last ": " is replaced by the reason; without a colon, one is added before
    // it.
    return (colon == std::string::npos ? full + ":" : full.substr(0, colon + 1)) + " " + ProblemText(problem);
}

std::string OpenErrorText(const std::string& fileName, const std::exception& e) {
    return OpenErrorText(fileName, ProblemOf(e));
}

std::string SaveErrorText(const std::string& fileName, FileProblem problem) {
    return WithReason(FormatStr(kSaveError, fileName.c_str()), problem);
}

std::string SaveErrorText(const std::string& fileName, const std::exception& e) {
    return SaveErrorText(fileName, ProblemOf(e));
}

std::optional<FileLock> LockForSave(CDocument& doc, const std::string& path) {
    FileLock lock(path);
    // Another program holds the lock: the user is told, and no lock is returned.
    if (lock.Busy()) {
        doc.GetPrompt().Message(SaveErrorText(baseName(path), FileProblem::Busy), MessageKind::Error);
        return std::nullopt;
    }
    // MayOverwrite gives its own answer through the document; a refusal returns no lock.
    if (!doc.MayOverwrite(path)) return std::nullopt;
    return lock;
}

bool KeepBackupCopy(CDocument& doc, const std::string& path) {
    // On success the original file stays as it is beside "<path>.bak".
    if (copyFile(path, path + ".bak")) return true;
    const std::string name = baseName(path);
    doc.GetPrompt().Message(strFormat("Die Datei »%s« kann nicht gespeichert werden: Die Sicherungskopie »%s.bak« "
                                      "lässt sich nicht anlegen. Die bisherige Datei bleibt unverändert.",
                                      name.c_str(), name.c_str()),
                            MessageKind::Error);
    return false;
}

bool StoreFile(const std::string& path, Prompt& prompt, const std::function<void(CArchive&)>& store) {
    try {
        // An empty path becomes ENOENT, so it is reported as a missing file.
        if (path.empty()) throw FileError(ENOENT, path, "no path");
        CArchive ar(path, CArchive::store);
        store(ar);
        // Close is inside the try, so an error while finishing the file is reported like one
        // during `store`.
        ar.Close();
    } catch (const std::exception& e) {
        prompt.Message(SaveErrorText(baseName(path), e), MessageKind::Error);
        return false;
    }
    return true;
}

bool StoreDocumentFile(CDocument& doc, const std::string& path, const std::function<void(CArchive&)>& store) {
    if (!StoreFile(path, doc.GetPrompt(), store)) return false;
    // Disk state and modified flag change only after the write succeeded.
    doc.NoteDiskState(path);
    doc.SetModifiedFlag(false);
    return true;
}
