// The Magellan exchanges against the simulated receiver on a
// pseudo-terminal: routes read and written, a long track with every field,
// and line faults that the checksum replies recover from or that stop the
// transfer with its message.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "gps/magellan_xfer.h"
#include "gps/old_gps_ports.h"
#include "support/magellan_sim.h"
#include "support/pty_pair.h"

namespace {

// Builds a route of n points named after ident. For ident "01", i = 1 gives "01P1" at 47.5125,
// -2.9625 with altitude 107 and unit F. Even points are in metres and odd ones in feet, and the
// icon runs from 'a' to 'z' and wraps.
MagellanSimRoute makeRoute(const std::string& ident, int n) {
    MagellanSimRoute r;
    r.ident = ident;
    for (int i = 0; i < n; ++i) {
        MagellanSimPoint p;
        p.name = ident + "P" + std::to_string(i);
        p.icon = static_cast<char>('a' + i % 26);
        p.lat = 47.5 + i * 0.0125;
        p.lon = -3.0 + i * 0.0375;  // west and east
        p.altitude = 100 + 7 * i;
        p.unit = i % 2 ? 'F' : 'M';
        r.points.push_back(p);
    }
    return r;
}

// Builds n points for upload. Every third point (i = 0, 3, 6 …) gets an ident such as "EDA0" or
// "EDD3" and the others an empty one. The write test expects the ident as the point's name in the
// route, or else the name cut at its blank.
std::vector<GpsUploadPoint> uploadPoints(int n) {
    std::vector<GpsUploadPoint> out;
    for (int i = 0; i < n; ++i) {
        GpsUploadPoint p;
        p.name = "Pkt" + std::to_string(i) + " Nord";  // sent up to the blank
        p.ident = i % 3 == 0 ? "ED" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i) : "";
        p.lat = 49.0 + i * 0.01;
        p.lon = 8.0 + i * 0.02;
        p.altitudeFt = 1000 + 10 * i;
        p.type = 6;
        out.push_back(p);
    }
    return out;
}

// Runs `engine` against the simulator on a fresh pseudo-terminal.
struct Bench {
    PtyPair pty;
    MagellanSimulator sim;
    CNmea nmea {4800, 8, 1.0f, 0};
    // Collects the text of every Status action reported during Run, in order.
    std::vector<std::string> statuses;

    // Gives the engine and the line the same timeout, opens the slave side and only then starts
    // the simulator on the master.
    bool Run(MagellanEngine& engine, int timeoutMs = 1000) {
        engine.SetTimeoutMs(timeoutMs);
        nmea.SetTimeouts(timeoutMs, 2000, 2000);
        EXPECT_EQ(nmea.OpenPath(pty.SlavePath(), 4096, 4096), 1) << nmea.ErrorMessage();
        sim.Start(pty.Master());
        MagellanTransferPort port(nmea);
        // Runs the whole exchange before returning; only Status actions are kept and the others
        // are ignored.
        const bool ok = RunTransfer(engine, port, [&](const TransferAction& a) {
            if (a.kind == TransferAction::Kind::Status) statuses.push_back(a.text);
        });
        // Only on success, it waits up to five seconds for the simulator to take in the closing
        // HANDOFF before stopping it, so tests that check Commands() see the full sequence.
        if (ok) sim.WaitForCommand("HANDOFF", 5000);  // the last sentence of a transfer
        sim.Stop();
        nmea.Close();
        return ok;
    }
};

// Compares a received route with the simulated one: name, order of points, type 6 on each,
// positions within one second of arc, and altitude in metres, e.g. 107 F becomes 32.6136 m.
void expectRoute(const GpsReceivedRoute& got, const MagellanSimRoute& want) {
    ASSERT_EQ(got.points.size(), want.points.size());
    EXPECT_EQ(got.name, want.ident);
    for (size_t i = 0; i < want.points.size(); ++i) {
        const auto& g = got.points[i];
        const auto& w = want.points[i];
        EXPECT_EQ(g.name, w.name);
        EXPECT_EQ(g.type, 6);
        // Sent to the nearest second of arc.
        EXPECT_NEAR(g.lat, w.lat, 1.0 / 3600);
        EXPECT_NEAR(g.lon, w.lon, 1.0 / 3600);
        ASSERT_TRUE(g.altitudeM.has_value());
        EXPECT_NEAR(*g.altitudeM, w.unit == 'F' ? w.altitude * 0.3048 : w.altitude, 1e-6);
    }
}

}  // namespace

TEST(MagellanTransfer, ReadsRoutesOfTwoAndTwentyWaypoints) {
    Bench b;
    b.sim.routes = {makeRoute("01", 2), makeRoute("02", 20)};
    MagellanReadRoutes engine(GpsReadMode::All, "");
    ASSERT_TRUE(b.Run(engine)) << engine.Message();
    ASSERT_EQ(engine.Routes().size(), 2u);
    expectRoute(engine.Routes()[0], b.sim.routes[0]);
    expectRoute(engine.Routes()[1], b.sim.routes[1]);
    // A single ROUTE and a single WAYPOINT command between HANDON and HANDOFF serve both routes.
    EXPECT_EQ(b.sim.Commands(), (std::vector<std::string> {"HANDON", "VERSION", "ROUTE", "WAYPOINT", "HANDOFF"}));
    EXPECT_EQ(b.sim.RepliesMissed(), 0);  // every sentence was answered at once
}

TEST(MagellanTransfer, NamedAndLastRouteModes) {
    {
        Bench b;
        b.sim.routes = {makeRoute("04", 3), makeRoute("05", 4), makeRoute("06", 2)};
        MagellanReadRoutes engine(GpsReadMode::Named, "5");  // matches "05"
        ASSERT_TRUE(b.Run(engine)) << engine.Message();
        ASSERT_EQ(engine.Routes().size(), 1u);
        expectRoute(engine.Routes()[0], b.sim.routes[1]);
    }
    {
        Bench b;
        b.sim.routes = {makeRoute("04", 3), makeRoute("06", 2)};
        // Last takes the final route listed, here "06".
        MagellanReadRoutes engine(GpsReadMode::Last, "");
        ASSERT_TRUE(b.Run(engine)) << engine.Message();
        ASSERT_EQ(engine.Routes().size(), 1u);
        expectRoute(engine.Routes()[0], b.sim.routes[1]);
    }
    {
        Bench b;
        b.sim.routes = {makeRoute("04", 3)};
        // A name that matches no route fails the run, with a message that names it.
        MagellanReadRoutes engine(GpsReadMode::Named, "7");
        EXPECT_FALSE(b.Run(engine));
        EXPECT_EQ(engine.Message(), "Route »7« ist nicht definiert");
    }
    {
        // No routes: both listings are a bare END.
        Bench b;
        MagellanReadRoutes engine(GpsReadMode::All, "");
        ASSERT_TRUE(b.Run(engine)) << engine.Message();
        EXPECT_TRUE(engine.Routes().empty());
    }
}

TEST(MagellanTransfer, ReadsAThousandPointTrackWithEveryField) {
    Bench b;
    // The unit changes from metres to feet at point 500 and the track name at point 600, so the
    // two changes fall in different places.
    for (int i = 0; i < 1000; ++i) {
        MagellanSimTrackPoint p;
        p.lat = 50.0 + i * 0.0007;
        p.lon = 8.0 - i * 0.0011;
        p.altitude = 300 + i;
        p.unit = i < 500 ? 'M' : 'F';
        p.secondsOfDay = 36000 + 5 * i;
        p.track = i < 600 ? "ERSTER" : "ZWEITER";
        b.sim.track.push_back(p);
    }
    b.sim.faults.noiseEvery = 50;  // position sentences in between
    MagellanReadTracks engine(GpsReadMode::All, "");
    ASSERT_TRUE(b.Run(engine)) << engine.Message();
    // Points are split into one track per name, in the order they arrive.
    ASSERT_EQ(engine.Tracks().size(), 2u);
    EXPECT_EQ(engine.Tracks()[0].name, "ERSTER");
    EXPECT_EQ(engine.Tracks()[1].name, "ZWEITER");
    ASSERT_EQ(engine.Tracks()[0].points.size(), 600u);
    ASSERT_EQ(engine.Tracks()[1].points.size(), 400u);
    EXPECT_EQ(engine.Received(), 1000);
    for (int i = 0; i < 1000; ++i) {
        const auto& want = b.sim.track[static_cast<size_t>(i)];
        const auto& got = engine.Tracks()[i < 600 ? 0 : 1].points[static_cast<size_t>(i < 600 ? i : i - 600)];
        EXPECT_NEAR(got.lat, want.lat, 1.0 / 3600);
        EXPECT_NEAR(got.lon, want.lon, 1.0 / 3600);
        // Expected feet are metres divided by 0.3048 and rounded, e.g. point 0 at 300 m gives
        // 984.25, so 984.
        const double feet = want.unit == 'F' ? want.altitude : want.altitude / 0.3048;
        EXPECT_EQ(got.altitudeFt, static_cast<int32_t>(std::lround(feet)));
        EXPECT_EQ(got.secondsOfDay, want.secondsOfDay);
        // Only the first point of each track starts a segment.
        EXPECT_EQ(got.newSegment, i == 0 || i == 600);
    }
}

TEST(MagellanTransfer, ReadsOneNumberedTrack) {
    Bench b;
    // The aggregate order is lat, lon, altitude, unit, seconds of day and track name; ten points
    // go to "A" and twenty to "B".
    for (int i = 0; i < 30; ++i) b.sim.track.push_back({50.0 + i * 0.001, 8.0, 100, 'M', i, i < 10 ? "A" : "B"});
    // "2" picks the second track by its position, "B", so 20 points come back.
    MagellanReadTracks engine(GpsReadMode::Named, "2");
    ASSERT_TRUE(b.Run(engine)) << engine.Message();
    ASSERT_EQ(engine.Tracks().size(), 1u);
    EXPECT_EQ(engine.Tracks()[0].points.size(), 20u);
}

TEST(MagellanTransfer, WritesRoutesOfTwoAndTwentyWaypoints) {
    for (int n : {2, 20}) {
        Bench b;
        const auto points = uploadPoints(n);
        MagellanWriteRoute engine(points, 3, 30);
        ASSERT_TRUE(b.Run(engine)) << engine.Message();
        EXPECT_EQ(engine.Message(), "Route 3 gesendet");
        const auto wpts = b.sim.UploadedWaypoints();
        ASSERT_EQ(wpts.size(), static_cast<size_t>(n));
        std::vector<std::string> routeNames;
        for (const auto& r : b.sim.UploadedRoutes()) {
            // Route number 3 goes out as two digits.
            EXPECT_EQ(r.ident, "03");
            // Each route sentence carries two names, so n = 2 gives one sentence and n = 20 gives
            // ten, and each sentence repeats that count.
            EXPECT_EQ(r.count, (n + 1) / 2);
            for (const auto& name : r.names) routeNames.push_back(name.name);
        }
        ASSERT_EQ(routeNames.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const auto& p = points[static_cast<size_t>(i)];
            // A point without an ident is named by its name up to the blank, e.g. "Pkt1 Nord"
            // becomes "Pkt1".
            const std::string name = p.ident.empty() ? "Pkt" + std::to_string(i) : p.ident;
            EXPECT_EQ(routeNames[static_cast<size_t>(i)], name);
            // Position and altitude are checked only for points that carry an ident.
            if (!p.ident.empty()) {
                ASSERT_TRUE(wpts.count(name));
                EXPECT_NEAR(wpts.at(name).lat, p.lat, 1.0 / 3600);
                EXPECT_NEAR(wpts.at(name).lon, p.lon, 1.0 / 3600);
                EXPECT_EQ(wpts.at(name).altitude, p.altitudeFt);
            }
        }
        EXPECT_EQ(b.sim.Commands().back(), "HANDOFF");
    }
}

TEST(MagellanTransfer, RecoversFromDamagedSentencesAndReplies) {
    // Damaged sentences of the receiver are not answered and come again;
    // a wrong reply to Navora's sentence makes it send that one again.
    Bench b;
    b.sim.routes = {makeRoute("01", 6)};
    // corruptSent damages the receiver's own sentences with these indices, wrongReplyTo answers
    // the host's sentences with these indices with a wrong checksum, and stallBefore holds one
    // sentence back for a while before it is sent.
    b.sim.faults.corruptSent = {1, 3, 6};
    b.sim.faults.wrongReplyTo = {2, 5};
    b.sim.faults.stallBefore = {{4, 150}};
    MagellanReadRoutes engine(GpsReadMode::All, "");
    ASSERT_TRUE(b.Run(engine)) << engine.Message();
    ASSERT_EQ(engine.Routes().size(), 1u);
    expectRoute(engine.Routes()[0], b.sim.routes[0]);

    Bench w;
    w.sim.faults.wrongReplyTo = {3, 7};
    const auto points = uploadPoints(7);
    MagellanWriteRoute writer(points, 1, 30);
    ASSERT_TRUE(w.Run(writer)) << writer.Message();
    EXPECT_EQ(w.sim.UploadedWaypoints().size(), 7u);
    // Seven names at two per sentence make four route sentences.
    EXPECT_EQ(w.sim.UploadedRoutes().size(), 4u);
}

TEST(MagellanTransfer, StopsWithItsMessage) {
    {
        // Every reply wrong: the sentence is repeated once, then the end.
        Bench b;
        // Because the checksum reply to every sentence is wrong, the first sentence fails even
        // when sent a second time.
        b.sim.faults.alwaysWrongReply = true;
        MagellanWriteRoute engine(uploadPoints(3), 1, 30);
        EXPECT_FALSE(b.Run(engine));
        EXPECT_EQ(engine.Message(), kMgnChecksumMismatch);
    }
    {
        // A receiver that goes silent in the listing.
        Bench b;
        b.sim.routes = {makeRoute("01", 8)};
        b.sim.faults.silentAfterSent = 3;
        MagellanReadRoutes engine(GpsReadMode::All, "");
        // A 200 ms timeout keeps the silent wait short.
        EXPECT_FALSE(b.Run(engine, 200));
        EXPECT_EQ(engine.Message(), "Das GPS antwortet nicht!");
    }
    {
        // Nobody on the line: HANDON and VERSION three times, then the end.
        Bench b;
        // silentAfterSent 0 keeps the simulator from sending anything, and the six unanswered
        // sentences are not recorded as commands.
        b.sim.faults.silentAfterSent = 0;
        b.sim.faults.noReplyTo = {0, 1, 2, 3, 4, 5};
        MagellanReadTracks engine(GpsReadMode::All, "");
        // Six tries at 150 ms each keep the failing run under a second.
        EXPECT_FALSE(b.Run(engine, 150));
        EXPECT_EQ(engine.Message(), "Das GPS antwortet nicht!");
        EXPECT_EQ(b.sim.Commands().size(), 0u);
    }
}

TEST(MagellanTransfer, StepsInShortSlicesAsAWindowTimerDrivesIt) {
    // The dialogs hand the engine what has arrived on each short tick; the
    // exchange goes on between ticks instead of holding the window.
    PtyPair pty;
    MagellanSimulator sim;
    sim.routes = {makeRoute("01", 20)};
    CNmea nmea(4800, 8, 1.0f, 0);
    ASSERT_EQ(nmea.OpenPath(pty.SlavePath(), 4096, 4096), 1) << nmea.ErrorMessage();
    MagellanReadRoutes engine(GpsReadMode::All, "");
    MagellanTransferPort port(nmea);
    // No action callback is given here. Poll(0) returns true once the exchange is over, and
    // Succeeded and Message then tell how it ended.
    TransferDriver driver(engine, port, nullptr);
    driver.Start();
    // Nothing there yet: a tick returns at once.
    EXPECT_FALSE(driver.Poll(0));
    sim.Start(pty.Master());
    int ticks = 0;
    // The tick count caps the loop at no less than 100 seconds of 1 ms sleeps, in case the
    // exchange never ends.
    while (!driver.Poll(0) && ticks < 100000) {
        ++ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sim.Stop();
    ASSERT_TRUE(driver.Succeeded()) << driver.Message();
    ASSERT_EQ(engine.Routes().size(), 1u);
    expectRoute(engine.Routes()[0], sim.routes[0]);
}
