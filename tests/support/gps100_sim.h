#pragma once
// A GPS 100 in software, for tests: on the master side of a pseudo-terminal
// it sends its routes when the host's start request arrives, and takes a
// route when told to ask for one (answering each host packet with a tab).
// It can damage or drop packets, stall, and answer with a wrong character.

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gps/garmin100.h"

struct Gps100SimFaults {
    std::set<int> corruptSent;   // the n-th packet sent (from 0) has a bad checksum
    std::set<int> unframeSent;   // the n-th packet sent loses its last byte
    std::map<int, int> stallBefore;  // before the n-th packet sent: silent for ms
    int silentAfterSent = -1;    // after this many packets: silent for good
    std::set<int> wrongAnswerAt;  // the n-th answer while taking a route is "X"
    std::set<int> restartAt;      // the n-th answer is a line feed (the upload starts again)
    bool noiseBeforeAnswers = false;  // stray bytes before each answer
};

struct Gps100SimRoute {
    int number = 0;
    std::vector<Gps100Waypoint> points;
};

class Gps100Simulator {
public:
    Gps100Simulator() = default;
    ~Gps100Simulator();
    Gps100Simulator(const Gps100Simulator&) = delete;
    Gps100Simulator& operator=(const Gps100Simulator&) = delete;

    std::vector<Gps100SimRoute> routes;
    Gps100SimFaults faults;

    // Taking a route: it asks with a line feed once the port is served.
    bool takeRoute = false;
    // What a host uploaded: waypoint packets and the route packet.
    std::vector<std::vector<uint8_t>> UploadedWaypoints();
    bool HasRoute();
    // Waits up to `ms` for a route to arrive (a host ends its upload with
    // the route packet, which may still be on the line); HasRoute after.
    bool WaitForRoute(int ms);
    int UploadedRouteNumber();
    std::vector<std::string> UploadedRoutePoints();  // 8 characters each
    int StartRequests() const { return starts_; }

    void Start(int fd);
    void Stop();

private:
    void Serve();
    void SendBytes(const std::vector<uint8_t>& bytes);
    void Answer(uint8_t c);
    void SendRoutes();

    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> waypoints_;
    bool haveRoute_ = false;
    int routeNumber_ = -1;
    std::vector<std::string> routePoints_;
    std::atomic<int> starts_ {0};
    int sent_ = 0;
    int answers_ = 0;
};
