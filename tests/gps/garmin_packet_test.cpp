// Serial and USB framing, the capability record and the data records.

#include <gtest/gtest.h>

#include <cstring>

#include "gps/garmin_capabilities.h"
#include "gps/garmin_packet.h"
#include "gps/garmin_records.h"

namespace {

// Feeds the whole buffer to one parser in slices of `chunk` bytes, so the parser must carry a
// half-read frame from one Feed call to the next, even a DLE pair split between two slices; the
// events of all calls collect in one vector.
std::vector<CGarminLink1Event> parse(const std::vector<uint8_t>& bytes, size_t chunk = 1) {
    GarminSerialParser parser;
    std::vector<CGarminLink1Event> out;
    for (size_t i = 0; i < bytes.size(); i += chunk)
        parser.Feed(bytes.data() + i, std::min(chunk, bytes.size() - i), out);
    return out;
}

}  // namespace

TEST(GarminFraming, DleBytesAreDoubledAndRestored) {
    // A size of 16 and a data byte 0x10: both doubled on the wire, once in the event.
    std::vector<uint8_t> data(16, 0x41);
    data[3] = 0x10;
    const auto wire = BuildSerialPacket(35, data);
    // Frame layout checked here: DLE, then the packet id, then the size 0x10 written twice; the
    // last two bytes are DLE ETX.
    ASSERT_GE(wire.size(), 5u);
    EXPECT_EQ(wire[0], 0x10);
    EXPECT_EQ(wire[1], 35);
    EXPECT_EQ(wire[2], 0x10);
    EXPECT_EQ(wire[3], 0x10);
    EXPECT_EQ(wire[wire.size() - 2], 0x10);
    EXPECT_EQ(wire[wire.size() - 1], 0x03);
    // Slices of 1 and 3 bytes cut the frame inside doubled pairs; each slicing must still give
    // exactly one sound event with the undoubled size and data.
    for (size_t chunk : {size_t(1), size_t(3), wire.size()}) {
        const auto events = parse(wire, chunk);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(events[0].IsSound());
        EXPECT_EQ(events[0].m_nDataSize, 16u);
        EXPECT_EQ(events[0].m_data, data);
    }
}

TEST(GarminFraming, ChecksumAndAck) {
    const uint8_t rq = 0x14;
    const auto product = BuildSerialPacket(Pid_Product_Rqst, &rq, 1);
    // The checksum is the two's complement of the sum of id, size and data: 0xFE + 0x01 + 0x14 =
    // 0x113, low byte 0x13, and 0x100 - 0x13 = 0xED.
    const std::vector<uint8_t> expected = {0x10, 0xFE, 0x01, 0x14, 0xED, 0x10, 0x03};
    EXPECT_EQ(product, expected);
    const auto ack = BuildSerialAck(Pid_Ack_Byte, 0x10);  // not doubled, although it holds a DLE
    // The acknowledged id 0x10 is followed by a zero byte; checksum 0x06 + 0x02 + 0x10 + 0x00 =
    // 0x18, so 0x100 - 0x18 = 0xE8.
    const std::vector<uint8_t> ackExpected = {0x10, 0x06, 0x02, 0x10, 0x00, 0xE8, 0x10, 0x03};
    EXPECT_EQ(ack, ackExpected);
}

TEST(GarminFraming, BrokenPacketsAreMarkedAndTheParserRecovers) {
    // Id 27 with data {5, 0} holds no 0x10 byte, so the frame is 8 bytes: DLE, 27, 2, 5, 0,
    // checksum, DLE, ETX.
    const std::vector<uint8_t> good = BuildSerialPacket(27, std::vector<uint8_t> {5, 0});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> badSum = good;
    // Index size - 3 is the checksum, just before DLE ETX; flipping its low bit makes it disagree
    // with the sum.
    badSum[badSum.size() - 3] ^= 0x01;
    std::vector<uint8_t> badEnd = good;
    // The ETX is replaced by 0x04, so the frame never ends as it should.
    badEnd.back() = 0x04;
    std::vector<uint8_t> cut(good.begin(), good.begin() + 4);  // ends inside the data
    // Each broken frame sits between leading noise and a good frame; the parser must report at
    // least one unsound event and still resynchronise, so the last event is the good id 27 frame.
    for (const Case& c : {Case {"checksum", badSum}, Case {"trailer", badEnd}, Case {"cut", cut}}) {
        std::vector<uint8_t> stream = {0x55, 0x03};  // noise before
        stream.insert(stream.end(), c.bytes.begin(), c.bytes.end());
        stream.insert(stream.end(), good.begin(), good.end());
        const auto events = parse(stream);
        ASSERT_FALSE(events.empty()) << c.what;
        EXPECT_TRUE(events.back().IsSound()) << c.what;
        EXPECT_EQ(events.back().m_nPid, 27) << c.what;
        size_t unsound = 0;
        for (const auto& e : events) unsound += !e.IsSound();
        EXPECT_GE(unsound, 1u) << c.what;
    }
}

TEST(GarminFraming, UsbHeader) {
    const auto rq = BuildUsbPacket(kUsbApplicationLayer, Pid_Product_Rqst, nullptr, 0);
    // The USB header is twelve bytes: layer type 20 in byte 0 and the packet id 0xFE in byte 4,
    // with no data after it.
    const std::vector<uint8_t> expected = {20, 0, 0, 0, 0xFE, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(rq, expected);
    UsbPacketHeader h;
    const uint8_t data[3] = {1, 2, 3};
    const auto pkt = BuildUsbPacket(kUsbApplicationLayer, 0x1234, data, 3);
    ASSERT_TRUE(ParseUsbHeader(pkt.data(), pkt.size(), h));
    EXPECT_EQ(h.type, 20);
    EXPECT_EQ(h.id, 0x1234);
    EXPECT_EQ(h.size, 3u);
    // With one byte less than a whole header, ParseUsbHeader must refuse.
    EXPECT_FALSE(ParseUsbHeader(pkt.data(), 11, h));
}

TEST(GarminCapabilities, ProtocolArrayAndProductTable) {
    // Blocks of three bytes: a tag letter and a 16-bit number, low byte first, so 'A', 0x2E, 1 is
    // 0x12E = 302 and 'A', 0xED, 3 is 0x3ED = 1005. The 14 blocks make 42 bytes, which the trace
    // reports as nOffset=42.
    const std::vector<uint8_t> array = {'P', 0, 0, 'L', 1, 0, 'A', 10, 0, 'A', 100, 0, 'D', 110, 0,
                                        'A', 201, 0, 'D', 202, 0, 'D', 110, 0, 'D', 210, 0, 'A', 0x2E, 1,
                                        'D', 0x36, 1, 'D', 0x2E, 1, 'A', 0xED, 3, 'D', 0x20, 3};
    CGarminCapabilities caps;
    std::string trace;
    caps.DecodeProtocolArray(array.data(), array.size(), &trace);
    // Each D record is credited to the A protocol before it: A100 takes D110 as the waypoint
    // record, A201 takes D202, D110 and D210 in that order as route header, route waypoint and
    // link, and A302 takes D310 and D302.
    EXPECT_EQ(caps.m_nLink, 1);
    EXPECT_EQ(caps.m_nCommand, 10);
    EXPECT_EQ(caps.m_nWptRecord, 110);
    EXPECT_EQ(caps.m_nRteProtocol, 201);
    EXPECT_EQ(caps.m_nRteHeader, 202);
    EXPECT_EQ(caps.m_nRteWptRecord, 110);
    EXPECT_EQ(caps.m_nRteLinkRecord, 210);
    EXPECT_EQ(caps.m_nTrkProtocol, 302);
    EXPECT_EQ(caps.m_nTrkHeader, 310);
    EXPECT_EQ(caps.m_nTrkPointRecord, 302);
    ASSERT_EQ(caps.m_others.size(), 1u);  // A1005 is kept as 910
    EXPECT_EQ(caps.m_others[0].protocol, 910);
    EXPECT_EQ(caps.m_others[0].records, std::vector<uint16_t> {800});
    EXPECT_NE(trace.find("P0 L1 A10 A100 D110 "), std::string::npos);
    EXPECT_NE(trace.find("nBlkSize=3 nOffset=42"), std::string::npos);

    // SetCapabilitiesForProduct fills the record numbers from the product id, with no protocol
    // array, and returns true when the id is in its table.
    CGarminCapabilities p145;
    p145.m_nProductId = 145;
    ASSERT_TRUE(p145.SetCapabilitiesForProduct());
    EXPECT_EQ(p145.m_nRteProtocol, 201);
    EXPECT_EQ(p145.m_nRteHeader, 202);
    EXPECT_EQ(p145.m_nWptRecord, 109);
    EXPECT_EQ(p145.m_nRteLinkRecord, 210);
    EXPECT_EQ(p145.m_nTrkHeader, 310);
    EXPECT_EQ(p145.m_nTrkPointRecord, 301);

    struct Row {
        uint16_t product, version, link, wpt, prx;
    };
    // Versions are given in hundredths: 399 becomes 3.99 and 400 becomes 4.00, so product 29 moves
    // from D101 to D102 at 4.00, and product 77 gets different waypoint and proximity records at
    // 3.00, 3.55 and 3.61.
    for (const Row& r : {Row {29, 399, 1, 101, 101}, Row {29, 400, 1, 102, 102}, Row {36, 250, 1, 101, 152},
                         Row {77, 300, 1, 100, 400}, Row {77, 355, 1, 103, 0}, Row {77, 361, 1, 103, 403},
                         Row {20, 100, 2, 150, 450}}) {
        CGarminCapabilities c;
        c.m_nProductId = r.product;
        c.m_dSoftwareVersion = r.version / 100.0;
        ASSERT_TRUE(c.SetCapabilitiesForProduct()) << r.product;
        EXPECT_EQ(c.m_nLink, r.link) << r.product;
        EXPECT_EQ(c.m_nWptRecord, r.wpt) << r.product << " " << r.version;
        EXPECT_EQ(c.m_nPrxRecord, r.prx) << r.product << " " << r.version;
    }
    CGarminCapabilities unknown;
    unknown.m_nProductId = 9999;
    EXPECT_FALSE(unknown.SetCapabilitiesForProduct());
}

// GarminFixedIdent upper-cases, folds ü to U, cuts to the width and pads with spaces ('§ab' gives
// 'SAB' and three blanks); GarminIdentText keeps only the text before the first blank, as both of
// its cases show.
TEST(GarminRecords, IdentifierConversion) {
    EXPECT_EQ(GarminFixedIdent("Müller+2", 6), "MULLER");
    EXPECT_EQ(GarminFixedIdent("§ab", 6), "SAB   ");
    EXPECT_EQ(GarminIdentText("Écrin éta"), "\xC9" "CRIN");  // É is no umlaut: kept in Windows-1252
    EXPECT_EQ(GarminIdentText("Köln Bonn"), "KOLN");
}

TEST(GarminRecords, WaypointsRoundTripInEveryLayout) {
    GarminWaypoint w;
    w.ident = "EDDK";
    w.name = "KOELN BONN";
    w.lat = 50.865917;
    w.lon = 7.142744;
    w.altitudeM = 92;
    w.type = 1;
    // Each layout must give back ident and position to within 1e-6 degrees; name, type and
    // altitude are compared only for records 108 and above, the 15x records included.
    for (uint16_t rec : {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 150, 151, 152, 154, 155}) {
        const auto bytes = EncodeWaypoint(rec, w);
        ASSERT_FALSE(bytes.empty()) << rec;
        GarminWaypoint back;
        ASSERT_TRUE(DecodeWaypoint(rec, bytes.data(), bytes.size(), back)) << rec;
        EXPECT_EQ(back.ident, "EDDK") << rec;
        EXPECT_NEAR(back.lat, w.lat, 1e-6) << rec;
        EXPECT_NEAR(back.lon, w.lon, 1e-6) << rec;
        // The truncation loop below runs only for records under 105, where every length short of
        // the full record must be refused.
        if (rec >= 108) {
            EXPECT_EQ(back.name, "KOELN BONN") << rec;
            EXPECT_EQ(back.type, 1) << rec;
            ASSERT_TRUE(back.altitudeM.has_value()) << rec;
            EXPECT_NEAR(*back.altitudeM, 92, 0.5) << rec;
        }
        // Every shorter record is refused, never read past its end.
        for (size_t n = 0; n + 1 < bytes.size() && rec < 105; ++n)
            EXPECT_FALSE(DecodeWaypoint(rec, bytes.data(), n, back)) << rec << " " << n;
    }
    // Sizes of the fixed layouts.
    EXPECT_EQ(EncodeWaypoint(100, w).size(), 58u);
    EXPECT_EQ(EncodeWaypoint(103, w).size(), 60u);
    EXPECT_EQ(EncodeWaypoint(150, w).size(), 115u);
    EXPECT_EQ(EncodeWaypoint(155, w).size(), 127u);
}

TEST(GarminRecords, D108To110Fields) {
    GarminWaypoint w;
    w.ident = "DKB";
    w.name = "DINKELSBUEHL";
    w.type = 5;
    const auto d110 = EncodeWaypoint(110, w);
    EXPECT_EQ(d110[0], 1);     // data type
    EXPECT_EQ(d110[1], 0x43);  // VOR class
    EXPECT_EQ(d110[3], 0x80);  // attributes
    // The symbol is read as a little-endian 16-bit value from bytes 4 and 5.
    EXPECT_EQ(d110[4] | (d110[5] << 8), 16387);
    float depth;
    // Offset 36 is 6 leading bytes, an 18-byte block, the 8-byte position and 4 more bytes; no
    // depth was set, so the float there must be kGarminNoValue.
    std::memcpy(&depth, d110.data() + 6 + 18 + 8 + 4, 4);
    EXPECT_EQ(depth, kGarminNoValue);
    float temp;
    // Offset 52 lies 20 bytes past the position; the unset temperature is kGarminNoValue too.
    std::memcpy(&temp, d110.data() + 6 + 18 + 8 + 12 + 4 + 4, 4);
    EXPECT_EQ(temp, kGarminNoValue);
    // isFree changes the D108 data type to 0 and the attributes to 0x60.
    w.isFree = true;
    const auto d108 = EncodeWaypoint(108, w);
    EXPECT_EQ(d108[0], 0);
    EXPECT_EQ(d108[3], 0x60);
    // D106: class byte and a 13-byte subclass before the position.
    w.lat = 10;
    const auto d106 = EncodeWaypoint(106, w);
    int32_t lat;
    std::memcpy(&lat, d106.data() + 14, 4);
    // The latitude is stored as semicircles, so the raw int32 is compared with
    // DegreesToSemicircles(10), not with 10.
    EXPECT_EQ(lat, DegreesToSemicircles(10));
}

TEST(GarminRecords, TrackPoints) {
    GarminTrackPoint p;
    p.lat = 49.5;
    p.lon = 8.25;
    p.garminTime = 1000;
    p.altitudeFt = 1000;
    p.newSegment = true;
    GarminTrackDecoder dec;
    // One decoder object serves all five records in turn; each must decode to a Point with the
    // latitude within 1e-7 degrees.
    for (uint16_t rec : {300, 301, 302, 303, 304}) {
        const auto bytes = EncodeTrackPoint(rec, p);
        GarminTrackPoint back;
        std::string trace;
        ASSERT_EQ(dec.Decode(rec, bytes.data(), bytes.size(), back, &trace), GarminTrackDecoder::Result::Point) << rec;
        EXPECT_NEAR(back.lat, 49.5, 1e-7);
        // UnixTime adds 631065600 seconds to garminTime, so 1000 becomes 631066600.
        EXPECT_EQ(back.UnixTime(), 1000 + 631065600);
        // D300 carries no altitude, so it is compared only for the other records.
        if (rec != 300) {
            EXPECT_NEAR(*back.altitudeFt, 1000, 0.01) << rec;
        }
        if (rec == 301) {
            EXPECT_FALSE(back.depthFt.has_value());
        }
        EXPECT_NE(trace.find("Lat=49.500000"), std::string::npos) << rec;
        // A record one byte short must come back as Bad, not be read past its end.
        EXPECT_EQ(dec.Decode(rec, bytes.data(), bytes.size() - 1, back), GarminTrackDecoder::Result::Bad) << rec;
    }
    // D303: two points without position and with a heart rate start a segment.
    GarminTrackPoint gap;
    gap.hasPosition = false;
    gap.heartRate = 80;
    GarminTrackPoint plain = p;
    plain.altitudeFt.reset();
    plain.heartRate = 90;
    plain.newSegment = false;
    GarminTrackDecoder d303;
    GarminTrackPoint out;
    // feed encodes each point as D303 and hands it to the same decoder, so the decoder's count of
    // preceding gap points carries across calls.
    auto feed = [&](const GarminTrackPoint& x) {
        const auto b = EncodeTrackPoint(303, x);
        return d303.Decode(303, b.data(), b.size(), out);
    };
    EXPECT_EQ(feed(plain), GarminTrackDecoder::Result::Point);
    EXPECT_FALSE(out.newSegment);
    // A point without position yields no output point, only Skipped.
    EXPECT_EQ(feed(gap), GarminTrackDecoder::Result::Skipped);
    EXPECT_EQ(feed(plain), GarminTrackDecoder::Result::Point);
    EXPECT_FALSE(out.newSegment);  // one gap point alone
    EXPECT_EQ(feed(gap), GarminTrackDecoder::Result::Skipped);
    EXPECT_EQ(feed(gap), GarminTrackDecoder::Result::Skipped);
    EXPECT_EQ(feed(plain), GarminTrackDecoder::Result::Point);
    // Two gap points in a row mark the next positioned point as a new segment, although plain
    // itself has newSegment false.
    EXPECT_TRUE(out.newSegment);

    GarminTrackHeader h;
    h.ident = "ACTIVE LOG";
    h.colour = 3;
    // The D310 header must keep its ident text and colour through encoding and decoding.
    const auto hb = EncodeTrackHeader(310, h);
    GarminTrackHeader hback;
    ASSERT_TRUE(GarminTrackDecoder::DecodeHeader(310, hb.data(), hb.size(), hback));
    EXPECT_EQ(hback.ident, "ACTIVE LOG");
    EXPECT_EQ(hback.colour, 3);
}
