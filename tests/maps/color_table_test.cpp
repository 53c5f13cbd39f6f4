// Elevation colour tables: expansion, the flight-altitude shift, heights of
// colour numbers and the .ctb file.

#include <gtest/gtest.h>

#include <array>
#include <cerrno>

#include "core/archive.h"
#include "core/units.h"
#include "maps/color_table_doc.h"
#include "platform/atomic_file.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"

namespace {

// Uses vector::at, so an index past the end throws and fails the test instead of reading outside
// the table.
Colour at(const std::vector<Colour>& t, int i) { return t.at(static_cast<size_t>(i)); }

TEST(ElevColorTable, DefaultSeaTableExpandsToTheKnownColours) {
    CElevColorDoc sea(CElevColorDoc::kSeaLevel);
    int count = 0;
    const std::vector<Colour> t = sea.Expand(count);
    ASSERT_EQ(count, 256);
    ASSERT_EQ(t.size(), 256u);
    EXPECT_EQ(at(t, 0), MakeRgb(0, 255, 255));      // no data: cyan
    EXPECT_EQ(at(t, 1), MakeRgb(255, 255, 155));
    EXPECT_EQ(at(t, 255), MakeRgb(255, 255, 255));  // 8000 m and above: white
    // Between 15 (0,128,0) and 30 (250,140,140): each channel truncated.
    EXPECT_EQ(at(t, 16), MakeRgb(16, 128, 9));
    // Traced for number 29, which is 14/15 of the way from 15 to 30. Red is 250 × 14 / 15 = 233.3,
    // giving 233. Green is 128 + 12 × 14 / 15 = 139.2, giving 139. Blue is 140 × 14 / 15 = 130.7,
    // giving 130.
    EXPECT_EQ(at(t, 29), MakeRgb(233, 139, 130));
    // Falling channels truncate toward zero as well: 98 (170,55,0) -> 254 (94,47,0).
    EXPECT_EQ(at(t, 99), MakeRgb(169, 54, 0));
}

TEST(ElevColorTable, ExpandCoversEdgesWithoutDividingByZero) {
    ScriptedPrompt prompt;
    CColorTableDoc t;
    t.SetPrompt(prompt);
    int count = 0;
    // With no control points, expansion still yields a full table of 256 entries, all black.
    EXPECT_EQ(t.Expand(count), std::vector<Colour>(256, 0));  // empty: black

    // Below the first point its colour; equal numbers span nothing.
    t.AddControlPoint(10, MakeRgb(100, 0, 0));
    // A second point on number 10 takes over from 10 upward. The first colour then covers only
    // numbers 0 to 9, and the zero-width span between them never enters a division.
    t.AddControlPoint(10, MakeRgb(0, 100, 0));
    t.AddControlPoint(20, MakeRgb(0, 0, 200));
    std::vector<Colour> e = t.Expand(count);
    EXPECT_EQ(at(e, 0), MakeRgb(100, 0, 0));
    EXPECT_EQ(at(e, 9), MakeRgb(100, 0, 0));
    EXPECT_EQ(at(e, 10), MakeRgb(0, 100, 0));
    // Number 15 lies halfway between 10 (0,100,0) and 20 (0,0,200), so green falls to 50 and blue
    // rises to 100.
    EXPECT_EQ(at(e, 15), MakeRgb(0, 50, 100));
    EXPECT_EQ(at(e, 255), MakeRgb(0, 0, 200));
    EXPECT_TRUE(prompt.Shown().empty());

    // A table smaller than its points: entries beyond it are skipped, with one message.
    t.m_nFinalCnt = 15;
    // With a final count of 15 and a point at number 20, expansion stops after 15 entries. Only a
    // single message is shown, not one for each skipped entry.
    e = t.Expand(count);
    EXPECT_EQ(count, 15);
    EXPECT_EQ(e.size(), 15u);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"nActIndex >= m_nFinalCnt!!"});
}

TEST(ElevColorTable, NewTableIsGrey) {
    CColorTableDoc t;
    EXPECT_EQ(t.GetTitle(), "KeinName.ctb");
    // The expected values fit points spaced 64 apart (0, 64, 128, 192), each grey at 255 minus its
    // number: 255 − 192 = 63.
    t.NewTable(4);
    ASSERT_EQ(t.GetCount(), 4);
    int number = 0;
    EXPECT_EQ(t.GetControlPoint(0, number), MakeRgb(255, 255, 255));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(t.GetControlPoint(3, number), MakeRgb(63, 63, 63));
    EXPECT_EQ(number, 192);
    // An index past the last point yields colour 0.
    EXPECT_EQ(t.GetControlPoint(4, number), 0u);
}

TEST(ElevColorTable, FlightPaletteFollowsTheFlightAltitude) {
    CElevColorDoc flight(CElevColorDoc::kFlightAltitude);
    int count = 0;
    const std::vector<Colour> plain = flight.Expand(count);
    // 4000 m is number 128, the middle of the flight table, so the palette there is the unshifted
    // expansion.
    EXPECT_EQ(flight.GetPalette(count, 4000), plain);

    // 2000 m is number 64: the colour of 128 moves to 64; the top repeats the last entry.
    const std::vector<Colour> low = flight.GetPalette(count, 2000);
    // A shift of 128 − 64 = 64 gives low[i] = plain[i + 64]. Index 200 would read plain[264], so
    // it is clamped to plain[255].
    EXPECT_EQ(at(low, 64), at(plain, 128));
    EXPECT_EQ(at(low, 0), at(plain, 64));
    EXPECT_EQ(at(low, 200), at(plain, 255));
    // 6000 m is number 192: shifted the other way, the bottom repeats the first entry.
    const std::vector<Colour> high = flight.GetPalette(count, 6000);
    // Here the shift is −64: high[10] would read plain[−54], which is clamped to plain[0].
    EXPECT_EQ(at(high, 192), at(plain, 128));
    EXPECT_EQ(at(high, 10), at(plain, 0));
    // Extreme or unknown altitudes stay within the table.
    EXPECT_EQ(flight.GetPalette(count, -1e300).size(), 256u);
    EXPECT_EQ(flight.GetPalette(count, 1e300).size(), 256u);

    // The sea-level table is never shifted.
    CElevColorDoc sea(CElevColorDoc::kSeaLevel);
    EXPECT_EQ(sea.GetPalette(count, 2000), sea.Expand(count));
}

TEST(ElevColorTable, HeightsOfColourNumbers) {
    CElevColorDoc sea(CElevColorDoc::kSeaLevel), flight(CElevColorDoc::kFlightAltitude);
    EXPECT_EQ(sea.NumberToHeight(1), 0);
    // Sea-level numbers start at 1 with 0 m and rise in steps of 8000 / 254 m, truncated. Number 0
    // holds the no-data colour, so heights below zero clamp to 1 and heights of 8000 m or more
    // clamp to 255.
    EXPECT_EQ(sea.NumberToHeight(5), 125);  // (5*8000-8000)/254
    EXPECT_EQ(sea.HeightToNumber(-50), 1);
    EXPECT_EQ(sea.HeightToNumber(8000), 255);
    EXPECT_EQ(sea.HeightToNumber(1e9), 255);
    // The flight table puts 4000 m at number 128, and out-of-range heights clamp to 0 and 255.
    EXPECT_EQ(flight.NumberToHeight(128), 4000);
    EXPECT_EQ(flight.HeightToNumber(4000), 128);
    EXPECT_EQ(flight.HeightToNumber(-100), 0);
    EXPECT_EQ(flight.HeightToNumber(9000), 255);
}

// The file layout is three 16-bit values (unit, table size, point count), then 6 raw bytes per
// point. The test data shows each point as a little-endian 16-bit number, then blue, green, red
// and a fourth byte. For example, {0,1} reads as 256 and {0xFF,0xFF} as −1. The count is taken
// from the vector size.
std::vector<unsigned char> ctbBytes(int16_t unit, int16_t size, std::vector<std::array<uint8_t, 6>> points) {
    CArchive ar;
    ar.WriteI16(unit);
    ar.WriteI16(size);
    ar.WriteI16(static_cast<int16_t>(points.size()));
    for (const auto& p : points) ar.WriteRaw(p.data(), 6);
    return ar.Bytes();
}

TEST(ElevColorTable, FileRoundTripsByteForByte) {
    TempDir dir;
    const std::string path = dir.file("SeaElev.ctb");
    // Colours are stored blue, green, red; the fourth byte is kept as read.
    const auto bytes = ctbBytes(DIM_METER, 256, {{0, 0, 0x10, 0x20, 0x30, 0}, {200, 0, 1, 2, 3, 7}, {255, 0, 9, 9, 9, 0}});
    writeFileBytes(path, bytes);
    CElevColorDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetUnit(), DIM_METER);
    int number = 0;
    EXPECT_EQ(doc.GetControlPoint(0, number), MakeRgb(0x30, 0x20, 0x10));
    EXPECT_EQ(doc.GetControlPoint(1, number), MakeRgb(3, 2, 1));
    EXPECT_EQ(number, 200);
    const std::string copy = dir.file("copy.ctb");
    ASSERT_TRUE(doc.OnSaveDocument(copy));
    // The saved copy must match the input byte for byte, including the fourth byte of 7 in the
    // second point.
    EXPECT_EQ(readFileBytes(copy), bytes);

    // The defaults written and read again give the same table.
    CElevColorDoc defaults(CElevColorDoc::kFlightAltitude), back(CElevColorDoc::kFlightAltitude);
    // Giving `back` a different table first shows that opening the file replaces its points
    // instead of merging with them.
    back.NewTable(2);
    ASSERT_TRUE(defaults.OnSaveDocument(dir.file("FlightElev.ctb")));
    ASSERT_TRUE(back.OnOpenDocument(dir.file("FlightElev.ctb")));
    EXPECT_EQ(back.Points(), defaults.Points());
    // The file holds 6 header bytes plus 6 bytes for each of the flight table's 8 default points.
    EXPECT_EQ(readFileBytes(dir.file("FlightElev.ctb")).size(), 6u + 8 * 6);
}

TEST(ElevColorTable, DamagedFilesGiveTheMessageAndChangeNothing) {
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"short header", {1, 0, 0}},
        {"points missing", ctbBytes(1, 256, {{0, 0, 1, 2, 3, 0}})},  // says 1, then cut below
        {"number above 255", ctbBytes(1, 256, {{0, 1, 1, 2, 3, 0}})},
        {"negative number", ctbBytes(1, 256, {{0xFF, 0xFF, 1, 2, 3, 0}})},
        {"table size 0", ctbBytes(1, 0, {})},
        {"table size 300", ctbBytes(1, 300, {})},
        {"negative count", {1, 0, 0, 1, 0xFF, 0xFF}},
        {"unknown unit", ctbBytes(99, 256, {})},
        {"data after the table", ctbBytes(1, 256, {{0, 0, 1, 2, 3, 0}, {5, 0, 1, 2, 3, 0}})},  // count cut to 1 below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("SeaElev.ctb");
        std::vector<unsigned char> bytes = c.bytes;
        // Cutting 2 bytes leaves the one announced point incomplete.
        if (std::string(c.what) == "points missing") bytes.resize(bytes.size() - 2);
        // Byte 4 is the low byte of the point count, so the count drops from 2 to 1 and one whole
        // point is left over after the table.
        if (std::string(c.what) == "data after the table") bytes[4] = 1;
        writeFileBytes(path, bytes);
        ScriptedPrompt prompt;
        CElevColorDoc doc;
        doc.SetPrompt(prompt);
        EXPECT_FALSE(doc.OnOpenDocument(path));
        // Each damaged file must give exactly one message naming the file. The document must keep
        // its sea-level defaults and stay unmodified, and the file on disk must be left unchanged.
        ASSERT_EQ(prompt.Shown().size(), 1u);
        EXPECT_NE(prompt.Texts()[0].find("SeaElev.ctb"), std::string::npos);
        EXPECT_EQ(doc.Points(), CElevColorDoc::DefaultPoints(CElevColorDoc::kSeaLevel));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(readFileBytes(path), bytes);
    }
}

TEST(ElevColorTable, FailedSaveKeepsTheOldFileAndClosingAsks) {
    TempDir dir;
    const std::string path = dir.file("SeaElev.ctb");
    ScriptedPrompt prompt;
    CElevColorDoc doc;
    doc.SetPrompt(prompt);
    // Sets the path that the later Yes answer saves to.
    doc.SetPathName(path);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const auto before = readFileBytes(path);
    doc.NewTable(3);
    AtomicFile::InjectFailure(ENOSPC);
    // The injected ENOSPC makes the save fail. The earlier file must survive intact, and exactly
    // one message is shown.
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(prompt.Shown().size(), 1u);

    doc.SetModifiedFlag(true);
    prompt.QueueAnswer(Answer::No);
    // SaveModified returns true for both No and Yes. No writes nothing, while Yes writes the new
    // three-point table over the file.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(prompt.WasShown("Datei »SeaElev.ctb« wurde verändert. Soll die Änderung gespeichert werden?"));
    EXPECT_EQ(readFileBytes(path), before);
    doc.SetModifiedFlag(true);
    prompt.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_NE(readFileBytes(path), before);
}

}  // namespace
