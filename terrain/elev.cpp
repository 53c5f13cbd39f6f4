/*
 * Geometry of a rectangular terrain area, given by its north-west corner and its extent south and
 * east in minutes. It provides derived edges, a label, point and area comparison, edge crossings
 * of a leg in Mercator coordinates, archive storage and the elevation in feet. Longitudes are
 * unwrapped next to the west edge, so an area lying across 180° is measured consistently.
 */
#include "terrain/elev.h"

#include <algorithm>
#include <cmath>

#include "core/archive.h"
#include "platform/numtext.h"
#include "platform/string_table.h"
#include "terrain/terrain_strings.h"

namespace {

constexpr double kDegToRad = 0.017453292222222222;
constexpr double kRadToDeg = 57.295780490442965;

// Whole degrees and rounded minutes (60 carried into the degrees).
void wholeMinutes(double value, int& degrees, int& minutes) {
    // The sign is dropped and the magnitude capped at 360; NaN or infinity gives 0°0'. Example:
    // 12.9996 gives 12° and 59.976 + 0.5, truncated to 60 minutes, which is carried into 13°0'.
    const double a = std::isfinite(value) ? std::min(std::fabs(value), 360.0) : 0.0;
    degrees = static_cast<int>(a);
    minutes = static_cast<int>((a - degrees) * 60.0 + 0.5);
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
}

}  // namespace

// The extent is in minutes: north 50 with extent 90 gives south 48.5, clamped to the poles.
double CElev::South() const { return std::clamp(North() - m_nExtSouth / 60.0, -90.0, 90.0); }

double CElev::East() const {
    // Measures from the west edge to the wrapped south-east longitude, adding 360 when that falls
    // west of the west edge.
    const double e = West() + CLatLon::LonDifference(West(), GetSouthEast().m_dLon);
    return e < West() ? e + 360.0 : e;
}

CLatLon CElev::GetSouthEast() const {
    // Example: west 179 with extent 120 minutes gives 181, wrapped to -179.
    double lon = West() + m_nExtEast / 60.0;
    if (lon > 180.0) lon -= 360.0;
    if (lon < -180.0) lon += 360.0;
    return CLatLon(South(), lon);
}

std::string CElev::GetLabel() const {
    int latD, latM, lonD, lonM;
    wholeMinutes(North(), latD, latM);
    wholeMinutes(West(), lonD, lonM);
    const std::string corner = strFormat(LoadStr(1739), latD, latM, North() < 0 ? 'S' : 'N', lonD, lonM,
                                         West() < 0 ? 'W' : 'E');
    return strFormat(LoadStr(kStrAreaLabel), corner.c_str(), m_nExtSouth, m_nExtEast);
}

int CElev::ComparePoint(const CLatLon& p, bool inclusive) const {
    const double n = North(), s = South(), w = West();
    double e = w + CLatLon::LonDifference(w, GetSouthEast().m_dLon);
    // Both the east edge and the point are placed relative to the west edge. When the east edge
    // wrapped below it, a negative point longitude is shifted by 360 as well.
    double x = w + CLatLon::LonDifference(w, p.m_dLon);
    if (e < w) {
        e += 360.0;
        if (x < 0.0) x += 360.0;
    }
    const double lat = p.m_dLat;
    // Inclusive counts points on the border as inside; otherwise the border is outside.
    const bool inside = inclusive ? (w <= x && x <= e && s <= lat && lat <= n)
                                  : (w < x && x < e && s < lat && lat < n);
    if (inside) return 0;
    // An outside point is ordered -1 or 1. At or west of the west edge, -1 means at or north of
    // the north edge; elsewhere, -1 means at or north of the south edge.
    if (x <= w) return lat >= n ? -1 : 1;
    return lat >= s ? -1 : 1;
}

int CElev::Compare(const CElev& o) const {
    if (North() == o.North() && West() == o.West() && South() == o.South() && East() == o.East()) return 0;
    double ow = o.West(), oe = o.East();
    const bool wraps = West() + CLatLon::LonDifference(West(), GetSouthEast().m_dLon) < West();
    if (wraps) {
        if (ow < 0) ow += 360.0;
        if (oe < 0) oe += 360.0;
    }
    const double on = o.North(), os = o.South();
    // Any corner of `o` strictly inside this area counts as overlap and returns 0.
    for (const CLatLon& c : {CLatLon(on, ow), CLatLon(on, oe), CLatLon(os, oe), CLatLon(os, ow)})
        if (ComparePoint(c, false) == 0) return 0;
    // Otherwise `o` is ordered by its middle latitude, in the same way as ComparePoint.
    const double m = os + (on - os) * 0.5;
    if (oe <= West()) return m >= North() ? -1 : 1;
    return m >= South() ? -1 : 1;
}

// The leg as a straight line in Mercator coordinates, P1 + t*D with
// 0 <= t <= 1, against the parallel y = edge: the longitude where they meet.
bool CElev::CrossesParallel(const CLatLon& from, const CLatLon& to, double y1, double y2, double edgeLat,
                            double& lon) const {
    const double dy = y2 - y1;
    if (dy == 0.0) return false;
    // t is 0 at `from` and 1 at `to`. Outside that range, the parallel is not reached within the
    // leg.
    const double t = (CLatLon::MercatorY(edgeLat) - y1) / dy;
    if (t < 0.0 || t > 1.0) return false;
    const double dlon = CLatLon::LonDifference(from.m_dLon, to.m_dLon);
    // The longitude is interpolated in t along the shorter way round; the radian round trip leaves
    // it in degrees.
    const double x = (from.m_dLon * kDegToRad + t * dlon * kDegToRad) * kRadToDeg;
    // Against the area's longitudes: x brought next to its west edge.
    const double w = West(), e = East();
    double shifted = w + CLatLon::LonDifference(w, x);
    // Small tolerances let a crossing exactly on a corner still count.
    if (shifted < w - 1e-12 && shifted + 360.0 <= e) shifted += 360.0;
    if (shifted < w - 1e-9 || shifted > e + 1e-9) return false;
    // Returned wrapped back into the -180 to 180 range when above 180.
    lon = shifted > 180.0 ? shifted - 360.0 : shifted;
    return true;
}

bool CElev::CrossesMeridian(const CLatLon& from, const CLatLon& to, double y1, double y2, double edgeLon,
                            double& lat) const {
    const double dlon = CLatLon::LonDifference(from.m_dLon, to.m_dLon);
    if (dlon == 0.0) return false;
    // The edge's longitude unwrapped next to the leg's start.
    double rel = CLatLon::LonDifference(from.m_dLon, edgeLon);
    // rel is taken the same way round as the leg runs, so t is positive when the edge lies ahead
    // of the start.
    if (dlon > 0 && rel < 0) rel += 360.0;
    if (dlon < 0 && rel > 0) rel -= 360.0;
    const double t = rel / dlon;
    if (t < 0.0 || t > 1.0) return false;
    // The latitude comes from Mercator y interpolated at t. It must lie within both the area's and
    // the leg's latitude spans, and is clamped into the leg's.
    const double l = CLatLon::InverseMercator(y1 + t * (y2 - y1));
    const double lo = std::min(from.m_dLat, to.m_dLat), hi = std::max(from.m_dLat, to.m_dLat);
    if (l < South() - 1e-9 || l > North() + 1e-9 || l < lo - 1e-9 || l > hi + 1e-9) return false;
    lat = std::clamp(l, lo, hi);
    return true;
}

bool CElev::CrossesNorthEdge(const CLatLon& from, const CLatLon& to, double& lon) const {
    return CrossesParallel(from, to, CLatLon::MercatorY(from.m_dLat), CLatLon::MercatorY(to.m_dLat), North(), lon);
}
bool CElev::CrossesSouthEdge(const CLatLon& from, const CLatLon& to, double& lon) const {
    return CrossesParallel(from, to, CLatLon::MercatorY(from.m_dLat), CLatLon::MercatorY(to.m_dLat), South(), lon);
}
bool CElev::CrossesWestEdge(const CLatLon& from, const CLatLon& to, double& lat) const {
    return CrossesMeridian(from, to, CLatLon::MercatorY(from.m_dLat), CLatLon::MercatorY(to.m_dLat), West(), lat);
}
bool CElev::CrossesEastEdge(const CLatLon& from, const CLatLon& to, double& lat) const {
    // Uses the wrapped south-east longitude rather than East(), which may exceed 180.
    return CrossesMeridian(from, to, CLatLon::MercatorY(from.m_dLat), CLatLon::MercatorY(to.m_dLat),
                           GetSouthEast().m_dLon, lat);
}

void CElev::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        // Coordinates are narrowed to float. Fields are written in the order they are read below.
        ar.WriteFloat(static_cast<float>(m_NorthWest.m_dLat));
        ar.WriteFloat(static_cast<float>(m_NorthWest.m_dLon));
        ar.WriteI16(m_nExtSouth);
        ar.WriteI16(m_nExtEast);
        ar.WriteI32(m_lElevation);
        ar.WriteI16(m_nElevUnit);
        return;
    }
    // Only version 1 is read; any other version leaves the area unchanged and reads nothing from
    // the archive.
    if (version != 1) return;
    m_NorthWest.m_dLat = ar.ReadFloat();
    m_NorthWest.m_dLon = ar.ReadFloat();
    m_nExtSouth = ar.ReadI16();
    m_nExtEast = ar.ReadI16();
    m_lElevation = ar.ReadI32();
    m_nElevUnit = ar.ReadI16();
}

double CElev::ElevationFeet() const {
    // The no-value marker is passed through unconverted.
    if (m_lElevation == NOVALUE_ALTITUDE) return NOVALUE_ALTITUDE;
    return ConvertLength(m_lElevation, m_nElevUnit, DIM_FEET);
}
