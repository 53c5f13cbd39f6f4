/*
 * Tests the index that start-up builds over the region files (*.krd) in a folder: lookup by name
 * and ident, completion, and search by position. The NameIndex fixture writes region files through
 * a CLocDoc and sets the settings' region list and path. load() then attaches the document, scans
 * the folder and rebuilds the index, in that order, and returns the current region's position. One
 * ScriptedPrompt is shared by index and document: it records every message and question, and
 * questions with no queued answer get No. Lookup adds three regions sharing the name "Frankfurt";
 * the position test spans a region border and the ±180° meridian.
 */
#include "locations/quick_find.h"

#include <gtest/gtest.h>

#include "shell/init_doc.h"
#include "locations/loc_doc.h"
#include "locations/loc_startup.h"
#include "locations/name_key.h"
#include "platform/scripted_prompt.h"
#include "support/region_fixtures.h"
#include "support/temp_dir.h"

namespace {

// Ident defaults to empty; the latitude and longitude go through CLocation::Set in that order.
CLocation place(const std::string& name, int type, double lat, double lon, const std::string& ident = "") {
    CLocation loc;
    loc.SetName(name);
    loc.SetIdent(ident);
    loc.SetType(type);
    loc.Set(lat, lon);
    return loc;
}

class NameIndex : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompt prompt;
    // settings is built from dir.path(), and index binds to the CQuickFind that settings owns, so
    // these members must stay declared in this order. Scans through settings and direct calls on
    // index act on the same object.
    CInitDoc settings{dir.path()};
    CQuickFind& index = settings.QuickFind();
    CLocDoc doc;

    NameIndex() {
        // Both the index and the document must report to the same prompt, or messages from loading
        // a region would be missed by the checks on prompt.Shown().
        index.SetPrompt(prompt);
        doc.SetPrompt(prompt);
    }

    // Saving through a CLocDoc yields a file in the newest format with sorted lists. An ASSERT
    // inside this void helper ends only the helper, so callers go on after a failed save.
    void writeRegion(const std::string& file, const std::vector<CLocation>& locations) {
        CLocDoc region;
        region.SetPrompt(prompt);
        for (const auto& loc : locations) region.Add(loc);
        ASSERT_TRUE(region.Save(dir.file(file), false));
    }
    // Replaces the whole region list; each entry is given a count of -1 and the active flag from
    // the pair.
    void setRegions(std::initializer_list<std::pair<const char*, bool>> regions) {
        index.Regions().Clear();
        for (const auto& [name, active] : regions) index.Regions().Insert({name, -1, active});
    }
    // Scans the folder and builds the index as start-up does.
    int load() {
        // The document starts at the settings' current region; ScanRegions may move both the
        // settings and the document to another region. It needs the attached document, and
        // RebuildIndex needs the scanned region list.
        doc.SetPathName(settings.GetRegionPath());
        index.Attach(&doc);
        const int current = index.ScanRegions(settings);
        index.RebuildIndex();
        return current;
    }
    // Regions in list order, active ones marked with "*", e.g. {"alps", "Austria", "Germany*"}.
    std::vector<std::string> regionNames() const {
        std::vector<std::string> out;
        for (const auto& e : index.Regions().Entries()) out.push_back(e.name + (e.active ? "*" : ""));
        return out;
    }
};

// ---- scanning -------------------------------------------------------------------------------

// Start-up reads a region file several times (scan, index, the current
// region): a damaged end is told once.
TEST_F(NameIndex, DamagedRegionIsToldOnce) {
    writeRegion("Germany.krd", {place("Egelsbach", WP_AIRPORT, 49.96, 8.64), place("Langen", WP_USER, 50.0, 8.6)});
    auto bytes = readFileBytes(dir.file("Germany.krd"));
    // Cutting 7 bytes leaves the last record incomplete, so only Egelsbach survives as a whole
    // record.
    bytes.resize(bytes.size() - 7);
    writeFileBytes(dir.file("Germany.krd"), bytes);
    setRegions({{"Germany", true}});
    settings.SetRegionPath(dir.file("Germany.krd"));
    // Clearing here means only the messages of load() and the lookup are counted.
    prompt.Clear();
    load();
    CLocation loc;
    EXPECT_TRUE(index.FindLocationByName("Egelsbach", loc));
    ASSERT_EQ(prompt.Shown().size(), 1u) << ::testing::PrintToString(prompt.Texts());
    EXPECT_NE(prompt.Shown()[0].text.find("»Germany.krd« ist am Ende beschädigt"), std::string::npos);
    // The damaged state is still remembered after loading, so a later save can keep a backup
    // first.
    EXPECT_TRUE(doc.HasDamagedEnd(dir.file("Germany.krd")));
}

TEST_F(NameIndex, ScanBringsTheRegionListUpToDate) {
    writeRegion("Germany.krd", {place("Egelsbach", WP_AIRPORT, 49.96, 8.64)});
    // The upper-case extension is still found, and "alps" sorts before "Austria", so the region
    // order ignores case.
    writeRegion("alps.KRD", {place("Zugspitze", WP_USER, 47.42, 10.98), place("Watzmann", WP_USER, 47.55, 12.92)});
    // An old file (converted after the question) and one out of order.
    RecordFields old;
    old.name = "Bern";
    old.lat = 46.9;
    old.lon = 7.5;
    // Format 3 is old and triggers the conversion question.
    writeFileBytes(dir.file("Schweiz.krd"), RegionFileBytes(3, {old}));
    RecordFields b = old, a = old;
    b.name = "Wien";
    a.name = "Graz";
    // Format 5 needs no conversion, but Wien comes before Graz, so the file is sorted and written
    // back without asking.
    writeFileBytes(dir.file("Austria.krd"), RegionFileBytes(5, {b, a}));
    // "Gone" has no file; Austria is listed but inactive.
    setRegions({{"Gone", true}, {"Germany", true}, {"Austria", false}});
    settings.SetRegionPath(dir.file("Austria.krd"));

    // Exactly one Yes is queued, for the only question, about Schweiz.
    prompt.QueueAnswer(Answer::Yes);
    const int current = load();
    // Gone is dropped, the new files alps and Schweiz join inactive, and Germany keeps its active
    // mark.
    EXPECT_EQ(regionNames(), (std::vector<std::string>{"alps", "Austria", "Germany*", "Schweiz"}));
    EXPECT_EQ(current, 2);  // Austria is not active: the first active region
    EXPECT_EQ(settings.GetRegionPath(), dir.file("Germany.krd"));
    EXPECT_EQ(doc.GetPathName(), dir.file("Germany.krd"));
    // The document holds Germany, whose file has one location.
    EXPECT_EQ(doc.Lists().Count(), 1);
    // Entry 0 is alps, with its two locations.
    EXPECT_EQ(index.Regions().Entries()[0].count, 2);
    EXPECT_EQ(index.RegionPath(0), dir.file("alps.KRD"));
    // One question, for the old file; both repaired files are written back.
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{
                                  "Die Ortsdaten liegen noch im alten Format vor. Wollen Sie die Datei »Schweiz« "
                                  "umwandeln?"});
    // After conversion the header matches the newest one, whose byte 7 is '4' (compare the header
    // checked in region_file_test).
    EXPECT_EQ(readFileBytes(dir.file("Schweiz.krd"))[7], '4');
    const auto austria = readFileBytes(dir.file("Austria.krd"));
    // Offset 20 is the first record's name; Graz now comes first, so the sorted file was written
    // back.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(austria.data() + 20)), "Graz");
    // Only the active region is in the index.
    EXPECT_EQ(index.Names().Count(), 1);
}

TEST_F(NameIndex, DeclinedConversionIsAskedOnceAndTheFileKept) {
    RecordFields old;
    old.name = "Bern";
    old.lat = 46.9;
    old.lon = 7.5;
    // Format 2 is old, so opening asks about conversion, and the unqueued answer is No.
    const auto bytes = RegionFileBytes(2, {old});
    writeFileBytes(dir.file("Schweiz.krd"), bytes);
    setRegions({{"Schweiz", true}});
    settings.SetRegionPath(dir.file("Schweiz.krd"));
    // The region stays current even though it could not be read, and nothing enters the index.
    EXPECT_EQ(load(), 0);  // questions get the answer No
    EXPECT_EQ(prompt.Texts(), (std::vector<std::string>{
                                  "Die Ortsdaten liegen noch im alten Format vor. Wollen Sie die Datei »Schweiz« "
                                  "umwandeln?",
                                  "Ortsdaten können nicht eingelesen werden."}));
    EXPECT_EQ(index.Names().Count(), 0);
    // A document whose load failed refuses to save, so the original bytes survive.
    EXPECT_FALSE(doc.Save(doc.GetPathName(), false));
    EXPECT_EQ(readFileBytes(dir.file("Schweiz.krd")), bytes);
}

TEST_F(NameIndex, CurrentRegionChoice) {
    writeRegion("A.krd", {place("a", WP_USER, 1, 1)});
    writeRegion("B.krd", {place("b", WP_USER, 1, 1)});
    writeRegion("C.krd", {place("c", WP_USER, 1, 1)});
    // Each case lists the regions with their active flags, the expected current position and the
    // expected mark of that region after load().
    const struct {
        std::vector<std::pair<const char*, bool>> regions;
        int current;
        const char* activeAfter;
    } cases[] = {
        {{{"A", false}, {"B", true}, {"C", true}}, 1, "B*"},
        {{{"A", false}, {"B", false}, {"C", true}}, 2, "C*"},
        {{{"A", false}, {"B", false}, {"C", false}}, 0, "A*"},  // none active: the first becomes active
    };
    for (const auto& c : cases) {
        // Same as setRegions, repeated per case because the list changes between loads.
        index.Regions().Clear();
        for (const auto& [name, active] : c.regions) index.Regions().Insert({name, -1, active});
        // The path always names B, so only B's active flag decides whether B stays current.
        settings.SetRegionPath(dir.file("B.krd"));
        EXPECT_EQ(load(), c.current);
        EXPECT_EQ(regionNames()[c.current], c.activeAfter);
        // std::string(c.activeAfter, 1) takes just the first character, i.e. the name without the
        // "*".
        EXPECT_EQ(settings.GetRegionName(), std::string(c.activeAfter, 1));
    }
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(NameIndex, ActivationLoadsTheShownRegionAndRebuildsOnChange) {
    writeRegion("A.krd", {place("a", WP_USER, 1, 1)});
    writeRegion("B.krd", {place("b", WP_USER, 1, 1)});
    writeRegion("C.krd", {place("c", WP_USER, 1, 1)});
    setRegions({{"A", true}, {"B", false}, {"C", false}});
    settings.SetRegionPath(dir.file("A.krd"));
    load();
    // The flags switch A off and B and C on; -1 shows the first active region (B). The result is
    // true because the set of active regions changed and the index was rebuilt.
    EXPECT_TRUE(index.ApplyActivation({false, true, true}, -1));
    EXPECT_EQ(regionNames(), (std::vector<std::string>{"A", "B*", "C*"}));
    EXPECT_EQ(doc.GetPathName(), dir.file("B.krd"));
    EXPECT_EQ(doc.GetRegionIndex(), 1);
    int at = 0;
    EXPECT_TRUE(index.Find("c", false, at));
    // A is inactive now, so its name left the index.
    EXPECT_FALSE(index.Find("a", false, at));
    // Only another region to show: loaded, but the index stays as it is.
    EXPECT_FALSE(index.ApplyActivation({false, true, true}, 2));
    EXPECT_EQ(doc.GetPathName(), dir.file("C.krd"));
    EXPECT_TRUE(index.Find("b", false, at));
}

TEST_F(NameIndex, MissingRegionsAreReported) {
    // An empty folder gives -1 and one message.
    EXPECT_EQ(load(), -1);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Im Navora-Verzeichnis wurden keine Ortsdaten (*.krd) gefunden!"});

    // A vanished "Germany" is reported only when the settings came from a file.
    writeRegion("Austria.krd", {place("Graz", WP_USER, 47, 15)});
    setRegions({{"Germany", true}, {"Austria", true}});
    // Saving and reopening the settings makes fromFile not new, unlike settings, which here came
    // from no file.
    ASSERT_TRUE(settings.OnSaveDocument(settings.GetSettingsPath()));
    CInitDoc fromFile(dir.path());
    ASSERT_TRUE(fromFile.OnOpenDocument(fromFile.GetSettingsPath()));
    prompt.Clear();
    CLocDoc other;
    other.SetPrompt(prompt);
    fromFile.QuickFind().Attach(&other);
    fromFile.QuickFind().SetPrompt(prompt);
    // Austria, the only file left, becomes position 0, and the vanished Germany is named once.
    EXPECT_EQ(fromFile.QuickFind().ScanRegions(fromFile), 0);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Region »Germany« wurde nicht mehr gefunden!"});
}

TEST_F(NameIndex, StartUpActivatesAndLoadsTheCurrentRegionAndChoosesAHome) {
    CLocation invalid = place("Aigen", WP_AIRPORT, 47.5, 14.1);
    // The variation of 200 makes Aigen invalid.
    invalid.SetVariation(200);
    writeRegion("Austria.krd", {invalid, place("Aaa", WP_VOR, 47, 15), place("Graz", WP_AIRPORT, 47, 15.4, "LOWG"),
                                place("Wien", WP_AIRPORT, 48.1, 16.6, "LOWW")});
    ASSERT_TRUE(settings.IsNew());
    // The settings' own region (Germany) has no file: the first region starts.
    EXPECT_EQ(LoadLocationDatabase(settings, doc), 0);
    EXPECT_EQ(regionNames(), (std::vector<std::string>{"Austria*"}));
    EXPECT_EQ(doc.GetPathName(), dir.file("Austria.krd"));
    EXPECT_EQ(doc.Lists().Count(), 4);
    EXPECT_EQ(doc.GetRegionIndex(), 0);

    // Aigen sorts first but is invalid and Aaa is a VOR, so Graz is chosen ahead of Wien.
    EXPECT_TRUE(ChooseHomeAirfield(settings));
    EXPECT_EQ(settings.GetHome().GetName(), "Graz");  // the invalid Aigen is passed over
    EXPECT_EQ(settings.GetHome().GetRegion(), "Austria");

    // With the only region inactive and the index rebuilt, no airfield is left, and the home is
    // reset to the empty location.
    index.Regions().Entries()[0].active = false;
    index.RebuildIndex();
    EXPECT_FALSE(ChooseHomeAirfield(settings));
    EXPECT_EQ(settings.GetHome(), CInitDoc::MakeEmptyLocation());
}

TEST_F(NameIndex, NewSettingsStartWithTheirOwnRegionWhenItIsThere) {
    writeRegion("Germany.krd", {place("Egelsbach", WP_AIRPORT, 49.96, 8.64, "EDFE")});
    writeRegion("Austria.krd", {place("Graz", WP_AIRPORT, 47, 15.4, "LOWG")});
    ASSERT_TRUE(settings.IsNew());
    // Germany exists, so it becomes current at position 1, after Austria.
    EXPECT_EQ(LoadLocationDatabase(settings, doc), 1);
    EXPECT_EQ(regionNames(), (std::vector<std::string>{"Austria", "Germany*"}));
    EXPECT_EQ(doc.GetPathName(), dir.file("Germany.krd"));
    EXPECT_TRUE(ChooseHomeAirfield(settings));
    EXPECT_EQ(settings.GetHome().GetName(), "Egelsbach");
}

// ---- lookup by name ------------------------------------------------------------------------------

class Lookup : public NameIndex {
protected:
    void SetUp() override {
        // A position of 1000°/1000° counts as no position: the name is indexed, the position is
        // not.
        CLocation noPosition = place("Irgendwo", WP_USER, 1000.0, 1000.0);
        writeRegion("Alpha.krd", {place("Frankfurt-Egelsb.", WP_AIRPORT, 49.96, 8.64, "EDFE"),
                                  place("Frankfurt", WP_VOR, 50.05, 8.64, "FFM"), place("Kirn", WP_USER, 49.8, 7.4, "KIRN"),
                                  place("St. Peter", WP_USER, 48, 8), place("Stade", WP_AIRPORT, 53.56, 9.5),
                                  place("St.Gallen", WP_AIRPORT, 47.5, 9.6), noPosition});
        // "Frankfurt" also appears in Beta and Gamma, so the name occurs in all three regions.
        writeRegion("Beta.krd", {place("Frankfurt", WP_NDB, 50.06, 8.65)});
        writeRegion("Gamma.krd", {place("Frankfurt", WP_NDB, 50.07, 8.66)});
        setRegions({{"Alpha", true}, {"Beta", true}, {"Gamma", true}});
        settings.SetRegionPath(dir.file("Alpha.krd"));
        load();
    }
};

TEST_F(Lookup, NameAndIdentEntries) {
    // 9 names, plus the idents EDFE and FFM (Kirn's ident equals its name).
    EXPECT_EQ(index.Names().Count(), 11);
    // 9 locations minus Irgendwo.
    EXPECT_EQ(index.Positions().Count(), 8);  // not the location without a position

    int found = -1;
    ASSERT_TRUE(index.Find("edfe", false, found));
    EXPECT_EQ(index.Names().Text(found), "EDFE");
    CLocation loc;
    int region = -1;
    ASSERT_TRUE(index.LocationOf(found, loc, region));
    EXPECT_EQ(loc.GetName(), "Frankfurt-Egelsb.");
    EXPECT_EQ(loc.GetRegion(), "Alpha");
    EXPECT_EQ(region, 0);
    EXPECT_TRUE(index.Find("EDFE", true, found));
    EXPECT_FALSE(index.Find("Edfe", true, found));
    // Find matches whole names only, not a prefix.
    EXPECT_FALSE(index.Find("Frank", false, found));
    // An index past the end of the name list fails instead of returning a location.
    EXPECT_FALSE(index.LocationOf(99, loc, region));
}

TEST_F(Lookup, SameNameInSeveralRegionsFormsOneRun) {
    int first = -1, last = -1;
    ASSERT_TRUE(index.Range("FRANKFURT", first, last));
    // A difference of 2 means three entries: Alpha's VOR and the NDBs of Beta and Gamma.
    ASSERT_EQ(last - first, 2);
    std::vector<int> regions;
    for (int i = first; i <= last; ++i) {
        CLocation loc;
        int region = -1;
        ASSERT_TRUE(index.LocationOf(i, loc, region));
        regions.push_back(region);
    }
    // Inside the run the entries follow region order.
    EXPECT_EQ(regions, (std::vector<int>{0, 1, 2}));
    CLocation loc;
    ASSERT_TRUE(index.FindLocationByName("frankfurt", loc));
    // The first of the run, Alpha's VOR, is returned.
    EXPECT_EQ(loc.GetType(), WP_VOR);
    EXPECT_FALSE(index.FindLocationByName("Irgendwo", loc));  // found, but without a position
}

TEST_F(Lookup, CompletionAndAmbiguousPrefixes) {
    std::string text = "stad";
    // The unique match replaces the text with the stored spelling.
    EXPECT_TRUE(index.Complete(text, 4));
    EXPECT_EQ(text, "Stade");
    text = "Fran";
    EXPECT_TRUE(index.Complete(text, 4));
    // Several names start with "Fran"; only the common start "Frankfurt" is checked.
    EXPECT_EQ(text.rfind("Frankfurt", 0), 0u);
    text = "Xyz";
    // No match leaves the text unchanged.
    EXPECT_FALSE(index.Complete(text, 3));
    EXPECT_EQ(text, "Xyz");

    int at = -1, first = -1, last = -1;
    ASSERT_TRUE(index.Find("St.Gallen", false, at));
    // "St." compares only "St": St. Peter, St.Gallen and Stade.
    EXPECT_TRUE(index.AmbiguousPrefix(3, at, first, last));
    EXPECT_EQ(last - first, 2);
    // Four characters "St.G" match St.Gallen alone.
    EXPECT_FALSE(index.AmbiguousPrefix(4, at, first, last));
    ASSERT_TRUE(index.Find("Kirn", false, at));
    // Only Kirn starts with "K"; its ident equals its name and adds no entry.
    EXPECT_FALSE(index.AmbiguousPrefix(1, at, first, last));
}

TEST(EmptyIndex, FindsNothing) {
    ScriptedPrompt prompt;
    // A default-built index with no document and no regions: lookups fail quietly, and MakeRoom(0)
    // succeeds.
    CQuickFind index;
    index.SetPrompt(prompt);
    int at = 0, first = 0, last = 0;
    std::string text = "Egel";
    CLocation loc;
    EXPECT_FALSE(index.Find("Egelsbach", false, at));
    EXPECT_FALSE(index.Range("Egelsbach", first, last));
    EXPECT_FALSE(index.Complete(text, 4));
    EXPECT_FALSE(index.FirstAirfield(loc));
    EXPECT_FALSE(index.StartSearch(CLatLon::MakeBox(50, 8, 10)));
    EXPECT_TRUE(index.MakeRoom(0));
    EXPECT_TRUE(prompt.Shown().empty());
}

// ---- lookup by position -----------------------------------------------------------------------------

TEST_F(NameIndex, PositionSearchServesRegionByRegionAcrossBorders) {
    // Two regions along a common border, their locations interleaved by latitude.
    writeRegion("East.krd", {place("E1", WP_USER, 47.05, 9.01), place("E2", WP_NDB, 47.25, 9.02)});
    // Far lies at 49° and stays outside the box.
    writeRegion("West.krd", {place("W1", WP_USER, 47.00, 8.99), place("W2", WP_USER, 47.20, 8.98),
                             place("Far", WP_USER, 49.0, 9.0)});
    // Fiji and Tonga sit on both sides of the ±180° meridian.
    writeRegion("Pacific.krd", {place("Fiji", WP_USER, -17.0, 179.95), place("Tonga", WP_USER, -17.1, -179.95)});
    setRegions({{"East", true}, {"Pacific", true}, {"West", true}});
    settings.SetRegionPath(dir.file("West.krd"));
    load();
    // The document holds an edited region; lookups must leave it alone.
    CLocation unsaved = place("Neu", WP_USER, 47.1, 9.0);
    // Neu is added only to the loaded document, never saved.
    doc.Add(unsaved);

    // Collects "region:name" for every hit in the order NextHit delivers them.
    auto search = [&](const LatLonBox& box) {
        std::vector<std::string> hits;
        if (!index.StartSearch(box)) return hits;
        CLocation loc;
        int region = -1;
        while (index.NextHit(loc, region)) hits.push_back(loc.GetRegion() + ":" + loc.GetName());
        return hits;
    };
    // West's hits come before East's, and each region's hits come in latitude order.
    EXPECT_EQ(search(CLatLon::MakeBox(47.1, 9.0, 0.3)),
              (std::vector<std::string>{"West:W1", "West:W2", "East:E1", "East:E2"}));
    // A box centred on 180° finds both, Tonga (-17.1) before Fiji (-17.0).
    EXPECT_EQ(search(CLatLon::MakeBox(-17.05, 180.0, 0.2)), (std::vector<std::string>{"Pacific:Tonga", "Pacific:Fiji"}));
    EXPECT_TRUE(search(CLatLon::MakeBox(30, 0, 1)).empty());

    EXPECT_EQ(doc.GetPathName(), dir.file("West.krd"));
    // West's three saved locations plus the unsaved Neu: the search did not reload the document.
    EXPECT_EQ(doc.Lists().Count(), 4);
    int at = 0;
    EXPECT_TRUE(doc.Find(TypeToListPos(WP_USER), "Neu", at));
}

}  // namespace
