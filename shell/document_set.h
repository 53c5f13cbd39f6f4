#pragma once
// The long-lived documents of the program: created once at start-up in a
// fixed order, reachable for the whole run and deleted in a fixed order at
// shut-down.
//
// The documents of subsystems that are not part of the program yet are plain
// CDocument slots that carry their file paths; each is replaced by its own
// class when that subsystem arrives.

#include <memory>
#include <string>

#include "aircraft/met_doc.h"
#include "aircraft/plane_doc.h"
#include "shell/init_doc.h"
#include "locations/loc_doc.h"
#include "maps/color_table_doc.h"
#include "platform/document.h"
#include "tracks/track_doc.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"
#include "views/flight_plan_doc.h"
#include "views/view_documents.h"

class CWayDoc;
class TerrainSource;
#include "shell/app_globals.h"

class CDocumentSet {
public:
    // Creates the documents in this order: settings, location database,
    // aircraft database, terrain grid, profile index, sea colour table,
    // flight colour table, weather, track, flight-plan data ("FlPlDoc.ini"),
    // scanned-map catalogue ("ScanMaps.scm"). Makes the settings, location
    // database, aircraft database and weather the current ones (theInitDoc,
    // theLocDoc, thePlaneDoc, theMetDoc).
    explicit CDocumentSet(const std::string& programDirectory = std::string());
    // Deletes weather, location database, aircraft database, terrain grid,
    // profile index, both colour tables, track, flight-plan data, scanned-map
    // catalogue and, last, the settings; clears every global set from here.
    ~CDocumentSet();
    CDocumentSet(const CDocumentSet&) = delete;
    CDocumentSet& operator=(const CDocumentSet&) = delete;

    CInitDoc& Init() { return *init_; }
    CLocDoc& Loc() { return *loc_; }
    CPlaneDoc& Plane() { return *plane_; }
    CElevDoc& Elev() { return *elev_; }
    CElevArrayDoc& ElevArray() { return *elevArray_; }
    // Kind 1: sea colours, kind 2: flight colours.
    CElevColorDoc& ElevColor(int kind) { return kind == 2 ? *flightColor_ : *seaColor_; }
    CMetDoc& Met() { return *met_; }
    CTrackDoc& Track() { return *track_; }
    CFlightPlanDoc& FlightPlan() { return *flightPlan_; }
    CDocument& ScanMap() { return *scanMap_; }

    // Makes the settings' font, units, load, computation presets and
    // appendix the current ones (theFontDoc() ...). Runs after the splash
    // screen has loaded the data.
    void PublishSettingsSubDocuments();

    // Hands a route what it reads of the program: the prompt, the settings'
    // units, presets, home airfield and map centre, the weather, the name
    // index, and whether a save beeps. The set must outlive the route.
    void ConnectRoute(CWayDoc& route);
    // The documents a text view of `route` reads.
    ViewDocuments ViewDocs(CWayDoc* route);

    // The name of the flight-plan data file in the program directory.
    static constexpr const char* kFlightPlanFile = "FlPlDoc.ini";

private:
    std::unique_ptr<CInitDoc> init_;
    std::unique_ptr<CLocDoc> loc_;
    std::unique_ptr<CPlaneDoc> plane_;
    std::unique_ptr<CElevDoc> elev_;
    std::unique_ptr<CElevArrayDoc> elevArray_;
    std::unique_ptr<TerrainSource> terrain_;  // what routes ask of the two above
    std::unique_ptr<CElevColorDoc> seaColor_;
    std::unique_ptr<CElevColorDoc> flightColor_;
    std::unique_ptr<CMetDoc> met_;
    std::unique_ptr<CTrackDoc> track_;
    std::unique_ptr<CFlightPlanDoc> flightPlan_;
    std::unique_ptr<CDocument> scanMap_;
    bool published_ = false;
};

// What ConnectRoute hands a route, from `settings` and `weather` (none: calm),
// asking through `prompt`. All must outlive the route.
void ConnectRouteToSettings(CWayDoc& route, CInitDoc& settings, const CMetDoc* weather, Prompt& prompt);

// The document set of the running program (nullptr before start-up and
// after shut-down).
CDocumentSet* theDocumentSet();
