/*
 * Runs the splash timing as a small state machine, and runs the start-up loading in a fixed order.
 * Start arms the minimum-time timer and RunLoad performs the load. Whichever of the two finishes
 * last calls close.
 */
#include "shell/app_splash.h"

#include "shell/document_set.h"
#include "platform/clock.h"
#include "platform/paths.h"

SplashSequence::SplashSequence(TimerService& timers, std::function<void()> load, std::function<void()> close)
    : timers_(timers), load_(std::move(load)), close_(std::move(close)) {}

SplashSequence::~SplashSequence() {
    if (timerId_ != 0) timers_.Cancel(timerId_);
}

void SplashSequence::Start() {
    // Does nothing while the timer is pending or after it has fired, so a repeated Start neither
    // stacks timers nor restarts the minimum time.
    if (timerId_ != 0 || expired_) return;
    timerId_ = timers_.StartSingleShot(kMinimumMs, [this] { OnTimer(); });
}

void SplashSequence::RunLoad() {
    if (loadStarted_) return;
    // Set before load_ runs, so a RunLoad reached again during loading returns at once. loaded_
    // still becomes true when there is no load function.
    loadStarted_ = true;
    if (load_) load_();
    loaded_ = true;
    CloseWhenDone();
}

void SplashSequence::OnTimer() {
    // Cleared so the destructor does not cancel a timer that has already fired.
    timerId_ = 0;
    expired_ = true;
    CloseWhenDone();
}

void SplashSequence::CloseWhenDone() {
    // Both events are required and closed_ guards the call, so close_ runs once, on whichever
    // event comes second.
    if (!loaded_ || !expired_ || closed_) return;
    closed_ = true;
    if (close_) close_();
}

void LoadStartupData(CDocumentSet& documents, const AppHooks& hooks) {
    CInitDoc& settings = documents.Init();
    // Read once up front; both airspace branches and the home-airfield step use this value.
    const bool newSettings = settings.IsNew();

    documents.Loc().SetPathName(settings.GetRegionPath());
    if (hooks.loadLocations) hooks.loadLocations(documents);
    if (newSettings && hooks.initAirspaceRegions) hooks.initAirspaceRegions(documents);
    if (!newSettings && hooks.refreshAirspaceRegions) hooks.refreshAirspaceRegions(documents);

    documents.Plane().SetPathName(settings.GetPlanesPath());
    if (hooks.openAircraft) hooks.openAircraft(documents);
    documents.Elev().SetPathName(settings.GetElevGridPath());
    if (hooks.openElevGrid) hooks.openElevGrid(documents);
    documents.ElevArray().SetPathName(settings.GetProfileIndexPath());
    if (hooks.openProfileIndex) hooks.openProfileIndex(documents);

    documents.ElevColor(1).SetPathName(settings.GetSeaColorPath());
    documents.ElevColor(2).SetPathName(settings.GetFlightColorPath());
    for (int kind = 1; kind <= 2; ++kind) {
        if (fileExists(documents.ElevColor(kind).GetPathName()) && hooks.openColorTable)
            hooks.openColorTable(documents, kind);
    }

    // When the hook is missing or finds no airfield, new settings get an empty home location.
    if (newSettings && !(hooks.chooseHomeAirfield && hooks.chooseHomeAirfield(documents)))
        settings.SetHome(CInitDoc::MakeEmptyLocation());
}
