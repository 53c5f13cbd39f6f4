#pragma once
// The database update ("Berichtigung der Ortsdaten"): new region files
// (*.krd) of an update folder replace the user's ones, and each optional
// airspace file of the same name (".spa" with its ".seg") replaces the
// user's airspace file. What the user entered himself is carried over: the
// free user points, intersections, gliding sites and heliports of each old
// region, and the user-defined airspaces of each old airspace file. Each
// replaced region file stays beside the new one as "<name>.old".
//
// The work is cut into small steps so a dialog can run one per timer tick,
// show the status and take a cancel between two steps; the command-line tool
// runs the steps one after another.
//
// No region ever vanishes: when the new copy of a region cannot be written
// (a damaged source file, a failed save, an old file that cannot be read,
// a cancel), the user's file that was set aside as ".old" goes back to its
// name.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_lock.h"

class CLocDoc;
class CRegionList;
class LocSettings;
class Prompt;

// The airspace side of the update. The locations area knows nothing of the
// airspace documents; the program hands in an implementation over them.
class AirspaceUpdateStep {
public:
    virtual ~AirspaceUpdateStep() = default;

    // The folder of the user's airspace files, with a trailing separator.
    virtual std::string AirspaceDir() const = 0;

    // Copies the airspace file `sourceSpa` (and the ".seg" file beside it)
    // to `targetSpa` (and its ".seg"), both saved atomically. When the
    // user's file `targetSpa` exists, its user-defined airspaces are carried
    // over into the new file; `merging` is called just before that. A source
    // or old file that is damaged or cannot be read is reported through
    // `prompt` with the program's damaged-file message naming that file, and
    // then nothing is written: the user's files stay as they were. True when
    // the new files were written.
    virtual bool CopyAirspaceFile(const std::string& sourceSpa, const std::string& targetSpa, Prompt& prompt,
                                  const std::function<void()>& merging) = 0;

    // After files were written: brings the airspace regions of the settings
    // up to date with the airspace folder and the location regions (scan the
    // folder, take the active flags from the location regions, repair the
    // stored paths).
    virtual void UpdateRegions(const CRegionList& locationRegions) = 0;
};

// What the update did with one region, for the command-line report.
struct RegionUpdateReport {
    std::string name;
    bool written = false;       // the new region file was saved
    bool hadOldFile = false;    // the user had this region (it is now "<name>.old")
    bool oldRestored = false;   // the user's file went back to its name (nothing replaced)
    int userLocations = -1;     // records carried over; -1 when there was nothing to merge
    std::string problem;        // why the region was not replaced (empty when it was)
    // Airspace file: none in the update folder, written, or not written.
    enum class Airspace { None, Written, Failed } airspace = Airspace::None;
    bool mergedAirspaces = false;  // user-defined airspaces of an old file were carried over
};

class CLocUpdate {
public:
    enum Step { STEP_NONE = 0, STEP_RETIRE = 1, STEP_COPY = 2, STEP_FIND_AIRSPACE = 3, STEP_COPY_AIRSPACE = 4,
                STEP_FINISH = 5 };

    // `doc` is the program's location database document (attached to the
    // settings' name index); after the update it holds the current region.
    // `airspaces` may be null: airspace files are then left alone.
    CLocUpdate(LocSettings& settings, CLocDoc& doc, AirspaceUpdateStep* airspaces, Prompt& prompt);

    // Status texts as the dialog shows them after "Status:".
    std::function<void(const std::string&)> onStatus;

    // Notes the folders and the region the database holds, lists the region
    // files of `sourceDir` and schedules the first step. False (with the
    // status "Diskette mit den neuen Ortsdaten wurde nicht gefunden." or a
    // message) when there is nothing to update: then nothing changes.
    bool Start(const std::string& sourceDir);

    // The step that runs next; STEP_NONE when the update is over.
    Step PendingStep() const { return m_nStep; }
    // Runs the pending step and schedules the next one.
    void RunStep();
    // Runs every remaining step.
    void RunToEnd();

    // A cancel between two steps: no further step runs, a region set aside
    // and not yet replaced gets its file back, and the finish runs. Returns
    // the message that tells where the update stopped (the one for step 5
    // when it was over already).
    std::string Cancel();
    bool IsCancelled() const { return m_bCancel; }

    bool AnyWritten() const { return m_bWritten; }
    const std::vector<RegionUpdateReport>& Report() const { return m_Report; }
    const std::string& Status() const { return m_strStatus; }

    // The files of the update folder, sorted by name without regard to case.
    const std::vector<std::string>& Files() const { return m_Files; }

    static constexpr const char* kNotFound = "Diskette mit den neuen Ortsdaten wurde nicht gefunden.";
    static constexpr const char* kFinished = "Die Berichtigung ist beendet.";

private:
    void SetStatus(const std::string& text);
    void Schedule(Step step);
    void Retire();
    void Copy();
    void FindAirspace();
    void CopyAirspace();
    void Finish();
    // Puts the user's region file set aside as ".old" back under its name.
    void RestoreOld(const std::string& why);
    RegionUpdateReport& Current();

    LocSettings& m_Settings;
    CLocDoc& m_Doc;
    AirspaceUpdateStep* m_pAirspaces;
    Prompt& m_Prompt;

    std::string m_strSource;
    std::string m_strRegionDir;
    std::string m_strStartPath;
    int m_nStartRegion = -1;
    std::vector<std::string> m_Files;
    size_t m_k = 0;
    std::string m_strName;
    // The region being replaced: the user's file and where it was set aside.
    bool m_bOldExists = false;
    std::string m_strOldPath;
    std::string m_strUserPath;
    std::optional<FileLock> m_RegionLock;
    std::string m_strAirspaceTarget;
    bool m_bWritten = false;
    bool m_bCancel = false;
    bool m_bFinished = false;
    Step m_nStep = STEP_NONE;
    std::string m_strStatus;
    std::vector<RegionUpdateReport> m_Report;
};
