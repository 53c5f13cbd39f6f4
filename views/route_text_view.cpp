/*
 * Resolves what a route view computes with: values given to the view itself come first, then those
 * of its documents. Weather and load fall back to default-built static objects, so callers always
 * get a reference.
 */
#include "views/route_text_view.h"

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane_doc.h"
#include "route/way_doc.h"

// The documents are read on every call, so a later SetDocuments takes effect.
CWayDoc* CRouteTextView::Route() const {
    return m_pRoute ? m_pRoute : Documents().route;
}

const CPlane* CRouteTextView::Plane() const {
    if (m_pPlane) return m_pPlane;
    const CPlaneDoc* planes = Documents().planes;
    return planes ? planes->GetCurrentPlane() : nullptr;
}

bool CRouteTextView::GetRouteEnds(std::string& first, std::string& last) const {
    const CWayDoc* route = Route();
    return route && route->GetRouteEnds(first, last);
}

const CMetDoc& CRouteTextView::CurrentWeather() const {
    static const CMetDoc calm;
    const CMetDoc* met = Documents().weather;
    return met ? *met : calm;
}

const CLoadDoc& CRouteTextView::CurrentLoad() const {
    static const CLoadDoc none;
    const CLoadDoc* load = Documents().load;
    return load ? *load : none;
}
