#include "mapdraw/map_picture.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "mapdraw/map_picture_caches.h"
#include "maps/color_doc.h"
#include "maps/color_table_doc.h"
#include "maps/image.h"
#include "maps/map_doc.h"
#include "platform/string_table.h"
#include "terrain/elev_array_doc.h"

namespace {

// A rectangle with top >= bottom (y up) and left <= right.
Rect normalised(const Rect& r) {
    return Rect{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                std::min(r.top, r.bottom)};
}

// The common part of two rectangles (y up); empty when right <= left or
// top <= bottom.
Rect intersect(const Rect& a, const Rect& b) {
    const Rect x = normalised(a);
    const Rect y = normalised(b);
    return Rect{std::max(x.left, y.left), std::min(x.top, y.top), std::min(x.right, y.right),
                std::max(x.bottom, y.bottom)};
}

bool isEmpty(const Rect& r) { return r.right <= r.left || r.top <= r.bottom; }

// Relief images larger than this are not made (the map is drawn without).
constexpr long long kMaxReliefPixels = 64LL * 1024 * 1024;

}  // namespace

CMapPicture::CMapPicture(const MapSources& sources)
    : m_Sources(sources), m_LabelFont{"Arial", 28, 400, false, false, 0}, m_pCaches(std::make_unique<Caches>()) {}

CMapPicture::~CMapPicture() = default;

void CMapPicture::SetSources(const MapSources& sources) {
    m_Sources = sources;
    Invalidate();
}

void CMapPicture::SetLabelFont(const Font& font) { m_LabelFont = font; }

void CMapPicture::Invalidate() { *m_pCaches = Caches(); }

Rect CMapPicture::DrawingRect(const Rect& client, bool printing) {
    if (!printing) return client;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;  // negative with y up
    Rect r;
    r.left = client.left + static_cast<int>(width * 0.05) + 6 * static_cast<int>(width * 0.02);
    r.right = client.left + static_cast<int>(width * 0.90);
    r.top = client.top + static_cast<int>(height * 0.08) + 3 * static_cast<int>(height / 70.0);
    r.bottom = client.top + static_cast<int>(height * 0.85) - static_cast<int>(height / 70.0);
    return r;
}

bool CMapPicture::Fit(Canvas& canvas, CMap& map, const LatLonBox& box, const Rect& area, bool framed) {
    CanvasStateScope scope(canvas);
    canvas.SetFont(m_LabelFont);
    const TextMetrics tm = canvas.Metrics();
    map.m_crLine = m_Sources.colours ? m_Sources.colours->m_crLine : 0;
    map.m_crText = 0;
    // Room for the widest parallel label left of the plot and a line of
    // meridian labels below it.
    map.m_nMarginX = canvas.TextExtent("88.8N").cx + tm.height / 3 + tm.averageCharWidth;
    const int marginY = tm.height + tm.height / 2;
    map.m_nMarginY = area.bottom < area.top ? -marginY : marginY;
    const bool ok = map.FitWithGrid(box.north, box.west, box.south, box.east, area, framed);
    if (m_Sources.settings) m_Sources.settings->m_bCannotShow = ok ? 0 : 1;
    return ok;
}

int CMapPicture::DetailLevel(long scale) {
    if (scale >= 20000000) return 0;
    if (scale >= 4000000) return 1;
    if (scale >= 2000000) return 2;
    return 3;
}

long CMapPicture::Draw(Canvas& canvas, const CMap& map, const Rect& clip, const MapDrawOptions& options) {
    CanvasStateScope scope(canvas);
    canvas.SetClipRect(clip);
    // The scale with 254 logical units to the inch.
    const long scale = map.GetScale(254.0);
    const CMapDoc* settings = m_Sources.settings;
    auto shown = [settings](int flag) { return settings && settings->IsShown(flag); };

    m_rcDrawClip = normalised(clip);
    DrawRelief(canvas, map, clip, options);
    canvas.SetFont(m_LabelFont);
    canvas.SetBackground(false, 0);
    if (options.printing) {
        const std::string title = FormatStr(1853, options.title.c_str(), static_cast<int>(scale));
        const Rect& plot = map.m_rcPlot;
        canvas.SetTextColour(0);
        canvas.DrawText(Point{(plot.left + plot.right) / 2, plot.top + canvas.Metrics().height * 3},
                        title, HAlign::Centre, VAlign::Top);
    }
    DrawGrid(canvas, map);
    DrawLocations(canvas, map, scale);

    const Rect inner = intersect(clip, map.m_rcPlot);
    m_rcDrawClip.reset();
    if (!isEmpty(inner)) {
        canvas.SetClipRect(inner);
        if (shown(9) && m_FrameLayer) m_FrameLayer(canvas, map);
        if (shown(10)) DrawElevationFigures(canvas, map);
        if (shown(11)) DrawAirspaces(canvas, map);
        canvas.SetClipRect(clip);
    }
    return scale;
}

// ---- relief image -------------------------------------------------------------------------------

namespace {

// One image row from the grids at latitude `lat`: pixel i shows the cell
// under the longitude of its centre, lonLeft + i * perPixel. Grids are read
// from the last to the first, so that the first of the list wins; missing
// cells leave the pixel as it is.
void fillReliefRow(std::vector<CElevArray>& grids, uint8_t* out, int width, double lat, double lonLeft,
                   double perPixel) {
    for (auto it = grids.rbegin(); it != grids.rend(); ++it) {
        CElevArray& g = *it;
        if (!g.m_bActive || !(g.m_dSouth < lat && lat <= g.m_dNorth)) continue;
        // The grid itself and its copies a world to the east and west.
        for (double shift : {0.0, 360.0, -360.0}) {
            const double west = g.m_dWest + shift;
            const double east = g.m_dEast + shift;
            const int pa = std::max(0, static_cast<int>(std::ceil((west - lonLeft) / perPixel)));
            const int pb = std::min(width, static_cast<int>(std::ceil((east - lonLeft) / perPixel)));
            if (pb <= pa) continue;
            if (!g.IsOpen() && !g.OpenFile()) break;
            const double first = lonLeft + perPixel * pa - shift;
            const double last = lonLeft + perPixel * (pb - 1) - shift;
            const int c0 = g.ColumnOf(first);
            const int count = g.ColumnOf(last) - c0 + 1;
            if (count <= 0 || !g.ReadRowSegment(lat, first, count)) continue;
            const std::vector<int16_t>& cells = g.RowBuffer();
            for (int i = pa; i < pb; ++i) {
                const int k = std::clamp(g.ColumnOf(lonLeft + perPixel * i - shift) - c0, 0, count - 1);
                const int v = cells[static_cast<size_t>(k)];
                if (!g.IsMissing(v)) out[i] = CElevArray::ReliefByte(v);
            }
        }
    }
}

// Fills `pixels` (width x height, `stride` bytes a row, top row first) with
// the relief of the logical rectangle `rect` of the frame: each row at the
// latitude of its centre on the Mercator axis, each column at its longitude.
void fillRelief(std::vector<CElevArray>& grids, const CMap& map, const Rect& rect, int width, int height,
                uint8_t* pixels, int stride) {
    const double dy = static_cast<double>(rect.bottom - rect.top) / height;
    const double dx = static_cast<double>(rect.right - rect.left) / width;
    double lonLeft, lonRight, lat;
    map.DeviceToWorld(rect.left + 0.5 * dx, 0.0, lonLeft, lat);
    map.DeviceToWorld(rect.right + 0.5 * dx, 0.0, lonRight, lat);
    const double perPixel = (lonRight - lonLeft) / width;
    if (!(perPixel > 0)) return;
    for (int row = 0; row < height; ++row) {
        double lon;
        map.DeviceToWorld(0.0, rect.top + (row + 0.5) * dy, lon, lat);
        fillReliefRow(grids, pixels + static_cast<ptrdiff_t>(row) * stride, width, lat, lonLeft, perPixel);
    }
}

// The part of the plot that active grids cover (y up); empty when none.
Rect gridCover(const CElevArrayDoc& grids, const CMap& map) {
    Rect cover{0, 0, 0, 0};
    bool any = false;
    for (const CElevArray& g : grids.Grids()) {
        if (!g.m_bActive) continue;
        for (double shift : {0.0, -360.0, 360.0}) {
            const double west = std::max(g.m_dWest + shift, map.m_dWest);
            const double east = std::min(g.m_dEast + shift, map.m_dEast);
            const double north = std::min(g.m_dNorth, map.m_dNorth);
            const double south = std::max(g.m_dSouth, map.m_dSouth);
            if (!(west < east) || !(south < north)) continue;
            const Point nw = map.ToPoint(west, north);
            const Point se = map.ToPoint(east, south);
            const Rect r = normalised(Rect{nw.x, nw.y + 1, se.x + 1, se.y});
            if (!any) {
                cover = r;
                any = true;
            } else {
                cover = Rect{std::min(cover.left, r.left), std::max(cover.top, r.top), std::max(cover.right, r.right),
                             std::min(cover.bottom, r.bottom)};
            }
        }
    }
    return any ? intersect(cover, map.m_rcPlot) : Rect{0, 0, 0, 0};
}

}  // namespace

void CMapPicture::DrawRelief(Canvas& canvas, const CMap& map, const Rect& clip, const MapDrawOptions& options) {
    const CColorDoc* colours = m_Sources.colours;
    const CElevColorDoc* table = options.reliefFlight ? m_Sources.reliefFlightColours : m_Sources.reliefColours;
    if (!colours || !m_Sources.grids || !table) return;
    if (!(options.reliefFlight ? colours->m_bReliefFlight : colours->m_bReliefSea)) return;
    const DeviceInfo device = canvas.Device();
    const int dpiX = device.printing ? 96 : device.dpiX;
    const int dpiY = device.printing ? 96 : device.dpiY;
    // Only the part of the plot that grids cover and that is to be drawn.
    const Rect rect = intersect(gridCover(*m_Sources.grids, map), clip);
    if (isEmpty(rect)) return;
    const long long width = std::llround((rect.right - rect.left) * static_cast<double>(dpiX) / 254.0);
    const long long height = std::llround((rect.top - rect.bottom) * static_cast<double>(dpiY) / 254.0);
    if (width <= 0 || height <= 0 || width * height > kMaxReliefPixels) return;

    Caches& c = *m_pCaches;
    const ReliefKey key{map.m_dWest, map.m_dSouth, map.m_dScaleX, map.m_dScaleY, map.m_dOriginX, map.m_dOriginY,
                        rect, static_cast<int>(width), static_cast<int>(height), options.reliefFlight,
                        options.reliefFlight ? options.flightAltitude : 0.0};
    if (!c.reliefValid || !(c.reliefKey == key)) {
        c.prepared.reset();
        c.relief = RasterImage{};
        c.relief.format = RasterImage::Format::Indexed8;
        c.relief.width = key.width;
        c.relief.height = key.height;
        int count = 0;
        c.relief.palette = table->GetPalette(count, options.flightAltitude);
        c.relief.palette.resize(256, c.relief.palette.empty() ? 0 : c.relief.palette.back());
        // Index 0 marks cells without data: they show the map's white
        // background, as if the relief had skipped them.
        c.relief.palette[0] = MakeRgb(255, 255, 255);
        c.relief.pixels.assign(static_cast<size_t>(width * height), 0);
        fillRelief(Grids(), map, rect, key.width, key.height, c.relief.pixels.data(), key.width);
        c.reliefKey = key;
        c.reliefValid = true;
    }
    const std::type_index kind(typeid(canvas));
    if (!c.prepared || c.preparedKind != kind) {
        c.prepared = canvas.PrepareImage(c.relief);
        c.preparedKind = kind;
    }
    if (!c.prepared) return;
    canvas.DrawImage(*c.prepared, ImageRect{0, 0, static_cast<double>(width), static_cast<double>(height)}, rect);
}

std::vector<CElevArray>& CMapPicture::Grids() {
    Caches& c = *m_pCaches;
    if (!c.gridsValid) {
        c.grids.clear();
        const int count = m_Sources.grids ? m_Sources.grids->GetCount() : 0;
        for (int i = 0; i < count; ++i) {
            CElevArray g;
            if (!m_Sources.grids->GetElevArray(i, g)) continue;
            c.grids.push_back(std::move(g));
        }
        c.gridsValid = true;
    }
    return c.grids;
}

ReliefResult CMapPicture::MakeReliefImage(const CMap& map, int dpi, CImage& image) {
    const CColorDoc* colours = m_Sources.colours;
    if (!colours || !m_Sources.grids || !m_Sources.reliefColours || !colours->m_bReliefSea || dpi <= 0)
        return ReliefResult::NothingToSave;
    if (isEmpty(gridCover(*m_Sources.grids, map))) return ReliefResult::NothingToSave;
    const Rect plot = normalised(map.m_rcPlot);
    const long long width = std::llround((plot.right - plot.left) * static_cast<double>(dpi) / 254.0);
    const long long height = std::llround((plot.top - plot.bottom) * static_cast<double>(dpi) / 254.0);
    if (width <= 0 || height <= 0 || width * height > kMaxReliefPixels) return ReliefResult::CannotMake;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Rows as the bitmap file keeps them: bottom row first, each padded to a
    // multiple of four bytes.
    const int stride = (w + 3) / 4 * 4;
    std::vector<uint8_t> topDown(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
    fillRelief(Grids(), map, plot, w, h, topDown.data(), stride);
    std::vector<uint8_t> bits(topDown.size());
    for (int row = 0; row < h; ++row)
        std::copy_n(topDown.begin() + static_cast<ptrdiff_t>(row) * stride, stride,
                    bits.begin() + static_cast<ptrdiff_t>(h - 1 - row) * stride);
    const int pelsPerMeter = static_cast<int>(dpi * 100 / 2.54);
    if (!image.CreateImage(w, h, 8, pelsPerMeter, pelsPerMeter, bits)) return ReliefResult::CannotMake;
    int count = 0;
    std::vector<Colour> palette = m_Sources.reliefColours->GetPalette(count, 0.0);
    palette.resize(256, palette.empty() ? 0 : palette.back());
    image.SetPalette(palette);
    return ReliefResult::Made;
}
