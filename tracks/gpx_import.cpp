// Reading a route from a GPX file (through libxml2's parser, without network
// access or entity expansion) and turning it into waypoints.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/archive.h"
#include "core/file_reason.h"
#include "core/units.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/rounding.h"
#include "locations/quick_find.h"
#include "route/way_doc.h"
#include "tracks/gpx.h"

namespace {

// The same message is used for oversized input, text libxml2 cannot parse and a root element other
// than gpx.
constexpr const char* kNotGpx = "Die Datei ist keine lesbare GPX-Datei.";
constexpr const char* kNoPoints = "Die GPX-Datei enthält keine Route und keine Wegpunkte mit gültiger Position.";
// Files beyond this size are no route a pilot plans.
constexpr size_t kMaxFileSize = 64u * 1024u * 1024u;

// Deleter that lets unique_ptr release the libxml2 document on every return path.
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Compares the element's local name only; the namespace is not checked, so the same element names
// under any namespace are accepted.
bool isNamed(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Joins the direct text and CDATA children and ignores nested elements, then trims the blanks at
// both ends: "<name> EDDF </name>" gives "EDDF".
std::string textOf(const xmlNode* node) {
    std::string text;
    for (const xmlNode* c = node->children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            text += reinterpret_cast<const char*>(c->content);
    return std::string(trimBlanks(text));
}

// xmlGetProp returns a copy that must be released with xmlFree, which happens before returning. A
// missing attribute and text that does not parse both give no number.
std::optional<double> attributeNumber(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return std::nullopt;
    const auto number = parseDouble(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return number;
}

// Reads one <rtept> or <wpt>; false when it has no valid position.
bool readPoint(const xmlNode* node, GpxPoint& point) {
    // Both coordinates must be present, finite and within ±90 and ±180; otherwise the point counts
    // as skipped. Repeated name or desc children overwrite each other, so the last one wins. An
    // elevation that is not finite or has a magnitude of 100000 m or more is dropped, but the
    // point is still kept.
    const auto lat = attributeNumber(node, "lat");
    const auto lon = attributeNumber(node, "lon");
    if (!lat || !lon || !std::isfinite(*lat) || !std::isfinite(*lon) || std::fabs(*lat) > 90.0 ||
        std::fabs(*lon) > 180.0)
        return false;
    point.lat = *lat;
    point.lon = *lon;
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (isNamed(c, "name")) {
            point.name = textOf(c);
        } else if (isNamed(c, "desc")) {
            point.description = textOf(c);
        } else if (isNamed(c, "ele")) {
            const auto ele = parseDouble(textOf(c));
            if (ele && std::isfinite(*ele) && std::fabs(*ele) < 100000.0) point.elevation = *ele;
        }
    }
    return true;
}

// Looks only at direct children with the given name and adds each one to either `points` or
// `skipped`.
void readPoints(const xmlNode* parent, const char* name, GpxRoute& route) {
    for (const xmlNode* c = parent->children; c; c = c->next) {
        if (!isNamed(c, name)) continue;
        GpxPoint point;
        if (readPoint(c, point))
            route.points.push_back(std::move(point));
        else
            ++route.skipped;
    }
}

}  // namespace

// libxml2 takes the length as int, so the size is checked against INT32_MAX as well as the 64 MiB
// limit.
std::optional<GpxRoute> ParseGpxRoute(std::string_view bytes, std::string& error) {
    if (bytes.size() > kMaxFileSize || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = kNotGpx;
        return std::nullopt;
    }
    // NONET forbids network fetches, NOERROR and NOWARNING keep libxml2 from printing diagnostics,
    // and NOCDATA merges CDATA into ordinary text nodes.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "gpx.xml", nullptr, options));
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || !isNamed(root, "gpx")) {
        error = kNotGpx;
        return std::nullopt;
    }
    GpxRoute route;
    const xmlNode* rte = nullptr;
    // Only the first <rte> is read; any further routes in the file are ignored.
    for (const xmlNode* c = root->children; c && !rte; c = c->next)
        if (isNamed(c, "rte")) rte = c;
    if (rte) {
        // When the route has several <name> children, the last one wins.
        for (const xmlNode* c = rte->children; c; c = c->next)
            if (isNamed(c, "name")) route.name = textOf(c);
        readPoints(rte, "rtept", route);
    }
    // The waypoint list is used when there is no route or the route had no valid point. `skipped`
    // is reset so it counts only the wpt elements passed over. The metadata name is used only when
    // the route gave none.
    if (route.points.empty()) {
        route.skipped = 0;
        readPoints(root, "wpt", route);
        if (route.name.empty())
            for (const xmlNode* c = root->children; c; c = c->next)
                if (isNamed(c, "metadata"))
                    for (const xmlNode* m = c->children; m; m = m->next)
                        if (isNamed(m, "name")) route.name = textOf(m);
    }
    if (route.points.empty()) {
        error = kNoPoints;
        return std::nullopt;
    }
    return route;
}

// Points past CWayDoc::kMaxWayPoints are dropped silently. A point is matched only when a matcher
// exists and the point has a name. An unmatched point becomes a user waypoint named after its
// name, or after its description when the name is empty. Its elevation is converted from metres to
// feet and rounded with floorHalf.
int BuildRouteFromGpx(const GpxRoute& gpx, CWayDoc& route, const LocationMatcher& matcher, int altitudeUnit) {
    route.DeleteContents();
    int matched = 0;
    for (const GpxPoint& p : gpx.points) {
        if (route.GetCount() >= CWayDoc::kMaxWayPoints) break;
        const CLatLon position(p.lat, p.lon);
        std::optional<CLocation> found;
        if (matcher && !p.name.empty()) found = matcher(p.name, position, kGpxMatchNm);
        CLocation loc;
        if (found) {
            loc = *found;
            ++matched;
        } else {
            loc.SetType(WP_USER);
            const std::string& name = p.name.empty() ? p.description : p.name;
            loc.SetName(name);
            loc.Set(p.lat, p.lon);
            if (p.elevation) {
                loc.SetElevationUnit(DIM_FEET);
                loc.SetElevation(static_cast<int32_t>(floorHalf(ConvertLength(*p.elevation, DIM_METER, DIM_FEET))));
            }
        }
        // Matched and unmatched points alike are created with the altitude unit chosen for new
        // waypoints.
        CWayPoint wp(loc, altitudeUnit);
        route.Append(wp);
    }
    // The first waypoint becomes active. The route is marked modified even when nothing was added.
    if (route.GetCount() > 0) route.SetActive(0);
    route.SetModifiedFlag(true);
    return matched;
}

// The file is read and parsed before QuerySaveModified is asked, so a file that cannot be read or
// is not GPX leaves the route untouched and raises no save question.
bool ImportGpxCommand(CWayDoc& route, const LocationMatcher& matcher, Prompt& prompt) {
    const auto chosen = prompt.ChooseOpenFile("Importieren aus GPX", programDir(), FileFilter{"GPX (*.gpx)", "*.gpx"});
    if (!chosen || chosen->empty()) return false;
    std::string bytes;
    try {
        CArchive ar(*chosen, CArchive::load);
        // The size is checked before reading, and the exception goes to the same catch that
        // reports other read errors.
        if (ar.GetFileLength() > kMaxFileSize) throw ArchiveError(ArchiveError::Cause::BadLength, "too large");
        const std::vector<uint8_t> block = ar.ReadBlock(static_cast<size_t>(ar.GetFileLength()));
        bytes.assign(block.begin(), block.end());
        ar.Close();
    } catch (const std::exception& e) {
        prompt.Message(OpenErrorText(baseName(*chosen), e), MessageKind::Error);
        return false;
    }
    std::string error;
    const auto gpx = ParseGpxRoute(bytes, error);
    if (!gpx) {
        prompt.Message(error, MessageKind::Error);
        return false;
    }
    // When the user cancels the save question, the parsed file is discarded and the route stays as
    // it was.
    if (!route.QuerySaveModified()) return false;
    BuildRouteFromGpx(*gpx, route, matcher, route.Units().m_nAltitude);
    // The path is cleared so the imported route is never saved over another file without a dialog.
    // The title comes from the file name.
    route.SetPathName(std::string());
    route.SetTitle(fileTitle(*chosen));
    route.SetModifiedFlag(true);
    if (gpx->skipped > 0)
        prompt.Message(strFormat("%d Punkte ohne gültige Position wurden übergangen.", gpx->skipped),
                       MessageKind::Warning);
    route.UpdateAllViews();
    return true;
}

// The index is captured by reference, so it must outlive the returned function.
LocationMatcher MatcherFromIndex(CQuickFind& index) {
    return [&index](const std::string& ident, const CLatLon& near, double maxNm) -> std::optional<CLocation> {
        // One minute of latitude is one nautical mile, so 0.1 NM gives 0.1/60 ≈ 0.00167°. The
        // longitude span is widened by 1/cos(lat). Where cos(lat) is 0.01 or less, near the poles,
        // the full 180° is used.
        const double dLat = maxNm / 60.0;
        const double cosLat = std::cos(near.m_dLat * navmath::degToRad);
        const double dLon = cosLat > 0.01 ? dLat / cosLat : 180.0;
        LatLonBox box;
        box.north = near.m_dLat + dLat;
        box.south = near.m_dLat - dLat;
        box.west = near.m_dLon - dLon;
        box.east = near.m_dLon + dLon;
        if (!index.StartSearch(box)) return std::nullopt;
        std::optional<CLocation> best;
        double bestNm = maxNm;
        CLocation loc;
        int region = 0;
        while (index.NextHit(loc, region)) {
            // The ident is compared without regard to case, and locations without an ident or with
            // an invalid position are passed over.
            if (loc.GetIdent().empty() || !equalsNoCase(loc.GetIdent(), ident) || !loc.IsValid()) continue;
            const double nm = near.GreatCircle(loc).distance;
            // The limit is inclusive, and on equal distances a later hit replaces an earlier one.
            if (nm <= bestNm) {
                bestNm = nm;
                best = loc;
            }
        }
        return best;
    };
}
