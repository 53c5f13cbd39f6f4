/*
 * Reads and writes the flight plan document: a fixed header, the form's items in a fixed field
 * order, the view settings and per-route entries keyed by route path. While loading, choices and
 * flags are range-checked, and any out-of-range value, wrong header, disordered entry or trailing
 * byte ends the load with an ArchiveError. OnOpenDocument reads into a separate document and
 * copies only after a complete read, so a failure leaves the current content as it was. A damaged
 * file is backed up before the next save over it.
 */
#include "views/flight_plan_doc.h"

#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/paths.h"

// The index into each list is the stored value: reordering a list changes what existing files
// mean, and its size bounds what ioChoice accepts.
const std::array<const char*, 7> kFlightRulesTexts = {"I (IFR)",          "V (VFR)",        "VN (VFR Nacht)",
                                                      "VR (VFR >= FL100)", "VC (CVFR)",     "Y (IFR -> VFR)",
                                                      "Z (VFR -> IFR)"};
const std::array<const char*, 5> kFlightTypeTexts = {"S (Planmäßig)", "N (Nicht planmäßig)", "G (Allgem. Luftf.)",
                                                     "M (Militär)", "O (Andere)"};
const std::array<const char*, 3> kWakeTexts = {"H (Schwer)", "M (Mittel)", "L (Leicht)"};
const std::array<const char*, 5> kTransponderTexts = {"N", "0", "2", "4", "C"};

namespace {

constexpr size_t kMagicField = 14;

// A list index read from the file; anything outside the list is damage.
void ioChoice(CArchive& ar, int32_t& value, size_t count) {
    ar.Io(value);
    // The range is only checked on load; storing writes whatever value is held.
    if (ar.IsLoading() && (value < 0 || value >= static_cast<int32_t>(count)))
        throw ArchiveError(ArchiveError::Cause::BadFormat, "flight plan choice out of range");
}

void ioFlag(CArchive& ar, int32_t& value) {
    // Any nonzero value is written as 1, so a file this code wrote holds only 0 or 1 and loading
    // can reject anything else.
    if (ar.IsStoring()) value = value != 0 ? 1 : 0;
    ar.Io(value);
    if (ar.IsLoading() && value != 0 && value != 1)
        throw ArchiveError(ArchiveError::Cause::BadFormat, "flight plan flag neither 0 nor 1");
}

}  // namespace

void FlightPlanItems::Serialize(CArchive& ar) {
    // The order of these calls is the file layout, shared by load and store, so moving or adding a
    // field changes the format of every file.
    ar.IoString(ident);
    ioChoice(ar, flightRules, kFlightRulesTexts.size());
    ioChoice(ar, flightType, kFlightTypeTexts.size());
    ar.Io(number);
    ar.IoString(aircraftType);
    ioChoice(ar, wake, kWakeTexts.size());
    ar.IoString(equipment);
    ioChoice(ar, transponder, kTransponderTexts.size());
    ar.IoString(departure);
    ar.Io(time);
    ar.IoString(speed);
    ar.IoString(level);
    ar.IoString(route);
    ar.IoString(destination);
    ar.Io(totalEet);
    for (std::string& alternate : alternates) ar.IoString(alternate);
    ar.IoString(other);
    ar.Io(endurance);
    ar.Io(persons);
    // Eleven flags in this fixed order, each stored as 0 or 1.
    for (int32_t* flag : {&radioUhf, &radioVhf, &radioElba, &survivalPolar, &survivalDesert, &survivalMaritime,
                          &survivalJungle, &jacketLight, &jacketFlouresc, &jacketUhf, &jacketVhf})
        ioFlag(ar, *flag);
    ar.Io(dinghies);
    ar.Io(dinghyCapacity);
    ioFlag(ar, dinghyCover);
    ar.IoString(dinghyColour);
    ar.IoString(markings);
    ar.IoString(remarks);
    ar.IoString(pilot);
    for (std::string& line : notTransmitted) ar.IoString(line);
}

void CFlightPlanDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteFixedText(kMagic, kMagicField);
        ar.WriteI16(kVersion);
        // A reserved 32-bit field, written as zero and ignored when read.
        ar.WriteI32(0);
    } else {
        const std::string magic = ar.ReadFixedText(kMagicField);
        const int version = ar.ReadI16();
        ar.ReadI32();
        // Both magic and version must match exactly; no other version is converted.
        if (magic != kMagic || version != kVersion)
            throw ArchiveError(ArchiveError::Cause::BadFormat, "not a flight plan file of this version");
    }
    m_Items.Serialize(ar);
    ioFlag(ar, m_bManual);
    ioFlag(ar, m_bGreyBackground);
    ioFlag(ar, m_bSignatureBitmap);
    ar.IoString(m_strSignature);
    ar.IoString(m_strSignatureFile);
    if (ar.IsStoring()) {
        // Non-empty paths are counted up to kMaxRouteEntries, and the loop below writes exactly
        // that many, skipping empty paths and stopping at the cap, so the count and the written
        // entries agree.
        int32_t count = 0;
        for (const auto& entry : m_RouteEntries)
            if (!entry.first.empty() && count < kMaxRouteEntries) ++count;
        ar.WriteI32(count);
        int32_t written = 0;
        // Written in the map's iteration order, which the loader requires to be strictly
        // ascending.
        for (const auto& [path, entry] : m_RouteEntries) {
            if (path.empty() || written == count) continue;
            ar.WriteString(path);
            ar.WriteString(entry.departure);
            ar.WriteString(entry.destination);
            ar.WriteI32(entry.totalEet);
            ++written;
        }
    } else {
        const int32_t count = ar.ReadI32();
        // Each entry takes at least three empty strings and the EET.
        if (count < 0 || count > kMaxRouteEntries)
            throw ArchiveError(ArchiveError::Cause::BadLength, "route entry count");
        ar.CheckCount(count, 7, "route entries");
        m_RouteEntries.clear();
        std::string previous;
        for (int32_t i = 0; i < count; ++i) {
            const std::string path = ar.ReadString();
            // Entries are written in the order of their paths, each once.
            if (path.empty() || (i > 0 && !(previous < path)))
                throw ArchiveError(ArchiveError::Cause::BadFormat, "route entries out of order");
            previous = path;
            FlightPlanRouteEntry entry;
            entry.departure = ar.ReadString();
            entry.destination = ar.ReadString();
            entry.totalEet = ar.ReadI32();
            m_RouteEntries[path] = entry;
        }
        // Trailing bytes make the whole file count as damaged.
        if (ar.BytesLeft() != 0) throw ArchiveError(ArchiveError::Cause::BadFormat, "bytes after the flight plan");
    }
}

bool CFlightPlanDoc::OnOpenDocument(const std::string& path) {
    // The path and disk state are set before reading, so they name the file even when the read
    // fails.
    SetPathName(path);
    SetModifiedFlag(false);
    NoteDiskState(path);
    try {
        CArchive ar(path, CArchive::load);
        // Reading into a separate document keeps this one's content if the read throws partway.
        CFlightPlanDoc read;
        read.Serialize(ar);
        m_Items = read.m_Items;
        m_bManual = read.m_bManual;
        m_bGreyBackground = read.m_bGreyBackground;
        m_bSignatureBitmap = read.m_bSignatureBitmap;
        m_strSignature = read.m_strSignature;
        m_strSignatureFile = read.m_strSignatureFile;
        m_RouteEntries = read.m_RouteEntries;
    } catch (const FileError& e) {
        // A missing file fails quietly, without a message and without marking the file as damaged.
        if (ProblemOf(e) == FileProblem::Missing) return false;
        // Any other failure marks the file to be kept as a backup on the next save over it.
        m_bKeepDamagedFile = true;
        GetPrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    } catch (const std::exception& e) {
        m_bKeepDamagedFile = true;
        GetPrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    }
    m_bKeepDamagedFile = false;
    UpdateAllViews();
    return true;
}

bool CFlightPlanDoc::OnSaveDocument(const std::string& path) {
    // A file that could not be read is kept beside the new one.
    if (m_bKeepDamagedFile && path == GetPathName() && fileExists(path) && !KeepBackupCopy(*this, path))
        return false;
    if (!StoreDocumentFile(*this, path, [this](CArchive& ar) { Serialize(ar); })) return false;
    // Only a save to the document's own path clears the mark; saving elsewhere leaves the damaged
    // original still to be backed up.
    if (path == GetPathName()) m_bKeepDamagedFile = false;
    SignalSaved();
    return true;
}

const FlightPlanRouteEntry* CFlightPlanDoc::FindRouteEntry(const std::string& routePath) const {
    const auto it = m_RouteEntries.find(routePath);
    // The pointer points into m_RouteEntries and must not be kept across changes to the entries.
    return it == m_RouteEntries.end() ? nullptr : &it->second;
}

void CFlightPlanDoc::SetRouteEntry(const std::string& routePath, const FlightPlanRouteEntry& entry) {
    // Overwrites any entry for the path and always marks the document modified, even when the
    // entry is unchanged.
    m_RouteEntries[routePath] = entry;
    SetModifiedFlag();
}

void CFlightPlanDoc::EraseRouteEntry(const std::string& routePath) {
    // Marks the document modified only when an entry was actually removed.
    if (m_RouteEntries.erase(routePath) != 0) SetModifiedFlag();
}

void CFlightPlanDoc::NoteRouteChanged() {
    // Not written by Serialize; it only holds until TakeRouteChanged reads it.
    m_bRouteChanged = true;
    UpdateAllViews();
}

bool CFlightPlanDoc::TakeRouteChanged() {
    // Returns the flag and clears it, so each change is reported once to one caller.
    const bool changed = m_bRouteChanged;
    m_bRouteChanged = false;
    return changed;
}
