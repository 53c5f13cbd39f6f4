/*
 * Picks the airspaces the profile shows, works out the vertical range each one covers on the
 * chart, and caches the airspaces the route crosses. Hits builds a byte key from the route points
 * and from each region's file name, switch, box and count. For active regions the key also holds
 * the size and write time of the region file and of its .seg companion. Only when the key differs
 * does Hits call RouteAirspaces, filter the result and store it. Invalidate makes the next call
 * read again.
 */
#include "profile/profile_airspaces.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "airspace/airspace.h"
#include "airspace/airspace_regions_doc.h"
#include "core/units.h"

namespace {

constexpr uint8_t kControlArea = 5;
constexpr uint8_t kControlZone = 6;
constexpr uint8_t kTerminalArea = 10;
constexpr uint8_t kClassD = 3;  // classes A to D are 0 to 3
constexpr double kDefaultUpperFeet = 10000.0;  // FL 100

template <typename T>
void appendBytes(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// The size and modification time of a file, so a region saved by the
// airspace editor is read again.
void appendFileStamp(std::string& key, const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A failed query writes -1 for the size or 0 for the time instead of throwing, so a missing
    // file still gives a fixed stamp.
    appendBytes(key, ec ? static_cast<uintmax_t>(-1) : size);
    const auto time = std::filesystem::last_write_time(path, ec);
    appendBytes(key, ec ? 0LL : static_cast<long long>(time.time_since_epoch().count()));
}

}  // namespace

bool ProfileShowsAirspace(const CAirspace& a) {
    // Control areas count only for classes A to D; control zones and terminal areas count for any
    // class.
    return (a.m_byType == kControlArea && a.m_byClass <= kClassD) || a.m_byType == kControlZone ||
           a.m_byType == kTerminalArea;
}

bool ProfileAirspaceExtent(const CAirspace& airspace, int altitudeUnit, double chartTop, double chartBottom,
                           double& upper, double& lower) {
    double upperFeet = 0, lowerFeet = 0;
    const bool hasUpper = airspace.UpperFeet(upperFeet);
    const bool hasLower = airspace.LowerFeet(lowerFeet);
    // Example in feet, chart 0 to 5000, no upper limit and a lower limit of 2500: upper becomes
    // min(10000, 5000) = 5000, lower stays 2500, and the result is true.
    if (!hasUpper && !hasLower) return false;
    if (!hasUpper) upperFeet = kDefaultUpperFeet;
    upper = std::min(ConvertLength(upperFeet, DIM_FEET, altitudeUnit), chartTop);
    lower = hasLower ? ConvertLength(lowerFeet, DIM_FEET, altitudeUnit) : chartBottom;
    lower = std::max(lower, chartBottom);
    return lower < chartTop && upper > lower;
}

std::string ProfileAirspaceCache::Key(const CAirspaceRegionsDoc& regions,
                                      const std::vector<RoutePosition>& route) const {
    std::string key;
    appendBytes(key, route.size());
    for (const RoutePosition& p : route) {
        appendBytes(key, p.lat);
        appendBytes(key, p.lon);
    }
    appendBytes(key, regions.m_Regions.size());
    for (const CAirspaceRegion& r : regions.m_Regions) {
        key += r.m_strFile;
        // The name ends with a nul so it cannot run into the bytes after it.
        key += '\0';
        appendBytes(key, r.m_bActive);
        appendBytes(key, r.m_nCount);
        for (double v : {r.m_dWest, r.m_dEast, r.m_dNorth, r.m_dSouth}) appendBytes(key, v);
        // Only active regions are stamped, so inactive ones cost no file queries.
        if (r.m_bActive) {
            appendFileStamp(key, r.m_strFile);
            std::string seg = r.m_strFile;
            // The .seg name replaces the last four characters. A name of four characters or fewer
            // gets no second stamp.
            if (seg.size() > 4) appendFileStamp(key, seg.replace(seg.size() - 4, 4, ".seg"));
        }
    }
    return key;
}

const std::vector<LegAirspaceHit>& ProfileAirspaceCache::Hits(CAirspaceRegionsDoc& regions,
                                                              const std::vector<RoutePosition>& route) {
    std::string key = Key(regions, route);
    // The key is built on every call; a valid cache with a matching key returns the stored hits
    // without reading.
    if (valid_ && key == key_) return hits_;
    ++reads_;
    hits_ = RouteAirspaces(regions, route);
    // Hits are filtered before they are stored, so the cache holds only shown airspaces.
    hits_.erase(std::remove_if(hits_.begin(), hits_.end(),
                               [](const LegAirspaceHit& h) { return !ProfileShowsAirspace(h.airspace); }),
                hits_.end());
    key_ = std::move(key);
    valid_ = true;
    return hits_;
}
