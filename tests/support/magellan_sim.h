#pragma once
// A Magellan receiver in software, for tests: it speaks the MGN sentences
// on the master side of a pseudo-terminal. It answers every sentence of the
// host with its checksum, and waits for the host's checksum reply to each
// sentence it sends, sending it again when the reply is missing or wrong.
// It holds routes (names with icons, and the waypoints that give their
// positions) and tracks, keeps what a host uploads, and puts faults on the
// line on request.

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gps/magellan.h"

struct MagellanSimFaults {
    std::set<int> corruptSent;   // the n-th sentence sent (from 0) goes out once with a bad checksum
    std::set<int> wrongReplyTo;  // the n-th host sentence is answered once with a wrong checksum
    std::set<int> noReplyTo;     // the n-th host sentence is not answered (nor taken)
    std::map<int, int> stallBefore;  // before the n-th sentence sent: silent for ms
    int silentAfterSent = -1;    // after this many sentences sent: silent for good
    bool alwaysWrongReply = false;
    int noiseEvery = 0;          // a position sentence after every n-th sentence sent
};

struct MagellanSimPoint {
    std::string name;
    char icon = 'a';
    double lat = 0, lon = 0;
    int altitude = 0;
    char unit = 'M';
};

struct MagellanSimRoute {
    std::string ident;  // "01"
    std::vector<MagellanSimPoint> points;
};

struct MagellanSimTrackPoint {
    double lat = 0, lon = 0;
    int altitude = 0;
    char unit = 'M';
    int secondsOfDay = 0;
    std::string track;
};

class MagellanSimulator {
public:
    MagellanSimulator();
    ~MagellanSimulator();
    MagellanSimulator(const MagellanSimulator&) = delete;
    MagellanSimulator& operator=(const MagellanSimulator&) = delete;

    std::vector<MagellanSimRoute> routes;
    std::vector<MagellanSimTrackPoint> track;
    MagellanSimFaults faults;
    int replyTimeoutMs = 300;  // a sentence not confirmed by then is sent again
    int maxTries = 5;

    // What a host uploaded: waypoint sentences (by name) and route sentences.
    std::map<std::string, MgnWaypoint> UploadedWaypoints();
    std::vector<MgnRoute> UploadedRoutes();
    // Host sentences taken (checksum right, not a reply), and commands seen.
    std::vector<std::string> Commands();
    // Waits up to `ms` for the host's command `word` (the last sentence of
    // an exchange may still be on the line).
    bool WaitForCommand(const std::string& word, int ms);
    int SentencesSent() const { return sent_; }
    int RepliesMissed() const { return missed_; }

    void Start(int fd);
    void Stop();

private:
    void Serve();
    void Handle(const CNmeaEvent& event, std::vector<std::string>& out);
    void SendLine(const std::string& line);

    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    std::mutex mutex_;
    std::map<std::string, MgnWaypoint> uploadedWaypoints_;
    std::vector<MgnRoute> uploadedRoutes_;
    std::vector<std::string> commands_;
    std::atomic<int> sent_ {0};
    std::atomic<int> missed_ {0};
};
