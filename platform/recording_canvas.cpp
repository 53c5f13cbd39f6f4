/*
 * Turns each drawing call into one line of text in the log, so tests can compare a drawing as
 * strings. The coordinates, pen and brush in a line come from the state as it stands at the call.
 * Save and Restore copy the whole state, so pen, brush, font and current point return together.
 * Record drops lines while recording is off, but drawing calls still update the state. Prepared
 * images get rising numbers that DrawImage writes back, and Texts reads the quoted text back out
 * of "text" lines.
 */
#include "platform/recording_canvas.h"

#include <algorithm>

#include "platform/encoding.h"
#include "platform/numtext.h"

namespace {
// For example, {130,-40} becomes "130,-40".
std::string pt(Point p) { return strFormat("%d,%d", p.x, p.y); }
std::string rc(const Rect& r) { return strFormat("%d,%d,%d,%d", r.left, r.top, r.right, r.bottom); }
std::string penText(const Pen& p) {
    // The table is indexed by the style's numeric value, so its entries must stay in the order of
    // the enum's values. Width 3 in red writes "pen=solid/3/FF0000".
    static const char* styles[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "null"};
    return strFormat("pen=%s/%d/%06X", styles[static_cast<int>(p.style)], p.width, p.colour);
}
std::string brushText(const Brush& b) {
    // A null brush logs no colour.
    if (b.style == BrushStyle::Null) return "brush=null";
    std::string text = strFormat("brush=%d/%06X", static_cast<int>(b.style), b.colour);
    // Only a brush that lets something show through says so, which keeps
    // the lines of opaque fills as they always were.
    if (b.alpha < 255) text += strFormat("/a%d", std::max(b.alpha, 0));
    return text;
}

// What the recording canvas hands out as a prepared image: the size and a
// number for the log.
class RecordedImage final : public PreparedImage {
public:
    // Keeps only the size and a number, no pixels.
    RecordedImage(int id, int width, int height) : id_(id), width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int id() const { return id_; }

private:
    int id_;
    int width_;
    int height_;
};
}  // namespace

RecordingCanvas::RecordingCanvas(DeviceInfo device) : device_(device) {}

// At 254 dpi one pixel is 0.1 mm, so 2100 x 2970 pixels make 210 x 297 mm.
DeviceInfo RecordingCanvas::DefaultDevice() {
    DeviceInfo d;
    d.dpiX = 254;
    d.dpiY = 254;
    d.pageWidthPx = 2100;
    d.pageHeightPx = 2970;
    return d;
}

void RecordingCanvas::Record(std::string line) {
    if (recording_) log_.push_back(std::move(line));
}

std::vector<std::string> RecordingCanvas::Texts() const {
    std::vector<std::string> out;
    for (const auto& line : log_) {
        // A reverse search from position 0 only matches at the start, so this is a prefix test.
        // The numeric fields come before the text, so the first quote opens it. The substring
        // drops that quote and the final character, the closing quote. Quotes inside the text are
        // kept, and an empty text "''" yields "".
        if (line.rfind("text ", 0) != 0) continue;
        const size_t q = line.find('\'');
        if (q != std::string::npos && line.size() > q + 1) out.push_back(line.substr(q + 1, line.size() - q - 2));
    }
    return out;
}

bool RecordingCanvas::HasText(const std::string& text) const {
    const auto texts = Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void RecordingCanvas::Restore() {
    // A Restore with no matching Save leaves the state unchanged.
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
}

// A clip is only logged and never stored in the state, so Restore writes nothing about it.
void RecordingCanvas::SetClipRect(const Rect& r) { Record("clip " + rc(r)); }
void RecordingCanvas::ResetClip() { Record("clip none"); }

void RecordingCanvas::LineTo(Point p) {
    // Logs a line from the current point, then moves the current point to its end, so consecutive
    // LineTo calls chain.
    Record("line " + pt(state_.current) + " " + pt(p) + " " + penText(state_.pen));
    state_.current = p;
}

// Leaves the current point where it was. An empty list still logs "polyline" with the pen.
void RecordingCanvas::Polyline(const std::vector<Point>& points) {
    std::string line = "polyline";
    for (const auto& p : points) {
        line += ' ';
        line += pt(p);
    }
    Record(line + " " + penText(state_.pen));
}

void RecordingCanvas::Polygon(const std::vector<Point>& points) {
    std::string line = "polygon";
    for (const auto& p : points) {
        line += ' ';
        line += pt(p);
    }
    Record(line + " " + penText(state_.pen) + " " + brushText(state_.brush));
}

void RecordingCanvas::Rectangle(const Rect& r) {
    Record("rect " + rc(r) + " " + penText(state_.pen) + " " + brushText(state_.brush));
}

void RecordingCanvas::Ellipse(const Rect& r) {
    Record("ellipse " + rc(r) + " " + penText(state_.pen) + " " + brushText(state_.brush));
}

// Uses neither pen nor brush, only the given colour.
void RecordingCanvas::FillRect(const Rect& r, Colour c) { Record("fill " + rc(r) + strFormat(" %06X", c)); }

void RecordingCanvas::Arc(const Rect& bounds, Point start, Point end, bool clockwise) {
    Record("arc " + rc(bounds) + " " + pt(start) + " " + pt(end) + (clockwise ? " cw " : " ccw ") +
           penText(state_.pen));
}

void RecordingCanvas::DrawText(Point p, const std::string& text, HAlign h, VAlign v) {
    // The letters are picked by the alignments' numeric values. A 40-high font logs "text 130,-40
    // L T h=40 w=400 a=0 'Flug: A - B'".
    static const char* hs = "LCR";
    static const char* vs = "TBb";
    Record(strFormat("text %d,%d %c %c h=%d w=%d a=%d ", p.x, p.y, hs[static_cast<int>(h)], vs[static_cast<int>(v)],
                     state_.font.height, state_.font.weight, state_.font.escapement) +
           "'" + text + "'");
}

Size RecordingCanvas::TextExtent(const std::string& text) {
    const int h = state_.font.height;
    // With integer halves, "Abc" at height 45 measures 3 * 22 = 66 wide and 45 high.
    return {static_cast<int>(utf8Length(text)) * (h / 2), h};
}

TextMetrics RecordingCanvas::Metrics() {
    // Height 45 gives ascent 36, descent 9, average width 22 and maximum width 45.
    const int h = state_.font.height;
    TextMetrics m;
    m.height = h;
    m.ascent = h * 8 / 10;
    m.descent = h - m.ascent;
    m.averageCharWidth = h / 2;
    m.maxCharWidth = h;
    return m;
}

std::shared_ptr<const PreparedImage> RecordingCanvas::PrepareImage(const RasterImage& image) {
    // An invalid image logs nothing and uses up no number, so numbers start at 1 and have no gaps.
    if (!image.valid()) return nullptr;
    const int id = ++preparedImages_;
    Record(strFormat("prepare #%d %s %dx%d", id, image.format == RasterImage::Format::Indexed8 ? "indexed" : "rgb",
                     image.width, image.height));
    return std::make_shared<RecordedImage>(id, image.width, image.height);
}

void RecordingCanvas::DrawImage(const PreparedImage& image, const ImageRect& source, const Rect& dest) {
    // An image prepared by another canvas logs #0. Source values print with %g, so 2.0 prints as
    // 2.
    const auto* recorded = dynamic_cast<const RecordedImage*>(&image);
    Record(strFormat("image #%d %dx%d src=%g,%g,%g,%g dst=", recorded ? recorded->id() : 0, image.Width(),
                     image.Height(), source.x, source.y, source.width, source.height) +
           rc(dest));
}
