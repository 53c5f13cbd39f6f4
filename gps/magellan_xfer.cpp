/*
 * Runs the Magellan transfers as state machines that turn received sentences and timeouts into
 * actions: lines to send, texts to show, traces and a final result. `MagellanEngine` holds the
 * shared part. Each sent sentence except a CSM reply waits in `pending_` until the receiver
 * returns its checksum, each received MGN sentence is answered and deduplicated, and timeouts
 * resend or restart with HANDON and VERSION. On VER the readers list routes or tracks until CMD
 * END, and the writer sends waypoints one at a time, then the route sentences, then HANDOFF.
 */
#include "gps/magellan_xfer.h"

#include <cmath>

#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/string_table.h"

namespace {

// Sentences that do not concern the exchange (position sentences of a
// receiver that streams them) after which the wait counts as failed, so a
// chatty receiver that never answers does not hold a transfer without end.
constexpr int kIdleSentenceLimit = 200;

}  // namespace

// The route sentences use the same choice, so they name the waypoints exactly as these were sent.
std::string MgnPointName(const GpsUploadPoint& p) { return p.ident.empty() ? p.name : p.ident; }

// ---- The common part ------------------------------------------------------------

void MagellanEngine::Send(const CNmeaEvent& event, TransferActions& out, Tag tag) {
    const std::string content = MgnContent(event);
    out.push_back(TransferAction::Line(content));
    // A CSM reply gets no confirmation, so it is not queued; every other sentence waits for a CSM
    // that carries its checksum.
    if (MgnType(event) != "CSM") pending_.push_back({content, NmeaChecksum(content), tag, false});
    // A command asks for a new listing, whose sentences may repeat the last
    // one of the listing before (an empty listing is "END" again).
    if (tag == Tag::Command) lastContent_.clear();
}

void MagellanEngine::SendCommand(const char* word, TransferActions& out) { Send(MgnCommand(word), out); }

bool MagellanEngine::Unconfirmed(Tag tag) const {
    for (const auto& p : pending_)
        if (p.tag == tag) return true;
    return false;
}

TransferActions MagellanEngine::Start() {
    TransferActions out;
    SendCommand("HANDON", out);
    SendCommand("VERSION", out);
    return out;
}

TransferActions MagellanEngine::OnPacket(const GpsPacket& packet) {
    TransferActions out;
    if (Finished()) return out;
    CNmeaEvent event;
    const std::string_view content(reinterpret_cast<const char*>(packet.data.data()), packet.data.size());
    // Content that is no sentence is dropped and does not count as idle.
    if (!MgnEventFromContent(content, event)) return out;
    const std::string type = MgnType(event);
    if (type.empty()) {
        if (event.m_nKind == NMEA_STANDARD && event.Is("WPL")) Trace(out, "\nNMEA WPL message received!");
        // After 200 unrelated sentences in a row, the wait is handled as a timeout and the count
        // starts over.
        if (++idleSentences_ >= kIdleSentenceLimit) {
            idleSentences_ = 0;
            auto more = OnTimeout();
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
    idleSentences_ = 0;
    if (type == "CSM") {
        OnChecksumReply(event, out);
        return out;
    }
    // The checksum reply goes out before the duplicate test, so a repeat caused by a lost reply
    // still gets answered.
    out.push_back(TransferAction::Line(MgnContent(MgnChecksumReply(event.m_nChecksum))));
    // The receiver repeats a sentence whose reply it did not get; the copy
    // is answered again but taken only once.
    if (std::string(content) == lastContent_) return out;
    lastContent_ = std::string(content);
    OnSentence(event, type, out);
    return out;
}

void MagellanEngine::OnChecksumReply(const CNmeaEvent& event, TransferActions& out) {
    uint8_t sum = 0;
    const bool readable = ReadMgnChecksum(event, sum);
    Trace(out, strFormat("\nReceivedChk=%d", readable ? sum : -1));
    // The first pending sentence with that checksum is confirmed; an unreadable reply matches
    // none.
    for (auto it = pending_.begin(); readable && it != pending_.end(); ++it) {
        if (it->checksum != sum) continue;
        const Tag tag = it->tag;
        pending_.erase(it);
        OnConfirmed(tag, out);
        return;
    }
    // Without a match, the oldest sentence is resent once and moved to the back of the queue; a
    // second failure for that sentence ends the transfer.
    if (pending_.empty()) return;
    // A reply to a damaged copy of the oldest unconfirmed sentence.
    Pending oldest = pending_.front();
    pending_.pop_front();
    if (oldest.repeated) {
        out.push_back(Finish(false, kMgnChecksumMismatch));
        return;
    }
    oldest.repeated = true;
    out.push_back(TransferAction::Line(oldest.content));
    pending_.push_back(oldest);
}

TransferActions MagellanEngine::OnTimeout() {
    TransferActions out;
    if (Finished()) return out;
    // Once the receiver has answered, a sentence still unconfirmed is sent
    // once more (before that, HANDON and VERSION go again anyway).
    if (productSeen_ && !pending_.empty() && !pending_.front().repeated) {
        // The resent copy is marked and goes to the back, so a later timeout with it in front
        // restarts the exchange instead.
        Pending p = pending_.front();
        pending_.pop_front();
        p.repeated = true;
        out.push_back(TransferAction::Line(p.content));
        pending_.push_back(p);
        return out;
    }
    // Otherwise the exchange starts again with HANDON and VERSION, twice at
    // most; then it ends.
    if (retry_ == 1 || retry_ == 2) {
        ++retry_;
        pending_.clear();
        SendCommand("HANDON", out);
        SendCommand("VERSION", out);
    } else {
        out.push_back(Finish(false, LoadStr(1975)));
    }
    return out;
}

// ---- Reading routes ---------------------------------------------------------------

void MagellanReadRoutes::OnSentence(const CNmeaEvent& event, const std::string& type, TransferActions& out) {
    if (type == "VER") {
        ReadMgnVersion(event, version_);
        Trace(out, strFormat("\nID=%d, Vers=%s, Model=%s", version_.id, version_.version.c_str(),
                             version_.model.c_str()));
        // A repeated version (after a retry) starts the listing afresh.
        routes_.clear();
        // Starting at -1 makes the first route counted number 0.
        routeNumber_ = -1;
        received_ = 0;
        taking_ = found_ = false;
        lastSentence_ = 0;
        productSeen_ = true;
        phase_ = Phase::Routes;
        SendCommand("ROUTE", out);
    } else if (type == "RTE" && phase_ == Phase::Routes) {
        MgnRoute rte;
        ReadMgnRoute(event, rte);
        if (rte.kind == 'm')
            Trace(out, "\nMessage=" + rte.message);
        else if (rte.kind == 'c')
            OnRoute(rte, out);
    } else if (type == "WPL" && phase_ == Phase::Waypoints) {
        MgnWaypoint wpl;
        ReadMgnWaypoint(event, wpl);
        OnWaypoint(wpl, out);
    } else if (type == "CMD" && ReadMgnCommand(event) == "END") {
        if (phase_ == Phase::Routes) {
            phase_ = Phase::Waypoints;
            SendCommand("WAYPOINT", out);
            Trace(out, "\nMGN WAYPOINT command sent");
        } else if (phase_ == Phase::Waypoints) {
            // HANDOFF goes out before the result, so the receiver is released even when `Complete`
            // fails.
            SendCommand("HANDOFF", out);
            Complete(out);
        }
    }
}

void MagellanReadRoutes::OnRoute(const MgnRoute& rte, TransferActions& out) {
    Trace(out, strFormat("\nMGN_RTE: Found: ID=%d, Cnt=%d, Name=%s, Need:%s", rte.number, rte.count,
                         rte.ident.c_str(), wanted_.c_str()));
    if (rte.number == 1) {
        ++routeNumber_;
        lastSentence_ = 0;
        taking_ = true;
        if (mode_ == GpsReadMode::Named) {
            // Route identifiers have two digits, so a wanted "3" is compared as "03", without
            // regard to case.
            const std::string wanted = wanted_.size() == 1 ? "0" + wanted_ : wanted_;
            if (!equalsNoCase(rte.ident, wanted)) {
                out.push_back(TransferAction::Show(FormatStr(1964, routeNumber_)));
                taking_ = false;
            }
        }
        if (taking_) {
            // In last-route mode each new route replaces the one kept, so only the final route of
            // the listing remains.
            if (mode_ == GpsReadMode::Last) routes_.clear();
            found_ = true;
            GpsReceivedRoute route;
            route.number = routeNumber_;
            route.name = rte.ident;
            routes_.push_back(route);
            Trace(out, strFormat("\nID=%d, Cnt=%d, Name=%s", rte.number, rte.count, rte.ident.c_str()));
        }
    }
    // Sentences of a route are taken in order, each once.
    if (!taking_ || routes_.empty() || rte.number != lastSentence_ + 1) return;
    lastSentence_ = rte.number;
    for (const auto& n : rte.names) {
        GarminWaypoint w;
        w.name = n.name;
        w.ident.clear();
        // A point holds only its name and a NaN position until a WPL sentence with the same name
        // fills it in.
        w.type = 6;
        w.isFree = true;
        w.lat = w.lon = std::nan("");
        routes_.back().points.push_back(w);
        Trace(out, strFormat("\nWptName=%s, Icon=%c", n.name.c_str(), n.icon ? n.icon : ' '));
    }
}

void MagellanReadRoutes::OnWaypoint(const MgnWaypoint& wpl, TransferActions& out) {
    if (!wpl.valid || !wpl.namePresent) return;
    bool used = false;
    for (auto& route : routes_) {
        for (auto& w : route.points) {
            // Every point with this name in every route gets the position, so a waypoint used
            // twice is filled twice.
            if (!equalsNoCase(w.name, wpl.name)) continue;
            w.lat = wpl.lat;
            w.lon = wpl.lon;
            // The value goes to feet and back to metres: 100 with "F" gives 30.48 m, and a metre
            // value stays as sent.
            if (wpl.altitude) w.altitudeM = MgnAltitudeFeet(*wpl.altitude, wpl.unit) * 0.3048;
            used = true;
        }
    }
    if (!used) return;
    Trace(out, strFormat("\nName=%s, Lat=%f, Lon=%f", wpl.name.c_str(), wpl.lat, wpl.lon));
    if (wpl.altitude) Trace(out, strFormat(" Alt=%d, Dim=%c", *wpl.altitude, wpl.unit ? wpl.unit : ' '));
    // This counts waypoints that matched at least one point, not the points filled.
    ++received_;
    out.push_back(TransferAction::Show(FormatStr(1956, wpl.name.c_str())));
}

void MagellanReadRoutes::Complete(TransferActions& out) {
    if (mode_ == GpsReadMode::Named && !found_) {
        out.push_back(Finish(false, FormatStr(1963, wanted_.c_str())));
        return;
    }
    // A point the receiver gave no position for would be stored at 0/0.
    for (const auto& route : routes_) {
        for (const auto& w : route.points) {
            // One point without a position rejects every route, because the list is cleared before
            // the failure.
            if (std::isnan(w.lat)) {
                out.push_back(Finish(false, strFormat("Das GPS hat für den Wegpunkt »%s« der Route »%s« keine "
                                                      "Position gesendet; die Route wurde nicht übernommen.",
                                                      w.name.c_str(), route.name.c_str())));
                routes_.clear();
                return;
            }
        }
    }
    out.push_back(Finish(true, LoadStr(1974)));
}

// ---- Reading tracks ---------------------------------------------------------------

void MagellanReadTracks::OnSentence(const CNmeaEvent& event, const std::string& type, TransferActions& out) {
    if (type == "VER") {
        ReadMgnVersion(event, version_);
        Trace(out, strFormat("\nID=%d, Vers=%s, Model=%s", version_.id, version_.version.c_str(),
                             version_.model.c_str()));
        // A repeated VER starts the track listing over.
        tracks_.clear();
        started_ = taking_ = found_ = false;
        trackNumber_ = 0;
        received_ = 0;
        productSeen_ = true;
        listing_ = true;
        SendCommand("TRACK", out);
        return;
    }
    // Sentences before VER or after END are ignored.
    if (!listing_) return;
    if (type == "CMD" && ReadMgnCommand(event) == "END") {
        listing_ = false;
        SendCommand("HANDOFF", out);
        // HANDOFF goes out first; a named read that matched no track fails with string 1970.
        if (mode_ == GpsReadMode::Named && !found_)
            out.push_back(Finish(false, FormatStr(1970, wanted_.c_str())));
        else
            out.push_back(Finish(true, LoadStr(1974)));
        return;
    }
    if (type != "TRK") return;
    MgnTrackPoint trk;
    ReadMgnTrack(event, trk);
    // A new track starts at the first point and whenever the name changes, compared without regard
    // to case. Tracks are numbered from 1 in the order received.
    if (!started_ || !equalsNoCase(trk.trackName, currentName_)) {
        if (started_ && !tracks_.empty() && taking_)
            Trace(out, strFormat("\r\nReceiveMagellanTrack: Total: %ld, Track=%d mit %d Punkten gelesen.\r\n\r\n",
                                 received_, tracks_.back().number, static_cast<int>(tracks_.back().points.size())));
        started_ = true;
        ++trackNumber_;
        currentName_ = trk.trackName;
        // In named mode, wanted_ is a track number; text that is no number becomes -1, which
        // matches no track.
        taking_ = mode_ != GpsReadMode::Named || parseInteger(wanted_).value_or(-1) == trackNumber_;
        if (taking_) {
            if (mode_ == GpsReadMode::Last) tracks_.clear();
            found_ = true;
            GpsReceivedTrack track;
            track.number = trackNumber_;
            track.name = trk.trackName;
            tracks_.push_back(track);
        }
        // The track number is shown for every track, whether it is taken or not.
        out.push_back(TransferAction::Show(FormatStr(1966, trackNumber_)));
    }
    if (!taking_ || !trk.valid) return;
    GpsReceivedTrackPoint p;
    p.lat = trk.lat;
    p.lon = trk.lon;
    // The altitude is stored in whole feet: 10 m gives 32.81 ft, stored as 33.
    if (trk.altitude) p.altitudeFt = static_cast<int32_t>(std::lround(MgnAltitudeFeet(*trk.altitude, trk.unit)));
    p.secondsOfDay = trk.secondsOfDay;
    // The first point of each taken track starts a segment.
    p.newSegment = tracks_.back().points.empty();
    tracks_.back().points.push_back(p);
    ++received_;
}

// ---- Writing a route --------------------------------------------------------------

MagellanWriteRoute::MagellanWriteRoute(std::vector<GpsUploadPoint> points, int routeNumber, int maxPoints)
    : points_(std::move(points)), routeNumber_(routeNumber) {
    // A negative limit counts as 0. With 30 points, a limit of 20 sends 20 and a limit of -5 sends
    // none.
    count_ = static_cast<int>(std::min<size_t>(points_.size(), static_cast<size_t>(std::max(0, maxPoints))));
}

void MagellanWriteRoute::OnSentence(const CNmeaEvent& event, const std::string& type, TransferActions& out) {
    if (type == "VER") {
        ReadMgnVersion(event, version_);
        Trace(out, strFormat("\nID=%d, Vers=%s, Model=%s", version_.id, version_.version.c_str(),
                             version_.model.c_str()));
        if (phase_ != Phase::Version) return;  // a late answer to a repeated request
        productSeen_ = true;
        phase_ = Phase::Waypoints;
        index_ = 0;
        SendWaypoint(out);
    } else if (type == "CMD") {
        const std::string word = ReadMgnCommand(event);
        Trace(out, "\nMGN_CMD " + word + " sent");
        // An END before the upload is done means the receiver broke off; after `Done` it is
        // ignored.
        if (word == "END" && phase_ != Phase::Done)
            out.push_back(Finish(false, "Das GPS hat die Übertragung abgebrochen, bevor die Route vollständig war."));
    }
}

void MagellanWriteRoute::SendWaypoint(TransferActions& out) {
    // Waypoints go one at a time, and `OnConfirmed` sends the next when the checksum reply for the
    // last one arrives.
    if (index_ >= count_) {
        // No waypoint left: the route sentences, two at once.
        phase_ = Phase::Route;
        std::vector<std::string> names;
        for (int i = 0; i < count_; ++i) names.push_back(MgnPointName(points_[static_cast<size_t>(i)]));
        routeSentences_ = MgnRouteSentences(routeNumber_, names);
        // Two route sentences are outstanding at once, and each confirmation sends one more. With
        // no points there is no sentence and the upload ends here; with only one sentence, the
        // second call sends nothing.
        SendRouteSentence(out);
        SendRouteSentence(out);
        if (routeSentences_.empty()) Done(out);
        return;
    }
    const GpsUploadPoint& p = points_[static_cast<size_t>(index_)];
    MgnWaypointOut w;
    w.lat = p.lat;
    w.lon = p.lon;
    w.altitudeFt = p.altitudeFt;
    w.name = MgnPointName(p);
    out.push_back(TransferAction::Show(FormatStr(1948, w.name.c_str())));
    Send(MgnWaypointSentence(w), out, Tag::Waypoint);
    ++sentWaypoints_;
    ++index_;
}

void MagellanWriteRoute::SendRouteSentence(TransferActions& out) {
    if (nextRoute_ < routeSentences_.size()) Send(routeSentences_[nextRoute_++], out, Tag::Route);
}

void MagellanWriteRoute::OnConfirmed(Tag tag, TransferActions& out) {
    if (phase_ == Phase::Waypoints && tag == Tag::Waypoint) {
        SendWaypoint(out);
    } else if (phase_ == Phase::Route && tag == Tag::Route) {
        SendRouteSentence(out);
        // The upload ends only once every route sentence has been sent and none still awaits its
        // checksum.
        if (nextRoute_ >= routeSentences_.size() && !Unconfirmed(Tag::Route)) Done(out);
    }
}

void MagellanWriteRoute::Done(TransferActions& out) {
    phase_ = Phase::Done;
    SendCommand("HANDOFF", out);
    // HANDOFF is sent in both cases; a truncated route is reported as a failure with a sound.
    if (Truncated()) {
        out.push_back(TransferAction::Sound());
        out.push_back(Finish(false, LoadStr(1949)));
    } else {
        out.push_back(Finish(true, FormatStr(1950, routeNumber_)));
    }
}
