#pragma once
// A Garmin receiver in software, for tests: it speaks L001 (or L002) on the
// master side of a pseudo-terminal and the USB form of L001 through a
// UsbTransport, as a receiver of a chosen product with its capability
// record. It holds waypoints, routes and tracks as the packets it sends,
// keeps what a host uploads, and can put faults on the line: packets sent
// with a bad checksum, host packets left unacknowledged, stalls, and going
// silent for good.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gps/garmin_capabilities.h"
#include "gps/garmin_records.h"
#include "gps/usb_transport.h"

using GarminPacket = std::pair<uint16_t, std::vector<uint8_t>>;

struct GarminSimFaults {
    std::set<int> corruptSent;     // the n-th packet sent (from 0) goes out once with a bad checksum
    bool corruptAlways = false;    // every data packet sent has a bad checksum
    std::set<int> dropAckOf;       // the n-th host data packet received is not acknowledged (once)
    bool neverAck = false;         // no host data packet is acknowledged
    std::set<int> damageAckOf;     // the acknowledgement of the n-th host data packet has a bad checksum (once)
    std::map<int, int> stallBefore;  // before the n-th packet sent: silent for ms
    int silentAfterSent = -1;      // after this many packets sent: silent for good
};

class GarminSimulator {
public:
    // A receiver with a protocol array (the usual case) or, with an empty
    // `protocols`, one that sends none (the product table applies).
    GarminSimulator(uint16_t productId, uint16_t softwareVersion, std::string description,
                    std::vector<std::pair<char, uint16_t>> protocols);
    ~GarminSimulator();
    GarminSimulator(const GarminSimulator&) = delete;
    GarminSimulator& operator=(const GarminSimulator&) = delete;

    // A modern L001 handheld (product 145 set: A201 D202 D109 D210, A301
    // D310 D301, A100 D109), an older one (D103, A200 D201, A300 D300) and an
    // L002 panel unit without protocol array (product 20).
    static std::unique_ptr<GarminSimulator> Modern();
    static std::unique_ptr<GarminSimulator> Older();
    static std::unique_ptr<GarminSimulator> PanelL2();

    // The record numbers it speaks (from the array, or the product table).
    const CGarminCapabilities& Capabilities() const { return caps_; }
    int Link() const { return caps_.m_nLink == 2 ? 2 : 1; }

    // What it holds, as packets in the order sent (identifier and record).
    std::vector<GarminPacket> waypoints, routes, tracks;
    // Fills them from values in its own record formats.
    void AddWaypoint(const GarminWaypoint& w);
    void AddRoute(int number, const std::string& name, const std::vector<GarminWaypoint>& points);
    void AddTrack(const std::string& name, const std::vector<GarminTrackPoint>& points);

    // Packets a host uploaded, by command number of the transfer (4, 6, 7).
    std::vector<GarminPacket> Uploaded(uint16_t command);
    int UploadsCompleted() const { return uploadsCompleted_; }
    // Count of data packets received from the host (duplicates included).
    int HostPackets() const { return hostPackets_; }
    // Bytes the simulator has written to the serial line.
    long BytesSent() const { return bytesSent_; }

    GarminSimFaults faults;
    int paceBaud = 0;       // serial: bytes paced at this rate (0: unpaced)
    int ackTimeoutMs = 1000;  // serial: a packet not acknowledged by then is sent again
    int maxTries = 6;

    // Serial: serves the master side `fd` on a thread until Stop.
    void Start(int fd);
    void Stop();

    // USB: a transport (and a bus that lists one receiver and opens it).
    std::unique_ptr<UsbTransport> MakeUsbTransport();
    std::unique_ptr<UsbBus> MakeUsbBus();

private:
    friend class GarminSimUsbTransport;
    // What the receiver answers to a host packet, and where an upload goes.
    std::vector<GarminPacket> Handle(uint16_t id, const std::vector<uint8_t>& data);
    void Serve();
    void SendRaw(const std::vector<uint8_t>& bytes);
    uint16_t Pid(uint16_t link1) const;

    CGarminCapabilities caps_;
    uint16_t productId_, version_;
    std::string description_;
    std::vector<std::pair<char, uint16_t>> protocols_;
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    std::mutex mutex_;
    std::map<uint16_t, std::vector<GarminPacket>> uploads_;
    std::vector<GarminPacket> receiving_;
    bool inUpload_ = false;
    std::atomic<int> uploadsCompleted_ {0};
    std::atomic<int> hostPackets_ {0};
    std::atomic<long> bytesSent_ {0};
};
