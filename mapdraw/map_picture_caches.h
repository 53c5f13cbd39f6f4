#pragma once
// What a map picture keeps between drawings: the relief image of the last
// extent, the locations of the last box and the outlines of the airspaces.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "airspace/airspace.h"
#include "airspace/airspace_geometry.h"
#include "core/latlon.h"
#include "mapdraw/map_picture.h"
#include "terrain/elev_array.h"

struct MapLocation {
    double lat = 0.0;
    double lon = 0.0;
    double y = 0.0;  // Mercator ordinate of lat
    int type = 0;
    int direction = 0;  // runway direction of airports, degrees
    std::string name;
    std::string ident;
};

struct MapAirspace {
    AirspaceBox box;  // with the shown and date-line flags
    Pen pen;
    Boundary points;  // degrees, as the segments give them
    std::vector<double> ys;  // Mercator ordinates of the points
    // The label on the longest straight segment (none when `label` is empty).
    std::string label;
    double labelLat = 0, labelLon = 0;
    int course = 0;
    int orientation = 0;
};

// The frame a relief image was made for: equal keys give equal images.
struct ReliefKey {
    double west = 0, south = 0, scaleX = 0, scaleY = 0, originX = 0, originY = 0;
    Rect rect;
    int width = 0, height = 0;
    bool flight = false;
    double flightAltitude = 0;
    bool operator==(const ReliefKey&) const = default;
};

struct CMapPicture::Caches {
    // Copies of the grids with their files held open while the picture lives.
    bool gridsValid = false;
    std::vector<CElevArray> grids;

    bool reliefValid = false;
    ReliefKey reliefKey;
    RasterImage relief;
    std::shared_ptr<const PreparedImage> prepared;
    std::type_index preparedKind{typeid(void)};

    bool locationsValid = false;
    LatLonBox locationBox;
    std::vector<MapLocation> locations;

    bool airspacesValid = false;
    std::vector<MapAirspace> airspaces;
};
