/*
 * Drives CPlaneDoc through opening, converting and saving the aircraft database file and through
 * its aircraft menu. A scripted prompt supplies queued answers and records every message and beep.
 * Each test writes raw bytes to a temporary file, opens it, and then checks the planes read, the
 * messages shown in order, and the bytes left on disk. A file is a 20-byte header naming the
 * format, followed by fixed-size records: 98 bytes in format 1, 240 in format 2 and 408 in format
 * 3. An older format is converted only after the user says yes, and is then saved at once. Broken
 * or declined files are never overwritten, and a damaged file is kept as ".bak" before the first
 * save over it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "aircraft/plane_doc.h"
#include "aircraft/plane_file.h"
#include "shell/init_doc.h"
#include "platform/numtext.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "support/plane_fixtures.h"
#include "support/temp_dir.h"

namespace {

// Header texts of the three formats. The broken-file cases show that a header must match in full,
// trailing spaces included, and that an unknown version is refused.
constexpr const char* kHeader1 = "VX PL  1.00  ";
constexpr const char* kHeader2 = "VX PL  2.10  ";
constexpr const char* kHeader3 = "VX PL  3.00  ";

// Packs a plane into its current-format record bytes, which planeFile places after a header.
std::vector<uint8_t> packed(const CPlane& p) {
    const CPlane::Packed b = p.Pack();
    return {b.begin(), b.end()};
}

// The oldest record, laid out by its own table; the unused bytes hold junk.
std::vector<uint8_t> format1Record() {
    // Offsets are byte positions in the 98-byte record. format1Expected takes no field from
    // offsets 26 or 34, so those two writes check that the conversion skips them.
    ByteBlock b(98);
    b.text(0, "Klemm Ü", CodePage::Cp850)
        .i16(12, 90)
        .f32(14, 22.5f)
        .i16(18, 65)
        .f32(20, 25)
        .i16(24, 700)
        .i32(26, 0x7f7f7f7f)
        .i16(30, 500)
        .i16(32, 400)
        .i32(34, 0x11111111)
        .f32(38, 500)
        .f32(42, 450.5f)
        .f32(46, 80)
        .f32(50, 2)
        .f32(54, 1.2f)
        .f32(58, 0.9f)
        .f32(62, 1.8f)
        .f32(66, 2.4f)
        .f32(70, 2.9f)
        .f32(74, 758)
        .f32(78, 0.85f)
        .f32(82, 1.05f)
        .f32(86, 600)
        .f32(90, 0.8f)
        .f32(94, 1.05f);
    return b.bytes;
}

// The expected conversion of format1Record. The one speed at offset 12 fills both the cruise and
// descent speed, and the one flow fills both the cruise and descent flow. A climb rate of 700
// gives a descent rate of -700. The mass at offset 74 becomes the take-off, landing and first
// CG-row mass. Every field not set here must keep CPlane's default.
CPlane format1Expected() {
    CPlane e;
    e.m_strName = "Klemm Ü";
    e.m_fCruiseSpeed = e.m_fDescentSpeed = 90;
    e.m_fCruiseFlow = e.m_fDescentFlow = 22.5f;
    e.m_fClimbSpeed = 65;
    e.m_fClimbFlow = 25;
    e.m_fClimbRate = 700;
    e.m_fDescentRate = -700;
    e.m_nReservedTakeOff = e.m_nReservedLanding = 1;
    e.m_TakeOff.m_fObstacle[0] = 500;
    e.m_Landing.m_fObstacle[0] = 400;
    e.m_TakeOff.m_fMass[0] = e.m_Landing.m_fMass[0] = 758;
    e.m_fEmptyMass = 500;
    e.m_fEmptyMoment = 450.5f;
    e.m_nTanks = 1;
    e.m_fTankUsable[0] = 80;
    e.m_fTankUnusable[0] = 2;
    e.m_fTankArm[0] = 1.2f;
    e.m_nSeatRows = 2;
    e.m_fSeatArm[0] = 0.9f;
    e.m_fSeatArm[1] = 1.8f;
    e.m_nBaggageCompartments = 2;
    e.m_fBaggageArm[0] = 2.4f;
    e.m_fBaggageArm[1] = 2.9f;
    e.m_nCgRows = 2;
    e.m_fCgMass = {758, 600};
    e.m_fCgForward = {0.85f, 0.8f};
    e.m_fCgAft = {1.05f, 1.05f};
    return e;
}

// A current record cut down to the second format: without the flight-plan block.
std::vector<uint8_t> format2Record(const CPlane& p) {
    // A current record is 408 bytes. Keeping its first 234 bytes and the 6 from offset 402 drops
    // the 168 bytes between them, which gives the 240-byte format-2 record.
    std::vector<uint8_t> full = packed(p);
    std::vector<uint8_t> out(240);
    std::copy_n(full.begin(), 234, out.begin());
    std::copy_n(full.begin() + 402, 6, out.begin() + 234);
    return out;
}

// Each test gets a fresh temporary folder holding the database path and a settings document. The
// document reports through the scripted prompt, so tests queue answers before any call that asks a
// question.
class PlaneDocTest : public ::testing::Test {
protected:
    PlaneDocTest() {
        doc.SetPrompt(prompt);
        doc.SetSettings(&init);
    }

    std::vector<uint8_t> fileBytes() const { return readFileBytes(path); }
    void writeFile(const std::vector<uint8_t>& bytes) { writeFileBytes(path, bytes); }

    TempDir dir;
    std::string path = dir.file("VXplanes.pln");
    CInitDoc init{dir.path()};
    ScriptedPrompt prompt;
    CPlaneDoc doc;
};

// Format 3 needs no conversion: nothing is shown, and the document is neither converted nor
// modified. Saving then reproduces the file exactly, including the inch arms of the second plane.
TEST_F(PlaneDocTest, CurrentFormatReadsAndWritesByteForByte) {
    CPlane b = samplePlane("Motorfalke");
    b.m_nLoadArmUnit = DIM_INCH;
    b.m_fSeatArm = {37, 73, 3897, 3897, 3897};
    const auto bytes = planeFile(kHeader3, {packed(samplePlane()), packed(b)});
    writeFile(bytes);

    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(prompt.Shown().empty());
    ASSERT_EQ(doc.GetCount(), 2);
    EXPECT_EQ(*doc.GetPlane(1), b);
    EXPECT_FALSE(doc.IsConverted());
    EXPECT_FALSE(doc.IsModified());

    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(fileBytes(), bytes);
}

TEST_F(PlaneDocTest, SecondFormatIsConvertedAfterTheQuestionAndSavedAtOnce) {
    // The beep on save shows that OnOpenDocument itself saved the converted file, with no second
    // question.
    init.SetSignalOnSave(true);
    const CPlane a = samplePlane("A"), b = samplePlane("B");
    writeFile(planeFile(kHeader2, {format2Record(a), format2Record(b)}));
    // Header plus two 240-byte format-2 records.
    ASSERT_EQ(fileBytes().size(), 20u + 2 * 240);
    prompt.QueueAnswer(Answer::Yes);

    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, FormatStr(2410, "VXplanes.pln"));
    ASSERT_EQ(doc.GetCount(), 2);
    CPlane expected = a;
    expected.m_FlightPlan = CPlaneFlightPlan();
    EXPECT_EQ(*doc.GetPlane(0), expected);
    EXPECT_EQ(doc.GetPlane(1)->m_strName, "B");
    EXPECT_EQ(doc.GetPlane(1)->m_FlightPlan, CPlaneFlightPlan());

    // Saved without a further question, in the current format, with the beep.
    const auto saved = fileBytes();
    // Now two 408-byte records behind the format-3 header.
    EXPECT_EQ(saved.size(), 20u + 2 * 408);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data())), kHeader3);
    EXPECT_EQ(prompt.Beeps(), 1);
    EXPECT_TRUE(doc.IsConverted());
    EXPECT_FALSE(doc.IsModified());

    // The editor hands its unchanged copy back because of the conversion.
    std::vector<CPlane> copy;
    // The copy is unchanged, yet the question naming the file is still shown, and answering No
    // still makes FinishEditing return true.
    doc.CopyTo(copy);
    prompt.QueueAnswer(Answer::No);
    EXPECT_TRUE(doc.FinishEditing(copy, false));
    EXPECT_TRUE(prompt.WasShown(FormatStr(1768, "VXplanes.pln")));
}

// The single 98-byte record becomes one 408-byte current record as soon as the user agrees.
TEST_F(PlaneDocTest, FirstFormatIsConvertedFieldByField) {
    writeFile(planeFile(kHeader1, {format1Record()}));
    prompt.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(doc.GetCount(), 1);
    EXPECT_EQ(*doc.GetPlane(0), format1Expected());
    EXPECT_EQ(fileBytes().size(), 20u + 408);
}

TEST_F(PlaneDocTest, DeclinedConversionLeavesTheOldFileAlone) {
    const auto old = planeFile(kHeader1, {format1Record(), format1Record()});
    writeFile(old);
    prompt.QueueAnswer(Answer::No);

    // When the user declines, opening fails, the list stays empty under the name "Fehlt", and the
    // file is marked protected.
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_TRUE(prompt.WasShown(LoadStr(2411)));
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetCurrentName(), "Fehlt");
    EXPECT_TRUE(doc.IsFileProtected());

    // Saving the empty list writes nothing over the old file.
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(fileBytes(), old);

    // A list the user built replaces it, but the old file is kept beside it.
    prompt.QueueAnswer(Answer::Yes);
    // After the Yes answer, the old file is copied to ".bak", the new list is written in the
    // current format, and the protection is lifted.
    ASSERT_TRUE(doc.FinishEditing({samplePlane()}, true));
    EXPECT_EQ(readFileBytes(path + ".bak"), old);
    EXPECT_EQ(fileBytes(), PlaneFileBytes({samplePlane()}));
    EXPECT_FALSE(doc.IsFileProtected());
}

TEST_F(PlaneDocTest, BrokenFilesAreReportedAndNeverOverwritten) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"unknown header", planeFile("VX PL  4.00  ", {packed(samplePlane())})},
        {"header text with a different ending", planeFile("VX PL  3.00", {packed(samplePlane())})},
        {"shorter than the header", std::vector<uint8_t>(10, 'V')},
        {"empty file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();
        writeFile(c.bytes);
        // A fresh document without settings is used for each case, so no earlier case leaves state
        // behind.
        CPlaneDoc broken;
        broken.SetPrompt(prompt);
        EXPECT_FALSE(broken.OnOpenDocument(path));
        ASSERT_EQ(prompt.Shown().size(), 1u);  // no conversion question before the error
        EXPECT_EQ(prompt.Shown()[0].text, FormatStr(61700, "VXplanes.pln"));
        EXPECT_EQ(broken.GetCount(), 0);
        // Saving after a failed open reports success but leaves the broken bytes untouched.
        EXPECT_TRUE(broken.OnSaveDocument(path));
        EXPECT_EQ(fileBytes(), c.bytes);
    }
}

// A file cut inside a record gives its whole records; the user is told, and
// the file is kept as ".bak" before the first save over it.
TEST_F(PlaneDocTest, CutRecordLoadsTheWholeOnesAndKeepsTheFileBeforeTheFirstSave) {
    const std::string told =
        "Die Flugzeugdatenbank »VXplanes.pln« ist am Ende beschädigt: Ihr letztes Flugzeug ist unvollständig und "
        "wurde nicht gelesen. Vor dem nächsten Speichern wird die Datei als »VXplanes.pln.bak« aufbewahrt.";
    auto cut = planeFile(kHeader3, {packed(samplePlane("A")), packed(samplePlane("B"))});
    // Dropping the last 100 bytes leaves 308 bytes of the second 408-byte record, so only plane A
    // is whole.
    cut.erase(cut.end() - 100, cut.end());
    writeFile(cut);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{told});
    ASSERT_EQ(doc.GetCount(), 1);
    EXPECT_EQ(*doc.GetPlane(0), samplePlane("A"));
    EXPECT_FALSE(doc.IsModified());

    prompt.QueueAnswer(Answer::Yes);
    // Saving over the damaged file first copies the cut bytes to ".bak".
    ASSERT_TRUE(doc.FinishEditing({samplePlane("A"), samplePlane("C")}, true));
    EXPECT_EQ(readFileBytes(path + ".bak"), cut);
    EXPECT_EQ(fileBytes(), PlaneFileBytes({samplePlane("A"), samplePlane("C")}));
    // Later saves leave the copy of the damaged file alone.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(readFileBytes(path + ".bak"), cut);
}

TEST_F(PlaneDocTest, OldFormatCutInsideARecordIsToldAndKeptWhenConverted) {
    auto cut = planeFile(kHeader1, {format1Record()});
    // One byte past the 98-byte record makes an incomplete second record.
    cut.push_back(0);
    writeFile(cut);
    prompt.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(prompt.Shown().size(), 2u);  // the damage, then the conversion question
    EXPECT_EQ(prompt.Shown()[1].text, FormatStr(2410, "VXplanes.pln"));
    ASSERT_EQ(doc.GetCount(), 1);
    EXPECT_EQ(*doc.GetPlane(0), format1Expected());
    EXPECT_EQ(readFileBytes(path + ".bak"), cut);  // kept before the conversion was saved
    EXPECT_EQ(fileBytes().size(), 20u + 408);
}

// A format-1 header with no records opens as an empty list. Unlike a format-1 file with records,
// it asks no conversion question.
TEST_F(PlaneDocTest, HeaderAloneIsAnEmptyDatabase) {
    writeFile(planeFile(kHeader1, {}));
    EXPECT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(doc.GetCount(), 0);
}

TEST_F(PlaneDocTest, MissingFileIsAnEmptyListWithoutMessage) {
    // A missing file makes OnOpenDocument return false without any message. Once the empty
    // document holds planes, it still saves a new file at that path.
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(doc.GetCurrentName(), "Fehlt");
    EXPECT_EQ(doc.GetSpeedText(DIM_KT), "");

    doc.CopyFrom({samplePlane()});
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(fileBytes(), PlaneFileBytes({samplePlane()}));
}

TEST_F(PlaneDocTest, FailedSaveIsReportedAndKeepsTheChange) {
    doc.SetPathName(dir.file("missing-folder/VXplanes.pln"));
    doc.CopyFrom({samplePlane()});
    // The folder does not exist, so the write fails. The document stays modified, so the change is
    // not lost.
    EXPECT_FALSE(doc.OnSaveDocument(doc.GetPathName()));
    EXPECT_TRUE(prompt.WasShown("Die Datei »VXplanes.pln« kann nicht gespeichert werden: Sie ist nicht vorhanden. "
                                "Die bisherige Datei bleibt unverändert."));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PlaneDocTest, SaveWithQuestion) {
    doc.SetPathName(path);
    // SaveWithQuestion returns true for both answers. No clears the modified flag without writing
    // the file, while Yes writes it.
    EXPECT_TRUE(doc.SaveWithQuestion());  // not modified: nothing asked
    EXPECT_TRUE(prompt.Shown().empty());

    doc.CopyFrom({samplePlane()});
    prompt.QueueAnswer(Answer::No);
    EXPECT_TRUE(doc.SaveWithQuestion());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(std::filesystem::exists(path));

    doc.CopyFrom({samplePlane()});
    prompt.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(doc.SaveWithQuestion());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(prompt.Shown().size(), 2u);

    // Leaving the editor unchanged asks nothing.
    EXPECT_TRUE(doc.FinishEditing({}, false));
    EXPECT_EQ(doc.GetCount(), 1);
    EXPECT_EQ(prompt.Shown().size(), 2u);
}

TEST_F(PlaneDocTest, MenuWithoutAircraftHasDisabledFehlt) {
    // With no aircraft, the menu holds one disabled "Fehlt" entry on the first plane command,
    // 32808. That command is refused, and no plane becomes current.
    const auto items = doc.FillMenu();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Fehlt");
    EXPECT_EQ(items[0].command, 32808);
    EXPECT_FALSE(items[0].enabled);
    EXPECT_FALSE(doc.OnPlaneCommand(32808));
    EXPECT_EQ(doc.GetCurrentIndex(), -1);
}

TEST_F(PlaneDocTest, MenuStopsAtNineteenAircraft) {
    std::vector<CPlane> planes;
    for (int i = 0; i < 20; ++i) planes.push_back(samplePlane(strFormat("P%d", i)));
    doc.CopyFrom(planes);
    // There are twenty planes. The menu shows the first 19, on commands 32808 to 32826, and warns.
    // The twentieth stays current by its settings name, so no menu item is checked, but it cannot
    // be picked from the menu.
    init.SetPlaneName("P19");  // beyond the menu, but still the current aircraft

    const auto items = doc.FillMenu();
    EXPECT_TRUE(prompt.WasShown("Mehr als 19 Flugzeuge sind nicht erlaubt!"));
    ASSERT_EQ(items.size(), 19u);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(items[static_cast<size_t>(i)].command, 32808 + i);
        EXPECT_EQ(items[static_cast<size_t>(i)].text, strFormat("P%d", i));
        EXPECT_TRUE(items[static_cast<size_t>(i)].enabled);
        EXPECT_FALSE(items[static_cast<size_t>(i)].checked);
        EXPECT_EQ(items[static_cast<size_t>(i)].statusText,
                  "Ersetzt die aktuellen Flugzeugdaten durch die des ausgewählten Flugzeuges.");
    }
    EXPECT_EQ(doc.GetCurrentName(), "P19");
    EXPECT_FALSE(doc.OnPlaneCommand(32808 + 19));
    EXPECT_EQ(doc.GetCount(), 20);  // the rest stay in the list
}

TEST_F(PlaneDocTest, CurrentAircraftFollowsTheSettingsName) {
    doc.CopyFrom({samplePlane("c172"), samplePlane("C172"), samplePlane("PA28")});
    struct Case {
        const char* settingsName;
        int current;
    };
    // Names match exactly and by case. An unknown name falls back to the first plane, and only the
    // current item is checked.
    for (const Case& c : {Case{"C172", 1}, Case{"c172", 0}, Case{"PA28", 2}, Case{"DR400", 0}}) {
        const auto items = doc.FillMenu(c.settingsName);
        EXPECT_EQ(doc.GetCurrentIndex(), c.current) << c.settingsName;
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].checked, static_cast<int>(i) == c.current);
    }

    // Choosing from the menu stores the name in the settings.
    ASSERT_TRUE(doc.OnPlaneCommand(32808 + 2));
    EXPECT_EQ(doc.GetCurrentName(), "PA28");
    EXPECT_EQ(init.GetPlaneName(), "PA28");
    EXPECT_TRUE(doc.MenuItems()[2].checked);
}

TEST_F(PlaneDocTest, SpeedTextOfCurrentOrIndexedAircraft) {
    CPlane fast = samplePlane("Fast");
    fast.m_fCruiseSpeed = 100;
    doc.CopyFrom({samplePlane("Slow"), fast});
    // The speed text converts the cruise speed from knots: 100 kt gives 185 km/h (100 x 1.852 =
    // 185.2). An index past the end of the list gives an empty string.
    doc.SelectByName("Fast");
    EXPECT_EQ(doc.GetSpeedText(DIM_KMH), " 185 km/h");
    EXPECT_EQ(doc.GetSpeedText(DIM_KT, 0), " 105 kt");
    EXPECT_EQ(doc.GetSpeedText(DIM_KT, 2), "");
}

}  // namespace
