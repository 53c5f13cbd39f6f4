// Storing what a receiver sent, and preparing a route for a receiver: file
// names that never replace a file, the waypoint names each receiver type
// gets, and the user's route left as it was.

#include <gtest/gtest.h>

#include "core/units.h"
#include "gps/gps_doc.h"
#include "gpsxfer/received_store.h"
#include "locations/loc_doc.h"
#include "locations/location.h"
#include "locations/location_types.h"
#include "route/way_doc.h"
#include "route/way_point.h"
#include "support/temp_dir.h"
#include "tracks/track_doc.h"

namespace {

// Checks the receiver type table, the storing of received routes, tracks and waypoints, and the
// preparation of a route for upload. point builds a way point at the fixed position 50, 8.5 from
// type, name, ident and country, and typeAt reads one row of the type table, which is built once
// per process. The store tests write into a temporary directory and read the files back through
// the document classes. The upload tests compare the prepared GarminRouteUpload with the route,
// which must stay unchanged.
CWayPoint point(int type, const std::string& name, const std::string& ident, const std::string& country = "ED") {
    CLocation loc;
    loc.SetType(type);
    loc.SetName(name);
    loc.SetIdent(ident);
    loc.SetCountry(country);
    loc.Set(50.0, 8.5);
    return CWayPoint(loc);
}

const CGps& typeAt(int index) {
    // Static, so BuildGpsTypeTable runs only once; at throws for an index outside the table.
    static const std::vector<CGps> table = BuildGpsTypeTable();
    return table.at(static_cast<size_t>(index));
}

}  // namespace

// Checks that row 1 separates category 1 from 2, row 2 has 9600 baud and is Garmin, and row 5 is
// not. A three-field row is rejected, and a new document has no chosen type.
TEST(GpsTypes, TableHasSixRowsWithTheirColumns) {
    CGpsDoc doc;
    ASSERT_EQ(doc.Types().size(), 6u);
    const CGps& avd = doc.Types()[1];
    EXPECT_EQ(avd.m_strName, "GPS 100 AVD");
    EXPECT_EQ(avd.m_nRouteWaypoints, 9);
    EXPECT_EQ(avd.m_nProtocol, GPS_PROTOCOL_GPS100);
    EXPECT_TRUE(avd.HasCategory(1));   // A differs from U
    EXPECT_FALSE(avd.HasCategory(2));  // reporting point: U
    const CGps& portable = doc.Types()[2];
    EXPECT_EQ(portable.m_nBaud, 9600);
    EXPECT_EQ(portable.m_categories[0], 0xFF);  // a space
    EXPECT_FALSE(portable.HasCategory(1));
    EXPECT_TRUE(portable.IsGarmin());
    EXPECT_FALSE(doc.Types()[5].IsGarmin());  // NMEA: no Garmin transfer
    CGps shortRow;
    EXPECT_FALSE(shortRow.Parse("X; 1; 2"));
    EXPECT_EQ(doc.ChosenType(), nullptr);  // "Kein GPS"
}

TEST(ReceivedStore, RoutesAndTracksTakeTheNextFreeNames) {
    TempDir dir;
    // Route01.way and Track01.trk already exist with the 3-byte text alt, so new files must be
    // numbered from 02 and the old route file must keep its 3 bytes.
    writeFileText(dir.file("Route01.way"), "alt");
    writeFileText(dir.file("Track01.trk"), "alt");
    GarminReceivedRoute r;
    r.name = "1";
    for (int i = 0; i < 3; ++i) {
        GarminWaypoint w;
        w.ident = "EDF" + std::string(1, static_cast<char>('A' + i));
        w.name = "Platz " + std::to_string(i);
        // Point 2 has type 6, and the stored route gives it an empty ident.
        w.type = i == 2 ? 6 : 1;
        w.lat = 50 + i;
        w.lon = 8;
        r.points.push_back(w);
    }
    std::vector<std::string> written;
    std::string error;
    // The same route stored twice yields two files, Route02 and Route03.
    ASSERT_TRUE(StoreReceivedRoutes({r, r}, dir.path(), DIM_METER, written, error)) << error;
    EXPECT_EQ(written, (std::vector<std::string> {dir.file("Route02.way"), dir.file("Route03.way")}));
    EXPECT_EQ(readFileBytes(dir.file("Route01.way")).size(), 3u);
    CWayDoc route;
    ASSERT_EQ(route.ReadQuietly(written[0]), "");
    ASSERT_EQ(route.GetCount(), 3);
    const CWayPoint first = route.GetWayPoint(0), user = route.GetWayPoint(2);
    EXPECT_EQ(first.GetName(), "Platz 0");
    EXPECT_EQ(first.GetIdent(), "EDFA");
    EXPECT_EQ(user.GetIdent(), "");  // user points keep no identifier
    EXPECT_EQ(first.GetPlannedAltitude(), 1524);  // 5000 ft in metres

    GarminReceivedTrack t;
    t.name = "HEIM";
    for (int i = 0; i < 3; ++i) {
        GarminTrackPoint p;
        p.lat = 50 + i * 0.01;
        p.lon = 8;
        // Points are 0.01 degrees of latitude and 60 seconds apart, about 1112 m or 0.6 NM a
        // minute, which gives 2224 m after two steps and 36 NM an hour.
        p.garminTime = 600000000u + 60u * static_cast<uint32_t>(i);
        p.altitudeFt = 2000;
        t.points.push_back(p);
    }
    written.clear();
    ASSERT_TRUE(StoreReceivedTracks({t}, dir.path(), written, error)) << error;
    EXPECT_EQ(written, std::vector<std::string> {dir.file("Track02.trk")});
    CTrackDoc track;
    ASSERT_TRUE(track.OnOpenDocument(written[0]));
    EXPECT_EQ(track.DistanceUnit(), DIM_METER);
    CTrackPoint last;
    ASSERT_TRUE(track.GetPoint(2, last));
    EXPECT_NEAR(*last.GetDistance(), 2224, 5);  // 0.02 degrees of latitude in metres
    ASSERT_TRUE(last.GetSpeed().has_value());
    EXPECT_NEAR(*last.GetSpeed(), 36, 1);  // 0.6 NM a minute
}

TEST(RouteUpload, NamesFollowTheReceiverAndTheRouteStaysUnchanged) {
    CWayDoc route;
    route.Append(point(1, "Egelsbach", "EDFE"));
    CWayPoint climb = point(6, "Steigflug", "");
    climb.SetMark(WPT_TOP_OF_CLIMB, true);
    route.Append(climb);
    route.Append(point(2, "EDFE-N1", ""));
    CWayPoint descent = point(6, "Sinkflug", "");
    descent.SetMark(WPT_TOP_OF_DESCENT, true);
    route.Append(descent);
    route.Append(point(1, "Frankfurt", "EDDF"));
    // Only the first point's packed form is kept, to be compared after both preparations.
    const PackedWayPoint before = route.GetPacked(0);

    GarminRouteUpload up;
    std::vector<std::string> notes;
    std::string error;
    // With a name length of 6, the top-of-climb and top-of-descent points become T01 and B01 and
    // EDFE-N1 is shortened to FEN1. The header text becomes the nine-character EDFE-EDDF, and the
    // limit becomes 49.
    ASSERT_TRUE(PrepareRouteUpload(route, typeAt(2), false, "", up, notes, error)) << error;  // name length 6
    ASSERT_EQ(up.points.size(), 5u);
    EXPECT_EQ(up.points[1].ident, "T01");
    EXPECT_EQ(up.points[2].ident, "FEN1");
    EXPECT_EQ(up.points[3].ident, "B01");
    EXPECT_EQ(up.firstLast, "EDFE-EDDF");
    EXPECT_EQ(GarminWriteRoute::HeaderText(201, up), "EDFE-EDDF");
    EXPECT_EQ(up.maxWaypoints, 49);

    CGps longNames = typeAt(2);
    // With a length of 7, EDFE-N1 fits and keeps its name.
    longNames.m_nNameLength = 7;
    ASSERT_TRUE(PrepareRouteUpload(route, longNames, false, "", up, notes, error));
    EXPECT_EQ(up.points[2].ident, "EDFE-N1");
    EXPECT_EQ(route.GetPacked(0), before);
}

TEST(RouteUpload, AviationReceiverRulesForAirportsAndCountryCodes) {
    const CGps& avd = typeAt(1);
    CWayDoc noIdent;
    noIdent.Append(point(1, "Wiese", ""));
    GarminRouteUpload up;
    std::vector<std::string> notes;
    std::string error;
    // An airport without an ident is uploaded as type 6 with exactly one note, while the route
    // itself keeps type 1.
    ASSERT_TRUE(PrepareRouteUpload(noIdent, avd, false, "", up, notes, error));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "Der Flugplatz »Wiese« hat keine Kennung und wird daher zum freien Wegpunkt!");
    EXPECT_EQ(up.points[0].type, 6);
    EXPECT_EQ(noIdent.GetWayPoint(0).GetType(), 1);  // only the upload changes

    CWayDoc noCountry;
    noCountry.Append(point(1, "Egelsbach", "EDFE", ""));
    notes.clear();
    // An airport with an ident but an empty country fails with an error instead of a note.
    EXPECT_FALSE(PrepareRouteUpload(noCountry, avd, false, "", up, notes, error));
    EXPECT_EQ(error, "»Egelsbach« ist kein freier Wegpunkt und benötigt daher eine Länderkennung!");
}

TEST(ReceivedStore, WaypointsBecomeUserPointsAndKnownNamesStay) {
    TempDir dir;
    CLocDoc region;
    region.SetPathName(dir.file("Test.krd"));
    CLocation mine;
    mine.SetType(6);
    mine.SetName("HOME");
    mine.Set(49, 8);
    // HOME already exists as a user point at latitude 49. The received HOME at 50 is skipped, and
    // only WP1 and WP2 are added.
    region.Lists().AddNew(mine);
    std::vector<GarminWaypoint> got(3);
    const char* names[] = {"HOME", "WP1", "WP2"};
    for (int i = 0; i < 3; ++i) {
        got[i].ident = names[i];
        got[i].lat = 50 + i;
        got[i].lon = 9;
        got[i].altitudeM = 120;
    }
    int added = 0, skipped = 0;
    std::string error;
    ASSERT_TRUE(StoreReceivedWaypoints(got, region, added, skipped, error)) << error;
    EXPECT_EQ(added, 2);
    EXPECT_EQ(skipped, 1);
    CLocDoc again;
    // Reopening from disk shows that the region file was saved: the type 6 list has 3 entries,
    // with HOME still at 49 and WP2 at 52.
    ASSERT_TRUE(again.OnOpenDocument(dir.file("Test.krd"), true));
    const int pos = TypeToListPos(6);
    ASSERT_EQ(again.GetList(pos).size(), 3u);
    int index = -1;
    ASSERT_TRUE(again.Find(pos, "HOME", index));
    EXPECT_NEAR(again.GetAt(pos, index).m_dLat, 49, 1e-6);  // the user's own point is kept
    ASSERT_TRUE(again.Find(pos, "WP2", index));
    EXPECT_NEAR(again.GetAt(pos, index).m_dLat, 52, 1e-4);
    EXPECT_EQ(UserPointsForUpload(again).size(), 3u);
}
