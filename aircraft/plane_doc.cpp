/*
 * Manages the aircraft list loaded from the database file, the current aircraft and the entries of
 * the aircraft menu. OnOpenDocument reads the file through ReadPlaneFile, may ask to convert an
 * older format and then saves the result straight away. It also sets m_bProtectFile or
 * m_bKeepDamagedFile, which make OnSaveDocument keep a backup or skip the write. The current
 * aircraft is an index into m_Planes that is chosen by name from the settings and refreshed
 * whenever the list is replaced. Menu commands map one-to-one onto the first kMaxMenuPlanes
 * indexes.
 */
#include "aircraft/plane_doc.h"

#include "aircraft/aircraft_strings.h"
#include "aircraft/plane_file.h"
#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"

// ---- file ------------------------------------------------------------------------------

bool CPlaneDoc::OnOpenDocument(const std::string& path) {
    // Every field is reset first, so a failed read leaves an empty list and no flags left over
    // from an earlier file.
    m_Planes.clear();
    m_nCurrent = -1;
    m_bConverted = false;
    m_bProtectFile = false;
    m_bKeepDamagedFile = false;
    SetPathName(path);
    SetModifiedFlag(false);

    PlaneFileContents contents;
    NoteDiskState(path);
    switch (ReadPlaneFile(path, contents)) {
        case PlaneReadResult::Ok:
            break;
        case PlaneReadResult::Missing:
            // A missing file is not protected, so a later save may create it.
            return false;
        case PlaneReadResult::Unreadable:
            // The unreadable file stays on disk; the flag stops an empty or newly built list from
            // replacing it without a backup.
            m_bProtectFile = true;
            GetPrompt().Message(OpenErrorText(GetTitle(), contents.problem), MessageKind::Error);
            return false;
        case PlaneReadResult::BadHeader:
            m_bProtectFile = true;
            GetPrompt().Message(FormatStr(kStrFileOpenError, GetTitle().c_str()), MessageKind::Error);
            return false;
    }

    if (contents.damagedEnd) {
        // The whole records are used; the file itself is kept aside before
        // anything is saved over it.
        m_bKeepDamagedFile = true;
        GetPrompt().Message(PlaneDamagedEndMessage(baseName(path), true), MessageKind::Warning);
    }

    // Only an older file that actually holds records needs the question; an empty one loads as an
    // empty list.
    if (contents.format < kPlaneFormatCurrent && !contents.planes.empty()) {
        if (GetPrompt().AskYesNo(FormatStr(kStrPlaneOldFormat, GetTitle().c_str())) != Answer::Yes) {
            m_bProtectFile = true;
            GetPrompt().Message(LoadStr(kStrPlaneNotRead), MessageKind::Warning);
            // m_Planes is still empty here because the records are moved in only after this point.
            return false;
        }
        m_bConverted = true;
    }
    m_Planes = std::move(contents.planes);
    if (m_bConverted) {
        // The user agreed to the conversion: write the new format right away.
        // Should that fail, the list stays modified and is offered again.
        if (!OnSaveDocument(path)) SetModifiedFlag(true);
    }
    return true;
}

bool CPlaneDoc::OnSaveDocument(const std::string& path) {
    // Nothing is checked or written without the lock.
    const std::optional<FileLock> lock = LockForSave(*this, path);
    if (!lock) return false;
    if (m_bProtectFile && path == GetPathName() && fileExists(path)) {
        // An empty list never replaces a protected file; reporting success clears the modified
        // flag so no further prompt follows.
        if (m_Planes.empty()) {
            // Nothing that could replace the file on disk.
            SetModifiedFlag(false);
            return true;
        }
        if (!KeepBackupCopy(*this, path)) return false;
    }
    if (m_bKeepDamagedFile && path == GetPathName() && fileExists(path) && !KeepBackupCopy(*this, path)) return false;
    try {
        WritePlaneFile(path, m_Planes);
    } catch (const std::exception& e) {
        GetPrompt().Message(SaveErrorText(baseName(path), e), MessageKind::Error);
        return false;
    }
    NoteDiskState(path);
    // Saving under another path leaves the document's own file protected.
    if (path == GetPathName()) {
        m_bProtectFile = false;
        m_bKeepDamagedFile = false;
    }
    SetModifiedFlag(false);
    SignalSaved();
    return true;
}

bool CPlaneDoc::SaveWithQuestion() {
    if (!IsModified()) return true;
    if (GetPrompt().AskYesNo(FormatStr(kStrSaveChanges, GetTitle().c_str())) != Answer::Yes) {
        // Answering No discards the changes as far as the disk is concerned, and no later check
        // asks again.
        SetModifiedFlag(false);
        return true;
    }
    return OnSaveDocument(GetPathName());
}

// ---- records and the current aircraft ----------------------------------------------------

const CPlane* CPlaneDoc::GetPlane(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &m_Planes[static_cast<size_t>(index)];
}

std::string CPlaneDoc::GetCurrentName() const {
    const CPlane* plane = GetCurrentPlane();
    return plane ? plane->m_strName : LoadStr(kStrPlaneMissing);
}

int CPlaneDoc::SelectByName(const std::string& name) {
    // Defaults to the first aircraft when no name matches. Unlike SelectPlane, it does not write
    // the settings.
    m_nCurrent = m_Planes.empty() ? -1 : 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_Planes[static_cast<size_t>(i)].m_strName == name) {
            m_nCurrent = i;
            break;
        }
    }
    return m_nCurrent;
}

bool CPlaneDoc::SelectPlane(int index) {
    const CPlane* plane = GetPlane(index);
    if (!plane) return false;
    m_nCurrent = index;
    if (m_pSettings) m_pSettings->SetPlaneName(plane->m_strName);
    return true;
}

std::string CPlaneDoc::GetSpeedText(int speedUnit, int index) const {
    // A negative index means the current aircraft.
    const CPlane* plane = index < 0 ? GetCurrentPlane() : GetPlane(index);
    return plane ? FormatCruiseSpeed(*plane, speedUnit) : std::string();
}

std::string CPlaneDoc::SettingsPlaneName() const {
    return m_pSettings ? m_pSettings->GetPlaneName() : std::string();
}

// ---- the aircraft menu --------------------------------------------------------------------------

std::vector<PlaneMenuItem> CPlaneDoc::FillMenu() { return FillMenu(SettingsPlaneName()); }

std::vector<PlaneMenuItem> CPlaneDoc::FillMenu(const std::string& settingsName) {
    SelectByName(settingsName);
    // The warning appears on every fill while the list is over the limit; MenuItems cuts the
    // entries at the same limit.
    if (GetCount() > kMaxMenuPlanes) GetPrompt().Message(LoadStr(kStrPlaneTooMany), MessageKind::Warning);
    return MenuItems();
}

std::vector<PlaneMenuItem> CPlaneDoc::MenuItems() const {
    std::vector<PlaneMenuItem> items;
    const std::string status = LoadStr(kStrPlaneMenuStatus);
    if (m_Planes.empty()) {
        items.push_back({LoadStr(kStrPlaneMissing), kFirstPlaneCommand, false, false, status});
        return items;
    }
    // Capped so every command stays in kFirstPlaneCommand..kLastPlaneCommand, which OnPlaneCommand
    // inverts. For example, 32810 selects index 2.
    for (int i = 0; i < GetCount() && i < kMaxMenuPlanes; ++i) {
        items.push_back({m_Planes[static_cast<size_t>(i)].m_strName, kFirstPlaneCommand + i, true, i == m_nCurrent,
                         status});
    }
    return items;
}

bool CPlaneDoc::OnPlaneCommand(int command) {
    if (command < kFirstPlaneCommand || command > kLastPlaneCommand) return false;
    return SelectPlane(command - kFirstPlaneCommand);
}

// ---- the editor ---------------------------------------------------------------------------------

void CPlaneDoc::CopyFrom(const std::vector<CPlane>& list) {
    m_Planes = list;
    SetModifiedFlag(true);
    // After the list is replaced, the old index may point at a different aircraft or at none, so
    // the current one is looked up again by name.
    SelectByName(SettingsPlaneName());
}

bool CPlaneDoc::FinishEditing(const std::vector<CPlane>& copy, bool copyChanged) {
    // A converted document always takes the copy back, so the conversion is saved even when
    // nothing was edited.
    if (!copyChanged && !m_bConverted) return true;
    CopyFrom(copy);
    return SaveWithQuestion();
}

void CPlaneDoc::SetSettings(PlaneSettings* settings) {
    m_pSettings = settings;
    if (settings) {
        // The setting is read at each save rather than once, so a change to it takes effect at the
        // next save; the settings object must stay alive while it is installed.
        SetSaveSignal([settings] { return settings->GetSignalOnSave(); });
    } else {
        SetSaveSignal({});
    }
}
