// The transfer engines against the simulated receiver: on a pseudo-terminal
// (L001, L002) and on the USB transport, every transfer both ways, and with
// line faults each either completes correctly or stops with its message.

#include <gtest/gtest.h>

#include <memory>

#include "gps/garmin_transfer.h"
#include "gps/garmin_transfer_port.h"
#include "support/garmin_sim.h"
#include "support/pty_pair.h"

namespace {

// Drives each transfer engine end to end against a simulated receiver and checks what arrives on
// the other side. makePoints and makeTrack build fixed inputs, and expectSameWaypoint compares
// waypoints as far as the record format carries fields. Rig opens the link for the chosen
// transport, starts the simulator where needed, runs the engine through RunTransfer and collects
// the shown actions. The parameterised tests repeat the route, track and waypoint transfers for
// every row of kReceivers, and the plain tests cover read modes, line faults, upload limits, a
// silent line and header text. Each case builds its own simulator, so no state carries over
// between runs.
std::vector<GarminWaypoint> makePoints(int n, const std::string& prefix = "WP") {
    std::vector<GarminWaypoint> out;
    // Types cycle through these five values, so i = 2 and i = 7 both get types[2] = 4; calls with
    // different prefixes repeat the same coordinates and types.
    const int types[] = {1, 3, 4, 5, 6};
    for (int i = 0; i < n; ++i) {
        GarminWaypoint w;
        w.ident = prefix + std::to_string(i);
        w.name = "PUNKT " + std::to_string(i);
        // Coordinates step apart per index (i = 2 gives 47.0742, 5.8814 and altitude 102), so
        // every point differs and ordering errors show up in the comparisons.
        w.lat = 47.0 + i * 0.0371;
        w.lon = 6.0 - i * 0.0593;
        w.altitudeM = 100 + i;
        w.type = types[i % 5];
        out.push_back(w);
    }
    return out;
}

std::vector<GarminTrackPoint> makeTrack(int n) {
    std::vector<GarminTrackPoint> out;
    for (int i = 0; i < n; ++i) {
        GarminTrackPoint p;
        p.lat = 50.0 + i * 1e-4;
        p.lon = 8.0 - i * 1e-4;
        // Times rise by one per point from a fixed base, so received points can be matched to the
        // input index by index.
        p.garminTime = 600000000u + static_cast<uint32_t>(i);
        p.altitudeFt = 1000.0 + (i % 300);
        // Two segments: for n = 500 the flag is set at points 0 and 250; with n = 1 only point 0
        // is flagged, since n / 2 is 0.
        p.newSegment = i == 0 || i == n / 2;
        out.push_back(p);
    }
    return out;
}

void expectSameWaypoint(const GarminWaypoint& got, const GarminWaypoint& want, uint16_t record) {
    EXPECT_NEAR(got.lat, want.lat, 1e-6);
    EXPECT_NEAR(got.lon, want.lon, 1e-6);
    // The expected ident is first passed through GarminIdentText, so the check follows whatever
    // form that function gives for the input ident.
    EXPECT_EQ(got.ident, GarminIdentText(want.ident));
    // Name, type and altitude are compared only for record formats 108 to 110, and the received
    // altitude must then be present; for other formats only position and ident are checked.
    if (record >= 108 && record <= 110) {
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.type, want.type);
        ASSERT_TRUE(got.altitudeM.has_value());
        EXPECT_NEAR(*got.altitudeM, *want.altitudeM, 0.01);
    }
}

enum class Via { Serial, Usb };

// Runs `engine` against `sim` over a pseudo-terminal or the USB transport.
struct Rig {
    GarminSimulator& sim;
    Via via;
    // Filled by the callback in Run, which leaves out Trace actions; LastMessage reads the last
    // entry.
    std::vector<TransferAction> shown;  // status, trace and end actions

    // Opens the link for the rig's transport, runs the engine to its end, closes everything and
    // returns RunTransfer's result. An open failure is reported with a non-fatal EXPECT, so the
    // engine still runs and then fails on its own.
    bool Run(GarminTransfer& engine) {
        engine.SetTimeouts(400, 1500);
        auto record = [this](const TransferAction& a) {
            if (a.kind != TransferAction::Kind::Trace) shown.push_back(a);
        };
        if (via == Via::Usb) {
            // On USB the simulator provides the bus object itself. Start and Stop are not called
            // on this path, and the port is built with the engine's UsbLastPid.
            auto bus = sim.MakeUsbBus();
            CProtGarminLink1Usb link;
            link.SetUsbBus(bus.get());
            EXPECT_EQ(link.OpenUSB(0, 4096, 4096), 1) << link.ErrorMessage();
            GarminUsbTransferPort port(link, engine.UsbLastPid());
            const bool ok = RunTransfer(engine, port, record);
            port.Close();
            link.Close();
            return ok;
        }
        PtyPair pty;
        EXPECT_TRUE(pty.Ok());
        bool ok = false;
        // A simulator reporting link 2 needs the link 2 protocol class; every other value uses
        // link 1.
        if (sim.Link() == 2) {
            CProtGarminLink2 link;
            // The slave side is opened before the simulator starts on the master side, and the
            // link is closed before sim.Stop.
            EXPECT_EQ(link.OpenPath(pty.SlavePath(), 4096, 4096), 1) << link.ErrorMessage();
            sim.Start(pty.Master());
            GarminLink2TransferPort port(link);
            ok = RunTransfer(engine, port, record);
            link.Close();
        } else {
            CProtGarminLink1 link;
            EXPECT_EQ(link.OpenPath(pty.SlavePath(), 4096, 4096), 1) << link.ErrorMessage();
            sim.Start(pty.Master());
            GarminLink1TransferPort port(link);
            ok = RunTransfer(engine, port, record);
            link.Close();
        }
        sim.Stop();
        return ok;
    }
    // Maps the transport and the simulator's link number to the engine's link kind. For example, a
    // Modern simulator over USB gives Link1Usb whatever its serial link is.
    GarminLinkKind Kind() const {
        return via == Via::Usb ? GarminLinkKind::Link1Usb
               : sim.Link() == 2 ? GarminLinkKind::Link2Serial
                                 : GarminLinkKind::Link1Serial;
    }
    // Returns an empty string when no action was recorded, so the checks need no guard after an
    // early stop.
    std::string LastMessage() const { return shown.empty() ? "" : shown.back().text; }
};

struct Receiver {
    const char* name;
    // A factory instead of an instance, so every test creates a fresh simulator with empty state.
    std::unique_ptr<GarminSimulator> (*make)();
    Via via;
};
// Each TEST_P runs once per row. The last row reuses the Modern simulator over USB, and the name
// column becomes the test-name suffix.
const Receiver kReceivers[] = {
    {"Modern", GarminSimulator::Modern, Via::Serial},
    {"Older", GarminSimulator::Older, Via::Serial},
    {"PanelL2", GarminSimulator::PanelL2, Via::Serial},
    {"ModernUsb", GarminSimulator::Modern, Via::Usb},
};

class GarminTransferOn : public ::testing::TestWithParam<Receiver> {};

}  // namespace

TEST_P(GarminTransferOn, ReadsRoutesOfTwoAndThirtyPoints) {
    auto sim = GetParam().make();
    const auto two = makePoints(2, "A"), thirty = makePoints(30, "B");
    sim->AddRoute(1, "EINS", two);
    sim->AddRoute(2, "ZWEI", thirty);
    Rig rig {*sim, GetParam().via, {}};
    // Routes of 2 and 30 points under numbers 1 and 2 must come back in that order, each point
    // compared in the route waypoint format the simulator reports.
    GarminReadRoutes engine(rig.Kind(), GarminReadMode::All);
    ASSERT_TRUE(rig.Run(engine)) << rig.LastMessage();
    EXPECT_EQ(rig.LastMessage(), "Die Übertragung war erfolgreich");
    ASSERT_EQ(engine.Routes().size(), 2u);
    const uint16_t rec = sim->Capabilities().m_nRteWptRecord;
    for (size_t r = 0; r < 2; ++r) {
        const auto& want = r == 0 ? two : thirty;
        ASSERT_EQ(engine.Routes()[r].points.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) expectSameWaypoint(engine.Routes()[r].points[i], want[i], rec);
    }
    // The announced count must equal the simulator's route count (2 here), and everything
    // announced must have been received.
    EXPECT_EQ(engine.Announced(), static_cast<int>(sim->routes.size()));
    EXPECT_EQ(engine.Received(), engine.Announced());
}

TEST_P(GarminTransferOn, WritesRoutesOfTwoAndThirtyPoints) {
    for (int n : {2, 30}) {
        auto sim = GetParam().make();
        GarminRouteUpload up;
        up.points = makePoints(n, "C");
        up.number = 7;
        up.nameField = "7-NORDEN";
        up.firstLast = "C0-C" + std::to_string(n - 1);
        // The points are copied before the engine takes up, so the comparison uses the list as
        // built.
        const auto original = up.points;
        Rig rig {*sim, GetParam().via, {}};
        GarminWriteRoute engine(rig.Kind(), up);
        ASSERT_TRUE(rig.Run(engine)) << rig.LastMessage();
        const auto got = sim->Uploaded(Cmnd_Transfer_Rte);
        // Announced = sent: the simulator kept exactly the records counted.
        EXPECT_EQ(engine.Sent(), static_cast<int>(got.size()));
        std::vector<GarminWaypoint> points;
        // Only route waypoint records are decoded and header or link records are skipped, so
        // points holds the waypoints in the order they were sent.
        for (const auto& [id, data] : got) {
            if (id != L1_Pid_Rte_Wpt_Data) continue;
            GarminWaypoint w;
            ASSERT_TRUE(DecodeWaypoint(sim->Capabilities().m_nRteWptRecord, data.data(), data.size(), w));
            points.push_back(w);
        }
        ASSERT_EQ(points.size(), original.size());
        for (int i = 0; i < n; ++i) expectSameWaypoint(points[i], original[i], sim->Capabilities().m_nRteWptRecord);
        // The header carries number and name as the record format allows.
        ASSERT_FALSE(got.empty());
        int number = -1;
        std::string name;
        // The first uploaded record is decoded as the route header.
        ASSERT_TRUE(DecodeRouteHeader(sim->Capabilities().m_nRteHeader, got[0].second.data(), got[0].second.size(),
                                      number, name));
        // Format 202 is checked for the name field; every other header format is checked for the
        // number 7.
        if (sim->Capabilities().m_nRteHeader != 202) {
            EXPECT_EQ(number, 7);
        } else {
            EXPECT_EQ(name, "7-NORDEN");
        }
    }
}

TEST_P(GarminTransferOn, ReadsATrackOf500Points) {
    auto sim = GetParam().make();
    const auto want = makeTrack(500);
    sim->AddTrack("HEIMFLUG", want);
    Rig rig {*sim, GetParam().via, {}};
    GarminReadTracks engine(rig.Kind(), GarminReadMode::All);
    // Skips only after the engine has been built; a simulator with no track point format has no
    // tracks to read.
    if (sim->Capabilities().m_nTrkPointRecord == 0) GTEST_SKIP() << "receiver without tracks";
    ASSERT_TRUE(rig.Run(engine)) << rig.LastMessage();
    ASSERT_EQ(engine.Tracks().size(), 1u);
    const auto& got = engine.Tracks()[0].points;
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_NEAR(got[i].lat, want[i].lat, 1e-6) << i;
        ASSERT_EQ(got[i].garminTime, want[i].garminTime) << i;
        ASSERT_EQ(got[i].newSegment, want[i].newSegment) << i;
    }
    // The track name is checked only when the simulator has a track header format.
    if (sim->Capabilities().m_nTrkHeader) {
        EXPECT_EQ(engine.Tracks()[0].name, "HEIMFLUG");
    }
}

TEST_P(GarminTransferOn, ExchangesAHundredWaypointsBothWays) {
    auto sim = GetParam().make();
    const auto want = makePoints(100, "U");
    for (const auto& w : want) sim->AddWaypoint(w);
    Rig rig {*sim, GetParam().via, {}};
    GarminReadWaypoints read(rig.Kind());
    ASSERT_TRUE(rig.Run(read)) << rig.LastMessage();
    ASSERT_EQ(read.Waypoints().size(), want.size());
    const uint16_t rec = sim->Capabilities().m_nWptRecord;
    for (size_t i = 0; i < want.size(); ++i) expectSameWaypoint(read.Waypoints()[i], want[i], rec);

    // A second, fresh simulator of the same kind receives what was read, so both directions of the
    // same 100 points are checked against the original list.
    auto target = GetParam().make();
    Rig back {*target, GetParam().via, {}};
    GarminWriteWaypoints write(back.Kind(), read.Waypoints());
    ASSERT_TRUE(back.Run(write)) << back.LastMessage();
    const auto got = target->Uploaded(Cmnd_Transfer_Wpt);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        GarminWaypoint w;
        // Decoded with the first simulator's waypoint format; both simulators come from the same
        // factory.
        ASSERT_TRUE(DecodeWaypoint(rec, got[i].second.data(), got[i].second.size(), w));
        expectSameWaypoint(w, want[i], rec);
    }
}

INSTANTIATE_TEST_SUITE_P(Receivers, GarminTransferOn, ::testing::ValuesIn(kReceivers),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses 10000 points on the Modern simulator over serial only; Received equal to Announced shows
// that no point was lost.
TEST(GarminTransfer, ReadsTenThousandTrackPointsUnpaced) {
    auto sim = GarminSimulator::Modern();
    sim->AddTrack("LANG", makeTrack(10000));
    Rig rig {*sim, Via::Serial, {}};
    GarminReadTracks engine(GarminLinkKind::Link1Serial, GarminReadMode::All);
    ASSERT_TRUE(rig.Run(engine)) << rig.LastMessage();
    ASSERT_EQ(engine.Tracks().size(), 1u);
    EXPECT_EQ(engine.Tracks()[0].points.size(), 10000u);
    EXPECT_EQ(engine.Received(), engine.Announced());
}

TEST(GarminTransfer, ReadModesKeepTheLastOrTheNamedRoute) {
    struct Case {
        GarminReadMode mode;
        const char* wanted;
        bool ok;
        std::vector<int> numbers;
        const char* message;
    } cases[] = {
        {GarminReadMode::Last, "", true, {3}, "Die Übertragung war erfolgreich"},
        {GarminReadMode::Named, "2", true, {2}, "Die Übertragung war erfolgreich"},
        {GarminReadMode::Named, "9", false, {}, "Route »9« ist nicht definiert"},
    };
    // Last keeps only route 3 and Named "2" keeps route 2. An unknown name ends the run as failed,
    // with the not-defined message and no routes.
    for (const auto& c : cases) {
        auto sim = GarminSimulator::Older();  // D201 headers: the name is the number
        // Each case starts from three routes numbered 1 to 3 with three points each, whose idents
        // run from R1X0 to R3X2.
        for (int r = 1; r <= 3; ++r) sim->AddRoute(r, "R", makePoints(3, "R" + std::to_string(r) + "X"));
        Rig rig {*sim, Via::Serial, {}};
        GarminReadRoutes engine(GarminLinkKind::Link1Serial, c.mode, c.wanted);
        EXPECT_EQ(rig.Run(engine), c.ok) << c.wanted;
        EXPECT_EQ(rig.LastMessage(), c.message);
        std::vector<int> numbers;
        for (const auto& r : engine.Routes()) numbers.push_back(r.number);
        EXPECT_EQ(numbers, c.numbers) << c.wanted;
    }
}

TEST(GarminTransfer, LineFaultsCompleteCorrectlyOrStopWithAMessage) {
    struct Case {
        const char* what;
        void (*fault)(GarminSimFaults&);
        bool completes;
    } cases[] = {
        {"bad checksums", [](GarminSimFaults& f) { f.corruptSent = {0, 3, 10, 11}; }, true},
        {"dropped ACKs", [](GarminSimFaults& f) { f.dropAckOf = {0, 1}; }, true},
        {"damaged ACKs", [](GarminSimFaults& f) { f.damageAckOf = {0, 1}; }, true},
        {"stall", [](GarminSimFaults& f) { f.stallBefore = {{5, 600}}; }, true},
        {"silent midway", [](GarminSimFaults& f) { f.silentAfterSent = 8; }, false},
        {"every packet bad", [](GarminSimFaults& f) { f.corruptAlways = true; }, false},
        {"never acknowledges", [](GarminSimFaults& f) { f.neverAck = true; }, false},
    };
    const auto want = makePoints(20, "F");
    // The first four fault kinds must still deliver all 20 waypoints intact; the last three must
    // stop.
    for (const auto& c : cases) {
        auto sim = GarminSimulator::Modern();
        for (const auto& w : want) sim->AddWaypoint(w);
        c.fault(sim->faults);
        // Every case shortens the simulator's acknowledgement wait to 300 ms.
        sim->ackTimeoutMs = 300;
        Rig rig {*sim, Via::Serial, {}};
        GarminReadWaypoints engine(GarminLinkKind::Link1Serial);
        const bool ok = rig.Run(engine);
        EXPECT_EQ(ok, c.completes) << c.what << ": " << rig.LastMessage();
        if (ok) {
            ASSERT_EQ(engine.Waypoints().size(), want.size()) << c.what;
            // Format 109 is passed as a fixed value, so name, type and altitude are compared as
            // well.
            for (size_t i = 0; i < want.size(); ++i) expectSameWaypoint(engine.Waypoints()[i], want[i], 109);
        } else {
            // A stopped run must end either on the no-answer message or on a text containing
            // Leitungsfehlern; any other text fails.
            EXPECT_TRUE(rig.LastMessage() == "Das GPS antwortet nicht!" ||
                        rig.LastMessage().find("Leitungsfehlern") != std::string::npos)
                << c.what << ": " << rig.LastMessage();
        }
    }
}

TEST(GarminTransfer, UploadFaultsNeverLeaveAHalfRoute) {
    struct Case {
        const char* what;
        void (*fault)(GarminSimFaults&);
        bool completes;
    } cases[] = {
        {"dropped ACKs", [](GarminSimFaults& f) { f.dropAckOf = {2, 5}; }, true},
        {"damaged ACKs", [](GarminSimFaults& f) { f.damageAckOf = {3, 4}; }, true},
        {"never acknowledges", [](GarminSimFaults& f) { f.neverAck = true; }, false},
    };
    for (const auto& c : cases) {
        auto sim = GarminSimulator::Modern();
        c.fault(sim->faults);
        GarminRouteUpload up;
        up.points = makePoints(6, "D");
        up.nameField = "TEST";
        Rig rig {*sim, Via::Serial, {}};
        GarminWriteRoute engine(GarminLinkKind::Link1Serial, up);
        EXPECT_EQ(rig.Run(engine), c.completes) << c.what << ": " << rig.LastMessage();
        const auto got = sim->Uploaded(Cmnd_Transfer_Rte);
        // A completed upload must hold all 12 records. A failed one must leave UploadsCompleted at
        // 0, so a partial route never counts as stored.
        if (c.completes) {
            EXPECT_EQ(got.size(), 12u) << c.what;  // header, 6 points, 5 links
        } else {
            EXPECT_EQ(sim->UploadsCompleted(), 0) << c.what;
        }
    }
}

TEST(GarminTransfer, RouteUploadStopsAtTheReceiversLimit) {
    auto sim = GarminSimulator::Modern();
    GarminRouteUpload up;
    up.points = makePoints(12, "L");
    up.maxWaypoints = 10;
    Rig rig {*sim, Via::Serial, {}};
    GarminWriteRoute engine(GarminLinkKind::Link1Serial, up);
    ASSERT_TRUE(rig.Run(engine)) << rig.LastMessage();
    // 12 points against a limit of 10: 2 are left out, 20 records arrive, and the
    // too-many-waypoints warning must appear among the shown actions.
    EXPECT_EQ(engine.LeftOut(), 2);
    EXPECT_EQ(sim->Uploaded(Cmnd_Transfer_Rte).size(), 20u);  // header, 10 points, 9 links
    bool warned = false;
    for (const auto& a : rig.shown) warned |= a.text == "Zu viele Wegpunkte!";
    EXPECT_TRUE(warned);
}

TEST(GarminTransfer, SilentReceiverEndsAfterTwoRepeatedProductRequests) {
    // Nothing on the line at all: a pseudo-terminal without a simulator.
    PtyPair pty;
    // Nothing answers on the master side, so every request the engine writes stays there to be
    // read back.
    CProtGarminLink1 link;
    ASSERT_EQ(link.OpenPath(pty.SlavePath(), 4096, 4096), 1);
    GarminLink1TransferPort port(link);
    GarminReadRoutes engine(GarminLinkKind::Link1Serial, GarminReadMode::All);
    // Short timeouts keep the unanswered run brief.
    engine.SetTimeouts(100, 200);
    int requests = 0;
    std::string end;
    EXPECT_FALSE(RunTransfer(engine, port, [&](const TransferAction& a) {
        if (a.kind == TransferAction::Kind::Finish) end = a.text;
    }));
    const std::string line = pty.ReadMaster(100);
    // Counts each occurrence of this two-byte sequence in what the engine wrote, resuming one byte
    // past each hit; three are expected before the run ends with the no-answer message.
    for (size_t at = 0; (at = line.find("\x10\xfe", at)) != std::string::npos; ++at) ++requests;
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(end, "Das GPS antwortet nicht!");
}

TEST(GarminTransfer, HeaderTextFollowsTheRecordFormat) {
    GarminRouteUpload r;
    r.nameField = "3 RUNDFLUG";
    r.firstLast = "EDFE-EDDF";
    // Format 201 uses firstLast only when it has exactly 9 characters, as EDFE-EDDF does;
    // otherwise it falls back to the name field.
    EXPECT_EQ(GarminWriteRoute::HeaderText(201, r), "EDFE-EDDF");
    r.firstLast = "FE-DF";  // not 9 characters: the name field
    EXPECT_EQ(GarminWriteRoute::HeaderText(201, r), "3 RUNDFLUG");
    EXPECT_EQ(GarminWriteRoute::HeaderText(202, r), "3 RUNDFLUG");
    r.nameField.clear();
    // Format 202 prefers the name field and uses firstLast only once the name is empty.
    EXPECT_EQ(GarminWriteRoute::HeaderText(202, r), "FE-DF");
}
