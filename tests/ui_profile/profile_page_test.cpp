/*
 * Tests the elevation profile view over a three-point route, a plane fixture and a colour
 * document. Its printed PDF page must hold the page header, the route's title and the labels of
 * both axes, its PNG export must give identical bytes twice and report a failed save through the
 * prompt, and its page widget must size the picture to the viewport down to a minimum, below which
 * scroll bars appear. The fixture wires route, plane and sources into one CElevView before each
 * test.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <fstream>
#include <iterator>
#include <string>

#include "aircraft/plane.h"
#include "core/units.h"
#include "maps/color_doc.h"
#include "platform/scripted_prompt.h"
#include "profile/elev_view.h"
#include "profile/ui/elev_view_page.h"
#include "profile/ui/profile_image.h"
#include "route/way_doc.h"
#include "support/pdf_text.h"
#include "support/plane_fixtures.h"
#include "support/temp_dir.h"
#include "views/ui/text_view_print.h"
#include "views/ui/text_view_widget.h"

namespace {

// Builds a waypoint at the given position with its planned altitude in feet.
CWayPoint wayPoint(const std::string& name, double lat, double lon, int32_t feet) {
    CLocation loc(name, 0, LOC_MIN_1000);
    loc.Set(lat, lon);
    CWayPoint wp(loc);
    wp.SetPlannedAltitude(feet);
    wp.SetAltitudeUnit(DIM_FEET);
    return wp;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProfilePageTest : public ::testing::Test {
protected:
    TempDir dir;
    CPlane plane = fixturePlane(100);
    CWayDoc route;
    CColorDoc colours;
    // Built over the route member, which is declared above it and so exists first.
    CElevView view{&route};

    void SetUp() override {
        route.Append(wayPoint("Dahlemer Binz", 50.405889, 6.528083, 3000));
        route.Append(wayPoint("Luxembourg", 49.639444, 6.247222, 2500));
        route.Append(wayPoint("Saarlouis", 49.312497, 6.674, 1500));
        route.SetTitle("Eifel");
        view.SetPlane(&plane);
        ProfileSources sources;
        sources.colours = &colours;
        // Only the colour table is given; the other sources stay at their defaults.
        view.SetSources(sources);
    }
};

// The printout carries the common page header, the route's title above the
// chart and the labels of both axes.
TEST_F(ProfilePageTest, PrintedPageShowsTitleAndAxisLabels) {
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string pdf = dir.file("profil.pdf");
    ASSERT_TRUE(ExportTextViewPdf(view, pdf, "Eifel"));
    const std::string text = pdfPageText(pdf, 1);
    for (const char* expected : {"N a v o r a", "Flug: Dahlemer Binz - Saarlouis", "Eifel", "00:00", "00:10",
                                 "00:20", "500 ft", "3000 ft", "Dahlemer Binz", "Luxembourg", "Saarlouis"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(pdfPageText(pdf, 2), "");  // a graphic view prints one page
}

// The same route gives the same image bytes; a file that cannot be written
// is reported and nothing is left behind.
TEST_F(ProfilePageTest, ImageIsDeterministicAndAFailedSaveIsReported) {
    ScriptedPrompt prompt;
    ASSERT_TRUE(SaveProfilePng(view, 800, 500, dir.file("a.png"), prompt));
    ASSERT_TRUE(SaveProfilePng(view, 800, 500, dir.file("b.png"), prompt));
    const std::string a = fileBytes(dir.file("a.png"));
    // A PNG file starts with one byte followed by the letters PNG, so bytes 1 to 3 are compared.
    EXPECT_EQ(a.substr(1, 3), "PNG");
    EXPECT_EQ(a, fileBytes(dir.file("b.png")));
    EXPECT_FALSE(SaveProfilePng(view, 800, 500, dir.file("fehlt/c.png"), prompt));
    // The failure must reach the user through the prompt as well as the return value.
    EXPECT_FALSE(prompt.Shown().empty());
}

// The picture fills the window; a window smaller than the smallest picture
// scrolls over it.
TEST_F(ProfilePageTest, PictureFollowsTheWindowSize) {
    ViewDocuments documents;
    documents.route = &route;
    ProfileSources sources;
    sources.colours = &colours;
    ViewPage page = MakeElevViewPage(documents, sources, nullptr);
    // The casts rely on the page's widget being a TextViewWidget over a CElevView.
    auto* widget = static_cast<TextViewWidget*>(page.widget);
    auto& shown = static_cast<CElevView&>(widget->View());
    widget->resize(900, 700);
    widget->show();
    const int dpi = widget->viewport()->logicalDpiX();
    // The extent is in tenths of a millimetre: a viewport 880 px wide at 96 dpi is expected near
    // 880 × 254 / 96 ≈ 2328.
    EXPECT_NEAR(shown.GetExtentWidth(), widget->viewport()->width() * 254.0 / dpi, 2);
    // An extent that fits the viewport leaves nothing to scroll.
    EXPECT_EQ(widget->horizontalScrollBar()->maximum(), 0);

    widget->resize(150, 120);
    // Below the minimum the extent is held at kMinWidth and kMinHeight, so the widget must scroll
    // both ways.
    EXPECT_EQ(shown.GetExtentWidth(), CElevView::kMinWidth);
    EXPECT_EQ(shown.GetExtentHeight(), CElevView::kMinHeight);
    EXPECT_GT(widget->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(widget->verticalScrollBar()->maximum(), 0);
    delete widget;
}

}  // namespace
