#pragma once
// What a transfer dialog or the command-line tool needs to run an exchange
// with the older receivers: the protocol object at the type's line
// settings, the port adapter that feeds the step engine, and the engines
// themselves; and which exchanges each protocol offers.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gps/garmin_transfer.h"
#include "gps/received_data.h"
#include "gps/ser_com.h"
#include "gps/transfer_engine.h"

// The exchanges of the transfer dialogs.
enum class GpsExchange { ReadRoutes, ReadTracks, ReadWaypoints, WriteWaypoints, WriteRoute };

// The columns of a receiver type that these protocols use.
struct OldGpsSetup {
    bool magellan = false;  // protocol 4; otherwise the GPS 100 (protocol 1)
    uint32_t baudRate = 110;
    uint8_t dataBits = 8;
    float stopBits = 1.0f;
    GpsTypeLimits limits;
};

class CGps;

// The setup of a receiver type of protocol 1 (GPS 100) or 4 (Magellan).
OldGpsSetup OldGpsSetupFor(const CGps& type);
// True for the types these protocols serve.
bool IsOldGpsType(const CGps& type);
// The type table's GPS 100 standard, GPS 100 aviation and Magellan rows.
OldGpsSetup Gps100StandardSetup();
OldGpsSetup Gps100AviationSetup();
OldGpsSetup MagellanSetup();

// What each protocol exchanges: a GPS 100 reads and writes routes; a
// Magellan also reads tracks; neither exchanges user waypoint lists.
bool OldGpsOffers(const OldGpsSetup& setup, GpsExchange exchange);

// The protocol object: a `CGarmin` or a `CNmea` at the setup's line settings.
std::unique_ptr<CSerCom> MakeOldGpsPort(const OldGpsSetup& setup, std::FILE* trace);
// The adapter between `port` (made by MakeOldGpsPort) and an engine; an
// upload takes the GPS 100's answer characters instead of packets.
std::unique_ptr<TransferPort> MakeOldGpsTransferPort(CSerCom& port, const OldGpsSetup& setup, bool upload,
                                                     std::FILE* trace);

// The engines. Received data are read from them after the end (see
// OldGpsRoutes, OldGpsTracks); null for an exchange the protocol lacks.
std::unique_ptr<TransferEngine> MakeOldGpsEngine(const OldGpsSetup& setup, GpsExchange exchange, GpsReadMode mode,
                                                 const std::string& wanted, bool beep);
std::unique_ptr<TransferEngine> MakeOldGpsUpload(const OldGpsSetup& setup, std::vector<GpsUploadPoint> points,
                                                 int routeNumber);
// What a reading engine of MakeOldGpsEngine received (empty for others).
const std::vector<GpsReceivedRoute>* OldGpsRoutes(const TransferEngine& engine);
const std::vector<GpsReceivedTrack>* OldGpsTracks(const TransferEngine& engine);
// Records announced and received (the GPS 100 announces a count; 0 otherwise).
int OldGpsAnnounced(const TransferEngine& engine);
int OldGpsReceived(const TransferEngine& engine);

// What a reading engine received, in the form the Garmin transfers hand to
// storing: routes as they are; track points with their time of day as a
// time on one day (a time that goes back has passed midnight).
std::vector<GarminReceivedRoute> OldGpsReceivedRoutes(const TransferEngine& engine);
std::vector<GarminReceivedTrack> OldGpsReceivedTracks(const TransferEngine& engine);
// The read mode of the Garmin transfers as these engines take it.
GpsReadMode OldGpsReadMode(GarminReadMode mode);
