/*
 * Builds the route window's starting picture in one call. RegionExtent derives a box from the
 * location index. FitMapWindow fits a CMap frame to an extent in two passes through
 * CMapPicture::Fit. DrawRouteMap chains the route's extent, the drawing rectangle, that fit, the
 * picture layers and the route overlay. The CMap passed in is changed by the fits and must be
 * fitted before Draw and DrawRouteOverlay use it; a false from either fit stops everything before
 * anything is drawn.
 */
#include "mapdraw/route_map.h"

#include <algorithm>

#include "locations/lalo_list.h"
#include "locations/quick_find.h"
#include "route/way_doc.h"

bool RegionExtent(const CQuickFind& index, CMapExtent& extent) {
    const CLaLoList& list = index.Positions();
    if (list.Count() == 0) return false;
    // The box starts inverted (north at -90, west at 180, south at 90, east at -180), so the first
    // position sets every side.
    LatLonBox box{-90.0, 180.0, 90.0, -180.0};
    for (int i = 0; i < list.Count(); ++i) {
        const LaLoEntry& e = list.At(i);
        box.north = std::max(box.north, static_cast<double>(e.lat));
        box.south = std::min(box.south, static_cast<double>(e.lat));
        box.west = std::min(box.west, static_cast<double>(e.lon));
        box.east = std::max(box.east, static_cast<double>(e.lon));
    }
    const double height = box.north - box.south;
    const double width = box.east - box.west;
    // Each side grows by a tenth of its span: positions from 10° to 20° N end as 9° to 21° N. A
    // single position leaves a box of zero size.
    box.north += height * 0.1;
    box.south -= height * 0.1;
    box.west -= width * 0.1;
    box.east += width * 0.1;
    extent.SetBox(box);
    return true;
}

bool FitMapWindow(CMapPicture& picture, Canvas& canvas, CMap& map, CMapExtent extent, const Rect& area,
                  const CLatLon* centre) {
    const LatLonBox box = centre ? extent.CentreOn(centre->m_dLat, centre->m_dLon) : extent.Box();
    // The first fit sets m_nMarginX, m_nMarginY and the world-to-device mapping that the corner
    // conversions below rely on.
    if (!picture.Fit(canvas, map, box, area, false)) return false;
    // The window shows the whole drawing rectangle: take its corners inside
    // the label margins as the visible box and fit that.
    double west, north, east, south;
    // With y up, area.top is the upper edge. So (left + margin, top) gives the north-west corner
    // and (right, bottom - margin) the south-east, leaving out the margins on the left and at the
    // bottom.
    map.DeviceToWorld(static_cast<double>(area.left + map.m_nMarginX), static_cast<double>(area.top), west, north);
    map.DeviceToWorld(static_cast<double>(area.right), static_cast<double>(area.bottom - map.m_nMarginY), east,
                      south);
    return picture.Fit(canvas, map, LatLonBox{north, west, south, east}, area, false);
}

bool DrawRouteMap(CMapPicture& picture, Canvas& canvas, CMap& map, const CWayDoc& route, const Rect& client,
                  const std::string& title, const CLatLon* centre) {
    CMapExtent extent;
    if (!extent.FromRoute(route)) return false;
    // Printing is read from the canvas device, so the same call makes both the screen picture and
    // the printed one.
    const bool printing = canvas.Device().printing;
    const Rect area = CMapPicture::DrawingRect(client, printing);
    if (!FitMapWindow(picture, canvas, map, extent, area, centre)) return false;
    MapDrawOptions options;
    options.printing = printing;
    options.title = title;
    // Draw is clipped to the whole client rectangle, while the fit used the smaller drawing
    // rectangle.
    picture.Draw(canvas, map, client, options);
    RouteOverlayOptions overlay;
    overlay.printing = printing;
    picture.DrawRouteOverlay(canvas, map, route, overlay);
    return true;
}
