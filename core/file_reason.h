#pragma once
// Why a data file could not be read or saved, in German, for the messages
// that report it. Every read and save message names the real reason: the
// file is missing, access is not permitted, the file or the volume is
// read-only, the disk is full, the file is damaged, or another program
// holds it for a change of its own. Text of the
// underlying exception (English, technical) never reaches a message.

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/file_lock.h"

class CArchive;
class CDocument;
class Prompt;

enum class FileProblem { Missing, NoPermission, ReadOnlyFile, ReadOnlyVolume, DiskFull, Damaged, Busy, Other };

// The problem behind a system error number.
FileProblem ProblemOfErrno(int errorNumber);
// The problem behind an exception of a read or save: ArchiveError (short or
// malformed content) is damage, FileError goes by its error number.
FileProblem ProblemOf(const std::exception& e);
// One German sentence for the problem ("Der Datenträger ist voll.").
std::string ProblemText(FileProblem problem);

// "Die Datei »NAME« kann nicht geöffnet werden: " and the reason. Damage
// gives the usual open-error text of the string table unchanged.
std::string OpenErrorText(const std::string& fileName, FileProblem problem);
std::string OpenErrorText(const std::string& fileName, const std::exception& e);
// The save-error text of the string table with the reason after its first
// sentence ("... kann nicht gespeichert werden: Der Datenträger ist voll.
// Die bisherige Datei bleibt unverändert.").
std::string SaveErrorText(const std::string& fileName, FileProblem problem);
std::string SaveErrorText(const std::string& fileName, const std::exception& e);
// Any message with the reason inserted after its first sentence.
std::string WithReason(const std::string& message, FileProblem problem);

// Before `doc` saves over `path`: takes the file's lock and checks that no
// other program changed the file since the document read it. Nothing (after
// saying why through the document's prompt) when another program holds the
// file or the user keeps the changed file; otherwise the lock, held until the
// save is done.
std::optional<FileLock> LockForSave(CDocument& doc, const std::string& path);

// Keeps the file `path` as "<path>.bak" before a document replaces a file
// that it could not read (or that must be kept for another reason). False,
// after saying through the document's prompt that the backup copy cannot be
// made and the file stays unchanged, when the copy fails: the file must not
// be replaced then.
bool KeepBackupCopy(CDocument& doc, const std::string& path);

// Writes `path` atomically through an archive that `store` fills. A failure
// (no path, no permission, a full disk, ...) is told through `prompt` with
// the save-error text and its reason, and the old file stays as it was.
// True when the file was written.
bool StoreFile(const std::string& path, Prompt& prompt, const std::function<void(CArchive&)>& store);
// The same for a document's own data file, reported through the document's
// prompt; once written, the document notes the file's state on disk and is
// no longer modified.
bool StoreDocumentFile(CDocument& doc, const std::string& path, const std::function<void(CArchive&)>& store);
