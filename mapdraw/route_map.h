#pragma once
// The route window's picture in one call, as the window draws it before any
// zoom or scroll: the map fitted to the route's extent, the picture and the
// route over it. The command-line tool draws its images with it.

#include <string>

#include "core/latlon.h"
#include "mapdraw/map_extent.h"
#include "mapdraw/map_picture.h"

class CQuickFind;

// The box that "Ganze Region" shows: the positions of every location of the
// active regions, grown by a tenth on each side. False when there is none.
bool RegionExtent(const CQuickFind& index, CMapExtent& extent);

// The frame of a map window at zoom level 0 for `extent` on the drawing
// rectangle `area`: the box (centred on `centre` when given) fitted with its
// grid, then widened to everything the drawing rectangle shows. False for a
// polar area (the settings' m_bCannotShow is set then).
bool FitMapWindow(CMapPicture& picture, Canvas& canvas, CMap& map, CMapExtent extent, const Rect& area,
                  const CLatLon* centre = nullptr);

// Draws view 2 of `route` into `client` (logical units, y up): on a printing
// canvas inside the printed drawing rectangle with the title "NAME 1:SCALE".
// False when the route is empty or its area cannot be shown.
bool DrawRouteMap(CMapPicture& picture, Canvas& canvas, CMap& map, const CWayDoc& route, const Rect& client,
                  const std::string& title, const CLatLon* centre = nullptr);
