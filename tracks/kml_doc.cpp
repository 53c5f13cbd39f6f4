/*
 * Writes the track or a route as a KML file with one placemark. Each Export method turns the
 * positioned points into coordinate lines and passes them with their count to BuildTree, which
 * builds the XML tree and marks the document modified. runExport then saves that document, and the
 * command functions add a save dialog and a success message around it. Export also sets the path,
 * so the document must not be reused for another file without exporting again.
 */
#include "tracks/kml_doc.h"

#include <functional>

#include "core/units.h"
#include "maps/color_doc.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "tracks/export_common.h"
#include "tracks/track_doc.h"

namespace {

// Shown as a warning when Export found no point with a position.
constexpr const char* kNoPoints = "Die Datei wurde nicht geschrieben: Es gibt keinen Punkt mit einer Position.";

// One coordinate line: longitude, latitude and, when known, the height.
void appendCoordinate(std::string& out, const CLatLon& pos, const double* heightMetres) {
    // KML puts longitude before latitude. Each value is written with 16 decimals, and each line
    // ends in CRLF.
    AppendFixed(out, pos.m_dLon, 16);
    out += ',';
    AppendFixed(out, pos.m_dLat, 16);
    if (heightMetres) {
        out += ',';
        AppendFixed(out, *heightMetres, 16);
    }
    out += "\r\n";
}

// Adds ".kml" only when the name has no extension at all.
std::string withKml(const std::string& path) {
    return fileExtension(path).empty() ? path + ".kml" : path;
}

// The prompt is attached before Save so that messages from saving reach the caller's prompt. Save
// runs only when the tree marked the document modified.
bool runExport(CKmlDocBase& doc, bool built, const std::string& path, Prompt& prompt) {
    if (!built) {
        prompt.Message(kNoPoints, MessageKind::Warning);
        return false;
    }
    doc.SetPrompt(prompt);
    return doc.IsModified() && doc.Save(path);
}

// Works like the GPX export dialog, except that the caller passes the filter label shown in the
// dialog.
bool exportCommand(const std::string& name, const char* filter, Prompt& prompt, const std::string& folder,
                   const std::function<bool(const std::string&)>& write) {
    const auto chosen = prompt.ChooseSaveFile("Speichern unter", folder + name + ".kml", FileFilter{filter, "*.kml"});
    if (!chosen || chosen->empty()) return false;
    const std::string path = withKml(*chosen);
    if (!write(path)) return false;
    prompt.Message(FormatStr(kStrFileSaved, path.c_str()));
    return true;
}

}  // namespace

// Examples: "20070301.trk" gives "20070301", "a.b.c" gives "a", and both "Alpen" and ".trk" give
// "Unnamed".
std::string KmlName(const std::string& title) {
    const size_t dot = title.find('.');
    if (dot == std::string::npos || dot == 0) return "Unnamed";
    return title.substr(0, dot);
}

// The coordinate text is moved into the coordinates element unchanged. With two or more
// coordinates it becomes a tessellated LineString, and with one it becomes a Point. The Export
// methods never call this with zero.
void CKmlDocBase::BuildTree(const std::string& name, const CColorDoc& colours, std::string coordinates, int count) {
    m_nCoordinates = count;
    CreateRoot("kml", kKmlNamespace);
    SetVersion("1.0");
    SetEncoding("UTF-8");
    CXmlElement* kml = DocumentElement();
    AddAttribute(kml, "xmlns:gx", kKmlGxNamespace);
    AddAttribute(kml, "xmlns:kml", kKmlNamespace);
    AddAttribute(kml, "xmlns:atom", kAtomNamespace);
    CXmlElement* document = AddElement(kml, "Document");
    AddElement(document, "name", name);
    CXmlElement* placemark = AddElement(document, "Placemark");
    AddElement(placemark, "name", name);
    CXmlElement* style = AddElement(placemark, "Style");
    CXmlElement* lineStyle = AddElement(style, "LineStyle");
    AddElement(lineStyle, "color", colours.GetKmlColour());
    AddElement(lineStyle, "width", colours.GetKmlWidth());
    if (count >= 2) {
        CXmlElement* line = AddElement(placemark, "LineString");
        AddElement(line, "tessellate", "1");
        line->m_Children.push_back(std::make_unique<CXmlElement>("coordinates", std::move(coordinates)));
    } else {
        CXmlElement* point = AddElement(placemark, "Point");
        point->m_Children.push_back(std::make_unique<CXmlElement>("coordinates", std::move(coordinates)));
    }
    // The modified flag is what runExport checks before it saves.
    SetModifiedFlag(ElementCount() > 0);
}

// Only the first PointCount() points are used, and points without a position are left out. A point
// without an altitude gets a two-value line with no height.
bool CTrackKmlDoc::Export(const CTrackDoc& track, const CColorDoc& colours, const std::string& path) {
    SetPathName(path);
    std::string coordinates;
    const int n = track.PointCount();
    coordinates.reserve(static_cast<size_t>(n) * 64);
    int count = 0;
    const int16_t unit = track.AltitudeUnit();
    const double toMetres = ConvertLength(1.0, unit, DIM_METER);
    for (int i = 0; i < n; ++i) {
        const CTrackPoint& p = track.PointAt(i);
        const auto pos = p.GetPosition();
        if (!pos) continue;
        const auto altitude = p.GetAltitude();
        // The 0.0 is never written: without an altitude a null pointer is passed instead of its
        // address.
        const double metres = altitude ? *altitude * toMetres : 0.0;
        appendCoordinate(coordinates, *pos, altitude ? &metres : nullptr);
        ++count;
    }
    // With no coordinate, the tree is not built and the document stays unmodified, although the
    // path is already set.
    if (count == 0) return false;
    BuildTree(KmlName(track.GetTitle()), colours, std::move(coordinates), count);
    return true;
}

bool CWayKmlDoc::Export(const CWayDoc& route, const CColorDoc& colours, const std::string& path) {
    SetPathName(path);
    std::string coordinates;
    int count = 0;
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        if (!wp.IsValid()) continue;
        const auto elevation = wp.GetElevation();
        // The elevation is converted from each waypoint's own unit to metres.
        const double metres = elevation ? ConvertLength(*elevation, wp.GetElevationUnit(), DIM_METER) : 0.0;
        appendCoordinate(coordinates, CLatLon(wp.m_dLat, wp.m_dLon), elevation ? &metres : nullptr);
        ++count;
    }
    if (count == 0) return false;
    BuildTree(KmlName(route.GetTitle()), colours, std::move(coordinates), count);
    return true;
}

// Builds a fresh document for each call, so no earlier tree or count carries over.
bool WriteTrackKml(const CTrackDoc& track, const CColorDoc& colours, const std::string& path, Prompt& prompt) {
    CTrackKmlDoc doc;
    const bool built = doc.Export(track, colours, path);
    return runExport(doc, built, path, prompt);
}

bool WriteRouteKml(const CWayDoc& route, const CColorDoc& colours, const std::string& path, Prompt& prompt) {
    CWayKmlDoc doc;
    const bool built = doc.Export(route, colours, path);
    return runExport(doc, built, path, prompt);
}

bool ExportTrackKmlCommand(const CTrackDoc& track, const CColorDoc& colours, Prompt& prompt) {
    return exportCommand(TrackExportName(track), "ExportKML (*.kml)", prompt, ExportFolder(track.GetPathName()),
                         [&](const std::string& path) { return WriteTrackKml(track, colours, path, prompt); });
}

bool ExportRouteKmlCommand(const CWayDoc& route, const CColorDoc& colours, Prompt& prompt) {
    return exportCommand(RouteExportName(route), "Export (*.kml)", prompt, ExportFolder(route.GetPathName()),
                         [&](const std::string& path) { return WriteRouteKml(route, colours, path, prompt); });
}
