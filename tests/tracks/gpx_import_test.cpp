// Routes read from GPX files: route or waypoint list, matching to the
// database, and input that must not do harm.

#include <gtest/gtest.h>

#include "core/units.h"
#include "route/way_doc.h"
#include "tracks/gpx.h"

namespace {

// Wraps a body in a GPX 1.1 root with the default namespace, so each case shows only its own
// elements.
std::string gpx(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"x\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
           body + "</gpx>";
}

}  // namespace

TEST(GpxImport, ReadsTheRouteOrElseTheWaypoints) {
    std::string error;
    // The document has both a waypoint and a route; only the route's points are read, and waypoint
    // W is ignored.
    const auto route = ParseGpxRoute(gpx("<wpt lat=\"1\" lon=\"2\"><name>W</name></wpt>"
                                         "<rte><name>Rundflug &amp; mehr</name>"
                                         "<rtept lat=\"48.5\" lon=\"9.25\"><ele>480.5</ele><name>EDST</name></rtept>"
                                         "<rtept lat=\"95\" lon=\"9\"><name>falsch</name></rtept>"
                                         "<rtept lat=\"x\" lon=\"9\"/>"
                                         "<rtept lat=\"-47.25\" lon=\"-9.5\"><name>S\xC3\xBC" "d</name></rtept></rte>"),
                                     error);
    // Of four route points, lat 95 is out of range and lat "x" is no number; both are skipped and
    // counted, and the other two keep their order.
    ASSERT_TRUE(route) << error;
    // The &amp; entity in the name is decoded to &.
    EXPECT_EQ(route->name, "Rundflug & mehr");
    ASSERT_EQ(route->points.size(), 2u);
    EXPECT_EQ(route->skipped, 2);
    EXPECT_EQ(route->points[0].name, "EDST");
    EXPECT_DOUBLE_EQ(*route->points[0].elevation, 480.5);
    EXPECT_EQ(route->points[1].name, "S\xC3\xBC" "d");
    EXPECT_DOUBLE_EQ(route->points[1].lat, -47.25);

    // Without a rte element the waypoints form the route, and its name comes from metadata.
    const auto waypoints = ParseGpxRoute(gpx("<metadata><name>Liste</name></metadata>"
                                             "<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>"
                                             "<wpt lat=\"3\" lon=\"4\"><name>B</name></wpt>"),
                                         error);
    ASSERT_TRUE(waypoints);
    EXPECT_EQ(waypoints->name, "Liste");
    ASSERT_EQ(waypoints->points.size(), 2u);
    EXPECT_EQ(waypoints->points[1].name, "B");
}

TEST(GpxImport, RefusesWhatIsNoGpxAndExpandsNoEntities) {
    // Empty text, an unclosed root, a KML root, a GPX without points and one whose only point has
    // lat 100 must each fail with an error text.
    for (const std::string& bad : {std::string(""), std::string("<gpx>"), std::string("<kml/>"), gpx(""),
                                   gpx("<rte><rtept lat=\"100\" lon=\"0\"/></rte>")}) {
        std::string error;
        EXPECT_FALSE(ParseGpxRoute(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // An external entity is neither fetched nor read.
    std::string error;
    const auto route = ParseGpxRoute(
        "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<gpx><wpt lat=\"1\" lon=\"2\"><name>a&x;b</name></wpt></gpx>",
        error);
    // Refusing the document passes as well; if it is read, the name must hold no text from the
    // referenced file.
    if (route) {
        ASSERT_EQ(route->points.size(), 1u);
        EXPECT_EQ(route->points[0].name.find("root"), std::string::npos);
    }
}

TEST(GpxImport, MatchesDatabaseLocationsByIdentElseKeepsFreePoints) {
    GpxRoute gpxRoute;
    gpxRoute.points.push_back({48.5, 9.25, 400.0, "edst", ""});
    gpxRoute.points.push_back({48.0, 9.0, 100.0, "Feldkreuz", ""});
    CLocation stuttgart;
    stuttgart.SetIdent("EDST");
    stuttgart.SetName("STUTTGART");
    stuttgart.SetType(WP_AIRPORT);
    stuttgart.Set(48.5005, 9.2505);
    std::vector<std::string> asked;
    // Records each ident it is asked for and checks that the search radius is 0.1 NM.
    const LocationMatcher matcher = [&](const std::string& ident, const CLatLon&, double maxNm) -> std::optional<CLocation> {
        asked.push_back(ident);
        EXPECT_DOUBLE_EQ(maxNm, 0.1);
        // The ident reaches the matcher as written in the file, lowercase "edst" here.
        if (ident == "edst") return stuttgart;
        return std::nullopt;
    };
    CWayDoc route;
    route.Append(CWayPoint());  // replaced
    // Both points are offered to the matcher; the matched one becomes the database location and
    // the other a user point, and the old contents of the route go.
    EXPECT_EQ(BuildRouteFromGpx(gpxRoute, route, matcher, DIM_FEET), 1);
    ASSERT_EQ(route.GetCount(), 2);
    EXPECT_EQ(route.GetWayPoint(0).GetName(), "STUTTGART");
    const CWayPoint free = route.GetWayPoint(1);
    EXPECT_EQ(free.GetName(), "Feldkreuz");
    EXPECT_EQ(free.GetType(), WP_USER);
    EXPECT_DOUBLE_EQ(free.m_dLat, 48.0);
    EXPECT_EQ(free.GetElevationUnit(), DIM_FEET);
    // 100 metres is 328.08 feet, stored as 328 in the requested foot unit.
    EXPECT_EQ(free.Elevation(), 328);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(route.IsModified());
}
