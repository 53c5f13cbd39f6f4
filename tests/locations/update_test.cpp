#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "locations/loc_update.h"
#include "locations/location_types.h"
#include "locations/quick_find.h"
#include "locations/region_list.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "support/program_dir.h"
#include "support/region_fixtures.h"

namespace {

// The airspace side, recording what it is asked to do.
class FakeAirspaces : public AirspaceUpdateStep {
public:
    std::string dir;
    bool succeed = true;
    bool hasOld = true;
    std::vector<std::pair<std::string, std::string>> copies;
    int regionUpdates = 0;

    std::string AirspaceDir() const override { return dir; }
    bool CopyAirspaceFile(const std::string& source, const std::string& target, Prompt& prompt,
                          const std::function<void()>& merging) override {
        copies.emplace_back(source, target);
        if (!succeed) {
            prompt.Message(FormatStr(61700, baseName(source).c_str()), MessageKind::Error);
            return false;
        }
        if (hasOld) merging();
        return true;
    }
    void UpdateRegions(const CRegionList&) override { ++regionUpdates; }
};

class Update : public ProgramDir {
protected:
    std::string source;
    FakeAirspaces airspaces;
    std::vector<std::string> statuses;

    void SetUp() override {
        ProgramDir::SetUp();
        // The user's own entries in Germany: one of each kind the update keeps,
        // and a user point named like an airport of the new data.
        CLocDoc germanyDoc;
        ASSERT_TRUE(germanyDoc.OnOpenDocument(germany()));
        germanyDoc.Add(MakeLocation("Hütte", WP_USER, 50.1, 7.1));
        germanyDoc.Add(MakeLocation("KOPAG", WP_INTERSECTION, 50.2, 7.2));
        germanyDoc.Add(MakeLocation("Wasserkuppe", WP_SAIL, 50.5, 9.9));
        germanyDoc.Add(MakeLocation("Klinik", WP_HELI, 50.3, 7.3));
        germanyDoc.Add(MakeLocation("Siegburg", WP_USER, 50.8, 7.2));
        ASSERT_TRUE(germanyDoc.Save(germany(), false));
        userGermany = readFileBytes(germany());
        userAustria = readFileBytes(austria());

        source = dir.path() + "update/";
        std::filesystem::create_directory(source);
        airspaces.dir = dir.path() + "Airspaces/";
        std::filesystem::create_directory(airspaces.dir);
        // The new data: Germany with a changed and an added airport (and a
        // new user point "Siegburg" of its own), and a region the user lacks.
        CLocDoc fresh;
        CLocation aachen = MakeLocation("Aachen", WP_AIRPORT, 50.823, 6.187, "EDKA");
        aachen.SetElevation(623);
        fresh.Add(aachen);
        fresh.Add(MakeLocation("Siegburg", WP_AIRPORT, 50.79, 7.2, "EDKB"));
        fresh.Add(MakeLocation("Siegburg", WP_USER, 1.0, 1.0));
        fresh.Add(MakeLocation("Frankfurt", WP_VOR, 50.05, 8.64, "FFM"));
        ASSERT_TRUE(fresh.Save(source + "Germany.krd", false));
        CLocDoc swiss;
        swiss.Add(MakeLocation("Bern", WP_AIRPORT, 46.91, 7.5, "LSZB"));
        ASSERT_TRUE(swiss.Save(source + "Schweiz.krd", false));
        prompt.Clear();
    }

    CLocUpdate makeUpdate() {
        CLocUpdate update(settings, doc, &airspaces, prompt);
        update.onStatus = [this](const std::string& s) { statuses.push_back(s); };
        return update;
    }

    // Every region file there must be present and readable, and the user's
    // own locations of Germany must be in it.
    void expectUserDataSafe() {
        for (const std::string& path : {germany(), austria()}) {
            ASSERT_TRUE(fileExists(path)) << path;
            CLocDoc check;
            EXPECT_TRUE(check.OnOpenDocument(path)) << path;
        }
        EXPECT_EQ(namesInFile(germany(), WP_USER), (std::vector<std::string>{"Hütte", "Siegburg"}));
        EXPECT_EQ(namesInFile(germany(), WP_INTERSECTION), std::vector<std::string>{"KOPAG"});
        EXPECT_EQ(namesInFile(germany(), WP_SAIL), std::vector<std::string>{"Wasserkuppe"});
        EXPECT_EQ(namesInFile(germany(), WP_HELI), std::vector<std::string>{"Klinik"});
    }

    std::vector<unsigned char> userGermany;
    std::vector<unsigned char> userAustria;
};

TEST_F(Update, ReplacesRegionsAndKeepsTheUsersOwnLocations) {
    writeFileBytes(source + "Germany.spa", {1});
    CLocUpdate update = makeUpdate();
    ASSERT_TRUE(update.Start(source));
    update.RunToEnd();

    EXPECT_EQ(update.Status(), CLocUpdate::kFinished);
    EXPECT_TRUE(update.AnyWritten());
    expectUserDataSafe();
    // The new data replaced the old: Bonn and Egelsbach are gone, Aachen changed.
    EXPECT_EQ(namesInFile(germany(), WP_AIRPORT), (std::vector<std::string>{"Aachen", "Siegburg"}));
    EXPECT_EQ(*inFile(germany(), WP_AIRPORT, "Aachen").GetElevation(), 623);
    // The user's point of an equal name replaced the one of the new data.
    EXPECT_NEAR(inFile(germany(), WP_USER, "Siegburg").m_dLat, 50.8, 1e-9);
    EXPECT_EQ(readFileBytes(dir.file("Germany.old")), userGermany);
    EXPECT_EQ(readFileBytes(austria()), userAustria);
    EXPECT_TRUE(fileExists(dir.file("Schweiz.krd")));
    EXPECT_FALSE(fileExists(dir.file("Schweiz.old")));

    // A new region joins the list inactive; the name index knows the kept points.
    const CRegionList& regions = settings.QuickFind().Regions();
    ASSERT_GE(regions.Find("Schweiz"), 0);
    EXPECT_FALSE(regions.Entries()[regions.Find("Schweiz")].active);
    int at = 0;
    EXPECT_TRUE(settings.QuickFind().Find("Hütte", false, at));
    EXPECT_TRUE(settings.QuickFind().Find("EDKB", false, at));
    EXPECT_EQ(doc.GetRegionName(), "Germany");

    // The airspace file went to the airspace folder, with the user's airspaces.
    ASSERT_EQ(airspaces.copies.size(), 1u);
    EXPECT_EQ(airspaces.copies[0].first, source + "Germany.spa");
    EXPECT_EQ(airspaces.copies[0].second, airspaces.dir + "Germany.spa");
    EXPECT_EQ(airspaces.regionUpdates, 1);

    const auto& report = update.Report();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_TRUE(report[0].written && report[0].hadOldFile);
    EXPECT_EQ(report[0].userLocations, 5);
    EXPECT_EQ(report[0].airspace, RegionUpdateReport::Airspace::Written);
    EXPECT_TRUE(report[0].mergedAirspaces);
    EXPECT_TRUE(report[1].written && !report[1].hadOldFile);
    EXPECT_EQ(report[1].airspace, RegionUpdateReport::Airspace::None);
    const std::vector<std::string> expected = {
        "Kopiert die Datenbank »Germany«...", "Überträgt Ihre Benutzerwegpunkte...",
        "Kopiert die Datenbank »Schweiz«...", "Kopiert den Luftraum »Germany«...",
        "Überträgt Ihre selbstdefinierten Lufträume...", CLocUpdate::kFinished};
    EXPECT_EQ(statuses, expected);
}

// New data out of name order are put in order before the user's points are
// merged in, so an equal name replaces its record instead of doubling it.
TEST_F(Update, NewFileOutOfOrderIsSortedBeforeTheMerge) {
    RecordFields zoo;
    zoo.name = "Zoo";
    zoo.lat = 50.0;
    zoo.lon = 7.0;
    RecordFields siegburg = zoo;
    siegburg.name = "Siegburg";
    siegburg.lat = 1.0;
    RecordFields aachen = zoo;
    aachen.name = "Aachen";
    writeFileBytes(source + "Germany.krd", RegionFileBytes(5, {zoo, siegburg, aachen}));
    CLocUpdate update = makeUpdate();
    ASSERT_TRUE(update.Start(source));
    update.RunToEnd();
    EXPECT_EQ(namesInFile(germany(), WP_USER), (std::vector<std::string>{"Aachen", "Hütte", "Siegburg", "Zoo"}));
    EXPECT_NEAR(inFile(germany(), WP_USER, "Siegburg").m_dLat, 50.8, 1e-9);
}

TEST_F(Update, SecondUpdateReplacesTheOldFileOfTheFirst) {
    CLocUpdate first = makeUpdate();
    ASSERT_TRUE(first.Start(source));
    first.RunToEnd();
    const auto afterFirst = readFileBytes(germany());
    CLocUpdate second = makeUpdate();
    ASSERT_TRUE(second.Start(source));
    second.RunToEnd();
    EXPECT_EQ(readFileBytes(dir.file("Germany.old")), afterFirst);
    expectUserDataSafe();
}

TEST_F(Update, NothingToUpdateChangesNothing) {
    std::filesystem::remove(source + "Germany.krd");
    std::filesystem::remove(source + "Schweiz.krd");
    writeFileBytes(source + "Germany.spa", {1});
    for (const std::string& folder : {source, dir.path() + "missing/", dir.path()}) {
        CLocUpdate update = makeUpdate();
        EXPECT_FALSE(update.Start(folder)) << folder;
        EXPECT_EQ(update.Status(), CLocUpdate::kNotFound);
        EXPECT_EQ(update.PendingStep(), CLocUpdate::STEP_NONE);
    }
    EXPECT_TRUE(airspaces.copies.empty());
    EXPECT_EQ(readFileBytes(germany()), userGermany);
    EXPECT_FALSE(fileExists(dir.file("Germany.old")));
}

// A cancel after any number of steps leaves every region present, readable
// and with the user's own locations.
TEST_F(Update, CancelAtEveryStepKeepsEveryRegion) {
    writeFileBytes(source + "Germany.spa", {1});
    for (int steps = 0;; ++steps) {
        SCOPED_TRACE(steps);
        // Start each round from the user's files.
        writeFileBytes(germany(), userGermany);
        std::filesystem::remove(dir.file("Germany.old"));
        std::filesystem::remove(dir.file("Schweiz.krd"));
        CLocUpdate update = makeUpdate();
        ASSERT_TRUE(update.Start(source));
        for (int i = 0; i < steps && update.PendingStep() != CLocUpdate::STEP_NONE; ++i) update.RunStep();
        const CLocUpdate::Step pending = update.PendingStep();
        const std::string message = update.Cancel();
        expectUserDataSafe();
        EXPECT_EQ(update.PendingStep(), CLocUpdate::STEP_NONE);
        EXPECT_EQ(update.Status(), CLocUpdate::kFinished);
        if (pending == CLocUpdate::STEP_COPY && steps == 1) {
            // Set aside and not yet replaced: the user's file is back as it was.
            EXPECT_EQ(message, "Die Berichtigung wurde beim Übertragen der Benutzerwegpunkte für Germany abgebrochen!");
            EXPECT_EQ(readFileBytes(germany()), userGermany);
            EXPECT_FALSE(fileExists(dir.file("Germany.old")));
            EXPECT_TRUE(update.Report()[0].oldRestored);
        }
        if (pending == CLocUpdate::STEP_RETIRE && steps == 0) {
            EXPECT_EQ(message, "Die Berichtigung wurde beim Kopieren von Germany abgebrochen!");
            EXPECT_EQ(readFileBytes(germany()), userGermany);
        }
        if (pending == CLocUpdate::STEP_NONE) {
            EXPECT_EQ(message, "Ein Abbruch ist nicht mehr möglich, weil die Berichtigung gerade abgeschlossen wurde!");
            break;
        }
        // A written region reaches the region list even after a cancel.
        EXPECT_EQ(settings.QuickFind().Regions().Find("Schweiz") >= 0, fileExists(dir.file("Schweiz.krd")));
    }
}

TEST_F(Update, FailedSaveGivesTheUserHisFileBack) {
    CLocUpdate update = makeUpdate();
    ASSERT_TRUE(update.Start(source));
    update.RunStep();  // Germany set aside
    ASSERT_TRUE(fileExists(dir.file("Germany.old")));
    AtomicFile::InjectFailure(ENOSPC);
    update.RunStep();  // its copy fails
    AtomicFile::InjectFailure(0);
    update.RunToEnd();
    EXPECT_EQ(readFileBytes(germany()), userGermany);
    EXPECT_FALSE(fileExists(dir.file("Germany.old")));
    EXPECT_FALSE(update.Report()[0].written);
    EXPECT_TRUE(update.Report()[0].oldRestored);
    EXPECT_FALSE(update.Report()[0].problem.empty());
    EXPECT_TRUE(update.Report()[1].written);  // the next region went on
    ASSERT_FALSE(prompt.Shown().empty());
    EXPECT_NE(prompt.Shown()[0].text.find("Germany.krd"), std::string::npos);
    expectUserDataSafe();
}

// A damaged new file or an unreadable old one: named in a message, and the
// user's region stays as it was.
TEST_F(Update, DamagedFilesChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string named;
    };
    const std::vector<Case> cases = {
        {"unknown header", [this] { writeFileBytes(source + "Germany.krd", RegionHeader(0)); }, "Germany.krd"},
        {"short header", [this] { writeFileBytes(source + "Germany.krd", {'V', 'X'}); }, "Germany.krd"},
        {"partial record",
         [this] {
             auto bytes = readFileBytes(source + "Germany.krd");
             bytes.resize(bytes.size() - 10);
             writeFileBytes(source + "Germany.krd", bytes);
         },
         "Germany.krd"},
        {"user's file unreadable", [this] { writeFileBytes(germany(), RegionHeader(0)); }, "Germany.old"},
    };
    const auto fresh = readFileBytes(source + "Germany.krd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(source + "Germany.krd", fresh);
        writeFileBytes(germany(), userGermany);
        c.damage();
        const auto before = readFileBytes(germany());
        prompt.Clear();
        CLocUpdate update = makeUpdate();
        ASSERT_TRUE(update.Start(source));
        update.RunToEnd();
        EXPECT_EQ(readFileBytes(germany()), before);
        EXPECT_FALSE(fileExists(dir.file("Germany.old")));
        EXPECT_FALSE(update.Report()[0].written);
        bool named = false;
        for (const auto& shown : prompt.Shown()) named = named || shown.text.find(c.named) != std::string::npos;
        EXPECT_TRUE(named);
    }
}

TEST_F(Update, DamagedAirspaceFileIsReportedAndChangesNothingElse) {
    writeFileBytes(source + "GERMANY.SPA", {1});
    airspaces.succeed = false;
    CLocUpdate update = makeUpdate();
    ASSERT_TRUE(update.Start(source));
    update.RunToEnd();
    ASSERT_EQ(airspaces.copies.size(), 1u);
    EXPECT_EQ(airspaces.copies[0].first, source + "GERMANY.SPA");
    EXPECT_EQ(update.Report()[0].airspace, RegionUpdateReport::Airspace::Failed);
    EXPECT_TRUE(prompt.WasShown(FormatStr(61700, "GERMANY.SPA")));
    expectUserDataSafe();
}

}  // namespace
