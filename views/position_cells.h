#pragma once
// The latitude and longitude cells of the tabular views (route data and
// location list): the number and the hemisphere letter, which the views
// right-align at two positions.

#include <string>

struct PositionCell {
    std::string number;  // "50 02 30" or "50 02.50"
    std::string letter;  // "N", "S", "E" or "W"
};

// Degrees, minutes and seconds ("%d %02d %02d") or, with position format 1,
// degrees and decimal minutes ("%d %05.2f"), from the coordinate split with
// its seconds rounded.
PositionCell FormatPositionCell(double coord, bool isLatitude, int positionFormat);
