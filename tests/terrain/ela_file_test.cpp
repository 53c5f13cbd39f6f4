/*
 * Tests the elevation grid index documents: saving and loading, refusal of bad files, conversion
 * of foreign versions, import, export, path repair and deletion. Each fixture test starts from an
 * empty temporary directory, a scripted prompt and a document whose messages go to that prompt.
 * The tests write index files with writeIndex and then corrupt single bytes to reach each load
 * path. Several tests check that a failed load followed by a save leaves the file's bytes
 * unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/archive.h"
#include "platform/paths.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "support/temp_dir.h"
#include "terrain/elev_array_doc.h"

namespace {

// Builds a one-cell grid over 50..51 N, 8..9 E. Only the name and file path vary between calls.
CElevArray grid(const std::string& name, const std::string& file) {
    CElevArray g;
    g.m_strName = name;
    g.m_strFile = file;
    g.m_dWest = 8.0;
    g.m_dEast = 9.0;
    g.m_dNorth = 51.0;
    g.m_dSouth = 50.0;
    g.m_nRows = 1;
    g.m_nColumns = 1;
    return g;
}

// ASSERT_TRUE here returns only from this helper, so the calling test keeps running after a failed
// save.
void writeIndex(const std::string& path, const std::vector<CElevArray>& grids) {
    CElevArrayDoc doc;
    doc.SetGrids(grids);
    ASSERT_TRUE(doc.OnSaveDocument(path));
}

// SetUp routes the document's messages to the scripted prompt. Tests can then check which texts
// were shown or queue answers.
class ElaFile : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompt prompt;
    CElevArrayDoc doc;
    void SetUp() override { doc.SetPrompt(prompt); }
};

}  // namespace

TEST_F(ElaFile, SaveAndLoadAreByteIdentical) {
    const std::string path = dir.file("VXelev.ela");
    CElevArray a = grid("Alpen", "C:\\Navora\\elev\\Alpen.bin");
    a.m_bSwapBytes = 1;
    a.m_nMissing = -500;
    // The first grid keeps a Windows path and non-default swap and missing values. This checks
    // that they survive a round trip unchanged.
    writeIndex(path, {a, grid("Harz", dir.file("harz.bin"))});
    const auto bytes = readFileBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "VX ELA 1.00  ");
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(doc.GetCount(), 2);
    EXPECT_TRUE(*doc.GetGrid(0) == a);
    EXPECT_EQ(doc.GetSelected(), 0);  // -1 becomes 0 with grids present
    ASSERT_TRUE(doc.OnSaveDocument(dir.file("again.ela")));
    auto again = readFileBytes(dir.file("again.ela"));
    // Apart from the selected index, the resaved file must match the original byte for byte.
    again[16] = bytes[16];  // the selected index, set to 0 by the load
    again[17] = bytes[17];
    EXPECT_EQ(again, bytes);
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(ElaFile, SrtmTestGridsAreReadBigEndian) {
    const std::string path = dir.file("VXelev.ela");
    // These grids are saved with the swap flag at 0. After loading, only the two names that differ
    // just by case and a trailing digit have it set.
    writeIndex(path, {grid("A_SRTMTest", "x.bin"), grid("a_srtmtest1", "y.bin"), grid("Other", "z.bin")});
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetGrid(0)->m_bSwapBytes, 1);
    EXPECT_EQ(doc.GetGrid(1)->m_bSwapBytes, 1);
    EXPECT_EQ(doc.GetGrid(2)->m_bSwapBytes, 0);
}

// Bad files give their German message, leave the list empty and are never
// replaced by a save of the empty list.
TEST_F(ElaFile, ForeignDamagedAndUnknownVersionFilesAreRefusedAndKept) {
    const std::string path = dir.file("VXelev.ela");
    writeIndex(path, {grid("Alpen", "a.bin"), grid("Harz", "h.bin")});
    const auto good = readFileBytes(path);

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::string message;
    };
    // Changes one magic byte, so the file is read as a foreign one.
    auto foreign = good;
    foreign[3] = 'X';
    auto truncated = good;
    // Cuts five bytes from the end, so the last record is incomplete.
    truncated.resize(good.size() - 5);
    auto version = good;
    version[20] = 2;  // the first record's version
    auto hugeCount = good;
    // Overwrites both count bytes, so the count no longer matches the records in the file.
    hugeCount[18] = 0xff;
    hugeCount[19] = 0x7f;
    const std::string damaged = FormatStr(61700, "VXelev.ela");
    for (const Case& c : {Case{"foreign", foreign, LoadStr(1750)}, Case{"truncated", truncated, damaged},
                          Case{"version", version, LoadStr(1750)}, Case{"count", hugeCount, damaged}}) {
        SCOPED_TRACE(c.what);
        writeFileBytes(path, c.bytes);
        prompt.Clear();
        // Foreign and unknown-version files lead to a question. Answering No keeps them
        // unconverted, so the load fails.
        prompt.SetDefaultAnswer(Answer::No);
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.GetCount(), 0);
        EXPECT_TRUE(prompt.WasShown(c.message)) << testing::PrintToString(prompt.Texts());
        // The save of the empty list must succeed without writing over the refused file.
        EXPECT_TRUE(doc.OnSaveDocument(path));
        EXPECT_EQ(readFileBytes(path), c.bytes);
    }
}

TEST_F(ElaFile, ForeignMagicConvertedOnYesAndSavedAtOnce) {
    const std::string path = dir.file("VXelev.ela");
    writeIndex(path, {grid("Alpen", "a.bin")});
    auto bytes = readFileBytes(path);
    bytes[7] = '0';  // "VX ELA 0.00"
    writeFileBytes(path, bytes);
    // On Yes the document converts the file and saves it at once. That is why IsConverted is false
    // afterwards and the version digit on disk is back to '1'.
    prompt.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetCount(), 1);
    EXPECT_FALSE(doc.IsConverted());
    EXPECT_EQ(readFileBytes(path)[7], '1');
}

TEST_F(ElaFile, ImportReplacesByNameOrPathAndKeepsNameOrder) {
    const std::string src = dir.file("src/");
    std::filesystem::create_directories(src);
    writeFileBytes(src + "alpen.bin", {1, 0});
    writeFileBytes(src + "neu.bin", {2, 0});
    writeIndex(src + "Set.ela", {grid("Alpen", "C:\\Daten\\alpen.bin"), grid("Neu", "D:\\neu.bin")});
    doc.SetGrids({grid("Alpen", "old.bin"), grid("Harz", "h.bin"), grid("Zugspitze", "z.bin")});

    // The two imported grids are counted. Alpen is replaced by name and its path now points into
    // the target folder under its base name. Neu is inserted between Harz and Zugspitze by name.
    EXPECT_EQ(doc.ImportIndex(src + "Set.ela", dir.file("elev")), 2);
    ASSERT_EQ(doc.GetCount(), 4);
    EXPECT_EQ(doc.GetGrid(0)->m_strName, "Alpen");
    EXPECT_EQ(doc.GetGrid(0)->m_strFile, dir.file("elev/alpen.bin"));
    EXPECT_EQ(doc.GetGrid(1)->m_strName, "Harz");
    EXPECT_EQ(doc.GetGrid(2)->m_strName, "Neu");
    EXPECT_EQ(doc.GetGrid(3)->m_strName, "Zugspitze");
    EXPECT_TRUE(doc.LastImportChanged());

    // The whole command: copy into the default target "elev" of the program
    // directory; a file is never copied onto itself.
    prompt.QueueAnswer(Answer::Yes);
    // The two queued Yes answers are taken by the questions ImportCommand asks.
    prompt.QueueAnswer(Answer::Yes);
    EXPECT_EQ(doc.ImportCommand(dir.path(), src + "Set.ela"), 2);
    EXPECT_EQ(readFileBytes(dir.file("Elev/neu.bin")), (std::vector<unsigned char>{2, 0}));
    EXPECT_EQ(doc.GetGrid(2)->m_strFile, dir.file("Elev/neu.bin"));
    // Copying a folder onto itself reports success and leaves the file's contents as they were.
    EXPECT_TRUE(CElevArrayDoc::CopyGridFiles(dir.file("Elev"), dir.file("Elev")));
    EXPECT_EQ(readFileBytes(dir.file("Elev/neu.bin")), (std::vector<unsigned char>{2, 0}));

    // The program's own index is refused and asked for again (cancelled here).
    prompt.Clear();
    // An empty path answers the file dialog as cancelled, so the command imports nothing.
    prompt.QueuePath("");
    EXPECT_EQ(doc.ImportCommand(dir.path(), dir.file("VXelev.ela")), 0);
    EXPECT_TRUE(prompt.WasShown(LoadStr(1891)));
}

TEST_F(ElaFile, ExportWritesCalibIndexWithTheFiles) {
    writeFileBytes(dir.file("a.bin"), {7, 0});
    doc.SetGrids({grid("Alpen", dir.file("a.bin")), grid("Harz", dir.file("h.bin"))});
    const std::string out = dir.file("out");
    std::filesystem::create_directories(out);
    // Only grid 0 is exported. The count is 1, and the written Calib.ela points at the copy in the
    // export folder.
    EXPECT_EQ(doc.ExportGrids({0}, out), 1);
    EXPECT_EQ(readFileBytes(out + "/a.bin"), (std::vector<unsigned char>{7, 0}));
    CElevArrayDoc exported;
    ASSERT_TRUE(exported.OnOpenDocument(out + "/Calib.ela"));
    ASSERT_EQ(exported.GetCount(), 1);
    EXPECT_EQ(exported.GetGrid(0)->m_strFile, out + "/a.bin");
}

TEST_F(ElaFile, RepairPointsMissingFilesIntoTheElevFolder) {
    const std::string path = dir.file("VXelev.ela");
    writeFileBytes(dir.file("here.bin"), {1, 0});
    writeIndex(path, {grid("Gone", "C:\\Navora\\elev\\gone.bin"), grid("Here", dir.file("here.bin"))});
    // The grid whose file is missing is pointed at its base name under the given folder. The grid
    // whose file exists keeps its path.
    CElevArrayDoc::RepairProfilePaths(path, dir.file("elev/"), prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetGrid(0)->m_strFile, dir.file("elev/gone.bin"));
    EXPECT_EQ(doc.GetGrid(1)->m_strFile, dir.file("here.bin"));

    // A foreign index is neither converted nor reported by the repair.
    auto foreign = readFileBytes(path);
    foreign[7] = '0';
    writeFileBytes(path, foreign);
    prompt.Clear();
    // The foreign file must stay byte-identical, and no message is shown.
    CElevArrayDoc::RepairProfilePaths(path, dir.file("elsewhere/"), prompt);
    EXPECT_EQ(readFileBytes(path), foreign);
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(ElaFile, LybiaIsRenamed) {
    const std::string path = dir.file("VXelev.ela");
    // On load the grid file on disk is renamed, and the index entry follows the new name.
    writeFileBytes(dir.file("Lybia.bin"), {1, 0});
    writeIndex(path, {grid("Libyen", dir.file("Lybia.bin"))});
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetGrid(0)->m_strFile, dir.file("Libya.bin"));
    EXPECT_TRUE(fileExists(dir.file("Libya.bin")));
}

TEST_F(ElaFile, DeleteWithBadIndexIsReported) {
    doc.SetGrids({grid("Alpen", "a.bin")});
    // With one grid, index 3 is out of range. The call fails, shows the message and leaves the
    // list unchanged.
    EXPECT_FALSE(doc.DeleteElevArray(3));
    EXPECT_TRUE(prompt.WasShown("CElevArrayDoc::DeleteElevArray Bad index!"));
    EXPECT_TRUE(doc.DeleteElevArray(0));
    EXPECT_EQ(doc.GetCount(), 0);
}
