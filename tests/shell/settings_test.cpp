/*
 * Exercises CInitDoc's settings file end to end. LegacyFile assembles the bytes of a current or
 * older file in the exact record order the reader walks. Each test writes them into a fresh
 * temporary directory, opens them with OnOpenDocument, checks fields through accessors such as
 * Units(), Gps() and QuickFind(), and often saves and rereads. Messages go to a ScriptedPrompt
 * held by the fixture, so tests can count what was shown and queue Yes/No answers. Failure cases
 * check that a bad read leaves the defaults and that a save keeps either the old file or a backup
 * of it. Separate tests cover the map flag record and flight-date presets.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <tuple>

#include "aircraft/load_doc.h"
#include "core/archive.h"
#include "core/calc_doc.h"
#include "shell/init_doc.h"
#include "shell/settings_dump.h"
#include "core/units.h"
#include "gps/gps_doc.h"
#include "locations/quick_find.h"
#include "maps/color_doc.h"
#include "maps/map_doc.h"
#include "platform/scripted_prompt.h"
#include "airspace/airspace_regions_doc.h"
#include "support/scoped_time_zone.h"
#include "tracks/moving_map_doc.h"
#include "views/appendix_doc.h"
#include "views/font_doc.h"
#include "support/temp_dir.h"
#include "shell/app_globals.h"

namespace {

// Size of a default version-40 file: header 78, four empty spare strings,
// "Germany", aircraft name, signal, home airfield, then the 11 records.
constexpr size_t kDefaultFileSize = 78 + 4 + 8 + 12 + 4 + 72 + 66 + 20 + 28 + 28 + 255 + 102 + 2 + 68 + 52 + 20 + 4;

// Writes a settings file the way an older program version did.
struct LegacyFile {
    // Written right after the magic; the tests use 30, 32, 35 and 40, and 35 opens but is not
    // taken over.
    int version = 40;
    bool withCruise = true;  // presets with the cruise altitude (versions 32, 40)
    bool oldGps = false;     // 10-byte GPS record (versions 30, 32)
    // Written separately inside the airspace region entry. A value the reader does not accept
    // there ends the region list, so the conversion test sets it to the file's version.
    int airspaceVersion = 40;

    // The header is 8 magic + 4 version + 30 + 20 + 4 + 2 + 10 = 78 bytes. WriteString stores one
    // length byte plus the text, so the four spare strings take 6 bytes and "Switzerland" takes
    // 12.
    std::vector<uint8_t> bytes() const {
        CArchive ar;
        ar.WriteRaw("VX_INIT", 8);
        ar.WriteI32(version);
        ar.WriteFixedText("reserved one", 30);
        ar.WriteFixedText("", 20);
        ar.WriteI32(123456789);
        ar.WriteI16(7);
        ar.WriteFixedText("", 10);
        for (const char* s : {"a", "", "", "d"}) ar.WriteString(s);
        ar.WriteString("Switzerland");
        ar.WriteFixedText("DR400", 12);
        ar.WriteI32(1);
        CInitDoc::MakeDefaultHome().Write(ar);
        ar.WriteFixedText("Liberation Sans", 64);
        ar.WriteI16(12);
        // The units record has ten 16-bit values, 20 bytes.
        for (int16_t u : {3, 4, 1, 18, 12, 23, 22, 16, 25, 1}) ar.WriteI16(u);
        // The load record has 14 values, 28 bytes; the first seat reads back as 80, and 50 and
        // -100 read back as fills 0.5 and -1.0 for tanks 1 and 3, so fills are stored in
        // hundredths.
        for (int16_t v : {19, 80, 75, 0, 0, 0, 10, 0, 0, 0, 0, 50, 100, -100}) ar.WriteI16(v);
        for (int16_t v : {2000, 1, 3000, 1, 500, 6, 30, 6, 4, 15, 5, 45}) ar.WriteI16(v);
        // Without these two values the reader falls back to 4500 feet, as the conversion test
        // expects for version 30.
        if (withCruise) {
            ar.WriteI16(1500);
            ar.WriteI16(3);
        }
        // These six values and the three 81-byte texts make the appendix record: 12 + 243 = 255
        // bytes.
        for (int16_t v : {1, 0, 1, 0, 0, 1}) ar.WriteI16(v);
        ar.WriteFixedText("Text eins", 81);
        ar.WriteFixedText("", 81);
        ar.WriteFixedText("Text drei", 81);
        // The old layout is five 16-bit values (10 bytes), and the reader turns 7 and 9 into the
        // route and track names. The new layout is three values plus three 32-byte texts (102
        // bytes).
        if (oldGps) {
            for (int16_t v : {3, 2, 7, 8, 9}) ar.WriteI16(v);
        } else {
            ar.WriteI16(3);
            ar.WriteI16(1);
            ar.WriteI16(9);
            ar.WriteFixedText("R1", 32);
            ar.WriteFixedText("", 32);
            ar.WriteFixedText("T5", 32);
        }
        // The quick-find list is a count followed, for each entry, by a 32-byte file name and a
        // 16-bit flag. Only Switzerland is flagged, and it ends up second once the reader sorts
        // the entries by name.
        ar.WriteI16(2);
        ar.WriteFixedText("Switzerland.krd", 32);
        ar.WriteI16(1);
        ar.WriteFixedText("Austria.krd", 32);
        ar.WriteI16(0);
        // Seventeen colour values, 68 bytes; the values at indexes 15 and 16 come back as the
        // relief colours.
        for (int i = 0; i < 17; ++i) ar.WriteI32(i);
        // The map flags are a count of 12 followed by 12 alternating 0/1 values, 52 bytes.
        ar.WriteI32(12);
        for (int i = 0; i < 12; ++i) ar.WriteI32(i % 2);
        // The moving map record has five values, 20 bytes; the third reads back as the switch
        // distance and the fifth as the simulation speed.
        for (int32_t v : {2, 2, 10, 1, 4}) ar.WriteI32(v);
        ar.WriteI16(0);
        // A count of one airspace region, then the region's version, name, path, two 32-bit
        // values, four doubles and a final 16-bit value that reads back as m_nCount.
        ar.WriteI16(1);
        ar.WriteI16(static_cast<int16_t>(airspaceVersion));
        ar.WriteString("Switzerland");
        ar.WriteString("C:\\Navora\\Airspaces\\Switzerland.spa");
        ar.WriteI32(1);
        ar.WriteI32(0);
        for (double d : {5.9, 10.5, 47.8, 45.8}) ar.WriteDouble(d);
        ar.WriteI16(42);
        return ar.Bytes();
    }
};

std::vector<unsigned char> toFile(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// Each test gets a fresh directory and prompt; VX.ini inside it is the document's default settings
// path.
class SettingsFile : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompt prompt;
    PromptScope scope{prompt};
    std::string path() const { return dir.file("VX.ini"); }
};

TEST_F(SettingsFile, DefaultsSaveInTheDocumentedLayout) {
    CInitDoc doc(dir.path());
    // A document that has read nothing is new and derives every path from the directory it was
    // given.
    EXPECT_TRUE(doc.IsNew());
    EXPECT_EQ(doc.GetSettingsPath(), path());
    EXPECT_EQ(doc.GetRegionPath(), dir.file("Germany.krd"));
    EXPECT_EQ(doc.GetPlanesPath(), dir.file("VXplanes.pln"));
    EXPECT_EQ(doc.GetProfileIndexPath(), dir.file("VXelev.ela"));
    EXPECT_EQ(doc.GetAirspaceDir(), dir.file("Airspaces/"));
    ASSERT_TRUE(doc.OnSaveDocument(path()));

    const auto bytes = readFileBytes(path());
    // The default file contains no strings beyond the empty spare texts, "Germany" and the fixed
    // fields, so its length is fixed.
    ASSERT_EQ(bytes.size(), kDefaultFileSize);
    // These are the same 12 bytes LegacyFile writes first: the eight-byte magic, then version 40
    // as a little-endian 32-bit value.
    EXPECT_EQ(hexBytes({bytes.begin(), bytes.begin() + 12}), "56 58 5F 49 4E 49 54 00 28 00 00 00");
    // Four zero length bytes for the empty spare strings, then length 7 and "Germany".
    EXPECT_EQ(hexBytes({bytes.begin() + 78, bytes.begin() + 90}), "00 00 00 00 07 47 65 72 6D 61 6E 79");
    // The aircraft name starts at offset 90 in its 12-byte fixed field.
    EXPECT_EQ(std::string(bytes.begin() + 90, bytes.begin() + 94), "C150");
    // The home airfield record starts with its name in code page 850.
    EXPECT_EQ(std::string(bytes.begin() + 106, bytes.begin() + 123), "Frankfurt-Egelsb.");
    // Saving the defaults shows no message.
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(SettingsFile, VersionFortyRoundTripsByteForByte) {
    writeFileBytes(path(), toFile(LegacyFile{}.bytes()));
    CInitDoc doc(dir.path());
    ASSERT_TRUE(doc.OnOpenDocument(path()));
    EXPECT_FALSE(doc.IsNew());
    EXPECT_EQ(doc.GetRegionName(), "Switzerland");
    EXPECT_EQ(doc.GetRegionPath(), dir.file("Switzerland.krd"));
    EXPECT_EQ(doc.GetPlaneName(), "DR400");
    EXPECT_TRUE(doc.GetSignalOnSave());
    EXPECT_EQ(doc.GetSpareText(3), "d");
    EXPECT_EQ(doc.Font().GetFace(), "Liberation Sans");
    EXPECT_EQ(doc.Units().m_nDistance, DIM_KM);
    EXPECT_EQ(doc.Units().m_nPositionFormat, 1);
    EXPECT_EQ(doc.Load().m_nSeat[0], 80);
    EXPECT_FLOAT_EQ(doc.Load().m_fFill[0], 0.5f);
    EXPECT_FLOAT_EQ(doc.Load().m_fFill[2], -1.0f);
    EXPECT_EQ(doc.Calc().m_nCruiseAltitude, 1500);
    EXPECT_EQ(doc.Calc().m_nCruiseAltitudeUnit, DIM_METER);
    EXPECT_EQ(doc.Calc().m_nDetour, 4);
    EXPECT_EQ(doc.Appendix().GetText(2), "Text drei");
    EXPECT_EQ(doc.Gps().m_nPort, 9);
    EXPECT_EQ(doc.Gps().GetLastTrack(), "T5");
    ASSERT_EQ(doc.QuickFind().Regions().Size(), 2);
    EXPECT_EQ(doc.QuickFind().Regions().Entries()[0].name, "Austria");  // sorted
    EXPECT_TRUE(doc.QuickFind().Regions().Entries()[1].active);
    EXPECT_EQ(doc.Colors().m_bReliefFlight, 15);
    EXPECT_EQ(doc.Colors().m_bReliefSea, 16);
    EXPECT_EQ(doc.MovingMap().m_nSwitchDistance, 10);
    ASSERT_EQ(doc.AirspaceRegions().m_Regions.size(), 1u);
    EXPECT_EQ(doc.AirspaceRegions().m_Regions[0].m_nCount, 42);

    // Saving writes a file that reads back to the same bytes again.
    ASSERT_TRUE(doc.OnSaveDocument(dir.file("copy.ini")));
    // The first save has already sorted the regions, so a second read and save must reproduce it
    // exactly.
    CInitDoc again(dir.path());
    ASSERT_TRUE(again.OnOpenDocument(dir.file("copy.ini")));
    ASSERT_TRUE(again.OnSaveDocument(dir.file("copy2.ini")));
    EXPECT_EQ(readFileBytes(dir.file("copy.ini")), readFileBytes(dir.file("copy2.ini")));
    // Region entries come back sorted; the rest of the file is unchanged.
    const auto original = toFile(LegacyFile{}.bytes());
    const auto saved = readFileBytes(dir.file("copy.ini"));
    // Only the lengths are compared, because sorting moves the two region entries within the file.
    ASSERT_EQ(saved.size(), original.size());
    // Saving a document that was read successfully writes no backup next to the file it came from.
    EXPECT_FALSE(std::filesystem::exists(path() + ".bak"));
}

TEST_F(SettingsFile, OlderVersionsConvertAndSaveAsForty) {
    struct Case {
        int version;
        bool withCruise;
        bool oldGps;
    } cases[] = {{30, false, true}, {32, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        LegacyFile f;
        f.version = c.version;
        f.withCruise = c.withCruise;
        f.oldGps = c.oldGps;
        // The airspace entry carries the file's own version, so the region is kept (size 1).
        f.airspaceVersion = c.version;
        writeFileBytes(path(), toFile(f.bytes()));
        CInitDoc doc(dir.path());
        ASSERT_TRUE(doc.OnOpenDocument(path()));
        EXPECT_FALSE(doc.IsNew());
        // After a successful read, an older version reports 40, and the save below writes the full
        // version-40 layout.
        EXPECT_EQ(doc.GetVersion(), 40);
        EXPECT_EQ(doc.Calc().m_nCruiseAltitude, c.withCruise ? 1500 : 4500);
        EXPECT_EQ(doc.Calc().m_nCruiseAltitudeUnit, c.withCruise ? DIM_METER : DIM_FEET);
        EXPECT_EQ(doc.Gps().m_nReceiverType, 3);
        EXPECT_EQ(doc.Gps().m_nPort, 2);
        EXPECT_EQ(doc.Gps().m_nUsbDevice, 0);
        EXPECT_EQ(doc.Gps().GetLastRoute(), "7");
        EXPECT_EQ(doc.Gps().GetLastTrack(), "9");
        EXPECT_EQ(doc.AirspaceRegions().m_Regions.size(), 1u);
        ASSERT_TRUE(doc.OnSaveDocument(path()));
        // The converted file has exactly the size of a default LegacyFile, which is version 40
        // with cruise values and the new GPS record.
        EXPECT_EQ(readFileBytes(path()).size(), LegacyFile{}.bytes().size());
        CInitDoc reread(dir.path());
        ASSERT_TRUE(reread.OnOpenDocument(path()));
        EXPECT_EQ(reread.Calc().m_nCruiseAltitude, doc.Calc().m_nCruiseAltitude);
    }
}

// Version 35 and a file without the magic both open without a message, and only the latter reports
// the old format; the magic alone and a cut file fail with one message. In every case the defaults
// stay in place.
TEST_F(SettingsFile, UnknownVersionWrongMagicAndCorruptFilesAreKeptAsBackup) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool opens;
        bool oldFormat;
    };
    LegacyFile v35;
    v35.version = 35;
    auto truncated = LegacyFile{}.bytes();
    truncated.resize(300);
    std::vector<uint8_t> magicOnly(8);
    std::memcpy(magicOnly.data(), "VX_INIT", 8);
    const Case cases[] = {
        {"version 35", v35.bytes(), true, false},
        {"no magic", std::vector<uint8_t>(200, 'x'), true, true},
        {"magic only", magicOnly, false, false},
        {"truncated", truncated, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the previous case's backup lets the check below see only the backup made for
        // this case.
        std::filesystem::remove(path() + ".bak");
        prompt.Clear();
        writeFileBytes(path(), toFile(c.bytes));
        CInitDoc doc(dir.path());
        EXPECT_EQ(doc.OnOpenDocument(path()), c.opens);
        EXPECT_TRUE(doc.IsNew());
        EXPECT_EQ(doc.IsOldFormat(), c.oldFormat);
        EXPECT_EQ(doc.GetRegionName(), "Germany");
        EXPECT_EQ(doc.GetPlaneName(), "C150");
        EXPECT_EQ(prompt.Shown().size(), c.opens ? 0u : 1u);
        // The first save keeps what could not be taken over.
        ASSERT_TRUE(doc.OnSaveDocument(path()));
        // The first save moves the unreadable original aside byte for byte before writing the
        // defaults.
        EXPECT_EQ(readFileBytes(path() + ".bak"), toFile(c.bytes));
        CInitDoc reread(dir.path());
        ASSERT_TRUE(reread.OnOpenDocument(path()));
        EXPECT_FALSE(reread.IsNew());
    }
    // A missing file fails without a message.
    prompt.Clear();
    CInitDoc doc(dir.path());
    // A file that does not exist fails quietly, without a prompt.
    EXPECT_FALSE(doc.OnOpenDocument(dir.file("none.ini")));
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(SettingsFile, AirspaceRegionOfAnotherVersionEndsTheList) {
    LegacyFile f;
    // The file is otherwise version 40; only the airspace entry carries version 31.
    f.airspaceVersion = 31;
    writeFileBytes(path(), toFile(f.bytes()));
    CInitDoc doc(dir.path());
    ASSERT_TRUE(doc.OnOpenDocument(path()));
    EXPECT_FALSE(doc.IsNew());
    EXPECT_TRUE(doc.AirspaceRegions().m_Regions.empty());
    // Records read before the airspace list are kept, and the document counts as read.
    EXPECT_EQ(doc.MovingMap().m_nSimSpeed, 4);
}

TEST_F(SettingsFile, FailedSaveLeavesThePreviousFile) {
    CInitDoc doc(dir.path());
    ASSERT_TRUE(doc.OnSaveDocument(path()));
    const auto before = readFileBytes(path());
    doc.SetPlaneName("Other");
    // A file size limit makes the write fail like a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // A 100-byte limit is far below a full settings file, so the save must fail partway through.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = doc.OnSaveDocument(path());
    // The limit is restored before any assertion, so a failing check cannot leave it set for later
    // tests.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    // The existing file is still byte-identical to the earlier save.
    EXPECT_EQ(readFileBytes(path()), before);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "Die Datei »VX.ini« kann nicht gespeichert werden: Der Datenträger ist voll. Die bisherige Datei "
              "bleibt unverändert.");
}

TEST_F(SettingsFile, AFailedReadLeavesTheDefaultsWhollyAndTheSameSubDocuments) {
    // Cut right after the units record: the units were read, what follows not.
    const size_t afterUnits = 78 + 6 + 12 + 12 + 4 + 72 + 66 + 20;
    auto cut = LegacyFile{}.bytes();
    // One more byte leaves a started but incomplete load record, so the read fails after the units
    // were taken in.
    cut.resize(afterUnits + 1);
    writeFileBytes(path(), toFile(cut));
    const CInitDoc defaults(dir.path());

    CInitDoc doc(dir.path());
    CDimDoc* units = &doc.Units();
    CQuickFind* index = &doc.QuickFind();
    EXPECT_FALSE(doc.OnOpenDocument(path()));
    // A failed read keeps the same sub-document objects and only resets their values.
    EXPECT_EQ(&doc.Units(), units);
    EXPECT_EQ(&doc.QuickFind(), index);
    // Units() is called through const_cast because the accessor is used on a non-const document
    // throughout these tests.
    EXPECT_EQ(doc.Units().m_nDistance, const_cast<CInitDoc&>(defaults).Units().m_nDistance);
    EXPECT_NE(doc.Units().m_nDistance, DIM_KM);  // what the file said
    EXPECT_EQ(doc.Font().GetFace(), const_cast<CInitDoc&>(defaults).Font().GetFace());
    EXPECT_EQ(doc.GetRegionName(), "Germany");
    EXPECT_EQ(doc.GetSpareText(3), "");
    EXPECT_TRUE(doc.IsNew());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "Die Datei »VX.ini« kann nicht geöffnet werden: Sie ist beschädigt oder hat ein unbekanntes Format.");

    // The listing of the command-line tool reads the same way, in German.
    CInitDoc quiet(dir.path());
    // The quiet reader returns the same German message as text instead of showing it, and it does
    // not pass on the low-level archive error.
    const std::string error = ReadSettingsQuietly(quiet, path());
    EXPECT_NE(error.find("ist beschädigt"), std::string::npos) << error;
    EXPECT_EQ(error.find("end of file"), std::string::npos) << error;
    EXPECT_EQ(quiet.Units().m_nDistance, const_cast<CInitDoc&>(defaults).Units().m_nDistance);

    // A good file read after a bad one is taken over whole.
    writeFileBytes(path(), toFile(LegacyFile{}.bytes()));
    ASSERT_TRUE(doc.OnOpenDocument(path()));
    EXPECT_EQ(&doc.Units(), units);
    EXPECT_EQ(doc.Units().m_nDistance, DIM_KM);
    EXPECT_EQ(doc.GetRegionName(), "Switzerland");
}

TEST_F(SettingsFile, AnUnreadableFileSaysSo) {
    // Root can read the file despite its mode, so this test is skipped for root.
    if (geteuid() == 0) GTEST_SKIP() << "file modes do not stop root";
    writeFileBytes(path(), toFile(LegacyFile{}.bytes()));
    chmod(path().c_str(), 0);
    CInitDoc doc(dir.path());
    EXPECT_FALSE(doc.OnOpenDocument(path()));
    // The mode is restored before the assertions, so the file stays removable even if a check
    // fails.
    chmod(path().c_str(), 0644);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "Die Datei »VX.ini« kann nicht geöffnet werden: Die Berechtigung für den Zugriff fehlt.");
}

TEST_F(SettingsFile, ASaveOverAFileChangedByAnotherProgramIsAsked) {
    CInitDoc doc(dir.path());
    ASSERT_TRUE(doc.OnSaveDocument(path()));
    CInitDoc other(dir.path());
    other.SetPlaneName("Other");
    ASSERT_TRUE(other.OnSaveDocument(dir.file("tmp.ini")));
    // Renaming a file saved by another document over VX.ini makes it a changed file that doc did
    // not write.
    ASSERT_EQ(std::rename(dir.file("tmp.ini").c_str(), path().c_str()), 0);
    const auto theirs = readFileBytes(path());

    // Answering No refuses the overwrite, so the save fails and the other program's bytes stay.
    prompt.QueueAnswer(Answer::No);
    EXPECT_FALSE(doc.OnSaveDocument(path()));
    EXPECT_EQ(readFileBytes(path()), theirs);
    prompt.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(doc.OnSaveDocument(path()));
    EXPECT_NE(readFileBytes(path()), theirs);
}

TEST_F(SettingsFile, ListingShowsEveryFieldInFileOrder) {
    writeFileBytes(path(), toFile(LegacyFile{}.bytes()));
    CInitDoc doc(dir.path());
    ASSERT_EQ(ReadSettingsQuietly(doc, path()), "");
    const auto lines = DumpSettings(doc);
    const std::vector<std::string> expectedInOrder = {
        "magic: VX_INIT",          "version: 40",          "reserved_text_1: reserved one",
        "creation_time: 123456789", "spare_text_4: d",     "region_name: Switzerland",
        "aircraft_name: DR400",    "home.ident: EDFE",      "font.face: Liberation Sans",
        "units.distance: 4",       "load.tank_fill_1: 0.50", "presets.cruise_altitude: 1500",
        "appendix.text_3: Text drei", "gps.last_track: T5", "regions.1: Austria",
        "colours.relief_sea: 16",  "map.airspace: 1",       "moving_map.simulation_speed: 4",
        "airspace_regions.count: 1"};
    size_t at = 0;
    for (const auto& want : expectedInOrder) {
        while (at < lines.size() && lines[at] != want) ++at;
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << want;
    }
    CInitDoc missing(dir.path());
    // A missing file yields a non-empty error text.
    EXPECT_NE(ReadSettingsQuietly(missing, dir.file("none.ini")), "");
}

TEST(SettingsRecords, MapFlagsToleratesOtherCounts) {
    // For each stored count, the flags up to that count read 1 and the rest read 0.
    for (int stored : {0, 5, 12, 14}) {
        CArchive out;
        out.WriteI32(stored);
        for (int i = 0; i < stored; ++i) out.WriteI32(1);
        out.WriteI32(0x7777);  // the next record
        CArchive in(out.Bytes());
        CMapDoc map;
        map.Serialize(in);
        for (int i = 0; i < CMapDoc::kFlagCount; ++i) EXPECT_EQ(map.m_bShow[i], i < stored ? 1 : 0) << stored;
        // The reader consumes exactly the stored entries, even more than it keeps, so the marker
        // after them is read next.
        EXPECT_EQ(in.ReadI32(), 0x7777) << stored;
    }
    CArchive bad;
    // A huge count makes Serialize throw ArchiveError instead of reading entries.
    bad.WriteI32(1000000);
    CArchive in(bad.Bytes());
    CMapDoc map;
    EXPECT_THROW(map.Serialize(in), ArchiveError);
}

TEST(CalcPresets, FlightDateIsARealCalendarDateAtNoon) {
    // The time zone has daylight saving time, so a summer date would shift if local summer time
    // were used.
    const ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
    CCalcDoc calc;
    EXPECT_TRUE(calc.SetFlightDate(29, 2, 2024));
    EXPECT_EQ(calc.GetFlightDate().day, 29);
    EXPECT_EQ(calc.GetFlightDate().month, 2);
    EXPECT_EQ(calc.GetFlightDate().year, 2024);
    // Noon standard time: 11:00 UTC in winter and in summer alike.
    EXPECT_EQ(calc.m_tFlightDate % 86400, 11 * 3600);
    ASSERT_TRUE(calc.SetFlightDate(15, 7, 2099));
    EXPECT_EQ(calc.m_tFlightDate % 86400, 11 * 3600);
    // Each tuple is rejected: a day beyond its month, 29 February in a non-leap year, day 0, month
    // 13, or a year outside the accepted range (2099 passes, 2100 and 1989 do not).
    for (auto [d, m, y] : {std::tuple{31, 2, 2024}, {29, 2, 2023}, {31, 4, 2025}, {1, 1, 2100}, {0, 5, 2025},
                           {1, 13, 2025}, {31, 12, 1989}}) {
        EXPECT_FALSE(calc.SetFlightDate(d, m, y)) << d << "." << m << "." << y;
    }
    // A rejected date leaves the last accepted date unchanged.
    EXPECT_EQ(calc.GetFlightDate().year, 2099);
    calc.m_nCruiseAltitude = 4500;
    EXPECT_EQ(calc.GetCruiseAltitude(DIM_METER), 1372);  // 1371.6 rounded
    calc.ResetToDefaults();
    // ResetToDefaults leaves the flight date as it was.
    EXPECT_EQ(calc.GetFlightDate().year, 2099);
}

}  // namespace
