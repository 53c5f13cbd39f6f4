/*
 * Maps a receiver type onto the older protocols (Magellan and GPS 100) and builds the pieces of
 * one exchange from that setup: the protocol object, the port adapter over it and the step engine.
 * MakeOldGpsPort must come first, because MakeOldGpsTransferPort casts its result back to `CNmea`
 * or `CGarmin` by the same `magellan` flag. After the engine ends, the accessor functions read
 * results out of it by its dynamic type, and the converters reshape them into the Garmin
 * transfers' route and track records.
 */
#include "gps/old_gps_transfer.h"

#include "gps/garmin100_xfer.h"
#include "gps/gps_types.h"
#include "gps/magellan_xfer.h"
#include "gps/old_gps_ports.h"

OldGpsSetup OldGpsSetupFor(const CGps& type) {
    OldGpsSetup s;
    s.magellan = type.m_nProtocol == GPS_PROTOCOL_MAGELLAN;
    // A baud rate or data-bit count of zero or less in the type row falls back to a default: 4800
    // baud for Magellan and 110 for GPS 100, and 8 data bits for both.
    s.baudRate = static_cast<uint32_t>(type.m_nBaud > 0 ? type.m_nBaud : (s.magellan ? 4800 : 110));
    s.dataBits = static_cast<uint8_t>(type.m_nDataBits > 0 ? type.m_nDataBits : 8);
    // The row holds stop bits in tenths, so 10 gives 1.0 and 15 gives 1.5.
    s.stopBits = type.m_nStopBits10 * 0.1f;
    s.limits.routeWaypoints = type.m_nRouteWaypoints;
    s.limits.nameLength = type.m_nNameLength;
    s.limits.categories.clear();
    // A category byte of 0 or 0xFF becomes a space, so the string keeps one character per location
    // type.
    for (uint8_t c : type.m_categories) s.limits.categories += c == 0xFF || c == 0 ? ' ' : static_cast<char>(c);
    return s;
}

bool IsOldGpsType(const CGps& type) {
    return type.m_nProtocol == GPS_PROTOCOL_GPS100 || type.m_nProtocol == GPS_PROTOCOL_MAGELLAN;
}

// The limits are, in order, route waypoints, name length and category letters, matching
// GpsTypeLimits.
OldGpsSetup Gps100StandardSetup() { return {false, 110, 8, 1.0f, {9, 5, "UUUUUU"}}; }
OldGpsSetup Gps100AviationSetup() { return {false, 110, 8, 1.0f, {9, 5, "AUINVU"}}; }
OldGpsSetup MagellanSetup() { return {true, 4800, 8, 1.0f, {30, 6, "      "}}; }

bool OldGpsOffers(const OldGpsSetup& setup, GpsExchange exchange) {
    switch (exchange) {
        case GpsExchange::ReadRoutes:
        // WriteRoute is offered to both protocols, but its engine comes from MakeOldGpsUpload;
        // MakeOldGpsEngine returns null for it.
        case GpsExchange::WriteRoute: return true;
        case GpsExchange::ReadTracks: return setup.magellan;
        default: return false;
    }
}

std::unique_ptr<CSerCom> MakeOldGpsPort(const OldGpsSetup& setup, std::FILE* trace) {
    // No trace file is set on the NMEA object; Magellan tracing goes through the transfer port
    // instead.
    if (setup.magellan) return std::make_unique<CNmea>(setup.baudRate, setup.dataBits, setup.stopBits, 0);
    auto garmin = std::make_unique<CGarmin>(setup.baudRate, setup.dataBits, setup.stopBits);
    garmin->SetTraceFile(trace);
    return garmin;
}

std::unique_ptr<TransferPort> MakeOldGpsTransferPort(CSerCom& port, const OldGpsSetup& setup, bool upload,
                                                     std::FILE* trace) {
    // The static casts rely on `port` having been made by MakeOldGpsPort with a setup of the same
    // `magellan` value.
    if (setup.magellan) return std::make_unique<MagellanTransferPort>(static_cast<CNmea&>(port), trace);
    return std::make_unique<Gps100TransferPort>(
        static_cast<CGarmin&>(port), upload ? Gps100TransferPort::Mode::Answers : Gps100TransferPort::Mode::Packets);
}

std::unique_ptr<TransferEngine> MakeOldGpsEngine(const OldGpsSetup& setup, GpsExchange exchange, GpsReadMode mode,
                                                 const std::string& wanted, bool beep) {
    // The request for beeping is applied only to the GPS 100 route reader.
    if (!OldGpsOffers(setup, exchange)) return nullptr;
    if (exchange == GpsExchange::ReadRoutes) {
        if (setup.magellan) return std::make_unique<MagellanReadRoutes>(mode, wanted);
        auto engine = std::make_unique<Gps100ReadRoutes>(mode, wanted, setup.limits);
        engine->SetBeep(beep);
        return engine;
    }
    if (exchange == GpsExchange::ReadTracks) return std::make_unique<MagellanReadTracks>(mode, wanted);
    return nullptr;
}

std::unique_ptr<TransferEngine> MakeOldGpsUpload(const OldGpsSetup& setup, std::vector<GpsUploadPoint> points,
                                                 int routeNumber) {
    if (setup.magellan)
        return std::make_unique<MagellanWriteRoute>(std::move(points), routeNumber, setup.limits.routeWaypoints);
    return std::make_unique<Gps100WriteRoute>(std::move(points), routeNumber, setup.limits);
}

// The returned pointer points into the engine and is valid only while the engine lives.
const std::vector<GpsReceivedRoute>* OldGpsRoutes(const TransferEngine& engine) {
    if (auto* e = dynamic_cast<const MagellanReadRoutes*>(&engine)) return &e->Routes();
    if (auto* e = dynamic_cast<const Gps100ReadRoutes*>(&engine)) return &e->Routes();
    return nullptr;
}

const std::vector<GpsReceivedTrack>* OldGpsTracks(const TransferEngine& engine) {
    if (auto* e = dynamic_cast<const MagellanReadTracks*>(&engine)) return &e->Tracks();
    return nullptr;
}

int OldGpsAnnounced(const TransferEngine& engine) {
    if (auto* e = dynamic_cast<const Gps100ReadRoutes*>(&engine)) return e->Announced();
    return 0;
}

int OldGpsReceived(const TransferEngine& engine) {
    if (auto* e = dynamic_cast<const Gps100ReadRoutes*>(&engine)) return e->Received();
    if (auto* e = dynamic_cast<const MagellanReadRoutes*>(&engine)) return e->Received();
    // The track reader's count is of a wider type and is narrowed to int here.
    if (auto* e = dynamic_cast<const MagellanReadTracks*>(&engine)) return static_cast<int>(e->Received());
    return 0;
}

std::vector<GarminReceivedRoute> OldGpsReceivedRoutes(const TransferEngine& engine) {
    std::vector<GarminReceivedRoute> out;
    if (const auto* routes = OldGpsRoutes(engine))
        for (const auto& r : *routes) out.push_back({r.number, r.name, r.points});
    return out;
}

std::vector<GarminReceivedTrack> OldGpsReceivedTracks(const TransferEngine& engine) {
    std::vector<GarminReceivedTrack> out;
    const auto* tracks = OldGpsTracks(engine);
    if (!tracks) return out;
    for (const auto& t : *tracks) {
        GarminReceivedTrack g;
        g.number = t.number;
        g.name = t.name;
        // `day` and `previous` restart for each track, so a midnight crossing is detected only
        // within one track.
        uint32_t day = 0;
        std::optional<int32_t> previous;
        for (const auto& p : t.points) {
            GarminTrackPoint q;
            q.lat = p.lat;
            q.lon = p.lon;
            if (p.altitudeFt) q.altitudeFt = *p.altitudeFt;
            if (p.secondsOfDay) {
                // A time earlier than the previous timed point means midnight has passed. For
                // example, 86000, 86300 and then 100 become 86000, 86300 and 86500. Points with no
                // time keep the default time and leave `previous` as it was.
                if (previous && *p.secondsOfDay < *previous) day += 86400;
                previous = p.secondsOfDay;
                q.garminTime = day + static_cast<uint32_t>(*p.secondsOfDay);
            }
            q.newSegment = p.newSegment;
            g.points.push_back(q);
        }
        out.push_back(std::move(g));
    }
    return out;
}

// Any mode other than Last or Named reads everything.
GpsReadMode OldGpsReadMode(GarminReadMode mode) {
    switch (mode) {
        case GarminReadMode::Last: return GpsReadMode::Last;
        case GarminReadMode::Named: return GpsReadMode::Named;
        default: return GpsReadMode::All;
    }
}
