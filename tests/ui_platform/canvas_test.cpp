/*
 * Checks QtCanvas, the QPainter-backed canvas, by drawing on in-memory white images and inspecting
 * their pixels, plus RecordingCanvas through its text log. Logical units are tenths of a
 * millimetre with y growing upward: at 254 dpi one unit is one pixel, and logical y -r is pixel
 * row r. Surface owns the image and builds a fresh painter and canvas for every draw call, so
 * canvas state never carries from one call to the next. Its helpers test single pixels, count
 * exact colours and find the bounding box of dark ink. The checks cover coordinate mapping, device
 * info, text placement and metrics, pens, hatches, state saving, arcs, images and prepared-image
 * caching, brush opacity and opaque text backgrounds.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>
#include <functional>

#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"

namespace {

// A white image of the given resolution to draw on through a QtCanvas. At
// 254 dpi one logical unit is one pixel, which keeps expectations readable.
struct Surface {
    QImage image;
    Surface(int w, int h, int dpi = 254) : image(w, h, QImage::Format_RGB32) {
        // QImage stores resolution per metre: 254 dpi becomes exactly 10000, while 96 dpi becomes
        // 3779.5 rounded to 3780.
        image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
        // The new image's content is not initialised, and every helper treats anything not white
        // as ink.
        image.fill(Qt::white);
    }
    void draw(const std::function<void(QtCanvas&)>& f) {
        // The painter ends when it goes out of scope at return, so all drawing is finished before
        // the test reads pixels.
        QPainter painter(&image);
        QtCanvas canvas(painter);
        f(canvas);
    }
    // Any non-white pixel counts, including pale anti-aliased edges.
    bool inked(int x, int y) const { return image.pixel(x, y) != qRgb(255, 255, 255); }
    // Whether any pixel within `r` pixels of (x, y) is inked.
    bool inkedNear(int x, int y, int r = 2) const {
        // Callers keep x±r and y±r inside the image.
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (inked(x + dx, y + dy)) return true;
        return false;
    }
    // Only exact matches count, so a fill with blended edges would fall short of an exact area.
    int count(QRgb colour) const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
        return n;
    }
    // Bounding box of the pixels darker than mid grey, in image pixels.
    // Only rows fromY..toY and columns fromX..toX count (-1: to the edge).
    QRect ink(int fromY = 0, int toY = -1, int fromX = 0, int toX = -1) const {
        if (toY < 0) toY = image.height() - 1;
        if (toX < 0) toX = image.width() - 1;
        // right stays -1 when no pixel qualifies, which yields a null QRect.
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (int y = fromY; y <= toY; ++y)
            for (int x = fromX; x <= toX; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // QRect built from two points includes both corners, so width() is right - left + 1.
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }
};

const QRgb kRed = qRgb(255, 0, 0);

}  // namespace

// Pixels are the logical point minus the origin, scaled by dpi. With origin (100,50),
// {110,30,150,-10} becomes {10,-20,50,-60}, which is columns 10..49 and rows 20..59; the right and
// bottom edges are exclusive. At 127 dpi two units make one pixel, so {20,-40,100,-120} lands on
// the same pixels.
TEST(QtCanvas, FillRectMapsTenthsOfMillimetreWithYUp) {
    struct Case {
        int dpi;
        Point origin;
        Rect rect;
    };
    // Every case lands on pixel columns 10..49 and rows 20..59.
    const Case cases[] = {
        {254, {0, 0}, {10, -20, 50, -60}},
        {254, {100, 50}, {110, 30, 150, -10}},
        {254, {0, 0}, {50, -60, 10, -20}},  // corners given the other way round
        {127, {0, 0}, {20, -40, 100, -120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dpi " << c.dpi << " origin " << c.origin.x << "," << c.origin.y);
        Surface s(100, 100, c.dpi);
        s.draw([&](QtCanvas& canvas) {
            canvas.SetOrigin(c.origin);
            canvas.FillRect(c.rect, MakeRgb(255, 0, 0));
        });
        // An exact 40 × 40 count means no blended fringe and no pixel of overrun.
        EXPECT_EQ(s.count(kRed), 40 * 40);
        EXPECT_EQ(s.image.pixel(10, 20), kRed);
        EXPECT_EQ(s.image.pixel(49, 59), kRed);
    }
}

TEST(QtCanvas, DeviceInfoComesFromThePaintDevice) {
    Surface s(300, 200, 600);
    s.draw([](QtCanvas& canvas) {
        const DeviceInfo d = canvas.Device();
        EXPECT_EQ(d.dpiX, 600);
        EXPECT_EQ(d.dpiY, 600);
        EXPECT_EQ(d.pageWidthPx, 300);
        EXPECT_EQ(d.pageHeightPx, 200);
        EXPECT_FALSE(d.printing);
        // 254 tenths of a millimetre is one inch, which is 600 pixels at 600 dpi.
        EXPECT_EQ(canvas.LogicalToPixelsX(254), 600);
        // Setting only the second flag reports both printing and preview.
        canvas.SetPrintFlags(false, true);
        EXPECT_TRUE(canvas.Device().printing);
        EXPECT_TRUE(canvas.Device().preview);
    });
}

TEST(QtCanvas, TextIsPlacedByItsTopBaselineOrBottomAndAligned) {
    const Point anchor{200, -150};
    // Nine combinations of horizontal and vertical alignment, each on a fresh surface so earlier
    // ink cannot leak into the box.
    for (HAlign h : {HAlign::Left, HAlign::Centre, HAlign::Right}) {
        for (VAlign v : {VAlign::Top, VAlign::Baseline, VAlign::Bottom}) {
            SCOPED_TRACE(testing::Message() << "h " << static_cast<int>(h) << " v " << static_cast<int>(v));
            Surface s(400, 300);
            Size extent;
            TextMetrics m;
            s.draw([&](QtCanvas& canvas) {
                Font f;
                f.height = 60;
                canvas.SetFont(f);
                extent = canvas.TextExtent("HH");
                m = canvas.Metrics();
                canvas.DrawText(anchor, "HH", h, v);
            });
            // The character cell in image pixels (one pixel per unit here).
            const int left = anchor.x - (h == HAlign::Left     ? 0
                                         : h == HAlign::Centre ? extent.cx / 2
                                                               : extent.cx);
            // The anchor's logical y of -150 is row 150. The cell's top is that row for Top, one
            // ascent higher for Baseline, and one full height higher for Bottom.
            const int top = -anchor.y - (v == VAlign::Top ? 0 : v == VAlign::Baseline ? m.ascent : m.height);
            const QRect ink = s.ink();
            ASSERT_FALSE(ink.isNull());
            // One pixel of slack on each side allows for anti-aliasing.
            EXPECT_GE(ink.left(), left - 1);
            EXPECT_LE(ink.right(), left + extent.cx + 1);
            EXPECT_GE(ink.top(), top - 1);
            // "H" stands on the baseline and fills most of the ascent.
            EXPECT_NEAR(ink.bottom(), top + m.ascent, 2);
            // Requiring more than half the ascent and two thirds of the extent shows the glyphs
            // were drawn at full size and not merely somewhere inside the cell.
            EXPECT_GT(ink.height(), m.ascent / 2);
            EXPECT_GT(ink.width(), extent.cx * 2 / 3);
        }
    }
}

TEST(QtCanvas, TextIsUprightAndTurnsCounterClockwise) {
    Font f;
    f.height = 150;
    {
        // "F": the stem on the left, its bars reaching right at the top. A
        // flipped painter would put the bars at the bottom or on the left.
        Surface s(300, 300);
        s.draw([&](QtCanvas& canvas) {
            canvas.SetFont(f);
            canvas.DrawText({50, -50}, "F");
        });
        const QRect ink = s.ink();
        ASSERT_FALSE(ink.isNull());
        // Compares the top fifth of the glyph's ink with the bottom fifth.
        const int band = ink.height() / 5;
        const QRect topBand = s.ink(ink.top(), ink.top() + band);
        const QRect bottomBand = s.ink(ink.bottom() - band, ink.bottom());
        // The top bar reaches right by more than a third of the width beyond the stem's foot,
        // while both bands start at the stem.
        EXPECT_GT(topBand.right(), bottomBand.right() + ink.width() / 3);
        EXPECT_NEAR(topBand.left(), bottomBand.left(), 1);
        // The anchor is row 50, and nothing is inked above it beyond one pixel of slack.
        EXPECT_GE(ink.top(), 49);
    }
    {
        // Turned a quarter counter-clockwise about its top-left corner, the
        // text runs upward and lies right of and above the anchor, its stem
        // now a bar along the bottom.
        Surface s(300, 300);
        f.escapement = 900;
        s.draw([&](QtCanvas& canvas) {
            canvas.SetFont(f);
            // The anchor is row 250, near the bottom, leaving room for text that runs upward.
            canvas.DrawText({50, -250}, "F");
        });
        const QRect ink = s.ink();
        ASSERT_FALSE(ink.isNull());
        EXPECT_GE(ink.left(), 49);
        EXPECT_LE(ink.bottom(), 251);
        const QRect bottomBand = s.ink(ink.bottom() - ink.height() / 5, ink.bottom());
        // The bottom band spans nearly the whole width, which is the stem lying on its side.
        EXPECT_GE(bottomBand.width(), ink.width() - 2);
        // Its top bar now runs up the left edge; the right edge only holds
        // the end of the stem.
        const int band = ink.width() / 5;
        // Rows 0 to -1 mean every row, so only the column range narrows these bands.
        const QRect leftBand = s.ink(0, -1, ink.left(), ink.left() + band);
        const QRect rightBand = s.ink(0, -1, ink.right() - band, ink.right());
        EXPECT_GT(leftBand.height(), rightBand.height() + ink.height() / 3);
    }
}

TEST(QtCanvas, MetricsAreInLogicalUnitsWhateverTheResolution) {
    struct Measured {
        TextMetrics normal;
        Size text, bold;
    };
    // Measures one font on a tiny surface. Metrics and extents do not depend on the surface size.
    auto measure = [](int dpi, int height) {
        Measured r;
        Surface s(10, 10, dpi);
        s.draw([&](QtCanvas& canvas) {
            Font f;
            f.height = height;
            canvas.SetFont(f);
            r.normal = canvas.Metrics();
            r.text = canvas.TextExtent("Flugstrecke 123");
            f.weight = 700;
            canvas.SetFont(f);
            r.bold = canvas.TextExtent("Flugstrecke 123");
        });
        return r;
    };
    // The same 35-unit font on a screen-like and a printer-like device, plus the doubled size on
    // the printer.
    const Measured screen = measure(96, 35), print = measure(600, 35), big = measure(600, 70);
    for (const Measured* r : {&screen, &print}) {
        EXPECT_EQ(r->normal.height, r->normal.ascent + r->normal.descent);
        // The line height may exceed the requested 35 units, but by no more than 10.
        EXPECT_GE(r->normal.height, 35);
        EXPECT_LE(r->normal.height, 45);
        EXPECT_GE(r->normal.externalLeading, 0);
        EXPECT_GT(r->normal.averageCharWidth, 0);
        EXPECT_GE(r->normal.maxCharWidth, r->normal.averageCharWidth);
        // A single line's extent is exactly one font height tall.
        EXPECT_EQ(r->text.cy, r->normal.height);
        EXPECT_GT(r->bold.cx, r->text.cx);
    }
    // The results stay in logical units: the two devices agree within 4 units of height and a
    // tenth of the width, and doubling the font doubles both within a few units.
    EXPECT_NEAR(screen.normal.height, print.normal.height, 4);
    EXPECT_NEAR(screen.text.cx, print.text.cx, print.text.cx / 10);
    EXPECT_NEAR(big.normal.height, 2 * print.normal.height, 2);
    EXPECT_NEAR(big.text.cx, 2 * print.text.cx, 4);
}

TEST(QtCanvas, PenStylesAndWidths) {
    struct Case {
        PenStyle style;
        int width;
        int minInked, maxInked;  // pixels along the line's middle row
        int thickness;           // rows inked across the line
    };
    // The line runs from x 10 to x 190 on row 50, which is 181 pixels when both ends are inked. A
    // 9-wide pen covers 9 rows and may overrun the ends, up to 200. The Null pen inks nothing.
    const Case cases[] = {
        {PenStyle::Solid, 0, 181, 181, 1}, {PenStyle::Dash, 0, 100, 150, 1},  {PenStyle::Dot, 0, 40, 80, 1},
        {PenStyle::Null, 0, 0, 0, 0},      {PenStyle::Solid, 9, 181, 200, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << " width " << c.width);
        Surface s(200, 100);
        s.draw([&](QtCanvas& canvas) {
            canvas.SetPen({c.style, c.width, MakeRgb(0, 0, 0)});
            canvas.Line({10, -50}, {190, -50});
        });
        int along = 0, across = 0;
        for (int x = 0; x < 200; ++x) along += s.inked(x, 50);
        // One-row ink boxes: each row that holds any dark pixel adds one to the thickness.
        for (int y = 0; y < 100; ++y) across += s.ink(y, y).isValid();
        EXPECT_GE(along, c.minInked);
        EXPECT_LE(along, c.maxInked);
        EXPECT_EQ(across, c.thickness);
    }
}

TEST(QtCanvas, HatchesKeepTheirScreenSpacingOnFineDevices) {
    // At 600 dpi a hatch line every 8 screen pixels is about 50 pixels apart,
    // not a tint of lines 8 device pixels apart.
    for (int dpi : {96, 600}) {
        SCOPED_TRACE(dpi);
        // 8 pixels at 96 dpi, 50 at 600 dpi (8 * 600 / 96).
        const int spacing = 8 * dpi / 96;
        Surface s(20 * spacing, 20 * spacing, dpi);
        s.draw([](QtCanvas& canvas) {
            canvas.SetPen({PenStyle::Null, 0, 0});
            canvas.SetBrush({BrushStyle::Horizontal, MakeRgb(0, 0, 0)});
            // 2540 units is ten inches, far larger than the surface at either resolution, so the
            // hatch covers every sampled pixel.
            canvas.Rectangle({0, 0, 2540, -2540});
        });
        std::vector<int> lines;  // first rows of the runs of inked rows in one column
        for (int y = 0; y < s.image.height(); ++y)
            if (y > 0 && s.inked(spacing * 10, y) && !s.inked(spacing * 10, y - 1)) lines.push_back(y);
        ASSERT_GE(lines.size(), 10u);
        // Neighbouring hatch lines start one spacing apart, give or take a pixel.
        for (size_t i = 1; i < lines.size(); ++i) EXPECT_NEAR(lines[i] - lines[i - 1], spacing, 1);
    }
}

TEST(QtCanvas, ClipAndOriginAreSavedAndRestored) {
    Surface s(100, 100);
    s.draw([](QtCanvas& canvas) {
        canvas.Save();
        canvas.SetOrigin({-10, 0});
        // With the origin at -10, the clip's x range -10..10 maps to columns 0..20.
        canvas.SetClipRect({-10, 0, 10, -20});  // pixels 0..19 both ways
        // The huge red fill survives only inside the 20 × 20 clip.
        canvas.FillRect({-100, 100, 200, -200}, MakeRgb(255, 0, 0));
        canvas.Restore();
        // Restore brings back the origin and drops the clip, so the blue square lands unclipped at
        // columns and rows 50..59.
        EXPECT_EQ(canvas.Origin(), (Point{0, 0}));
        canvas.FillRect({50, -50, 60, -60}, MakeRgb(0, 0, 255));
        canvas.Restore();  // one too many is ignored
    });
    EXPECT_EQ(s.count(kRed), 20 * 20);
    EXPECT_EQ(s.count(qRgb(0, 0, 255)), 10 * 10);
}

TEST(QtCanvas, ArcsRunCounterClockwiseUnlessClockwise) {
    // A circle of radius 80 about (100, -100); from its east point to its north point.
    const Rect box{20, -20, 180, -180};
    const Point east{180, -100}, north{100, -20};
    // round(80 / √2) = round(56.57) = 57, which puts the arc's 45-degree points at pixels (157,
    // 43) to the north-east and (43, 157) to the south-west.
    const int d = static_cast<int>(std::lround(80 / std::sqrt(2.0)));
    struct Case {
        bool clockwise;
        Point start, end;
        bool northEast, southWest;
    };
    // Counter-clockwise from east to north passes the north-east. The clockwise arc, and the
    // counter-clockwise one from north to east, take the long way through the south-west.
    const Case cases[] = {
        {false, east, north, true, false},
        {true, east, north, false, true},
        {false, north, east, false, true},
        {false, east, east, true, true},  // equal rays: the whole ellipse
    };
    for (const Case& c : cases) {
        Surface s(200, 200);
        s.draw([&](QtCanvas& canvas) { canvas.Arc(box, c.start, c.end, c.clockwise); });
        EXPECT_EQ(s.inkedNear(100 + d, 100 - d), c.northEast) << c.clockwise;
        EXPECT_EQ(s.inkedNear(100 - d, 100 + d), c.southWest) << c.clockwise;
        EXPECT_TRUE(s.inkedNear(180, 100));  // the start and end points lie on the arc
        EXPECT_TRUE(s.inkedNear(100, 20));
    }
}

TEST(QtCanvas, ImagesAreScaledUprightAndCheckedBeforeReading) {
    RasterImage indexed;
    indexed.format = RasterImage::Format::Indexed8;
    indexed.width = 2;
    indexed.height = 2;
    // Three palette entries, so valid indices run from 0 to 2.
    indexed.palette = {MakeRgb(255, 0, 0), MakeRgb(0, 255, 0), MakeRgb(0, 0, 255)};
    indexed.pixels = {0, 1, 2, 200};  // 200 lies past the palette: black
    Surface s(100, 100);
    // A 2 × 2 image stretched to 100 × 100 gives each source pixel a 50-pixel quadrant. The first
    // row of pixels is drawn at the top even though logical y grows upward.
    s.draw([&](QtCanvas& canvas) { canvas.DrawImage(indexed, {0, 0, 100, -100}); });
    EXPECT_EQ(s.image.pixel(25, 25), kRed);
    EXPECT_EQ(s.image.pixel(75, 25), qRgb(0, 255, 0));
    EXPECT_EQ(s.image.pixel(25, 75), qRgb(0, 0, 255));
    EXPECT_EQ(s.image.pixel(75, 75), qRgb(0, 0, 0));

    RasterImage rgb;
    rgb.width = 2;
    rgb.height = 1;
    rgb.pixels = {255, 0, 0, 0, 0, 255};  // bytes R, G, B per pixel
    Surface t(100, 100);
    // The two source pixels each take half the width and the full height.
    t.draw([&](QtCanvas& canvas) { canvas.DrawImage(rgb, {0, 0, 100, -100}); });
    EXPECT_EQ(t.image.pixel(25, 50), kRed);
    EXPECT_EQ(t.image.pixel(75, 50), qRgb(0, 0, 255));

    rgb.pixels.pop_back();  // one byte short: nothing is prepared or drawn
    Surface u(100, 100);
    u.draw([&](QtCanvas& canvas) {
        EXPECT_EQ(canvas.PrepareImage(rgb), nullptr);
        canvas.DrawImage(rgb, {0, 0, 100, -100});
    });
    // Every pixel is still white.
    EXPECT_EQ(u.count(qRgb(255, 255, 255)), 100 * 100);
}

namespace {

// Four columns, two rows: red green blue black over yellow cyan magenta grey.
RasterImage fourByTwo() {
    RasterImage image;
    image.format = RasterImage::Format::Indexed8;
    image.width = 4;
    image.height = 2;
    image.palette = {MakeRgb(255, 0, 0),   MakeRgb(0, 255, 0),   MakeRgb(0, 0, 255),   MakeRgb(0, 0, 0),
                     MakeRgb(255, 255, 0), MakeRgb(0, 255, 255), MakeRgb(255, 0, 255), MakeRgb(128, 128, 128)};
    // Each palette index equals the pixel's position, so the pixel at column x, row y uses entry y
    // * 4 + x.
    image.pixels = {0, 1, 2, 3, 4, 5, 6, 7};
    return image;
}

}  // namespace

TEST(QtCanvas, PreparedImageIsConvertedOnceHoweverOftenDrawn) {
    const RasterImage image = fourByTwo();
    // The conversion counter is shared by all QtCanvas instances, so only the difference from this
    // starting value is checked.
    const long before = QtCanvas::ImageConversions();
    std::shared_ptr<const PreparedImage> prepared;
    qint64 key = 0;
    Surface s(80, 40);
    s.draw([&](QtCanvas& canvas) {
        prepared = canvas.PrepareImage(image);
        // An ASSERT inside a lambda returns only from the lambda, which is why the check is
        // repeated outside it.
        ASSERT_NE(prepared, nullptr);
        // A dynamic_cast to a reference throws if the prepared image is not a QtPreparedImage. The
        // cache key identifies the converted QImage, so comparing it later shows that the image
        // was not rebuilt.
        key = dynamic_cast<const QtPreparedImage&>(*prepared).image().cacheKey();
    });
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->Width(), 4);
    EXPECT_EQ(prepared->Height(), 2);
    // Drawn on several canvases, as a view makes one for every paint.
    for (int paint = 0; paint < 3; ++paint)
        s.draw([&](QtCanvas& canvas) {
            // 3 paints of 10 draws each, 30 in all, reuse the one conversion.
            for (int i = 0; i < 10; ++i) canvas.DrawImage(*prepared, {0, 0, 4, 2}, {0, 0, 80, -40});
        });
    EXPECT_EQ(QtCanvas::ImageConversions() - before, 1);
    EXPECT_EQ(dynamic_cast<const QtPreparedImage&>(*prepared).image().cacheKey(), key);
    // 80 × 40 pixels over a 4 × 2 source gives 20 pixels per source pixel: (10,10) is index 0,
    // red, and (70,30) is column 3, row 1, grey.
    EXPECT_EQ(s.image.pixel(10, 10), kRed);
    EXPECT_EQ(s.image.pixel(70, 30), qRgb(128, 128, 128));

    // An image prepared by another kind of canvas is not drawn here.
    RecordingCanvas recorder;
    const auto foreign = recorder.PrepareImage(image);
    Surface t(80, 40);
    // The foreign prepared image leaves the whole surface white.
    t.draw([&](QtCanvas& canvas) { canvas.DrawImage(*foreign, {0, 0, 4, 2}, {0, 0, 80, -40}); });
    EXPECT_EQ(t.count(qRgb(255, 255, 255)), 80 * 40);
}

TEST(QtCanvas, SourcePartIsScaledIntoTheDestination) {
    const QRgb green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const QRgb cyan = qRgb(0, 255, 255), magenta = qRgb(255, 0, 255);
    struct Sample {
        int x, y;
        QRgb colour;
    };
    struct Case {
        const char* what;
        ImageRect source;
        Rect dest;
        std::vector<Sample> samples;
    };
    // Every destination is the 100 x 50 pixels at the top left of the surface
    // unless a case says otherwise.
    const Case cases[] = {
        {"whole image", {0, 0, 4, 2}, {0, 0, 100, -50},
         {{12, 12, kRed}, {37, 12, green}, {62, 12, blue}, {87, 12, black}, {37, 37, cyan}, {99, 49, qRgb(128, 128, 128)},
          {100, 25, white}, {50, 50, white}}},
        {"two pixels of the top row, stretched", {1, 0, 2, 1}, {0, 0, 100, -50},
         {{2, 2, green}, {48, 47, green}, {52, 2, blue}, {97, 47, blue}}},
        {"bottom row into a rectangle given the other way round", {1, 1, 2, 1}, {100, -50, 0, 0},
         {{25, 25, cyan}, {75, 25, magenta}}},
        {"half pixels", {0.5, 0, 1, 1}, {0, 0, 100, -50}, {{25, 25, kRed}, {75, 25, green}}},
        {"offset destination", {2, 0, 1, 2}, {120, -10, 140, -50},
         {{130, 20, blue}, {130, 40, magenta}, {118, 20, white}, {142, 20, white}, {130, 8, white}}},
        {"source past the right edge", {2, 0, 4, 1}, {0, 0, 100, -50},
         {{12, 25, blue}, {37, 25, black}, {51, 25, white}, {90, 25, white}}},
        {"source before the top left", {-1, -1, 2, 2}, {0, 0, 100, -50},
         {{25, 12, white}, {75, 12, white}, {25, 37, white}, {75, 37, kRed}}},
        {"source off the image", {4, 0, 2, 2}, {0, 0, 100, -50}, {{50, 25, white}}},
        {"empty source", {0, 0, 0, 2}, {0, 0, 100, -50}, {{50, 25, white}}},
    };
    const RasterImage image = fourByTwo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface s(160, 60);
        s.draw([&](QtCanvas& canvas) {
            // The image is prepared afresh for each case, on that case's own canvas.
            const auto prepared = canvas.PrepareImage(image);
            canvas.DrawImage(*prepared, c.source, c.dest);
        });
        for (const Sample& p : c.samples)
            EXPECT_EQ(QColor(s.image.pixel(p.x, p.y)), QColor(p.colour)) << p.x << "," << p.y;
    }
}

TEST(QtCanvas, BrushOpacityBlendsWithWhatIsBelow) {
    // A red brush over white and over blue; the expected channels are the
    // usual blend of source and what lay below.
    auto blend = [](int src, int dst, int alpha) { return (src * alpha + dst * (255 - alpha)) / 255.0; };
    for (int alpha : {255, 192, 128, 0, -20, 300}) {
        SCOPED_TRACE(alpha);
        // -20 and 300 are expected to behave like 0 and 255, so the canvas clamps the opacity.
        const int a = std::clamp(alpha, 0, 255);
        Surface s(100, 50);
        s.draw([&](QtCanvas& canvas) {
            // Blue fills columns 50..99 first, so the red brush falls half on white and half on
            // blue.
            canvas.FillRect({50, 0, 100, -50}, MakeRgb(0, 0, 255));
            canvas.SetPen({PenStyle::Null, 0, 0});
            canvas.SetBrush({BrushStyle::Solid, MakeRgb(255, 0, 0), alpha});
            canvas.Rectangle({0, 0, 100, -50});
        });
        const QColor overWhite = s.image.pixel(25, 25), overBlue = s.image.pixel(75, 25);
        // Red over white keeps full red whatever the alpha, since both colours have red at 255.
        EXPECT_NEAR(overWhite.red(), 255, 1);
        EXPECT_NEAR(overWhite.green(), blend(0, 255, a), 1);
        EXPECT_NEAR(overWhite.blue(), blend(0, 255, a), 1);
        EXPECT_NEAR(overBlue.red(), blend(255, 0, a), 1);
        EXPECT_NEAR(overBlue.green(), 0, 1);
        EXPECT_NEAR(overBlue.blue(), blend(0, 255, a), 1);
    }
    // On paper the hatch is drawn as lines, which take the opacity too.
    Surface paper(200, 200, 600);
    paper.draw([](QtCanvas& canvas) {
        canvas.SetPen({PenStyle::Null, 0, 0});
        canvas.SetBrush({BrushStyle::Horizontal, MakeRgb(0, 0, 0), 128});
        // 84 units at 600 dpi is about 198 pixels, so column 100 crosses the hatch nearly from top
        // to bottom.
        canvas.Rectangle({0, 0, 84, -84});
    });
    int darkest = 255;
    for (int y = 0; y < 200; ++y) darkest = std::min(darkest, qGray(paper.image.pixel(100, y)));
    // Black at alpha 128 over white gives grey 127, and no darker pixel appears, so the hatch
    // lines carry the opacity too.
    EXPECT_NEAR(darkest, 127, 2);
}

TEST(RecordingCanvas, RecordsPreparedImagesAndBrushOpacity) {
    RecordingCanvas canvas;
    const RasterImage indexed = fourByTwo();
    RasterImage rgb;
    rgb.width = 1;
    rgb.height = 1;
    rgb.pixels = {1, 2, 3};
    const auto first = canvas.PrepareImage(indexed);
    const auto second = canvas.PrepareImage(rgb);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Width(), 4);
    EXPECT_EQ(first->Height(), 2);
    canvas.DrawImage(*first, {0.5, 1, 2, 1}, {10, -20, 110, -70});
    canvas.DrawImage(*second, {0, 0, 1, 1}, {0, 0, 5, -5});
    // Drawing a raw RasterImage prepares it on the spot, which appears in the log as prepare #3.
    canvas.DrawImage(rgb, {0, 0, 7, -7});  // the whole image, prepared for the one draw
    rgb.pixels.pop_back();
    // The short image fails to prepare and leaves no entry in the log.
    EXPECT_EQ(canvas.PrepareImage(rgb), nullptr);
    // Brush opacity is logged as an "a" suffix: 96 as given, -4 clamped to a0, and no suffix when
    // the brush is built without an opacity.
    canvas.SetBrush({BrushStyle::Solid, MakeRgb(0, 0, 255), 96});
    canvas.Rectangle({0, 0, 10, -10});
    canvas.SetBrush({BrushStyle::Cross, MakeRgb(0, 0, 255), -4});
    canvas.Ellipse({0, 0, 10, -10});
    canvas.SetBrush({BrushStyle::Solid, MakeRgb(0, 0, 255)});
    canvas.Rectangle({0, 0, 10, -10});
    const std::vector<std::string> expected = {
        "prepare #1 indexed 4x2",
        "prepare #2 rgb 1x1",
        "image #1 4x2 src=0.5,1,2,1 dst=10,-20,110,-70",
        "image #2 1x1 src=0,0,1,1 dst=0,0,5,-5",
        "prepare #3 rgb 1x1",
        "image #3 1x1 src=0,0,1,1 dst=0,0,7,-7",
        "rect 0,0,10,-10 pen=solid/0/000000 brush=0/FF0000/a96",
        "ellipse 0,0,10,-10 pen=solid/0/000000 brush=6/FF0000/a0",
        "rect 0,0,10,-10 pen=solid/0/000000 brush=0/FF0000",
    };
    EXPECT_EQ(canvas.Log(), expected);
}

TEST(QtCanvas, OpaqueBackgroundFillsBehindText) {
    const QRgb yellow = qRgb(255, 255, 0);
    for (bool opaque : {false, true}) {
        Surface s(200, 100);
        s.draw([&](QtCanvas& canvas) {
            canvas.SetBackground(opaque, MakeRgb(255, 255, 0));
            // The text contains a space, so an opaque background leaves a clear patch of yellow,
            // well over 100 pixels, while a transparent one leaves none.
            canvas.DrawText({10, -10}, "i i");
        });
        EXPECT_EQ(s.count(yellow) > 100, opaque);
    }
}
