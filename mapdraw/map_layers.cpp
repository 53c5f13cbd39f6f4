// The layers of the map picture between the relief and the overlay: grid,
// locations, maximum-elevation figures and airspaces.

#include <algorithm>
#include <climits>
#include <cmath>

#include "airspace/airspace.h"
#include "airspace/airspace_doc.h"
#include "airspace/airspace_regions_doc.h"
#include "core/units.h"
#include "locations/location.h"
#include "locations/location_types.h"
#include "locations/quick_find.h"
#include "mapdraw/map_picture.h"
#include "mapdraw/map_picture_caches.h"
#include "maps/color_doc.h"
#include "maps/map_doc.h"
#include "platform/numtext.h"
#include "platform/rounding.h"
#include "terrain/elev.h"
#include "terrain/elev_doc.h"

namespace {

constexpr Colour kSymbolBlue = MakeRgb(0, 0, 255);
// Degrees-to-radians factor.
constexpr double kDegToRad = 0.017453292222222222;

// Callers ignore the result. They set `shifted` to the raw longitude first, then use it as the
// longitude moved into the map's west–east range.
bool lonInMap(const CMap& map, double lon, double& shifted) {
    return CLatLon::LonInRange(map.m_dWest, lon, map.m_dEast, shifted);
}

// A regular polygon of `corners` corners around `c`, the first at `start`
// degrees from north (clockwise).
std::vector<Point> polygonAround(Point c, double radius, int corners, double start) {
    std::vector<Point> pts;
    for (int i = 0; i < corners; ++i) {
        // x uses sin and y uses cos (y up), so angles run clockwise from north. With 3 corners and
        // start 0 the corners are at 0°, 120° and 240°, the first straight above c.
        const double a = (start + 360.0 * i / corners) * kDegToRad;
        pts.push_back(Point{c.x + static_cast<int>(std::lround(radius * std::sin(a))),
                            c.y + static_cast<int>(std::lround(radius * std::cos(a)))});
    }
    return pts;
}

// Fields are left, top, right, bottom, with y up, so top is c.y + r.
Rect circleRect(Point c, int r) { return Rect{c.x - r, c.y + r, c.x + r, c.y - r}; }

// One symbol and its label at `p`.
void drawSymbol(Canvas& canvas, Point p, int type, int direction, const std::string& label, int detail,
                const Font& labelFont) {
    const int size = labelFont.height;
    // The symbol size follows the label font height: full height at detail 3, two thirds at detail
    // 2, one third below that, never under 3. A height of 28 at detail 2 gives base 18 and r 9.
    const int base = std::max(3, detail >= 3 ? size : detail == 2 ? size * 2 / 3 : size / 3);
    const int r = std::max(1, base / 2);
    canvas.SetPen(Pen{PenStyle::Solid, 0, kSymbolBlue});
    canvas.SetBrush(Brush{BrushStyle::Null, 0, 0});
    int above = r;  // how far the symbol reaches above and below its point
    switch (type) {
    case WP_AIRPORT:
        canvas.Ellipse(circleRect(p, r));
        if (detail >= 2 && direction > 0) {
            // A runway line is symmetric, so its direction is rounded to ten degrees and folded
            // into 0–170: 265 becomes 270, then 90.
            int d = (direction + 5) / 10 * 10 % 180;
            const double a = d * kDegToRad;
            const int dx = static_cast<int>(std::lround(std::sin(a) * base * 0.8));
            const int dy = static_cast<int>(std::lround(std::cos(a) * base * 0.8));
            canvas.SetPen(Pen{PenStyle::Solid, std::max(1, base / 6), kSymbolBlue});
            canvas.Line(Point{p.x - dx, p.y - dy}, Point{p.x + dx, p.y + dy});
            // The label has to clear the runway line, which reaches 0.8 base from the point.
            above = base * 4 / 5;
        }
        break;
    case WP_REPORT:
        // Report points get an upward triangle; intersections (start 180) get a downward one.
        canvas.Polygon(polygonAround(p, std::max(2, base / 3) * 1.0, 3, 0.0));
        above = std::max(2, base / 3);
        break;
    case WP_INTERSECTION:
        canvas.Polygon(polygonAround(p, std::max(2, base / 4) * 1.0, 3, 180.0));
        above = std::max(2, base / 4);
        break;
    case WP_NDB:
        // Three dotted concentric rings; the label reach stays at r.
        canvas.SetPen(Pen{PenStyle::Dot, 0, kSymbolBlue});
        canvas.Ellipse(circleRect(p, r));
        canvas.Ellipse(circleRect(p, r * 3 / 4));
        canvas.Ellipse(circleRect(p, r / 2));
        break;
    case WP_VOR: {
        // Starting at 30° puts corner pairs (0,1), (2,3) and (4,5) on alternate edges, and each
        // box sits at one of those edge midpoints.
        const std::vector<Point> hex = polygonAround(p, base / 2.0, 6, 30.0);
        canvas.Polygon(hex);
        // Three small boxes on alternate sides.
        canvas.SetBrush(Brush{BrushStyle::Solid, kSymbolBlue, 255});
        for (int i = 0; i < 6; i += 2) {
            const Point a = hex[static_cast<size_t>(i)];
            const Point b = hex[static_cast<size_t>(i + 1)];
            const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const int q = std::max(1, base / 8);
            canvas.Rectangle(Rect{m.x - q, m.y + q, m.x + q, m.y - q});
        }
        break;
    }
    case WP_USER:
        canvas.Ellipse(circleRect(p, std::max(1, base / 6)));
        above = std::max(1, base / 6);
        break;
    case WP_SAIL: {
        canvas.Ellipse(circleRect(p, r));
        const int w = r * 4 / 5;
        canvas.Polyline({Point{p.x - w, p.y + w / 4}, Point{p.x - w / 3, p.y}, Point{p.x, p.y + w / 5},
                         Point{p.x + w / 3, p.y}, Point{p.x + w, p.y + w / 4}});
        break;
    }
    case WP_HELI: {
        canvas.Ellipse(circleRect(p, r));
        const Font saved = canvas.CurrentFont();
        // Bold "H" at 0.9 base. The saved font is restored afterwards, so the label is drawn in
        // the label font.
        canvas.SetFont(Font{"Arial", std::max(2, base * 9 / 10), 700, false, false, 0});
        const int h = canvas.Metrics().height;
        // With y up and top alignment, placing the top h/2 above the point centres the letter on
        // it.
        canvas.DrawText(Point{p.x, p.y + h / 2}, "H", HAlign::Centre, VAlign::Top);
        canvas.SetFont(saved);
        break;
    }
    default:
        // Unknown types draw neither a symbol nor a label.
        return;
    }
    if (label.empty()) return;
    // NDB labels go left of the rings, centred in height; other labels sit centred above the
    // symbol, their bottom 2 units past its reach.
    if (type == WP_NDB) {
        const int h = canvas.Metrics().height;
        canvas.DrawText(Point{p.x - r - base / 4, p.y + h / 2}, label, HAlign::Right, VAlign::Top);
    } else {
        canvas.DrawText(Point{p.x, p.y + above + 2}, label, HAlign::Centre, VAlign::Bottom);
    }
}

std::string labelOf(const std::string& name, const std::string& ident, int detail) {
    // Detail 2 and 3 show the name; lower detail shows the ident unless it is empty.
    if (detail >= 2 || ident.empty()) return name;
    return ident;
}

}  // namespace

// ---- grid ---------------------------------------------------------------------------------------

void CMapPicture::DrawGrid(Canvas& canvas, const CMap& map) {
    CanvasStateScope scope(canvas);
    canvas.SetFont(m_LabelFont);
    map.DrawGrid(canvas);
}

// ---- locations ----------------------------------------------------------------------------------

void CMapPicture::DrawLocations(Canvas& canvas, const CMap& map, long scale) {
    const CMapDoc* settings = m_Sources.settings;
    if (!settings || !m_Sources.locations) return;
    Caches& c = *m_pCaches;
    // Order is north, west, south, east, the same order the cached box is compared in.
    const LatLonBox box{map.m_dNorth, map.m_dWest, map.m_dSouth, map.m_dEast};
    // The location list is searched again only when the map box differs in any edge from the one
    // the cache was built for.
    if (!c.locationsValid || c.locationBox.north != box.north || c.locationBox.west != box.west ||
        c.locationBox.south != box.south || c.locationBox.east != box.east) {
        c.locations.clear();
        CLocation loc;
        int region = 0;
        if (m_Sources.locations->StartSearch(box)) {
            while (m_Sources.locations->NextHit(loc, region)) {
                // Only types 1..kLocationTypeCount are kept, since settings index them as type -
                // 1.
                if (loc.GetType() < 1 || loc.GetType() > kLocationTypeCount) continue;
                double lon = loc.m_dLon;
                lonInMap(map, loc.m_dLon, lon);
                // The Mercator y is stored once, so drawing only has to project x. Only airports
                // keep a direction.
                c.locations.push_back(MapLocation{loc.m_dLat, lon, mercator::Fy(loc.m_dLat), loc.GetType(),
                                                  loc.GetType() == WP_AIRPORT ? loc.DirectionOrRange() : 0,
                                                  loc.GetName(), loc.GetIdent()});
            }
        }
        c.locationBox = box;
        c.locationsValid = true;
    }
    const int detail = DetailLevel(scale);
    CanvasStateScope scope(canvas);
    canvas.SetFont(m_LabelFont);
    canvas.SetTextColour(0);
    canvas.SetBackground(false, 0);
    // Room a symbol with its label may take around its point.
    const int h = m_LabelFont.height;
    // Without a clip rectangle nothing is culled. With one, the reach widens by 12 label heights
    // sideways and 3 up and down, so symbols whose labels run into the clip are still drawn.
    Rect reach{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    if (m_rcDrawClip)
        reach = Rect{m_rcDrawClip->left - 12 * h, m_rcDrawClip->top + 3 * h, m_rcDrawClip->right + 12 * h,
                     m_rcDrawClip->bottom - 3 * h};
    for (const MapLocation& l : c.locations) {
        // Hidden types are skipped at draw time, so toggling them needs no new search.
        if (!settings->IsShown(l.type - 1)) continue;
        const Point p = map.ProjectedToPoint(mercator::Fx(l.lon), l.y);
        if (p.x < reach.left || p.x > reach.right || p.y > reach.top || p.y < reach.bottom) continue;
        drawSymbol(canvas, p, l.type, l.direction, labelOf(l.name, l.ident, detail), detail,
                   m_LabelFont);
    }
}

// Draws a single location without the cache or culling, at a detail level the caller gives.
void CMapPicture::DrawLocation(Canvas& canvas, const CMap& map, const CLocation& location, int detail) {
    const int type = location.GetType();
    if (type < 1 || type > kLocationTypeCount) return;
    if (!m_Sources.settings || !m_Sources.settings->IsShown(type - 1)) return;
    double lon = location.m_dLon;
    lonInMap(map, location.m_dLon, lon);
    CanvasStateScope scope(canvas);
    canvas.SetFont(m_LabelFont);
    canvas.SetTextColour(0);
    canvas.SetBackground(false, 0);
    drawSymbol(canvas, map.ToPoint(lon, location.m_dLat), type, type == WP_AIRPORT ? location.DirectionOrRange() : 0,
               labelOf(location.GetName(), location.GetIdent(), detail), detail, m_LabelFont);
}

// ---- maximum-elevation figures ------------------------------------------------------------------

std::string CMapPicture::ElevationFigure(double feet) {
    // Feet become hundreds of feet, rounded by addHalfTruncate. The format pads to two digits, so
    // 3 hundreds shows as "03".
    const long long hundreds = addHalfTruncate(feet * 0.01);
    return strFormat("%02lld", hundreds);
}

void CMapPicture::DrawElevationFigures(Canvas& canvas, const CMap& map) {
    CElevDoc* areas = m_Sources.elevations;
    if (!areas || !areas->HasAreas()) return;
    // Dark red is used when no colour document is given.
    const Colour colour = m_Sources.colours ? m_Sources.colours->m_crFigure : MakeRgb(147, 0, 0);
    std::vector<int> candidates;
    if (!areas->FindCandidateAreas(CLatLon(map.m_dNorth, map.m_dWest), CLatLon(map.m_dSouth, map.m_dEast),
                                   candidates))
        return;
    CanvasStateScope scope(canvas);
    canvas.SetTextColour(colour);
    canvas.SetBackground(false, 0);
    canvas.SetBrush(Brush{BrushStyle::Null, 0, 0});
    const LatLonBox box{map.m_dNorth, map.m_dWest, map.m_dSouth, map.m_dEast};
    for (int index : candidates) {
        const CElev& a = areas->Areas()[static_cast<size_t>(index)];
        double west = a.West(), east = a.East(), shifted = 0;
        // Each test checks one corner; `shifted` is only scratch here.
        const bool nwIn = CLatLon::BoxContains(box, a.North(), west, shifted);
        const bool seIn = CLatLon::BoxContains(box, a.South(), east, shifted);
        // An area is drawn only if its north-west or south-east corner lies in the map.
        if (!nwIn && !seIn) continue;
        // Keep the area on the side of the map its corner was found on.
        double offset = 0;
        // The whole area moves by the shift its found corner needed. With a map from 170 to 190, a
        // west of -175 becomes 185, an offset of 360 that the east edge also gets.
        if (nwIn) {
            CLatLon::LonInRange(map.m_dWest, west, map.m_dEast, shifted);
            offset = shifted - west;
        } else {
            CLatLon::LonInRange(map.m_dWest, east, map.m_dEast, shifted);
            offset = shifted - east;
        }
        const Point nw = map.ToPoint(west + offset, a.North());
        const Point se = map.ToPoint(east + offset, a.South());
        canvas.SetPen(Pen{PenStyle::Solid, 3, colour});
        canvas.Rectangle(Rect{nw.x, nw.y, se.x, se.y});
        const int width = se.x - nw.x;
        const int height = nw.y - se.y;
        // The figure is a sixth of the box height; below 2 units only the outline is drawn.
        const int big = height / 6;
        if (big < 2) continue;
        const std::string figure = ElevationFigure(a.ElevationFeet());
        const int x = nw.x + static_cast<int>(width * 0.55);
        const int y = nw.y - static_cast<int>(height * 0.4);
        const int small = static_cast<int>(big * 0.8);
        canvas.SetFont(Font{"Arial", big, 700, false, false, 0});
        // All but the last digit are drawn large and bold, ending at 55% of the width. The last
        // digit is drawn at 80% size just right of that point, its top a third of the size
        // difference lower, so "123" shows as "12" and a small "3".
        canvas.DrawText(Point{x, y}, figure.substr(0, figure.size() - 1), HAlign::Right, VAlign::Top);
        canvas.SetFont(Font{"Arial", small, 400, false, false, 0});
        canvas.DrawText(Point{x, y - (big - small) / 3}, figure.substr(figure.size() - 1), HAlign::Left, VAlign::Top);
    }
}

// ---- airspaces ------------------------------------------------------------------------------------

namespace {

// The label of an airspace on the longest of its straight segments that
// follow one another from its first segment.
void findLabel(const CAirspaceDoc& doc, const CAirspace& a, MapAirspace& out) {
    // No segments, no label.
    if (a.m_lFirstSeg < 0) return;
    double best = 0.0;
    for (int i = 0; i < a.m_nSegCount; ++i) {
        CAirspaceSegment seg;
        // Segments are read in sequence from the first one, stopping at a failed read or at a
        // segment of another ident.
        if (!doc.m_Segments.GetSegment(a.m_lFirstSeg + i, seg)) break;
        if (seg.m_szIdent != a.m_szIdent) break;
        // Arcs and other shapes are skipped without ending the search.
        if (seg.m_byShape != SEG_GREAT_CIRCLE && seg.m_byShape != SEG_GENERALIZED && seg.m_byShape != SEG_RHUMB)
            continue;
        if (!seg.HasStart() || !seg.HasEnd()) continue;
        const CLatLon start(seg.m_dStartLat, seg.m_dStartLon);
        const CLatLon end(seg.m_dEndLat, seg.m_dEndLon);
        const CourseDistance cd = start.RhumbLine(end);
        if (cd.distance > best) {
            best = cd.distance;
            // The label sits at the rhumb-line midpoint of the longest straight segment, whose
            // course later sets the text angle.
            const CLatLon mid = CLatLon::RhumbLinePoint(start, end, cd.distance / 2.0);
            out.labelLat = mid.m_dLat;
            out.labelLon = mid.m_dLon;
            out.course = cd.course;
        }
    }
    // A label is set only if some straight segment had a nonzero length.
    if (best > 0.0) out.label = a.GetDescription();
}

}  // namespace

void CMapPicture::DrawAirspaces(Canvas& canvas, const CMap& map) {
    CAirspaceRegionsDoc* regions = m_Sources.airspaces;
    if (!regions) return;
    Caches& c = *m_pCaches;
    if (!c.airspacesValid) {
        // The outlines of every active region, read once until Invalidate.
        // The region the airspace editor holds is taken as it is in memory;
        // the others are read into a document of their own, so that the
        // editor's region stays loaded.
        c.airspaces.clear();
        for (int i = 0; i < static_cast<int>(regions->m_Regions.size()); ++i) {
            const CAirspaceRegion& region = regions->m_Regions[static_cast<size_t>(i)];
            if (!region.m_bActive) continue;
            CAirspaceDoc own;
            // The held document is used only for the region at LoadedIndex.
            const CAirspaceDoc* held = i == regions->LoadedIndex() ? regions->LoadedDoc() : nullptr;
            if (!held) {
                own.SetPrompt(regions->GetPrompt());
                if (!own.Open(region.m_strFile)) continue;
            }
            const CAirspaceDoc& doc = held ? *held : own;
            for (int j = 0; j < doc.GetCount(); ++j) {
                CAirspace a;
                if (!doc.GetAirspace(j, a) || !a.HasBox()) continue;
                MapAirspace m;
                m.box = a.Box();
                m.pen = a.CreatePen();
                m.points = doc.BoundaryOf(j);
                m.ys.reserve(m.points.size());
                // Mercator y is worked out once per boundary point.
                for (const BoundaryPoint& b : m.points) m.ys.push_back(mercator::Fy(b.y));
                m.orientation = a.m_lOrientation;
                findLabel(doc, a, m);
                c.airspaces.push_back(std::move(m));
            }
        }
        c.airspacesValid = true;
    }
    // Settings flag 8 turns airspace labels on.
    const bool labels = m_Sources.settings && m_Sources.settings->IsShown(8);
    CanvasStateScope scope(canvas);
    canvas.SetBrush(Brush{BrushStyle::Null, 0, 0});
    canvas.SetBackground(false, 0);
    const int h = [&] {
        canvas.SetFont(m_LabelFont);
        return canvas.Metrics().height;
    }();
    std::vector<Point> pts;
    for (const MapAirspace& m : c.airspaces) {
        if (!m.box.BoxTouchesRect(map.m_dNorth, map.m_dWest, map.m_dSouth, map.m_dEast)) continue;
        double shift = 0.0;
        // A map reaching past ±180 gets airspaces from the other half moved one world over. With
        // the map west at -190, an airspace whose east is 175 shifts by -360.
        if (map.m_dWest < -180.0 && m.box.east > 0) shift = -360.0;
        if (map.m_dEast > 180.0 && m.box.west < 0) shift = 360.0;
        const bool dateLine = (m.box.flags & AS_DATELINE) != 0;
        // Airspaces flagged AS_DATELINE have negative longitudes moved up by 360, so their outline
        // stays unbroken.
        auto lonOf = [&](double lon) { return (dateLine && lon < 0 ? lon + 360.0 : lon) + shift; };
        canvas.SetPen(m.pen);
        bool drawable = true;
        pts.clear();
        auto flush = [&] {
            if (pts.size() >= 2) canvas.Polyline(pts);
            pts.clear();
        };
        // k runs up to size so that the last point joins back to the first and closes the ring; an
        // empty boundary draws nothing.
        for (size_t k = 0; k <= m.points.size() && !m.points.empty(); ++k) {
            const size_t n = k % m.points.size();
            const Point p = map.ProjectedToPoint(mercator::Fx(lonOf(m.points[n].x)), m.ys[n]);
            // Points beyond ±32767 break the line and stop the airspace from being labelled.
            if (std::abs(p.x) > 32767 || std::abs(p.y) > 32767) {
                drawable = false;
                flush();
                continue;
            }
            pts.push_back(p);
        }
        flush();
        if (!labels || !drawable || m.label.empty()) continue;
        const int c0 = m.course;
        // The course is folded so the text is never upside down: a course of 250 gives 70 - 90 =
        // -20.
        const int angle = (c0 > 180 ? c0 - 180 : c0) - 90;
        // The label is moved half a line height across the segment, to the side chosen by the
        // orientation sign, then wrapped into 0–359. A course of 250 with orientation ≥ 0 gives
        // 340.
        int offset = m.orientation < 0 ? c0 - 90 : c0 + 90;
        offset = ((offset % 360) + 360) % 360;
        const Point mid = map.ToPoint(lonOf(m.labelLon), m.labelLat);
        const double a = offset * kDegToRad;
        const Point at{mid.x + static_cast<int>(std::lround(std::sin(a) * h / 2.0)),
                       mid.y + static_cast<int>(std::lround(std::cos(a) * h / 2.0))};
        Font f = m_LabelFont;
        // Escapement is in tenths of a degree, with its sign opposite to the angle.
        f.escapement = -angle * 10;
        canvas.SetFont(f);
        canvas.SetTextColour(m.pen.colour);
        canvas.DrawText(at, m.label, HAlign::Centre, VAlign::Baseline);
    }
}
