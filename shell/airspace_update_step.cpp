#include "shell/airspace_update_step.h"

#include <filesystem>

#include "airspace/airspace_doc.h"
#include "airspace/airspace_regions_doc.h"
#include "locations/loc_update.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "shell/airspace_startup.h"
#include "shell/document_set.h"

namespace {

// The airspace files of the update, handled through the program's airspace
// documents: the new file is read, the user's own airspaces of the old file
// are carried over, and both files are written atomically under the old name.
class ProgramAirspaceUpdate final : public AirspaceUpdateStep {
public:
    explicit ProgramAirspaceUpdate(CInitDoc& settings) : settings_(settings) {}

    std::string AirspaceDir() const override {
        std::string dir = settings_.GetAirspaceDir();
        if (!dir.empty() && dir.back() != '/') dir += '/';
        return dir;
    }

    bool CopyAirspaceFile(const std::string& sourceSpa, const std::string& targetSpa, Prompt& prompt,
                          const std::function<void()>& merging) override {
        CAirspaceDoc fresh;
        fresh.SetPrompt(prompt);
        // A missing file fails silently in Open; for the update it is a
        // file that cannot be read, so it is reported like a damaged one.
        if (!fresh.Open(sourceSpa) || fresh.IsProtected()) return reportUnreadable(fresh, sourceSpa, prompt);

        std::error_code ec;
        if (std::filesystem::exists(targetSpa, ec)) {
            CAirspaceDoc old;
            old.SetPrompt(prompt);
            if (!old.Open(targetSpa) || old.IsProtected()) return reportUnreadable(old, targetSpa, prompt);
            if (merging) merging();
            fresh.MergeUserAirspaces(old);
        }
        // The user's region may be loaded for the maps: let go of it before
        // its files are replaced.
        settings_.AirspaceRegions().Release();
        return fresh.SaveAs(targetSpa);
    }

    void UpdateRegions(const CRegionList&) override {
        CAirspaceRegionsDoc& regions = settings_.AirspaceRegions();
        regions.SetPrompt(settings_.GetPrompt());
        regions.ScanDirectory(settings_.GetAirspaceDir());
        regions.RepairPaths(settings_.GetAirspaceDir());
        UpdateAirspaceActiveFlags(settings_);
        settings_.SetModifiedFlag(true);
    }

private:
    // Open has already shown the damaged-file message for a file it could
    // not read; a file that is not there at all is named here.
    static bool reportUnreadable(const CAirspaceDoc& doc, const std::string& path, Prompt& prompt) {
        if (!doc.IsProtected()) prompt.Message(FormatStr(61700, baseName(path).c_str()), MessageKind::Error);
        return false;
    }

    CInitDoc& settings_;
};

}  // namespace

std::unique_ptr<AirspaceUpdateStep> MakeAirspaceUpdateStep(CDocumentSet& documents) {
    return std::make_unique<ProgramAirspaceUpdate>(documents.Init());
}
