/*
 * Keeps the route window's map in step with its route: it takes the route's title for printing,
 * refits the extent and resets the zoom after a change, and draws a non-empty route over the map.
 */
#include "mapview/route_view_model.h"

#include "route/way_doc.h"

CRouteViewModel::CRouteViewModel(const MapViewDocs& docs) : CMapViewModel(docs) {
    if (docs.route) m_strTitle = docs.route->GetTitle();
}

void CRouteViewModel::RouteChanged() {
    CWayDoc* route = Docs().route;
    if (!route) return;
    double lat = 0, lon = 0;
    // An empty getter counts as no stored position, so the extent is refilled from the route.
    const bool hasPosition = Docs().position.get && Docs().position.get(lat, lon);
    if (!hasPosition || !m_Extent.HasSeveral()) FillExtent();
    ResetZoom();
    m_strTitle = route->GetTitle();
}

void CRouteViewModel::DrawOverlay(Canvas& dc, const CMap& map, bool printing) {
    CWayDoc* route = Docs().route;
    if (!route || route->GetCount() == 0) return;
    RouteOverlayOptions options;
    options.printing = printing;
    m_Picture.DrawRouteOverlay(dc, map, *route, options);
}
