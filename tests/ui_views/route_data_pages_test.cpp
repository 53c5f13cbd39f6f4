// The route data, aircraft and location list pages of the main window:
// their PDF printout over several pages, read back as text, and the
// location list following its database.

#include "views/ui/route_data_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aircraft/plane.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "locations/loc_doc.h"
#include "platform/numtext.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"
#include "support/pdf_text.h"
#include "support/plane_fixtures.h"
#include "support/temp_dir.h"
#include "views/loc_view.h"
#include "views/plane_view.h"
#include "views/ui/text_view_print.h"
#include "views/ui/text_view_widget.h"
#include "views/way_view.h"

namespace {

// A page's text without blanks, so letter spacing does not matter.
std::string pageText(const std::string& pdf, int page) {
    // Page numbers start at 1 and follow one another across all the views in the file.
    std::string text = pdfPageText(pdf, page);
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\f'; });
    return text;
}

CLocation airport(const std::string& name) {
    // Every location sits at 50.5 N, 8.25 E with an elevation of 400 ft.
    CLocation loc(name, 1, LOC_MIN_1000);
    loc.SetType(WP_AIRPORT);
    loc.Set(50.5, 8.25);
    loc.SetElevation(400);
    loc.SetElevationUnit(DIM_FEET);
    return loc;
}

class RouteDataPagesTest : public ::testing::Test {
protected:
    ScriptedPrompt prompt;
    CDimDoc units;
    CCalcDoc presets;
    CWayDoc route;
    CLocDoc locations;
    CPlane plane = fixturePlane();

    RouteDataPagesTest() {
        // The route gets prompt, units and presets before any point is added; the title shows in
        // the "Datei:" heading.
        route.SetPrompt(prompt);
        route.SetUnits(units);
        route.SetPresets(presets);
        route.SetTitle("Lang.way");
        // The list heading shows this file's name without its extension, "Germany".
        locations.SetPathName("/tmp/regions/Germany.krd");
    }
    ViewDocuments documents() {
        ViewDocuments d;
        d.prompt = &prompt;
        d.units = &units;
        d.presets = &presets;
        d.route = &route;
        return d;
    }
};

}  // namespace

TEST_F(RouteDataPagesTest, PdfShowsHeadingsColumnsAndUnitsOnEveryPage) {
    // 120 points so the way list needs more than one page.
    for (int i = 0; i < 120; ++i) {
        CWayPoint wp(airport(strFormat("WP%03d", i)));
        route.Append(wp);
    }
    for (int i = 0; i < 150; ++i) locations.Add(airport(strFormat("Platz%03d", i)));
    CWayView way;
    way.SetDocuments(documents());
    CPlaneView aircraft(&plane);
    aircraft.SetDocuments(documents());
    CLocView list(&locations);
    list.SetDocuments(documents());

    TempDir dir;
    const std::string pdf = dir.file("daten.pdf");
    // The three views go into one PDF in this order; the page counts are read after the export,
    // once printing has laid them out.
    ASSERT_TRUE(ExportTextViewsPdf({&way, &aircraft, &list}, pdf));
    const int wayPages = way.GetPageCount();
    const int planePages = aircraft.GetPageCount();
    const int listPages = list.GetPageCount();
    EXPECT_GT(wayPages, 1);
    EXPECT_GT(listPages, 1);
    // The export and page counts are checked even without pdftotext; only the text checks are
    // skipped.
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";

    int page = 1;
    for (int p = 1; p <= wayPages; ++p, ++page) {
        const std::string text = pageText(pdf, page);
        // The heading names the first and the last point of the route.
        EXPECT_NE(text.find("Flug:WP000-WP119"), std::string::npos) << page << ": " << text;
        EXPECT_NE(text.find("Datei:Lang.way"), std::string::npos) << page;
        EXPECT_NE(text.find("OrtBreitengradLängengradVarFreqHöhe"), std::string::npos) << page;
        // Page numbers restart at 1 for each view.
        EXPECT_NE(text.find("Seite" + std::to_string(p)), std::string::npos) << page;
        if (p == wayPages) {
            // Traced: 50.5 prints as 50 30 00 N and 8.25 as 8 15 00 E, run together once the
            // blanks are removed.
            EXPECT_NE(text.find("WP119503000N81500E1E400"), std::string::npos) << text;
        }
    }
    for (int p = 1; p <= planePages; ++p, ++page) {
        const std::string text = pageText(pdf, page);
        if (p == 1) {
            EXPECT_NE(text.find("Flugzeug:D-ETST"), std::string::npos) << text;
            EXPECT_NE(text.find("GeschwindigkeitVerbrauchSteigrate"), std::string::npos) << text;
            EXPECT_NE(text.find("ktLiter/hft/min"), std::string::npos) << text;
        }
    }
    for (int p = 1; p <= listPages; ++p, ++page) {
        const std::string text = pageText(pdf, page);
        EXPECT_NE(text.find("Ortsdaten:Germany"), std::string::npos) << page << ": " << text;
        EXPECT_NE(text.find("OrtKennungBreitengradLängengradHöheVarFreqReichw.BahnGrasDiffGel.Cat."),
                  std::string::npos)
            << page << ": " << pdfPageText(pdf, page);
        EXPECT_NE(text.find("ftNMm"), std::string::npos) << page;
        EXPECT_NE(text.find("Seite" + std::to_string(p)), std::string::npos) << page;
        // The list pages carry no ">>>Navora<<<" marker.
        EXPECT_EQ(text.find(">>>Navora<<<"), std::string::npos) << page;
    }
    // The last location ends the last page, and no page follows it.
    EXPECT_NE(pageText(pdf, page - 1).find("Platz149"), std::string::npos);
    EXPECT_EQ(pageText(pdf, page), "");
}

TEST_F(RouteDataPagesTest, LocationListFollowsTheDatabase) {
    ViewPage page = MakeLocViewPage(documents(), &locations, nullptr);
    // The page widget is made without a parent, so the test owns and deletes it.
    std::unique_ptr<QWidget> owner(page.widget);
    auto* widget = static_cast<TextViewWidget*>(page.widget);
    const int before = widget->View().GetExtentHeight();
    for (int i = 0; i < 5; ++i) locations.Add(airport(strFormat("Neu%d", i)));
    // UpdateAllViews makes the page lay out again, so the extent grows with the five new rows.
    locations.UpdateAllViews();
    EXPECT_GT(widget->View().GetExtentHeight(), before);
    // The page prints, previews and copies like every text view.
    ASSERT_TRUE(page.state);
    EXPECT_TRUE(page.state(57607).has_value());
}
