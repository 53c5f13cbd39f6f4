// The transfer job the dialogs poll: the receiver type picks the link, COM
// ports go through the port map, USB through the bus; polled without
// waiting it still runs each exchange to its end.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "gpsxfer/transfer_job.h"
#include "support/garmin_sim.h"
#include "support/pty_pair.h"

namespace {

// The table is built once, on the first call, and shared by every test; at() throws for an index
// outside it, so a wrong type constant fails loudly.
const CGps& typeAt(int index) {
    static const std::vector<CGps> table = BuildGpsTypeTable();
    return table.at(static_cast<size_t>(index));
}

// Polls like the dialog's timer until the job ends (at most 20 s).
bool pollToEnd(GpsTransferJob& job, std::string& message) {
    // Start registers the callback before any polling; only the Finish action's text is kept, so a
    // failed run shows its reason in the assertion message.
    job.Start([&](const TransferAction& a) {
        if (a.kind == TransferAction::Kind::Finish) message = a.text;
    });
    // Poll(0) does not wait; the loop gives up after 2000 rounds of 10 ms, so a job that never
    // ends fails the test instead of hanging it.
    for (int i = 0; i < 2000 && !job.Poll(0); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return job.Succeeded();
}

// Builds n distinct waypoints: points(3) gives J0, J1 and J2 at latitudes 48.00, 48.01 and 48.02,
// all at longitude 11.
std::vector<GarminWaypoint> points(int n) {
    std::vector<GarminWaypoint> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        out[static_cast<size_t>(i)].ident = "J" + std::to_string(i);
        out[static_cast<size_t>(i)].lat = 48 + i * 0.01;
        out[static_cast<size_t>(i)].lon = 11;
    }
    return out;
}

}  // namespace

TEST(GpsTransferJob, RunsOnACommandPortAndOnUsb) {
    {
        auto sim = GarminSimulator::PanelL2();
        for (const auto& w : points(5)) sim->AddWaypoint(w);
        PtyPair pty;
        sim->Start(pty.Master());
        SerialPortMap map;
        // Port number 3 resolves through the map to the pseudo-terminal's slave side, whose master
        // side the simulator serves.
        map.SetPath(3, pty.SlavePath());
        GpsTransferJob job(typeAt(GPS_TYPE_GARMIN_PANEL), 3, 0, map, nullptr);
        EXPECT_EQ(job.LinkKind(), GarminLinkKind::Link2Serial);
        std::string error, message;
        ASSERT_TRUE(job.Open(std::make_unique<GarminReadWaypoints>(job.LinkKind()), error)) << error;
        EXPECT_TRUE(pollToEnd(job, message)) << message;
        EXPECT_EQ(static_cast<GarminReadWaypoints&>(job.Engine()).Waypoints().size(), 5u);
        job.Close();
        sim->Stop();
    }
    {
        auto sim = GarminSimulator::Modern();
        auto bus = sim->MakeUsbBus();
        // Port 9 with a bus and an empty port map gives the USB link; the same port without a bus
        // is refused in the next test.
        GpsTransferJob job(typeAt(GPS_TYPE_GARMIN_PORTABLE), 9, 0, {}, bus.get());
        EXPECT_EQ(job.LinkKind(), GarminLinkKind::Link1Usb);
        std::string error, message;
        ASSERT_TRUE(job.Open(std::make_unique<GarminWriteWaypoints>(job.LinkKind(), points(7)), error)) << error;
        EXPECT_TRUE(pollToEnd(job, message)) << message;
        job.Close();
        EXPECT_EQ(sim->Uploaded(Cmnd_Transfer_Wpt).size(), 7u);
    }
}

TEST(GpsTransferJob, RefusesWhatTheTypeOrPortCannotDo) {
    struct Case {
        int type, port;
        const char* message;
    } cases[] = {
        {GPS_TYPE_NMEA, 1, "sendet nur Positionen"},
        {GPS_TYPE_MAGELLAN, 1, "spricht kein Garmin-Protokoll"},
        {GPS_TYPE_GARMIN_PANEL, 9, "Am USB gibt es nur"},
        {GPS_TYPE_GARMIN_PORTABLE, 9, "kein Garmin-Gerät am USB"},
        {GPS_TYPE_GARMIN_PORTABLE, 4, "COM4"},
    };
    for (const auto& c : cases) {
        // Every case passes an empty port map and no bus, so port 4 has no path and port 9 has no
        // USB device.
        GpsTransferJob job(typeAt(c.type), c.port, 0, {}, nullptr);
        std::string error;
        EXPECT_FALSE(job.Open(std::make_unique<GarminReadRoutes>(job.LinkKind(), GarminReadMode::All), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
