// The transfer dialogs over the simulated receiver on a pseudo-terminal
// behind COM1: reading stores new files next to existing ones, a missing
// port gives its message, and types without Garmin transfers offer none.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include "gps/gps_doc.h"
#include "gpsxfer/ui/gps_transfer_dialog.h"
#include "platform/paths.h"
#include "platform/scripted_prompt.h"
#include "route/way_doc.h"
#include "support/garmin_sim.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"
#include "tracks/track_doc.h"

namespace {

std::vector<GarminWaypoint> points(int n) {
    std::vector<GarminWaypoint> out;
    for (int i = 0; i < n; ++i) {
        GarminWaypoint w;
        w.ident = "P" + std::to_string(i);
        w.name = "PUNKT " + std::to_string(i);
        w.lat = 50 + i * 0.1;
        w.lon = 8 + i * 0.1;
        out.push_back(w);
    }
    return out;
}

// Runs the event loop until the dialog has closed (or 20 s passed).
void waitClosed(QDialog& dialog) {
    QElapsedTimer t;
    t.start();
    while (dialog.isVisible() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

TEST(GpsTransferDialog, ReadsRoutesAndTracksIntoNewFilesBesideExistingOnes) {
    TempDir dir;
    writeFileText(dir.file("Route01.way"), "schon da");
    auto sim = GarminSimulator::Modern();
    sim->AddRoute(1, "HIN", points(5));
    std::vector<GarminTrackPoint> track(50);
    for (int i = 0; i < 50; ++i) {
        track[i].lat = 50 + i * 1e-3;
        track[i].lon = 8;
        track[i].garminTime = 600000000u + 10u * static_cast<uint32_t>(i);
        track[i].altitudeFt = 1500;
    }
    sim->AddTrack("HEIM", track);
    PtyPair pty;
    sim->Start(pty.Master());
    CGpsDoc gps;
    gps.m_nReceiverType = 3;  // Garmin portable
    gps.m_nPort = 1;
    ScriptedPrompt prompt;
    GpsTransferContext c;
    c.settings = &gps;
    c.portMap.SetPath(1, pty.SlavePath());
    c.prompt = &prompt;
    c.programDir = dir.path();

    CGpsTransferDialog routes(GpsTransferKind::ReadRoutes, c);
    routes.show();
    routes.Start();
    waitClosed(routes);
    EXPECT_EQ(routes.result(), QDialog::Accepted) << ::testing::PrintToString(prompt.Texts());
    ASSERT_EQ(routes.Written().size(), 1u);
    EXPECT_EQ(routes.Written()[0], dir.file("Route02.way"));
    EXPECT_EQ(readFileBytes(dir.file("Route01.way")).size(), 8u);  // untouched
    CWayDoc route;
    EXPECT_EQ(route.ReadQuietly(routes.Written()[0]), "");
    EXPECT_EQ(route.GetCount(), 5);

    CGpsTransferDialog tracks(GpsTransferKind::ReadTracks, c);
    tracks.show();
    tracks.Start();
    waitClosed(tracks);
    EXPECT_EQ(tracks.result(), QDialog::Accepted) << ::testing::PrintToString(prompt.Texts());
    ASSERT_EQ(tracks.Written().size(), 1u);
    CTrackDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(tracks.Written()[0]));
    ASSERT_EQ(doc.TotalPointCount(), 50);
    // The running distance is in metres: 49 steps of 0.001 degrees of latitude.
    CTrackPoint last;
    ASSERT_TRUE(doc.GetPoint(49, last));
    ASSERT_TRUE(last.GetDistance().has_value());
    EXPECT_NEAR(*last.GetDistance(), 49 * 111.2, 30);
    sim->Stop();
    EXPECT_EQ(prompt.Texts().back(), "Die Übertragung war erfolgreich");
}

TEST(GpsTransferDialog, MissingPortGivesItsMessageAndNmeaOffersNoTransfer) {
    CGpsDoc gps;
    gps.m_nReceiverType = 3;
    gps.m_nPort = 2;  // COM2 leads nowhere
    ScriptedPrompt prompt;
    GpsTransferContext c;
    c.settings = &gps;
    c.prompt = &prompt;
    CGpsTransferDialog dialog(GpsTransferKind::ReadRoutes, c);
    dialog.Start();
    ASSERT_EQ(prompt.Texts().size(), 1u);
    EXPECT_NE(prompt.Texts()[0].find("COM2"), std::string::npos) << prompt.Texts()[0];
    EXPECT_TRUE(dialog.StartButton()->isEnabled());  // a reading dialog stays open for another try

    gps.m_nReceiverType = 6;  // NMEA 0183
    CGpsTransferDialog nmea(GpsTransferKind::ReadRoutes, c);
    EXPECT_FALSE(nmea.StartButton()->isEnabled());
}
