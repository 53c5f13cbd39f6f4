#pragma once
// A program directory for route tests: a temporary folder, scripted
// answers, settings that routes are connected to, and on request a region
// file with a few locations and the name index over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "core/units.h"
#include "aircraft/met_doc.h"
#include "locations/loc_doc.h"
#include "route/way_doc.h"
#include "locations/loc_startup.h"
#include "locations/quick_find.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"
#include "way_fixtures.h"

class RouteEnv : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompt prompt;
    CInitDoc settings{dir.path()};
    CLocDoc locations;
    // The weather the connected routes compute with (none: calm).
    const CMetDoc* weather = nullptr;

    RouteEnv() {
        settings.QuickFind().SetPrompt(prompt);
        locations.SetPrompt(prompt);
    }

    // Hands `route` the prompt, the settings, the weather and the name index,
    // as the program does with its route.
    void connect(CWayDoc& route) { ConnectRouteToSettings(route, settings, weather, prompt); }

    // Writes "Germany.krd" with the records and builds the name index.
    void loadDatabase(const std::vector<RecordFields>& records) {
        writeFileBytes(dir.file("Germany.krd"), RegionFileBytes(5, records));
        settings.SetRegionPath(dir.file("Germany.krd"));
        LoadLocationDatabase(settings, locations);
    }
    std::string writeRoute(const std::string& name, const std::vector<unsigned char>& bytes) {
        writeFileBytes(dir.file(name), bytes);
        return dir.file(name);
    }
};
