/*
 * Draws the route's vertical profile on a canvas. DrawProfile computes the legs and builds the
 * path and axes. It fits the chart frame into the drawing rectangle and draws the plot background
 * and grid. It then draws the elevation areas, airspace lines and terrain, clipped to the plot,
 * and last the flight path with its waypoint labels. ToX and ToY map seconds and altitude through
 * the frame. Each layer painter walks the device columns of a leg and turns each column back into
 * a time to sample it. The painters read m_Path, m_Axes and m_Map, so they run only after
 * DrawProfile has set these up.
 */
#include "profile/elev_view.h"

#include <algorithm>
#include <cmath>

#include "airspace/airspace.h"
#include "core/units.h"
#include "maps/color_doc.h"
#include "platform/rounding.h"
#include "route/route_calc.h"
#include "route/way_doc.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"

namespace {

// Degrees per radian: atan2 results are multiplied by it, and label directions are divided by it.
constexpr double kDegrees = 57.295779513082323;
constexpr Colour kPrintedBlockColour = MakeRgb(220, 220, 220);
// How often a label's leader grows to keep it clear of the labels before it.
constexpr int kLabelSteps = 4;

// Folds any angle into [0, 360): fmod keeps the sign, so -90 becomes 270.
double normalise(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// Brings a longitude into [-180, 180] by whole turns, so 190 becomes -170.
double normaliseLon(double lon) {
    while (lon > 180.0) lon -= 360.0;
    while (lon < -180.0) lon += 360.0;
    return lon;
}

// Floors and clamps to plus or minus 1e9 before the cast, so a projected value far outside the
// picture, or an infinite one, still fits an int.
int clampToInt(double v) { return static_cast<int>(std::clamp(std::floor(v), -1e9, 1e9)); }

}  // namespace

// With y growing upward, atan2(dx, dy) measures clockwise from up: a step right gives 90 and a
// step down gives 180. Coincident points give 90.
double ScreenDirection(Point from, Point to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (dx == 0 && dy == 0) return 90.0;
    return normalise(std::atan2(dx, dy) * kDegrees);
}

// Example: incoming 90 (running right) and outgoing 0 (running up) give back 270 and diff 90. The
// result is 270 + 45 + 180 = 135, down and to the right, away from both segments. With neither
// segment the leader points up.
double LabelDirection(double incoming, double outgoing) {
    if (incoming < 0 && outgoing < 0) return 0.0;
    // At the ends the label stands square to the segment, on its upper side
    // when the path runs to the right.
    if (incoming < 0) return normalise(outgoing - 90.0);
    if (outgoing < 0) return normalise(incoming - 90.0);
    const double back = normalise(incoming + 180.0);
    double diff = normalise(outgoing - back);
    if (diff > 180.0) diff -= 360.0;
    // A path that is straight or nearly so (diff within 1 degree of 180) has no usable bisector,
    // so the label goes square to the outgoing segment: 90 gives 0, up.
    if (std::fabs(diff) > 179.0) return normalise(outgoing - 90.0);
    // Opposite the bisector of the two segments, away from both.
    return normalise(back + diff / 2.0 + 180.0);
}

// The chart frame uses identity projections, so its world coordinates are seconds and altitude
// directly.
CElevView::CElevView(CWayDoc* route) : CRouteTextView(route), m_Map(MakeChartFrame()) { SetGraphicView(true); }

const CColorDoc& CElevView::Colours() const {
    // Used when no colour document was given, so the layers always have colours to draw with.
    static const CColorDoc defaults;
    return m_Sources.colours ? *m_Sources.colours : defaults;
}

Size CElevView::PictureSize() const {
    return Size{std::max(m_ClientSize.cx, kMinWidth), std::max(m_ClientSize.cy, kMinHeight)};
}

void CElevView::CreateViewFonts(Canvas& dc) {
    SetupFonts(dc);
    m_LabelFont = NormalFont();
    m_SmallFont = NormalFont();
    // The small font draws the grid labels at four fifths of the label font's height, at least 1:
    // a height of 20 gives 16.
    m_SmallFont.height = std::max(1, m_LabelFont.height * 4 / 5);
    // LineHeight is negative in these coordinates, so the label height takes its absolute value.
    m_nLabelHeight = std::max(1, std::abs(LineHeight()));
}

void CElevView::PrepareDC(Canvas& dc) {
    CTextViewTool::PrepareDC(dc);
    m_nRuleStartX = 0;
    // The page width is converted from device pixels into logical units.
    m_nPageWidth = dc.PixelsToLogicalX(dc.Device().pageWidthPx);
}

// Printing example with w 1000 and h 1400: left 50 + 120 = 170, top -112 - 60 = -172, right 900,
// bottom -1190 + 20 = -1170. y grows more negative downward.
Rect CElevView::DrawingRect(Canvas& dc, bool printing) const {
    if (printing) {
        const DeviceInfo device = dc.Device();
        const int w = dc.PixelsToLogicalX(device.pageWidthPx);
        const int h = dc.PixelsToLogicalY(device.pageHeightPx);
        Rect r{w * 5 / 100, -(h * 8 / 100), w * 90 / 100, -(h * 85 / 100)};
        r.left += 6 * (w * 2 / 100);
        r.top -= 3 * (h / 70);
        r.bottom += h / 70;
        return r;
    }
    const Size size = PictureSize();
    const int widest = std::max(1, ColumnGap());
    const int line = LineHeight();  // negative
    // On the screen the margins are four column gaps at each side, four lines at the top and two
    // at the bottom. With cy 600 and line -20 the rectangle runs from y -80 down to -560.
    return Rect{4 * widest, 4 * line, size.cx - 4 * widest, -size.cy - 2 * line};
}

int CElevView::Body(Canvas& dc, int& startRow, int& /*y*/, int printing, int drawing) {
    // One picture, whatever the row: the page header above it is the
    // framework's, and the picture takes its place from the page itself.
    m_bDrawing = drawing;
    // Reports row 0 and returns 0, whatever row was asked for.
    startRow = 0;
    if (drawing) {
        if (CWayDoc* route = Route()) DrawProfile(dc, *route, printing != 0);
    }
    // On the screen the scroll extent is the picture size, so a window smaller than the minimum
    // picture scrolls.
    if (!printing) {
        const Size size = PictureSize();
        SetExtentWidth(size.cx);
        SetExtentHeight(size.cy);
    }
    return 0;
}

int CElevView::ToX(double seconds) const {
    double px, py;
    // Only the x result of the projection is kept.
    m_Map.WorldToDeviceExact(seconds, 0, px, py);
    return clampToInt(px);
}

int CElevView::ToY(double altitude) const {
    double px, py;
    m_Map.WorldToDeviceExact(0, altitude, px, py);
    return clampToInt(py);
}

std::vector<int> CElevView::DeviceColumns(const Canvas& dc, double x0, double x1) {
    std::vector<int> columns;
    // Bounds that are NaN also return nothing, because the comparison then fails.
    if (!(x1 > x0)) return columns;
    const DeviceInfo device = dc.Device();
    const double dpi = device.dpiX > 0 ? device.dpiX : 96;
    const double origin = dc.Origin().x;
    // Offsets from the origin become device pixels at dpi/254 per logical unit, from the first
    // pixel at or after x0 to the last at or before x1. Example: origin 0, dpi 96, x0 0 and x1 10
    // give pixels 0 to 3, which are logical x 0, 3, 5 and 8.
    const double first = std::ceil((x0 - origin) * dpi / 254.0);
    const double last = std::floor((x1 - origin) * dpi / 254.0);
    // A range of more than a million columns returns nothing rather than allocating.
    if (last < first || last - first > 1e6) return columns;
    columns.reserve(static_cast<size_t>(last - first) + 1);
    for (double px = first; px <= last; ++px) {
        // A device finer than the logical units has several columns on one
        // logical x: each is sampled once.
        const int x = static_cast<int>(std::lround(origin + px * 254.0 / dpi));
        if (columns.empty() || columns.back() != x) columns.push_back(x);
    }
    return columns;
}

bool CElevView::DrawProfile(Canvas& dc, CWayDoc& route, bool printing) {
    const CPlane* plane = Plane();
    // Without an aircraft nothing is drawn and true is returned.
    if (!plane) return true;
    CRouteCalc& calc = route.GetCalc();
    calc.Prepare(*plane);
    calc.ComputeLegs();
    // The path is built from the legs just computed, before RestoreModified is called on the calc.
    m_Path = BuildProfilePath(route, calc);
    calc.RestoreModified();

    m_nAltitudeUnit = Units().m_nAltitude;
    m_Axes = ComputeProfileAxes(m_Path.totalSeconds, m_Path.lowestFeet, m_Path.highestFeet, m_nAltitudeUnit);
    const int unit = m_nAltitudeUnit;
    const double timeStep = m_Axes.timeStep;
    ChartLabels labels;
    // The lambdas capture the step and the unit by value, so the labels use this drawing's values.
    labels.x = [timeStep](double t) { return ProfileTimeLabel(t, timeStep); };
    labels.y = [unit](double v) { return ProfileAltitudeLabel(v, unit); };

    CanvasStateScope scope(dc);
    // SetChartArea measures the label widths in the font selected here, and DrawChartGrid draws in
    // the same font, so the room it keeps matches the texts it draws.
    dc.SetFont(m_SmallFont);
    // Only a printed chart is framed, and only a framed chart draws its title.
    m_Map.SetTitle(printing ? route.GetTitle() : std::string());
    // North is the highest altitude and east is the end of the time axis. West is 0 because the
    // time axis starts there.
    SetChartArea(dc, m_Map, m_Axes.altHigh, 0, m_Axes.altLow, m_Axes.timeEnd, m_Axes.timeStep, m_Axes.altStep,
                 DrawingRect(dc, printing), printing, labels);
    const Rect plot = m_Map.m_rcPlot;

    // The plot area.
    if (printing) {
        dc.Rectangle(plot);
    } else {
        const Colour back = Colours().m_crProfileBack;
        CanvasStateScope fill(dc);
        dc.SetPen(Pen{PenStyle::Solid, 0, back});
        dc.SetBrush(Brush{BrushStyle::Solid, back, 255});
        dc.Rectangle(plot);
    }
    DrawChartGrid(dc, m_Map, labels, Colours().m_crLine);

    {
        // The three layers are clipped to the plot and drawn in this order, so the terrain covers
        // the airspace lines and both cover the blocks. The path comes after the clip is restored,
        // so its labels may reach past the plot.
        CanvasStateScope clip(dc);
        dc.SetClipRect(plot);
        DrawBlocks(dc, printing);
        DrawAirspaces(dc);
        DrawTerrain(dc);
    }
    DrawPath(dc, printing);
    return false;
}

void CElevView::DrawBlocks(Canvas& dc, bool printing) {
    CElevDoc* areas = m_Sources.areas;
    if (!areas || !areas->HasAreas()) return;
    CanvasStateScope scope(dc);
    const Colour colour = printing ? kPrintedBlockColour : Colours().m_crElevBlock;
    dc.SetBrush(Brush{BrushStyle::Solid, colour, 255});
    dc.SetPen(Pen{PenStyle::Null, 0, colour});
    // Blocks rise from sea level, or from the chart's bottom when that lies above sea level.
    const double bottom = std::max(ChartBottom(), 0.0);
    for (const ProfileLeg& leg : m_Path.legs) {
        if (!leg.Sampled()) continue;
        // Crossings are cleared before and after each leg, so each leg sees only its own and none
        // stay in the document.
        areas->ClearCrossings();
        areas->AddLegCrossings(leg.from, leg.to);
        ElevCrossing c;
        for (int i = 0; i < areas->GetCrossingCount(); ++i) {
            if (!areas->GetCrossing(i, c) || !(c.exitDistance > 0)) continue;
            // Turns a distance along the leg into elapsed seconds at the leg's average speed.
            // Example: a start of 600 s, 10 minutes for 20 NM and a distance of 5 give (10 + 2.5)
            // x 60 = 750 s. A distance of 0 gives the start time directly.
            auto timeAt = [&leg](double distance) {
                return distance != 0 ? (leg.startSeconds / 60.0 + distance * leg.minutes / leg.distanceNm) * 60.0
                                     : leg.startSeconds;
            };
            double top = ConvertLength(c.elevation, DIM_FEET, m_nAltitudeUnit);
            // The block's top is kept within the chart's range.
            top = std::max(std::min(top, ChartTop()), ChartBottom());
            dc.Rectangle(Rect{ToX(timeAt(c.entryDistance)), ToY(top), ToX(timeAt(c.exitDistance)), ToY(bottom)});
        }
        areas->ClearCrossings();
    }
}

void CElevView::DrawAirspaces(Canvas& dc) {
    CAirspaceRegionsDoc* regions = m_Sources.airspaces;
    if (!regions || m_Path.legs.empty()) return;
    std::vector<RoutePosition> points;
    points.reserve(m_Path.legs.size() + 1);
    // The points are the first leg's start and every leg's end, so hit leg 0 runs from point 0 to
    // point 1.
    points.push_back({m_Path.legs.front().from.m_dLat, m_Path.legs.front().from.m_dLon});
    for (const ProfileLeg& leg : m_Path.legs) points.push_back({leg.to.m_dLat, leg.to.m_dLon});
    const std::vector<LegAirspaceHit>& hits = m_AirspaceCache.Hits(*regions, points);
    if (hits.empty()) return;

    CanvasStateScope scope(dc);
    size_t next = 0;
    for (const ProfileLeg& leg : m_Path.legs) {
        // The hits are ordered by leg: this leg's are a run of them.
        const int legNumber = leg.index - 1;
        while (next < hits.size() && hits[next].leg < legNumber) ++next;
        size_t end = next;
        while (end < hits.size() && hits[end].leg == legNumber) ++end;
        if (end == next || !leg.Sampled()) {
            // Moving next to end even when a leg is skipped keeps the walk in step with the legs.
            next = end;
            continue;
        }
        struct Stretch {
            double enter, leave;
            int upper, lower;
            Pen pen;
        };
        std::vector<Stretch> stretches;
        for (size_t h = next; h < end; ++h) {
            double upper, lower;
            // Airspaces with no extent on the chart are dropped here, so no column tests them.
            if (!ProfileAirspaceExtent(hits[h].airspace, m_nAltitudeUnit, ChartTop(), ChartBottom(), upper, lower))
                continue;
            // The limits are turned into device y once per hit, not once per column. Each stretch
            // gets an 8-wide pen in the airspace's colour.
            stretches.push_back({hits[h].enterNm, hits[h].leaveNm, ToY(upper), ToY(lower),
                                 Pen{PenStyle::Solid, 8, hits[h].airspace.GetColour()}});
        }
        next = end;
        if (stretches.empty()) continue;
        // Each device column of the leg becomes a time and then a distance along the leg. Every
        // stretch whose entry and exit distances enclose that distance gets a vertical line from
        // its upper to its lower limit.
        for (int x : DeviceColumns(dc, ToX(leg.startSeconds), ToX(leg.EndSeconds()))) {
            double t, alt;
            m_Map.DeviceToWorld(static_cast<double>(x), 0.0, t, alt);
            const double distance = leg.DistanceAt(t);
            for (const Stretch& s : stretches) {
                if (distance < s.enter || distance > s.leave) continue;
                dc.SetPen(s.pen);
                dc.Line(Point{x, s.upper}, Point{x, s.lower});
            }
        }
    }
}

void CElevView::DrawTerrain(Canvas& dc) {
    CElevArrayDoc* grids = m_Sources.grids;
    if (!grids || grids->GetCount() == 0) return;
    const CColorDoc& colours = Colours();
    // The terrain pen is selected here and released by the call with false at the end, after the
    // grid's cached file is released.
    colours.SelectTerrainPen(dc, true);
    const int bottomY = ToY(ChartBottom());
    for (const ProfileLeg& leg : m_Path.legs) {
        if (!leg.Sampled()) continue;
        for (int x : DeviceColumns(dc, ToX(leg.startSeconds), ToX(leg.EndSeconds()))) {
            double t, alt;
            m_Map.DeviceToWorld(static_cast<double>(x), 0.0, t, alt);
            const CLatLon p = leg.PointAt(t);
            int metres = 0;
            // Columns with no grid data stay empty.
            if (!grids->GetElevationCached(p.m_dLat, normaliseLon(p.m_dLon), metres)) continue;
            // Metres are converted and truncated, then capped at the chart top. A column at or
            // below the chart bottom draws nothing.
            double value = std::trunc(ConvertLength(metres, DIM_METER, m_nAltitudeUnit));
            value = std::min(value, ChartTop());
            if (value <= ChartBottom()) continue;
            dc.Line(Point{x, ToY(value)}, Point{x, bottomY});
        }
    }
    grids->ReleaseCachedFile();
    colours.SelectTerrainPen(dc, false);
}

void CElevView::DrawPath(Canvas& dc, bool printing) {
    const std::vector<ProfileWaypoint>& wps = m_Path.waypoints;
    if (wps.empty()) return;
    std::vector<Point> points;
    points.reserve(wps.size());
    for (const ProfileWaypoint& w : wps) {
        // A waypoint without an altitude is drawn at 0.
        const double altitude =
            w.hasAltitude ? std::trunc(ConvertLength(w.feet, DIM_FEET, m_nAltitudeUnit)) : 0.0;
        points.push_back(Point{ToX(w.seconds), ToY(altitude)});
    }
    const CColorDoc& colours = Colours();
    {
        CanvasStateScope scope(dc);
        if (printing)
            dc.SetPen(Pen{PenStyle::Solid, CColorDoc::WidthToLogical(dc, colours.m_nRouteWidth), MakeRgb(0, 0, 0)});
        else
            colours.SelectRoutePen(dc, false, true);
        // A single waypoint draws no line, only its label.
        if (points.size() > 1) dc.Polyline(points);
        if (!printing) colours.SelectRoutePen(dc, false, false);
    }
    CanvasStateScope scope(dc);
    dc.SetFont(m_LabelFont);
    // Overlap checks concern only the labels of this drawing.
    m_LabelBoxes.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        // -1 marks the missing segment at the first and the last waypoint.
        const double incoming = i > 0 ? ScreenDirection(points[i - 1], points[i]) : -1.0;
        const double outgoing = i + 1 < points.size() ? ScreenDirection(points[i], points[i + 1]) : -1.0;
        dc.SetTextColour(MakeRgb(0, 0, 0));
        DrawLabel(dc, points[i], LabelDirection(incoming, outgoing), wps[i].active, i + 1 == points.size(),
                  wps[i].name);
    }
}

void CElevView::DrawLabel(Canvas& dc, Point at, double direction, bool active, bool last,
                          const std::string& name) {
    const double h = m_nLabelHeight;
    const double radians = direction / kDegrees;
    // Text to the right of the leader's end for leaders pointing right or
    // straight up, to the left otherwise; the last label keeps inside the
    // plot unless its leader points clearly right.
    const bool textRight = last ? direction >= 10.0 && direction < 180.0 : direction < 180.0;
    const int side = textRight ? 1 : -1;
    const int half = static_cast<int>(h / 2);
    const int tip = static_cast<int>(h * 0.8);
    const int width = dc.TextExtent(name).cx;

    // The leader is twice the font height long; where the label would cover
    // one drawn before (waypoints close in time), it grows by steps of a
    // line until the label stands free.
    Point end;
    Rect box;
    for (int step = 0; step < kLabelSteps; ++step) {
        // The lengths are 2, 3.2, 4.4 and 5.6 font heights; with h at 20 they are 40, 64, 88 and
        // 112.
        const double length = 2 * h + step * h * 1.2;
        // sin gives x and cos gives y because the direction runs clockwise from up. The end is
        // then lowered by a third of the font height.
        end = Point{at.x + static_cast<int>(std::lround(length * std::sin(radians))),
                    at.y + static_cast<int>(std::lround(length * std::cos(radians) - h / 3))};
        const int textX = end.x + side * (tip + static_cast<int>(h / 4));
        // The text hangs a sixth of the font height below the marker's middle.
        const int textTop = end.y + half - static_cast<int>(h / 6);
        // The box spans from the leader's end to the far edge of the text. y grows upward, so its
        // bottom lies one font height below textTop.
        box = Rect{std::min(end.x, textX + side * width), textTop, std::max(end.x, textX + side * width),
                   textTop - static_cast<int>(h)};
        const bool free = std::none_of(m_LabelBoxes.begin(), m_LabelBoxes.end(), [&box](const Rect& r) {
            // The comparisons are strict, so boxes that only touch count as free.
            return box.left < r.right && r.left < box.right && box.bottom < r.top && r.bottom < box.top;
        });
        if (free) break;
    }
    // If every step collides, the longest leader is used anyway and its box is recorded.
    m_LabelBoxes.push_back(box);

    dc.SetPen(Pen{PenStyle::Solid, 0, MakeRgb(0, 0, 0)});
    dc.Line(at, end);
    const Colour fill = active ? Colours().m_crActive : Colours().m_crLabel;
    dc.SetBrush(Brush{BrushStyle::Solid, fill, 255});
    // A triangle marker pointing towards the text, filled with the active colour or the label
    // colour.
    dc.Polygon({Point{end.x, end.y + half}, Point{end.x + side * tip, end.y}, Point{end.x, end.y - half}});
    dc.SetBackground(false, 0xFFFFFF);
    // The text goes where the box was computed, left- or right-aligned by side.
    dc.DrawText(Point{end.x + side * (tip + static_cast<int>(h / 4)), end.y + half - static_cast<int>(h / 6)}, name,
                textRight ? HAlign::Left : HAlign::Right, VAlign::Top);
}
