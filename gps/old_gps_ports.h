#pragma once
// The ports the older receivers' step engines run on: Magellan sentences
// over `CNmea`, and GPS 100 packets or answer characters over `CGarmin`.
// Each carries out the engine's send actions and hands it what arrives.

#include <cstdio>
#include <string>

#include "gps/garmin100.h"
#include "gps/nmea.h"
#include "gps/transfer_engine.h"

class MagellanTransferPort final : public TransferPort {
public:
    explicit MagellanTransferPort(CNmea& nmea, std::FILE* trace = nullptr) : nmea_(nmea), trace_(trace) {}
    bool Send(const TransferAction& action, std::string& error) override;
    Received Receive(GpsPacket& packet, int timeoutMs, std::string& error) override;

private:
    CNmea& nmea_;
    std::FILE* trace_;
};

class Gps100TransferPort final : public TransferPort {
public:
    // Reading takes packets; writing takes the receiver's answer characters.
    enum class Mode { Packets, Answers };
    Gps100TransferPort(CGarmin& garmin, Mode mode) : garmin_(garmin), mode_(mode) {}
    bool Send(const TransferAction& action, std::string& error) override;
    Received Receive(GpsPacket& packet, int timeoutMs, std::string& error) override;

private:
    CGarmin& garmin_;
    Mode mode_;
};
