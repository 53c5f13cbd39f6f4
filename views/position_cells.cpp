/*
 * Splits a coordinate through CLatLon::Decompose into the number text and a separate hemisphere
 * letter, the two cells the location list draws.
 */
#include "views/position_cells.h"

#include "core/latlon.h"
#include "platform/string_table.h"

namespace {

constexpr int kDegMinSec = 1744;  // "%d %02d %02d"
constexpr int kDegMin = 1745;     // "%d %05.2f"
constexpr int kLetter = 1746;     // "%c"

}  // namespace

PositionCell FormatPositionCell(double coord, bool isLatitude, int positionFormat) {
    const CoordParts p = CLatLon::Decompose(coord, isLatitude);
    PositionCell cell;
    // Format 1 folds the seconds into decimal minutes (10 min 30 s gives 10.50); any other value
    // prints degrees, minutes and seconds.
    if (positionFormat == 1)
        cell.number = FormatStr(kDegMin, p.degrees, p.minutes + p.seconds / 60.0);
    else
        cell.number = FormatStr(kDegMinSec, p.degrees, p.minutes, p.seconds);
    cell.letter = FormatStr(kLetter, p.letter);
    return cell;
}
