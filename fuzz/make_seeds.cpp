// Writes the small seed files of the fuzz targets that the demo directory
// does not provide: region files and route files of every format, aircraft
// databases of every format and a settings file, built with the same byte
// layouts the tests use.
//
//   navora-fuzz-seeds DIR   creates DIR/region, DIR/route, DIR/plane,
//                           DIR/settings and DIR/import

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "aircraft/plane_file.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"
#include "support/plane_fixtures.h"
#include "support/region_fixtures.h"
#include "way_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Writes any container with data() and size() as raw bytes, creating the parent folders first so
// callers can name nested paths like DIR/region/format1.krd.
template <typename Bytes>
void put(const fs::path& file, const Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Text goes through the same byte writer, one byte per character.
void put(const fs::path& file, const std::string& text) { put(file, std::vector<char>(text.begin(), text.end())); }

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with 2; a failed settings save below exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const fs::path dir = argv[1];

    const std::vector<RecordFields> records = {EgelsbachRecord(), FrankfurtVorRecord()};
    // Five region files, format1.krd to format5.krd, each holding the same two records.
    for (int format = 1; format <= 5; ++format) {
        put(dir / "region" / ("format" + std::to_string(format) + ".krd"), RegionFileBytes(format, records));
    }

    std::vector<WayRecord> way(2);
    way[0].location = EgelsbachRecord();
    way[1].location = FrankfurtVorRecord();
    // The second point gets a bearing from station FFM (270, distance 125) so the bearing fields
    // of the route record are not empty.
    way[1].way.bearings[0].station = "FFM";
    way[1].way.bearings[0].bearing = 270;
    way[1].way.bearings[0].distance = 125;
    for (int version = 1; version <= 6; ++version) {
        put(dir / "route" / ("version" + std::to_string(version) + ".way"), WayFileBytes(version, 0, way));
    }
    const auto plan = FlightPlanBytes(1, "N0100", "DCT FFM DCT", "EDFM", "EDFZ", "RMK/FUZZ");
    // A version 6 file flagged RTE_ALTERNATES, carrying the flight plan bytes and a second copy of
    // the point list.
    put(dir / "route" / "alternates.way", WayFileBytes(6, RTE_ALTERNATES, way, plan, way));

    put(dir / "plane" / "current.pln", PlaneFileBytes({samplePlane(), fixturePlane()}));
    // The older plane formats each get one all-zero record of that format's record size.
    put(dir / "plane" / "format1.pln", planeFile(PlaneHeaderText(1), {std::vector<uint8_t>(PlaneRecordSize(1), 0)}));
    put(dir / "plane" / "format2.pln", planeFile(PlaneHeaderText(2), {std::vector<uint8_t>(PlaneRecordSize(2), 0)}));

    // The folder must exist before the save, and the path given to CInitDoc ends in "/".
    fs::create_directories(dir / "settings");
    const std::string settingsDir = (dir / "settings").string() + "/";
    CInitDoc settings(settingsDir);
    if (!settings.OnSaveDocument(settingsDir + "VX.ini")) return 1;

    // A delimiter line, a header naming the columns, then two locations, the second with a range
    // instead of runway data.
    put(dir / "import" / "small.txt",
        std::string("DELIMITER=;\n"
                    "NAME;IDENT;COUNTRY=ED;TYPE;LAT;LON;ELEV;ELEV_IN;FREQ;RWYDIR;RWYLEN;RWYLEN_IN;SURFACE;RANGE;RANGE_IN\n"
                    "EGELSBACH;EDFE;;WP_AIRPORT;49 57 39 N;8 38 37 E;385;DIM_FEET;122.35;9;670;DIM_METER;1;;\n"
                    "FRANKFURT;FFM;;WP_VOR;50 03 15 N;8 38 13 E;400;DIM_FEET;114.2;;;;;100;DIM_NM\n"));
    return 0;
}
