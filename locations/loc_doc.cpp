/*
 * Loads, checks, saves and merges one region file of locations. OnOpenDocument matches the header
 * against the known format texts, reads whole records into the type lists and registers each one
 * in the name index. It remembers files it could not read so Save refuses to overwrite them, and
 * files with a cut last record so Save first keeps a copy. Save writes the current header and the
 * records in name order through a file lock, then updates the region's count in the index.
 * MergeCommand opens a second document, merges it with MergeDatabase, saves and rebuilds the
 * index.
 */
#include "locations/loc_doc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/file_lock.h"
#include "locations/loc_settings.h"
#include "locations/quick_find.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"

namespace {

constexpr const char* kHeaders[] = {"VX KO  1.00  ", "VX KO  2.00  ", "VX KO  2.10  ", "VX KO  2.23  ",
                                    "VX KO  4.00  "};


// The character at position `i` of a UTF-8 text (empty beyond its end).
std::string charAt(const std::string& s, size_t i) { return utf8Left(s, i + 1).substr(utf8Left(s, i).size()); }

// Formats 1 and 2 store no country: it follows from the region's name.
std::string countryOfRegion(const std::string& region) {
    // The first two characters decide first, so "Germany" gives "ED". Only then is the third
    // character checked: "Swiss" has 'S' and 'i' and gives "LS". A region that matches none gets
    // two spaces.
    const std::string first2 = utf8Left(region, 2);
    if (equalsNoCase(first2, "Ge")) return "ED";
    if (equalsNoCase(first2, "Au")) return "LO";
    if (equalsNoCase(charAt(region, 0), "S") && equalsNoCase(charAt(region, 2), "I")) return "LS";
    return "  ";
}

// A merge record means "delete this name" only when latitude, longitude and elevation are all
// exactly zero; one nonzero value makes it an ordinary location.
bool isDeletionMarker(const CLocation& loc) {
    return loc.m_dLat == 0.0 && loc.m_dLon == 0.0 && loc.Elevation() == 0;
}

}  // namespace

int CLocDoc::HeaderFormat(const char (&header)[kHeaderSize]) {
    // strnlen stops at kHeaderSize, so a header with no terminator is still measured safely. The
    // length must match exactly, so a known text followed by other bytes is not recognised.
    const size_t len = strnlen(header, kHeaderSize);
    for (int i = 0; i < 5; ++i) {
        // The format number is the table position plus 1, so "VX KO  1.00  " is format 1 and the
        // last entry is format 5.
        if (len == std::strlen(kHeaders[i]) && std::memcmp(header, kHeaders[i], len) == 0) return i + 1;
    }
    return 0;
}

std::string CLocDoc::GetRegionName() const { return fileTitle(GetPathName()); }

std::string CLocDoc::GetRegionDir() const {
    const std::string dir = dirPart(GetPathName());
    // A path with no folder part is itself returned with a separator appended.
    return dir.empty() ? withTrailingSeparator(GetPathName()) : dir;
}

void CLocDoc::NoteFailedLoad(const std::string& path) {
    if (!HasFailed(path)) m_FailedPaths.push_back(path);
}

bool CLocDoc::OnOpenDocument(const std::string& path, bool silentConversion) {
    // Everything from a previous load is reset before reading, so a failed load cannot leave old
    // records or flags behind.
    Clear();
    m_bConverted = false;
    m_bResorted = false;
    m_bRename = false;
    m_nFormat = 0;
    // The path is set before reading because GetRegionName, the conversion question and the Danish
    // rename all derive from it.
    SetPathName(path);
    SetModifiedFlag(false);
    const std::string region = GetRegionName();
    NoteDiskState(path);
    try {
        CArchive ar(path, CArchive::load);
        char header[kHeaderSize];
        ar.ReadRaw(header, sizeof header);
        const int format = HeaderFormat(header);
        if (format == 0) {
            // Not a region file, or one of a format this program does not know:
            // never read its bytes as records.
            NoteFailedLoad(path);
            GetPrompt().Message(FormatStr(61700, baseName(path).c_str()), MessageKind::Error);
            return false;
        }
        m_nFormat = format;
        std::string country;
        // Only formats older than the current one are converted. Formats 1 and 2 also get their
        // country from the region name, because their records carry none.
        if (format < CLocation::kCurrentFormat) {
            if (!silentConversion) {
                const std::string question = strFormat(
                    "Die Ortsdaten liegen noch im alten Format vor. Wollen Sie die Datei »%s« umwandeln?",
                    region.c_str());
                if (GetPrompt().AskYesNo(question) != Answer::Yes) {
                    NoteFailedLoad(path);
                    GetPrompt().Message("Ortsdaten können nicht eingelesen werden.", MessageKind::Error);
                    return false;
                }
            }
            m_bConverted = true;
            if (format <= 2) country = countryOfRegion(region);
            if (equalsNoCase(region, "Danmark")) m_bRename = true;
        }
        const int recordSize = CLocation::RecordSize(format);
        // The number of records comes only from the bytes after the header. For example, 100 bytes
        // left with a record size of 30 gives 3 records and a 10-byte remainder, which marks the
        // end as damaged.
        const uint64_t count = ar.BytesLeft() / recordSize;
        const bool partialRecord = ar.BytesLeft() % recordSize != 0;
        const uint64_t length = ar.GetFileLength();
        ar.CheckCount(static_cast<int64_t>(count), recordSize, "location records");
        for (uint64_t i = 0; i < count; ++i) {
            CLocation loc;
            loc.Read(ar, format, country);
            // An unknown type code becomes a user point, so every record lands in one of the type
            // lists.
            if (!IsKnownType(loc.GetType())) loc.SetType(WP_USER);
            CLocLists::List& list = m_Lists.GetList(TypeToListPos(loc.GetType()));
            list.push_back(loc.ToPacked());
            // The index gets the record's position in its own type list, which is the list size
            // minus 1 right after the push.
            if (m_pIndex) m_pIndex->Register(loc, static_cast<int>(list.size()) - 1);
        }
        ar.Close();
        if (partialRecord) {
            NoteDamagedEnd(path, length);
        } else {
            // A clean read of this path forgets any earlier damage noted for it, so Save makes no
            // backup.
            m_DamagedFiles.erase(path);
        }
    } catch (const std::exception& e) {
        // Short header or a read error: keep what was read, report the file.
        // (A file that is not there has nothing to protect.)
        if (fileExists(path)) NoteFailedLoad(path);
        GetPrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    }
    // A successful read lifts an earlier refusal, so Save may write this path again.
    m_FailedPaths.erase(std::remove(m_FailedPaths.begin(), m_FailedPaths.end(), path), m_FailedPaths.end());
    if (m_bRename) RenameOldDanishFile();
    return true;
}

// The whole records are kept; the bytes of the cut record are not lost as
// long as the file is not saved over, and before that it is copied aside.
void CLocDoc::NoteDamagedEnd(const std::string& path, uint64_t length) {
    m_DamagedFiles[path] = length;
    // The key joins path and length. The same damaged file is reported once across all documents
    // sharing the set, but the same path with a different length is reported again.
    const std::string key = path + '\n' + std::to_string(length);
    if (!m_pDamageNotices->insert(key).second) return;
    const std::string name = baseName(path);
    GetPrompt().Message(strFormat("Die Datei »%s« ist am Ende beschädigt: Ihr letzter Ort ist unvollständig und wurde "
                                  "nicht gelesen. Vor dem nächsten Speichern wird die Datei als »%s.bak« aufbewahrt.",
                                  name.c_str(), name.c_str()),
                        MessageKind::Warning);
}

// Old data sets named Denmark's region "Danmark"; the file takes the new name.
void CLocDoc::RenameOldDanishFile() {
    const std::string path = GetPathName();
    const std::string dir = dirPart(path);
    std::string name = baseName(path);
    const std::string second = utf8Left(name, 2);
    const std::string first = utf8Left(name, 1);
    // The second character is replaced by "e": "Danmark.krd" keeps "D", gets "e", then
    // "nmark.krd", giving "Denmark.krd".
    name = first + "e" + name.substr(second.size());
    const std::string target = dir + name;
    // Never replace a file that is already there.
    if (findNoCase(dir.empty() ? "./" : dir, name) || std::rename(path.c_str(), target.c_str()) != 0) {
        // If the target exists or the rename fails, the document keeps its old path and only a
        // beep signals it.
        GetPrompt().Beep();
        return;
    }
    SetPathName(target);
}

bool CLocDoc::CheckOrder() {
    // The flag stays set after later calls that find nothing out of order; only a successful Save
    // clears it.
    if (m_Lists.SortLists()) m_bResorted = true;
    return m_bResorted;
}

bool CLocDoc::Save(const std::string& path, bool ask) {
    if (ask) {
        const std::string question = FormatStr(1768, fileTitle(path).c_str());
        if (GetPrompt().AskYesNo(question) != Answer::Yes) {
            // Declining counts as handled: the changes are dropped from the modified state and
            // nothing is written.
            SetModifiedFlag(false);
            return true;
        }
    }
    if (HasFailed(path)) {
        // The file there could not be read: what this document holds is not
        // its content, so it must not replace it.
        GetPrompt().Message(FormatStr(61701, baseName(path).c_str()), MessageKind::Error);
        return false;
    }
    // Without the lock nothing is written. Any message is left to LockForSave.
    const std::optional<FileLock> lock = LockForSave(*this, path);
    if (!lock) return false;
    const auto damaged = m_DamagedFiles.find(path);
    // The damaged file is kept whole before anything replaces it.
    if (damaged != m_DamagedFiles.end() && fileExists(path) && static_cast<uint64_t>(fileSize(path)) == damaged->second &&
        !KeepBackupCopy(*this, path))
        return false;
    const bool stored = StoreDocumentFile(*this, path, [this](CArchive& ar) {
        // The header is zero-filled to the full 20 bytes before the shorter format text is copied
        // in, so the bytes after the text are always zero.
        char header[kHeaderSize] = {};
        std::memcpy(header, kCurrentHeader, std::strlen(kCurrentHeader));
        ar.WriteRaw(header, sizeof header);
        m_Lists.ForEachInNameOrder([&](int, const PackedLocation& rec) { ar.WriteRaw(rec.data(), rec.size()); });
    });
    if (!stored) return false;
    if (m_nRegion >= 0 && m_pIndex && m_nRegion < m_pIndex->Regions().Size()) {
        // The region list stores counts as 16-bit values, so a larger count is clamped instead of
        // wrapping.
        m_pIndex->Regions().Entries()[m_nRegion].count = clampTo<int16_t>(m_Lists.Count());
    }
    m_DamagedFiles.erase(path);
    m_bConverted = false;
    m_bResorted = false;
    SignalSaved();
    return true;
}

bool CLocDoc::MergeDatabase(const CLocDoc& other) {
    bool changed = false;
    for (int listPos = 0; listPos < kLocationTypeCount; ++listPos) {
        CLocLists::List& list = m_Lists.GetList(listPos);
        for (const PackedLocation& rec : other.GetList(listPos)) {
            const CLocation loc = CLocation::FromPacked(rec);
            // When the name is not found, Find leaves in index the position where the name
            // belongs, and the insert below uses it to keep the list in name order.
            int index = 0;
            const bool found = m_Lists.Find(listPos, loc.GetName(), index);
            if (found && isDeletionMarker(loc)) {
                list.erase(list.begin() + index);
            } else if (found) {
                GetPrompt().Message(strFormat("%s %s wird überschrieben!", TypeWord(ListPosToType(listPos)),
                                              loc.GetName().c_str()));
                list[index] = rec;
            } else if (!isDeletionMarker(loc)) {
                list.insert(list.begin() + index, rec);
            } else {
                // A deletion marker for a name that is not there changes nothing and does not
                // count as a change.
                continue;
            }
            changed = true;
        }
    }
    if (changed) SetModifiedFlag(true);
    return changed;
}

bool CLocDoc::HasFailed(const std::string& path) const {
    return std::find(m_FailedPaths.begin(), m_FailedPaths.end(), path) != m_FailedPaths.end();
}

bool CLocDoc::MergeCommand() {
    const std::string question = strFormat(
        "Möchten Sie Orte aus einer neuen Datenbank in die Region »%s« kopieren?", GetRegionName().c_str());
    if (GetPrompt().AskYesNo(question) != Answer::Yes) return false;
    const auto path = GetPrompt().ChooseOpenFile("Zusammenführen", GetRegionDir(), {"Region (*.krd)", "*.krd"});
    if (!path || path->empty()) return false;
    CLocDoc other;
    // The second document shows its questions and messages through this document's prompt. It is
    // opened without silentConversion, so an old-format file is asked about first.
    other.SetPrompt(GetPrompt());
    if (!other.OnOpenDocument(*path) || !MergeDatabase(other)) return false;
    // The result of Save is not checked, so the command still reports true and rebuilds the index
    // when the save failed.
    Save(GetPathName(), false);
    if (m_pIndex) m_pIndex->RebuildIndex();
    return true;
}

void CLocDoc::SetSettings(LocSettings* settings) {
    m_pSettings = settings;
    if (settings) {
        // The lambda reads the settings at each save, so a later change to the beep setting takes
        // effect without calling this again.
        SetSaveSignal([settings] { return settings->GetSignalOnSave(); });
    } else {
        SetSaveSignal({});
    }
}
