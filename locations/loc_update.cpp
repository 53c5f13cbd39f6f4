#include "locations/loc_update.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "locations/loc_doc.h"
#include "locations/loc_settings.h"
#include "locations/quick_find.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"

namespace {

// The folder of the region files: the one the name index scanned, else that
// of the settings' current region, else the program directory.
std::string regionDirOf(LocSettings& settings) {
    const std::string& indexDir = settings.QuickFind().GetRegionDir();
    if (!indexDir.empty()) return indexDir;
    const std::string dir = dirPart(settings.GetRegionPath());
    return withTrailingSeparator(dir.empty() ? settings.GetProgramDir() : dir);
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

CLocUpdate::CLocUpdate(LocSettings& settings, CLocDoc& doc, AirspaceUpdateStep* airspaces, Prompt& prompt)
    : m_Settings(settings), m_Doc(doc), m_pAirspaces(airspaces), m_Prompt(prompt) {}

void CLocUpdate::SetStatus(const std::string& text) {
    m_strStatus = text;
    if (onStatus) onStatus(text);
}

void CLocUpdate::Schedule(Step step) {
    m_nStep = step;
    // The region a cancel message names is the one the next step works on.
    if (step == STEP_RETIRE && m_k < m_Files.size()) m_strName = fileTitle(m_Files[m_k]);
}

bool CLocUpdate::Start(const std::string& sourceDir) {
    m_Files.clear();
    m_Report.clear();
    m_k = 0;
    m_bWritten = m_bCancel = m_bFinished = false;
    m_nStep = STEP_NONE;
    m_strSource = withTrailingSeparator(sourceDir);
    m_strRegionDir = regionDirOf(m_Settings);
    m_strStartPath = m_Doc.GetPathName();
    m_nStartRegion = m_Doc.GetRegionIndex();
    if (sourceDir.empty() || !directoryExists(m_strSource)) {
        SetStatus(kNotFound);
        return false;
    }
    if (sameFolder(m_strSource, m_strRegionDir)) {
        // Its files would be set aside as ".old" before they are read.
        m_Prompt.Message("Der gewählte Ordner ist das Verzeichnis Ihrer Ortsdaten. Bitte wählen Sie den Ordner, in "
                         "dem die neuen Ortsdaten liegen.",
                         MessageKind::Warning);
        SetStatus(kNotFound);
        return false;
    }
    for (const std::string& file : listFilesWithSuffix(m_strSource, ".krd")) {
        if (!fileTitle(file).empty()) m_Files.push_back(baseName(file));
    }
    std::stable_sort(m_Files.begin(), m_Files.end(),
                     [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    if (m_Files.empty()) {
        SetStatus(kNotFound);
        return false;
    }
    Schedule(STEP_RETIRE);
    return true;
}

void CLocUpdate::RunStep() {
    switch (m_nStep) {
    case STEP_RETIRE: Retire(); break;
    case STEP_COPY: Copy(); break;
    case STEP_FIND_AIRSPACE: FindAirspace(); break;
    case STEP_COPY_AIRSPACE: CopyAirspace(); break;
    case STEP_FINISH: Finish(); break;
    case STEP_NONE: break;
    }
}

void CLocUpdate::RunToEnd() {
    while (m_nStep != STEP_NONE) RunStep();
}

RegionUpdateReport& CLocUpdate::Current() { return m_Report[std::min(m_k, m_Report.size() - 1)]; }

// Step 1: the user's file of region k is set aside as "<name>.old".
void CLocUpdate::Retire() {
    m_strName = fileTitle(m_Files[m_k]);
    SetStatus(strFormat("Kopiert die Datenbank »%s«...", m_strName.c_str()));
    m_Report.push_back({});
    RegionUpdateReport& report = m_Report.back();
    report.name = m_strName;

    const auto user = findNoCase(m_strRegionDir, m_Files[m_k]);
    m_strUserPath = user ? *user : m_strRegionDir + m_Files[m_k];
    m_strOldPath = m_strRegionDir + fileTitle(m_strUserPath) + ".old";
    m_bOldExists = false;
    // Another program changing this region waits until it is replaced.
    m_RegionLock.emplace(m_strUserPath);
    if (m_RegionLock->Busy()) {
        m_RegionLock.reset();
        report.problem = strFormat("Die Datei »%s« wird gerade von einem anderen Programm geändert.",
                                   baseName(m_strUserPath).c_str());
        m_Prompt.Message(report.problem + " Die Region wurde nicht berichtigt.", MessageKind::Error);
        Schedule(STEP_COPY);
        return;
    }

    // The ".old" file of an earlier update makes room; a failure is of no
    // consequence, the rename below replaces it.
    if (const auto previous = findNoCase(m_strRegionDir, fileTitle(m_strUserPath) + ".old")) {
        std::remove(previous->c_str());
    }
    if (user) {
        if (std::rename(m_strUserPath.c_str(), m_strOldPath.c_str()) == 0) {
            m_bOldExists = true;
            report.hadOldFile = true;
        } else {
            // Replacing the file without its user points would lose them.
            report.problem = strFormat("Ihre Datei »%s« lässt sich nicht umbenennen.", baseName(m_strUserPath).c_str());
            m_Prompt.Message(report.problem + " Die Region wurde nicht berichtigt.", MessageKind::Error);
            m_RegionLock.reset();
        }
    }
    Schedule(STEP_COPY);
}

void CLocUpdate::RestoreOld(const std::string& why) {
    RegionUpdateReport& report = Current();
    if (report.problem.empty()) report.problem = why;
    if (!m_bOldExists) return;
    m_bOldExists = false;
    if (!fileExists(m_strUserPath) && std::rename(m_strOldPath.c_str(), m_strUserPath.c_str()) == 0) {
        report.oldRestored = true;
        return;
    }
    m_Prompt.Message(strFormat("Ihre Datei »%s« ließ sich nicht zurückbenennen. Sie liegt als »%s« im Verzeichnis "
                               "Ihrer Ortsdaten.",
                               baseName(m_strUserPath).c_str(), baseName(m_strOldPath).c_str()),
                     MessageKind::Error);
}

// Step 2: region file k is read, the user's locations of the old file are
// carried over and the result is saved in the user's folder.
void CLocUpdate::Copy() {
    RegionUpdateReport& report = Current();
    const bool skip = !m_RegionLock.has_value();
    if (!skip) {
        const std::string source = m_strSource + m_Files[m_k];
        CLocDoc fresh;
        fresh.SetPrompt(m_Prompt);
        bool ok = fresh.OnOpenDocument(source, true);
        if (ok && fresh.HasDamagedEnd(source)) ok = false;
        if (!ok) {
            RestoreOld(strFormat("Die neue Datei »%s« ist beschädigt oder unlesbar.", m_Files[m_k].c_str()));
        } else {
            fresh.CheckOrder();
        }
        if (ok && m_bOldExists) {
            CLocDoc old;
            old.SetPrompt(m_Prompt);
            // Only read: the user's file stays as it is, so an old format
            // needs no question.
            if (old.OnOpenDocument(m_strOldPath, true)) {
                // Loading may give an old region its new name ("Danmark").
                m_strOldPath = old.GetPathName();
                old.CheckOrder();
                SetStatus("Überträgt Ihre Benutzerwegpunkte...");
                report.userLocations = fresh.MergeUserLists(old);
            } else {
                ok = false;
                RestoreOld(strFormat("Ihre bisherige Datei »%s« lässt sich nicht lesen; damit Ihre eigenen Orte "
                                     "erhalten bleiben, wurde sie nicht ersetzt.",
                                     baseName(m_strUserPath).c_str()));
            }
        }
        if (ok) {
            fresh.SetPathName(m_strUserPath);
            fresh.SetModifiedFlag(true);
            if (fresh.Save(m_strUserPath, false)) {
                m_bWritten = true;
                report.written = true;
            } else {
                RestoreOld(strFormat("Die Datei »%s« ließ sich nicht speichern.", baseName(m_strUserPath).c_str()));
            }
        }
    }
    m_RegionLock.reset();
    m_bOldExists = false;
    ++m_k;
    if (m_k < m_Files.size()) {
        Schedule(STEP_RETIRE);
    } else {
        m_k = 0;
        Schedule(STEP_FIND_AIRSPACE);
    }
}

// Step 3: the next region file, from k on, with an airspace file beside it.
void CLocUpdate::FindAirspace() {
    for (; m_pAirspaces && m_k < m_Files.size(); ++m_k) {
        const std::string name = fileTitle(m_Files[m_k]);
        if (!findNoCase(m_strSource, name + ".spa")) continue;
        m_strName = name;
        SetStatus(strFormat("Kopiert den Luftraum »%s«...", name.c_str()));
        const std::string dir = withTrailingSeparator(m_pAirspaces->AirspaceDir());
        const auto existing = findNoCase(dir, name + ".spa");
        m_strAirspaceTarget = existing ? *existing : dir + name + ".spa";
        Schedule(STEP_COPY_AIRSPACE);
        return;
    }
    Schedule(STEP_FINISH);
}

// Step 4: the airspace file is copied, carrying the user's own airspaces over.
void CLocUpdate::CopyAirspace() {
    const std::string source = *findNoCase(m_strSource, m_strName + ".spa");
    bool merged = false;
    const bool written = m_pAirspaces->CopyAirspaceFile(source, m_strAirspaceTarget, m_Prompt, [&] {
        SetStatus("Überträgt Ihre selbstdefinierten Lufträume...");
        merged = true;
    });
    if (m_k < m_Report.size()) {
        m_Report[m_k].airspace = written ? RegionUpdateReport::Airspace::Written : RegionUpdateReport::Airspace::Failed;
        m_Report[m_k].mergedAirspaces = written && merged;
    }
    if (written) m_bWritten = true;
    ++m_k;
    Schedule(m_k < m_Files.size() ? STEP_FIND_AIRSPACE : STEP_FINISH);
}

// Step 5: the region list, the name index and the airspace regions learn
// what is on disk now.
void CLocUpdate::Finish() {
    m_nStep = STEP_NONE;
    if (m_bFinished) return;
    m_bFinished = true;
    if (m_bWritten) {
        CQuickFind& index = m_Settings.QuickFind();
        if (index.GetDoc() != &m_Doc) index.Attach(&m_Doc);
        index.ScanRegions(m_Settings);
        index.RebuildIndex();
        if (m_pAirspaces) m_pAirspaces->UpdateRegions(index.Regions());
    } else {
        // Nothing changed on disk, and the old files were read by documents
        // of their own: the database still holds the region it held.
        m_Doc.SetRegionIndex(m_nStartRegion);
    }
    SetStatus(kFinished);
}

std::string CLocUpdate::Cancel() {
    const Step pending = m_nStep;
    m_bCancel = true;
    std::string message;
    switch (pending) {
    case STEP_RETIRE:
    case STEP_FIND_AIRSPACE:
        message = strFormat("Die Berichtigung wurde beim Kopieren von %s abgebrochen!", m_strName.c_str());
        break;
    case STEP_COPY:
    case STEP_COPY_AIRSPACE:
        message = strFormat("Die Berichtigung wurde beim Übertragen der Benutzerwegpunkte für %s abgebrochen!",
                            m_strName.c_str());
        break;
    case STEP_FINISH:
    case STEP_NONE:
        message = "Ein Abbruch ist nicht mehr möglich, weil die Berichtigung gerade abgeschlossen wurde!";
        break;
    }
    if (pending == STEP_COPY) {
        RestoreOld("Die Berichtigung wurde abgebrochen.");
        m_RegionLock.reset();
    }
    // Also when only the finish was left: what was written must reach the
    // region list and the name index.
    if (pending != STEP_NONE) Finish();
    return message;
}
