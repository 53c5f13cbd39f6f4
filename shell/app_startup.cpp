/*
 * Drives start-up and shut-down over one CDocumentSet. InitDocuments creates the documents and
 * reads the settings, or creates them on a first run. LoadData and FinishLoading fill the
 * documents, and ExitInstance saves and releases them. When InitDocuments fails, the set is
 * released and every later step does nothing.
 */
#include "shell/app_startup.h"

#include "shell/app_first_run.h"
#include "shell/app_splash.h"
#include "shell/document_set.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "shell/app_globals.h"

CNavoraApp::CNavoraApp(const AppHooks& hooks, std::string programDirectory)
    : hooks_(hooks),
      programDir_(withTrailingSeparator(programDirectory.empty() ? programDir() : programDirectory)) {}

CNavoraApp::~CNavoraApp() = default;

bool CNavoraApp::InitDocuments() {
    documents_ = std::make_unique<CDocumentSet>(programDir_);
    // Runs before the settings are read. The elev folder is looked up without regard to case; if
    // it is not found, programDir_ + "elev" is passed.
    if (hooks_.repairProfilePaths) {
        const auto elev = findNoCase(programDir_, "elev");
        hooks_.repairProfilePaths(programDir_ + LoadStr(1035),
                                  withTrailingSeparator(elev ? *elev : programDir_ + "elev"));
    }
    CInitDoc& settings = documents_->Init();
    if (settings.OnOpenDocument(settings.GetSettingsPath())) return true;
    if (RunFirstRunDialogue(settings, hooks_)) return true;
    thePrompt().Message(LoadStr(1500), MessageKind::Error);
    documents_.reset();
    return false;
}

void CNavoraApp::LoadData() {
    if (documents_) LoadStartupData(*documents_, hooks_);
}

void CNavoraApp::FinishLoading() {
    if (!documents_) return;
    documents_->PublishSettingsSubDocuments();
    if (hooks_.openFlightPlan && fileExists(documents_->FlightPlan().GetPathName()))
        hooks_.openFlightPlan(*documents_);
    if (hooks_.openScanMaps && fileExists(documents_->ScanMap().GetPathName()))
        hooks_.openScanMaps(*documents_);
}

CommandLineOutcome CNavoraApp::RunCommandLine(const CommandLine& commandLine) {
    return CarryOutCommandLine(commandLine, hooks_);
}

bool CNavoraApp::ExitInstance() {
    if (!documents_) return true;
    CInitDoc& settings = documents_->Init();
    // Only this result is returned; the results of the flight plan and scan map hooks are not
    // taken into it.
    const bool saved = settings.OnSaveDocument(settings.GetPathName());
    if (hooks_.saveFlightPlan) hooks_.saveFlightPlan(*documents_);
    if (hooks_.saveScanMaps) hooks_.saveScanMaps(*documents_);
    // Terrain files whose save after an edit failed are offered once more.
    documents_->Elev().SaveWithQuestion();
    documents_->ElevArray().SaveWithQuestion();
    // Releasing the set makes a second ExitInstance return true without saving.
    documents_.reset();
    return saved;
}
