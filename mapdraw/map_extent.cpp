/*
 * Builds a latitude/longitude box from a run of positions and keeps each longitude as a running
 * offset from the first one, so a path across the 180° meridian gives one unbroken range. Start
 * resets the state, each Add widens it, and Finish pads the box; Start has to come before Add, and
 * Finish comes last. FromRoute runs that sequence over a route's waypoints, and SetBox loads a
 * ready box into the same state.
 */
#include "mapdraw/map_extent.h"

#include <algorithm>
#include <cmath>

#include "route/way_doc.h"
#include "route/way_point.h"

void CMapExtent::Start(double lat, double lon) {
    m_bSeveral = false;
    m_bAll = false;
    m_dLastLon = lon;
    m_dFirstLon = lon;
    m_dOffset = m_dEastOffset = m_dWestOffset = 0.0;
    m_Box = LatLonBox{lat, lon, lat, lon};
}

void CMapExtent::Add(double lat, double lon) {
    m_bSeveral = true;
    // The offset sums each step's longitude difference, so it can pass ±180 instead of wrapping
    // back.
    m_dOffset += CLatLon::LonDifference(m_dLastLon, lon);
    m_dLastLon = lon;
    m_dEastOffset = std::max(m_dEastOffset, m_dOffset);
    m_dWestOffset = std::min(m_dWestOffset, m_dOffset);
    // Once the east and west offsets together cover 360°, m_bAll stays set for every later Add,
    // because only Start and SetBox clear it.
    if (std::fabs(m_dEastOffset) + std::fabs(m_dWestOffset) >= 360.0) {
        m_bAll = true;
    }
    if (m_bAll) {
        // A full-world box is centred on the first longitude: a first longitude of 170 gives a
        // west of -10 and an east of 350.
        m_Box.west = m_dFirstLon - 180.0;
        m_Box.east = m_dFirstLon + 180.0;
    } else {
        m_Box.west = m_dFirstLon + m_dWestOffset;
        m_Box.east = m_dFirstLon + m_dEastOffset;
    }
    m_Box.north = std::max(m_Box.north, lat);
    m_Box.south = std::min(m_Box.south, lat);
}

void CMapExtent::Finish() {
    // A single point gets half a degree on each side, so the box never has zero size.
    if (!m_bSeveral) {
        m_Box.north += 0.5;
        m_Box.south -= 0.5;
        m_Box.west -= 0.5;
        m_Box.east += 0.5;
        return;
    }
    if (m_bAll) return;
    // Several points get a 10% margin on every side: a 20° height becomes 24°.
    const double height = m_Box.north - m_Box.south;
    const double width = m_Box.east - m_Box.west;
    m_Box.north += height * 0.1;
    m_Box.south -= height * 0.1;
    m_Box.west -= width * 0.1;
    m_Box.east += width * 0.1;
    // If that margin makes the box 360° wide or more, it becomes exactly one world around the
    // first longitude.
    if (m_Box.east - m_Box.west >= 360.0) {
        m_Box.west = m_dFirstLon - 180.0;
        m_Box.east = m_dFirstLon + 180.0;
    }
}

LatLonBox CMapExtent::CentreOn(double lat, double lon) {
    const double halfHeight = (m_Box.north - m_Box.south) / 2.0;
    const double halfWidth = (m_Box.east - m_Box.west) / 2.0;
    // Braced order is north, west, south, east, as in Start. A box of 40–50 N and -10–10 E,
    // centred on (0, 100), becomes 5 to -5 and 90 to 110.
    m_Box = LatLonBox{lat + halfHeight, lon - halfWidth, lat - halfHeight, lon + halfWidth};
    return m_Box;
}

bool CMapExtent::FromRoute(const CWayDoc& route) {
    const int count = route.GetCount();
    // An empty route leaves the current state untouched.
    if (count == 0) return false;
    for (int i = 0; i < count; ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        if (i == 0)
            Start(wp.m_dLat, wp.m_dLon);
        else
            Add(wp.m_dLat, wp.m_dLon);
    }
    Finish();
    return true;
}

void CMapExtent::SetBox(const LatLonBox& box) {
    m_bSeveral = true;
    m_bAll = box.east - box.west >= 360.0;
    // The box's centre acts as the first longitude, so any later Add measures from it. Because
    // m_bSeveral is set, a later Finish adds the 10% margin.
    m_dFirstLon = m_dLastLon = (box.west + box.east) / 2.0;
    m_dOffset = 0.0;
    m_dWestOffset = box.west - m_dFirstLon;
    m_dEastOffset = box.east - m_dFirstLon;
    m_Box = box;
}
