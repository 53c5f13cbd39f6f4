#pragma once
// The documents a flight log computes with, handed to the views of a test:
// units, weather, load, presets, appendix, font, an aircraft database with
// one aircraft that has fuel flows and lever arms, and the route.

#include <gtest/gtest.h>

#include <string>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane_doc.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "platform/numtext.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"
#include "support/plane_fixtures.h"
#include "views/appendix_doc.h"
#include "views/font_doc.h"
#include "views/view_documents.h"

// The shared test aircraft at 105 kt.
inline CPlane courseTestPlane() {
    CPlane p = fixturePlane(105);
    p.m_strName = "D-EPDF";
    return p;
}

class CourseEnv : public ::testing::Test {
protected:
    ScriptedPrompt prompt;
    CDimDoc units;
    CMetDoc met;
    CLoadDoc load;
    CCalcDoc presets;
    CAppendixDoc appendix;
    CFontDoc font;
    CPlaneDoc planes;
    CWayDoc route;

    CourseEnv() {
        planes.CopyFrom({courseTestPlane()});
        planes.SelectByName("D-EPDF");
        route.SetPrompt(prompt);
        route.SetUnits(units);
        route.SetPresets(presets);
        route.SetWeather(&met);
        route.SetTitle("Lang.way");
    }

    ViewDocuments documents() {
        ViewDocuments d;
        d.prompt = &prompt;
        d.font = &font;
        d.units = &units;
        d.presets = &presets;
        d.appendix = &appendix;
        d.route = &route;
        d.planes = &planes;
        d.weather = &met;
        d.load = &load;
        return d;
    }

    CWayPoint wayPoint(const std::string& name, double lat, double lon, int32_t planned) {
        CLocation loc(name, 0, LOC_MIN_1000);
        loc.Set(lat, lon);
        CWayPoint wp(loc);
        wp.SetPlannedAltitude(planned);
        wp.SetAltitudeUnit(DIM_FEET);
        return wp;
    }
    // WP00 ... along a zigzag to the east.
    void longRoute(int count) {
        for (int i = 0; i < count; ++i)
            route.Append(wayPoint(strFormat("WP%02d", i), 48 + 0.1 * (i % 2), 7 + 0.08 * i, 3500));
    }
};
