// Magellan sentences from a receiver: each line of the input is the content
// of one sentence (between "$" and "*"). Every line goes through the
// sentence readers and through the three exchanges, started as a transfer
// would start them.

#include <cstdint>
#include <string_view>

#include "gps/magellan_xfer.h"

namespace {

void feed(MagellanEngine& engine, const GpsPacket& packet) {
    if (!engine.Finished()) engine.OnPacket(packet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MagellanReadRoutes routes(GpsReadMode::All, "");
    MagellanReadRoutes named(GpsReadMode::Named, "5");
    MagellanReadTracks tracks(GpsReadMode::Last, "");
    std::vector<GpsUploadPoint> points(3);
    MagellanWriteRoute writer(points, 1, 2);
    routes.Start();
    named.Start();
    tracks.Start();
    writer.Start();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        CNmeaEvent event;
        if (MgnEventFromContent(line, event)) {
            MgnVersion v;
            ReadMgnVersion(event, v);
            uint8_t sum = 0;
            ReadMgnChecksum(event, sum);
            ReadMgnCommand(event);
            MgnRoute r;
            ReadMgnRoute(event, r);
            MgnWaypoint w;
            ReadMgnWaypoint(event, w);
            MgnTrackPoint t;
            ReadMgnTrack(event, t);
        }
        GpsPacket packet;
        packet.data.assign(line.begin(), line.end());
        feed(routes, packet);
        feed(named, packet);
        feed(tracks, packet);
        feed(writer, packet);
        if (line.empty() && !routes.Finished()) routes.OnTimeout();
    }
    return 0;
}
