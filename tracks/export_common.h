#pragma once
// Small pieces the KML, GCAS and GPX exports share: file names offered in
// the save dialog, numbers as text, and the atomic save of a text file.

#include <string>
#include <string_view>

class CTrackDoc;
class CWayDoc;
class CLocation;
class Prompt;

// The short label of a waypoint: its ident when that has exactly four
// characters, else its name when shorter than five characters, else the
// first four characters of the name.
std::string ShortLabel(const CLocation& loc);
// The file name (without extension) the export dialogs offer for a route:
// its title up to the last "."; the title "KeinName" becomes the short
// labels of the first and the last waypoint.
std::string RouteExportName(const CWayDoc& route);
// For the track: its title up to the last ".", or "KeinName" without ".".
std::string TrackExportName(const CTrackDoc& track);
// The folder the export dialogs start in: the document's folder, else the
// program directory.
std::string ExportFolder(const std::string& documentPath);

// `value` with exactly `decimals` decimals, C locale, appended to `out`.
void AppendFixed(std::string& out, double value, int decimals);

// Writes `text` atomically to `path`; false after the save-error message.
bool SaveTextFile(const std::string& path, std::string_view text, Prompt& prompt);
