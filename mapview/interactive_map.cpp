#include "mapview/interactive_map.h"

#include <cmath>

#include "mapdraw/map_picture.h"
#include "maps/map_doc.h"
#include "route/way_doc.h"

CInteractiveMap::CInteractiveMap(CMapDoc* settings) : m_pSettings(settings) {
    if (m_pSettings) {
        m_pSettings->m_dCentreLat = 1000.0;
        m_pSettings->m_dCentreLon = 1000.0;
    }
}

double CInteractiveMap::NormaliseLon(double lon) {
    if (!std::isfinite(lon)) return lon;
    lon = std::fmod(lon, 360.0);
    if (lon > 180.0 + 1e-10) lon -= 360.0;
    if (lon < -180.0 - 1e-10) lon += 360.0;
    return lon;
}

void CInteractiveMap::SetCursorPosition(double lat, double lon) {
    m_dLat = lat;
    m_dLon = NormaliseLon(lon);
    if (m_pSettings) {
        m_pSettings->m_dCentreLat = m_dLat;
        m_pSettings->m_dCentreLon = m_dLon;
    }
}

void CInteractiveMap::StartTimer(int tenths) {
    StopTimer();
    if (startTimer) startTimer(tenths);
}

void CInteractiveMap::StopTimer() {
    if (stopTimer) stopTimer();
}

bool CInteractiveMap::ActivateNearestLeg(CWayDoc& route, double lat, double lon, const void* sender) {
    const int index = NearestLeg(route, lat, lon);
    if (index < 0 || index == route.GetActive()) return false;
    route.SetActive(index);
    route.UpdateAllViews(0, sender);
    return true;
}
