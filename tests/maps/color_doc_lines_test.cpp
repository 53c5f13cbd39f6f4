// The line helpers of the colour settings: widths in device pixels, the
// shadowed route line, bearings and waypoint circles.

#include <gtest/gtest.h>

#include "maps/color_doc.h"
#include "platform/recording_canvas.h"

namespace {

// Copies the canvas's default device and sets both axes to 96 dpi, so width conversions run at
// screen resolution instead of the recording canvas's default.
DeviceInfo screen96() {
    DeviceInfo d = RecordingCanvas::DefaultDevice();
    d.dpiX = d.dpiY = 96;
    return d;
}

TEST(ColorDocLines, WidthsBecomeDevicePixels) {
    // The expected values follow width × dpi / 254, rounded to whole pixels: 10 × 96 / 254 = 3.78
    // gives 4, and 5 × 96 / 254 = 1.89 gives 2. At 254 dpi the width passes through unchanged, and
    // zero stays zero.
    EXPECT_EQ(CColorDoc::WidthToPixels(10, 96), 4);  // 3.78 rounds up
    EXPECT_EQ(CColorDoc::WidthToPixels(5, 96), 2);
    EXPECT_EQ(CColorDoc::WidthToPixels(10, 254), 10);
    EXPECT_EQ(CColorDoc::WidthToPixels(0, 96), 0);
}

TEST(ColorDocLines, RouteLineHasItsShadowToTheLowerRight) {
    CColorDoc colours;
    RecordingCanvas canvas;  // 254 dpi: a width of 10 is 10 logical units
    // The shadow must come first in the log: it is a black copy of the line moved 4 units in x and
    // −4 in y, and the coloured line is drawn on top of it.
    colours.DrawRouteLine(canvas, 0, 0, 100, 0, false, colours.GetRouteColour(false, true));
    ASSERT_EQ(canvas.Log().size(), 2u);
    EXPECT_EQ(canvas.Log()[0].rfind("line 4,-4 104,-4", 0), 0u) << canvas.Log()[0];
    EXPECT_NE(canvas.Log()[0].find("000000"), std::string::npos);
    EXPECT_EQ(canvas.Log()[1].rfind("line 0,0 100,0", 0), 0u) << canvas.Log()[1];
    // The canvas pen is what it was before.
    EXPECT_EQ(canvas.CurrentPen(), Pen{});
}

TEST(ColorDocLines, ChoicesOfColourAndWidth) {
    CColorDoc c;
    c.m_nScanRouteWidth = 20;
    EXPECT_EQ(c.GetRouteColour(false, false), c.m_crRoute);
    EXPECT_EQ(c.GetRouteColour(false, true), c.m_crActive);
    EXPECT_EQ(c.GetRouteColour(true, false), c.m_crScanRoute);
    EXPECT_EQ(c.GetRouteColour(true, true), c.m_crScanActive);

    RecordingCanvas canvas(screen96());
    // The scan width of 20 becomes 20 × 96 / 254 = 7.56, giving 8 pixels, and the pen width is
    // compared in logical units. With the second flag false, the canvas is back on the default
    // pen.
    c.SelectRoutePen(canvas, true, true);
    EXPECT_EQ(canvas.CurrentPen().colour, c.m_crScanRoute);
    EXPECT_EQ(canvas.CurrentPen().width, canvas.PixelsToLogicalX(8));
    c.SelectRoutePen(canvas, true, false);
    EXPECT_EQ(canvas.CurrentPen(), Pen{});

    canvas.ClearLog();
    // The two calls differ only in their flags. Their bounding boxes show a radius of 20 for the
    // first circle and 10 for the second around (50,50).
    c.DrawWaypointCircle(canvas, 50, 50, true, false);
    c.DrawWaypointCircle(canvas, 50, 50, false, true);
    ASSERT_EQ(canvas.Log().size(), 2u);
    EXPECT_EQ(canvas.Log()[0].rfind("ellipse 30,70,70,30", 0), 0u) << canvas.Log()[0];
    EXPECT_EQ(canvas.Log()[1].rfind("ellipse 40,60,60,40", 0), 0u) << canvas.Log()[1];

    // Resetting the scan group also puts the scan route width back to 10.
    c.ResetScanGroup();
    EXPECT_EQ(c.m_nScanRouteWidth, 10);
}

}  // namespace
