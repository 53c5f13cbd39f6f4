// The bytes of the older receivers' protocols: GPS 100 packets, their
// expansion and packed names, and the Magellan sentences, from their
// documented examples.

#include <gtest/gtest.h>

#include <cmath>

#include "gps/garmin100.h"
#include "gps/gps_types.h"
#include "gps/magellan.h"
#include "gps/old_gps_transfer.h"

namespace {

// Reads six packed bytes as one little-endian 48-bit value and splits it into eight 6-bit codes,
// most significant first. The first character therefore comes from the top bits of byte 5 and the
// last from the low six bits of byte 0.
std::vector<uint8_t> sixBitCodes(const std::vector<uint8_t>& six) {
    uint64_t v = 0;
    for (size_t i = 0; i < 6; ++i) v |= static_cast<uint64_t>(six[i]) << (8 * i);
    std::vector<uint8_t> codes;
    for (int i = 7; i >= 0; --i) codes.push_back(static_cast<uint8_t>((v >> (6 * i)) & 63));
    return codes;
}

// Reads a little-endian 32-bit value; the top byte is widened to unsigned before the shift by 24
// so that its high bit does not overflow a signed int.
int32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

TEST(Gps100Packets, PacksEightCharactersIntoSixBitCodes) {
    const auto six = Gps100Pack("AB1  EDU");
    // Blanks pack as code 0, and the codes follow the eight characters in order.
    EXPECT_EQ(sixBitCodes(six), (std::vector<uint8_t> {33, 34, 17, 0, 0, 37, 36, 53}));
    // Byte 0 holds the category letter's code in its low six bits.
    EXPECT_EQ(six[0] & 63, 53);
    EXPECT_EQ(Gps100Unpack(six.data()), "AB1  EDU");
}

TEST(Gps100Packets, WaypointPacketCarriesTruncatedPositionAndNoElevation) {
    // The name loses its umlaut and keeps "MULL" padded with blanks, with category U in the last
    // place.
    const auto p = BuildGps100Waypoint("Müll+er", 50.0, 8.5, 5);
    ASSERT_EQ(p.size(), 21u);
    EXPECT_EQ(std::string(p.begin(), p.begin() + 8), "MULL   U");
    // Latitude and longitude sit at bytes 8 and 12, and the field at byte 16 holds a fixed value
    // instead of a height. Byte 20 is the checksum of the 20 bytes before it.
    EXPECT_EQ(le32(p, 8), 596523235);
    EXPECT_EQ(le32(p, 12), 101408949);
    EXPECT_EQ(static_cast<uint32_t>(le32(p, 16)), 0x7F7FFFFFu);
    EXPECT_EQ(Gps100Checksum(p.data(), 20), p[20]);
    // On the line: seven groups after sequence bytes 30 to 36.
    const auto line = Gps100Expand(p, kGps100WaypointBase);
    ASSERT_EQ(line.size(), 28u);
    for (size_t g = 0; g < 7; ++g) EXPECT_EQ(line[g * 4], 30 + g);
    std::vector<uint8_t> back;
    // Collapsing with the same base gives back the packet byte for byte.
    ASSERT_TRUE(Gps100Collapse(line, kGps100WaypointBase, back));
    EXPECT_EQ(back, p);
}

TEST(Gps100Packets, NamesAreConvertedAndCutToTheTypesLength) {
    // Gps100Name returns six characters. Letters are upper-cased, umlauts become their base
    // letters and ß becomes S, and the text ends at a blank. It is cut to nameLength and the rest
    // is filled with blanks, so an empty name gives six blanks.
    struct Case {
        const char* in;
        size_t nameLength;
        const char* out;
    } cases[] = {
        {"äöüß", 5, "AOUS  "},   {"EDFE-N1", 5, "EDFE- "}, {"EDFE-N1", 6, "EDFE-N"},
        {"ab cd", 6, "AB    "}, {"", 5, "      "},
    };
    for (const auto& c : cases) EXPECT_EQ(Gps100Name(c.in, 6, c.nameLength), c.out) << c.in;
}

TEST(Gps100Packets, RoutePacketHasChecksumNumberCountAndPackedPoints) {
    // Byte 0 is the checksum, byte 1 the route number as a character and byte 2 the number of
    // points, then come six packed bytes per point: 3 + 2 × 6 = 15. Each point is its name padded
    // to five, its ident padded to two, then its category, e.g. "Frankfurt" with no ident becomes
    // "FRANK  A".
    const auto p = BuildGps100Route(3, {{"AB1", "ED", 'U'}, {"Frankfurt", "", 'A'}}, 5);
    ASSERT_EQ(p.size(), 15u);
    EXPECT_EQ(p[1], '3');
    EXPECT_EQ(p[2], 2);
    int number = 0;
    std::vector<std::string> points;
    ASSERT_TRUE(ParseGps100Route(p, number, points));
    EXPECT_EQ(number, 3);
    EXPECT_EQ(points, (std::vector<std::string> {"AB1  EDU", "FRANK  A"}));
    // Five groups of four bytes, whose sequence bytes run from 11 to 15.
    const auto line = Gps100Expand(p, kGps100RouteBase);
    EXPECT_EQ(line.size(), 20u);
    EXPECT_EQ(line[0], 11);
    EXPECT_EQ(line[16], 15);
}

TEST(Gps100Packets, ReceivedPacketsAreBoundedAndResynchronised) {
    Gps100Waypoint w;
    w.ident = "EDFE";
    w.category = 'A';
    w.lat = 49.96;
    w.lon = 8.64;
    w.elevationM = 111.0f;
    // Starts from one well-formed packet; each damaged variant below tests one way the parser must
    // recover.
    const auto good = BuildGps100Packet(GE100_WRITERTE, EncodeGps100Waypoint(w));
    auto unframed = good;
    unframed.back() = 0x00;  // trailer lost
    std::vector<uint8_t> stream = {0x00, 0x13};  // noise before a packet
    stream.insert(stream.end(), good.begin(), good.end());
    auto corrupt = good;
    // Flipping one data bit leaves the frame intact but breaks the checksum, so the packet is
    // delivered and marked unsound.
    corrupt[10] ^= 0x40;
    stream.insert(stream.end(), corrupt.begin(), corrupt.end());
    // An acknowledgement holds two bytes whatever its size says, and its
    // checksum is taken as it comes.
    const std::vector<uint8_t> ack = {0xAA, 8, 0, 1, 2, 0x77, 0xAA, 0xAC};
    stream.insert(stream.end(), ack.begin(), ack.end());

    Gps100Parser parser;
    std::vector<std::pair<Gps100Parser::Item, CGarminEvent>> out;
    // A packet whose trailer is not where its size puts it is a line error
    // as soon as its last byte is there, not a wait for more.
    parser.Feed(unframed.data(), unframed.size(), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, Gps100Parser::Item::LineError);
    parser.Reset();
    out.clear();
    // Feeding one byte at a time puts every frame boundary between calls, and the noise before the
    // good packet yields no item.
    for (uint8_t b : stream) parser.Feed(&b, 1, out);
    ASSERT_EQ(out.size(), 3u);
    ASSERT_EQ(out[0].first, Gps100Parser::Item::Packet);
    EXPECT_TRUE(out[0].second.IsSound());
    Gps100Waypoint back;
    ASSERT_TRUE(DecodeGps100Waypoint(out[0].second.m_data, back));
    EXPECT_EQ(back.ident, "EDFE");
    EXPECT_EQ(back.category, 'A');
    EXPECT_NEAR(back.lat, 49.96, 1e-7);
    EXPECT_NEAR(back.lon, 8.64, 1e-7);
    EXPECT_FLOAT_EQ(back.elevationM, 111.0f);
    EXPECT_FALSE(out[1].second.IsSound());
    EXPECT_EQ(out[2].second.m_nId, GE100_ACKN);
    EXPECT_EQ(out[2].second.m_data, (std::vector<uint8_t> {1, 2}));
    EXPECT_TRUE(out[2].second.IsSound());
    // After the acknowledgement, the parser is back between packets.
    EXPECT_FALSE(parser.InPacket());
}

TEST(MagellanSentences, CommandIsFramedWithItsChecksum) {
    // The checksum 28 is the XOR of every character between $ and *, written as two hex digits.
    EXPECT_EQ(MgnLine(MgnContent(MgnCommand("VERSION"))), "$PMGNCMD,VERSION*28\r\n");
}

TEST(MagellanSentences, RouteOfFiveGoesOutAsThreeSentences) {
    // With two names per sentence, five names give three sentences. Each holds the total 3, its
    // own number, kind c and the route as "01", and the last has an empty slot after its name.
    const auto s = MgnRouteSentences(1, {"AAA", "BBB", "CCC", "DDD", "EEE"});
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(MgnContent(s[0]), "PMGNRTE,3,1,c,01,AAA,BBB");
    EXPECT_EQ(MgnContent(s[1]), "PMGNRTE,3,2,c,01,CCC,DDD");
    EXPECT_EQ(MgnContent(s[2]), "PMGNRTE,3,3,c,01,EEE,");
}

TEST(MagellanSentences, WaypointSentenceKeepsItsFieldsApart) {
    MgnWaypointOut w;
    w.lat = 50.5;
    w.lon = -8.25;
    w.altitudeFt = 364;
    w.name = "Bad,Name*X Feld";
    // 50.5 goes out as degrees and minutes, 5030.000 N, and -8.25 as 00815.000 W, with the
    // altitude as four digits in feet. Commas and asterisks in the name turn into underscores, and
    // the name ends at its blank.
    EXPECT_EQ(MgnContent(MgnWaypointSentence(w)), "PMGNWPL,5030.000,N,00815.000,W,0364,F,Bad_Name_X,,h");
}

TEST(MagellanSentences, RouteSentenceTellsNamesFromIcons) {
    CNmeaEvent e;
    // A one-letter field right after a name is that name's icon.
    ASSERT_TRUE(MgnEventFromContent("PMGNRTE,2,1,c,05,AB,a,CD,b,x,EF", e));
    MgnRoute r;
    ReadMgnRoute(e, r);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.kind, 'c');
    EXPECT_EQ(r.ident, "05");
    ASSERT_EQ(r.names.size(), 4u);
    EXPECT_EQ(r.names[0].name, "AB");
    EXPECT_EQ(r.names[0].icon, 'a');
    EXPECT_EQ(r.names[1].name, "CD");
    EXPECT_EQ(r.names[1].icon, 'b');
    // A one-letter field after a name that already has its icon is a name.
    EXPECT_EQ(r.names[2].name, "x");
    EXPECT_EQ(r.names[3].name, "EF");
}

TEST(MagellanSentences, WaypointAndTrackReadersTakeWhatIsThere) {
    CNmeaEvent e;
    // 4807.038 N reads as 48 + 7.038 / 60 = 48.1173, and 1000 M is 1000 / 0.3048 = 3280.84 feet.
    ASSERT_TRUE(MgnEventFromContent("PMGNWPL,4807.038,N,01131.000,E,1000,M,EDDM,Muenchen,a", e));
    MgnWaypoint w;
    ReadMgnWaypoint(e, w);
    EXPECT_TRUE(w.valid);
    EXPECT_NEAR(w.lat, 48.1173, 1e-4);
    EXPECT_NEAR(w.lon, 11.516667, 1e-5);
    EXPECT_EQ(w.altitude, 1000);
    EXPECT_NEAR(MgnAltitudeFeet(*w.altitude, w.unit), 3280.84, 0.01);
    EXPECT_EQ(w.name, "EDDM");

    // An empty latitude makes the point invalid and an empty altitude leaves none; the time 123519
    // is 12:35:19, 45319 seconds.
    ASSERT_TRUE(MgnEventFromContent("PMGNTRK,,N,01131.000,E,,M,123519,A,T1", e));
    MgnTrackPoint t;
    ReadMgnTrack(e, t);
    EXPECT_FALSE(t.valid);
    EXPECT_FALSE(t.altitude.has_value());
    EXPECT_EQ(t.secondsOfDay, 12 * 3600 + 35 * 60 + 19);
    EXPECT_EQ(t.trackName, "T1");

    uint8_t sum = 0;
    ASSERT_TRUE(MgnEventFromContent("PMGNCSM,2A", e));
    EXPECT_TRUE(ReadMgnChecksum(e, sum));
    EXPECT_EQ(sum, 0x2A);
    // A checksum field that is not two hex digits is refused.
    ASSERT_TRUE(MgnEventFromContent("PMGNCSM,42Z", e));
    EXPECT_FALSE(ReadMgnChecksum(e, sum));
}

TEST(OldGpsTypes, OfferOnlyTheExchangesTheirProtocolHas) {
    // Only the Magellan setup offers tracks and none offers waypoint exchanges; a track engine is
    // made only for Magellan.
    for (const auto& setup : {Gps100StandardSetup(), Gps100AviationSetup(), MagellanSetup()}) {
        EXPECT_TRUE(OldGpsOffers(setup, GpsExchange::ReadRoutes));
        EXPECT_TRUE(OldGpsOffers(setup, GpsExchange::WriteRoute));
        EXPECT_EQ(OldGpsOffers(setup, GpsExchange::ReadTracks), setup.magellan);
        EXPECT_FALSE(OldGpsOffers(setup, GpsExchange::ReadWaypoints));
        EXPECT_FALSE(OldGpsOffers(setup, GpsExchange::WriteWaypoints));
        EXPECT_EQ(MakeOldGpsEngine(setup, GpsExchange::ReadTracks, GpsReadMode::All, "", false) != nullptr,
                  setup.magellan);
    }
}

TEST(OldGpsTypes, SetupsFollowTheTypeTable) {
    const auto table = BuildGpsTypeTable();
    // Rows 0, 1 and 4 are old receivers and must carry the same line settings and limits as their
    // setups; rows 2 and 5 are not old receivers, and row 3 is not checked.
    ASSERT_EQ(table.size(), 6u);
    const std::pair<size_t, OldGpsSetup> rows[] = {
        {0, Gps100StandardSetup()}, {1, Gps100AviationSetup()}, {4, MagellanSetup()}};
    for (const auto& [row, want] : rows) {
        ASSERT_TRUE(IsOldGpsType(table[row]));
        const OldGpsSetup got = OldGpsSetupFor(table[row]);
        EXPECT_EQ(got.magellan, want.magellan) << row;
        EXPECT_EQ(got.baudRate, want.baudRate) << row;
        EXPECT_EQ(got.dataBits, want.dataBits) << row;
        EXPECT_FLOAT_EQ(got.stopBits, want.stopBits) << row;
        EXPECT_EQ(got.limits.routeWaypoints, want.limits.routeWaypoints) << row;
        EXPECT_EQ(got.limits.nameLength, want.limits.nameLength) << row;
        EXPECT_EQ(got.limits.categories, want.limits.categories) << row;
    }
    EXPECT_FALSE(IsOldGpsType(table[2]));
    EXPECT_FALSE(IsOldGpsType(table[5]));
}
