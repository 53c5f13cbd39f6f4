// The GPS 100 exchanges against the simulated receiver on a
// pseudo-terminal: routes read and written up to the type's limit, a route
// too long for it, and line faults that stop a transfer with its message.

#include <gtest/gtest.h>

#include "gps/garmin100_xfer.h"
#include "gps/old_gps_ports.h"
#include "support/gps100_sim.h"
#include "support/pty_pair.h"

namespace {

// Judging by the write test, 9 is the most route points a transfer accepts. In the category
// strings, index type − 1 gives the category for each point type. The standard type maps all six
// types to 'U', while the AVD type distinguishes them.
const GpsTypeLimits kStd {9, 5, "UUUUUU"};
const GpsTypeLimits kAvd {9, 5, "AUINVU"};

// Gives each point the ident W<route>P<index> and cycles the category through A, U, I, N, V. Point
// 1 carries 1.0e25 as its elevation, and the read checks that altitudeM is present exactly where
// HasElevation says so.
Gps100SimRoute simRoute(int number, int n) {
    Gps100SimRoute r;
    r.number = number;
    const char cats[] = {'A', 'U', 'I', 'N', 'V'};
    for (int i = 0; i < n; ++i) {
        Gps100Waypoint w;
        w.ident = "W" + std::to_string(number) + "P" + std::to_string(i);
        w.category = cats[i % 5];
        w.value = static_cast<uint16_t>(i);
        w.lat = 48.0 + i * 0.05;
        w.lon = 7.5 - i * 0.07;
        w.elevationM = i == 1 ? 1.0e25f : 100.0f + i;
        r.points.push_back(w);
    }
    return r;
}

// Point types cycle 1, 6, 4, 5, 2, 3, and type 6 gets an empty ident. Under the AVD string, types
// 2 and 6 map to 'U', so the user points are those at indices 1, 4, 7 and 10.
std::vector<GpsUploadPoint> uploadPoints(int n) {
    std::vector<GpsUploadPoint> out;
    const int types[] = {1, 6, 4, 5, 2, 3};
    for (int i = 0; i < n; ++i) {
        GpsUploadPoint p;
        p.type = types[i % 6];
        p.name = "Ort" + std::to_string(i);
        p.ident = p.type == 6 ? "" : "ED" + std::to_string(i);
        p.country = "ED";
        p.lat = 50.0 + i * 0.01;
        p.lon = 8.5 + i * 0.01;
        out.push_back(p);
    }
    return out;
}

struct Bench {
    PtyPair pty;
    Gps100Simulator sim;
    CGarmin garmin {110, 8, 1.0f};

    // Opens the slave side before starting the simulator on the master side. It then runs the
    // transfer, waits for the route only if the upload did not fail with a wrong answer or no
    // answer, and stops the simulator and closes the port on every path.
    bool Run(TransferEngine& engine, Gps100TransferPort::Mode mode) {
        garmin.SetTimeouts(2000, 2000, 2000);
        // OpenPath reports success as 1, and the error text is printed if it does not.
        EXPECT_EQ(garmin.OpenPath(pty.SlavePath(), 2048, 256), 1) << garmin.ErrorMessage();
        sim.Start(pty.Master());
        Gps100TransferPort port(garmin, mode);
        const bool ok = RunTransfer(engine, port, nullptr);
        // An upload ends with the route packet, which may still be on its way.
        if (mode == Gps100TransferPort::Mode::Answers && engine.Message() != kGps100WrongAnswer &&
            engine.Message() != "Das GPS antwortet nicht!")
            sim.WaitForRoute(5000);
        sim.Stop();
        garmin.Close();
        return ok;
    }
};

}  // namespace

TEST(Gps100Transfer, ReadsRoutesOfTwoAndNineWaypoints) {
    Bench b;
    b.sim.routes = {simRoute(1, 2), simRoute(4, 9)};
    Gps100ReadRoutes engine(GpsReadMode::All, "", kAvd);
    ASSERT_TRUE(b.Run(engine, Gps100TransferPort::Mode::Packets)) << engine.Message();
    EXPECT_EQ(b.garmin.BaudRate(), 9600u);  // switched after the start request
    // Two routes of 2 and 9 waypoints make 13 points announced and 13 received.
    EXPECT_EQ(engine.Announced(), 13);
    EXPECT_EQ(engine.Received(), 13);
    ASSERT_EQ(engine.Routes().size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        const auto& want = b.sim.routes[r];
        const auto& got = engine.Routes()[r];
        EXPECT_EQ(got.number, want.number);
        ASSERT_EQ(got.points.size(), want.points.size());
        for (size_t i = 0; i < want.points.size(); ++i) {
            const auto& g = got.points[i];
            const auto& w = want.points[i];
            EXPECT_EQ(g.name, w.ident);
            // Uses rfind, so 'U' maps to type 6 (its last position in "AUINVU") rather than to 2.
            const int type = std::string("AUINVU").rfind(w.category) + 1;
            EXPECT_EQ(g.type, type);
            EXPECT_EQ(g.ident, type == 6 ? "" : w.ident);
            EXPECT_NEAR(g.lat, w.lat, 1e-7);
            EXPECT_NEAR(g.lon, w.lon, 1e-7);
            EXPECT_EQ(g.altitudeM.has_value(), w.HasElevation());
            if (w.HasElevation()) {
                EXPECT_NEAR(*g.altitudeM, w.elevationM, 1e-3);
            }
        }
    }
}

TEST(Gps100Transfer, NamedRouteAndMissingRoute) {
    Bench b;
    b.sim.routes = {simRoute(1, 2), simRoute(4, 3)};
    Gps100ReadRoutes engine(GpsReadMode::Named, "4", kStd);
    ASSERT_TRUE(b.Run(engine, Gps100TransferPort::Mode::Packets)) << engine.Message();
    ASSERT_EQ(engine.Routes().size(), 1u);
    EXPECT_EQ(engine.Routes()[0].points.size(), 3u);
    // Only route 4 of the two is read.
    EXPECT_EQ(engine.Routes()[0].points[0].type, 6);  // the standard type knows only user points

    Bench m;
    m.sim.routes = {simRoute(1, 2)};
    Gps100ReadRoutes missing(GpsReadMode::Named, "3", kStd);
    // A name the receiver does not have fails the read with the "not defined" message.
    EXPECT_FALSE(m.Run(missing, Gps100TransferPort::Mode::Packets));
    EXPECT_EQ(missing.Message(), "Route »3« ist nicht definiert");
}

TEST(Gps100Transfer, LineFaultsStopTheReadAndKeepNothing) {
    Gps100SimFaults corrupt, unframed, silent;
    // Each fault targets one packet: packet 4 gets a bad checksum, packet 3 loses its trailer, and
    // the receiver falls silent after packet 4.
    corrupt.corruptSent = {4};
    unframed.unframeSent = {3};
    silent.silentAfterSent = 4;
    struct Case {
        const char* what;
        Gps100SimFaults faults;
        const char* message;
    } cases[] = {
        {"bad checksum", corrupt, kGps100LineError},
        {"lost trailer", unframed, kGps100LineError},
        {"silent", silent, "Das GPS antwortet nicht!"},
    };
    for (const auto& c : cases) {
        Bench b;
        b.sim.routes = {simRoute(1, 5)};
        b.sim.faults = c.faults;
        Gps100ReadRoutes engine(GpsReadMode::All, "", kAvd);
        engine.SetTimeoutMs(300);
        EXPECT_FALSE(b.Run(engine, Gps100TransferPort::Mode::Packets)) << c.what;
        EXPECT_EQ(engine.Message(), c.message) << c.what;
        // A failed read keeps no routes, even when some packets arrived intact before the fault.
        EXPECT_TRUE(engine.Routes().empty()) << c.what;
    }
    // A stall shorter than the wait is only a pause.
    Bench b;
    b.sim.routes = {simRoute(1, 5)};
    b.sim.faults.stallBefore = {{3, 400}};
    Gps100ReadRoutes engine(GpsReadMode::All, "", kAvd);
    engine.SetTimeoutMs(300);
    ASSERT_TRUE(b.Run(engine, Gps100TransferPort::Mode::Packets)) << engine.Message();
    EXPECT_EQ(engine.Routes()[0].points.size(), 5u);
}

TEST(Gps100Transfer, WritesRoutesUpToTheTypesLimit) {
    for (int n : {2, 9, 12}) {
        Bench b;
        b.sim.takeRoute = true;
        // Only the nine-point run gets line noise before the answers, and it must still succeed.
        if (n == 9) b.sim.faults.noiseBeforeAnswers = true;
        const auto points = uploadPoints(n);
        Gps100WriteRoute engine(points, 2, kAvd);
        const bool ok = b.Run(engine, Gps100TransferPort::Mode::Answers);
        // Twelve points exceed the limit of nine. The route is cut to nine points and the transfer
        // reports failure.
        EXPECT_EQ(ok, n <= 9) << n;
        EXPECT_EQ(engine.Message(), n <= 9 ? "Route 2 gesendet" : "Zu viele Wegpunkte!") << n;
        ASSERT_TRUE(b.sim.HasRoute()) << n;
        EXPECT_EQ(b.sim.UploadedRouteNumber(), 2);
        const auto got = b.sim.UploadedRoutePoints();
        ASSERT_EQ(got.size(), static_cast<size_t>(std::min(n, 9)));
        // Only the points the receiver does not know go as waypoints.
        size_t users = 0;
        // Counts user points over all n points. With 12 points, all four user points (indices 1,
        // 4, 7, 10) are sent as waypoints even though the route itself is cut to nine.
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& p = points[i];
            const char cat = engine.Category(p.type);
            if (cat == 'U') ++users;
            if (i >= got.size()) continue;
            const std::string name = Gps100Name(p.name, 5, 5);
            // Each route entry is the name padded to 5 characters, then either "ED" or two spaces
            // for a user point, then the category.
            EXPECT_EQ(got[i], name + (cat == 'U' ? "  " : "ED") + cat) << n << " " << i;
        }
        const auto wpts = b.sim.UploadedWaypoints();
        ASSERT_EQ(wpts.size(), users) << n;
        // The first uploaded waypoint is Ort1, index 1 and the first 'U' point, with its name in
        // capitals.
        EXPECT_EQ(std::string(wpts[0].begin(), wpts[0].begin() + 4), "ORT1");
    }
}

TEST(Gps100Transfer, WriteRestartsOnLineFeedAndStopsOnOtherAnswers) {
    {
        Bench b;
        b.sim.takeRoute = true;
        b.sim.faults.restartAt = {2};  // the third answer starts again
        Gps100WriteRoute engine(uploadPoints(8), 0, kStd);
        ASSERT_TRUE(b.Run(engine, Gps100TransferPort::Mode::Answers)) << engine.Message();
        // After the restart, all 8 waypoints and all 8 route points still arrive.
        EXPECT_EQ(b.sim.UploadedWaypoints().size(), 8u);
        EXPECT_EQ(b.sim.UploadedRoutePoints().size(), 8u);
    }
    {
        Bench b;
        b.sim.takeRoute = true;
        b.sim.faults.wrongAnswerAt = {2};
        Gps100WriteRoute engine(uploadPoints(8), 0, kStd);
        EXPECT_FALSE(b.Run(engine, Gps100TransferPort::Mode::Answers));
        EXPECT_EQ(engine.Message(), kGps100WrongAnswer);
        // An unexpected answer stops the upload before the route packet is sent.
        EXPECT_FALSE(b.sim.HasRoute());
    }
    {
        Bench b;  // nobody asks for the route
        Gps100WriteRoute engine(uploadPoints(3), 0, kStd);
        // Without anyone asking for the route, the shortened 300 ms wait ends the upload with "no
        // answer".
        engine.SetTimeoutMs(300);
        EXPECT_FALSE(b.Run(engine, Gps100TransferPort::Mode::Answers));
        EXPECT_EQ(engine.Message(), "Das GPS antwortet nicht!");
    }
}
