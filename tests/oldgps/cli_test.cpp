// navora-cli gps-read and gps-write against the simulated receivers: files
// are stored under the next free name and never over an existing one, a
// failed transfer stores nothing, and an upload leaves the route file as it
// was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/gps100_sim.h"
#include "support/magellan_sim.h"
#include "support/cli_run.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace {

// Builds a Magellan route named "01" with n points stepping 0.1° north from 50° N 8° E.
MagellanSimRoute route(int n) {
    MagellanSimRoute r;
    r.ident = "01";
    for (int i = 0; i < n; ++i) r.points.push_back({"P" + std::to_string(i), 'a', 50.0 + i * 0.1, 8.0, 100, 'M'});
    return r;
}

}  // namespace

TEST(OldGpsCli, ReadStoresUnderTheNextFreeNameAndNothingOnFailure) {
    const std::string cli = BuiltCliPath();
    // Skips the test when no built CLI binary is found, instead of failing it.
    if (cli.empty()) GTEST_SKIP() << "navora-cli is not built";
    TempDir dir;
    // Occupies Route01.way with known bytes, so the read must store its route under the next free
    // name, Route02.way.
    writeFileText(dir.file("Route01.way"), "keep");
    {
        PtyPair pty;
        MagellanSimulator sim;
        sim.routes = {route(2)};
        sim.Start(pty.Master());
        int status = -1;
        const std::string out =
            CaptureCommand(cli + " --dir " + dir.path() + " gps-read routes --type magellan --port " + pty.SlavePath(), status);
        sim.Stop();
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("Route »01« (2 Punkte): " + dir.file("Route02.way")), std::string::npos) << out;
    }
    // The occupied file still holds its four bytes "keep", so it was never overwritten.
    EXPECT_EQ(readFileBytes(dir.file("Route01.way")), (std::vector<unsigned char> {'k', 'e', 'e', 'p'}));
    {
        PtyPair pty;
        MagellanSimulator sim;
        // The simulator holds a track, but the command asks for track "2". The command must fail
        // with a nonzero status and the message, and no track file may be created.
        for (int i = 0; i < 10; ++i) sim.track.push_back({50.0, 8.0 + i * 0.01, 100, 'M', 3600 + i, "T"});
        sim.Start(pty.Master());
        int status = -1;
        const std::string out = CaptureCommand(
            cli + " --dir " + dir.path() + " gps-read tracks --name 2 --type magellan --port " + pty.SlavePath(), status);
        sim.Stop();
        EXPECT_NE(status, 0);
        EXPECT_NE(out.find("Aufzeichnung »2« ist nicht definiert"), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(dir.file("Track01.trk")));
    }
}

TEST(OldGpsCli, WriteSendsTheRouteAndLeavesTheFile) {
    const std::string cli = BuiltCliPath();
    if (cli.empty()) GTEST_SKIP() << "navora-cli is not built";
    TempDir dir;
    const std::string way = dir.file("EDFE-EDDH.way");
    // Works on a copy of the demo route, so the check that the upload leaves the file unchanged
    // touches no source file.
    std::filesystem::copy_file(std::string(NAVORA_SOURCE_DIR) + "/demo/EDFE-EDDH.way", way);
    const auto before = readFileBytes(way);
    PtyPair pty;
    Gps100Simulator sim;
    sim.takeRoute = true;
    sim.Start(pty.Master());
    int status = -1;
    const std::string out = CaptureCommand(
        cli + " --dir " + dir.path() + " gps-write " + way + " --type gps100-avd --port " + pty.SlavePath(),
        status);
    // Waits for the route packet, which may still be arriving when the command has already
    // returned.
    sim.WaitForRoute(5000);
    sim.Stop();
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Route 0 gesendet"), std::string::npos) << out;
    ASSERT_TRUE(sim.HasRoute());
    EXPECT_EQ(sim.UploadedRouteNumber(), 0);  // no route number in the settings
    const auto points = sim.UploadedRoutePoints();
    // Four route points are expected, and none of them goes as a separate waypoint: all are points
    // the receiver already knows.
    ASSERT_EQ(points.size(), 4u);
    // Airports and the NDB go by identifier and country with their category.
    EXPECT_EQ(points[0], "EDFE EDA");
    EXPECT_EQ(points[2], "CEL  EDN");
    EXPECT_TRUE(sim.UploadedWaypoints().empty());
    EXPECT_EQ(readFileBytes(way), before);
}
