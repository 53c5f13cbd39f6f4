/*
 * Builds the point list for the older receivers by pairing each prepared upload point with the
 * route point at the same index, stopping at the shorter list. Names and types come from the
 * prepared point; identifier, country, position and elevation come from the route.
 */
#include "gpsxfer/old_gps_upload.h"

#include "core/units.h"
#include "platform/rounding.h"
#include "route/way_doc.h"

std::vector<GpsUploadPoint> OldGpsUploadPoints(const CWayDoc& route, const GarminRouteUpload& upload) {
    std::vector<GpsUploadPoint> points;
    for (int i = 0; i < route.GetCount() && static_cast<size_t>(i) < upload.points.size(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        const GarminWaypoint& prepared = upload.points[static_cast<size_t>(i)];
        GpsUploadPoint p;
        p.name = prepared.ident;  // the transfer name
        p.type = prepared.type;
        // User points carry no identifier.
        p.ident = p.type == WP_USER ? std::string() : wp.GetIdent();
        p.country = wp.GetCountry();
        p.lat = wp.m_dLat;
        p.lon = wp.m_dLon;
        if (const auto e = wp.GetElevation())
            p.altitudeFt = static_cast<int32_t>(floorHalf(ConvertLength(*e, wp.GetElevationUnit(), DIM_FEET)));
        points.push_back(p);
    }
    return points;
}
