// The track point record, the track document and the ".trk" file of both
// versions.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "core/archive.h"
#include "core/units.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "support/temp_dir.h"
#include "tracks/track_doc.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian 16-bit value, as the header and the records store it.
void put16(Bytes& b, int v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
// Little-endian 32-bit value; the unsigned cast keeps a negative value such as -30000 as its two's
// complement bytes.
void put32(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

// 20 bytes: the version text zero-padded to 14 bytes, then the distance, altitude and speed units.
Bytes header(const char* text, int distance, int altitude, int speed) {
    Bytes b(14, 0);
    std::memcpy(b.data(), text, std::strlen(text));
    put16(b, distance);
    put16(b, altitude);
    put16(b, speed);
    return b;
}

// Position bytes are degrees, minutes, seconds and a hemisphere byte, so the defaults are
// 48°30'59" N and 9°03'20" E.
struct Fields {
    unsigned char lat[4] = {48, 30, 59, 0};
    unsigned char lon[4] = {9, 3, 20, 0};
    int32_t altitude = 1500;
    int32_t speed = 95;
    int32_t distance = 0;
    unsigned char time[3] = {12, 0, 0};
    unsigned char flags = 0;
};

// A 30-byte version 2 record: position 4+4, three 32-bit values, 3 time bytes and a pad, then
// reserved bytes with the flags at offset 28.
void appendV2(Bytes& b, const Fields& f) {
    b.insert(b.end(), f.lat, f.lat + 4);
    b.insert(b.end(), f.lon, f.lon + 4);
    put32(b, f.altitude);
    put32(b, f.speed);
    put32(b, f.distance);
    b.insert(b.end(), f.time, f.time + 3);
    b.push_back(0);
    // Reserved bytes as a receiver might leave them: kept as they are.
    put16(b, 1000);
    b.push_back(255);
    b.push_back(7);
    b.push_back(f.flags);
    b.push_back(9);
}

// A 16-byte version 1 record: position, 16-bit altitude and speed, time and a pad, with no
// distance and no flags.
void appendV1(Bytes& b, const Fields& f) {
    b.insert(b.end(), f.lat, f.lat + 4);
    b.insert(b.end(), f.lon, f.lon + 4);
    put16(b, f.altitude);
    put16(b, f.speed);
    b.insert(b.end(), f.time, f.time + 3);
    b.push_back(0);
}

class TrackFile : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramDir(dir.path());
        // Binds the track to the scripted prompt, so questions such as the conversion offer take
        // queued answers.
        track.SetPrompt(prompt);
    }
    TempDir dir;
    ScriptedPrompt prompt;
    CTrackDoc track;
};

}  // namespace

TEST(TrackPoint, FieldsTruncateAndMarkAbsence) {
    CTrackPoint p;
    EXPECT_FALSE(p.GetPosition());
    EXPECT_FALSE(p.GetAltitude());
    EXPECT_FALSE(p.GetSpeed());
    EXPECT_FALSE(p.GetDistance());
    // A fresh point already holds the reserved defaults 1000 at bytes 24–25 and 255 at 26, the
    // values appendV2 writes.
    EXPECT_EQ(p.Bytes()[24] | p.Bytes()[25] << 8, 1000);
    EXPECT_EQ(p.Bytes()[26], 255);

    // 48° 30' 59.9" N is stored truncated as 48, 30, 59.
    p.SetPosition(48 + 30 / 60.0 + 59.9 / 3600.0, -(9 + 3 / 60.0 + 20.5 / 3600.0));
    EXPECT_EQ(p.Bytes()[0], 48);
    EXPECT_EQ(p.Bytes()[1], 30);
    EXPECT_EQ(p.Bytes()[2], 59);
    EXPECT_EQ(p.Bytes()[3], 0);
    // Byte 3 is the latitude hemisphere (0 for north) and byte 7 the longitude one (1 for the
    // negative longitude here).
    EXPECT_EQ(p.Bytes()[7], 1);
    ASSERT_TRUE(p.GetPosition());
    // 48 + 30/60 + 59/3600 = 48.516389, so the 0.9 s are lost.
    EXPECT_NEAR(p.GetPosition()->m_dLat, 48.516388, 1e-6);
    EXPECT_NEAR(p.GetPosition()->m_dLon, -9.055555, 1e-6);
    p.SetPosition(0, 0, false);
    // An invalid position is marked by 200 in the degree byte.
    EXPECT_EQ(p.Bytes()[0], 200);
    EXPECT_FALSE(p.GetPosition());
    // A position no point can have is not wrapped into the bytes.
    p.SetPosition(250.0, 10.0);
    EXPECT_FALSE(p.GetPosition());

    p.SetSpeed(123.9);
    // Speed is truncated, not rounded.
    EXPECT_EQ(*p.GetSpeed(), 123);
    p.SetTime(23, 59, 59.99);
    // 59.99 s is truncated as well: 23·3600 + 59·60 + 59 = 86399.
    EXPECT_EQ(p.SecondsOfDay(), 86399);
    p.SetTimeFromSeconds(1172750400 + 3723);  // 1 March 2007 13:02:03 UTC
    EXPECT_EQ(p.Hour(), 13);
    EXPECT_EQ(p.Minute(), 2);
    EXPECT_EQ(p.Second(), 3);
    p.SetSegmentStart(true);
    EXPECT_TRUE(p.IsSegmentStart());
    p.SetSegmentStart(false);
    EXPECT_FALSE(p.IsSegmentStart());
}

TEST_F(TrackFile, Version2ReadsAndSavesByteForByte) {
    Bytes file = header("Track 2.0", DIM_METER, DIM_FEET, DIM_KT);
    Fields f;
    appendV2(file, f);
    // -30000 marks a missing altitude, 200 a missing position, and flag 1 a segment start.
    f.altitude = -30000;
    f.flags = 1;
    f.lat[0] = 200;
    appendV2(file, f);
    f = Fields{};
    f.time[0] = 13;
    appendV2(file, f);
    const Bytes whole = file;
    file.insert(file.end(), {1, 2, 3, 4, 5});  // a partial record is ignored
    const std::string path = dir.file("flight.trk");
    writeFileBytes(path, file);

    ASSERT_TRUE(track.OnOpenDocument(path));
    EXPECT_EQ(track.PointCount(), 3);
    EXPECT_FALSE(track.IsModified());
    CTrackPoint p;
    ASSERT_TRUE(track.GetPoint(1, p));
    EXPECT_FALSE(p.GetAltitude());
    EXPECT_FALSE(p.GetPosition());
    EXPECT_TRUE(p.IsSegmentStart());
    EXPECT_FALSE(track.GetPoint(3, p));
    EXPECT_FALSE(track.GetPoint(-1, p));

    const std::string copy = dir.file("copy.trk");
    ASSERT_TRUE(track.OnSaveDocument(copy));
    // The copy equals the input without the partial record, reserved bytes included.
    EXPECT_EQ(readFileBytes(copy), whole);
}

TEST_F(TrackFile, CountFollowsFromTheLength) {
    Bytes file = header("Track 2.0", DIM_METER, DIM_FEET, DIM_KT);
    for (int i = 0; i < 7; ++i) appendV2(file, Fields{});
    // A 20-byte header plus seven 30-byte records is 230 bytes.
    ASSERT_EQ(file.size(), 20u + 30u * 7u);
    writeFileBytes(dir.file("seven.trk"), file);
    ASSERT_TRUE(track.OnOpenDocument(dir.file("seven.trk")));
    EXPECT_EQ(track.PointCount(), 7);
}

TEST_F(TrackFile, Version1IsConvertedAndSavedAtOnce) {
    Bytes file = header("Track 1.0", DIM_NM, DIM_FEET, DIM_KT);
    Fields a;
    // Point a lies at 48° N, 9° E; b is one arc minute north of it and c two.
    a.lat[0] = 48; a.lat[1] = 0; a.lat[2] = 0;
    a.lon[0] = 9; a.lon[1] = 0; a.lon[2] = 0;
    a.altitude = 2500;
    // The version 1 speed of 1234 must read back as 123, so the old value is divided by ten and
    // truncated.
    a.speed = 1234;
    appendV1(file, a);
    Fields b = a;
    b.lat[1] = 1;  // one minute of arc north: 1 NM
    b.speed = -30000;
    b.altitude = -30000;
    appendV1(file, b);
    Fields c = b;
    c.lat[1] = 2;
    appendV1(file, c);
    const std::string path = dir.file("old.trk");
    writeFileBytes(path, file);

    // The save signal returns true, so the converted track is written at once; the queued Yes
    // accepts the conversion offer.
    track.SetSaveSignal([] { return true; });
    prompt.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(track.OnOpenDocument(path));
    EXPECT_TRUE(prompt.WasShown(FormatStr(1765, "old.trk")));
    ASSERT_EQ(track.PointCount(), 3);
    // The old NM distance unit becomes metres, and distances are derived from the positions: one
    // arc minute is 1852 m and two are 3704 m.
    EXPECT_EQ(track.DistanceUnit(), DIM_METER);
    CTrackPoint p;
    track.GetPoint(0, p);
    EXPECT_EQ(*p.GetSpeed(), 123);
    EXPECT_EQ(*p.GetAltitude(), 2500);
    EXPECT_EQ(*p.GetDistance(), 0);
    // The converted record gets the reserved default 255.
    EXPECT_EQ(p.Bytes()[26], 255);
    track.GetPoint(1, p);
    EXPECT_FALSE(p.GetSpeed());
    EXPECT_FALSE(p.GetAltitude());
    EXPECT_NEAR(*p.GetDistance(), 1852, 1);
    track.GetPoint(2, p);
    EXPECT_NEAR(*p.GetDistance(), 3704, 1);

    // Written back at once in version 2, with the beep the settings ask for.
    EXPECT_FALSE(track.IsModified());
    EXPECT_FALSE(track.IsConverted());
    EXPECT_EQ(prompt.Beeps(), 1);
    const Bytes saved = readFileBytes(path);
    ASSERT_EQ(saved.size(), 20u + 3u * 30u);
    // The header text is zero-padded, so reading it as a C string stops after "Track 2.0".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data())), "Track 2.0");
}

TEST_F(TrackFile, RefusedFilesLeaveTheTrackEmptyAndTheFileAlone) {
    struct Case {
        const char* name;
        Bytes bytes;
        Answer answer;
        std::string message;
    };
    Bytes old = header("Track 1.0", DIM_METER, DIM_FEET, DIM_KT);
    appendV1(old, Fields{});
    Bytes other = header("Route 2.0", DIM_METER, DIM_FEET, DIM_KT);
    appendV2(other, Fields{});
    Bytes truncated = header("Track 2.0", 3, 1, 11);
    truncated.resize(12);
    // A declined conversion and a non-track header share message 1754; a file shorter than its
    // header gets message 61700 with its name.
    const std::vector<Case> cases = {
        {"declined.trk", old, Answer::No, LoadStr(1754)},
        {"other.trk", other, Answer::Yes, LoadStr(1754)},
        {"short.trk", truncated, Answer::Yes, FormatStr(61700, "short.trk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A track with points before: none of them may stay.
        track.AppendPoint(CTrackPoint());
        prompt.Clear();
        prompt.QueueAnswer(c.answer);
        const std::string path = dir.file(c.name);
        writeFileBytes(path, c.bytes);
        EXPECT_FALSE(track.OnOpenDocument(path));
        EXPECT_EQ(track.PointCount(), 0);
        EXPECT_TRUE(track.GetPathName().empty());
        EXPECT_TRUE(prompt.WasShown(c.message)) << ::testing::PrintToString(prompt.Texts());
        // The refused file is left exactly as it was.
        EXPECT_EQ(readFileBytes(path), c.bytes);
    }
}

TEST_F(TrackFile, AMillionPointsAreAllSavedEvenWhileFewAreVisible) {
    constexpr int kPoints = 1000000;
    track.Reserve(kPoints);
    CTrackPoint p;
    for (int i = 0; i < kPoints; ++i) {
        p.SetPosition(47.0 + i * 1e-6, 8.0 + i * 1e-6);
        p.SetAltitude(i % 10000);
        p.SetTimeFromSeconds(i);
        track.AppendPoint(p);
    }
    // PointCount then reports only 10, but the save still writes every record: 20 + 30 × 1,000,000
    // bytes.
    track.SetVisibleCount(10);
    EXPECT_EQ(track.PointCount(), 10);
    const std::string path = dir.file("long.trk");
    ASSERT_TRUE(track.OnSaveDocument(path));
    EXPECT_EQ(readFileBytes(path).size(), 20u + 30u * kPoints);

    CTrackDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    ASSERT_EQ(again.PointCount(), kPoints);
    CTrackPoint last;
    again.GetPoint(kPoints - 1, last);
    // 999999 % 10000 = 9999, so the last record comes back with its own altitude.
    EXPECT_EQ(*last.GetAltitude(), (kPoints - 1) % 10000);
}

TEST_F(TrackFile, FailedSaveKeepsThePreviousFile) {
    track.AppendPoint(CTrackPoint());
    const std::string path = dir.file("keep.trk");
    ASSERT_TRUE(track.OnSaveDocument(path));
    const Bytes before = readFileBytes(path);
    track.AppendPoint(CTrackPoint());
    // Set before the failing save, so the test can check that the flag survives it.
    track.SetModifiedFlag(true);
    // ENOSPC makes the atomic replace fail; the old file must stay, and an error must be shown.
    AtomicFile::InjectFailure(ENOSPC);
    EXPECT_FALSE(track.OnSaveDocument(path));
    AtomicFile::InjectFailure(0);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_TRUE(track.IsModified());
    ASSERT_FALSE(prompt.Shown().empty());
    EXPECT_EQ(prompt.Shown().back().kind, MessageKind::Error);
}

TEST_F(TrackFile, AltitudesInMetresTakeTheTrackUnit) {
    // The default altitude unit is feet: 304.8 m is 1000 ft, and -12 m is -39.37 ft, giving -39.
    EXPECT_EQ(track.ToTrackAltitude(304.8, DIM_METER), 1000);
    EXPECT_EQ(track.ToTrackAltitude(-12.0, DIM_METER), -39);
    // With metres as the altitude unit, 1000 ft is 304.8 m and comes out as 305, so values are
    // rounded to the nearest whole number.
    track.SetUnits(DIM_METER, DIM_KMH, DIM_METER);
    EXPECT_EQ(track.ToTrackAltitude(1000.0, DIM_FEET), 305);
    EXPECT_EQ(track.ToTrackAltitude(512.4, DIM_METER), 512);
}

TEST_F(TrackFile, NamesPointsAndTimeWindows) {
    track.SetNameFromDate(1172750400);  // 1 March 2007 12:00 UTC
    EXPECT_EQ(track.GetTitle(), "20070301");
    // The path is the program directory plus the title and ".trk".
    EXPECT_EQ(track.GetPathName(), programDir() + "20070301.trk");

    // Two points at one position become the second; no position goes.
    CTrackPoint a, b, none;
    a.SetPosition(50.0, 8.0);
    a.SetAltitude(1);
    b.SetPosition(50.0, 8.0);
    b.SetAltitude(2);
    CTrackPoint c;
    c.SetPosition(50.1, 8.0);
    for (const CTrackPoint& p : {a, b, none, c}) track.AppendPoint(p);
    track.RemoveInvalidPoints();
    ASSERT_EQ(track.PointCount(), 2);
    CTrackPoint first;
    track.GetPoint(0, first);
    EXPECT_EQ(*first.GetAltitude(), 2);

    // 23:50, 23:55, 00:02, 00:05: the last 10 minutes start at 23:55.
    track.DeleteContents();
    for (const auto& t : {std::array<int, 2>{23, 50}, {23, 55}, {0, 2}, {0, 5}}) {
        CTrackPoint p;
        p.SetTime(t[0], t[1], 0);
        track.AppendPoint(p);
    }
    // The result is the last point earlier than the window start. For 5 minutes the start is
    // 00:00, giving 23:55 at index 1. For 10 minutes it is 23:55, which is not earlier, giving
    // 23:50 at index 0. For 2 minutes it is 00:03, giving 00:02 at index 2.
    EXPECT_EQ(track.StartIndexOfLastMinutes(5), 1);
    EXPECT_EQ(track.StartIndexOfLastMinutes(10), 0);
    EXPECT_EQ(track.StartIndexOfLastMinutes(2), 2);
}
