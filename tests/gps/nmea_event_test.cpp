/*
 * Checks how single NMEA 0183 sentences become CNmeaEvent objects, how the typed readers take
 * fields from them, and the reverse path of building sentences to send. The parse helper runs one
 * line through an NmeaScanner and checks which item kind it reports. ReadRMC, ReadGLL, ReadGGA,
 * ReadRMB and ReadPGRMZ then fill plain structs from the event. CNmeaAltitude is fed events in
 * order and prefers PGRMZ over GGA once it has taken one. Sending goes through a CNmea attached to
 * a MemoryPort, whose Written() text shows the exact bytes put on the line.
 */
#include <gtest/gtest.h>

#include "gps/nmea.h"
#include "gps/nmea_altitude.h"
#include "core/units.h"
#include "nmea_fixtures.h"
#include "platform/memory_port.h"

namespace {

// The one sentence of `text`, read through the scanner.
CNmeaEvent parse(const std::string& text, NmeaItem expected = NmeaItem::Sentence) {
    NmeaScanner scanner;
    CNmeaEvent ev;
    NmeaItem item = NmeaItem::None;
    // The CR LF ends the line so the scanner can report the sentence in this one Scan call.
    const std::string line = text + "\r\n";
    scanner.Scan(reinterpret_cast<const uint8_t*>(line.data()), line.size(), item, ev);
    EXPECT_EQ(item, expected) << text;
    return ev;
}

TEST(NmeaReaders, RmcOfTheTextbookSentence) {
    const auto ev = parse("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
    EXPECT_EQ(ev.m_nKind, NMEA_STANDARD);
    EXPECT_EQ(ev.Talker(), "GP");
    EXPECT_TRUE(ev.Is("RMC"));
    NmeaRmc r;
    ReadRMC(ev, r);
    EXPECT_EQ(r.nHour, 12);
    EXPECT_EQ(r.nMinute, 35);
    EXPECT_DOUBLE_EQ(r.dSeconds, 19);
    EXPECT_EQ(r.cStatus, 'A');
    // Positions are degrees and decimal minutes: 4807.038 is 48 + 7.038 / 60 = 48.1173, and
    // 01131.000 is 11 + 31 / 60 ≈ 11.516667.
    EXPECT_NEAR(r.dLatitude, 48.1173, 1e-9);
    EXPECT_NEAR(r.dLongitude, 11.516667, 1e-6);
    EXPECT_DOUBLE_EQ(r.dSpeed, 22.4);
    EXPECT_DOUBLE_EQ(r.dCourse, 84.4);
    EXPECT_EQ(r.nDay, 23);
    EXPECT_EQ(r.nMonth, 3);
    EXPECT_EQ(r.nYear, 94);
    // Variation 003.1 with W is read as negative, -3.1.
    EXPECT_DOUBLE_EQ(r.dVariation, -3.1);
    EXPECT_TRUE(r.bPositionValid && r.bSpeedCoursePresent && r.bDatePresent && r.bVariationPresent);
}

TEST(NmeaReaders, EmptyLatitudeLeavesThePositionInvalidAndTheLaterFieldsInPlace) {
    NmeaRmc r;
    ReadRMC(parse(sentence("GPRMC,123519,A,,N,01131.000,E,022.4,084.4,230394,,")), r);
    EXPECT_EQ(r.dLatitude, 0);
    EXPECT_FALSE(r.bPositionValid);
    // The empty latitude field still counts as a field, so longitude, speed and date keep their
    // places.
    EXPECT_NEAR(r.dLongitude, 11.516667, 1e-6);
    EXPECT_DOUBLE_EQ(r.dSpeed, 22.4);
    EXPECT_EQ(r.nDay, 23);
    EXPECT_FALSE(r.bVariationPresent);
}

TEST(NmeaReaders, SouthAndWestAreNegative) {
    NmeaGll g;
    ReadGLL(parse(sentence("GPGLL,4916.45,S,12311.12,W,225444,A")), g);
    EXPECT_NEAR(g.dLatitude, -(49 + 16.45 / 60), 1e-9);
    EXPECT_NEAR(g.dLongitude, -(123 + 11.12 / 60), 1e-9);
    EXPECT_EQ(g.nHour, 22);
    EXPECT_EQ(g.cStatus, 'A');
    EXPECT_TRUE(g.bPositionValid && g.bTimePresent);
}

TEST(NmeaReaders, PgrmzRmbAndGga) {
    const auto z = parse("$PGRMZ,93,f,3*21");
    EXPECT_EQ(z.m_nKind, NMEA_PROPRIETARY);
    EXPECT_TRUE(z.Is("GRM"));
    // ProprietaryType gives the three characters after the maker code GRM, comma included: 'Z',
    // ',' and '9'.
    EXPECT_EQ(z.ProprietaryType(), "Z,9");
    NmeaPgrmz p;
    ReadPGRMZ(z, p);
    EXPECT_EQ(p.nAltitude, 93);
    EXPECT_EQ(p.cUnit, 'f');
    EXPECT_EQ(p.nFix, 3);

    NmeaRmb b;
    ReadRMB(parse(sentence("GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V")), b);
    EXPECT_EQ(b.cStatus, 'A');
    EXPECT_DOUBLE_EQ(b.dCrossTrack, 0.66);
    EXPECT_EQ(b.cSteer, 'L');
    EXPECT_STREQ(b.szOrigin, "003");
    EXPECT_STREQ(b.szDestination, "004");
    EXPECT_NEAR(b.dLongitude, -(123 + 9.57 / 60), 1e-9);
    EXPECT_TRUE(b.bDestinationValid && b.bRangeBearingPresent);
    EXPECT_EQ(b.cArrival, 'V');

    NmeaGga g;
    ReadGGA(parse(sentence("GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")), g);
    EXPECT_TRUE(g.bAltitudePresent && g.bPositionValid);
    EXPECT_DOUBLE_EQ(g.dAltitude, 545.4);
    EXPECT_EQ(g.nSatellites, 8);
    ReadGGA(parse(sentence("GPGGA,123519,4807.038,N,01131.000,E,0,00,,545.4,M,,M,,")), g);
    // Quality field 0 clears both flags even though the altitude text 545.4 is present.
    EXPECT_FALSE(g.bAltitudePresent || g.bPositionValid);  // quality 0: no fix
}

TEST(NmeaReaders, ChecksumDigitsMustBeUpperCase) {
    // 6A in lower case is no longer the checksum; digits that are decimal
    // read the same in any case.
    parse("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a", NmeaItem::ChecksumError);
    parse("$PGRMZ,93,f,3*21", NmeaItem::Sentence);
}

TEST(NmeaAltitude, PgrmzWinsOverGgaAndMetresBecomeFeet) {
    CNmeaAltitude alt;
    EXPECT_FALSE(alt.Has());
    alt.Take(parse(sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,100.0,M,46.9,M,,")));
    ASSERT_TRUE(alt.Has());
    // 100 m divided by 0.3048 is about 328.08 ft.
    EXPECT_NEAR(alt.In(DIM_FEET), 328.08, 0.01);
    EXPECT_TRUE(alt.Take(parse("$PGRMZ,93,f,3*21")));
    EXPECT_DOUBLE_EQ(alt.In(DIM_FEET), 93);
    // Once a PGRMZ has been taken, a later GGA is ignored and Take returns false.
    EXPECT_FALSE(alt.Take(parse(sentence("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,200.0,M,46.9,M,,"))));
    EXPECT_DOUBLE_EQ(alt.In(DIM_FEET), 93);
    alt.Take(parse(sentence("PGRMZ,300,m,3")));
    // PGRMZ in metres: 300 / 0.3048 ≈ 984.25 ft, while In(DIM_METER) gives the 300 back.
    EXPECT_NEAR(alt.In(DIM_FEET), 984.25, 0.01);
    EXPECT_DOUBLE_EQ(alt.In(DIM_METER), 300);
}

TEST(NmeaSend, ProprietarySentenceWithChecksumAndLineEnd) {
    CNmea nmea;
    auto port = std::make_unique<MemoryPort>();
    MemoryPort* p = port.get();
    ASSERT_TRUE(nmea.Attach(std::move(port), 0, 0));
    EXPECT_EQ(nmea.Send(CNmeaEvent(NMEA_PROPRIETARY, "MGN", "CMD", "VERSION"), nullptr), 1);
    // Send adds '$', the P of a proprietary sentence, '*' with the checksum and CR LF, and returns
    // 1 on success.
    EXPECT_EQ(p->Written(), "$PMGNCMD,VERSION*28\r\n");

    CNmeaEvent received = parse("$PGRMZ,93,f,3*21");
    EXPECT_EQ(nmea.SendChecksumReply(received), 1);
    // The first sentence written is 21 characters long, so substr(21) leaves the reply, which
    // echoes the received checksum 21 in a PMGNCSM sentence.
    EXPECT_EQ(p->Written().substr(21), sentence("PMGNCSM,21") + "\r\n");
}

TEST(NmeaSend, FieldBuilders) {
    CNmeaEvent ev(NMEA_PROPRIETARY, "MGN", "WPL");
    ev.AddLatitude(48.1173);        // 48 7' 2.28" -> 2"
    ev.AddLongitude(-11.516667);    // 11 31' 0.0012"
    ev.AddAltitude(545, 'M');
    ev.AddName("Müller Feld");
    ev.AddInteger(-3);
    ev.AddCharacter('a');
    // Latitude is rounded to whole seconds before being written as minutes, so 7' 2" becomes
    // 07.033; a negative longitude gives W, the altitude is padded to four digits, and the name
    // stops at its blank with ü folded to u.
    EXPECT_EQ(std::string(ev.Body()), "WPL,4807.033,N,01131.000,W,0545,M,Muller,-3,a");
    CNmeaEvent names(NMEA_PROPRIETARY, "MGN", "X");
    names.AddName("Straße+Öhringen");
    names.AddName("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij");
    // 'ß' becomes S and the name stops at '+'; a long name is cut to 31 characters.
    EXPECT_EQ(std::string(names.Body()), "X,StraSe,ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
}

TEST(NmeaSend, BodyStopsAt255Characters) {
    CNmeaEvent ev(NMEA_PROPRIETARY, "MGN", std::string(300, 'x'));
    // The body is capped at 255 characters already at construction, and text added later leaves
    // the size at 255.
    EXPECT_EQ(ev.Body().size(), 255u);
    ev.AddText("more");
    EXPECT_EQ(ev.Body().size(), 255u);
}

}  // namespace
