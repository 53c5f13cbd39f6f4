/*
 * Tests how CLocDoc reads, converts, sorts and writes region files that RegionFileBytes builds
 * byte by byte from RecordFields. Formats 1 to 5 are read, and format 0 serves as an unknown
 * header. The fixture supplies a temporary folder and a ScriptedPrompt that records messages and
 * answers No to any question without a queued answer. The tests cover conversion of older formats,
 * byte-exact round trips of the newest format, damaged file ends with their .bak copy, refusal to
 * save over unreadable files, the rename of an old region file, and merging and editing sorted
 * lists. Saved files are checked as a 20-byte header followed by 72-byte records.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "locations/loc_doc.h"
#include "locations/name_key.h"
#include "platform/scripted_prompt.h"
#include "support/region_fixtures.h"
#include "support/temp_dir.h"

namespace {

class RegionFile : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompt prompt;

    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
        writeFileBytes(dir.file(name), bytes);
        return dir.file(name);
    }
    // Reads each record's name through its packed name key, as stored, in list order.
    static std::vector<std::string> names(const CLocDoc& doc, int listPos) {
        std::vector<std::string> out;
        for (const auto& rec : doc.GetList(listPos)) out.push_back(NameKeyText(PackedName(rec)));
        return out;
    }
};

// Every record gets the same position, so tests differ only in name, type and frequency.
RecordFields rec(const std::string& name, uint8_t type, int32_t frequency) {
    RecordFields r;
    r.name = name;
    r.lat = 50.5;
    r.lon = 7.25;
    r.type = type;
    r.frequency = frequency;
    return r;
}

// ---- formats ----------------------------------------------------------------------------

class RegionFormats : public RegionFile, public ::testing::WithParamInterface<int> {};

TEST_P(RegionFormats, LoadWithEveryConversionAndSaveAsNewest) {
    const int format = GetParam();
    // Formats 1 to 4 count as old: they ask about conversion and store frequencies in a coarser
    // unit.
    const bool old = format < 5;
    // Frequencies in the file's unit: x 100 before format 5.
    RecordFields vor = rec("Aachen", WP_VOR, old ? 11330 : 113300);
    vor.ident = "ACH";
    RecordFields report = rec("ABCD-Nord", WP_REPORT, old ? 12345 : 123450);
    RecordFields field = rec("Bonn", WP_AIRPORT, old ? 12172 : 121725);
    field.runwayLength = 800;
    field.directionOrRange = 9;
    RecordFields ndb = rec("Cola", WP_NDB, old ? 32000 : 320000);
    RecordFields user = rec("Dorf", WP_USER, 0);
    user.directionOrRange = 5;  // a range: no runway length, so no landing site
    RecordFields mhz = rec("Egelsbach", WP_AIRPORT, old ? 13090 : 130900);
    for (RecordFields* r : {&vor, &report, &field, &ndb, &user, &mhz}) r->country = "ED";
    const std::string path = write("Germany.krd", RegionFileBytes(format, {report, vor, field, ndb, user, mhz}));
    const auto before = readFileBytes(path);

    // The queued Yes answers the conversion question; for format 5 it is never used.
    prompt.QueueAnswer(Answer::Yes);
    CLocDoc doc;
    doc.SetPrompt(prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.IsConverted(), old);
    EXPECT_EQ(prompt.Shown().size(), old ? 1u : 0u);
    EXPECT_EQ(readFileBytes(path), before);  // loading alone writes nothing

    EXPECT_EQ(names(doc, TypeToListPos(WP_VOR)), std::vector<std::string>{"Aachen"});
    EXPECT_EQ(names(doc, TypeToListPos(WP_REPORT)), std::vector<std::string>{"ABCD-Nord"});
    EXPECT_EQ(names(doc, TypeToListPos(WP_AIRPORT)), (std::vector<std::string>{"Bonn", "Egelsbach"}));
    EXPECT_EQ(names(doc, TypeToListPos(WP_NDB)), std::vector<std::string>{"Cola"});
    EXPECT_EQ(names(doc, TypeToListPos(WP_USER)), std::vector<std::string>{"Dorf"});

    const CLocation a = doc.GetAt(TypeToListPos(WP_VOR), 0);
    EXPECT_EQ(a.FrequencyCode(), 113300);
    // Format 1 records have no ident.
    EXPECT_EQ(a.GetIdent(), format == 1 ? "" : "ACH");
    EXPECT_EQ(a.GetCountry(), "ED");  // formats 1 and 2 take it from the region's name
    EXPECT_EQ(doc.GetAt(TypeToListPos(WP_REPORT), 0).FrequencyCode(), 123450);
    const CLocation bonn = doc.GetAt(TypeToListPos(WP_AIRPORT), 0);
    EXPECT_EQ(bonn.FrequencyCode(), 121725);  // the 25 kHz channel gets its 5 back
    EXPECT_EQ(bonn.DirectionOrRange(), format <= 3 ? 18 : 9);
    EXPECT_EQ(doc.GetAt(TypeToListPos(WP_AIRPORT), 1).FrequencyCode(), 130900);
    EXPECT_EQ(doc.GetAt(TypeToListPos(WP_NDB), 0).FrequencyCode(), 320000);
    EXPECT_EQ(doc.GetAt(TypeToListPos(WP_USER), 0).DirectionOrRange(), 5);
    // Format 1 has no unit fields; the loaded values are feet, nautical miles and metres.
    if (format == 1) {
        EXPECT_EQ(a.GetElevationUnit(), DIM_FEET);
        EXPECT_EQ(a.GetRangeUnit(), DIM_NM);
        EXPECT_EQ(a.GetRunwayUnit(), DIM_METER);
    }
    if (format <= 2) {
        EXPECT_EQ(a.GetSlopeUnit(), a.GetElevationUnit());
        EXPECT_EQ(a.GetReservedWord(), -1);
    }

    // Saving always writes the newest format and clears the converted state.
    ASSERT_TRUE(doc.Save(path, false));
    EXPECT_FALSE(doc.IsConverted());
    const auto saved = readFileBytes(path);
    ASSERT_EQ(saved.size(), 20u + 6 * 72);
    // The first 14 bytes, including a trailing zero, must equal the newest header.
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 14), std::string("VX KO  4.00  \0", 14));
    CLocDoc again;
    again.SetPrompt(prompt);
    ASSERT_TRUE(again.OnOpenDocument(path));
    // Reading the saved file gives the same lists, so the conversion is complete and stable.
    EXPECT_EQ(again.Lists(), doc.Lists());
}

INSTANTIATE_TEST_SUITE_P(Locations, RegionFormats, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(RegionFile, NewestFormatReadsAndWritesByteForByte) {
    RecordFields a = rec("Zell", WP_AIRPORT, 122500);
    a.runwayLength = 600;
    a.directionOrRange = 0;
    // Flags, ident, country and both reserved fields are set so the round trip covers every field.
    a.flags = 0x1A;
    a.ident = "LOSZ";
    a.country = "LO";
    a.reservedByte = 7;
    a.reservedWord = 12345;
    RecordFields b = rec("Ötztal", WP_HELI, 0);
    b.country = "LO";
    RecordFields c = rec("alpha", WP_INTERSECTION, 0);
    // Each record has its own type, so each list has one entry and none needs sorting.
    const std::string path = write("Austria.krd", RegionFileBytes(5, {c, a, b}));
    const auto original = readFileBytes(path);

    CLocDoc doc;

    doc.SetPrompt(prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // false: the lists were already in order.
    EXPECT_FALSE(doc.CheckOrder());
    ASSERT_TRUE(doc.Save(dir.file("copy.krd"), false));
    // Unchanged bytes, including the non-ASCII "Ötztal", prove that nothing is normalised on the
    // way.
    EXPECT_EQ(readFileBytes(dir.file("copy.krd")), original);
}

// A file cut in the middle of a record: its whole records load, the user is
// told once, and the file is kept as ".bak" before the first save over it.
TEST_F(RegionFile, CutRecordLoadsTheWholeOnesAndKeepsTheFileBeforeTheFirstSave) {
    auto bytes = RegionFileBytes(5, {rec("A", WP_USER, 0), rec("B", WP_USER, 0), rec("C", WP_USER, 0)});
    // Cutting 10 bytes leaves record C incomplete.
    bytes.resize(bytes.size() - 10);
    const std::string path = write("Germany.krd", bytes);
    const std::string told =
        "Die Datei »Germany.krd« ist am Ende beschädigt: Ihr letzter Ort ist unvollständig und wurde nicht gelesen. "
        "Vor dem nächsten Speichern wird die Datei als »Germany.krd.bak« aufbewahrt.";
    CLocDoc doc;
    doc.SetPrompt(prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(names(doc, TypeToListPos(WP_USER)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{told});
    // Read again (as the name index does): not told again.
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(prompt.Shown().size(), 1u);

    // The first save keeps the damaged file; later ones leave that copy alone.
    ASSERT_TRUE(doc.Save(path, false));
    EXPECT_EQ(readFileBytes(path + ".bak"), bytes);
    EXPECT_FALSE(doc.HasDamagedEnd(path));
    // An emptied document saved again must not replace the first .bak.
    doc.Clear();
    ASSERT_TRUE(doc.Save(path, false));
    EXPECT_EQ(readFileBytes(path + ".bak"), bytes);

    // The saved file is whole.
    CLocDoc reread;
    reread.SetPrompt(prompt);
    prompt.Clear();
    ASSERT_TRUE(reread.OnOpenDocument(path));
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(RegionFile, CutFileIsNotSavedOverWhenItsBackupCannotBeMade) {
    auto bytes = RegionFileBytes(5, {rec("A", WP_USER, 0), rec("B", WP_USER, 0)});
    // Removing a single byte is enough to make the last record incomplete.
    bytes.pop_back();
    const std::string path = write("Germany.krd", bytes);
    // A directory at the backup's path makes copying fail, which must stop the save.
    std::filesystem::create_directory(path + ".bak");  // the copy cannot go there
    CLocDoc doc;
    doc.SetPrompt(prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    prompt.Clear();
    EXPECT_FALSE(doc.Save(path, false));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Die Datei »Germany.krd« kann nicht gespeichert werden: Die "
                                                       "Sicherungskopie »Germany.krd.bak« lässt sich nicht anlegen. "
                                                       "Die bisherige Datei bleibt unverändert."});
    // The damaged file is left exactly as it was.
    EXPECT_EQ(readFileBytes(path), bytes);
}

TEST_F(RegionFile, CountryOfOldFormatsFollowsTheRegionName) {
    const struct {
        const char* file;
        const char* country;
    } cases[] = {{"germany.krd", "ED"}, {"Austria.krd", "LO"}, {"Switzerland.krd", "LS"},
                 {"Schweiz.krd", "  "}, {"France.krd", "  "}};
    for (const auto& c : cases) {
        const std::string path = write(c.file, RegionFileBytes(2, {rec("Ort", WP_USER, 0)}));
        CLocDoc doc;
        doc.SetPrompt(prompt);
        // The second argument converts without asking, hence no queued answer.
        ASSERT_TRUE(doc.OnOpenDocument(path, true));
        EXPECT_EQ(doc.GetAt(TypeToListPos(WP_USER), 0).GetCountry(), c.country) << c.file;
    }
    EXPECT_TRUE(prompt.Shown().empty());  // silent conversion asks nothing
}

TEST_F(RegionFile, SaveWritesAllListsInNameOrder) {
    CLocDoc doc;
    doc.SetPrompt(prompt);
    CLocation bonn;
    bonn.SetName("Bonn");
    bonn.SetType(WP_AIRPORT);
    CLocation aachen;
    aachen.SetName("Aachen");
    aachen.SetType(WP_VOR);
    CLocation samePlace = aachen;
    samePlace.SetType(WP_AIRPORT);
    samePlace.SetName("aachen");
    ASSERT_TRUE(doc.Add(bonn));
    ASSERT_TRUE(doc.Add(aachen));
    ASSERT_TRUE(doc.Add(samePlace));
    // A second Bonn of the same type is refused; samePlace differs in type and case, so it was
    // accepted.
    EXPECT_FALSE(doc.Add(bonn));
    ASSERT_TRUE(doc.Save(dir.file("order.krd"), false));
    const auto bytes = readFileBytes(dir.file("order.krd"));
    // Three records: the refused duplicate was not stored.
    ASSERT_EQ(bytes.size(), 20u + 3 * 72);
    auto nameAt = [&](int i) { return std::string(reinterpret_cast<const char*>(bytes.data() + 20 + 72 * i)); };
    // In a 72-byte record the type byte sits at offset 64.
    auto typeAt = [&](int i) { return bytes[20 + 72 * i + 64]; };
    EXPECT_EQ(nameAt(0), "aachen");  // equal names: the airport list comes first
    EXPECT_EQ(typeAt(0), WP_AIRPORT);
    EXPECT_EQ(nameAt(1), "Aachen");
    EXPECT_EQ(nameAt(2), "Bonn");
}

// beta is stored before Alpha, so the file is out of order ignoring case.
TEST_F(RegionFile, OutOfOrderFileIsSortedOnCheck) {
    const std::string path = write("x.krd", RegionFileBytes(5, {rec("beta", WP_USER, 0), rec("Alpha", WP_USER, 0)}));
    CLocDoc doc;
    doc.SetPrompt(prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // true reports that sorting was needed, and the lists are then in order.
    EXPECT_TRUE(doc.CheckOrder());
    EXPECT_TRUE(doc.IsResorted());
    EXPECT_EQ(names(doc, TypeToListPos(WP_USER)), (std::vector<std::string>{"Alpha", "beta"}));
}

// ---- unreadable files ------------------------------------------------------------------------

TEST_F(RegionFile, UnreadableFilesAreReportedAndNeverOverwritten) {
    const std::string damaged =
        "Die Datei »Germany.krd« kann nicht geöffnet werden: Sie ist beschädigt oder hat ein unbekanntes Format.";
    // Used for a header cut to 11 bytes.
    const std::vector<unsigned char> header = RegionHeader(5);
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        std::vector<std::string> shown;
    } cases[] = {
        // An unknown header is refused before any question about converting it.
        {"unknown header", RegionFileBytes(0, {rec("A", WP_USER, 0)}), {damaged}},
        {"truncated header", std::vector<unsigned char>(header.begin(), header.begin() + 11), {damaged}},
        {"conversion declined", RegionFileBytes(3, {rec("A", WP_USER, 0)}),
         {"Die Ortsdaten liegen noch im alten Format vor. Wollen Sie die Datei »Germany« umwandeln?",
          "Ortsdaten können nicht eingelesen werden."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();  // questions get the answer No
        const std::string path = write("Germany.krd", c.bytes);
        CLocDoc doc;
        doc.SetPrompt(prompt);
        // All three cases fail to open, show only their listed messages, leave the lists empty and
        // mark the path as failed.
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_EQ(prompt.Texts(), c.shown);
        EXPECT_EQ(doc.Lists().Count(), 0);
        EXPECT_TRUE(doc.HasFailed(path));

        prompt.Clear();
        // A failed path is never written, whatever the document holds.
        EXPECT_FALSE(doc.Save(path, false));
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Die Datei »Germany.krd« kann nicht gespeichert werden. "
                                                           "Die bisherige Datei bleibt unverändert."});
        EXPECT_EQ(readFileBytes(path), c.bytes);
    }
}

TEST_F(RegionFile, AnsweringNoToSaveKeepsTheFile) {
    const std::string path = write("x.krd", RegionFileBytes(5, {rec("A", WP_USER, 0)}));
    const auto before = readFileBytes(path);
    CLocDoc doc;
    doc.SetPrompt(prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.Clear();
    // The document is marked modified although its content was just cleared.
    doc.SetModifiedFlag(true);
    prompt.QueueAnswer(Answer::No);
    // With true the user is asked first. Answering No still returns true and clears the modified
    // state, and the file is untouched.
    EXPECT_TRUE(doc.Save(path, true));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Datei »x« wurde verändert. Soll die Änderung gespeichert werden?"});
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(RegionFile, OldDanishRegionTakesTheNewName) {
    CLocDoc doc;
    doc.SetPrompt(prompt);
    // A format 4 file opened with silent conversion is also renamed to the new region name.
    const std::string path = write("Danmark.krd", RegionFileBytes(4, {rec("Billund", WP_AIRPORT, 12000)}));
    ASSERT_TRUE(doc.OnOpenDocument(path, true));
    EXPECT_EQ(doc.GetPathName(), dir.file("Denmark.krd"));
    // The old file name is gone after the rename.
    EXPECT_FALSE(std::filesystem::exists(path));

    // A file of the new name is never replaced: the old one keeps its name.
    const std::string again = write("Danmark.krd", RegionFileBytes(4, {rec("Vojens", WP_AIRPORT, 12000)}));
    // Denmark.krd now exists, so this file keeps its old name, and the refusal is signalled by a
    // single beep.
    ASSERT_TRUE(doc.OnOpenDocument(again, true));
    EXPECT_EQ(doc.GetPathName(), again);
    EXPECT_EQ(prompt.Beeps(), 1);
    CLocDoc denmark;
    denmark.SetPrompt(prompt);
    ASSERT_TRUE(denmark.OnOpenDocument(dir.file("Denmark.krd"), true));
    // The first Denmark file still holds its own record, Billund.
    EXPECT_EQ(denmark.GetAt(0, 0).GetName(), "Billund");
}

// ---- merging and editing ---------------------------------------------------------------------

CLocation located(const std::string& name, int type, double lat, double lon, int elevation = 100) {
    CLocation loc;
    loc.SetName(name);
    loc.SetType(type);
    loc.Set(lat, lon);
    loc.SetElevation(elevation);
    return loc;
}

TEST_F(RegionFile, MergeDatabaseDeletesOverwritesAndInserts) {
    CLocDoc doc;
    doc.SetPrompt(prompt);
    doc.Add(located("Alt", WP_AIRPORT, 50, 8));
    doc.Add(located("Bleibt", WP_AIRPORT, 51, 8));
    doc.Add(located("Neu", WP_VOR, 52, 8));
    CLocDoc update;
    update.SetPrompt(prompt);
    update.Add(located("Alt", WP_AIRPORT, 0, 0, 0));      // deletion marker
    update.Add(located("Fehlt", WP_AIRPORT, 0, 0, 0));    // marker without a location: ignored
    update.Add(located("Neu", WP_VOR, 52.5, 8));          // overwritten
    update.Add(located("Zusatz", WP_SAIL, 53, 8));        // inserted
    // Alt is deleted, Fehlt names nothing and is ignored, Neu is overwritten with a message, and
    // Zusatz goes into a new list.
    EXPECT_TRUE(doc.MergeDatabase(update));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(names(doc, TypeToListPos(WP_AIRPORT)), std::vector<std::string>{"Bleibt"});
    EXPECT_EQ(doc.GetAt(TypeToListPos(WP_VOR), 0).m_dLat, 52.5);
    EXPECT_EQ(names(doc, TypeToListPos(WP_SAIL)), std::vector<std::string>{"Zusatz"});
    // Only overwriting is reported; deletion and insertion are silent.
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"VOR Neu wird überschrieben!"});
}

TEST_F(RegionFile, MergeUserListsTakesOnlyTheUsersOwnTypes) {
    CLocDoc fresh;
    fresh.SetPrompt(prompt);
    fresh.Add(located("Feld", WP_USER, 50, 8));
    fresh.Add(located("Punkt", WP_INTERSECTION, 50, 8));
    CLocDoc old;
    old.SetPrompt(prompt);
    old.Add(located("Feld", WP_USER, 49, 8));  // the user's version wins
    old.Add(located("Garten", WP_USER, 49, 8));
    old.Add(located("Hang", WP_SAIL, 49, 8));
    old.Add(located("Flughafen", WP_AIRPORT, 49, 8));
    // 3 counts Feld, Garten and Hang; the airport is not taken.
    EXPECT_EQ(fresh.MergeUserLists(old), 3);
    EXPECT_EQ(names(fresh, TypeToListPos(WP_USER)), (std::vector<std::string>{"Feld", "Garten"}));
    // Feld now carries the old document's latitude, so the user's version replaced the fresh one.
    EXPECT_EQ(fresh.GetAt(TypeToListPos(WP_USER), 0).m_dLat, 49);
    EXPECT_EQ(names(fresh, TypeToListPos(WP_SAIL)), std::vector<std::string>{"Hang"});
    EXPECT_TRUE(fresh.GetList(TypeToListPos(WP_AIRPORT)).empty());
}

TEST_F(RegionFile, EditorChangesKeepTheListSorted) {
    // CLocLists directly, without a document or prompt.
    CLocLists lists;
    for (const char* n : {"Alpha", "Bravo", "Charlie", "Delta"}) lists.Insert(located(n, WP_USER, 50, 8));
    const int user = TypeToListPos(WP_USER);
    int at = -1;
    // Renaming moves the record to its sorted place.
    EXPECT_EQ(lists.ChangeAt(0, located("Echo", WP_USER, 50, 8), at), CLocLists::Change::Changed);
    EXPECT_EQ(at, 3);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) order.push_back(lists.GetAt(user, i).GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"Bravo", "Charlie", "Delta", "Echo"}));
    // A name another record has is refused; unchanged data changes nothing.
    EXPECT_EQ(lists.ChangeAt(0, located("charlie", WP_USER, 50, 8), at), CLocLists::Change::DuplicateName);
    EXPECT_EQ(lists.ChangeAt(0, located("Bravo", WP_USER, 50, 8), at), CLocLists::Change::Unchanged);
    // A change of case plus a new latitude counts as changed; the record stays at 0.
    EXPECT_EQ(lists.ChangeAt(0, located("BRAVO", WP_USER, 51, 8), at), CLocLists::Change::Changed);
    EXPECT_EQ(at, 0);
    // Adding refuses exactly the same name only.
    EXPECT_EQ(lists.AddNew(located("Delta", WP_USER, 50, 8)), -1);
    // "delta" differs from "Delta" only in case and is added at 3, right after Delta and before
    // Echo.
    EXPECT_EQ(lists.AddNew(located("delta", WP_USER, 50, 8)), 3);
}

}  // namespace
