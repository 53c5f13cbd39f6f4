#pragma once
// The location database at European size for the benchmarks: 50,000
// locations of every kind with pronounceable names in 30 region files (one
// of them holding 5,000) over 36..70 N, 10 W..32 E, written once per run
// into a temporary program directory and removed at the end.

#include <string>
#include <vector>

#include "core/latlon.h"
#include "locations/loc_doc.h"
#include "locations/quick_find.h"
#include "shell/init_doc.h"

struct EuropeanLocations {
    std::string dir;                    // the program directory, with a trailing slash
    std::vector<std::string> prefixes;  // typed beginnings of existing names
    std::vector<CLatLon> centres;       // search centres inside the covered area

    EuropeanLocations();
    ~EuropeanLocations();
    EuropeanLocations(const EuropeanLocations&) = delete;
    EuropeanLocations& operator=(const EuropeanLocations&) = delete;
};

// The data set of this run.
EuropeanLocations& europeanLocations();

// Settings, document and name index as the program holds them after start-up.
struct LoadedLocations {
    CInitDoc settings;
    CLocDoc doc;
    LoadedLocations();
};

LoadedLocations& loadedLocations();
