/*
 * Builds the three status-bar pane texts from one StatusPaneInput snapshot, and the pane widths
 * from the width of the position label. The track gate in trackFeedsPanes decides whether altitude
 * and speed come from the moving map's last track point. When the gate is closed, the elevation
 * comes from the terrain under the cursor and the speed from the aircraft's cruise speed.
 */
#include "shell/app_status_panes.h"

#include <cmath>

#include "platform/numtext.h"

namespace {

// Returned instead of an empty text, which would show the pane disabled.
const char* const kNoValue = "---";

// While the moving map runs with a track of 2 to 32768 points, the track's
// last point supplies the altitude and the speed.
bool trackFeedsPanes(const StatusPaneInput& in) {
    return in.movingMapRunning && in.trackPoints >= 2 && in.trackPoints <= 32768;
}

}  // namespace

std::string PositionPaneText(const StatusPaneInput& in) {
    if (!in.cursor.IsValid()) return {};
    return in.cursor.Format(1);
}

std::string ElevationPaneText(const StatusPaneInput& in) {
    // Outside the track gate a stored last altitude is ignored. For example, altitude 3500 and
    // elevation 1200 in "ft" give "3500 / 1200 ft".
    const std::optional<long> altitude = trackFeedsPanes(in) ? in.lastAltitude : std::nullopt;
    const std::optional<long> elevation = in.cursorElevation;
    const char* unit = in.altitudeUnit.c_str();
    if (altitude && elevation) return strFormat("%ld / %d %s", *altitude, static_cast<int>(*elevation), unit);
    if (altitude) return strFormat("%ld %s", *altitude, unit);
    if (elevation) return strFormat("%d %s", static_cast<int>(*elevation), unit);
    return kNoValue;
}

std::string SpeedPaneText(const StatusPaneInput& in) {
    // The moving map's speed takes precedence even when the route view is current. An empty speed
    // text there gives "---", not the cruise speed.
    if (trackFeedsPanes(in)) return in.lastSpeedText.empty() ? kNoValue : in.lastSpeedText;
    // The finiteness and magnitude checks keep the cast to int in range. For example, 105.7 with
    // "kt" prints as " 105 kt" through "%4d".
    if (in.routeViewCurrent && in.cruiseSpeed && std::isfinite(*in.cruiseSpeed) &&
        std::fabs(*in.cruiseSpeed) < 1.0e6)
        return strFormat("%4d %s", static_cast<int>(*in.cruiseSpeed), in.speedUnit.c_str());
    return kNoValue;
}

StatusPaneWidths ComputeStatusPaneWidths(int positionLabelWidth) {
    // For example, a label width of 41 gives 102 (102.5 truncated) for position and elevation, and
    // 51 for speed.
    const int wide = static_cast<int>(positionLabelWidth * 2.5);
    return {wide, wide, wide / 2};
}
