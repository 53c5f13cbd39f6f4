/*
 * Builds the benchmark location database once per process. The constructor writes 30 region files
 * of generated locations into a temporary directory named after the process id, plus a settings
 * file that lists the regions; the destructor removes the directory. All values come from one
 * linear congruential sequence with a fixed seed, so every run writes the same data. While
 * writing, it keeps name prefixes and sample positions for the searches. LoadedLocations opens
 * those settings and builds the name index, and its member initializer makes sure the files exist
 * first.
 */
#include "bench/support/european_locations.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "locations/location_types.h"
#include "platform/numtext.h"

namespace {

constexpr int kRegions = 30;
constexpr int kLocations = 50000;
// Region 0 holds this many; the other 45,000 are shared among the 29 remaining regions.
constexpr int kBigRegion = 5000;

// Linear congruential step on the caller's seed; the shift drops the low 8 bits, which repeat with
// the shortest periods, leaving values below 2^24.
unsigned nextRandom(unsigned& s) {
    s = s * 1103515245u + 12345u;
    return s >> 8;
}

// A pronounceable name of 5 to 14 letters.
std::string makeName(unsigned& s) {
    // 24 entries, matching the `% 24` below: a change in count needs that modulus changed too.
    static const char* syllables[] = {"ba", "ber", "burg", "dorf", "en", "feld", "gar", "hau", "heim", "kir",
                                      "la", "lin", "mar", "mund", "ne", "ort", "ra", "ried", "sen", "stadt",
                                      "tal", "wal", "wei", "zell"};
    std::string name;
    // 2, 3 or 4 syllables.
    const int parts = 2 + static_cast<int>(nextRandom(s) % 3);
    for (int i = 0; i < parts; ++i) name += syllables[nextRandom(s) % 24];
    // Every syllable starts lowercase, so this always yields a capital letter.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    // Four syllables can reach 20 letters ("stadt" four times), which is cut to 14.
    return name.substr(0, 14);
}

int randomType(unsigned& s) {
    // The cumulative thresholds give weights of 10, 3, 5, 15, 50, 10, 5 and 2 out of 100 to the
    // types in order.
    const unsigned r = nextRandom(s) % 100;
    if (r < 10) return WP_AIRPORT;
    if (r < 13) return WP_VOR;
    if (r < 18) return WP_NDB;
    if (r < 33) return WP_REPORT;
    if (r < 83) return WP_INTERSECTION;
    if (r < 93) return WP_USER;
    if (r < 98) return WP_SAIL;
    return WP_HELI;
}

}  // namespace

EuropeanLocations::EuropeanLocations() {
    dir = (std::filesystem::temp_directory_path() / ("navora-bench-" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(dir);
    unsigned s = 4711;
    CInitDoc settings(dir);
    int written = 0;
    for (int r = 0; r < kRegions; ++r) {
        // Regions are tiles of a 6 x 5 grid over 36..70 N, 10 W..32 E.
        const double south = 36.0 + (r / 6) * 6.8;
        // r / 6 picks the row and r % 6 the column of tiles of 6.8 by 7 degrees; for example, r =
        // 13 gives south 49.6 and west -3.0.
        const double west = -10.0 + (r % 6) * 7.0;
        // 45,000 / 29 is 1551 with remainder 21, so regions 1..21 hold 1552 locations and regions
        // 22..29 hold 1551.
        const int count = r == 0 ? kBigRegion : (kLocations - kBigRegion) / (kRegions - 1) +
                                                    (r <= (kLocations - kBigRegion) % (kRegions - 1) ? 1 : 0);
        CLocDoc doc;
        for (int i = 0; i < count; ++i) {
            CLocation loc;
            loc.SetName(makeName(s) + strFormat("%d", i % 97));
            const int type = randomType(s);
            loc.SetType(type);
            // Only these three types get a four-letter ident.
            if (type == WP_AIRPORT || type == WP_VOR || type == WP_NDB) {
                std::string ident;
                for (int k = 0; k < 4; ++k) ident += static_cast<char>('A' + nextRandom(s) % 26);
                loc.SetIdent(ident);
            }
            // Positions are spread in 0.001-degree steps inside the region's tile.
            loc.Set(south + (nextRandom(s) % 6800) / 1000.0, west + (nextRandom(s) % 7000) / 1000.0);
            loc.SetElevation(static_cast<int32_t>(nextRandom(s) % 3000));
            // Every name has at least four letters, so the prefix is always four long. This yields
            // 1,028 prefixes (100 + 29 × 32) and 514 centres (50 + 29 × 16).
            if (i % 50 == 0) prefixes.push_back(loc.GetName().substr(0, 4));
            if (i % 100 == 0) centres.push_back(loc);
            doc.Lists().GetList(TypeToListPos(type)).push_back(loc.ToPacked());
        }
        // Each list is sorted before the region file is written.
        doc.Lists().SortLists();
        const std::string name = strFormat("Region%02d", r);
        doc.Save(dir + name + ".krd", false);
        settings.QuickFind().Regions().Insert({name, -1, true});
        written += count;
    }
    // The settings are saved where LoadedLocations reads them again.
    settings.SetRegionPath(dir + "Region00.krd");
    settings.OnSaveDocument(settings.GetSettingsPath());
    // This stops the run if the count formula no longer adds up to kLocations.
    if (written != kLocations) std::abort();
}

EuropeanLocations::~EuropeanLocations() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(dir, ec);
}

EuropeanLocations& europeanLocations() {
    static EuropeanLocations set;
    return set;
}

// Initialising settings from europeanLocations() builds the files before any settings are read.
LoadedLocations::LoadedLocations() : settings(europeanLocations().dir) {
    settings.OnOpenDocument(settings.GetSettingsPath());
    CQuickFind& index = settings.QuickFind();
    // The index is attached to the empty document before the regions are scanned and the index
    // rebuilt.
    index.Attach(&doc);
    index.ScanRegions(settings);
    index.RebuildIndex();
}

LoadedLocations& loadedLocations() {
    static LoadedLocations l;
    return l;
}
