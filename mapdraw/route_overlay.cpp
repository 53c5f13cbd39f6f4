// The route over the drawn map: legs split at the map edge, leader labels,
// radio bearings and waypoint circles, and the hit test of the gestures.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/latlon.h"
#include "locations/quick_find.h"
#include "mapdraw/map_picture.h"
#include "maps/color_doc.h"
#include "maps/map_doc.h"
#include "route/way_doc.h"
#include "route/way_point.h"
#include "terrain/elev_doc.h"

namespace {

constexpr double kDegToRad = 0.017453292222222222;

// One drawn stretch of a leg (a leg split at the map edge has two).
struct LegPiece {
    // Index of the leg's first waypoint; bearing lines pass 0.
    int leg = 0;
    Point a, b;
};

// Brings `lon` into the map's longitude range when a shift by 360 does.
double intoMap(const CMap& map, double lon) {
    // `shifted` starts as `lon`, so it keeps that value unless LonInRange writes a shifted one.
    double shifted = lon;
    CLatLon::LonInRange(map.m_dWest, lon, map.m_dEast, shifted);
    return shifted;
}

// The drawn pieces of the line from (lat0, lon0) to (lat1, lon1), lon0 as
// drawn and lon1 unwrapped from it; lon1 comes back as it is drawn (moved by
// 360 when the line was split at the map edge).
void linePieces(const CMap& map, double lat0, double lon0, double lat1, double& lon1, int leg,
                std::vector<LegPiece>& out) {
    const Point p0 = map.ToPoint(lon0, lat0);
    // A line counts as leaving east only when its end lies past the east edge yet would lie inside
    // after moving back by 360. On a map from -180 to 180, lon1 = 190 is eastOut and comes back as
    // -170.
    const bool eastOut = lon1 > map.m_dEast && lon1 - 360.0 > map.m_dWest;
    const bool westOut = lon1 < map.m_dWest && lon1 + 360.0 < map.m_dEast;
    if (!eastOut && !westOut) {
        out.push_back(LegPiece{leg, p0, map.ToPoint(lon1, lat1)});
        return;
    }
    const Point p1 = map.ToPoint(lon1, lat1);
    const int edge = eastOut ? map.m_rcPlot.right : map.m_rcPlot.left;
    const int opposite = eastOut ? map.m_rcPlot.left : map.m_rcPlot.right;
    const double dx = static_cast<double>(p1.x) - p0.x;
    // t is the fraction of the way from p0 to the edge. A vertical line (dx 0) gives 0, and t is
    // clamped so the crossing height stays between the endpoints. With p0.x = 900, p1.x = 1100 and
    // the edge at 1000, t = 0.5 and y lies midway.
    const double t = dx != 0 ? (edge - p0.x) / dx : 0.0;
    const int y = static_cast<int>(std::lround(p0.y + (static_cast<double>(p1.y) - p0.y) * std::clamp(t, 0.0, 1.0)));
    // The first piece runs to the edge, and the second runs from the opposite edge at the same
    // height to the shifted end. lon1 is written back so the next leg unwraps from the drawn
    // longitude.
    out.push_back(LegPiece{leg, p0, Point{edge, y}});
    lon1 += eastOut ? -360.0 : 360.0;
    out.push_back(LegPiece{leg, Point{opposite, y}, map.ToPoint(lon1, lat1)});
}

struct RouteGeometry {
    std::vector<CWayPoint> points;
    std::vector<double> lons;     // as drawn
    std::vector<Point> device;    // waypoint positions
    std::vector<LegPiece> pieces;
};

// Builds the drawn longitudes, device points and leg pieces in route order; each step depends on
// the longitude drawn for the waypoint before.
RouteGeometry geometryOf(const CMap& map, const CWayDoc& route) {
    RouteGeometry g;
    const int n = route.GetCount();
    for (int i = 0; i < n; ++i) {
        CWayPoint wp = route.GetWayPoint(i);
        double lon;
        if (i == 0) {
            // The first waypoint is moved into the map's longitude range when a 360 shift does so.
            lon = intoMap(map, wp.m_dLon);
        } else {
            const CWayPoint& prev = g.points.back();
            // Later longitudes are unwrapped from the previous drawn one by the shortest
            // difference, so a route over the 180° meridian stays continuous.
            lon = g.lons.back() + CLatLon::LonDifference(prev.m_dLon, wp.m_dLon);
            // linePieces may move lon by 360, and every later waypoint then follows from that
            // drawn side.
            linePieces(map, prev.m_dLat, g.lons.back(), wp.m_dLat, lon, i - 1, g.pieces);
        }
        g.lons.push_back(lon);
        g.device.push_back(map.ToPoint(lon, wp.m_dLat));
        g.points.push_back(std::move(wp));
    }
    return g;
}

// The label direction of waypoint `i` in degrees and whether the label lies
// left of its anchor.
double labelDirection(const RouteGeometry& g, int i, bool& left) {
    // The label points away from the route. At an end it points back from the single leg; in
    // between it points away from the mean of the courses to both neighbours.
    const int n = static_cast<int>(g.points.size());
    double x = 0.0;
    if (n > 1) {
        if (i == 0) {
            x = g.points[0].RhumbLine(g.points[1]).course;
        } else if (i == n - 1) {
            x = g.points[static_cast<size_t>(i)].RhumbLine(g.points[static_cast<size_t>(i - 1)]).course;
        } else {
            const double c1 = g.points[static_cast<size_t>(i)].RhumbLine(g.points[static_cast<size_t>(i - 1)]).course;
            const double c2 = g.points[static_cast<size_t>(i)].RhumbLine(g.points[static_cast<size_t>(i + 1)]).course;
            x = (c1 + c2) / 2.0;
            // Courses more than 180 apart would average to the wrong side. c1 = 350 and c2 = 10
            // give 180, which becomes 0.
            if (std::fabs(c1 - c2) > 180.0) x += 180.0;
            if (x >= 360.0) x -= 360.0;
        }
    }
    // left holds for courses 0 up to 180, and the label goes the opposite way. Course 90 gives 270
    // with the label left of its anchor, and course 0 (the example above) gives 180.
    left = x >= 0 && x < 180.0;
    return left ? x + 180.0 : x - 180.0;
}

void drawLeaderLabel(Canvas& canvas, Point at, double direction, bool left, const std::string& text, Colour fill) {
    const TextMetrics tm = canvas.Metrics();
    const int h = tm.height + tm.externalLeading;
    const double a = direction * kDegToRad;
    // The anchor lies two text heights from the waypoint in `direction`, counted clockwise from
    // up: sin gives x and cos gives y, with y up.
    const Point anchor{at.x + static_cast<int>(std::lround(2.0 * h * std::sin(a))),
                       at.y + static_cast<int>(std::lround(2.0 * h * std::cos(a)))};
    const Pen dashed{PenStyle::Dash, 1, MakeRgb(0, 0, 0)};
    canvas.SetPen(dashed);
    canvas.Line(at, Point{anchor.x, anchor.y - h / 3});
    const int width = canvas.TextExtent(text).cx;
    const int leaderEnd = anchor.y - h / 3;
    const int top = leaderEnd + h * 2 / 5;
    const int bottom = leaderEnd - h;
    // The box runs from h*2/5 above the leader's end down to h below it, half a height past the
    // text on each side. For a left label it grows leftwards, matching the right-aligned text.
    const Rect box = left ? Rect{anchor.x - width - h / 2, top, anchor.x + h / 2, bottom}
                          : Rect{anchor.x - h / 2, top, anchor.x + width + h / 2, bottom};
    canvas.SetBrush(Brush{BrushStyle::Solid, fill, 255});
    canvas.Rectangle(box);
    // A transparent text background keeps the filled box visible behind the letters.
    canvas.SetBackground(false, 0);
    canvas.SetTextColour(MakeRgb(0, 0, 0));
    canvas.DrawText(Point{anchor.x, anchor.y - h / 6}, text, left ? HAlign::Right : HAlign::Left, VAlign::Top);
}

double distanceToSegment(Point p, Point a, Point b) {
    const double vx = static_cast<double>(b.x) - a.x, vy = static_cast<double>(b.y) - a.y;
    const double wx = static_cast<double>(p.x) - a.x, wy = static_cast<double>(p.y) - a.y;
    const double len2 = vx * vx + vy * vy;
    // t projects p onto ab as a fraction of its length and is clamped to the segment; a segment of
    // zero length measures from a.
    double t = len2 > 0 ? (wx * vx + wy * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(wx - t * vx, wy - t * vy);
}

}  // namespace

void CMapPicture::DrawRouteOverlay(Canvas& canvas, const CMap& map, const CWayDoc& route,
                                   const RouteOverlayOptions& options) {
    const CColorDoc* colours = m_Sources.colours;
    const CMapDoc* settings = m_Sources.settings;
    // Without colours or with an empty route nothing is drawn.
    if (!colours || route.GetCount() == 0) return;
    auto shown = [settings](int flag) { return settings && settings->IsShown(flag); };
    const RouteGeometry g = geometryOf(map, route);
    // When printing, active is -1, which no leg or waypoint index equals, so nothing is drawn in
    // the active colour.
    const int active = options.printing ? -1 : route.GetActive();
    CanvasStateScope scope(canvas);
    canvas.SetFont(m_LabelFont);
    // Legs, bearings and circles are clipped by the map frame. When printing, labels are drawn
    // with that clip switched off so they can reach past the plot.
    map.SetClip(canvas, true);

    // 1. Legs, and the stretches where a leg meets the terrain.
    for (const LegPiece& piece : g.pieces) {
        // With flag 9 on, every leg takes the track colour, the active leg included. Otherwise
        // only the leg starting at the active waypoint gets the active colour.
        const Colour colour = shown(9)                ? colours->m_crTrack
                              : piece.leg == active ? colours->m_crActive
                                                      : colours->m_crRoute;
        colours->DrawRouteLine(canvas, piece.a.x, piece.a.y, piece.b.x, piece.b.y, false, colour);
    }
    if (m_Sources.elevations && m_Sources.elevations->HasAreas() && shown(10)) {
        for (size_t i = 1; i < g.points.size(); ++i) {
            const CWayPoint& from = g.points[i - 1];
            const CWayPoint& to = g.points[i];
            // base is the 360 shift the leg's start received when drawn. Adding it to the conflict
            // longitudes puts those stretches on the same side as the leg.
            const double base = g.lons[i - 1] - from.m_dLon;
            m_Sources.elevations->ForEachTerrainConflict(
                from, from.GetAltitudeFeet(), to, to.GetAltitudeFeet(),
                [&](const CLatLon& a, const CLatLon& b, int32_t) {
                    const double lonA = a.m_dLon + base;
                    // The conflict's end is unwrapped from its start, like the legs.
                    const double lonB = lonA + CLatLon::LonDifference(a.m_dLon, b.m_dLon);
                    const Point pa = map.ToPoint(lonA, a.m_dLat);
                    const Point pb = map.ToPoint(lonB, b.m_dLat);
                    colours->DrawRouteLine(canvas, pa.x, pa.y, pb.x, pb.y, true, colours->m_crConflict);
                },
                false);
        }
    }
    // 2. Labels with leaders.
    for (size_t i = 0; i < g.points.size(); ++i) {
        // Without flag 8 only the active waypoint is labelled.
        if (!shown(8) && static_cast<int>(i) != active) continue;
        bool left = false;
        const double direction = labelDirection(g, static_cast<int>(i), left);
        if (options.printing) map.SetClip(canvas, false);
        drawLeaderLabel(canvas, g.device[i], direction, left, g.points[i].ShownText(),
                        static_cast<int>(i) == active ? colours->m_crActive : colours->m_crLabel);
        if (options.printing) map.SetClip(canvas, true);
    }
    // 3. Radio bearings from their stations.
    if (m_Sources.locations) {
        for (size_t i = 0; i < g.points.size(); ++i) {
            // Each waypoint has two bearings. An unset one, or one whose station name is not
            // found, is skipped.
            for (int b = 0; b < 2; ++b) {
                const CRadioBearing& bearing = g.points[i].GetBearing(b);
                CLocation station;
                if (!bearing.IsSet() || !m_Sources.locations->FindLocationByName(bearing.m_strStation, station))
                    continue;
                const double from = intoMap(map, station.m_dLon);
                // The bearing line starts at the station's drawn longitude and ends unwrapped
                // towards the waypoint, split at the map edge like a leg.
                double to = from + CLatLon::LonDifference(station.m_dLon, g.points[i].m_dLon);
                std::vector<LegPiece> pieces;
                linePieces(map, station.m_dLat, from, g.points[i].m_dLat, to, 0, pieces);
                for (const LegPiece& p : pieces) colours->DrawBearingLine(canvas, p.a.x, p.a.y, p.b.x, p.b.y, false);
            }
        }
    }
    // 4. Waypoint circles; hollow for the top of climb and of descent.
    for (size_t i = 0; i < g.points.size(); ++i) {
        const bool hollow = g.points[i].HasMark(WPT_TOP_OF_CLIMB) || g.points[i].HasMark(WPT_TOP_OF_DESCENT);
        colours->DrawWaypointCircle(canvas, g.device[i].x, g.device[i].y, false, hollow);
    }
}

RouteHit HitTestRoute(const CMap& map, const CWayDoc& route, Point point, double tolerance) {
    RouteHit hit;
    // !(tolerance >= 0) also rejects a NaN tolerance.
    if (route.GetCount() == 0 || !(tolerance >= 0)) return hit;
    const RouteGeometry g = geometryOf(map, route);
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < g.device.size(); ++i) {
        const double d = std::hypot(static_cast<double>(point.x) - g.device[i].x,
                                    static_cast<double>(point.y) - g.device[i].y);
        // Strict < keeps the earlier waypoint when two lie equally near.
        if (d <= tolerance && d < best) {
            best = d;
            hit = RouteHit{RouteHit::Kind::Waypoint, static_cast<int>(i), d};
        }
    }
    // Any waypoint within tolerance wins, even when a leg passes nearer.
    if (hit.kind != RouteHit::Kind::None) return hit;
    // Both pieces of a split leg report the same leg index, so a hit on either piece selects that
    // leg.
    for (const LegPiece& piece : g.pieces) {
        const double d = distanceToSegment(point, piece.a, piece.b);
        if (d <= tolerance && d < best) {
            best = d;
            hit = RouteHit{RouteHit::Kind::Leg, piece.leg, d};
        }
    }
    return hit;
}

int NearestLeg(const CWayDoc& route, double lat, double lon) {
    const int n = route.GetCount();
    if (n < 2) return -1;
    // Positions become 3-D vectors, and each leg is measured along the straight chord between its
    // ends.
    const Vector3 c = CLatLon(lat, lon).ToVector();
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    CWayPoint prev = route.GetWayPoint(0);
    for (int i = 0; i + 1 < n; ++i) {
        const CWayPoint next = route.GetWayPoint(i + 1);
        const Vector3 p = prev.ToVector();
        const Vector3 q = next.ToVector();
        const Vector3 d = q - p;
        const double dd = d.Dot(d);
        // A leg whose ends coincide is skipped.
        if (dd > 0) {
            // t projects the point onto the chord; a leg only counts when the foot falls within
            // it.
            const double t = (c - p).Dot(d) / dd;
            if (t >= 0 && t <= 1) {
                const double dist = (c - (p + d * t)).Length();
                if (dist < bestDistance) {
                    bestDistance = dist;
                    best = i;
                }
            } else if (i == n - 2) {
                const double dist = (c - q).Length();
                if (dist < bestDistance) {
                    bestDistance = dist;
                    best = n - 1;
                }
            }
        }
        // The next waypoint is kept as the start of the following leg, so each waypoint is fetched
        // once.
        prev = next;
    }
    return best;
}
