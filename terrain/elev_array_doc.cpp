/*
 * Keeps the ordered list of elevation grids held in an index file and answers height lookups from
 * it. ReadFile parses the header and the grid records, then AcceptGrid either appends each grid
 * or, in import mode, points it at the import directory and merges it into name order, replacing
 * grids with the same name or file. Lookups walk the list from its start, so the first grid with
 * data at a point answers. GetElevationCached closes the previously held grid before opening
 * another, and m_nHeld, which each change to the list resets, tracks which grid is held. Import,
 * export and repair work through temporary documents and the same read and save paths.
 */
#include "terrain/elev_array_doc.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/archive.h"
#include "core/file_reason.h"
#include "core/units.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "terrain/terrain_strings.h"

namespace {

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // The error_code overload does not throw; a path that does not exist gives false, so the copy
    // goes ahead.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool equalsNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Copies `from` into `to` unless both name the same file.
bool copyGridFile(const std::string& from, const std::string& to) {
    // Skipping this case keeps copyFile from being asked to write the file it reads.
    if (sameFile(from, to)) return true;
    return copyFile(from, to);
}

}  // namespace

// The empty header and list come from DeleteContents.
CElevArrayDoc::CElevArrayDoc() { DeleteContents(); }

CElevArrayDoc::~CElevArrayDoc() = default;

void CElevArrayDoc::DeleteContents() {
    // In import mode the current list stays, because imported grids are merged into it.
    if (m_bImportMode) return;
    // Magic of the current format, no selected grid (-1), no grids.
    m_Header = ElevFileHeader{LoadStr(kStrElaMagic), -1, 0};
    m_Grids.clear();
    m_nHeld = -1;
}

void CElevArrayDoc::SetBaseDir(const std::string& dir) {
    baseDir_ = dir;
    for (CElevArray& g : m_Grids) g.SetBaseDir(dir);
}

// ---- file -------------------------------------------------------------------------------------

bool CElevArrayDoc::OnOpenDocument(const std::string& path) {
    DeleteContents();
    if (!m_bImportMode) {
        SetPathName(path);
        SetModifiedFlag(false);
        // ReadFile sets protection again when the file cannot be read, so a later save cannot
        // replace that file with an empty list.
        m_bProtectFile = false;
        NoteDiskState(path);
    }
    if (!ReadFile(path)) return false;
    if (m_bConverted && !m_bImportMode) {
        // The user agreed to the conversion: the new format is written at once.
        if (!OnSaveDocument(path)) SetModifiedFlag(true);
    }
    return true;
}

bool CElevArrayDoc::ReadFile(const std::string& path) {
    // The mode is taken here because every exit path below clears m_bImportMode.
    const bool importing = m_bImportMode;
    m_nImportedCount = 0;
    if (!importing) m_bConverted = false;
    // Records go into a local list first, so a failure part-way through leaves m_Grids as it was.
    std::vector<CElevArray> read;
    ElevFileHeader header;
    bool converted = false;
    try {
        CArchive ar(path, CArchive::load);
        header.Read(ar);
        if (header.magic != LoadStr(kStrElaMagic)) {
            // A foreign magic asks the user unless the document is quiet; a quiet document is
            // converted without asking.
            if (!m_bQuiet && GetPrompt().AskYesNo(FormatStr(kStrElaConvert, baseName(path).c_str())) != Answer::Yes) {
                GetPrompt().Message(LoadStr(kStrElaNotRead), MessageKind::Warning);
                m_bImportMode = false;
                // Protecting the document's own file keeps a later save from overwriting it with
                // what was not read.
                m_bProtectFile = !importing;
                return false;
            }
            converted = true;
        }
        if (header.count < 0) throw ArchiveError(ArchiveError::Cause::BadLength, "negative grid count");
        // The count is checked against the smallest record size before any record is read.
        ar.CheckCount(header.count, CElevArray::kMinRecordBytes, "grid count");
        for (int i = 0; i < header.count; ++i) {
            CElevArray g;
            if (!g.Serialize(ar)) {
                // A record of a version this program does not know: its
                // length is unknown, so nothing after it can be read.
                GetPrompt().Message(LoadStr(kStrElaNotRead), MessageKind::Error);
                m_bImportMode = false;
                m_bProtectFile = !importing;
                return false;
            }
            read.push_back(std::move(g));
        }
    } catch (const FileError& e) {
        m_bImportMode = false;
        // A missing file outside import fails without a message or protection.
        if (ProblemOf(e) == FileProblem::Missing && !importing) return false;
        m_bProtectFile = !importing;
        GetPrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    } catch (const std::exception&) {
        m_bImportMode = false;
        m_bProtectFile = !importing;
        GetPrompt().Message(FormatStr(kStrElevOpenError, baseName(path).c_str()), MessageKind::Error);
        return false;
    }

    // An import keeps the document's own header and conversion flag.
    if (!importing) {
        m_Header = header;
        m_bConverted = converted;
    }
    for (CElevArray& g : read) {
        if (equalsNoCase(baseName(g.m_strFile), "Lybia.bin")) {
            // An old grid set named the file wrongly; the file is renamed.
            const std::string from = g.ResolvedFile();
            const std::string to = dirPart(from) + "Libya.bin";
            // If the rename fails, the stored path stays as it was and only a warning is shown.
            if (std::rename(from.c_str(), to.c_str()) == 0)
                g.m_strFile = dirPart(g.m_strFile) + "Libya.bin";
            else
                GetPrompt().Message("Libya.bin not found!", MessageKind::Warning);
        }
        // Grids with these names are read big-endian whatever their record says.
        if (equalsNoCase(g.m_strName, "A_SRTMTest") || equalsNoCase(g.m_strName, "A_SRTMTest1")) g.m_bSwapBytes = 1;
        g.SetBaseDir(baseDir_);
        // A damaged grid file is named once here; its lookups then give
        // nothing, and the next grid answers.
        if (g.m_bActive && g.FileTooShort())
            GetPrompt().Message(FormatStr(kStrElevOpenError, baseName(g.m_strFile).c_str()), MessageKind::Warning);
        AcceptGrid(std::move(g));
    }
    m_bImportMode = false;
    // An index without a selection selects its first grid.
    if (m_Header.selected == -1 && !m_Grids.empty()) m_Header.selected = 0;
    return true;
}

void CElevArrayDoc::AcceptGrid(CElevArray grid) {
    if (!m_bImportMode) {
        m_Grids.push_back(std::move(grid));
        return;
    }
    // Only the file name is kept; the grid now points into the import directory.
    grid.m_strFile = withTrailingSeparator(m_strImportDir) + baseName(grid.m_strFile);
    // Names are compared with case, paths as built above; each match is dropped so the imported
    // grid replaces it.
    std::erase_if(m_Grids, [&](const CElevArray& g) {
        return g.m_strName == grid.m_strName || g.m_strFile == grid.m_strFile;
    });
    const int at = InsertPosition(m_Grids, grid.m_strName);
    m_Grids.insert(m_Grids.begin() + at, std::move(grid));
    ++m_nImportedCount;
    // Positions have shifted, so the held index may now name another grid.
    m_nHeld = -1;
}

bool CElevArrayDoc::OnSaveDocument(const std::string& path) {
    const std::optional<FileLock> lock = LockForSave(*this, path);
    if (!lock) return false;
    // Protection applies only to saving over the document's own existing file.
    if (m_bProtectFile && path == GetPathName() && fileExists(path)) {
        if (m_Grids.empty()) {
            // A file that could not be read is never replaced by an empty list.
            SetModifiedFlag(false);
            return true;
        }
        if (!KeepBackupCopy(*this, path)) return false;
    }
    const bool stored = StoreDocumentFile(*this, path, [this](CArchive& ar) {
        // The header always carries the current magic, which completes a conversion; the grid
        // count is narrowed to int16.
        ElevFileHeader header{LoadStr(kStrElaMagic), m_Header.selected, static_cast<int16_t>(m_Grids.size())};
        header.Write(ar);
        for (CElevArray& g : m_Grids) g.Serialize(ar);
    });
    if (!stored) return false;
    // A save elsewhere keeps the protection of the document's own file.
    if (path == GetPathName()) m_bProtectFile = false;
    m_bConverted = false;
    SignalSaved();
    return true;
}

bool CElevArrayDoc::SaveWithQuestion() {
    if (!IsModified()) return true;
    // Answering no discards the changes by clearing the flag and still reports success.
    if (GetPrompt().AskYesNo(FormatStr(kStrElevSaveChanges, GetTitle().c_str())) != Answer::Yes) {
        SetModifiedFlag(false);
        return true;
    }
    return OnSaveDocument(GetPathName());
}

// ---- the grids ---------------------------------------------------------------------------------

bool CElevArrayDoc::GetElevArray(int index, CElevArray& grid) const {
    if (index < 0 || index >= GetCount()) return false;
    // Copy assignment gives the caller a grid without a mapping.
    grid = m_Grids[static_cast<size_t>(index)];
    return true;
}

const CElevArray* CElevArrayDoc::GetGrid(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    // The pointer stays valid only until the list changes.
    return &m_Grids[static_cast<size_t>(index)];
}

int CElevArrayDoc::InsertPosition(const std::vector<CElevArray>& grids, const std::string& name) {
    // Bisection on the names without regard to case; equal names go after.
    auto it = std::upper_bound(grids.begin(), grids.end(), name, [](const std::string& n, const CElevArray& g) {
        return strcasecmp(n.c_str(), g.m_strName.c_str()) < 0;
    });
    return static_cast<int>(it - grids.begin());
}

bool CElevArrayDoc::AddElevArray(const CElevArray& grid) {
    const size_t before = m_Grids.size();
    // The stored grid is a copy without a mapping, set to this document's base directory.
    CElevArray copy = grid;
    copy.SetBaseDir(baseDir_);
    m_Grids.insert(m_Grids.begin() + InsertPosition(m_Grids, grid.m_strName), std::move(copy));
    m_nHeld = -1;
    return m_Grids.size() == before + 1;
}

bool CElevArrayDoc::DeleteElevArray(int index) {
    if (index < 0 || index >= GetCount()) {
        GetPrompt().Message("CElevArrayDoc::DeleteElevArray Bad index!", MessageKind::Error);
        return false;
    }
    m_Grids.erase(m_Grids.begin() + index);
    m_nHeld = -1;
    return true;
}

int CElevArrayDoc::FindByName(const std::string& name) const {
    // First exact, case-sensitive match.
    for (int i = 0; i < GetCount(); ++i)
        if (m_Grids[static_cast<size_t>(i)].m_strName == name) return i;
    return -1;
}

int CElevArrayDoc::FindByFile(const std::string& path) const {
    // Plain string comparison, unlike operator== on grids, which ignores case in paths.
    for (int i = 0; i < GetCount(); ++i)
        if (m_Grids[static_cast<size_t>(i)].m_strFile == path) return i;
    return -1;
}

void CElevArrayDoc::SetGrids(std::vector<CElevArray> grids) {
    m_Grids = std::move(grids);
    for (CElevArray& g : m_Grids) g.SetBaseDir(baseDir_);
    m_nHeld = -1;
}

// ---- lookups ----------------------------------------------------------------------------------

bool CElevArrayDoc::GetElevation(const CLatLon& position, int& metres) {
    // A grid that lacks data at the point passes the lookup on to the next; files opened here stay
    // mapped.
    for (CElevArray& g : m_Grids)
        if (g.ReadElevation(position.m_dLat, position.m_dLon, metres)) return true;
    return false;
}

bool CElevArrayDoc::GetElevationCached(double lat, double lon, int& metres) {
    for (int i = 0; i < GetCount(); ++i) {
        CElevArray& g = m_Grids[static_cast<size_t>(i)];
        if (!g.Contains(lat, lon)) continue;
        // Switching grids closes the held one first; if OpenFile fails m_nHeld stays -1 and the
        // cached read fails, so the next grid is tried.
        if (i != m_nHeld) {
            ReleaseCachedFile();
            if (g.OpenFile()) m_nHeld = i;
        }
        if (g.ReadElevationCached(lat, lon, metres)) return true;
    }
    return false;
}

void CElevArrayDoc::ReleaseCachedFile() {
    if (m_nHeld >= 0 && m_nHeld < GetCount()) m_Grids[static_cast<size_t>(m_nHeld)].CloseFile();
    m_nHeld = -1;
}

void CElevArrayDoc::UpdateCursorElevation(const CLatLon& position, int altitudeUnit) {
    int metres = 0;
    m_bCursorValid = GetElevation(position, metres);
    if (m_bCursorValid)
        m_nCursorElev = static_cast<int16_t>(std::trunc(ConvertLength(metres, DIM_METER, altitudeUnit) + 0.5));
}

bool CElevArrayDoc::GetCursorElevation(int& value) const {
    // `value` is untouched when no height is known.
    if (m_bCursorValid) value = m_nCursorElev;
    return m_bCursorValid;
}

void CElevArrayDoc::FillReliefRow(uint8_t* pixels, int stride, int row, int p0, int p1, double lat, double lonLeft,
                                  double lonRight) {
    if (p1 <= p0 || !(lonRight > lonLeft)) return;
    // Degrees of longitude per pixel.
    const double perPixel = (lonRight - lonLeft) / (p1 - p0);
    // The last grid first, so that the first of the list is written last and wins.
    for (auto it = m_Grids.rbegin(); it != m_Grids.rend(); ++it) {
        CElevArray& g = *it;
        if (!g.m_bActive || !(g.m_dSouth < lat && lat <= g.m_dNorth)) continue;
        // pa is the first pixel at or east of W and pb the first at or past E: with W 10, E 11,
        // lonLeft 9 and 0.25 per pixel, pa = p0 + 4 and pb = p0 + 8.
        const int pa = std::max(p0, p0 + static_cast<int>(std::ceil((g.m_dWest - lonLeft) / perPixel)));
        const int pb = std::min(p1, p0 + static_cast<int>(std::ceil((g.m_dEast - lonLeft) / perPixel)));
        if (pb <= pa || !g.OpenFile()) continue;
        // The right longitude is that of the last pixel, pb - 1, so ColumnOf gets a column inside
        // the grid.
        g.FillReliefRow(pixels, stride, row, pa, pb, lat, lonLeft + perPixel * (pa - p0),
                        lonLeft + perPixel * (pb - 1 - p0), true);
    }
}

// ---- import and export ------------------------------------------------------------------------

int CElevArrayDoc::ImportIndex(const std::string& elaPath, const std::string& importDir) {
    // Import mode makes ReadFile keep the current list and header and route each grid through
    // AcceptGrid's merge.
    m_bImportMode = true;
    m_strImportDir = importDir;
    const bool ok = ReadFile(elaPath);
    m_bImportMode = false;
    m_bImported = ok && m_nImportedCount > 0;
    // -1 for a failed read, otherwise the number of grids merged, which may be 0.
    return ok ? m_nImportedCount : -1;
}

int CElevArrayDoc::ImportCommand(const std::string& programDirectory, std::string elaPath) {
    Prompt& prompt = GetPrompt();
    const FileFilter filter{std::string(LoadStr(kStrElevProfiles)) + " (*.ela)", "*.ela"};
    // Asks again while no file is given or the given file has the program's own index name; a
    // cancelled choice returns 0.
    while (elaPath.empty() || equalsNoCase(baseName(elaPath), LoadStr(kStrElaFile))) {
        if (!elaPath.empty()) prompt.Message(LoadStr(kStrImportOwnIndex), MessageKind::Warning);
        const auto chosen = prompt.ChooseOpenFile(LoadStr(kStrElevProfiles), programDirectory, filter);
        if (!chosen || chosen->empty()) return 0;
        elaPath = *chosen;
    }
    std::string sourceDir = dirPart(elaPath);
    if (sourceDir.empty()) sourceDir = currentDirectory();
    // An existing "elev" folder is found without regard to case; otherwise "Elev" under the
    // program directory is used.
    const auto elev = findNoCase(programDirectory, "elev");
    std::string target = elev ? *elev : withTrailingSeparator(programDirectory) + "Elev";
    std::string importDir = sourceDir;
    const std::vector<std::string> files = listFilesWithSuffix(sourceDir, ".bin");
    // Copies only when the source folder holds .bin files and the user agrees; refusing the
    // proposed target lets the user pick a folder.
    if (!files.empty() && prompt.AskYesNo(LoadStr(kStrCopyProfiles)) == Answer::Yes) {
        if (prompt.AskYesNo(FormatStr(kStrCopyProfilesTo, target.c_str())) != Answer::Yes) {
            const auto folder = prompt.ChooseFolder(LoadStr(kStrCopyTarget), programDirectory);
            if (!folder || folder->empty()) return 0;
            target = *folder;
            while (target.size() > 1 && (target.back() == '/' || target.back() == '\\')) target.pop_back();
        }
        {
            WaitCursor wait(prompt);
            CopyGridFiles(sourceDir, target);
        }
        // The imported grids then point at the copies.
        importDir = target;
    }
    const int count = ImportIndex(elaPath, importDir);
    return std::max(count, 0);
}

int CElevArrayDoc::ExportGrids(const std::vector<int>& indices, const std::string& targetDir) {
    const std::string target = withTrailingSeparator(targetDir);
    CElevArrayDoc exported;
    exported.SetPrompt(GetPrompt());
    exported.SetPathName(target + "Calib.ela");
    exported.SetTitle("Calib.ela");
    std::vector<std::string> sources;
    for (int index : indices) {
        const CElevArray* g = GetGrid(index);
        if (!g) continue;
        CElevArray copy = *g;
        // The exported record points into the target folder, while the file is copied from its
        // resolved source path.
        copy.m_strFile = target + baseName(g->m_strFile);
        sources.push_back(g->ResolvedFile());
        exported.AddElevArray(copy);
    }
    if (exported.GetCount() == 0) return 0;
    // Copy results are not checked; the index is saved whatever they were.
    for (const std::string& from : sources) copyGridFile(from, target + baseName(from));
    if (!exported.OnSaveDocument(exported.GetPathName())) return 0;
    return exported.GetCount();
}

void CElevArrayDoc::RepairProfilePaths(const std::string& elaPath, const std::string& elevDir, Prompt& prompt) {
    if (!fileExists(elaPath)) return;
    // The index is read without a word: a foreign or damaged file is left
    // for the program's own opening of it to report (and never converted here).
    CElevArrayDoc doc;
    if (!doc.OnOpenDocument(elaPath)) return;
    doc.SetPrompt(prompt);
    bool changed = false;
    for (CElevArray& g : doc.m_Grids) {
        // Only grids whose stored path does not exist are moved into elevDir, keeping their file
        // names.
        if (fileExists(g.m_strFile)) continue;
        g.m_strFile = withTrailingSeparator(elevDir) + baseName(g.m_strFile);
        changed = true;
    }
    if (changed) doc.OnSaveDocument(elaPath);
}

void CElevArrayDoc::MergeProfileIndex(const std::string& oldDir, const std::string& programDirectory, Prompt& prompt) {
    const auto oldEla = findNoCase(oldDir, LoadStr(kStrElaFile));
    if (!oldEla) return;
    const std::string newEla = withTrailingSeparator(programDirectory) + LoadStr(kStrElaFile);
    CElevArrayDoc doc;
    doc.SetPrompt(prompt);
    doc.SetQuiet(true);
    doc.SetPathName(newEla);
    // An existing new index that cannot be read stops the merge before anything can overwrite it.
    if (fileExists(newEla) && !doc.OnOpenDocument(newEla)) return;
    const auto oldElev = findNoCase(oldDir, "elev");
    const std::string sourceDir = oldElev ? *oldElev : oldDir;
    std::string importDir = sourceDir;
    const std::vector<std::string> files = listFilesWithSuffix(sourceDir, ".bin");
    if (!files.empty() && prompt.AskYesNo(LoadStr(1502)) == Answer::Yes) {
        const auto elev = findNoCase(programDirectory, "elev");
        const std::string target = elev ? *elev : withTrailingSeparator(programDirectory) + "elev";
        WaitCursor wait(prompt);
        CopyGridFiles(sourceDir, target);
        importDir = target;
    }
    doc.SetQuiet(true);
    // The merged index is written only when at least one grid was imported.
    if (doc.ImportIndex(*oldEla, importDir) > 0) doc.OnSaveDocument(newEla);
}

bool CElevArrayDoc::CopyGridFiles(const std::string& sourceDir, const std::string& targetDir) {
    // The result of mkdir is not checked, so an existing folder does not stop the copy.
    mkdir(targetDir.c_str(), 0777);
    bool ok = true;
    for (const std::string& f : listFilesWithSuffix(sourceDir, ".bin"))
        ok = copyGridFile(f, withTrailingSeparator(targetDir) + baseName(f)) && ok;
    return ok;
}
