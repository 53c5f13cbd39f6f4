#pragma once

#include "core/latlon.h"

class CWayDoc;

// The box accumulator of the map windows: collects positions, follows them
// across the 180° meridian and gives the box a window fits its map to.
class CMapExtent {
public:
    void Start(double lat, double lon);
    void Add(double lat, double lon);
    void Finish();
    // Moves the box, keeping its size, so that (lat, lon) is its centre.
    LatLonBox CentreOn(double lat, double lon);

    const LatLonBox& Box() const { return m_Box; }
    bool HasSeveral() const { return m_bSeveral; }
    bool SpansAll() const { return m_bAll; }

    // Takes a box as it is (several points, no growth); west <= east.
    void SetBox(const LatLonBox& box);

    // The waypoints of a route (without bearing stations), finished; false
    // when the route is empty.
    bool FromRoute(const CWayDoc& route);

private:
    bool m_bSeveral = false;
    bool m_bAll = false;
    double m_dLastLon = 0.0;
    double m_dOffset = 0.0;
    double m_dEastOffset = 0.0;
    double m_dWestOffset = 0.0;
    double m_dFirstLon = 0.0;
    LatLonBox m_Box;
};
