// The flight plan form printed into a PDF file and shown in its window:
// the labels of the form, the filled items, one page; the window follows
// the plan and the route.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane_doc.h"
#include "locations/location_types.h"
#include "maps/bmp_image.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"
#include "support/pdf_text.h"
#include "support/plane_fixtures.h"
#include "support/temp_dir.h"
#include "views/fl_pl_view.h"
#include "views/flight_plan_fill.h"
#include "views/ui/fl_pl_view_page.h"
#include "views/ui/text_view_print.h"
#include "views/ui/text_view_widget.h"

namespace {

// A page's text without blanks, so letter spacing does not matter.
std::string pageText(const std::string& pdf, int page) {
    // pdftotext can spread letters apart; removing spaces, newlines, tabs and form feeds lets the
    // expected words match either way.
    std::string text = pdfPageText(pdf, page);
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\f'; });
    return text;
}

// Builds an airport waypoint with an ident, planned at 4500 ft.
CWayPoint wayPoint(const std::string& name, const std::string& ident, double lat, double lon) {
    CLocation loc(name, 0, LOC_MIN_1000);
    loc.SetIdent(ident);
    loc.SetType(WP_AIRPORT);
    loc.Set(lat, lon);
    CWayPoint wp(loc);
    wp.SetPlannedAltitude(4500);
    wp.SetAltitudeUnit(DIM_FEET);
    return wp;
}

class FlPlViewTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompt prompt;
    CFlightPlanDoc plan;
    CWayDoc route;
    CPlaneDoc planes;
    CLoadDoc load;
    CMetDoc weather;

    void SetUp() override {
        // The 105 given here matches the speed item N0105 expected in the printed form and in the
        // copied message.
        CPlane plane = fixturePlane(105);
        // The ident and the type fill the form's identification and type items; in the message the
        // ident loses its hyphen.
        plane.m_FlightPlan.m_strIdent = "D-EABC";
        plane.m_FlightPlan.m_strType = "C172";
        planes.CopyFrom({plane});
        planes.SelectByName(plane.m_strName);
        // The route reports through the scripted prompt, so the prompt can count its warnings.
        route.SetPrompt(prompt);
        route.Append(wayPoint("Egelsbach", "EDFE", 49.96, 8.64));
        route.Append(wayPoint("Wallerstein", "WLD", 49.90, 8.90));
        route.Append(wayPoint("Giebelstadt", "EDQG", 49.65, 9.96));
    }

    // Collects pointers to fixture members for the views, so they are valid only while the fixture
    // lives.
    ViewDocuments documents() {
        ViewDocuments d;
        d.prompt = &prompt;
        d.route = &route;
        d.planes = &planes;
        d.weather = &weather;
        d.load = &load;
        return d;
    }
};

TEST_F(FlPlViewTest, PrintsTheFilledFormOnOnePage) {
    plan.m_Items.pilot = "Erika Mustermann";
    // A signature bitmap with a file name; the loader below must be asked for exactly that name.
    plan.m_bSignatureBitmap = 1;
    plan.m_strSignatureFile = "sign.bmp";
    bool signatureAsked = false;
    CFlPlView view(&plan, &route);
    view.SetDocuments(documents());
    view.SetSignatureLoader([&](const std::string& file) -> std::optional<RasterImage> {
        signatureAsked = file == "sign.bmp";
        CBmpImage image;
        // A 4x2, 8-bit, all-zero image with a one-colour palette, enough to draw a signature
        // without a file.
        image.Create(4, 2, 8, 0, 0, std::vector<uint8_t>(8, 0));
        image.SetPalette({0x000000});
        return image.ToRaster();
    });
    const std::string pdf = dir.file("plan.pdf");
    ASSERT_TRUE(ExportTextViewPdf(view, pdf));
    EXPECT_EQ(view.GetPageCount(), 1);
    EXPECT_TRUE(signatureAsked);
    // The page count and the loader call are checked before the skip, so they run without
    // pdftotext.
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string text = pageText(pdf, 1);
    for (const char* expected :
         {"BUNDESREPUBLIK", "DEUTSCHLAND", "FLIGHTPLAN-FLUGPLAN-PLANDEVOL", "<<==(FPL", "AIRCRAFTIDENTIFICATION",
          "LFZ.-KENNUNG", "D-EABC", "DEPARTUREAERODROME", "STARTFLUGPLATZ", "EDFE", "ROUTE", "WLD",
          "DESTINATIONAERODROME", "EDQG", "N0105", "VFR", "C172", "SUPPLEMENTARYINFORMATION-ERGÄNZENDEANGABEN",
          "PILOTINCOMMAND", "ErikaMustermann", "FILEDBY", "SIGNATUREAIS", "Bitte Beratung"}) {
        std::string wanted = expected;
        // Spaces are removed from the expected text as well, because pageText removes them from
        // the page.
        std::erase(wanted, ' ');
        EXPECT_NE(text.find(wanted), std::string::npos) << expected << "\n" << pdfPageText(pdf, 1);
    }
    // Empty text for page 2 shows that the form fits on one page.
    EXPECT_EQ(pageText(pdf, 2), "");
}

// The window refills the form when the route changes and shows a missing
// lever arm once per change of the route.
TEST_F(FlPlViewTest, WindowFollowsRouteAndPlan) {
    ViewPage page = MakeFlightPlanViewPage(documents(), &plan, {}, nullptr);
    // The widget was created without a parent, so this owner deletes it.
    std::unique_ptr<QWidget> owner(page.widget);
    auto* widget = static_cast<TextViewWidget*>(page.widget);
    auto& view = static_cast<CFlPlView&>(widget->View());
    EXPECT_EQ(view.Items().destination, "EDQG");
    route.Append(wayPoint("Würzburg", "EDFW", 49.82, 9.90));
    route.UpdateAllViews();
    // UpdateAllViews refills the destination from the new last waypoint.
    EXPECT_EQ(view.Items().destination, "EDFW");

    widget->resize(400, 300);
    widget->show();
    auto armWarnings = [this] {
        return std::count_if(prompt.Shown().begin(), prompt.Shown().end(), [](const auto& e) {
            return e.text.find("2. Sitzreihe") != std::string::npos;
        });
    };
    // The load puts weight where the plane has no second seat row, so a refill warns about the
    // missing lever arm of the "2. Sitzreihe".
    load.m_nSeat = {80, 80, 0, 0, 0};  // the aircraft has one seat row
    // Repeated updates and a repaint without a route change still give only one warning.
    widget->OnUpdate();
    widget->OnUpdate();
    QCoreApplication::processEvents();
    widget->viewport()->repaint();
    EXPECT_EQ(armWarnings(), 1);
    widget->OnUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(armWarnings(), 1);
    // A change of the route tells it again.
    route.UpdateAllViews();
    QCoreApplication::processEvents();
    EXPECT_EQ(armWarnings(), 2);
}

// "Flugplan als Text kopieren": the message of the filled plan on the clipboard.
TEST_F(FlPlViewTest, CopiesTheMessageToTheClipboard) {
    FlightPlanSources sources{&route, planes.GetCurrentPlane(), &weather, &load};
    // The last argument is the date of flight; it appears as DOF/260715 in the message.
    const std::string text = CopyFlightPlanMessage(plan, sources, "260715");
    // The ident appears without its hyphen, the route lists the middle waypoint after DCT, and the
    // date ends the message.
    EXPECT_EQ(text, "(FPL-DEABC-VG\n-C172/L\n-N/N\n-EDFE0000\n-N0105VFR DCT WLD\n-EDQG0033\n-DOF/260715)\n");
    // The same text is also placed on the system clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
}

}  // namespace
