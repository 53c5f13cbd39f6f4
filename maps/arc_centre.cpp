/*
 * Finds an arc centre on a plane. It lays a Mercator frame of start ± 1° onto a 2000-unit square,
 * turns start, end and radius into plane units, intersects the two circles there and converts the
 * centre back to latitude and longitude. When the circles do not meet, it falls back to the
 * rhumb-line midpoint with half the distance as radius.
 */
#include "maps/arc_centre.h"

#include <cmath>

#include "maps/map.h"

ArcCentreResult ArcCentre(const CLatLon& start, const CLatLon& end, double radiusNm, bool second) {
    CMap map = CMap::Mercator();
    map.SetArea(start.m_dLat + 1.0, start.m_dLon - 1.0, start.m_dLat - 1.0, start.m_dLon + 1.0,
                Rect{0, 2000, 2000, 0}, false);
    double ax, ay, bx, by;
    map.WorldToDeviceExact(start.m_dLon, start.m_dLat, ax, ay);
    // The end is unwrapped from the start so an arc over the 180° meridian stays in one piece on
    // the frame.
    const double endLon = start.m_dLon + CLatLon::LonDifference(start.m_dLon, end.m_dLon);
    map.WorldToDeviceExact(endLon, end.m_dLat, bx, by);
    // The radius as a plane distance: the plane length of that many NM due
    // north of the start.
    double nx, ny;
    // radiusNm / 60 degrees of latitude, one NM per minute; the radius is measured northwards
    // because the frame is laid around the start.
    map.WorldToDeviceExact(start.m_dLon, start.m_dLat + radiusNm / 60.0, nx, ny);
    const double r = std::fabs(ny - ay);
    const double dx = bx - ax;
    const double dy = by - ay;
    const double d = std::sqrt(dx * dx + dy * dy);

    ArcCentreResult result;
    result.radiusNm = radiusNm;
    // Coincident points (d 0) or points more than a diameter apart have no intersection.
    if (d == 0.0 || d > 2.0 * r) {
        const CourseDistance cd = start.RhumbLine(end);
        result.radiusNm = cd.distance / 2.0;
        result.radiusChanged = true;
        result.centre = CLatLon::RhumbLinePoint(start, end, cd.distance / 2.0);
        if (result.centre.m_dLon > 180.0) result.centre.m_dLon -= 360.0;
        if (result.centre.m_dLon < -180.0) result.centre.m_dLon += 360.0;
        return result;
    }
    // Circle-circle intersection: the foot point on the chord, then the
    // perpendicular offset to either side.
    const double a = d / 2.0;
    // Clamping keeps rounding from taking the root of a small negative number when d is almost 2r.
    const double h = std::sqrt(std::max(0.0, r * r - a * a));
    const double mx = ax + dx / 2.0;
    const double my = ay + dy / 2.0;
    // The offset is perpendicular to the chord; second takes the opposite side.
    const double sign = second ? -1.0 : 1.0;
    const double cx = mx + sign * h * (-dy) / d;
    const double cy = my + sign * h * dx / d;
    double lon, lat;
    map.DeviceToWorld(cx, cy, lon, lat);
    // The result is brought back into -180 to 180 after the unwrapping.
    if (lon > 180.0) lon -= 360.0;
    if (lon < -180.0) lon += 360.0;
    result.centre = CLatLon(lat, lon);
    return result;
}
