#pragma once
// KML files of the track and of a route: one placemark with the line in the
// route colour and width of scanned maps. Heights are written in metres;
// points without a position are left out, and so is the height of a point
// that has none. A line needs two points: a single point is written as a
// point placemark.

#include <string>

#include "tracks/xml_document.h"

class CColorDoc;
class CTrackDoc;
class CWayDoc;
class Prompt;

constexpr const char* kKmlNamespace = "http://www.opengis.net/kml/2.2";
constexpr const char* kKmlGxNamespace = "http://www.google.com/kml/ext/2.2";
constexpr const char* kAtomNamespace = "http://www.w3.org/2005/Atom";

// String number of the message after a successful export.
constexpr int kStrFileSaved = 1672;

// The KML name of a document title: the text up to its first "."; "Unnamed"
// when there is none or the title begins with ".".
std::string KmlName(const std::string& title);

class CKmlDocBase : public CXmlDocument {
public:
    CKmlDocBase() { m_strDefaultExt = ".kml"; }
    // Number of coordinates the last build wrote.
    int CoordinateCount() const { return m_nCoordinates; }

protected:
    // Builds the tree around `coordinates` ("lon,lat[,height]\r\n" lines).
    void BuildTree(const std::string& name, const CColorDoc& colours, std::string coordinates, int count);

    int m_nCoordinates = 0;
};

class CTrackKmlDoc : public CKmlDocBase {
public:
    // Sets the path and builds the tree from the visible points; true when
    // there was a point with a position (the document is then modified).
    bool Export(const CTrackDoc& track, const CColorDoc& colours, const std::string& path);
};

class CWayKmlDoc : public CKmlDocBase {
public:
    bool Export(const CWayDoc& route, const CColorDoc& colours, const std::string& path);
};

// The menu commands: a save dialog preset with the export name, then the
// file and the message "Datei »%s« wurde gespeichert!". False when cancelled
// or nothing could be written (after a message saying why).
bool ExportTrackKmlCommand(const CTrackDoc& track, const CColorDoc& colours, Prompt& prompt);
bool ExportRouteKmlCommand(const CWayDoc& route, const CColorDoc& colours, Prompt& prompt);

// Non-interactive exports for tools: true when written.
bool WriteTrackKml(const CTrackDoc& track, const CColorDoc& colours, const std::string& path, Prompt& prompt);
bool WriteRouteKml(const CWayDoc& route, const CColorDoc& colours, const std::string& path, Prompt& prompt);
