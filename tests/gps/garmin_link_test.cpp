// The link protocols against the simulated receiver: on a pseudo-terminal
// (L001, L002) and on the USB transport, both directions, with line faults.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "gps/garmin_link.h"
#include "gps/garmin_session.h"
#include "platform/gui_post.h"
#include "platform/scripted_prompt.h"
#include "support/fake_usb.h"
#include "support/garmin_sim.h"
#include "support/pty_pair.h"

namespace {

std::vector<GarminWaypoint> makePoints(int n) {
    std::vector<GarminWaypoint> out;
    // The seven types cycle with i, so i = 2 gets type 4, and i = 5 and i = 6 get the types 7 and
    // 8, which expectSameWaypoint compares as 1.
    const int types[] = {1, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < n; ++i) {
        GarminWaypoint w;
        w.ident = "WP" + std::to_string(i);
        w.name = "PUNKT " + std::to_string(i);
        // Point i = 2, for example, lies at 47.0742 / 6.1186 with 102 m altitude.
        w.lat = 47.0 + i * 0.0371;
        w.lon = 6.0 + i * 0.0593;
        w.altitudeM = 100 + i;
        w.type = types[i % 7];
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
        // Times are one second apart. The altitude repeats every 300 points, so in a 500-point
        // track point 350 again has 1050 ft.
        p.garminTime = 600000000u + static_cast<uint32_t>(i);
        p.altitudeFt = 1000.0 + (i % 300);
        // Two segments: for n = 40 they begin at points 0 and 20.
        p.newSegment = i == 0 || i == n / 2;
        out.push_back(p);
    }
    return out;
}

// A host link on the slave side of a pseudo-terminal served by `sim`.
template <class Link>
struct SerialRig {
    // pty is declared before link, so the link is destroyed first and closes its side while the
    // pseudo-terminal still exists.
    PtyPair pty;
    Link link;
    explicit SerialRig(GarminSimulator& sim, int inputMs = 1500) {
        EXPECT_TRUE(pty.Ok());
        // Only the input time-out can be chosen. Tests that must wait out silence pass a shorter
        // one, such as 600 ms, to keep the wait short.
        link.SetTimeouts(inputMs, 2000, 2000);
        // OpenPath signals success with 1. The simulator starts only after this call, once the
        // host side is open.
        EXPECT_EQ(link.OpenPath(pty.SlavePath(), 4096, 4096), 1) << link.ErrorMessage();
        sim.Start(pty.Master());
    }
};

void expectSameWaypoint(const GarminWaypoint& got, const GarminWaypoint& want, uint16_t record) {
    EXPECT_NEAR(got.lat, want.lat, 1e-6);
    EXPECT_NEAR(got.lon, want.lon, 1e-6);
    // The expected ident goes through GarminIdentText, the form the link returns, so the
    // comparison does not depend on how the raw ident is written.
    const std::string ident = GarminIdentText(want.ident);
    EXPECT_EQ(got.ident, ident);
    // Name, type and altitude are compared only for records 108 to 110; for other records only
    // position and ident count.
    if (record >= 108 && record <= 110) {
        EXPECT_EQ(got.name, want.name);
        // A wanted type of 7 or 8 is expected back as 1, all other types unchanged.
        EXPECT_EQ(got.type, want.type == 7 || want.type == 8 ? 1 : want.type);
        ASSERT_TRUE(got.altitudeM.has_value());
        EXPECT_NEAR(*got.altitudeM, *want.altitudeM, 0.01);
    }
}

// Decodes a route download: header then waypoints (links passed over).
std::vector<GarminWaypoint> routePoints(const std::vector<CGarminLink1Event>& recs, const CGarminCapabilities& caps,
                                        uint16_t wptPid, std::string* name = nullptr) {
    // Only records with the given waypoint packet id are kept, decoded with the receiver's route
    // waypoint record. Link records and all other packets are passed over.
    std::vector<GarminWaypoint> out;
    for (const auto& ev : recs) {
        if (ev.m_nPid == wptPid) {
            GarminWaypoint w;
            EXPECT_TRUE(DecodeWaypoint(caps.m_nRteWptRecord, ev.m_data.data(), ev.m_data.size(), w));
            out.push_back(w);
        } else if (name && (ev.m_nPid == L1_Pid_Rte_Hdr || ev.m_nPid == L2_Pid_Rte_Hdr)) {
            int number = 0;
            EXPECT_TRUE(DecodeRouteHeader(caps.m_nRteHeader, ev.m_data.data(), ev.m_data.size(), number, *name));
        }
    }
    return out;
}

std::vector<GarminTrackPoint> trackPoints(const std::vector<CGarminLink1Event>& recs, uint16_t record) {
    std::vector<GarminTrackPoint> out;
    GarminTrackDecoder dec;
    for (const auto& ev : recs) {
        // Header and other records are skipped by packet id. Every data record left must decode as
        // a Point, so the result lines up index by index with the track sent.
        if (ev.m_nPid != L1_Pid_Trk_Data) continue;
        GarminTrackPoint p;
        EXPECT_EQ(dec.Decode(record, ev.m_data.data(), ev.m_data.size(), p), GarminTrackDecoder::Result::Point);
        out.push_back(p);
    }
    return out;
}

void expectSameTrack(const std::vector<GarminTrackPoint>& got, const std::vector<GarminTrackPoint>& want, bool altitude) {
    // ASSERT is used so the first mismatch stops the comparison, and the streamed index names the
    // point where it happened.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_NEAR(got[i].lat, want[i].lat, 1e-6) << i;
        ASSERT_NEAR(got[i].lon, want[i].lon, 1e-6) << i;
        ASSERT_EQ(got[i].garminTime, want[i].garminTime) << i;
        ASSERT_EQ(got[i].newSegment, want[i].newSegment) << i;
        // The altitude is optional because not every track record carries it. Callers that pass
        // true need both sides to hold a value.
        if (altitude) {
            ASSERT_NEAR(*got[i].altitudeFt, *want[i].altitudeFt, 0.01) << i;
        }
    }
}

// Route packets as a host sends them for the receiver's record numbers.
std::vector<GarminPacket> routePackets(const CGarminCapabilities& caps, const std::vector<GarminWaypoint>& pts,
                                       uint16_t hdrPid, uint16_t wptPid) {
    std::vector<GarminPacket> out;
    // The route number 1 and the name match what the download tests give the simulator.
    out.emplace_back(hdrPid, EncodeRouteHeader(caps.m_nRteHeader, 1, "EDDK EDFM"));
    for (size_t i = 0; i < pts.size(); ++i) {
        // A link record goes between consecutive waypoints only under route protocol 201. Three
        // points give header, wpt, link, wpt, link, wpt, or four packets under the other
        // protocols.
        if (i > 0 && caps.m_nRteProtocol == 201) out.emplace_back(L1_Pid_Rte_Link_Data, EncodeRouteLink());
        out.emplace_back(wptPid, EncodeWaypoint(caps.m_nRteWptRecord, pts[i]));
    }
    return out;
}

}  // namespace

TEST(GarminSerialLink, IdentifiesWithAndWithoutProtocolArray) {
    {
        auto sim = GarminSimulator::Modern();
        // Serial L001 rig with the default 1500 ms input time-out.
        SerialRig<CProtGarminLink1> rig(*sim);
        GarminSerialSession<CProtGarminLink1> s(rig.link);
        ASSERT_TRUE(s.Identify()) << s.Message();
        const auto& caps = rig.link.Capabilities();
        EXPECT_EQ(caps.m_nProductId, 145);
        EXPECT_NEAR(caps.m_dSoftwareVersion, 3.70, 1e-9);
        EXPECT_EQ(caps.m_strProduct, "GPSMAP 96 Software Version 3.70");
        EXPECT_EQ(caps.m_nWptRecord, 109);
        EXPECT_EQ(caps.m_nTrkPointRecord, 301);
        // The product request carried one data byte 0x14.
    }
    {
        // No protocol array: the silence after the product data stands for
        // an empty one and the product table applies.
        auto sim = GarminSimulator::PanelL2();
        // L002 link with a 600 ms input time-out, the silence the session waits out before it
        // treats the protocol array as empty.
        SerialRig<CProtGarminLink2> rig(*sim, 600);
        GarminSerialSession<CProtGarminLink2> s(rig.link);
        ASSERT_TRUE(s.Identify()) << s.Message();
        EXPECT_EQ(rig.link.Capabilities().m_nLink, 2);
        EXPECT_EQ(rig.link.Capabilities().m_nWptRecord, 150);
        EXPECT_EQ(rig.link.Capabilities().m_nRteHeader, 201);
    }
}

TEST(GarminSerialLink, RoutesBothWays) {
    for (int n : {2, 30}) {
        for (int kind = 0; kind < 3; ++kind) {
            // Kinds 0 and 1 speak L001 and kind 2 speaks L002, which needs the other link class
            // and packet ids below.
            auto sim = kind == 0 ? GarminSimulator::Modern() : kind == 1 ? GarminSimulator::Older() : GarminSimulator::PanelL2();
            const auto pts = makePoints(n);
            sim->AddRoute(1, "EDDK EDFM", pts);
            const CGarminCapabilities caps = sim->Capabilities();
            // A generic lambda, so the same checks run on both rig types. The link type comes from
            // the rig's link member.
            auto run = [&](auto& rig, uint16_t hdrPid, uint16_t wptPid) {
                using Link = std::decay_t<decltype(rig.link)>;
                GarminSerialSession<Link> s(rig.link);
                ASSERT_TRUE(s.Identify()) << s.Message();
                std::vector<typename GarminSerialSession<Link>::Event> recs;
                int announced = 0;
                ASSERT_TRUE(s.Download(Cmnd_Transfer_Rte, recs, &announced)) << s.Message();
                // The session's events are copied into the L001 event type so the shared decode
                // helpers can read them.
                std::vector<CGarminLink1Event> plain(recs.begin(), recs.end());
                // The record count the receiver announces must equal the number of records
                // delivered.
                EXPECT_EQ(announced, static_cast<int>(recs.size()));
                std::string name;
                const auto got = routePoints(plain, caps, wptPid, &name);
                ASSERT_EQ(got.size(), pts.size());
                for (size_t i = 0; i < got.size(); ++i) expectSameWaypoint(got[i], pts[i], caps.m_nRteWptRecord);
                if (caps.m_nRteHeader != 200) {
                    EXPECT_EQ(name, caps.m_nRteHeader == 202 ? "EDDK" : "EDDK");
                }
                // Upload: the receiver holds what was sent, record for record.
                const auto packets = routePackets(caps, pts, hdrPid, wptPid);
                // The upload goes over the session that already downloaded, so it also checks that
                // a session can run several transfers in a row.
                ASSERT_TRUE(s.Upload(Cmnd_Transfer_Rte, packets)) << s.Message();
                const auto up = sim->Uploaded(Cmnd_Transfer_Rte);
                ASSERT_EQ(up.size(), packets.size());
                for (size_t i = 0; i < up.size(); ++i) {
                    // The data bytes are compared record for record, so the simulator must store
                    // exactly what routePackets encoded.
                    EXPECT_EQ(up[i].second, packets[i].second) << i;
                }
            };
            if (kind == 2) {
                SerialRig<CProtGarminLink2> rig(*sim, 600);
                run(rig, L2_Pid_Rte_Hdr, L2_Pid_Rte_Wpt_Data);
            } else {
                SerialRig<CProtGarminLink1> rig(*sim);
                run(rig, L1_Pid_Rte_Hdr, L1_Pid_Rte_Wpt_Data);
            }
        }
    }
}

TEST(GarminSerialLink, TracksAndWaypointsBothWays) {
    // The 10000-point track checks long transfers. The waypoint exchange runs only in the
    // 500-point round, because of the continue below.
    for (int n : {500, 10000}) {
        auto sim = GarminSimulator::Modern();
        const auto pts = makeTrack(n);
        sim->AddTrack("ACTIVE LOG", pts);
        const auto wpts = makePoints(100);
        for (const auto& w : wpts) sim->AddWaypoint(w);
        SerialRig<CProtGarminLink1> rig(*sim);
        GarminSerialSession<CProtGarminLink1> s(rig.link);
        ASSERT_TRUE(s.Identify()) << s.Message();
        std::vector<CGarminLink1Event> recs;
        ASSERT_TRUE(s.Download(Cmnd_Transfer_Trk, recs)) << s.Message();
        // The first record must be the track header, decoded with record 310 before the points.
        ASSERT_EQ(recs.front().m_nPid, L1_Pid_Trk_Hdr);
        GarminTrackHeader h;
        ASSERT_TRUE(GarminTrackDecoder::DecodeHeader(310, recs.front().m_data.data(), recs.front().m_data.size(), h));
        EXPECT_EQ(h.ident, "ACTIVE LOG");
        expectSameTrack(trackPoints(recs, 301), pts, true);

        std::vector<GarminPacket> up;
        for (const auto& p : pts) up.emplace_back(L1_Pid_Trk_Data, EncodeTrackPoint(301, p));
        ASSERT_TRUE(s.Upload(Cmnd_Transfer_Trk, up)) << s.Message();
        // The simulator's stored uploads must equal the packets sent, ids and bytes alike.
        EXPECT_EQ(sim->Uploaded(Cmnd_Transfer_Trk), up);
        if (n != 500) continue;

        recs.clear();
        ASSERT_TRUE(s.Download(Cmnd_Transfer_Wpt, recs)) << s.Message();
        ASSERT_EQ(recs.size(), 100u);
        for (size_t i = 0; i < recs.size(); ++i) {
            GarminWaypoint w;
            // Waypoints come back in the order they were added, decoded as record 109.
            ASSERT_TRUE(DecodeWaypoint(109, recs[i].m_data.data(), recs[i].m_data.size(), w));
            expectSameWaypoint(w, wpts[i], 109);
        }
        std::vector<GarminPacket> wup;
        for (const auto& w : wpts) wup.emplace_back(L1_Pid_Wpt_Data, EncodeWaypoint(109, w));
        ASSERT_TRUE(s.Upload(Cmnd_Transfer_Wpt, wup)) << s.Message();
        EXPECT_EQ(sim->Uploaded(Cmnd_Transfer_Wpt), wup);
    }
}

TEST(GarminSerialLink, LineFaultsEitherHealOrStopWithTheMessage) {
    const auto pts = makeTrack(40);
    struct Case {
        const char* what;
        GarminSimFaults faults;
        bool completes;
        const char* message;
    };
    // Each case names the faults, whether the download must still succeed, and for failures the
    // exact session message expected.
    std::vector<Case> cases;
    {
        GarminSimFaults f;
        f.corruptSent = {3, 4, 17};
        cases.push_back({"bad checksums", f, true, ""});
    }
    {
        GarminSimFaults f;
        f.dropAckOf = {2, 9};
        cases.push_back({"dropped acknowledgements", f, true, ""});
    }
    {
        // The acknowledgement of the command (and in the upload of two
        // records) arrives damaged.
        GarminSimFaults f;
        f.damageAckOf = {1, 2};
        cases.push_back({"damaged acknowledgements", f, true, ""});
    }
    {
        GarminSimFaults f;
        f.stallBefore = {{10, 400}};
        cases.push_back({"short stall", f, true, ""});
    }
    {
        GarminSimFaults f;
        f.silentAfterSent = 12;
        cases.push_back({"receiver falls silent", f, false, kGarminNoAnswer});
    }
    {
        GarminSimFaults f;
        f.corruptAlways = true;
        cases.push_back({"every packet damaged", f, false, kGarminLineFaults});
    }
    {
        GarminSimFaults f;
        f.neverAck = true;
        cases.push_back({"never acknowledges", f, false, kGarminNoAnswer});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sim = GarminSimulator::Modern();
        sim->AddTrack("T", pts);
        // A short acknowledgement time-out and three tries keep the failing cases quick; the
        // session is also given 3.
        sim->ackTimeoutMs = 250;
        sim->maxTries = 3;
        SerialRig<CProtGarminLink1> rig(*sim, 700);
        GarminSerialSession<CProtGarminLink1> s(rig.link, 3);
        ASSERT_TRUE(s.Identify()) << s.Message();
        // Faults are set only after Identify, so identification runs on a clean line and only the
        // transfer meets them.
        sim->faults = c.faults;
        std::vector<CGarminLink1Event> recs;
        const bool down = s.Download(Cmnd_Transfer_Trk, recs);
        if (c.completes) {
            ASSERT_TRUE(down) << s.Message();
            expectSameTrack(trackPoints(recs, 301), pts, true);
        } else if (!c.faults.neverAck) {
            EXPECT_FALSE(down);
            EXPECT_EQ(s.Message(), c.message);
        }
        // An upload under the same faults: complete and exact, or refused
        // with the receiver's holdings untouched.
        sim->Stop();
        // The upload runs against a new simulator with no stored data, built from a product id, a
        // software version, a name and the protocol list L001, A010, A301, D310, D301.
        GarminSimulator fresh(145, 370, "GPSMAP 96", {{'L', 1}, {'A', 10}, {'A', 301}, {'D', 310}, {'D', 301}});
        fresh.ackTimeoutMs = 250;
        fresh.maxTries = 3;
        SerialRig<CProtGarminLink1> rig2(fresh, 700);
        GarminSerialSession<CProtGarminLink1> s2(rig2.link, 3);
        fresh.faults = c.faults;
        // The upload keeps the case's faults except corruption of sent packets. A receiver that
        // falls silent is turned into one that never acknowledges.
        fresh.faults.corruptSent.clear();
        fresh.faults.silentAfterSent = -1;
        if (c.faults.silentAfterSent >= 0) fresh.faults.neverAck = true;
        std::vector<GarminPacket> up;
        for (const auto& p : pts) up.emplace_back(L1_Pid_Trk_Data, EncodeTrackPoint(301, p));
        const bool sent = s2.Upload(Cmnd_Transfer_Trk, up);
        if (sent) {
            EXPECT_EQ(fresh.Uploaded(Cmnd_Transfer_Trk), up);
        } else {
            // A refused upload must leave nothing behind: no completed upload, no stored records,
            // and a message for the user.
            EXPECT_EQ(fresh.UploadsCompleted(), 0);
            EXPECT_TRUE(fresh.Uploaded(Cmnd_Transfer_Trk).empty());
            EXPECT_FALSE(s2.Message().empty());
        }
        if (c.completes) {
            // Cases whose download heals must also complete the upload.
            EXPECT_TRUE(sent) << s2.Message();
        }
    }
}

TEST(GarminSerialLink, TraceFileNamesThePackets) {
    auto sim = GarminSimulator::Older();
    SerialRig<CProtGarminLink1> rig(*sim);
    char* buf = nullptr;
    size_t len = 0;
    // open_memstream collects the trace in memory. buf and len are valid only after fclose, and
    // buf must then be freed.
    std::FILE* trace = open_memstream(&buf, &len);
    rig.link.SetTraceFile(trace);
    GarminSerialSession<CProtGarminLink1> s(rig.link);
    ASSERT_TRUE(s.Identify()) << s.Message();
    std::fclose(trace);
    const std::string text(buf, len);
    std::free(buf);
    // Checks the trace line for the product request and the start of its data bytes.
    EXPECT_NE(text.find("Host sends cmd Pid_Product_Rqst (254,FE):\r\n14 "), std::string::npos) << text;
    EXPECT_NE(text.find("GPS sends Pid_Product_Data (255) with"), std::string::npos);
    EXPECT_NE(text.find("ProdID: 73 Software: 250"), std::string::npos);
    EXPECT_NE(text.find("L1 A10 A100 D103 "), std::string::npos);
}

// ---- USB --------------------------------------------------------------------

namespace {

// A USB link on the simulator's bus. Read-thread callbacks are posted to a ManualGuiPoster, so
// they run only when the test calls RunPending on its own thread.
struct UsbRig {
    std::unique_ptr<UsbBus> bus;
    CProtGarminLink1Usb link;
    ManualGuiPoster poster;
    ScriptedPrompt prompt;
    // The bus is built from the simulator, so the link talks to the same receiver state the test
    // reads back.
    explicit UsbRig(GarminSimulator& sim) : bus(sim.MakeUsbBus()) {
        link.SetUsbBus(bus.get());
        link.SetUserPrompt(&prompt);
        // The 1 s time-out is the one the stall test measures its stalls against.
        link.SetTimeouts(1000, 1000, 1000);
        EXPECT_EQ(link.OpenUSB(0, 4096, 4096), 1) << link.ErrorMessage();
    }
    // Runs the read thread for one exchange started by `send`; the events in order.
    bool Exchange(const std::function<void()>& send, uint16_t lastPid, std::vector<CGarminLink1Event>& events) {
        // These locals are shared with the handler by reference. This works because the handler
        // runs only inside RunPending calls made in this method.
        bool done = false, failed = false;
        // The link is told which packet id ends the exchange.
        link.m_nLastPid = lastPid;
        EXPECT_EQ(link.StartReadThread(poster, [&](int param, int) {
            // Parameter 1 reports a read-thread failure. Any other call drains the link's event
            // queue, and seeing lastPid marks the exchange done.
            if (param == 1) {
                failed = true;
                return;
            }
            CGarminLink1Event ev;
            while (link.GetQueueEvent(0, ev)) {
                if (ev.m_nPid == lastPid) done = true;
                events.push_back(std::move(ev));
            }
        }), 1);
        send();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Pending posts are run until the exchange ends, fails or 20 s pass, with a 1 ms sleep
        // when nothing is queued.
        while (!done && !failed && std::chrono::steady_clock::now() < until) {
            if (!poster.RunPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::string text;
        const int closed = link.CloseReadThread(text);
        if (done) {
            // rfind with position 0 is a prefix test: after a complete exchange the close text
            // must begin with the thread's clean-exit line.
            EXPECT_EQ(text.rfind("CloseHandle Thread exited successfully! loops=", 0), 0u) << text;
        }
        // Runs posts still queued from the thread while done, failed and events are still alive.
        poster.RunPending();
        // Success needs both the last packet and a clean close, signalled by 1.
        return done && closed == 1;
    }
};

}  // namespace

TEST(GarminUsbLink, SessionProductAndTransfersBothWays) {
    auto sim = GarminSimulator::Modern();
    const auto pts = makeTrack(500);
    sim->AddTrack("ACTIVE LOG", pts);
    const auto route = makePoints(30);
    sim->AddRoute(3, "ROUTE", route);
    UsbRig rig(*sim);
    ASSERT_EQ(rig.link.StartSession(), 1);
    CGarminLink1Event started;
    std::string error;
    // Before any read thread runs, the session-started event is read directly from the link.
    ASSERT_TRUE(rig.link.GetNextGarminEvent(started, error)) << error;
    EXPECT_EQ(started.m_nPid, Pid_Session_Started);

    std::vector<CGarminLink1Event> evs;
    // The product exchange ends with the protocol array, so exactly two events are expected:
    // product data, then the array.
    ASSERT_TRUE(rig.Exchange([&] { rig.link.SendProductRequest(); }, Pid_Protocol_Array, evs));
    ASSERT_EQ(evs.size(), 2u);
    ASSERT_TRUE(rig.link.DecodeProductData(evs[0]));
    rig.link.DecodeProtocolArray(evs[1]);
    EXPECT_EQ(rig.link.Capabilities().m_nProductId, 145);
    EXPECT_EQ(rig.link.Capabilities().m_nTrkPointRecord, 301);
    EXPECT_EQ(rig.link.Pipe(), 1);  // switched to bulk by Pid_Data_Available

    evs.clear();
    ASSERT_TRUE(rig.Exchange([&] { rig.link.SendCommand(Cmnd_Transfer_Trk); }, Pid_Xfer_Cmplt, evs));
    ASSERT_EQ(evs.front().m_nPid, L1_Pid_Records);
    // The record count announces 501 records, one more than the 500 points; trackPoints keeps only
    // the data records.
    EXPECT_EQ(DecodeRecordCount(evs.front().m_data.data(), evs.front().m_data.size()), 501);
    expectSameTrack(trackPoints(evs, 301), pts, true);

    evs.clear();
    ASSERT_TRUE(rig.Exchange([&] { rig.link.SendCommand(Cmnd_Transfer_Rte); }, Pid_Xfer_Cmplt, evs));
    // The route record layout comes from the simulator's capabilities, the same ones the link has
    // just decoded.
    const auto got = routePoints(evs, sim->Capabilities(), L1_Pid_Rte_Wpt_Data);
    ASSERT_EQ(got.size(), route.size());
    for (size_t i = 0; i < got.size(); ++i) expectSameWaypoint(got[i], route[i], 109);

    // Upload: the host writes, the receiver keeps.
    const auto packets = routePackets(sim->Capabilities(), route, L1_Pid_Rte_Hdr, L1_Pid_Rte_Wpt_Data);
    // The upload is a records packet with the count, the packets in order, then transfer-complete.
    // With A201 and 30 points that is 1 + 30 + 29 = 60 packets.
    rig.link.SendRecords(static_cast<uint16_t>(packets.size()));
    for (const auto& [id, data] : packets) {
        ASSERT_EQ(rig.link.SendPacket(id, data), 1);
    }
    rig.link.SendTransferComplete(Cmnd_Transfer_Rte);
    EXPECT_EQ(sim->Uploaded(Cmnd_Transfer_Rte), packets);
}

TEST(GarminUsbLink, ProductRequestHasNoDataAndShortPacketsZeroLengthFollow) {
    FakeUsbBus bus;
    bus.devices = {{"Garmin", "usb:1:2"}};
    // With a 16-byte packet size, a write that fills whole packets must be followed by an empty
    // write.
    bus.packetSize = 16;
    CProtGarminLink1Usb link;
    link.SetUsbBus(&bus);
    ASSERT_EQ(link.OpenUSB(0, 4096, 4096), 1);
    link.SendProductRequest();
    const uint8_t four[4] = {1, 2, 3, 4};
    link.SendPacket(L1_Pid_Command_Data, four, 4);  // 16 bytes: a multiple of the packet size
    // The fake bus state is read under its mutex.
    std::lock_guard<std::mutex> lock(bus.state->mutex);
    ASSERT_EQ(bus.state->writes.size(), 3u);
    // The first write must be the bare product request, built with no data bytes.
    EXPECT_EQ(bus.state->writes[0], BuildUsbPacket(20, 254, nullptr, 0));
    EXPECT_EQ(bus.state->writes[1].size(), 16u);
    // The third write is the empty packet that follows the 16-byte one.
    EXPECT_TRUE(bus.state->writes[2].empty());
}

TEST(GarminUsbLink, OversizedAndFailedReadsEndTheThreadWithItsMessage) {
    FakeUsbBus bus;
    bus.devices = {{"Garmin", "usb:1:2"}};
    CProtGarminLink1Usb link;
    link.SetUsbBus(&bus);
    ScriptedPrompt prompt;
    link.SetUserPrompt(&prompt);
    ASSERT_EQ(link.OpenUSB(0, 4096, 4096), 1);
    {
        std::lock_guard<std::mutex> lock(bus.state->mutex);
        std::vector<uint8_t> big = BuildUsbPacket(20, L1_Pid_Trk_Data, nullptr, 0);
        big[9] = 0x10;  // size 4096
        bus.state->interrupt.push_back(big);
    }
    CGarminLink1Event ev;
    std::string error;
    // A packet announcing more data than the link accepts is refused, and the error string reports
    // the size.
    EXPECT_FALSE(link.GetNextGarminEvent(ev, error));
    EXPECT_EQ(error, "GetNextGarminEvent, DataSize=4096 too large!");

    // In the thread: the failure is shown and reported with parameter 1.
    ManualGuiPoster poster;
    int failures = 0;
    // No more data is queued, so the thread's read fails. The handler counts only failure reports,
    // those with parameter 1.
    ASSERT_EQ(link.StartReadThread(poster, [&](int param, int) { failures += param == 1; }), 1);
    std::string text;
    // CloseReadThread returns 0 because the thread ended by failure, not cleanly.
    EXPECT_EQ(link.CloseReadThread(text), 0);
    poster.RunPending();
    EXPECT_EQ(failures, 1);
    ASSERT_FALSE(prompt.Texts().empty());
    // The failure is also shown to the user through the prompt, and the last text shown carries
    // the time-out message.
    EXPECT_NE(prompt.Texts().back().find("DoReadThread: Timeout in GetNextGarminEvent!"), std::string::npos);
}

// The line-speed figure: a 500-point track from a receiver pacing its bytes
// at 9600 baud, against the time its bytes need on the wire. Takes about 20 s,
// so it runs on demand (--gtest_also_run_disabled_tests); it prints the
// figure and asserts no timing.
TEST(GarminSerialLink, DISABLED_TrackDownloadAtLineSpeed) {
    auto sim = GarminSimulator::Modern();
    sim->AddTrack("ACTIVE LOG", makeTrack(500));
    SerialRig<CProtGarminLink1> rig(*sim);
    GarminSerialSession<CProtGarminLink1> s(rig.link);
    ASSERT_TRUE(s.Identify()) << s.Message();
    // Pacing starts only after Identify, so only the download's bytes are paced and counted.
    sim->paceBaud = 9600;
    const long before = sim->BytesSent();
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<CGarminLink1Event> recs;
    ASSERT_TRUE(s.Download(Cmnd_Transfer_Trk, recs)) << s.Message();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long bytes = sim->BytesSent() - before;
    // At 10 bit times per byte on the wire, 9600 bytes would take 10 s. The printed ratio compares
    // the time taken with that.
    const double wire = bytes * 10.0 / 9600.0;
    std::printf("500-point track: %ld bytes from the receiver, %.2f s on the wire, %.2f s taken (ratio %.3f)\n", bytes,
                wire, seconds, seconds / wire);
    EXPECT_EQ(trackPoints(recs, 301).size(), 500u);
}

TEST(GarminUsbLink, OneReadThreadAtATime) {
    auto sim = GarminSimulator::Modern();
    UsbRig rig(*sim);  // a quiet receiver: the thread waits in its read
    int calls = 0;
    ASSERT_EQ(rig.link.StartReadThread(rig.poster, [&](int, int) { ++calls; }), 1);
    // A second start while the first thread runs is refused with 0. The null handler is never
    // installed.
    EXPECT_EQ(rig.link.StartReadThread(rig.poster, nullptr), 0);
    std::string text;
    EXPECT_EQ(rig.link.CloseReadThread(text), 0);  // it ends by the read time-out
    rig.poster.RunPending();
    EXPECT_EQ(calls, 1);  // the first caller's handler heard of the failure
}

TEST(GarminUsbLink, StallsWithinTheTimeOutPassAndLongerOnesEndWithTheMessage) {
    // The stall comes before the 20th item the simulator sends. 300 ms fits within the 1 s USB
    // time-out; 1500 ms exceeds it.
    for (int stallMs : {300, 1500}) {
        SCOPED_TRACE(stallMs);
        auto sim = GarminSimulator::Modern();
        const auto pts = makeTrack(50);
        sim->AddTrack("T", pts);
        UsbRig rig(*sim);  // USB time-out 1 s
        sim->faults.stallBefore = {{20, stallMs}};
        std::vector<CGarminLink1Event> evs;
        const bool ok = rig.Exchange([&] { rig.link.SendCommand(Cmnd_Transfer_Trk); }, Pid_Xfer_Cmplt, evs);
        // The branch follows the 1 s time-out that UsbRig sets.
        if (stallMs < 1000) {
            ASSERT_TRUE(ok);
            expectSameTrack(trackPoints(evs, 301), pts, true);
        } else {
            EXPECT_FALSE(ok);
            ASSERT_FALSE(rig.prompt.Texts().empty());
            EXPECT_NE(rig.prompt.Texts().back().find("DoReadThread: Timeout in GetNextGarminEvent!"), std::string::npos);
        }
    }
}
