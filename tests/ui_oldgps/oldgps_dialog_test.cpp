// The transfer dialogs with a Magellan and a GPS 100, each simulated on a
// pseudo-terminal behind COM1: a track and a route read into new files, a
// route sent, and only the exchanges each receiver has offered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>

#include "gps/gps_doc.h"
#include "gpsxfer/ui/gps_transfer_dialog.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"
#include "support/gps100_sim.h"
#include "support/magellan_sim.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"
#include "tracks/track_doc.h"

namespace {

// Spins the event loop in 20 ms slices (QElapsedTimer counts milliseconds) until the dialog hides
// itself or 20 seconds pass. It returns either way, so a dialog that never closes shows up in the
// later checks of its result.
void waitClosed(QDialog& dialog) {
    QElapsedTimer t;
    t.start();
    while (dialog.isVisible() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Members are built in declaration order and destroyed in reverse, so c, which points at gps and
// prompt, goes before them. The pty's slave path is mapped to port 1 and gps.m_nPort is 1, so the
// dialog reaches the simulator through that port.
struct Receiver {
    TempDir dir;
    PtyPair pty;
    CGpsDoc gps;
    ScriptedPrompt prompt;
    GpsTransferContext c;
    explicit Receiver(int receiverType) {
        // The receiver type is stored narrowed to int16_t.
        gps.m_nReceiverType = static_cast<int16_t>(receiverType);
        gps.m_nPort = 1;
        c.settings = &gps;
        c.portMap.SetPath(1, pty.SlavePath());
        c.prompt = &prompt;
        c.programDir = dir.path();
    }
};

}  // namespace

TEST(OldGpsDialogs, MagellanTrackAndGps100RouteAreReadIntoNewFiles) {
    {
        Receiver s(5);  // Magellan
        MagellanSimulator sim;
        // Point i lies i thousandths of a degree north of 50 and 10*i seconds after 40000, so the
        // last point, i = 199, is at 41990.
        for (int i = 0; i < 200; ++i) sim.track.push_back({50.0 + i * 1e-3, 8.0, 300, 'M', 40000 + 10 * i, "FLUG"});
        // The simulator answers on the master side before the dialog starts talking on the slave
        // side.
        sim.Start(s.pty.Master());
        CGpsTransferDialog dialog(GpsTransferKind::ReadTracks, s.c);
        dialog.show();
        dialog.Start();
        waitClosed(dialog);
        sim.Stop();
        // On failure the prompt texts are printed, which show the messages the dialog raised.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << ::testing::PrintToString(s.prompt.Texts());
        ASSERT_EQ(dialog.Written().size(), 1u);
        CTrackDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(dialog.Written()[0]));
        ASSERT_EQ(doc.TotalPointCount(), 200);
        CTrackPoint last;
        ASSERT_TRUE(doc.GetPoint(199, last));
        EXPECT_EQ(last.SecondsOfDay(), 40000 + 1990);
        EXPECT_EQ(last.GetAltitude(), 984);  // 300 m in feet
        // 199 steps of 0.001 degree of latitude, each about 111.2 m, with 30 of slack.
        EXPECT_NEAR(*last.GetDistance(), 199 * 111.2, 30);
    }
    {
        Receiver s(1);  // GPS 100 standard
        Gps100Simulator sim;
        Gps100SimRoute r;
        r.number = 2;
        // Nine waypoints, W0 to W8, each 0.1 degree north of the one before.
        for (int i = 0; i < 9; ++i) r.points.push_back({"W" + std::to_string(i), 0, 'U', 50.0 + i * 0.1, 8.0, 100.0f});
        sim.routes = {r};
        sim.Start(s.pty.Master());
        CGpsTransferDialog dialog(GpsTransferKind::ReadRoutes, s.c);
        dialog.show();
        dialog.Start();
        waitClosed(dialog);
        sim.Stop();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << ::testing::PrintToString(s.prompt.Texts());
        ASSERT_EQ(dialog.Written().size(), 1u);
        CWayDoc route;
        // ReadQuietly returns an empty string when the file reads without error.
        EXPECT_EQ(route.ReadQuietly(dialog.Written()[0]), "");
        EXPECT_EQ(route.GetCount(), 9);
    }
}

TEST(OldGpsDialogs, RouteIsSentToTheGps100WithoutChangingIt) {
    Receiver s(2);  // GPS 100 aviation
    CWayDoc route;
    ASSERT_EQ(route.ReadQuietly(std::string(NAVORA_SOURCE_DIR) + "/demo/EDFE-EDDH.way"), "");
    const int before = route.GetCount();
    s.c.route = &route;
    Gps100Simulator sim;
    // The simulator is set to take a route, and HasRoute and UploadedRoutePoints report what it
    // received.
    sim.takeRoute = true;
    sim.Start(s.pty.Master());
    CGpsTransferDialog dialog(GpsTransferKind::WriteRoute, s.c);
    dialog.show();
    dialog.Start();
    waitClosed(dialog);
    // The dialog can close before the simulator has finished with the upload, so the test waits on
    // it before stopping it.
    sim.WaitForRoute(5000);
    sim.Stop();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << ::testing::PrintToString(s.prompt.Texts());
    ASSERT_TRUE(sim.HasRoute());
    // The receiver got every point, while the route in memory keeps its count and is not marked
    // modified.
    EXPECT_EQ(sim.UploadedRoutePoints().size(), static_cast<size_t>(before));
    EXPECT_EQ(route.GetCount(), before);
    EXPECT_FALSE(route.IsModified());
}

// Only construction is exercised: no simulator runs and nothing is shown, yet the Start button
// must already be enabled exactly for the exchanges a receiver type supports.
TEST(OldGpsDialogs, OfferOnlyTheExchangesOfTheirProtocol) {
    struct Case {
        int receiver;
        GpsTransferKind kind;
        bool offered;
    } cases[] = {
        {1, GpsTransferKind::ReadRoutes, true},      {1, GpsTransferKind::WriteRoute, true},
        {1, GpsTransferKind::ReadTracks, false},     {2, GpsTransferKind::ReadWaypoints, false},
        {5, GpsTransferKind::ReadTracks, true},      {5, GpsTransferKind::WriteRoute, true},
        {5, GpsTransferKind::WriteWaypoints, false},
    };
    for (const auto& c : cases) {
        Receiver s(c.receiver);
        CGpsTransferDialog dialog(c.kind, s.c);
        // The receiver and kind are printed because the table rows have no names.
        EXPECT_EQ(dialog.StartButton()->isEnabled(), c.offered) << c.receiver << " " << static_cast<int>(c.kind);
    }
}
