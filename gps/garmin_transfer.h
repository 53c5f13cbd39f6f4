#pragma once
// The four transfers with Garmin receivers as step engines: read routes,
// read tracks, exchange user waypoints (both ways) and write a route. They
// speak L001 on a serial line or on USB and L002 on a serial line.
//
// On a serial line every packet the host sends waits for its
// acknowledgement: a NAK or a wait past the acknowledgement time-out sends
// it again, three tries in all. Every sound packet from the receiver is
// acknowledged; a packet repeated because our acknowledgement was lost is
// acknowledged again and taken once. A data packet that answers our request
// proves the request arrived even when its acknowledgement was damaged. On
// USB nothing is acknowledged. Before the transfer proper the engine asks
// for the product and reads the protocol array (or, when the receiver sends
// none, fills the capability record from the product table); an unanswered
// product request is repeated twice, then the transfer ends with "Das GPS
// antwortet nicht!".
//
// Internally the engines use the L001 identifiers; the L002 ones are mapped
// at the edge.

#include <cstdint>
#include <string>
#include <vector>

#include "gps/garmin_capabilities.h"
#include "gps/garmin_packet.h"
#include "gps/garmin_records.h"
#include "gps/transfer_engine.h"

enum class GarminLinkKind { Link1Serial, Link1Usb, Link2Serial };

// How much of what the receiver holds a reading transfer keeps.
enum class GarminReadMode { All, Last, Named };

struct GarminReceivedRoute {
    int number = 0;
    std::string name;  // from a D201 comment or D202 identifier; the number as text for D200
    std::vector<GarminWaypoint> points;
};

struct GarminReceivedTrack {
    int number = 0;
    std::string name;
    std::vector<GarminTrackPoint> points;
};

inline const char* const kGpsNoAnswer = "Das GPS antwortet nicht!";
inline const char* const kGpsSuccess = "Die Übertragung war erfolgreich";

class GarminTransfer : public TransferEngine {
public:
    explicit GarminTransfer(GarminLinkKind link);

    // Waits: for the acknowledgement of a packet sent, and for the
    // receiver's next packet (tests shorten them).
    void SetTimeouts(int ackMs, int dataMs);
    // The beep setting: a beep for each waypoint received.
    void SetBeep(bool on) { beep_ = on; }

    TransferActions Start() override;
    TransferActions OnPacket(const GpsPacket& packet) override;
    TransferActions OnTimeout() override;
    TransferActions OnLineError() override;

    GarminLinkKind LinkKind() const { return link_; }
    const CGarminCapabilities& Capabilities() const { return caps_; }
    const std::string& Product() const { return caps_.m_strProduct; }
    int Announced() const { return announced_; }
    int Received() const { return received_; }
    // The identifier after which the USB read thread ends.
    virtual uint16_t UsbLastPid() const { return Pid_Xfer_Cmplt; }

protected:
    // Called once the capability record is known: the transfer proper.
    virtual void Begin(TransferActions& out) = 0;
    // A data packet of the transfer proper (already acknowledged).
    virtual void OnData(const GpsPacket& packet, TransferActions& out) = 0;
    // The acknowledgement of a packet sent with SendReliable.
    virtual void OnAcked(uint16_t id, TransferActions& out) { (void)id, (void)out; }

    // Sends a packet; on a serial line it is repeated until acknowledged.
    void SendReliable(uint16_t id, std::vector<uint8_t> data, TransferActions& out);
    // Ends the transfer; a failure with `message`, a success with 1974.
    void End(bool success, const std::string& message, TransferActions& out);
    // The message for an exchange that broke off: a bad line or no answer.
    virtual std::string NoAnswerMessage() const;
    bool Serial() const { return link_ != GarminLinkKind::Link1Usb; }
    bool Beeps() const { return beep_; }

    CGarminCapabilities caps_;
    int announced_ = 0;
    int received_ = 0;

private:
    void SendRaw(uint16_t id, const std::vector<uint8_t>& data, TransferActions& out);
    void Ack(uint16_t wireId, TransferActions& out);
    void HandleProduct(const GpsPacket& packet, TransferActions& out);
    void BeginTransfer(TransferActions& out);
    void Settle();

    enum class Phase { Session, Product, ProtocolArray, Transfer };
    GarminLinkKind link_;
    Phase phase_ = Phase::Session;
    bool beep_ = false;
    int ackMs_ = 2000, dataMs_ = 5000;
    int tries_ = 0;            // repeats of the current wait
    int requests_ = 0;         // product requests repeated
    int lineErrors_ = 0;
    int naks_ = 0;
    bool awaitingAck_ = false;
    uint16_t pendingId_ = 0;   // the packet awaiting its acknowledgement
    std::vector<uint8_t> pendingData_;
    bool haveLast_ = false;    // the last data packet taken, to pass over a repeat
    GpsPacket last_;
};

// Reads routes (command 4).
class GarminReadRoutes : public GarminTransfer {
public:
    GarminReadRoutes(GarminLinkKind link, GarminReadMode mode, std::string wanted = {});
    const std::vector<GarminReceivedRoute>& Routes() const { return routes_; }
    bool NotFound() const { return notFound_; }

protected:
    void Begin(TransferActions& out) override;
    void OnData(const GpsPacket& packet, TransferActions& out) override;

private:
    GarminReadMode mode_;
    std::string wanted_;
    std::vector<GarminReceivedRoute> routes_;
    GarminReceivedRoute current_;
    bool inRoute_ = false, taking_ = false, notFound_ = false;
};

// Reads tracks (command 6).
class GarminReadTracks : public GarminTransfer {
public:
    GarminReadTracks(GarminLinkKind link, GarminReadMode mode, std::string wanted = {});
    const std::vector<GarminReceivedTrack>& Tracks() const { return tracks_; }
    bool NotFound() const { return notFound_; }

protected:
    void Begin(TransferActions& out) override;
    void OnData(const GpsPacket& packet, TransferActions& out) override;

private:
    void CloseTrack(TransferActions& out);
    GarminReadMode mode_;
    std::string wanted_;
    std::vector<GarminReceivedTrack> tracks_;
    GarminReceivedTrack current_;
    GarminTrackDecoder decoder_;
    bool inTrack_ = false, taking_ = true, notFound_ = false;
    int trackNumber_ = 0;
};

// Reads the receiver's waypoints (command 7).
class GarminReadWaypoints : public GarminTransfer {
public:
    explicit GarminReadWaypoints(GarminLinkKind link);
    const std::vector<GarminWaypoint>& Waypoints() const { return waypoints_; }

protected:
    void Begin(TransferActions& out) override;
    void OnData(const GpsPacket& packet, TransferActions& out) override;

private:
    std::vector<GarminWaypoint> waypoints_;
};

// Sends packets that the receiver stores: a route or user waypoints. The
// records count announced is the number of records sent.
class GarminUpload : public GarminTransfer {
public:
    uint16_t UsbLastPid() const override { return Pid_Protocol_Array; }
    int Sent() const { return sent_; }

protected:
    using GarminTransfer::GarminTransfer;
    // The records to send, built once the record formats are known.
    virtual std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Records() = 0;
    virtual uint16_t Command() const = 0;
    virtual std::string SendingText(size_t index) const { (void)index; return {}; }
    void Begin(TransferActions& out) override;
    void OnData(const GpsPacket& packet, TransferActions& out) override;
    void OnAcked(uint16_t id, TransferActions& out) override;

private:
    void Next(TransferActions& out);
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> records_;
    size_t next_ = 0;
    int sent_ = 0;
    bool completeSent_ = false;

protected:
    std::string NoAnswerMessage() const override;
    std::string lastName_;  // the waypoint sent last
    int leftOut_ = 0;       // waypoints the receiver takes no more of
};

// What a route upload sends: the waypoints as the receiver gets them
// (names, classes and country codes already chosen) and the header texts.
struct GarminRouteUpload {
    std::vector<GarminWaypoint> points;
    int number = 0;             // D200 and D201 route number
    std::string nameField;      // the route name the user gave
    std::string firstLast;      // identifier of the first point, "-", of the last
    int maxWaypoints = 0;       // the most the receiver takes (0: no limit)
};

class GarminWriteRoute : public GarminUpload {
public:
    GarminWriteRoute(GarminLinkKind link, GarminRouteUpload route);
    // Waypoints left out because the receiver takes no more.
    int LeftOut() const { return leftOut_; }
    const GarminRouteUpload& Route() const { return route_; }
    // The header text a record format gets (D201 comment, D202 identifier).
    static std::string HeaderText(uint16_t record, const GarminRouteUpload& route);

protected:
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Records() override;
    uint16_t Command() const override { return Cmnd_Transfer_Rte; }
    std::string SendingText(size_t index) const override;

private:
    GarminRouteUpload route_;
    std::vector<std::string> names_;  // by record index
};

class GarminWriteWaypoints : public GarminUpload {
public:
    GarminWriteWaypoints(GarminLinkKind link, std::vector<GarminWaypoint> points);

protected:
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Records() override;
    uint16_t Command() const override { return Cmnd_Transfer_Wpt; }
    std::string SendingText(size_t index) const override;

private:
    std::vector<GarminWaypoint> points_;
};
