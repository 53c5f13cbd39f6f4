#pragma once
// A route to send to a Magellan or a GPS 100: the points as prepared for
// the receiver type (transfer names, types after the checks), with what
// these receivers take besides from the route itself: the identifier, the
// country code and the elevation.

#include <vector>

#include "gps/garmin_transfer.h"
#include "gps/received_data.h"

class CWayDoc;

// One point for each of `upload` (made from `route` by PrepareRouteUpload);
// the route is only read.
std::vector<GpsUploadPoint> OldGpsUploadPoints(const CWayDoc& route, const GarminRouteUpload& upload);
