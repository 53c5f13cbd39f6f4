// GPS 100 packets from a receiver: the first byte picks the size of the
// pieces the line delivers, the rest is the line. Every packet goes through
// the waypoint and route readers and through a route download; the same
// bytes are also read as the receiver's answers during an upload.

#include <cstdint>

#include "gps/garmin100_xfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] % 64;
    ++data;
    --size;
    Gps100Parser parser;
    Gps100ReadRoutes all(GpsReadMode::All, "", {9, 5, "AUINVU"});
    Gps100ReadRoutes named(GpsReadMode::Named, "3", {9, 5, "UUUUUU"});
    all.Start();
    named.Start();
    std::vector<std::pair<Gps100Parser::Item, CGarminEvent>> out;
    for (size_t at = 0; at < size; at += piece) parser.Feed(data + at, std::min(piece, size - at), out);
    for (const auto& [item, ev] : out) {
        if (item == Gps100Parser::Item::LineError) {
            if (!all.Finished()) all.OnLineError();
            continue;
        }
        Gps100Waypoint w;
        DecodeGps100Waypoint(ev.m_data, w);
        int number = 0;
        std::vector<std::string> points;
        ParseGps100Route(ev.m_data, number, points);
        std::vector<uint8_t> packet;
        Gps100Collapse(ev.m_data, kGps100RouteBase, packet);
        GpsPacket p;
        p.id = ev.m_nId;
        p.data = ev.m_data;
        if (!all.Finished()) all.OnPacket(p);
        if (!named.Finished()) named.OnPacket(p);
    }
    // The same bytes as answers to an upload.
    Gps100WriteRoute writer(std::vector<GpsUploadPoint>(12), 1, {9, 5, "AUINVU"});
    for (size_t i = 0; i < size && !writer.Finished(); ++i) {
        GpsPacket p;
        p.id = data[i];
        writer.OnPacket(p);
    }
    return 0;
}
