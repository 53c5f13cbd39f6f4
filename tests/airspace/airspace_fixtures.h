/*
 * Builds airspace segments and small airspace documents for the tests. makeSegment sets the ident,
 * number and shape; lineSegment, circleSegment and arcSegment add coordinates on top of it.
 * addPolygon and addCircle add the airspace record first, then its segments under the same ident.
 */
#pragma once
// Small airspace documents for the tests.

#include <string>
#include <vector>

#include "airspace/airspace_doc.h"

// The ident ties a segment to its airspace, and the number gives its place within that airspace.
inline CAirspaceSegment makeSegment(const std::string& ident, int number, uint8_t shape) {
    CAirspaceSegment s;
    s.m_szIdent = ident;
    s.m_lNumber = number;
    s.m_byShape = shape;
    return s;
}

// The shape defaults to a rhumb line; arcSegment passes its own shape through.
inline CAirspaceSegment lineSegment(const std::string& ident, int number, double lat1, double lon1, double lat2,
                                    double lon2, uint8_t shape = SEG_RHUMB) {
    CAirspaceSegment s = makeSegment(ident, number, shape);
    s.m_dStartLat = lat1;
    s.m_dStartLon = lon1;
    s.m_dEndLat = lat2;
    s.m_dEndLon = lon2;
    return s;
}

// The radius is in nautical miles.
inline CAirspaceSegment circleSegment(const std::string& ident, int number, double lat, double lon, double nm) {
    CAirspaceSegment s = makeSegment(ident, number, SEG_CIRCLE);
    s.m_dCentreLat = lat;
    s.m_dCentreLon = lon;
    s.m_dRadius = nm;
    return s;
}

inline CAirspaceSegment arcSegment(const std::string& ident, int number, uint8_t shape, double lat1, double lon1,
                                   double lat2, double lon2, double clat, double clon, double nm) {
    // An arc reuses the line builder for its end points, then adds the centre and the radius.
    CAirspaceSegment s = lineSegment(ident, number, lat1, lon1, lat2, lon2, shape);
    s.m_dCentreLat = clat;
    s.m_dCentreLon = clon;
    s.m_dRadius = nm;
    return s;
}

// Adds a polygon airspace of rhumb lines through the points (lat, lon).
inline void addPolygon(CAirspaceDoc& doc, const std::string& ident, const std::vector<std::pair<double, double>>& pts) {
    CAirspace a;
    a.m_szIdent = ident;
    a.m_szName = "Polygon " + ident;
    doc.AddAirspace(a);
    // The ring is closed: the last point connects back to the first through the modulo, so n
    // points give n segments numbered 1 to n. Three points give three segments. An empty list adds
    // none.
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& p = pts[i];
        const auto& q = pts[(i + 1) % pts.size()];
        doc.m_Segments.AddSegment(lineSegment(ident, static_cast<int>(i) + 1, p.first, p.second, q.first, q.second));
    }
}

inline void addCircle(CAirspaceDoc& doc, const std::string& ident, double lat, double lon, double nm) {
    CAirspace a;
    a.m_szIdent = ident;
    a.m_szName = "Circle " + ident;
    doc.AddAirspace(a);
    // A circle is a single segment numbered 1.
    doc.m_Segments.AddSegment(circleSegment(ident, 1, lat, lon, nm));
}
