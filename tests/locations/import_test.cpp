/*
 * Drives CLocDoc::ImportFile from start to end. Each test writes a delimited text file into a
 * temporary directory and imports it into a region that already holds one airport, saved as
 * Germany.krd. It then checks the returned ImportResult, the texts and progress records that
 * ScriptedPrompt captured, the lists in memory and the bytes of the region file. An accepted file
 * must show up alike in memory and on disk. A refused, unreadable or cancelled file must leave the
 * lists, the modified state and the file unchanged, and must end with the abort text. Further
 * tests inject a finishing step that can fail, and the last test goes through ImportCommand with
 * settings and the quick-find index attached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>

#include "shell/init_doc.h"
#include "locations/loc_doc.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"

namespace {

// In these tests every refused, cancelled or unreadable import ends with this text as its last
// prompt message, and a successful plain import shows kDone as its only message.
const char* kAborted = "Das Importieren wurde abgebrochen!";
const char* kDone = "Das Importieren wurde erfolgreich abgeschlossen!";

class Import : public ::testing::Test {
protected:
    // Each test gets its own directory, so the region file, import text and lock files of one test
    // never meet those of another.
    TempDir dir;
    // Records messages and progress runs instead of showing them; the document reports through it
    // because SetUp attaches it before anything else.
    ScriptedPrompt prompt;
    CLocDoc doc;

    void SetUp() override {
        doc.SetPrompt(prompt);
        // A region with one airport already in it.
        CLocation bonn;
        bonn.SetName("Bonn");
        bonn.SetType(WP_AIRPORT);
        bonn.Set(50.7, 7.16);
        doc.Add(bonn);
        // The saved region gives the refusal and cancel tests a file whose bytes they can compare,
        // and SetPathName makes the import write back to that same file.
        ASSERT_TRUE(doc.Save(dir.file("Germany.krd"), false));
        doc.SetPathName(dir.file("Germany.krd"));
    }
    // Clearing the prompt first means Texts() and Progresses() afterwards hold only what this one
    // import produced.
    ImportResult run(const std::string& text) {
        writeFileText(dir.file("import.txt"), text);
        prompt.Clear();
        return doc.ImportFile(dir.file("import.txt"));
    }
    // Expects the list for that type to hold exactly one location and returns the one at position
    // 0.
    CLocation only(int type) const {
        EXPECT_EQ(doc.GetList(TypeToListPos(type)).size(), 1u);
        return doc.GetAt(TypeToListPos(type), 0);
    }
};

TEST_F(Import, AirportWithDefaultCountryAndEmptyLastValue) {
    // The header's COUNTRY=ED supplies the value for the row's empty last field, and the blank
    // lines are accepted because they come after the last place.
    const ImportResult r = run(
        "DELIMITER=;\r\n"
        "NAME;IDENT;TYPE;LAT;LON;RWYDIR;COUNTRY=ED\r\n"
        "Frankfurt-Egelsb.;EDFE;WP_AIRPORT;50 10 30;8 40 15;9;\r\n"
        "\r\n\r\n");
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kDone});
    int at = 0;
    ASSERT_TRUE(doc.Find(TypeToListPos(WP_AIRPORT), "Frankfurt-Egelsb.", at));
    const CLocation loc = doc.GetAt(TypeToListPos(WP_AIRPORT), at);
    // Positions are degrees, minutes and seconds: 50 10 30 gives 50 + 10/60 + 30/3600 = 50.175,
    // and 8 40 15 gives 8 + 40/60 + 15/3600 = 8.670833….
    EXPECT_NEAR(loc.m_dLat, 50.175, 1e-9);
    EXPECT_NEAR(loc.m_dLon, 8.670833333, 1e-8);
    EXPECT_EQ(loc.DirectionOrRange(), 9);
    EXPECT_EQ(loc.GetCountry(), "ED");
    EXPECT_EQ(loc.GetIdent(), "EDFE");
    // The file has no ELEV column, so the elevation stays unset.
    EXPECT_FALSE(loc.GetElevation());
    // Saved to the region's file at once.
    CLocDoc reread;
    // Reading the region file into a fresh document shows that the import saved it without a
    // separate save call.
    ASSERT_TRUE(reread.OnOpenDocument(dir.file("Germany.krd")));
    EXPECT_EQ(reread.Lists(), doc.Lists());
}

TEST_F(Import, ValuesOfEveryColumn) {
    // Uses '|' with spaces around the equals sign, hemisphere letters, units, NONE, a decimal
    // comma and an empty field, and pads the second row's type and name with spaces.
    const ImportResult r = run(
        "DELIMITER = |\n"
        "TYPE|NAME|LAT|LON|ELEV|ELEV_IN|VAR|FREQ|RANGE|RANGE_IN|RWYLEN|SURFACE\n"
        "WP_NDB|Müritz|53 30 S|12 15 W|80|DIM_METER|2 W|372|50|DIM_KM|NONE|0\n"
        "WP_VOR | Walda |48.5|11.2|NONE|DIM_FEET|1 E|116,45||DIM_NM|NONE|1\n");
    ASSERT_TRUE(r.completed) << ::testing::PrintToString(prompt.Texts());
    EXPECT_EQ(r.added, 2);
    const CLocation ndb = only(WP_NDB);
    EXPECT_EQ(ndb.GetName(), "Müritz");
    // S and W make a value negative: 53 30 S is -(53 + 30/60) = -53.5, 12 15 W is -12.25, and a
    // variation of 2 W becomes -2.
    EXPECT_EQ(ndb.m_dLat, -53.5);
    EXPECT_EQ(ndb.m_dLon, -12.25);
    EXPECT_EQ(ndb.Elevation(), 80);
    EXPECT_EQ(ndb.GetElevationUnit(), DIM_METER);
    EXPECT_EQ(ndb.GetVariation(), -2);
    // Frequencies are kept as a code of value × 1000, so 372 becomes 372000 and 116,45 becomes
    // 116450.
    EXPECT_EQ(ndb.FrequencyCode(), 372000);
    EXPECT_EQ(ndb.DirectionOrRange(), 50);
    EXPECT_EQ(ndb.GetRangeUnit(), DIM_KM);
    // SURFACE 0 marks the NDB unpaved, while SURFACE 1 leaves the VOR paved.
    EXPECT_TRUE(ndb.IsUnpaved());
    const CLocation vor = only(WP_VOR);
    EXPECT_EQ(vor.FrequencyCode(), 116450);  // a decimal comma
    // The VOR's empty RANGE field gives a range of 0.
    EXPECT_EQ(vor.DirectionOrRange(), 0);
    EXPECT_FALSE(vor.IsUnpaved());
}

// A navaid range stays in its own unit while it fits the record's byte; a
// larger one that is within 255 NM is stored in whole NM.
TEST_F(Import, RangeTooLargeForItsUnitIsStoredInNm) {
    // 370 km and 280 stm exceed 255 in their own unit and are converted; 200 km fits the byte and
    // is kept as written in km.
    ASSERT_TRUE(run("DELIMITER=;\nNAME;TYPE;LAT;LON;FREQ;RANGE;RANGE_IN\n"
                    "Weit;WP_VOR;50;8;115.2;370;DIM_KM\n"
                    "Nah;WP_NDB;50;8;372;200;DIM_KM\n"
                    "Meilen;WP_VOR;50;9;116.0;280;DIM_STM\n")
                    .completed)
        << ::testing::PrintToString(prompt.Texts());
    // Places are read by position here, so the name is asserted before the range values are
    // compared.
    const CLocation vor = doc.GetAt(TypeToListPos(WP_VOR), 1);
    ASSERT_EQ(vor.GetName(), "Weit");
    // The NM value is truncated, not rounded: 370 / 1.852 = 199.78 is stored as 199.
    EXPECT_EQ(vor.DirectionOrRange(), 199);  // 370 km = 199.8 NM
    EXPECT_EQ(vor.GetRangeUnit(), DIM_NM);
    const CLocation statute = doc.GetAt(TypeToListPos(WP_VOR), 0);
    EXPECT_EQ(statute.DirectionOrRange(), 243);  // 280 stm = 243.3 NM
    EXPECT_EQ(statute.GetRangeUnit(), DIM_NM);
    const CLocation ndb = only(WP_NDB);
    EXPECT_EQ(ndb.DirectionOrRange(), 200);
    EXPECT_EQ(ndb.GetRangeUnit(), DIM_KM);
    // The region file holds what memory holds.
    CLocDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(dir.file("Germany.krd")));
    EXPECT_EQ(reread.Lists(), doc.Lists());
}

// The file may be UTF-8 (with or without a byte-order mark) or Windows-1252.
TEST_F(Import, EncodingOfTheFile) {
    const std::string lines = "DELIMITER=;\nNAME;TYPE;LAT;LON\n";
    // All three runs import into the same document, so the size check of 1 also needs the second
    // and third Müritz to replace the first one rather than be added.
    for (const std::string& text : {lines + "M\xC3\xBCritz;WP_USER;53;12\n",
                                    "\xEF\xBB\xBF" + lines + "M\xC3\xBCritz;WP_USER;53;12\n",
                                    lines + "M\xFCritz;WP_USER;53;12\n"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(run(text).completed) << ::testing::PrintToString(prompt.Texts());
        ASSERT_EQ(doc.GetList(TypeToListPos(WP_USER)).size(), 1u);
        EXPECT_EQ(only(WP_USER).GetName(), "Müritz");
    }
}

TEST_F(Import, RunwayNumbersBecomeDirectionCodes) {
    // Runway numbers fold into codes by taking them modulo 18: 27 gives 9, 19 gives 1, and 18 and
    // 36 both give 0.
    const struct {
        int runway;
        int code;
    } cases[] = {{1, 1}, {17, 17}, {18, 0}, {19, 1}, {27, 9}, {35, 17}, {36, 0}};
    std::string text = "DELIMITER=;\nNAME;TYPE;LAT;LON;RWYDIR;RWYLEN\n";
    // Each place is named after its runway number so that the loop below can find it by name.
    for (const auto& c : cases) text += strFormat("P%d;WP_AIRPORT;50;8;%d;800\n", c.runway, c.runway);
    ASSERT_TRUE(run(text).completed);
    for (const auto& c : cases) {
        int at = 0;
        ASSERT_TRUE(doc.Find(TypeToListPos(WP_AIRPORT), strFormat("P%d", c.runway), at));
        EXPECT_EQ(doc.GetAt(TypeToListPos(WP_AIRPORT), at).DirectionOrRange(), c.code) << c.runway;
    }
}

TEST_F(Import, SameNameReplacesOnlyWithExactCase) {
    // Only the first row has the existing airport's exact name and type, so it replaces it; BONN
    // differs in case and the WP_SAIL row goes to another list, so both are added.
    const ImportResult r = run(
        "DELIMITER=;\nNAME;TYPE;LAT;LON;RWYDIR;ELEV\n"
        "Bonn;WP_AIRPORT;50.8;7.2;9;300\n"
        "BONN;WP_AIRPORT;50.8;7.2;9;300\n"
        "Bonn;WP_SAIL;50.8;7.2;9;300\n");
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.replaced, 1);
    EXPECT_EQ(r.added, 2);
    const CLocLists::List& airports = doc.GetList(TypeToListPos(WP_AIRPORT));
    ASSERT_EQ(airports.size(), 2u);
    EXPECT_EQ(doc.GetAt(TypeToListPos(WP_AIRPORT), 0).GetName(), "Bonn");
    // The replaced entry carries the imported elevation of 300, which the airport from SetUp did
    // not have.
    EXPECT_EQ(doc.GetAt(TypeToListPos(WP_AIRPORT), 0).Elevation(), 300);
    EXPECT_EQ(doc.GetAt(TypeToListPos(WP_AIRPORT), 1).GetName(), "BONN");
}

// ---- progress and cancel ---------------------------------------------------------------------------

const char* kFourPlaces =
    "DELIMITER=;\nNAME;TYPE;LAT;LON\n"
    "Eins;WP_USER;50;8\nZwei;WP_USER;50.1;8\nDrei;WP_USER;50.2;8\nVier;WP_USER;50.3;8\n\n\n";

TEST_F(Import, ProgressCountsTheLinesRead) {
    ASSERT_TRUE(run(kFourPlaces).completed);
    ASSERT_EQ(prompt.Progresses().size(), 1u);
    const ScriptedPrompt::ProgressRecord& p = prompt.Progresses()[0];
    EXPECT_EQ(p.title, "Orte werden in die Region »Germany« importiert …");
    EXPECT_EQ(p.total, 6);  // the two header lines and four places; blank lines at the end do not count
    EXPECT_EQ(p.steps, (std::vector<long>{3, 4, 5, 6}));
    EXPECT_TRUE(p.ended);
    // The four new places plus the airport from SetUp make five.
    EXPECT_EQ(doc.Lists().Count(), 5);
}

TEST_F(Import, CancelLeavesTheRegionAndItsFileAsTheyWere) {
    const auto fileBefore = readFileBytes(dir.file("Germany.krd"));
    const CLocLists listsBefore = doc.Lists();
    // Cancelled after the first place, and after the last one just before saving.
    for (const int step : {1, 4}) {
        SCOPED_TRACE(step);
        // The armed cancel must outlive the Clear inside run(), since the test expects it to take
        // effect.
        prompt.CancelProgressAtStep(step);
        const ImportResult r = run(kFourPlaces);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(r.aborted);
        EXPECT_FALSE(r.completed);
        EXPECT_EQ(r.added + r.replaced, 0);
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kAborted});
        // Exactly `step` progress steps shows that reading stopped at the step where the cancel
        // came.
        EXPECT_EQ(prompt.Progresses().back().steps.size(), static_cast<size_t>(step)) << "no line read after cancel";
        EXPECT_TRUE(prompt.Progresses().back().ended);
        // Even a cancel after the last place, just before saving, must roll memory back, not only
        // the file.
        EXPECT_EQ(doc.Lists(), listsBefore);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(readFileBytes(dir.file("Germany.krd")), fileBefore);
    }
    // Lock files (hidden, beside the files saved) stay by design.
    int files = 0;
    // Names starting with '.' are skipped, so the count checks that the cancelled runs left no
    // temporary file behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string()[0] != '.') ++files;
    EXPECT_EQ(files, 2) << "only the region and the import text, no temporary file";
}

// ---- refused files: nothing changes ----------------------------------------------------------------

struct Refused {
    // Used only to build the generated test name.
    const char* what;
    std::string text;
    // The full sequence of prompt texts expected, in order, ending with the abort text.
    std::vector<std::string> shown;
};

class ImportRefused : public Import, public ::testing::WithParamInterface<Refused> {};

// Whatever the refusal, the import must report aborted, count no added or replaced places, and
// leave the lists and the region file as they were.
TEST_P(ImportRefused, ShowsWhyAndChangesNothing) {
    const auto fileBefore = readFileBytes(dir.file("Germany.krd"));
    const CLocLists listsBefore = doc.Lists();
    const ImportResult r = run(GetParam().text);
    EXPECT_TRUE(r.aborted);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.added + r.replaced, 0);
    EXPECT_EQ(prompt.Texts(), GetParam().shown);
    EXPECT_EQ(doc.Lists(), listsBefore);
    EXPECT_EQ(readFileBytes(dir.file("Germany.krd")), fileBefore);
}

const char* kHeader = "DELIMITER=;\nNAME;TYPE;LAT;LON;RWYDIR;RWYLEN;RANGE;RANGE_IN\n";
const char* kGood = "Gut;WP_AIRPORT;50;8;9;800;NONE;DIM_NM\n";

// In the range case, 480 km is 259.2 NM, truncated to the 259 in the message, which exceeds the
// byte's 255. The runway case uses 70000 because in 16 bits it would wrap to 4464, a length inside
// the allowed range.
std::string withHeader(const std::string& lines) { return std::string(kHeader) + kGood + lines; }

const std::string kLine1 = "In Zeile 1 müssen Sie ein Zeichen zur Trennung der Parameter festlegen, z.B. DELIMITER=;";

// A value error in a parsed row is followed by this line message, while a blank or overlong line
// or a control character is followed only by the abort text.
const char* kBadLine4 = "In Zeile 4 wurden unzulässige Parameter gefunden!";
const char* kBadLine3 = "In Zeile 3 wurden unzulässige Parameter gefunden!";
// The list of accepted type names is repeated word for word in the unknown-type message.
const std::string kTypes = "(WP_AIRPORT, WP_REPORT, WP_INTERSECTION, WP_NDB, WP_VOR, WP_USER, WP_SAIL oder WP_HELI).";

INSTANTIATE_TEST_SUITE_P(
    Locations, ImportRefused,
    ::testing::Values(
        Refused{"two-character delimiter", "DELIMITER=;;\nNAME\nx\n", {kLine1, kAborted}},
        Refused{"blank delimiter", "DELIMITER= \nNAME\nx\n", {kLine1, kAborted}},
        Refused{"no delimiter line", "SEPARATOR=;\nNAME\nx\n", {kLine1, kAborted}},
        // Files without locations say what is missing.
        Refused{"empty file", "", {"Die Datei ist leer: Zeile 1 mit dem Trennzeichen (z.B. DELIMITER=;) fehlt.", kAborted}},
        Refused{"blank lines only", "\r\n  \n\n",
                {"Die Datei ist leer: Zeile 1 mit dem Trennzeichen (z.B. DELIMITER=;) fehlt.", kAborted}},
        Refused{"ends after line 1", "DELIMITER=;\n",
                {"Die Datei endet nach Zeile 1: In Zeile 2 fehlen die Parameter, die pro Ort folgen.", kAborted}},
        Refused{"blank line 2", "DELIMITER=;\n\nx\n",
                {"Die Zeile 2 ist leer: Dort müssen Sie die Parameter ankündigen, die pro Ort folgen.", kAborted}},
        Refused{"header only", "DELIMITER=;\nNAME;LAT;LON\n\n",
                {"Die Datei enthält nur die Zeilen 1 und 2: Ab Zeile 3 folgen keine Orte.", kAborted}},
        // Columns are counted from 1.
        Refused{"unknown first column", "DELIMITER=;\nNAMEN;TYPE\nx;y\n",
                {"In Zeile 2 haben Sie in der 1. Spalte den unbekannten Parameter »NAMEN« angekündigt.", kAborted}},
        Refused{"column names are case-sensitive", "DELIMITER=;\nNAME;type\nx;y\n",
                {"In Zeile 2 haben Sie in der 2. Spalte den unbekannten Parameter »type« angekündigt.", kAborted}},
        Refused{"column declared twice", "DELIMITER=;\nNAME;LAT;LON;LAT\nx;50;8;51\n",
                {"In Zeile 2 haben Sie in der 4. Spalte den Parameter »LAT« ein zweites Mal angekündigt.", kAborted}},
        Refused{"too many columns", "DELIMITER=;\nNAME;;;;;;;;;;;;;;;;;;x\n",
                {"In Zeile 2 haben Sie 19 Parameter definiert, obwohl pro Ort höchstens 18 Parameter vorgesehen "
                 "sind.",
                 kAborted}},
        Refused{"one value too many", "DELIMITER=;\nNAME;TYPE;LAT;LON;RWYDIR;RWYLEN;RANGE;RANGE_IN\n"
                                      "Gut;WP_AIRPORT;50;8;9;800;NONE;DIM_NM;x\n",
                {"In Zeile 3 haben Sie 9 Parameter definiert, aber in Zeile 2 haben Sie 8 Parameter angekündigt.",
                 kAborted}},
        Refused{"airport without runway direction",
                "DELIMITER=;\nNAME;TYPE;LAT;LON\nGut;WP_USER;50;8\nFeld;WP_AIRPORT;50;8\n",
                {"Ungültige Angabe zur Ausrichtung der Bahn. (Spalte: RWYDIR)", kBadLine4, kAborted}},
        Refused{"range above 255 NM", withHeader("Funk;WP_NDB;50;8;NONE;NONE;480;DIM_KM\n"),
                {"Der Wert 259 sollte zwischen 0 und 255 liegen!", kBadLine4, kAborted}},
        Refused{"runway beyond 16 bits", withHeader("Lang;WP_AIRPORT;50;8;9;70000;NONE;DIM_NM\n"),
                {"Der Wert 70000 sollte zwischen 100 und 5000 liegen!", kBadLine4, kAborted}},
        // A value its column cannot take: line and column.
        Refused{"text for a number", withHeader("Feld;WP_AIRPORT;50;8;neun;800;NONE;DIM_NM\n"),
                {"In Zeile 4, Spalte 5 (RWYDIR) ist »neun« keine ganze Zahl.", kBadLine4, kAborted}},
        Refused{"number followed by text", "DELIMITER=;\nNAME;ELEV;LAT;LON\nFeld;14x0;50;8\n",
                {"In Zeile 3, Spalte 2 (ELEV) ist »14x0« keine ganze Zahl.", kBadLine3, kAborted}},
        Refused{"frequency followed by text", "DELIMITER=;\nNAME;FREQ;LAT;LON\nFeld;123.5x;50;8\n",
                {"In Zeile 3, Spalte 2 (FREQ) ist »123.5x« keine gültige Frequenz.", kBadLine3, kAborted}},
        Refused{"no latitude", withHeader("Feld;WP_AIRPORT;Nord;8;9;800;NONE;DIM_NM\n"),
                {"In Zeile 4, Spalte 3 (LAT) ist »Nord« keine gültige Position (Grad, Minuten und Sekunden, z.B. "
                 "50 10 30 N).",
                 kBadLine4, kAborted}},
        Refused{"minutes of 75", withHeader("Feld;WP_AIRPORT;45 75 0 N;8;9;800;NONE;DIM_NM\n"),
                {"In Zeile 4, Spalte 3 (LAT) ist »45 75 0 N« keine gültige Position (Grad, Minuten und Sekunden, "
                 "z.B. 50 10 30 N).",
                 kBadLine4, kAborted}},
        Refused{"unknown type", withHeader("Feld;WP_SPACESHIP;50;8;9;800;NONE;DIM_NM\n"),
                {"In Zeile 4, Spalte 2 (TYPE) ist »WP_SPACESHIP« keine bekannte Kategorie " + kTypes, kBadLine4,
                 kAborted}},
        Refused{"type names are case-sensitive", withHeader("Feld;wp_airport;50;8;9;800;NONE;DIM_NM\n"),
                {"In Zeile 4, Spalte 2 (TYPE) ist »wp_airport« keine bekannte Kategorie " + kTypes, kBadLine4,
                 kAborted}},
        Refused{"unknown unit", withHeader("Funk;WP_NDB;50;8;NONE;NONE;50;DIM_KILOMETER\n"),
                {"In Zeile 4, Spalte 8 (RANGE_IN) ist »DIM_KILOMETER« keine bekannte Einheit (z.B. DIM_FEET, "
                 "DIM_METER, DIM_NM, DIM_KM).",
                 kBadLine4, kAborted}},
        Refused{"NUL inside a name", withHeader(std::string("Fe") + '\0' + "ld;WP_USER;50;8;NONE;NONE;NONE;DIM_NM\n"),
                {"In Zeile 4, Spalte 1 (NAME) steht das Steuerzeichen 0, das in Ortsdaten nicht vorkommen darf.",
                 kAborted}},
        Refused{"tab inside a name", withHeader("Fe\tld;WP_USER;50;8;NONE;NONE;NONE;DIM_NM\n"),
                {"In Zeile 4, Spalte 1 (NAME) steht das Steuerzeichen 9, das in Ortsdaten nicht vorkommen darf.",
                 kAborted}},
        Refused{"blank line inside", withHeader(std::string(" \n") + kGood),
                {"Die Zeile 4 ist leer: Leere Zeilen sind nur am Ende der Datei erlaubt.", kAborted}},
        Refused{"line too long", withHeader(std::string(520, 'x') + "\n"),
                {"Die Zeile 4 ist länger als 511 Zeichen.", kAborted}},
        Refused{"line too long without a line end", withHeader(std::string(100000, 'x')),
                {"Die Zeile 4 ist länger als 511 Zeichen.", kAborted}}),
    [](const ::testing::TestParamInfo<Refused>& info) {
        // gtest names may hold only letters, digits and underscores, so every other character
        // becomes '_', e.g. "two-character delimiter" becomes two_character_delimiter.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(Import, UnreadableFileSaysWhy) {
    // A directory named like a text file gives the second reason; missing.txt is never created.
    std::filesystem::create_directory(dir.file("folder.txt"));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"missing.txt", "Sie ist nicht vorhanden."}, {"folder.txt", "Sie ist ein Ordner."}};
    for (const auto& c : cases) {
        prompt.Clear();
        // ImportFile is called directly here because run() would write the file first.
        EXPECT_TRUE(doc.ImportFile(dir.file(c.file)).aborted);
        EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{strFormat("Die Datei »%s« kann nicht gelesen werden. %s",
                                                                      c.file, c.reason),
                                                            kAborted}));
    }
}

// A line over the limit is refused as soon as the limit is passed: a file of
// 4 GB in one line (sparse, so it takes no disk space) is neither read whole
// nor held in memory.
TEST_F(Import, HugeLineIsRefusedWithoutReadingIt) {
    const std::string path = dir.file("huge.txt");
    // The third line starts with Feld and has no line end; resize_file pads the file with zero
    // bytes up to 4 GiB (4 << 30).
    writeFileText(path, "DELIMITER=;\nNAME;TYPE;LAT;LON\nFeld");
    std::filesystem::resize_file(path, 4ull << 30);
    prompt.Clear();
    EXPECT_TRUE(doc.ImportFile(path).aborted);
    // The length message wins over the control-character message that a short line with a NUL
    // gets.
    EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{"Die Zeile 3 ist länger als 511 Zeichen.", kAborted}));
}

// ---- what the import saves besides the region ----------------------------------------------------------

class ImportFinish : public Import {
protected:
    // A valid import of one new place, so the finishing step alone decides the outcome.
    const std::string text = "DELIMITER=;\nNAME;TYPE;LAT;LON\nNeu;WP_USER;50;8\n";
    // Copy of the prompt texts taken at the moment the finishing step runs.
    std::vector<std::string> shownWhenFinishing;

    // A finishing step that fails (or succeeds) after noting what was shown.
    std::function<bool()> finishing(bool ok) {
        // Captures this, so the step must run while the fixture lives; on failure it shows its own
        // error text before returning false.
        return [this, ok] {
            shownWhenFinishing = prompt.Texts();
            if (!ok) prompt.Message("Die Einstellungen konnten nicht gespeichert werden.", MessageKind::Error);
            return ok;
        };
    }
};

TEST_F(ImportFinish, SuccessIsReportedOnlyAfterTheFinishingStep) {
    writeFileText(dir.file("import.txt"), text);
    prompt.Clear();
    EXPECT_TRUE(doc.ImportFile(dir.file("import.txt"), finishing(true)).completed);
    // Empty means the success text had not yet been shown when the finishing step ran.
    EXPECT_TRUE(shownWhenFinishing.empty());
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kDone});
}

TEST_F(ImportFinish, FailureRemovesANewRegionFile) {
    // A document whose region file does not exist yet: the import creates Neu.krd and must remove
    // it again when finishing fails.
    CLocDoc fresh;
    fresh.SetPrompt(prompt);
    fresh.SetPathName(dir.file("Neu.krd"));
    writeFileText(dir.file("import.txt"), text);
    prompt.Clear();
    const ImportResult r = fresh.ImportFile(dir.file("import.txt"), finishing(false));
    EXPECT_TRUE(r.aborted);
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(std::filesystem::exists(dir.file("Neu.krd")) == false);
    // Order matters: first the finishing step's own error, then the removal note, then the abort
    // text.
    EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{"Die Einstellungen konnten nicht gespeichert werden.",
                                                        "Die neue Region »Neu« wurde wieder entfernt.", kAborted}));
    // The new region also ends empty and unmodified in memory.
    EXPECT_EQ(fresh.Lists().Count(), 0);
    EXPECT_FALSE(fresh.IsModified());
}

TEST_F(ImportFinish, FailureRestoresAnExistingRegionFile) {
    const auto before = readFileBytes(dir.file("Germany.krd"));
    const CLocLists listsBefore = doc.Lists();
    writeFileText(dir.file("import.txt"), text);
    prompt.Clear();
    EXPECT_TRUE(doc.ImportFile(dir.file("import.txt"), finishing(false)).aborted);
    EXPECT_EQ(prompt.Texts(),
              (std::vector<std::string>{"Die Einstellungen konnten nicht gespeichert werden.",
                                        "Die Region »Germany« ist wieder auf dem Stand vor dem Import.", kAborted}));
    // Unlike a new region, an existing one gets back its bytes from before the import instead of
    // being deleted.
    EXPECT_EQ(readFileBytes(dir.file("Germany.krd")), before);
    EXPECT_EQ(doc.Lists(), listsBefore);
}

// Wires the document to settings and the quick-find index so that ImportCommand can switch the
// current region and refresh the index.
TEST_F(Import, CommandAsksImportsAndRebuildsTheIndex) {
    CInitDoc settings(dir.path());
    doc.SetSettings(&settings);
    CQuickFind& index = settings.QuickFind();
    index.Regions().Insert({"Germany", -1, true});
    index.Attach(&doc);
    index.SetRegionDir(dir.path());
    doc.SetRegionIndex(0);
    // Starts from a different current region so the test can see whether the command switches it.
    settings.SetRegionPath(dir.file("Other.krd"));
    writeFileText(dir.file("new.txt"), "DELIMITER=;\nNAME;TYPE;LAT;LON\nNeu;WP_USER;50;8\n");

    // The first queued answer declines the question, so no path is used and nothing changes.
    prompt.QueueAnswer(Answer::No);
    doc.ImportCommand();
    EXPECT_EQ(doc.Lists().Count(), 1);
    EXPECT_EQ(settings.GetRegionName(), "Other");  // declined before a file was chosen

    // Now the question is accepted and the queued path is taken as the file to import.
    prompt.QueueAnswer(Answer::Yes);
    prompt.QueuePath(dir.file("new.txt"));
    doc.ImportCommand();
    EXPECT_EQ(doc.Lists().Count(), 2);
    // After the import the settings name the region that was imported into.
    EXPECT_EQ(settings.GetRegionName(), "Germany");
    // The index entry counts both places, Bonn and Neu.
    EXPECT_EQ(index.Regions().Entries()[0].count, 2);
    CLocation loc;
    // The lower-case lookup finds Neu, so the index was rebuilt and its name search ignores case.
    EXPECT_TRUE(index.FindLocationByName("neu", loc));
    EXPECT_EQ(loc.GetRegion(), "Germany");
}

}  // namespace
