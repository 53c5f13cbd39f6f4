#pragma once
// A program directory with the demo's German region (or a region of its
// own), a route connected to it as the program connects its route, and the
// editor's dialogs answered from a script.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "locations/loc_doc.h"
#include "locations/loc_startup.h"
#include "locations/quick_find.h"
#include "platform/scripted_prompt.h"
#include "route/route_edit_model.h"
#include "route/way_doc.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "support/region_fixtures.h"
#include "support/temp_dir.h"

// Answers the editor's dialogs and counts them.
class ScriptedEditDialogs : public RouteEditDialogs {
public:
    // Each takes the dialog's argument and returns whether it ended with OK.
    std::function<bool(CLocation&)> absolute = [](CLocation&) { return false; };
    std::function<bool(CLocation&, const std::vector<CWayPoint>&, int)> relative =
        [](CLocation&, const std::vector<CWayPoint>&, int) { return false; };
    std::function<bool(CLocation&)> choose = [](CLocation&) { return false; };
    std::function<bool(CWayPoint&)> bearings = [](CWayPoint&) { return false; };
    int absoluteCalls = 0, relativeCalls = 0, chooseCalls = 0;
    int lastReference = -1;

    bool AbsolutePosition(CLocation& loc) override {
        ++absoluteCalls;
        return absolute(loc);
    }
    bool RelativePosition(CLocation& loc, const std::vector<CWayPoint>& list, int reference) override {
        ++relativeCalls;
        lastReference = reference;
        return relative(loc, list, reference);
    }
    bool ChooseLocation(CLocation& loc) override {
        ++chooseCalls;
        return choose(loc);
    }
    bool Bearings(CWayPoint& wp) override { return bearings(wp); }
    bool Regions() override { return false; }
};

class RouteEditEnv : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompt prompt;
    CInitDoc settings{dir.path()};
    CLocDoc locations;
    CWayDoc route;
    ScriptedEditDialogs dialogs;

    RouteEditEnv() {
        settings.QuickFind().SetPrompt(prompt);
        locations.SetPrompt(prompt);
    }

    // The demo's German region as the only active one.
    void loadDemo() {
        std::filesystem::copy_file(std::string(NAVORA_SOURCE_DIR) + "/demo/Germany.krd", dir.file("Germany.krd"));
        open();
    }
    // A region of its own.
    void loadRegion(const std::vector<RecordFields>& records) {
        writeFileBytes(dir.file("Germany.krd"), RegionFileBytes(5, records));
        open();
    }
    // The fields as the window would hand them: the altitude shown.
    static RouteEditFields fields(const RouteEditModel& m, int alternates = -1) {
        return RouteEditFields{std::to_string(m.Altitude()), m.AltitudeUnit(),
                               alternates < 0 ? m.Alternates() : alternates};
    }
    // Types `text` character by character, as the user would.
    static void type(RouteEditModel& m, const std::string& text) {
        for (size_t n = 1; n <= text.size(); ++n) m.NameTyped(text.substr(0, n));
    }
    // Types a whole name and adds it after the selection.
    static bool add(RouteEditModel& m, const std::string& name) {
        type(m, name);
        return m.Add(fields(m));
    }
    static std::vector<std::string> names(const CWayDoc& r) {
        std::vector<std::string> out;
        for (int i = 0; i < r.GetCount(); ++i) out.push_back(r.GetWayPoint(i).ShownText());
        return out;
    }

private:
    void open() {
        settings.SetRegionPath(dir.file("Germany.krd"));
        LoadLocationDatabase(settings, locations);
        ConnectRouteToSettings(route, settings, nullptr, prompt);
    }
};

// A record of the region fixtures.
inline RecordFields place(const std::string& name, uint8_t type, double lat, double lon,
                          const std::string& ident = "", int32_t elevation = 6250335) {
    RecordFields r;
    r.name = name;
    r.type = type;
    r.lat = lat;
    r.lon = lon;
    r.ident = ident;
    r.elevation = elevation;
    r.country = "ED";
    return r;
}
