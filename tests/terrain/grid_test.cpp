#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/archive.h"
#include "core/units.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "support/temp_dir.h"
#include "terrain/elev_array_doc.h"

namespace {

const std::string kDemo = std::string(NAVORA_SOURCE_DIR) + "/demo/";

// A grid of rows x columns over the box, its file filled with `values`
// (row by row, little-endian unless swapped).
CElevArray makeGrid(const std::string& path, int rows, int columns, double west, double east, double north,
                    double south, const std::vector<int16_t>& values, bool swapped = false) {
    std::vector<unsigned char> bytes;
    for (int16_t v : values) {
        const auto u = static_cast<uint16_t>(v);
        if (swapped) {
            bytes.push_back(static_cast<unsigned char>(u >> 8));
            bytes.push_back(static_cast<unsigned char>(u & 0xff));
        } else {
            bytes.push_back(static_cast<unsigned char>(u & 0xff));
            bytes.push_back(static_cast<unsigned char>(u >> 8));
        }
    }
    writeFileBytes(path, bytes);
    CElevArray g;
    g.m_strName = "Test";
    g.m_strFile = path;
    g.m_nRows = static_cast<int16_t>(rows);
    g.m_nColumns = static_cast<int16_t>(columns);
    g.m_dWest = west;
    g.m_dEast = east;
    g.m_dNorth = north;
    g.m_dSouth = south;
    g.m_nMissing = -9;
    g.m_bSwapBytes = swapped ? 1 : 0;
    return g;
}

struct Sample {
    double lat, lon;
    int metres;  // -1: no data in the source
};

std::vector<Sample> luxembourgSamples() {
    std::ifstream in(std::string(NAVORA_TEST_DATA) + "/terrain/lux_samples.txt");
    std::vector<Sample> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Sample s{};
        fields >> s.lat >> s.lon >> s.metres;
        if (s.metres == -32768) s.metres = -1;
        out.push_back(s);
    }
    return out;
}

}  // namespace

// The committed demo grid answers what the source raster holds, read as it
// is and as its byte-swapped twin with the SRTM flag.
TEST(ElevGrid, DemoGridAgreesWithTheSourceRasterInBothByteOrders) {
    ScriptedPrompt prompt;
    CElevArrayDoc doc;
    doc.SetPrompt(prompt);
    doc.SetBaseDir(kDemo);
    ASSERT_TRUE(doc.OnOpenDocument(kDemo + "VXelev.ela"));
    ASSERT_EQ(doc.GetCount(), 1);
    const std::vector<Sample> samples = luxembourgSamples();
    ASSERT_EQ(samples.size(), 81u);

    TempDir dir;
    CElevArray lux = *doc.GetGrid(0);
    std::vector<unsigned char> bytes = readFileBytes(lux.ResolvedFile());
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    writeFileBytes(dir.file("swapped.bin"), bytes);
    CElevArray twin = lux;
    twin.m_strFile = dir.file("swapped.bin");
    twin.m_bSwapBytes = 1;

    int answered = 0;
    for (const Sample& s : samples) {
        int plain = 0, cached = 0, swapped = 0;
        const bool hasPlain = doc.GetElevation(CLatLon(s.lat, s.lon), plain);
        const bool hasCached = doc.GetElevationCached(s.lat, s.lon, cached);
        const bool hasSwapped = twin.ReadElevation(s.lat, s.lon, swapped);
        SCOPED_TRACE(testing::Message() << s.lat << " " << s.lon);
        ASSERT_EQ(hasPlain, s.metres >= 0);
        ASSERT_EQ(hasCached, hasPlain);
        ASSERT_EQ(hasSwapped, hasPlain);
        if (!hasPlain) continue;
        ++answered;
        EXPECT_EQ(plain, s.metres);
        EXPECT_EQ(cached, s.metres);
        EXPECT_EQ(swapped, s.metres);
    }
    EXPECT_GT(answered, 40);
}

// North and west edges belong to a grid, south and east edges do not; row and
// column never leave the grid; the missing value (and everything below it,
// -32768 included) and an inactive grid hand the point to the next grid.
TEST(ElevGrid, EdgesMissingValuesAndInactiveGrids) {
    TempDir dir;
    // 2 x 2 cells over 50..51 N, 8..9 E.
    CElevArray a = makeGrid(dir.file("a.bin"), 2, 2, 8.0, 9.0, 51.0, 50.0, {100, 200, -9, -32768});
    CElevArray b = makeGrid(dir.file("b.bin"), 1, 1, 7.0, 10.0, 52.0, 49.0, {777});
    int m = 0;
    EXPECT_TRUE(a.ReadElevation(51.0, 8.0, m));  // north-west corner
    EXPECT_EQ(m, 100);
    EXPECT_TRUE(a.ReadElevation(50.75, 8.999999999, m));
    EXPECT_EQ(m, 200);
    EXPECT_FALSE(a.ReadElevation(50.0, 8.5, m));   // south edge
    EXPECT_FALSE(a.ReadElevation(50.75, 9.0, m));  // east edge
    EXPECT_EQ(a.RowOf(50.0), 1);                   // clamped, never row 2
    EXPECT_EQ(a.ColumnOf(9.0), 1);
    EXPECT_EQ(a.RowOf(60.0), 0);
    EXPECT_FALSE(a.ReadElevation(50.25, 8.25, m));  // the grid's missing value
    EXPECT_FALSE(a.ReadElevation(50.25, 8.75, m));  // -32768

    CElevArrayDoc doc;
    doc.SetGrids({a, b});
    EXPECT_TRUE(doc.GetElevation(CLatLon(50.25, 8.25), m));
    EXPECT_EQ(m, 777);  // the next grid answers for a missing cell
    EXPECT_TRUE(doc.GetElevation(CLatLon(50.75, 8.25), m));
    EXPECT_EQ(m, 100);  // the first grid in list order wins
    EXPECT_TRUE(doc.GetElevationCached(50.25, 8.75, m));
    EXPECT_EQ(m, 777);

    a.m_bActive = 0;
    doc.SetGrids({a});
    EXPECT_FALSE(doc.GetElevation(CLatLon(50.75, 8.25), m));
    EXPECT_FALSE(doc.GetElevationCached(50.75, 8.25, m));
}

TEST(ElevGrid, CursorElevationIsKeptInThePreferredUnit) {
    TempDir dir;
    CElevArrayDoc doc;
    doc.SetGrids({makeGrid(dir.file("a.bin"), 1, 1, 8.0, 9.0, 51.0, 50.0, {1000})});
    int v = 0;
    doc.UpdateCursorElevation(CLatLon(50.5, 8.5), DIM_FEET);
    ASSERT_TRUE(doc.GetCursorElevation(v));
    EXPECT_EQ(v, 3281);
    doc.UpdateCursorElevation(CLatLon(10.0, 8.5), DIM_FEET);
    EXPECT_FALSE(doc.GetCursorElevation(v));
}

// A grid file shorter than rows x columns x 2 bytes is refused when it is
// opened, and a missing file simply gives no elevation.
TEST(ElevGrid, ShortOrMissingFileGivesNoElevation) {
    TempDir dir;
    CElevArray g = makeGrid(dir.file("a.bin"), 2, 2, 8.0, 9.0, 51.0, 50.0, {1, 2, 3});
    EXPECT_FALSE(g.OpenFile());
    int m = 0;
    EXPECT_FALSE(g.ReadElevation(50.9, 8.1, m));
    g.m_strFile = dir.file("none.bin");
    EXPECT_FALSE(g.ReadElevation(50.9, 8.1, m));

    // Loading an index names the damaged grid file once, and changes no file.
    g.m_strFile = dir.file("a.bin");
    CElevArrayDoc doc;
    doc.SetGrids({g});
    ASSERT_TRUE(doc.OnSaveDocument(dir.file("VXelev.ela")));
    const auto index = readFileBytes(dir.file("VXelev.ela"));
    ScriptedPrompt prompt;
    CElevArrayDoc back;
    back.SetPrompt(prompt);
    ASSERT_TRUE(back.OnOpenDocument(dir.file("VXelev.ela")));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{FormatStr(61700, "a.bin")});
    EXPECT_EQ(readFileBytes(dir.file("VXelev.ela")), index);
    EXPECT_EQ(readFileBytes(dir.file("a.bin")).size(), 6u);
}

TEST(ElevGrid, ReliefBytes) {
    struct Case {
        int v;
        int byte;
    };
    for (const Case& c : {Case{-5, 1}, Case{0, 1}, Case{4000, 128}, Case{8000, 255}, Case{9000, 255}})
        EXPECT_EQ(CElevArray::ReliefByte(c.v), c.byte) << c.v;

    TempDir dir;
    // One row of four cells: missing, negative, 0, 8000.
    CElevArray g = makeGrid(dir.file("r.bin"), 1, 4, 0.0, 4.0, 1.0, 0.0, {-9, -5, 0, 8000});
    g.m_nMissing = -9;
    ASSERT_TRUE(g.OpenFile());
    std::vector<uint8_t> pixels(8, 0xEE);
    g.FillReliefRow(pixels.data(), 8, 0, 0, 8, 0.5, 0.0, 3.99);
    // Pixels step through the cells by (c1 - c0) / (p1 - p0): 3/8 here.
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 0, 0, 1, 1, 1, 1, 1}));

    // Over a second grid the first one's missing cell leaves the pixel alone.
    CElevArray under = makeGrid(dir.file("u.bin"), 1, 1, 0.0, 4.0, 1.0, 0.0, {4000});
    CElevArrayDoc doc;
    doc.SetGrids({g, under});
    std::vector<uint8_t> row(4, 0);
    doc.FillReliefRow(row.data(), 4, 0, 0, 4, 0.5, 0.0, 4.0);
    EXPECT_EQ(row, (std::vector<uint8_t>{128, 128, 1, 1}));
}

// A Windows path of an old index is found under the program directory.
TEST(ElevGrid, WindowsPathResolvedUnderTheProgramDirectory) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("Elev"));
    CElevArray g = makeGrid(dir.file("Elev/Alpen.bin"), 1, 1, 8.0, 9.0, 51.0, 50.0, {1234});
    g.m_strFile = "C:\\Programme\\Navora\\elev\\alpen.bin";
    CElevArrayDoc doc;
    doc.SetBaseDir(dir.path());
    doc.SetGrids({g});
    int m = 0;
    ASSERT_TRUE(doc.GetElevation(CLatLon(50.5, 8.5), m));
    EXPECT_EQ(m, 1234);
}
