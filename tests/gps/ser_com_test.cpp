// The port under the protocols: line settings, serial devices by path
// (pseudo-terminals), the German messages, the USB rules over a fake bus,
// and the read thread.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/fake_usb.h"
#include "gps/ser_com.h"
#include "gps/usb_read_thread.h"
#include "platform/memory_port.h"
#include "platform/scripted_prompt.h"
#include "platform/termios_port.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace {

TEST(SerCom, ConstructionTakesTheLineSettings) {
    struct Case {
        float stopBits;
        int16_t parity;
        uint8_t stop, par;
    };
    // Stop bits 1, 1.5 and 2 map to codes 0, 1 and 2, while 10 and 0 map to 0; parity 0 to 3 is
    // kept, and 7 or -1 becomes 0.
    for (const Case& c : {Case {1.0f, 0, 0, 0}, Case {1.5f, 1, 1, 1}, Case {2.0f, 2, 2, 2}, Case {10.0f, 3, 0, 3},
                          Case {0.0f, 7, 0, 0}, Case {1.0f, -1, 0, 0}}) {
        CSerCom port(9600, 8, c.stopBits, c.parity, 0);
        EXPECT_EQ(port.Settings().stopBits, c.stop) << c.stopBits;
        EXPECT_EQ(port.Settings().parity, c.par) << c.parity;
        EXPECT_EQ(port.Settings().baudRate, 9600u);
    }
}

TEST(SerCom, RatesTheSystemOffersOpenOthersAreRefusedWithAMessage) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    for (uint32_t rate : {110u, 4800u, 57600u, 115200u, 230400u}) {
        CSerCom port(rate, 8, 1.0f, 0, 0);
        EXPECT_EQ(port.OpenPath(pty.SlavePath(), 0, 0), 1) << rate;
        EXPECT_EQ(port.BaudRate(), rate);
    }
    // Rates the terminal layer does not offer fail with SERCOM_SETTINGS and a German message
    // naming the rate.
    for (uint32_t rate : {14400u, 56000u, 128000u, 256000u}) {
        CSerCom port(rate, 8, 1.0f, 0, 0);
        EXPECT_EQ(port.OpenPath(pty.SlavePath(), 0, 0), 0) << rate;
        EXPECT_EQ(port.GetLastError(), SERCOM_SETTINGS);
        EXPECT_NE(port.ErrorMessage().find(std::to_string(rate) + " Baud wird"), std::string::npos);
    }
    CSerCom port(4800, 8, 1.0f, 0, 0);
    ASSERT_TRUE(port.OpenPath(pty.SlavePath(), 0, 0));
    // SetBaudRate on an open port follows the same rule, returning 1 or 0.
    EXPECT_EQ(port.SetBaudRate(9600), 1);
    EXPECT_EQ(port.SetBaudRate(14400), 0);
    EXPECT_EQ(port.GetLastError(), SERCOM_SETTINGS);
}

TEST(SerCom, PortNumbersMapToTheChosenDevices) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    SerialPortMap map;
    // Port 2 maps to the pseudo-terminal and 3 to a path that does not exist, while 1 stays
    // unassigned.
    map.SetPath(2, pty.SlavePath());
    map.SetPath(3, "/dev/navora-no-such-device");
    CSerCom port(4800, 8, 1.0f, 0, 0);
    port.SetPortMap(map);
    EXPECT_EQ(port.PortExists(2), 1);
    EXPECT_EQ(port.PortExists(3), 0);
    EXPECT_EQ(port.PortExists(1), 0);  // not assigned
    EXPECT_EQ(port.PortExists(9), 0);
    EXPECT_EQ(port.GetLastError(), SERCOM_BAD_PORT);

    // Numbers 0 and 9 are refused as bad ports; 1 and 3 then get the messages for an unassigned
    // and for a missing device.
    for (int16_t bad : {int16_t(0), int16_t(9)}) {
        EXPECT_EQ(port.Open(bad, 100, 100), 0);
        EXPECT_EQ(port.GetLastError(), SERCOM_BAD_PORT);
    }
    EXPECT_EQ(port.Open(1, 0, 0), 0);
    EXPECT_NE(port.ErrorMessage().find("»COM1« ist kein Gerät zugeordnet"), std::string::npos);
    EXPECT_EQ(port.Open(3, 0, 0), 0);
    EXPECT_EQ(port.GetLastError(), SERCOM_OPEN);
    EXPECT_NE(port.ErrorMessage().find("»COM3 (/dev/navora-no-such-device)« ist nicht vorhanden"), std::string::npos);

    // The second and third arguments set the receive and transmit buffer sizes.
    ASSERT_EQ(port.Open(2, 512, 256), 1);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.ReceiveSize(), 512u);
    EXPECT_EQ(port.TransmitSize(), 256u);
    ASSERT_EQ(port.Open(2, 0, 100), 1);  // 0 keeps the buffer
    EXPECT_EQ(port.ReceiveSize(), 512u);
    EXPECT_EQ(port.TransmitSize(), 100u);
    // A second program (or a second port object) finds the line busy.
    CSerCom other(4800, 8, 1.0f, 0, 0);
    other.SetPortMap(map);
    // The second object finds the device in use until the first one closes it.
    EXPECT_EQ(other.Open(2, 0, 0), 0);
    EXPECT_NE(other.ErrorMessage().find("von einem anderen Programm benutzt"), std::string::npos);
    EXPECT_EQ(port.Close(), 1);
    EXPECT_EQ(other.Open(2, 0, 0), 1);
}

TEST(SerCom, NoPermissionNamesTheDialoutGroup) {
    // SerialOpenMessage builds the text for EACCES without opening anything; the part below checks
    // that a real failed open gives the same hint.
    const std::string text = SerialOpenMessage("COM1 (/dev/ttyUSB0)", EACCES, 4800);
    EXPECT_NE(text.find("Keine Berechtigung für den Anschluss »COM1 (/dev/ttyUSB0)«"), std::string::npos);
    EXPECT_NE(text.find("Gruppe »dialout«"), std::string::npos);
    if (geteuid() == 0) GTEST_SKIP() << "root opens every file";
    TempDir dir;
    const std::string path = dir.file("ttyLocked");
    std::fclose(std::fopen(path.c_str(), "w"));
    // Mode 0 makes the open fail for any user but root, whom the check above skips.
    chmod(path.c_str(), 0);
    CSerCom port(4800, 8, 1.0f, 0, 0);
    EXPECT_EQ(port.OpenPath(path, 0, 0), 0);
    EXPECT_NE(port.ErrorMessage().find("dialout"), std::string::npos);
}

TEST(SerCom, WritesReachTheLineAndReadsWaitAtMostTheirTimeOut) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    CSerCom port(4800, 8, 1.0f, 0, 0);
    // The first time-out, 200 ms, governs reads, as the timing below shows.
    port.SetTimeouts(200, 1000, 1000);
    ASSERT_TRUE(port.OpenPath(pty.SlavePath(), 0, 0));
    const std::string hello = "$PMGNCMD,VERSION*28\r\n";
    EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>(hello.data()), hello.size()), 1);
    EXPECT_EQ(pty.ReadMaster(1000), hello);

    pty.Play("ABC", 0, false);
    pty.Join();
    uint8_t buf[8] = {};
    char* text = nullptr;
    size_t size = 0;
    std::FILE* trace = open_memstream(&text, &size);
    EXPECT_EQ(port.ReadTraced(2, buf, trace), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 2), "AB");
    const auto start = MonotonicMs();
    EXPECT_EQ(port.ReadTraced(4, buf, trace), 1);  // only "C" comes
    // The short read waits out the 200 ms time-out, at least 190 ms, before returning with
    // SERCOM_TIMEOUT.
    EXPECT_GE(MonotonicMs() - start, 190);
    EXPECT_LT(MonotonicMs() - start, 1000);
    EXPECT_EQ(port.GetLastError(), SERCOM_TIMEOUT);
    std::fclose(trace);
    // The trace holds the hex of the two bytes read in full, then a line for the short read of 4.
    EXPECT_EQ(std::string(text, size), "41 42 \nlRead<4, STOP");
    std::free(text);
}

TEST(SerCom, SharedRoutines) {
    const uint8_t bytes[] = {0x10, 0xAB, 0x00, 0xFF};
    // Each byte becomes two upper-case hex digits and a space; zero bytes give an empty string.
    EXPECT_EQ(HexDump(bytes, 4), "10 AB 00 FF ");
    EXPECT_EQ(HexDump(bytes, 0), "");
    std::string text;
    bool timedOut = true;
    // Only Signalled returns true; timedOut is set only for TimedOut, and Failed takes its text
    // from GetSystemErrorText for the errno passed.
    EXPECT_TRUE(WaitForEvent(WaitOutcome::Signalled, text, timedOut));
    EXPECT_EQ(text, "The state of the specified object is signaled.");
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(WaitForEvent(WaitOutcome::TimedOut, text, timedOut));
    EXPECT_EQ(text, "The time-out interval elapsed");
    EXPECT_TRUE(timedOut);
    EXPECT_FALSE(WaitForEvent(WaitOutcome::Abandoned, text, timedOut));
    EXPECT_EQ(text, "WAIT_ABANDONED");
    EXPECT_FALSE(WaitForEvent(WaitOutcome::Other, text, timedOut));
    EXPECT_EQ(text, "unknown return");
    EXPECT_FALSE(WaitForEvent(WaitOutcome::Failed, text, timedOut, ENOENT));
    EXPECT_EQ(text, GetSystemErrorText(ENOENT));
    // Even an unknown error number must yield some text.
    EXPECT_FALSE(GetSystemErrorText(123456).empty());

    CDeadline d;
    // A 50 ms deadline must not have passed at once, but must have passed after Delay(1), which
    // reports at least 100.
    d.Start(0.05);
    EXPECT_FALSE(d.Passed());
    EXPECT_GE(Delay(1), 100);
    EXPECT_TRUE(d.Passed());

    ScriptedPrompt prompt;
    // Queued answers come back in order; an empty answer yields an empty path.
    prompt.QueuePath("/tmp/trace.txt");
    prompt.QueuePath("");
    EXPECT_EQ(AskTraceFile(prompt, "Protokoll"), "/tmp/trace.txt");
    EXPECT_EQ(AskTraceFile(prompt, "Protokoll"), "");
}

TEST(SerialDevices, ListedByIdFirstThenByKind) {
    TempDir dir;
    std::string root = dir.path();
    root.pop_back();  // without the trailing "/"
    mkdir((root + "/serial").c_str(), 0755);
    mkdir((root + "/serial/by-id").c_str(), 0755);
    // tty0 and null are not serial devices and must not be listed.
    for (const char* name : {"ttyS1", "ttyS0", "ttyACM0", "ttyUSB1", "ttyUSB0", "tty0", "null",
                             "serial/by-id/usb-Prolific_PL2303-if00-port0"})
        std::fclose(std::fopen((root + "/" + name).c_str(), "w"));
    const std::vector<std::string> expected = {root + "/serial/by-id/usb-Prolific_PL2303-if00-port0",
                                               root + "/ttyUSB0", root + "/ttyUSB1", root + "/ttyACM0",
                                               root + "/ttyS0", root + "/ttyS1"};
    // by-id links come first, then ttyUSB, ttyACM and ttyS, each in numeric order, whatever the
    // order the files were made in.
    EXPECT_EQ(ListSerialDevices(root), expected);
}

// ---- USB over the fake bus -------------------------------------------------------

struct UsbFixture : ::testing::Test {
    FakeUsbBus bus;
    ScriptedPrompt prompt;
    CSerCom port {9600, 8, 1.0f, 0, 0};
    // The fake bus offers one device at index 0; the port opens it through the bus and shows its
    // messages through the scripted prompt.
    void SetUp() override {
        bus.devices = {{"Garmin-GPS 0003 (Bus 1, Gerät 4)", "usb:1:4"}};
        port.SetUsbBus(&bus);
        port.SetPrompt(&prompt);
    }
};

TEST_F(UsbFixture, OpensByIndexAndLearnsThePacketSize) {
    // With one device listed, index 1 and index -1 are refused; index 0 opens and the packet size
    // 64 is taken from the device.
    EXPECT_EQ(port.OpenUSB(1, 0, 0), 0);
    EXPECT_EQ(port.GetLastError(), SERCOM_BAD_PORT);
    EXPECT_EQ(port.OpenUSB(-1, 0, 0), 0);
    ASSERT_EQ(port.OpenUSB(0, 4096, 4096), 1);
    EXPECT_TRUE(port.IsUSB());
    EXPECT_EQ(port.UsbPacketSize(), 64);
    ASSERT_NE(port.DeviceList(), nullptr);
    EXPECT_EQ(port.DeviceList()->GetCount(), 1);
    EXPECT_EQ(port.WaitForInput(100), 1);  // USB answers at once
    EXPECT_EQ(port.Close(), 1);
    // Close releases the device list together with the device.
    EXPECT_EQ(port.DeviceList(), nullptr);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(UsbFixture, NoPermissionPointsToTheUdevRule) {
    // A permission failure shows exactly one message, pointing to the udev rule file.
    bus.openStatus = UsbStatus::NoPermission;
    EXPECT_EQ(port.OpenUSB(0, 0, 0), 0);
    EXPECT_EQ(port.GetLastError(), SERCOM_OPEN);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("udev-Regel"), std::string::npos);
    EXPECT_NE(prompt.Shown()[0].text.find("51-navora-garmin.rules"), std::string::npos);
}

TEST_F(UsbFixture, ZeroLengthPacketAfterEveryWriteThatFillsItsLastPacket) {
    ASSERT_EQ(port.OpenUSB(0, 0, 0), 1);
    const std::vector<uint8_t> data(200, 0x55);
    struct Case {
        size_t length;
        std::vector<size_t> transfers;
    };
    // A write whose length is a nonzero multiple of the 64-byte packet size is followed by a
    // zero-length transfer: 64 and 128 get one, 63 and 65 do not, and a length of 0 is sent as one
    // empty transfer.
    for (const Case& c : {Case {63, {63}}, Case {64, {64, 0}}, Case {65, {65}}, Case {128, {128, 0}},
                          Case {0, {0}}, Case {1, {1}}}) {
        bus.state->writes.clear();
        EXPECT_EQ(port.WriteUSB(data.data(), c.length), 1);
        std::vector<size_t> sizes;
        for (const auto& w : bus.state->writes) sizes.push_back(w.size());
        EXPECT_EQ(sizes, c.transfers) << c.length;
    }
    // A failing write on the bus makes WriteUSB return 0 with SERCOM_WRITE.
    bus.state->writeStatus = UsbStatus::Failed;
    EXPECT_EQ(port.WriteUSB(data.data(), 10), 0);
    EXPECT_EQ(port.GetLastError(), SERCOM_WRITE);
}

TEST_F(UsbFixture, ReadsSkipEmptyPacketsAndGiveUpAfterTheEleventhPass) {
    ASSERT_EQ(port.OpenUSB(0, 0, 0), 1);
    uint8_t buf[64];
    size_t got = 0;
    // Three empty interrupt packets are passed over and the fourth, three bytes long, is returned.
    for (int i = 0; i < 3; ++i) bus.state->interrupt.push_back({});
    bus.state->interrupt.push_back({1, 2, 3});
    EXPECT_EQ(port.ReadUSB(buf, sizeof buf, got), 1);
    EXPECT_EQ(got, 3u);
    EXPECT_TRUE(bus.state->interrupt.empty());

    // With twelve empty packets, ReadUSB gives up after eleven, leaving one queued, and reports
    // SERCOM_USB_READ with a message.
    for (int i = 0; i < 12; ++i) bus.state->interrupt.push_back({});
    EXPECT_EQ(port.ReadUSB(buf, sizeof buf, got), 0);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(bus.state->interrupt.size(), 1u);  // eleven passes
    EXPECT_EQ(port.GetLastError(), SERCOM_USB_READ);
    EXPECT_TRUE(prompt.WasShown("CSerCom::ReadUSB, nLoops > 10"));

    bus.state->bulk.push_back({9, 9});
    // ReadUSBPacket takes the two queued bulk bytes; a second call finds nothing and returns 0.
    EXPECT_EQ(port.ReadUSBPacket(1, buf, sizeof buf, got), 1);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(port.ReadUSBPacket(2, buf, sizeof buf, got), 0);
    // A quiet bulk pipe times out without a message box.
    prompt.Clear();
    EXPECT_EQ(port.ReadUSBFile(buf, sizeof buf, got), 0);
    EXPECT_TRUE(port.UsbReadTimedOut());
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(UsbFixture, ReadThreadQueuesPacketsAndIsJoinedBeforeItGoes) {
    port.SetPrompt(nullptr);  // the thread shows nothing itself
    ASSERT_EQ(port.OpenUSB(0, 0, 0), 1);
    ManualGuiPoster poster;
    int notified = 0;
    {
        CUsbReadThread reader(port, poster, [&] { ++notified; });
        {
            // The interrupt queue is shared with the reader thread, so it is filled under the bus
            // mutex.
            std::lock_guard<std::mutex> lock(bus.state->mutex);
            bus.state->interrupt.push_back({1});
            bus.state->interrupt.push_back({2, 2});
        }
        reader.Start();
        std::vector<std::vector<uint8_t>> packets;
        // Polls up to 200 × 5 ms, about one second, running posted work and collecting packets
        // until two have arrived.
        for (int i = 0; i < 200 && packets.size() < 2; ++i) {
            poster.RunPending();
            for (auto& p : reader.TakePackets()) packets.push_back(std::move(p));
            if (packets.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(packets.size(), 2u);
        EXPECT_EQ(packets[1], std::vector<uint8_t>({2, 2}));
        EXPECT_FALSE(reader.Failed());
    }
    // The thread has ended with its object; work it posted does nothing now.
    poster.RunPending();
    const int before = notified;
    poster.RunPending();
    // Posted work run after the reader is gone must not call the callback again.
    EXPECT_EQ(notified, before);
    EXPECT_GE(notified, 1);
}

TEST_F(UsbFixture, ReadThreadStopsOnAFailedDevice) {
    port.SetPrompt(nullptr);
    ASSERT_EQ(port.OpenUSB(0, 0, 0), 1);
    ManualGuiPoster poster;
    CUsbReadThread reader(port, poster, nullptr);
    // From here every read fails; the reader must report Failed within about a second, and Stop
    // must still return.
    bus.state->failReads = true;
    reader.Start();
    for (int i = 0; i < 200 && !reader.Failed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(reader.Failed());
    reader.Stop();
}

}  // namespace

#include "gps/serial_port_check.h"

namespace {

TEST(SerialPortMap, TwoPortsOnOneDeviceAreRefusedAMissingDeviceIsAsked) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ScriptedPrompt prompt;
    SerialPortMap map;
    map.SetPath(1, pty.SlavePath());
    // A map with one path per device is accepted without any message.
    EXPECT_TRUE(AcceptPortMap(map, prompt));
    EXPECT_TRUE(prompt.Shown().empty());

    map.SetPath(4, pty.SlavePath());
    // The same device under COM1 and COM4 is refused with a message naming both ports.
    EXPECT_FALSE(AcceptPortMap(map, prompt));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("zwei Anschlüssen zugeordnet (COM1 und COM4)"), std::string::npos);

    map.SetPath(4, "/dev/ttyUSB-unplugged");
    prompt.Clear();
    // A path that does not exist makes AcceptPortMap ask: No refuses the map and Yes accepts it.
    prompt.QueueAnswer(Answer::No);
    EXPECT_FALSE(AcceptPortMap(map, prompt));
    prompt.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(AcceptPortMap(map, prompt));
    EXPECT_TRUE(prompt.WasShown("Das Gerät »/dev/ttyUSB-unplugged« für COM4 ist zurzeit nicht vorhanden. "
                                "Trotzdem übernehmen?"));
}

}  // namespace
