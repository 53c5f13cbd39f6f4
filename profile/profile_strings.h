#pragma once
// Numbers of the string-table texts of the vertical profile
// (platform/string_table.cpp).

enum ProfileStrings : int {
    kStrProfileTime = 1735,      // "%02d:%02d"
    kStrProfileAltitude = 1736,  // "%ld %s"
};
