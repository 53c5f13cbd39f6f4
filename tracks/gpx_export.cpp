// Writing routes and tracks as GPX 1.1.

#include <cctype>

#include "core/units.h"
#include "platform/calendar.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "tracks/export_common.h"
#include "tracks/gpx.h"
#include "tracks/kml_doc.h"
#include "tracks/track_doc.h"
#include "tracks/xml_document.h"

namespace {

// Twelve hours in seconds; GpxTrackText takes a drop in the time of day larger than this as the
// step over midnight into the next day.
constexpr long kHalfDay = 43200;

// Writes the XML declaration and opens the gpx root with the GPX 1.1 default namespace and the
// gpxtpx prefix that the speed extension uses. The root is left open, so each caller ends its text
// with "</gpx>".
void appendHeader(std::string& out) {
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<gpx version=\"1.1\" creator=\"Navora\" xmlns=\"";
    out += kGpxNamespace;
    out += "\" xmlns:gpxtpx=\"";
    out += kGpxSpeedNamespace;
    out += "\">\n";
}

// Writes one element on its own line. Only the text is escaped; indent and name are copied as they
// are, so they must already be plain element names.
void appendElement(std::string& out, const char* indent, const char* name, std::string_view text) {
    out += indent;
    out += '<';
    out += name;
    out += '>';
    AppendXmlEscaped(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

// Opens a point element with latitude and longitude to seven decimals and stops after '>', so the
// caller writes the children and the closing tag.
void appendPointStart(std::string& out, const char* indent, const char* name, const CLatLon& pos) {
    out += indent;
    out += '<';
    out += name;
    out += " lat=\"";
    AppendFixed(out, pos.m_dLat, 7);
    out += "\" lon=\"";
    AppendFixed(out, pos.m_dLon, 7);
    out += "\">";
}

// Adds ".gpx" only when the chosen name has no extension at all: "flight" becomes "flight.gpx",
// while "flight.xml" is kept.
std::string withGpx(const std::string& path) {
    return fileExtension(path).empty() ? path + ".gpx" : path;
}

// A cancelled dialog or an empty name returns false with no message. A failed write also returns
// false without a message here. The success message naming the final path appears only after
// `write` returns true.
bool exportCommand(const std::string& name, const std::string& folder, Prompt& prompt,
                   const std::function<bool(const std::string&)>& write) {
    const auto chosen = prompt.ChooseSaveFile("Speichern unter", folder + name + ".gpx", FileFilter{"GPX (*.gpx)", "*.gpx"});
    if (!chosen || chosen->empty()) return false;
    const std::string path = withGpx(*chosen);
    if (!write(path)) return false;
    prompt.Message(FormatStr(kStrFileSaved, path.c_str()));
    return true;
}

}  // namespace

// Example: "20070301 Flug" gives year 2007, month 3, day 1, and the result is the count of days
// from 1970-01-01 times 86400. "2007030" (too short), "200703011" (ninth digit), a date
// CalendarDate rejects (such as month 13) and years before 1970 all give no date.
std::optional<long long> TrackDateFromTitle(const std::string& title) {
    if (title.size() < 8) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(title[static_cast<size_t>(i)]))) return std::nullopt;
    // A ninth digit makes it some other number.
    if (title.size() > 8 && std::isdigit(static_cast<unsigned char>(title[8]))) return std::nullopt;
    // std::stoi cannot throw here, because all eight characters were checked to be digits.
    const int year = std::stoi(title.substr(0, 4));
    const int month = std::stoi(title.substr(4, 2));
    const int day = std::stoi(title.substr(6, 2));
    const auto date = CalendarDate(day, month, year);
    if (!date || year < 1970) return std::nullopt;
    const auto days = std::chrono::sys_days(*date).time_since_epoch().count();
    return static_cast<long long>(days) * 86400;
}

// The name is the title up to its first dot ("Alpen.wpt" gives "Alpen"). When KmlName yields
// "Unnamed" (no dot, or a leading dot), the whole title is used instead of that word.
std::string GpxRouteText(const CWayDoc& route) {
    std::string out;
    appendHeader(out);
    out += "  <rte>\n";
    appendElement(out, "    ", "name", KmlName(route.GetTitle()) == "Unnamed" ? route.GetTitle() : KmlName(route.GetTitle()));
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        // Invalid waypoints are left out of the route and are not counted anywhere.
        if (!wp.IsValid()) continue;
        appendPointStart(out, "    ", "rtept", CLatLon(wp.m_dLat, wp.m_dLon));
        out += '\n';
        if (const auto elevation = wp.GetElevation()) {
            out += "      <ele>";
            // Each waypoint carries its own elevation unit, so the conversion to metres is done
            // per point and written with one decimal.
            AppendFixed(out, ConvertLength(*elevation, wp.GetElevationUnit(), DIM_METER), 1);
            out += "</ele>\n";
        }
        // Other programs show the ident; the full name goes into the
        // description.
        const std::string& ident = wp.GetIdent();
        // The full name becomes the <name> only when there is no ident. A <desc> is written only
        // when both ident and name are present.
        appendElement(out, "      ", "name", ident.empty() ? wp.GetName() : ident);
        if (!ident.empty() && !wp.GetName().empty()) appendElement(out, "      ", "desc", wp.GetName());
        out += "    </rtept>\n";
    }
    out += "  </rte>\n</gpx>\n";
    return out;
}

// Writes only the first PointCount() points, so a partly shown track exports only its visible
// part. The reserve is a size estimate of about 200 bytes per point.
std::string GpxTrackText(const CTrackDoc& track) {
    std::string out;
    const int n = track.PointCount();
    out.reserve(static_cast<size_t>(n) * 200 + 512);
    appendHeader(out);
    out += "  <trk>\n";
    appendElement(out, "    ", "name", KmlName(track.GetTitle()) == "Unnamed" ? track.GetTitle() : KmlName(track.GetTitle()));
    out += "    <trkseg>\n";
    const std::optional<long long> date = TrackDateFromTitle(track.GetTitle());
    // Both units are turned into one factor each before the loop, and every altitude and speed is
    // then multiplied by it.
    const double toMetres = ConvertLength(1.0, track.AltitudeUnit(), DIM_METER);
    const double toMps = ConvertSpeed(1.0, track.SpeedUnit(), DIM_MPS);
    long long dayStart = date ? *date : 0;
    // -1 marks that no earlier point exists, so the first point cannot trigger a day change.
    int previousSeconds = -1;
    bool segmentHasPoints = false;
    long long formattedDay = -1;
    std::string dayText;
    for (int i = 0; i < n; ++i) {
        const CTrackPoint& p = track.PointAt(i);
        // A step back in time of more than half a day passes midnight.
        const int seconds = p.SecondsOfDay();
        // This runs before the position check, so points without a position still move the day on.
        // Example: 86000 (23:53:20) followed by 300 differs by 85700 > 43200, so dayStart grows by
        // one day.
        if (previousSeconds >= 0 && previousSeconds - seconds > kHalfDay) dayStart += 86400;
        previousSeconds = seconds;
        const auto pos = p.GetPosition();
        if (!pos) continue;
        // A new trkseg is opened only when the current one already holds a point, so no empty
        // segment is written in the middle. A segment start whose earlier points all lacked a
        // position simply continues the open segment. With no positioned point at all, the output
        // holds one empty trkseg.
        if (p.IsSegmentStart() && segmentHasPoints) {
            out += "    </trkseg>\n    <trkseg>\n";
            segmentHasPoints = false;
        }
        appendPointStart(out, "      ", "trkpt", *pos);
        if (const auto altitude = p.GetAltitude()) {
            out += "<ele>";
            AppendFixed(out, *altitude * toMetres, 1);
            out += "</ele>";
        }
        // Without a date taken from the title, no <time> is written at all, because the time of
        // day alone cannot form a full timestamp.
        if (date) {
            // The date changes at most once a day: it is formatted then.
            if (dayStart != formattedDay) {
                const std::tm t = UtcFromSeconds(dayStart);
                char buffer[64];
                // std::tm counts years from 1900 and months from 0, hence the two corrections.
                std::snprintf(buffer, sizeof buffer, "<time>%04d-%02d-%02dT", t.tm_year + 1900, t.tm_mon + 1,
                              t.tm_mday);
                dayText = buffer;
                formattedDay = dayStart;
            }
            out += dayText;
            // Example: 45296 seconds gives 12, 34 and 56, written as "12:34:56Z". The hour is
            // taken modulo 24, so a value of a day or more wraps around.
            const int clock[3] = {seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
            for (int k = 0; k < 3; ++k) {
                out += static_cast<char>('0' + clock[k] / 10);
                out += static_cast<char>('0' + clock[k] % 10);
                out += k < 2 ? ':' : 'Z';
            }
            out += "</time>";
        }
        // The speed is converted from the track's unit to m/s and written with two decimals.
        if (const auto speed = p.GetSpeed()) {
            out += "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>";
            AppendFixed(out, *speed * toMps, 2);
            out += "</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions>";
        }
        out += "</trkpt>\n";
        segmentHasPoints = true;
    }
    out += "    </trkseg>\n  </trk>\n</gpx>\n";
    return out;
}

// The whole text is built in memory first and then handed to SaveTextFile.
bool WriteRouteGpx(const CWayDoc& route, const std::string& path, Prompt& prompt) {
    return SaveTextFile(path, GpxRouteText(route), prompt);
}

bool WriteTrackGpx(const CTrackDoc& track, const std::string& path, Prompt& prompt) {
    return SaveTextFile(path, GpxTrackText(track), prompt);
}

// The dialog is preset with RouteExportName in the folder that ExportFolder gives for the route's
// path.
bool ExportRouteGpxCommand(const CWayDoc& route, Prompt& prompt) {
    return exportCommand(RouteExportName(route), ExportFolder(route.GetPathName()), prompt,
                         [&](const std::string& path) { return WriteRouteGpx(route, path, prompt); });
}

bool ExportTrackGpxCommand(const CTrackDoc& track, Prompt& prompt) {
    return exportCommand(TrackExportName(track), ExportFolder(track.GetPathName()), prompt,
                         [&](const std::string& path) { return WriteTrackGpx(track, path, prompt); });
}
