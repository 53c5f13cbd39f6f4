/*
 * Builds the default names and start folder the export dialogs offer, writes numbers as
 * fixed-point text, and saves text through StoreFile. RouteExportName and TrackExportName both cut
 * the title at its last dot, and differ only in what they do when the title has no dot.
 */
#include "tracks/export_common.h"

#include <charconv>
#include <cmath>

#include "core/archive.h"
#include "core/file_reason.h"
#include "locations/location.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "tracks/track_doc.h"

namespace {

// Reports through hadDot whether a dot was found; without one the whole title is returned
// unchanged, while "a.b.kml" gives "a.b".
std::string upToLastDot(const std::string& title, bool* hadDot) {
    const size_t dot = title.rfind('.');
    *hadDot = dot != std::string::npos;
    return *hadDot ? title.substr(0, dot) : title;
}

}  // namespace

std::string ShortLabel(const CLocation& loc) {
    if (utf8Length(loc.GetIdent()) == 4) return loc.GetIdent();
    if (utf8Length(loc.GetName()) < 5) return loc.GetName();
    return utf8Left(loc.GetName(), 4);
}

std::string RouteExportName(const CWayDoc& route) {
    bool hadDot = false;
    const std::string name = upToLastDot(route.GetTitle(), &hadDot);
    // Only a dotless untitled route with at least one waypoint gets labels; for example, ident
    // EDFE first and name Würzburg last give "EDFEWürz".
    if (!hadDot && name == LoadStr(kStrTrackNoName) && route.GetCount() > 0)
        return ShortLabel(route.GetWayPoint(0)) + ShortLabel(route.GetWayPoint(route.GetCount() - 1));
    return name;
}

std::string TrackExportName(const CTrackDoc& track) {
    bool hadDot = false;
    const std::string name = upToLastDot(track.GetTitle(), &hadDot);
    return hadDot ? name : std::string(LoadStr(kStrTrackNoName));
}

std::string ExportFolder(const std::string& documentPath) {
    const std::string dir = dirPart(documentPath);
    return dir.empty() ? programDir() : dir;
}

void AppendFixed(std::string& out, double value, int decimals) {
    // Non-finite values are written as zero, so NaN or infinity never reaches to_chars.
    if (!std::isfinite(value)) value = 0.0;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.append(buffer, result.ptr);
}

bool SaveTextFile(const std::string& path, std::string_view text, Prompt& prompt) {
    return StoreFile(path, prompt, [text](CArchive& ar) { ar.WriteRaw(text.data(), text.size()); });
}
