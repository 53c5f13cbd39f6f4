#pragma once
// The map window of the route: the route drawn over the map, and the map
// fitted to the route whenever the route changes.

#include "mapview/map_view_model.h"

class CRouteViewModel : public CMapViewModel {
public:
    explicit CRouteViewModel(const MapViewDocs& docs);

    // After a change of the route: without a stored map position, or while
    // the extent holds fewer than two points, the extent becomes the route's
    // box; then the zoom is reset and the route's title taken for printing.
    void RouteChanged();
    void DrawOverlay(Canvas& dc, const CMap& map, bool printing) override;
};
