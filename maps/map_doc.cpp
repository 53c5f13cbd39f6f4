/*
 * Holds the twelve show flags and the cursor position. Serialize writes or reads the flags
 * together with their count, and the setters keep indexes in range and flags at 0 or 1.
 */
#include "maps/map_doc.h"

#include <cmath>

#include "core/archive.h"

void CMapDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteI32(kFlagCount);
        for (int32_t flag : m_bShow) ar.WriteI32(flag);
        return;
    }
    const int32_t count = ar.ReadI32();
    ar.CheckCount(count, 4, "map flag count");
    for (int i = 0; i < kFlagCount; ++i) m_bShow[i] = i < count ? ar.ReadI32() : 0;
    for (int i = kFlagCount; i < count; ++i) ar.ReadI32();
}

void CMapDoc::SetShown(int index, int value) {
    if (index < 0 || index >= kFlagCount) return;
    m_bShow[static_cast<size_t>(index)] = value ? 1 : 0;
}

void CMapDoc::Toggle(int index) { SetShown(index, !IsShown(index)); }

int CMapDoc::FlagOfCommand(int command) {
    const int index = command - kFirstCommand;
    // For example, command 32948 gives flag 2.
    return index >= 0 && index < kFlagCount ? index : -1;
}

void CMapDoc::SetCentre(double lat, double lon) {
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 1000.0;
    // Only a real position is reduced, so 190 becomes -170; a non-finite part sets both to the
    // 1000 marker.
    if (lat != 1000.0 && lon != 1000.0 && (lon > 180.0 || lon < -180.0)) lon = std::remainder(lon, 360.0);
    m_dCentreLat = lat;
    m_dCentreLon = lon;
}
