// A full redraw of the route window's map over the Germany demo region at
// the zoom that shows the whole region (relief, grid, every location with
// its label, maximum-elevation figures, airspaces and a 10-leg route) on an
// offscreen image of 1400 x 1000 pixels, against the same primitives drawn
// directly with QPainter. The ratio of the two is the figure that counts.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "airspace/airspace_regions_doc.h"
#include "locations/loc_startup.h"
#include "locations/quick_find.h"
#include "mapdraw/map_picture.h"
#include "mapdraw/route_map.h"
#include "maps/color_table_doc.h"
#include "maps/map_doc.h"
#include "platform/qt/qt_canvas.h"
#include "route/way_doc.h"
#include "route/way_point.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 1000;
// The client rectangle is in logical units of 1/254 inch, the scale that CaptureCanvas converts
// at: 1400 px at 96 dpi is 1400 * 254 / 96 = 3704 units wide, and 1000 px is 2645 units. The
// bottom is negative because logical y grows upward.
const Rect kClient{0, 0, kWidth * 254 / 96, -(kHeight * 254 / 96)};

// 3780 dots per metre is about 96 dpi, which matches the 96 used for kClient, so the logical
// rectangle covers the image exactly.
QImage newImage() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

QColor toQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Everything one drawing needs: the demo documents, the picture, the frame
// and a route of 10 legs between airports of the region.
struct Scene {
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<CDocumentSet> docs;
    std::unique_ptr<CMapPicture> picture;
    CMap map = CMap::Mercator();
    CWayDoc route;

    // The offscreen platform is set only when QT_QPA_PLATFORM is not already given. argc and argv
    // are static because QGuiApplication keeps referring to them while it lives, and the
    // application must exist before any image, painter or font is made.
    Scene() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
        docs = std::make_unique<CDocumentSet>(std::string(NAVORA_SOURCE_DIR) + "/demo/");
        CInitDoc& settings = docs->Init();
        settings.QuickFind().SetReadOnly(true);
        LoadLocationDatabase(settings, docs->Loc());
        docs->Elev().OnOpenDocument(settings.GetElevGridPath());
        docs->ElevArray().OnOpenDocument(settings.GetProfileIndexPath());
        settings.AirspaceRegions().ScanDirectory(settings.GetAirspaceDir());
        // Every map layer flag is shown except index 9.
        for (int i = 0; i < CMapDoc::kFlagCount; ++i) settings.Map().SetShown(i, i != 9);
        MapSources s;
        s.settings = &settings.Map();
        s.colours = &settings.Colors();
        s.locations = &settings.QuickFind();
        s.elevations = &docs->Elev();
        s.grids = &docs->ElevArray();
        s.reliefColours = &docs->ElevColor(CElevColorDoc::kSeaLevel);
        s.reliefFlightColours = &docs->ElevColor(CElevColorDoc::kFlightAltitude);
        s.airspaces = &settings.AirspaceRegions();
        picture = std::make_unique<CMapPicture>(s);
        CMapExtent extent;
        // The extent covers the whole region held by the location index, and both the route and
        // the map frame are derived from it.
        RegionExtent(settings.QuickFind(), extent);
        // Eleven airports spread over the region, in a zigzag.
        CQuickFind& index = settings.QuickFind();
        const LatLonBox box = extent.Box();
        // The eleven sample points alternate between 20% and 80% of the region's height and step
        // east from 10% to 90% of its width. Each takes the first location in a one-degree box
        // around it, and a point whose box is empty adds no waypoint.
        for (int i = 0; i <= 10; ++i) {
            const double lat = box.south + (box.north - box.south) * (0.2 + 0.6 * (i % 2));
            const double lon = box.west + (box.east - box.west) * (0.1 + 0.08 * i);
            CLocation loc;
            int region = 0;
            if (index.StartSearch(LatLonBox{lat + 0.5, lon - 0.5, lat - 0.5, lon + 0.5}) && index.NextHit(loc, region))
                route.Append(CWayPoint(loc));
        }
        route.SetActive(3);
        // The image and canvas here serve only the fitting, which sets s.map once so that every
        // benchmark starts from the same frame.
        QImage image = newImage();
        QPainter painter(&image);
        QtCanvas canvas(painter);
        FitMapWindow(*picture, canvas, map, extent, kClient);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// One full frame: the picture first, then the route drawn over it.
void drawMap(Scene& s, QImage& image) {
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    s.picture->Draw(canvas, s.map, kClient);
    s.picture->DrawRouteOverlay(canvas, s.map, s.route);
}

// One primitive in device pixels with the state it is drawn in.
struct Op {
    enum Kind { Line, Polyline, Polygon, Rectangle, Ellipse, Fill, Text, Image } kind = Line;
    QPolygonF points;
    QRectF rect;
    QString text;
    QPen pen;
    QBrush brush;
    QFont font;
    QColor colour;
    const QImage* image = nullptr;
    QRectF source;
};

// A canvas that keeps the primitives of a drawing, converted to device
// pixels once, so that they can be drawn again with QPainter alone.
class CaptureCanvas : public Canvas {
public:
    // The device's logical dpi and size are what the drawing code sees through Device(), and they
    // set every conversion to pixels.
    explicit CaptureCanvas(QPaintDevice& device) : device_(device) {
        info_.dpiX = device.logicalDpiX();
        info_.dpiY = device.logicalDpiY();
        info_.pageWidthPx = device.width();
        info_.pageHeightPx = device.height();
    }
    std::vector<Op> ops;
    // Owns every image made by PrepareImage, so the pointers held by Prepared and by image ops
    // stay valid for as long as the canvas lives.
    std::vector<std::unique_ptr<QImage>> images;

    DeviceInfo Device() const override { return info_; }
    void SetOrigin(Point p) override { s_.origin = p; }
    Point Origin() const override { return s_.origin; }
    void Save() override { stack_.push_back(s_); }
    // A Restore with no matching Save is ignored.
    void Restore() override {
        if (stack_.empty()) return;
        s_ = stack_.back();
        stack_.pop_back();
    }
    void SetPen(const Pen& p) override { s_.pen = p; }
    void SetBrush(const Brush& b) override { s_.brush = b; }
    void SetFont(const Font& f) override { s_.font = f; }
    Pen CurrentPen() const override { return s_.pen; }
    Brush CurrentBrush() const override { return s_.brush; }
    Font CurrentFont() const override { return s_.font; }
    void SetTextColour(Colour c) override { s_.text = c; }
    // Background, clip and clip reset are dropped, so the replay draws without clipping.
    void SetBackground(bool, Colour) override {}
    void SetClipRect(const Rect&) override {}
    void ResetClip() override {}
    void MoveTo(Point p) override { s_.current = p; }
    // Records the segment from the current point, then moves the current point to its end, as
    // MoveTo/LineTo chains need.
    void LineTo(Point p) override {
        add(Op::Line).points = QPolygonF{dev(s_.current), dev(p)};
        s_.current = p;
    }
    void Polyline(const std::vector<Point>& pts) override { add(Op::Polyline).points = poly(pts); }
    void Polygon(const std::vector<Point>& pts) override { add(Op::Polygon).points = poly(pts); }
    void Rectangle(const Rect& r) override { add(Op::Rectangle).rect = dev(r); }
    void Ellipse(const Rect& r) override { add(Op::Ellipse).rect = dev(r); }
    void FillRect(const Rect& r, Colour c) override {
        Op& op = add(Op::Fill);
        op.rect = dev(r);
        op.colour = toQColor(c);
    }
    // Only the bounding rectangle is kept; the start, the end and the direction are ignored, and
    // the arc is recorded as that rectangle's ellipse.
    void Arc(const Rect& r, Point, Point, bool) override { add(Op::Ellipse).rect = dev(r); }
    // QPainter draws text from its baseline, so the anchor is moved beforehand: left, centre or
    // right by 0, -w/2 or -w, and top by +ascent, baseline by 0, otherwise by -descent. A centred
    // text 40 px wide is moved 20 px left. The colour is the text colour, not the pen.
    void DrawText(Point p, const std::string& text, HAlign h, VAlign v) override {
        Op& op = add(Op::Text);
        op.text = QString::fromStdString(text);
        const QFontMetricsF fm(op.font, &device_);
        const double w = fm.horizontalAdvance(op.text);
        const double x = h == HAlign::Left ? 0.0 : h == HAlign::Centre ? -w / 2 : -w;
        const double y = v == VAlign::Top ? fm.ascent() : v == VAlign::Baseline ? 0.0 : -fm.descent();
        op.points = QPolygonF{dev(p) + QPointF(x, y)};
        op.colour = toQColor(s_.text);
    }
    // The width and line height are measured on the real device in pixels and returned in logical
    // units.
    Size TextExtent(const std::string& text) override {
        const QFontMetricsF fm(qfont(s_.font), &device_);
        return {logical(fm.horizontalAdvance(QString::fromStdString(text))), logical(fm.height())};
    }
    TextMetrics Metrics() override {
        const QFontMetricsF fm(qfont(s_.font), &device_);
        TextMetrics m;
        m.ascent = logical(fm.ascent());
        m.descent = logical(fm.descent());
        // The height is the sum of the two rounded parts, so it can differ by one from a rounded
        // font height.
        m.height = m.ascent + m.descent;
        m.averageCharWidth = logical(fm.averageCharWidth());
        m.maxCharWidth = logical(fm.maxWidth());
        return m;
    }
    struct Prepared : PreparedImage {
        const QImage* image = nullptr;
        int Width() const override { return image->width(); }
        int Height() const override { return image->height(); }
    };
    // The indexed raster is turned into a palette image row by row, because QImage scan lines can
    // be padded and need not follow one another in memory. It is then converted to RGB32 once, so
    // the replay blits without any conversion.
    std::shared_ptr<const PreparedImage> PrepareImage(const RasterImage& r) override {
        auto image = std::make_unique<QImage>(r.width, r.height, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (Colour c : r.palette) table.push_back(qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
        image->setColorTable(table);
        for (int y = 0; y < r.height; ++y)
            std::copy_n(r.pixels.begin() + static_cast<ptrdiff_t>(y) * r.width, r.width, image->scanLine(y));
        *image = image->convertToFormat(QImage::Format_RGB32);
        auto prepared = std::make_shared<Prepared>();
        prepared->image = image.get();
        images.push_back(std::move(image));
        return prepared;
    }
    void DrawImage(const PreparedImage& image, const ImageRect& source, const Rect& dest) override {
        Op& op = add(Op::Image);
        op.image = static_cast<const Prepared&>(image).image;
        op.source = QRectF(source.x, source.y, source.width, source.height);
        op.rect = dev(dest);
    }

private:
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        Colour text = 0;
        Point origin, current;
    };
    QFont qfont(const Font& f) const {
        QFont q(QString::fromStdString(f.face));
        // The font height is in logical units: 35 units at 96 dpi is 35 * 96 / 254 = 13.2, giving
        // 13 px; the minimum is 1 px.
        q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.height * info_.dpiY / 254.0))));
        q.setWeight(static_cast<QFont::Weight>(f.weight));
        return q;
    }
    // The inverse of the pixel conversion: 13 px at 96 dpi is 13 * 254 / 96 = 34.4, which rounds
    // to 34 units.
    int logical(double px) const { return static_cast<int>(std::lround(px * 254.0 / info_.dpiY)); }
    QPointF dev(Point p) const {
        // Measured from the origin, with y flipped because logical y grows upward and pixel y
        // grows downward. At 96 dpi with the origin at zero, (254, -254) becomes (96, 96).
        return {(p.x - s_.origin.x) * info_.dpiX / 254.0, (s_.origin.y - p.y) * info_.dpiY / 254.0};
    }
    // The y flip swaps top and bottom, so the rectangle is normalized to a positive size.
    QRectF dev(const Rect& r) const { return QRectF(dev(Point{r.left, r.top}), dev(Point{r.right, r.bottom})).normalized(); }
    QPolygonF poly(const std::vector<Point>& pts) const {
        QPolygonF out;
        for (const Point& p : pts) out << dev(p);
        return out;
    }
    // Converts the current pen, brush and font into Qt objects at record time, so the replay does
    // no conversion. Any pen style other than Null becomes a solid line. The reference returned
    // points into ops and is valid only until the next add.
    Op& add(Op::Kind kind) {
        Op op;
        op.kind = kind;
        QPen pen(s_.pen.style == PenStyle::Null ? Qt::NoPen : Qt::SolidLine);
        pen.setColor(toQColor(s_.pen.colour));
        pen.setWidthF(s_.pen.width * info_.dpiX / 254.0);
        op.pen = pen;
        op.brush = s_.brush.style == BrushStyle::Null ? QBrush(Qt::NoBrush) : QBrush(toQColor(s_.brush.colour));
        op.font = qfont(s_.font);
        ops.push_back(op);
        return ops.back();
    }
    QPaintDevice& device_;
    DeviceInfo info_;
    State s_;
    std::vector<State> stack_;
};

void MapRedraw(benchmark::State& state) {
    Scene& s = scene();
    QImage image = newImage();
    // Taking this first drawing outside the loop means the timed redraws reuse the relief image it
    // made.
    drawMap(s, image);  // the first drawing makes the relief image
    // NAVORA_BENCH_PNG=file.png keeps the picture for a look.
    if (const char* keep = std::getenv("NAVORA_BENCH_PNG")) image.save(keep, "PNG");
    for (auto _ : state) drawMap(s, image);
}
BENCHMARK(MapRedraw)->Unit(benchmark::kMillisecond);

// Scrolling by one line step (a quarter of the window): the frame moves up
// and only the exposed strip at the bottom is drawn (the rest is blitted by
// the window). The strip's relief is made anew each time.
void ScrollLineStrip(benchmark::State& state) {
    Scene& s = scene();
    QImage image = newImage();
    drawMap(s, image);
    // The height is 0 - (-2645) = 2645 units, so one line step is 661 units.
    const int line = (kClient.top - kClient.bottom) / 4;
    CMap map = s.map;
    int step = 0;
    for (auto _ : state) {
        // Iterations alternate between the frame shifted by one line (step 1) and the original
        // frame (step 0). They work on a copy, so s.map is never changed.
        step = (step + 1) % 2;
        map.m_dOriginY = s.map.m_dOriginY + step * line;
        map.m_rcPlot.top = s.map.m_rcPlot.top + step * line;
        map.m_rcPlot.bottom = s.map.m_rcPlot.bottom + step * line;
        // Only the bottom quarter of the client area is drawn, and the rest of the image is left
        // as it is.
        const Rect strip{kClient.left, kClient.bottom + line, kClient.right, kClient.bottom};
        QPainter painter(&image);
        QtCanvas canvas(painter);
        s.picture->Draw(canvas, map, strip);
        s.picture->DrawRouteOverlay(canvas, map, s.route);
    }
}
BENCHMARK(ScrollLineStrip)->Unit(benchmark::kMillisecond);

// A zoom step by one factor (1.4142) and back: every drawing is a new
// extent, so relief and locations are made again.
void ZoomStepRedraw(benchmark::State& state) {
    Scene& s = scene();
    QImage image = newImage();
    CMapExtent whole;
    RegionExtent(s.docs->Init().QuickFind(), whole);
    const LatLonBox b = whole.Box();
    const double cy = (b.north + b.south) / 2, cx = (b.west + b.east) / 2;
    // Each half-extent is 0.3536 of the full span, so the zoomed box is the full one divided by
    // 1.4142 on each side: a region 10 degrees tall gives a box 7.07 degrees tall around the same
    // centre.
    const double k = 0.5 / 1.4142;
    CMapExtent zoomed;
    zoomed.SetBox(LatLonBox{cy + (b.north - b.south) * k, cx - (b.east - b.west) * k, cy - (b.north - b.south) * k,
                            cx + (b.east - b.west) * k});
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 2;
        image.fill(Qt::white);
        QPainter painter(&image);
        QtCanvas canvas(painter);
        // A fresh map fitted to the alternating extent each time, so nothing is kept from the
        // frame before.
        CMap map = CMap::Mercator();
        FitMapWindow(*s.picture, canvas, map, step ? zoomed : whole, kClient);
        s.picture->Draw(canvas, map, kClient);
        s.picture->DrawRouteOverlay(canvas, map, s.route);
    }
}
BENCHMARK(ZoomStepRedraw)->Unit(benchmark::kMillisecond);

// The same primitives (symbols, label texts, polylines, the relief blit)
// drawn straight with QPainter: pens, brushes and fonts set only when they
// change, text positions worked out beforehand.
void PlainQPainter(benchmark::State& state) {
    Scene& s = scene();
    QImage image = newImage();
    CaptureCanvas capture(image);
    // Invalidated before the capture so the whole picture, relief included, is made anew through
    // this canvas, and again after it so the next drawing on a Qt canvas does not reuse what was
    // prepared here.
    s.picture->Invalidate();
    s.picture->Draw(capture, s.map, kClient);
    s.picture->DrawRouteOverlay(capture, s.map, s.route);
    s.picture->Invalidate();
    int texts = 0;
    for (const Op& op : capture.ops) texts += op.kind == Op::Text;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        QPen pen;
        QBrush brush;
        QFont font;
        for (const Op& op : capture.ops) {
            if (op.kind == Op::Text) {
                // State is set only when it differs from the last value set. Texts use a
                // zero-width pen of their colour, so a wider pen left by a shape is always
                // replaced.
                if (!(op.font == font)) p.setFont(font = op.font);
                if (pen.color() != op.colour || pen.widthF() != 0) p.setPen(pen = QPen(op.colour));
                p.drawText(op.points[0], op.text);
                continue;
            }
            if (!(op.pen == pen)) p.setPen(pen = op.pen);
            if (!(op.brush == brush)) p.setBrush(brush = op.brush);
            switch (op.kind) {
            case Op::Line: p.drawLine(op.points[0], op.points[1]); break;
            case Op::Polyline: p.drawPolyline(op.points); break;
            case Op::Polygon: p.drawPolygon(op.points); break;
            case Op::Rectangle: p.drawRect(op.rect); break;
            case Op::Ellipse: p.drawEllipse(op.rect); break;
            case Op::Fill: p.fillRect(op.rect, op.colour); break;
            case Op::Image: p.drawImage(op.rect, *op.image, op.source); break;
            case Op::Text: break;
            }
        }
    }
    // The counters report how many primitives were captured, and how many of them are texts.
    state.counters["primitives"] = static_cast<double>(capture.ops.size());
    state.counters["texts"] = texts;
}
BENCHMARK(PlainQPainter)->Unit(benchmark::kMillisecond);

}  // namespace
