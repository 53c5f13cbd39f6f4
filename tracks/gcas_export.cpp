/*
 * Renders a route as GCAS XML text from string-table fragments, one point block per waypoint, and
 * saves it. ExportGcasCommand picks the path in a save dialog, WriteGcas names the route after the
 * file title, and GcasText builds the text that SaveTextFile writes.
 */
#include "tracks/gcas_export.h"

#include "core/latlon.h"
#include "core/units.h"
#include "locations/location.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "tracks/export_common.h"
#include "tracks/kml_doc.h"
#include "tracks/xml_document.h"

namespace {

// String-table ids of the XML fragments; the route, point, Coord and coordinate fragments are
// filled by FormatStr, the rest are appended as loaded.
enum : int {
    kStrRouteOpen = 1235,
    kStrRouteClose = 1236,
    kStrPointOpen = 1237,
    kStrPointClose = 1238,
    kStrName = 1239,
    kStrNameEnd = 1240,
    kStrType = 1241,
    kStrTypeEnd = 1242,
    kStrFrequency = 1243,
    kStrFrequencyEnd = 1244,
    kStrKey = 1245,
    kStrKeyEnd = 1246,
    kStrLanding = 1247,
    kStrLandingEnd = 1248,
    kStrCoord = 1249,
    kStrCoordEnd = 1250,
    kStrLatitude = 1251,
    kStrLongitude = 1252,
};

// Any type not listed yields nullptr, and the point then gets no type element.
const char* typeCode(int type) {
    switch (type) {
        case WP_AIRPORT:
        case WP_SAIL:
        case WP_HELI:
            return "0";
        case WP_REPORT:
        case WP_INTERSECTION:
            return "100";
        case WP_NDB:
            return "5";
        case WP_VOR:
            return "4";
        case WP_USER:
            return "8";
        default:
            return nullptr;
    }
}

std::string coordinateText(int id, double value, bool isLatitude) {
    const CoordParts parts = CLatLon::Decompose(value, isLatitude);
    // Southern and western values get a leading minus in front of the parts from Decompose.
    const bool negative = parts.letter == 'S' || parts.letter == 'W';
    return FormatStr(id, negative ? "-" : "", parts.degrees, parts.minutes, parts.seconds);
}

}  // namespace

std::string GcasText(const CWayDoc& route, const std::string& routeName) {
    std::string out = FormatStr(kStrRouteOpen, XmlEscaped(routeName, true).c_str());
    const int count = route.GetCount();
    for (int i = 0; i < count; ++i) {
        CWayPoint wp;
        // A waypoint GetAt cannot read is skipped, but numbering, keys and the landing flag still
        // follow the index, so numbers can have gaps.
        if (!route.GetAt(i, wp)) continue;
        out += FormatStr(kStrPointOpen, i + 1);

        // A four-character ident goes before the name, as in the short labels.
        std::string name = utf8Length(wp.GetIdent()) == 4 ? wp.GetIdent() + " " + wp.GetName() : wp.GetName();
        out += LoadStr(kStrName);
        out += XmlEscaped(name);
        out += LoadStr(kStrNameEnd);

        if (const char* code = typeCode(wp.GetType())) {
            out += LoadStr(kStrType);
            out += code;
            out += LoadStr(kStrTypeEnd);
        }

        out += LoadStr(kStrFrequency);
        // The code is in thousandths; it goes through float and back, then rounds to a whole
        // number, so code 113250 gives "113250M". Zero or less leaves the element empty.
        if (wp.FrequencyCode() > 0) {
            const float frequency = static_cast<float>(wp.FrequencyCode() * 0.001);
            const long long whole = truncateToLong(static_cast<double>(frequency) * 1000.0 + 0.5);
            out += strFormat(wp.GetType() == WP_NDB ? "%lldK" : "%lldM", whole);
        }
        out += LoadStr(kStrFrequencyEnd);

        out += LoadStr(kStrKey);
        // The key is the zero-based index in four digits, so the first point is WP0000, while its
        // point number is 1.
        out += strFormat("WP%04d", i);
        out += LoadStr(kStrKeyEnd);

        out += LoadStr(kStrLanding);
        // Only the last index is marked as the landing.
        out += i == count - 1 ? "WAHR" : "FALSCH";
        out += LoadStr(kStrLandingEnd);

        if (wp.IsValid()) {
            // The elevation of the location in feet, from its own unit.
            if (const auto elevation = wp.GetElevation()) {
                const long feet = static_cast<long>(
                    truncateToLong(ConvertLength(*elevation, wp.GetElevationUnit(), DIM_FEET)));
                out += FormatStr(kStrCoord, feet);
            } else {
                // Without an elevation, the Coord tag is opened literally without its altitude
                // part.
                out += "\t\t<Coord>";
            }
            out += coordinateText(kStrLatitude, wp.m_dLat, true);
            out += coordinateText(kStrLongitude, wp.m_dLon, false);
            out += LoadStr(kStrCoordEnd);
        }
        out += LoadStr(kStrPointClose);
    }
    out += LoadStr(kStrRouteClose);
    return out;
}

bool WriteGcas(const CWayDoc& route, const std::string& path, Prompt& prompt) {
    return SaveTextFile(path, GcasText(route, fileTitle(path)), prompt);
}

bool ExportGcasCommand(const CWayDoc& route, Prompt& prompt) {
    const std::string start = ExportFolder(route.GetPathName()) + RouteExportName(route) + ".xml";
    const auto chosen = prompt.ChooseSaveFile("Speichern unter", start, FileFilter{"ExportGCAS (*.xml)", "*.xml"});
    // A cancelled dialog or an empty name ends the command without writing.
    if (!chosen || chosen->empty()) return false;
    // Adds ".xml" only when the chosen name has no extension at all.
    const std::string path = fileExtension(*chosen).empty() ? *chosen + ".xml" : *chosen;
    if (!WriteGcas(route, path, prompt)) return false;
    prompt.Message(FormatStr(kStrFileSaved, path.c_str()));
    return true;
}
