// Airspaces: listing a region's airspaces, one airspace with its segments and
// built boundary, the airspaces at a position, and the airspaces a route's
// legs enter. Nothing is written; the region list of the settings is used as
// it is (or made from the airspace folder when the settings have none).

#include <cstdio>
#include <optional>

#include "airspace/airspace_doc.h"
#include "airspace/airspace_regions_doc.h"
#include "airspace/airspace_route.h"
#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/latlon.h"
#include "core/position_text.h"
#include "core/units.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"

namespace {

constexpr const char* kUsage =
    "Aufruf: navora-cli airspaces [REGION]\n"
    "        navora-cli airspaces --route DATEI.way\n"
    "        navora-cli airspace KENNUNG [--region NAME]\n"
    "        navora-cli airspace-at POSITION [HÖHE_FT]\n";
// An upper limit that is not set counts as this, as the profile takes it.
constexpr double kOpenUpperFeet = 10000.0;

int usage() {
    std::fputs(kUsage, stderr);
    return 1;
}

// The region list of the run: the one of the settings, its paths repaired
// in memory, or one made from the airspace folder.
CAirspaceRegionsDoc& openRegions(CliSession& session) {
    // The list belongs to the session's settings, so scanning or repairing changes only this
    // in-memory object. The prompt is set first, so it is in place before any scan or repair runs.
    CAirspaceRegionsDoc& regions = session.Settings().AirspaceRegions();
    regions.SetPrompt(session.Settings().GetPrompt());
    const std::string& dir = session.Settings().GetAirspaceDir();
    if (regions.m_Regions.empty()) {
        regions.ScanDirectory(dir);
    } else {
        regions.RepairPaths(dir);
    }
    return regions;
}

std::string limitText(int32_t value, int unit) {
    // An unset limit prints "-". Otherwise the output is the whole number followed by UnitName of
    // the airspace's altitude unit.
    if (value == NOVALUE_ALTITUDE) return "-";
    return strFormat("%ld %s", static_cast<long>(value), UnitName(unit));
}

std::string orDash(const std::string& text) { return text.empty() ? "-" : text; }

// Produces one tab-separated line per airspace. The fields are ident, type, class, lower and upper
// limits, number of boundary points, the box as north, west, south and east with six decimals, and
// then the name. The name comes last, so spaces in it do not shift any column. An empty type or
// class text prints as "-".
std::string listLine(const CAirspace& a, size_t points) {
    return strFormat("%s\t%s\t%s\t%s\t%s\t%zu\t%.6f\t%.6f\t%.6f\t%.6f\t%s", a.m_szIdent.c_str(),
                     orDash(AirspaceTypeText(a.m_byType)).c_str(), orDash(AirspaceClassText(a.m_byClass)).c_str(),
                     limitText(a.m_lLower, a.m_nAltUnit).c_str(), limitText(a.m_lUpper, a.m_nAltUnit).c_str(), points,
                     a.m_dNorth, a.m_dWest, a.m_dSouth, a.m_dEast, a.m_szName.c_str());
}

int findRegionOrFail(CAirspaceRegionsDoc& regions, const std::string& name) {
    // A negative index means the region is unknown; the message is printed here and the caller
    // turns the index into status 1.
    const int index = regions.FindRegion(name);
    if (index < 0) std::fprintf(stderr, "Die Luftraum-Region »%s« gibt es nicht.\n", name.c_str());
    return index;
}

int listRegion(CAirspaceRegionsDoc& regions, int index) {
    // If the region cannot be loaded, this returns 1 without its own message. Otherwise LoadedDoc
    // is the document LoadRegion just loaded.
    if (!regions.LoadRegion(index)) return 1;
    const CAirspaceDoc& doc = *regions.LoadedDoc();
    for (int i = 0; i < doc.GetCount(); ++i)
        std::printf("%s\n", listLine(doc.m_Airspaces[static_cast<size_t>(i)], doc.BoundaryOf(i).size()).c_str());
    return 0;
}

int listAirspaces(const Args& args) {
    if (args.size() > 1) return usage();
    CliSession session;
    // Open is used instead of OpenOrDefaults, so unreadable settings end the command instead of
    // falling back to defaults.
    if (!session.Open()) return 1;
    CAirspaceRegionsDoc& regions = openRegions(session);
    if (args.size() == 1) {
        const int index = findRegionOrFail(regions, args[0]);
        return index < 0 ? 1 : listRegion(regions, index);
    }
    // Only active regions are listed. One failing region sets the status to 1, but the loop goes
    // on with the rest.
    int status = 0;
    for (int i = 0; i < static_cast<int>(regions.m_Regions.size()); ++i)
        if (regions.m_Regions[static_cast<size_t>(i)].m_bActive && listRegion(regions, i) != 0) status = 1;
    return status;
}

// AS_NOPOS marks an unset coordinate and prints as "-".
std::string coordText(double v) { return v == AS_NOPOS ? std::string("-") : strFormat("%.6f", v); }

void printAirspace(const CAirspaceDoc& doc, int index) {
    const CAirspace& a = doc.m_Airspaces[static_cast<size_t>(index)];
    std::printf("ident: %s\n", a.m_szIdent.c_str());
    std::printf("name: %s\n", a.m_szName.c_str());
    // The region is reported as the file title of the loaded document's path.
    std::printf("region: %s\n", fileTitle(doc.GetPathName()).c_str());
    std::printf("type: %d %s\n", a.m_byType, orDash(AirspaceTypeText(a.m_byType)).c_str());
    std::printf("class: %d %s\n", a.m_byClass, orDash(AirspaceClassText(a.m_byClass)).c_str());
    std::printf("level: %d %s\n", a.m_byLevel, orDash(AirspaceLevelText(a.m_byLevel)).c_str());
    std::printf("frequency: %.3f %s\n", static_cast<double>(a.m_fFrequency), UnitName(a.m_nFreqUnit));
    std::printf("lower: %s\n", limitText(a.m_lLower, a.m_nAltUnit).c_str());
    std::printf("upper: %s\n", limitText(a.m_lUpper, a.m_nAltUnit).c_str());
    std::printf("description: %s\n", a.GetDescription().c_str());
    std::printf("flags: %d%s%s%s\n", a.m_byFlags, (a.m_byFlags & AS_SHOWN) ? " shown" : "",
                (a.m_byFlags & AS_USER) ? " user" : "", (a.m_byFlags & AS_DATELINE) ? " dateline" : "");
    std::printf("orientation: %ld\n", static_cast<long>(a.m_lOrientation));
    std::printf("box: %s %s %s %s\n", coordText(a.m_dNorth).c_str(), coordText(a.m_dWest).c_str(),
                coordText(a.m_dSouth).c_str(), coordText(a.m_dEast).c_str());
    std::printf("segments: %d (first %ld)\n", a.m_nSegCount, static_cast<long>(a.m_lFirstSeg));
    // Segments are stored consecutively from m_lFirstSeg. The loop stops at the first segment
    // GetSegment cannot supply, so fewer lines than the segment count can appear.
    for (int i = 0; i < a.m_nSegCount; ++i) {
        CAirspaceSegment s;
        if (!doc.m_Segments.GetSegment(a.m_lFirstSeg + i, s)) break;
        std::string line = strFormat("segment %ld %d %s", static_cast<long>(s.m_lNumber), s.m_byShape,
                                     orDash(s.ShapeText()).c_str());
        if (s.HasStart()) line += " start " + coordText(s.m_dStartLat) + " " + coordText(s.m_dStartLon);
        if (s.HasEnd()) line += " end " + coordText(s.m_dEndLat) + " " + coordText(s.m_dEndLon);
        if (s.HasCentre()) line += " centre " + coordText(s.m_dCentreLat) + " " + coordText(s.m_dCentreLon);
        if (s.HasRadius()) line += strFormat(" radius %.3f %s", s.m_dRadius, UnitName(s.m_nRadiusUnit));
        std::printf("%s\n", line.c_str());
    }
    const Boundary& b = doc.BoundaryOf(index);
    std::printf("boundary: %zu\n", b.size());
    // Each boundary point is printed as latitude (y) first, then longitude (x).
    for (const auto& p : b) std::printf("%.6f %.6f\n", p.y, p.x);
}

int showAirspace(const Args& args) {
    std::string ident;
    std::string region;
    // "--region NAME" may appear anywhere. Any other "--" argument, a trailing "--region" with no
    // name, or a second identifier leads to the usage text. For example, "ED-R1 --region" ends in
    // usage.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--region" && i + 1 < args.size()) {
            region = args[++i];
        } else if (args[i].rfind("--", 0) == 0 || !ident.empty()) {
            return usage();
        } else {
            ident = args[i];
        }
    }
    if (ident.empty()) return usage();
    CliSession session;
    if (!session.Open()) return 1;
    CAirspaceRegionsDoc& regions = openRegions(session);
    int only = -1;
    // An unknown region name fails at once. A known one is searched alone, even if it is not
    // active.
    if (!region.empty() && (only = findRegionOrFail(regions, region)) < 0) return 1;
    for (int i = 0; i < static_cast<int>(regions.m_Regions.size()); ++i) {
        // With a named region, every other region is skipped; without one, inactive regions are
        // skipped.
        if (only >= 0 ? i != only : !regions.m_Regions[static_cast<size_t>(i)].m_bActive) continue;
        // A region that fails to load is skipped, and the search continues with the next one.
        if (!regions.LoadRegion(i)) continue;
        const int index = regions.LoadedDoc()->FindIndex(ident);
        if (index < 0) continue;
        printAirspace(*regions.LoadedDoc(), index);
        // The first match in region-list order wins, so the same identifier in a later region is
        // never shown.
        return 0;
    }
    std::fprintf(stderr, "Den Luftraum »%s« gibt es in den aktiven Regionen nicht.\n", ident.c_str());
    return 1;
}

int airspacesAt(const Args& args) {
    if (args.empty() || args.size() > 2) return usage();
    CLatLon pos;
    if (!ParsePositionArgument(args[0], pos)) {
        std::fprintf(stderr, "Die Position »%s« ist ungültig.\n", args[0].c_str());
        return 1;
    }
    std::optional<double> altitude;
    if (args.size() == 2) {
        // The optional altitude is in feet and must parse as a number from -5000 to 70000.
        altitude = parseDouble(args[1]);
        if (!altitude || *altitude < -5000 || *altitude > 70000) {
            std::fprintf(stderr, "Die Höhe muss eine Zahl von -5000 bis 70000 Fuß sein.\n");
            return 1;
        }
    }
    CliSession session;
    if (!session.Open()) return 1;
    CAirspaceRegionsDoc& regions = openRegions(session);
    CAirspace a;
    // region and index form the search cursor that NextAirspaceAt advances; both start at 0 so the
    // search begins at the first region.
    int region = 0;
    int index = 0;
    while (regions.NextAirspaceAt(pos.m_dLat, pos.m_dLon, a, region, index)) {
        if (altitude) {
            double lower = 0.0;
            double upper = kOpenUpperFeet;
            // If the lower limit cannot be given in feet, the floor stays 0 and nothing is dropped
            // here. Otherwise an altitude below the limit skips the airspace, for example 1500 ft
            // against a 2500 ft floor.
            if (a.LowerFeet(lower) && *altitude < lower) continue;
            if (!a.UpperFeet(upper)) upper = kOpenUpperFeet;
            if (*altitude > upper) continue;
        }
        // The boundary is read at index - 1, which treats index as already advanced past the
        // airspace just returned.
        std::printf("%s\n", listLine(a, regions.LoadedDoc()->BoundaryOf(index - 1).size()).c_str());
    }
    return 0;
}

int routeAirspaces(const std::string& path) {
    if (!fileExists(path)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden.\n", path.c_str());
        return 1;
    }
    CliSession session;
    if (!session.Open()) return 1;
    CWayDoc route;
    // The route is connected to the session before it is read, so reading happens with the
    // settings, weather, index and terrain already attached.
    session.Connect(route);
    if (!ReadRouteForTool(path, route)) return 1;
    // Positions and names are collected in parallel, so leg i runs from names[i] to names[i + 1].
    std::vector<RoutePosition> points;
    std::vector<std::string> names;
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        points.push_back({wp.m_dLat, wp.m_dLon});
        names.push_back(wp.GetName());
    }
    CAirspaceRegionsDoc& regions = openRegions(session);
    for (const LegAirspaceHit& hit : RouteAirspaces(regions, points)) {
        const CAirspace& a = hit.airspace;
        // Legs are printed counting from 1, and the entry and exit distances are printed in
        // nautical miles with two decimals.
        std::printf("%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%.2f\t%.2f\t%s\n", hit.leg + 1,
                    names[static_cast<size_t>(hit.leg)].c_str(), names[static_cast<size_t>(hit.leg) + 1].c_str(),
                    a.m_szIdent.c_str(), orDash(AirspaceTypeText(a.m_byType)).c_str(),
                    orDash(AirspaceClassText(a.m_byClass)).c_str(), limitText(a.m_lLower, a.m_nAltUnit).c_str(),
                    limitText(a.m_lUpper, a.m_nAltUnit).c_str(), hit.enterNm, hit.leaveNm, a.m_szName.c_str());
    }
    return 0;
}

}  // namespace

int CmdAirspaces(const Args& args) {
    // "--route" is recognised only as the first argument and must be followed by exactly one path,
    // which is resolved relative to the starting folder.
    if (!args.empty() && args[0] == "--route") {
        if (args.size() != 2) return usage();
        return routeAirspaces(ArgPath(args[1]));
    }
    return listAirspaces(args);
}

int CmdAirspace(const Args& args) { return showAirspace(args); }

int CmdAirspaceAt(const Args& args) { return airspacesAt(args); }

// Gives other commands the same region list this file uses, opened the same way.
CAirspaceRegionsDoc& OpenAirspaceRegionsForTool(CliSession& session) { return openRegions(session); }
