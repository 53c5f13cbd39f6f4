#pragma once
// Reading and writing routes with a GPS 100 as step engines.
//
// Reading: the start request goes out at the slow rate, the line switches
// to 9600 baud, and the receiver sends its routes as packets (identifier in
// the packet's id, data as received). Writing: the receiver asks for each
// packet with an answer character (packet id 9 "next" or 10 "start again",
// no data); the engine's Send actions carry the bytes ready for the line.

#include <string>
#include <vector>

#include "gps/garmin100.h"
#include "gps/received_data.h"
#include "gps/transfer_engine.h"

inline const char* const kGps100LineError =
    "Die Übertragung wurde wegen eines Leitungsfehlers abgebrochen; die Route wurde nicht übernommen. Bitte "
    "prüfen Sie das Kabel und versuchen Sie es erneut.";
inline const char* const kGps100WrongAnswer = "Das GPS hat unerwartet geantwortet; die Übertragung wurde abgebrochen.";

class Gps100ReadRoutes : public TransferEngine {
public:
    Gps100ReadRoutes(GpsReadMode mode, std::string wanted, GpsTypeLimits type)
        : mode_(mode), wanted_(std::move(wanted)), type_(std::move(type)) {}

    TransferActions Start() override;
    TransferActions OnPacket(const GpsPacket& packet) override;
    TransferActions OnTimeout() override;
    TransferActions OnLineError() override;
    void SetTimeoutMs(int ms) { timeoutMs_ = ms; }
    // The beep setting: a beep for each waypoint received.
    void SetBeep(bool on) { beep_ = on; }

    const std::vector<GpsReceivedRoute>& Routes() const { return routes_; }
    int Announced() const { return announced_; }
    int Received() const { return received_; }

private:
    void OnWaypoint(const std::vector<uint8_t>& data, TransferActions& out);

    GpsReadMode mode_;
    std::string wanted_;
    GpsTypeLimits type_;
    std::vector<GpsReceivedRoute> routes_;
    bool started_ = false;
    int failures_ = 0;
    int announced_ = 0;
    int received_ = 0;
    int routeNumber_ = -1;
    bool newRoute_ = false;  // the next waypoint begins a route
    bool found_ = false;
    bool beep_ = false;
};

class Gps100WriteRoute : public TransferEngine {
public:
    Gps100WriteRoute(std::vector<GpsUploadPoint> points, int routeNumber, GpsTypeLimits type);

    TransferActions Start() override;
    TransferActions OnPacket(const GpsPacket& packet) override;
    TransferActions OnTimeout() override;
    TransferActions OnLineError() override;
    void SetTimeoutMs(int ms) { timeoutMs_ = ms; }

    // The category letter of a location type for this receiver.
    char Category(int type) const;
    int WaypointPacketsSent() const { return waypointPackets_; }

private:
    void Next(TransferActions& out);
    void SendRoute(TransferActions& out);

    std::vector<GpsUploadPoint> points_;
    int routeNumber_;
    GpsTypeLimits type_;
    bool begun_ = false;
    size_t index_ = 0;
    std::string lastName_;
    int waypointPackets_ = 0;
};
