#pragma once
// The centre of an arc of a given radius through a start and an end point,
// found on a Mercator chart frame laid around the start point.

#include "core/latlon.h"

struct ArcCentreResult {
    CLatLon centre;
    double radiusNm = 0.0;   // the radius used (changed when the circles do not meet)
    bool radiusChanged = false;
};

// The two circles of radius `radiusNm` around start and end (in a Mercator
// plane of the box start ± 1° on a 2000 × 2000 area) are intersected;
// `second` picks the other of the two solutions. When the circles do not
// meet, the radius becomes half the rhumb-line distance and the centre the
// midpoint.
ArcCentreResult ArcCentre(const CLatLon& start, const CLatLon& end, double radiusNm, bool second);
