#pragma once
// The three exchanges with a Magellan receiver as step engines: reading
// routes, reading tracks and writing a route. Each sentence is one packet
// (its content between "$" and "*" in the packet's data).
//
// Every exchange begins with HANDON and VERSION. Every MGN sentence from the
// receiver is answered at once with its checksum (not the receiver's own
// checksum replies). The receiver answers Navora's sentences the same way:
// each reply is compared with the checksum of a sentence still unconfirmed;
// a reply that matches none repeats the oldest unconfirmed sentence once,
// and a second mismatch for it stops the transfer.

#include <deque>
#include <string>
#include <vector>

#include "gps/magellan.h"
#include "gps/received_data.h"
#include "gps/transfer_engine.h"

inline const char* const kMgnChecksumMismatch =
    "Das GPS hat einen Datensatz zweimal mit falscher Prüfsumme bestätigt; die Übertragung wurde abgebrochen. "
    "Bitte prüfen Sie das Kabel und versuchen Sie es erneut.";

class MagellanEngine : public TransferEngine {
public:
    TransferActions Start() override;
    TransferActions OnPacket(const GpsPacket& packet) override;
    TransferActions OnTimeout() override;

    void SetTimeoutMs(int ms) { timeoutMs_ = ms; }
    bool ProductSeen() const { return productSeen_; }
    const MgnVersion& Version() const { return version_; }

protected:
    enum class Tag { Command, Waypoint, Route };
    // Sends `event`; sentences other than checksum replies wait for the
    // receiver's confirmation.
    void Send(const CNmeaEvent& event, TransferActions& out, Tag tag = Tag::Command);
    void SendCommand(const char* word, TransferActions& out);
    // One MGN sentence other than a checksum reply (already answered).
    virtual void OnSentence(const CNmeaEvent& event, const std::string& type, TransferActions& out) = 0;
    // The receiver confirmed a sentence of `tag`.
    virtual void OnConfirmed(Tag, TransferActions&) {}
    bool Unconfirmed(Tag tag) const;
    void Trace(TransferActions& out, const std::string& text) { out.push_back(TransferAction::TraceLine(text)); }

    bool productSeen_ = false;
    MgnVersion version_;

private:
    struct Pending {
        std::string content;
        uint8_t checksum;
        Tag tag;
        bool repeated;
    };
    void OnChecksumReply(const CNmeaEvent& event, TransferActions& out);

    int retry_ = 1;
    int idleSentences_ = 0;  // sentences that did not concern the exchange, since the last one that did
    std::string lastContent_;
    std::deque<Pending> pending_;
};

// Reading routes: ROUTE lists the routes by name, WAYPOINT then gives the
// positions of their points.
class MagellanReadRoutes : public MagellanEngine {
public:
    MagellanReadRoutes(GpsReadMode mode, std::string wanted) : mode_(mode), wanted_(std::move(wanted)) {}
    const std::vector<GpsReceivedRoute>& Routes() const { return routes_; }
    int Received() const { return received_; }

protected:
    void OnSentence(const CNmeaEvent& event, const std::string& type, TransferActions& out) override;

private:
    enum class Phase { Version, Routes, Waypoints };
    void OnRoute(const MgnRoute& rte, TransferActions& out);
    void OnWaypoint(const MgnWaypoint& wpl, TransferActions& out);
    void Complete(TransferActions& out);

    GpsReadMode mode_;
    std::string wanted_;
    Phase phase_ = Phase::Version;
    std::vector<GpsReceivedRoute> routes_;
    int routeNumber_ = -1;
    bool taking_ = false;   // the sentences of the current route are kept
    int lastSentence_ = 0;  // number of the last route sentence taken
    bool found_ = false;
    int received_ = 0;
};

// Reading tracks: TRACK lists the points; a new track name starts a track.
class MagellanReadTracks : public MagellanEngine {
public:
    MagellanReadTracks(GpsReadMode mode, std::string wanted) : mode_(mode), wanted_(std::move(wanted)) {}
    const std::vector<GpsReceivedTrack>& Tracks() const { return tracks_; }
    long Received() const { return received_; }

protected:
    void OnSentence(const CNmeaEvent& event, const std::string& type, TransferActions& out) override;

private:
    GpsReadMode mode_;
    std::string wanted_;
    std::vector<GpsReceivedTrack> tracks_;
    bool listing_ = false;
    bool started_ = false;  // a track has begun
    std::string currentName_;
    int trackNumber_ = 0;
    bool taking_ = false;
    bool found_ = false;
    long received_ = 0;
};

// Writing a route: the waypoints one by one, each sent when the receiver
// confirmed the one before; then the route sentences, two at first and one
// more for each confirmation; HANDOFF when all are confirmed.
class MagellanWriteRoute : public MagellanEngine {
public:
    // At most `maxPoints` points are sent (the type's route-waypoint count).
    MagellanWriteRoute(std::vector<GpsUploadPoint> points, int routeNumber, int maxPoints);
    int Sent() const { return sentWaypoints_; }
    bool Truncated() const { return points_.size() > static_cast<size_t>(count_); }

protected:
    void OnSentence(const CNmeaEvent& event, const std::string& type, TransferActions& out) override;
    void OnConfirmed(Tag tag, TransferActions& out) override;

private:
    void SendWaypoint(TransferActions& out);
    void SendRouteSentence(TransferActions& out);
    void Done(TransferActions& out);

    std::vector<GpsUploadPoint> points_;
    int routeNumber_;
    int count_;
    enum class Phase { Version, Waypoints, Route, Done } phase_ = Phase::Version;
    int index_ = 0;
    int sentWaypoints_ = 0;
    std::vector<CNmeaEvent> routeSentences_;
    size_t nextRoute_ = 0;
};

// The name a route point goes by in the sentences: its identifier, else its
// transfer name.
std::string MgnPointName(const GpsUploadPoint& p);
