/*
 * Owns the program's long-lived documents and registers them in the global current-document slots.
 * Each document is wired to the shared prompt and reads the settings' save-beep flag. The settings
 * are built first, because the later documents take its program directory or the settings
 * themselves. The destructor clears a global slot only while it still names this set's document,
 * and deletes the settings last. PublishSettingsSubDocuments makes the settings' sub-documents
 * reachable through the globals; ConnectRoute and ViewDocs hand routes and views references into
 * this set.
 */
#include "shell/document_set.h"

#include "aircraft/load_doc.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "locations/quick_find.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "aircraft/plane_doc.h"
#include "route/route_transforms.h"
#include "route/terrain_source.h"
#include "shell/route_terrain.h"
#include "views/appendix_doc.h"
#include "views/font_doc.h"
#include "shell/app_globals.h"

namespace {
// Set by the most recently constructed set and cleared only by that same set.
CDocumentSet* currentSet = nullptr;
}

CDocumentSet::CDocumentSet(const std::string& programDirectory) {
    init_ = std::make_unique<CInitDoc>(programDirectory);
    SetInitDoc(init_.get());
    loc_ = std::make_unique<CLocDoc>();
    loc_->SetPrompt(CurrentPrompt());
    loc_->SetSettings(init_.get());
    SetLocDoc(loc_.get());
    plane_ = std::make_unique<CPlaneDoc>();
    plane_->SetPrompt(CurrentPrompt());
    plane_->SetSettings(init_.get());
    SetPlaneDoc(plane_.get());
    elev_ = std::make_unique<CElevDoc>();
    elev_->SetPrompt(CurrentPrompt());
    // The settings keep non-owning pointers to the terrain grid and the profile index; the
    // destructor nulls them before deleting either document.
    init_->SetElevDoc(elev_.get());
    elevArray_ = std::make_unique<CElevArrayDoc>();
    elevArray_->SetPrompt(CurrentPrompt());
    elevArray_->SetBaseDir(init_->GetProgramDir());
    init_->SetElevArrayDoc(elevArray_.get());
    // Holds references to both terrain documents, so the destructor deletes it before them.
    terrain_ = std::make_unique<DocumentTerrain>(*elev_, *elevArray_);
    CInitDoc* settings = init_.get();
    // The lambda reads the flag at save time, so a later change of the settings' beep flag takes
    // effect.
    elev_->SetSaveSignal([settings] { return settings->GetSignalOnSave(); });
    elevArray_->SetSaveSignal([settings] { return settings->GetSignalOnSave(); });
    seaColor_ = std::make_unique<CElevColorDoc>(CElevColorDoc::kSeaLevel);
    flightColor_ = std::make_unique<CElevColorDoc>(CElevColorDoc::kFlightAltitude);
    // Each table registers under its own kind, 1 for sea and 2 for flight, which matches
    // GetElevColorDoc and the destructor.
    for (CElevColorDoc* table : {seaColor_.get(), flightColor_.get()}) {
        table->SetPrompt(CurrentPrompt());
        table->SetSaveSignal([settings] { return settings->GetSignalOnSave(); });
        init_->SetElevColorDoc(table, table->GetKind());
    }
    met_ = std::make_unique<CMetDoc>();
    met_->SetPrompt(CurrentPrompt());
    SetMetDoc(met_.get());
    track_ = std::make_unique<CTrackDoc>();
    track_->SetPrompt(CurrentPrompt());
    // Captures this instead of the settings pointer; both read init_, which is deleted after the
    // track and the flight plan.
    track_->SetSaveSignal([this] { return init_->GetSignalOnSave(); });
    flightPlan_ = std::make_unique<CFlightPlanDoc>();
    flightPlan_->SetPrompt(CurrentPrompt());
    flightPlan_->SetSaveSignal([this] { return init_->GetSignalOnSave(); });
    flightPlan_->SetPathName(init_->GetProgramDir() + kFlightPlanFile);
    scanMap_ = std::make_unique<CDocument>();
    // The catalogue is a plain CDocument that carries only its path, taken from a string-table
    // entry.
    scanMap_->SetPathName(init_->GetProgramDir() + LoadStr(1036));
    currentSet = this;
}

CDocumentSet::~CDocumentSet() {
    // The five sub-document globals point into the settings, so they are cleared, but only when
    // they were published.
    if (published_) {
        SetFontDoc(nullptr);
        SetDimDoc(nullptr);
        SetLoadDoc(nullptr);
        SetCalcDoc(nullptr);
        SetAppendixDoc(nullptr);
    }
    // Each slot is cleared only while it still names this set's document, so a document installed
    // elsewhere stays current.
    if (theMetDoc() == met_.get()) SetMetDoc(nullptr);
    met_.reset();
    if (theLocDoc() == loc_.get()) SetLocDoc(nullptr);
    loc_.reset();
    if (thePlaneDoc() == plane_.get()) SetPlaneDoc(nullptr);
    plane_.reset();
    // The settings' pointers are cleared before their targets are deleted.
    init_->SetElevDoc(nullptr);
    init_->SetElevArrayDoc(nullptr);
    terrain_.reset();
    elev_.reset();
    elevArray_.reset();
    init_->SetElevColorDoc(nullptr, CElevColorDoc::kSeaLevel);
    init_->SetElevColorDoc(nullptr, CElevColorDoc::kFlightAltitude);
    seaColor_.reset();
    flightColor_.reset();
    track_.reset();
    flightPlan_.reset();
    scanMap_.reset();
    // The settings go last, because the save-signal lambdas of the other documents read them.
    if (theInitDoc() == init_.get()) SetInitDoc(nullptr);
    init_.reset();
    if (currentSet == this) currentSet = nullptr;
}

void CDocumentSet::PublishSettingsSubDocuments() {
    SetFontDoc(&init_->Font());
    SetDimDoc(&init_->Units());
    SetLoadDoc(&init_->Load());
    SetCalcDoc(&init_->Calc());
    SetAppendixDoc(&init_->Appendix());
    published_ = true;
}

void CDocumentSet::ConnectRoute(CWayDoc& route) {
    // The route keeps references to the settings, the weather and the prompt, which is why the set
    // must outlive it.
    ConnectRouteToSettings(route, *init_, met_.get(), CurrentPrompt());
    // The switches of "Berechnen" compute with the current aircraft and the
    // terrain documents of the set.
    CPlaneDoc* planes = plane_.get();
    const TerrainSource* terrain = terrain_.get();
    // Both lambdas capture raw pointers and look up the aircraft on each call, so a change of the
    // current aircraft is seen.
    ConnectRouteTransforms(
        route, [planes] { return planes ? planes->GetCurrentPlane() : nullptr; }, [terrain] { return terrain; });
    // Entries typed for a route that was never saved go with it.
    CFlightPlanDoc* plan = flightPlan_.get();
    // When this link runs and the route has no path, the flight plan's entry stored under the
    // empty name is erased.
    route.Links().flightPlanToAutomatic = [plan, &route] {
        if (route.GetPathName().empty()) plan->EraseRouteEntry(std::string());
    };
}

void ConnectRouteToSettings(CWayDoc& route, CInitDoc& settings, const CMetDoc* weather, Prompt& prompt) {
    route.SetPrompt(prompt);
    // Captured by reference, so the settings must outlive the route.
    route.SetSaveSignal([&settings] { return settings.GetSignalOnSave(); });
    route.SetUnits(settings.Units());
    route.SetPresets(settings.Calc());
    route.SetWeather(weather);
    route.SetNameIndex(&settings.QuickFind());
    WayDocLinks& links = route.Links();
    links.clearMapCentre = [&settings] { settings.ClearMapCentre(); };
    links.homeAirfield = [&settings] { return settings.GetHome(); };
    links.saveDirectory = [&settings] { return settings.GetProgramDir(); };
}

// All pointers are borrowed from this set and its settings; route is passed through unchecked and
// may be null.
ViewDocuments CDocumentSet::ViewDocs(CWayDoc* route) {
    CInitDoc& settings = *init_;
    ViewDocuments docs;
    docs.prompt = &CurrentPrompt();
    docs.font = &settings.Font();
    docs.units = &settings.Units();
    docs.presets = &settings.Calc();
    docs.appendix = &settings.Appendix();
    docs.route = route;
    docs.planes = plane_.get();
    docs.weather = met_.get();
    docs.load = &settings.Load();
    return docs;
}

CDocumentSet* theDocumentSet() {
    return currentSet;
}
