/*
 * Drives GPS 100 route transfers without touching the port. Each handler takes a packet, a timeout
 * or a line error and returns TransferActions for the caller to carry out. Reading sends Start's
 * request and then collects points: GE100_NUMBRTE opens a route, each GE100_WRITERTE adds a
 * waypoint and GE100_LASTCMD finishes. Writing compares each packet identifier with the receiver's
 * answers. Each GPS100_NEXT gets one packet for a point the receiver does not know, and once none
 * are left it gets the route packet and the finish.
 */
#include "gps/garmin100_xfer.h"

#include "platform/numtext.h"
#include "platform/string_table.h"

namespace {

// Waits without a packet before a read ends. The receiver sends at once
// once it has the request; a silent line is given three waits.
constexpr int kGps100Waits = 3;

}  // namespace

// ---- Reading routes -----------------------------------------------------------------

TransferActions Gps100ReadRoutes::Start() {
    TransferActions out;
    // The request goes out before the rate changes, at the rate the port starts with.
    out.push_back(TransferAction::Packet(0, kGps100StartRequest));
    out.push_back(TransferAction::Baud(9600));
    return out;
}

TransferActions Gps100ReadRoutes::OnPacket(const GpsPacket& packet) {
    TransferActions out;
    if (Finished()) return out;
    const uint8_t id = static_cast<uint8_t>(packet.id);
    switch (id) {
        case GE100_ACKN:
            started_ = true;
            failures_ = 0;
            break;
        case GE100_NUMBCMDS:
            started_ = true;
            failures_ = 0;
            announced_ = packet.data.empty() ? 0 : packet.data[0];
            break;
        case GE100_NUMBRTE:
            started_ = true;
            failures_ = 0;
            // The number comes as an ASCII digit, '2' giving 2; newRoute_ makes the next waypoint
            // open a new route.
            routeNumber_ = packet.data.empty() ? 0 : packet.data[0] - '0';
            newRoute_ = true;
            ++received_;  // the announced count includes the route packets
            // In Named mode a route other than the wanted one is only shown, and OnWaypoint skips
            // its points. A wanted text that is no integer matches no route.
            if (mode_ == GpsReadMode::Named && parseInteger(wanted_).value_or(-1) != routeNumber_)
                out.push_back(TransferAction::Show(FormatStr(1964, routeNumber_)));
            break;
        case GE100_WRITERTE:
            failures_ = 0;
            OnWaypoint(packet.data, out);
            break;
        case GE100_LASTCMD:
            // In Named mode the read fails unless a point of the wanted route arrived.
            if (mode_ == GpsReadMode::Named && !found_)
                out.push_back(Finish(false, FormatStr(1963, wanted_.c_str())));
            else
                out.push_back(Finish(true, LoadStr(1974)));
            break;
        // Other identifiers are only traced and leave failures_ as it is.
        default:
            out.push_back(TransferAction::TraceLine(strFormat("\r\n%s: %d", Gps100PidName(id), id)));
            break;
    }
    return out;
}

void Gps100ReadRoutes::OnWaypoint(const std::vector<uint8_t>& data, TransferActions& out) {
    if (mode_ == GpsReadMode::Named && parseInteger(wanted_).value_or(-1) != routeNumber_) return;
    Gps100Waypoint w;
    // Fewer than 20 data bytes end the whole read and drop every route collected.
    if (!DecodeGps100Waypoint(data, w)) {
        out.push_back(Finish(false, kGps100LineError));
        routes_.clear();
        return;
    }
    out.push_back(TransferAction::TraceLine(strFormat("\r\nIndic=%s Lat=%f  Lon=%f fElev=%f CheckSum=%d Fill=%d\r\n",
                                                      w.ident.c_str(), w.lat, w.lon, static_cast<double>(w.elevationM),
                                                      0, w.value)));
    GarminWaypoint p;
    // The location type is the position of the category letter among the
    // type's letters, searched from the last.
    p.type = 6;
    // The letter is searched from the sixth down, so a letter held twice gives the higher type.
    // With letters AVNWUU a 'U' gives 6 and an 'N' gives 3, and a letter not there also gives 6.
    for (int i = 5; i >= 0; --i) {
        if (static_cast<size_t>(i) < type_.categories.size() && type_.categories[static_cast<size_t>(i)] == w.category) {
            p.type = i + 1;
            break;
        }
    }
    p.isFree = p.type == 6;
    p.name = w.ident;
    p.ident = p.type == 6 ? std::string() : w.ident;
    p.lat = w.lat;
    p.lon = w.lon;
    if (w.HasElevation()) p.altitudeM = w.elevationM;
    // A route opens on the first waypoint after GE100_NUMBRTE, or when a waypoint comes before any
    // route. In Last mode it replaces the routes read before.
    if (newRoute_ || routes_.empty()) {
        newRoute_ = false;
        if (mode_ == GpsReadMode::Last) routes_.clear();
        GpsReceivedRoute route;
        route.number = routeNumber_ < 0 ? 0 : routeNumber_;
        route.name = std::to_string(route.number);
        routes_.push_back(route);
        found_ = true;
    }
    routes_.back().points.push_back(p);
    ++received_;
    out.push_back(TransferAction::Show(FormatStr(1956, p.name.c_str())));
    if (beep_) out.push_back(TransferAction::Sound());
}

TransferActions Gps100ReadRoutes::OnTimeout() {
    TransferActions out;
    if (Finished()) return out;
    // Counts timeouts since the last recognised packet; the third in a row drops the routes and
    // fails.
    if (++failures_ >= kGps100Waits) {
        routes_.clear();
        out.push_back(Finish(false, LoadStr(1975)));
    }
    return out;
}

TransferActions Gps100ReadRoutes::OnLineError() {
    TransferActions out;
    if (Finished()) return out;
    // The receiver does not repeat a packet: a lost one leaves a hole.
    routes_.clear();
    out.push_back(Finish(false, kGps100LineError));
    return out;
}

// ---- Writing a route ----------------------------------------------------------------

Gps100WriteRoute::Gps100WriteRoute(std::vector<GpsUploadPoint> points, int routeNumber, GpsTypeLimits type)
    : points_(std::move(points)), routeNumber_(routeNumber), type_(std::move(type)) {
    // Exactly six letters let Category and categories[5] index without checks; the sixth stands
    // for points the receiver does not know.
    type_.categories.resize(6, 'U');
    // The receiver waits for the user; three answer waits are given.
    timeoutMs_ = 15000;
}

char Gps100WriteRoute::Category(int type) const {
    return type >= 1 && type <= 6 ? type_.categories[static_cast<size_t>(type - 1)] : type_.categories[5];
}

TransferActions Gps100WriteRoute::Start() { return {}; }

TransferActions Gps100WriteRoute::OnPacket(const GpsPacket& packet) {
    TransferActions out;
    if (Finished()) return out;
    // A restart, or the first next answer, begins again from the first point; later next answers
    // go on from index_.
    if (packet.id == GPS100_RESTART || (packet.id == GPS100_NEXT && !begun_)) {
        begun_ = true;
        index_ = 0;
        lastName_.clear();
        Next(out);
    } else if (packet.id == GPS100_NEXT) {
        Next(out);
    } else {
        out.push_back(Finish(false, kGps100WrongAnswer));
    }
    return out;
}

// Each call sends at most one waypoint packet, and index_ keeps the place between answers. A point
// goes out when its letter equals the sixth, which another type may share.
void Gps100WriteRoute::Next(TransferActions& out) {
    // Waypoint phase: the points the receiver does not know.
    const char user = type_.categories[5];
    while (index_ < points_.size()) {
        const GpsUploadPoint& p = points_[index_++];
        if (Category(p.type) != user) continue;
        lastName_ = p.name;
        out.push_back(TransferAction::Show(FormatStr(1948, p.name.c_str())));
        out.push_back(TransferAction::Packet(
            kGps100WaypointBase,
            Gps100Expand(BuildGps100Waypoint(p.name, p.lat, p.lon, static_cast<size_t>(type_.nameLength)),
                         kGps100WaypointBase)));
        ++waypointPackets_;
        return;
    }
    SendRoute(out);
}

void Gps100WriteRoute::SendRoute(TransferActions& out) {
    // A negative limit gives no points; with 25 points and a limit of 20, the first 20 go out and
    // the transfer fails with a sound.
    const size_t count = std::min(points_.size(), static_cast<size_t>(std::max(0, type_.routeWaypoints)));
    std::vector<Gps100RoutePoint> packed;
    const char user = type_.categories[5];
    for (size_t i = 0; i < count; ++i) {
        const GpsUploadPoint& p = points_[i];
        out.push_back(TransferAction::Show(FormatStr(1948, p.name.c_str())));
        Gps100RoutePoint r;
        r.name = p.name;
        r.category = Category(p.type);
        // Only a point of a category the receiver knows is found by its
        // country code.
        r.country = r.category == user || p.country.empty() ? "  " : p.country;
        packed.push_back(r);
    }
    out.push_back(TransferAction::Packet(
        kGps100RouteBase,
        Gps100Expand(BuildGps100Route(routeNumber_, packed, static_cast<size_t>(type_.nameLength)), kGps100RouteBase)));
    if (count == points_.size()) {
        out.push_back(TransferAction::Show(FormatStr(1950, routeNumber_)));
        out.push_back(Finish(true, FormatStr(1950, routeNumber_)));
    } else {
        out.push_back(TransferAction::Sound());
        out.push_back(TransferAction::Show(LoadStr(1949)));
        out.push_back(Finish(false, LoadStr(1949)));
    }
}

TransferActions Gps100WriteRoute::OnTimeout() {
    TransferActions out;
    // A single wait without an answer ends the write, unlike the read's three.
    if (!Finished()) out.push_back(Finish(false, LoadStr(1975)));
    return out;
}

TransferActions Gps100WriteRoute::OnLineError() {
    TransferActions out;
    if (!Finished()) out.push_back(Finish(false, kGps100WrongAnswer));
    return out;
}
