#pragma once
// The chart form of the chart frame CMap (identity projections, independent
// scales): fitting a box of values into a drawing rectangle with room for
// the grid labels, and the labelled grid itself.

#include <functional>
#include <string>

#include "maps/map.h"
#include "platform/canvas.h"

// The texts of the grid labels, from a value of the axis.
struct ChartLabels {
    std::function<std::string(double)> x;
    std::function<std::string(double)> y;
};

// A chart frame with the identity for all four projection functions and
// independent scales.
CMap MakeChartFrame();

// Stores the box (north = highest y, west = lowest x ...) and the grid steps,
// measures the widest labels of both axes in the font selected on dc, keeps
// that room left of and below the plot, and fits the box into `area` (y up).
// An empty box or an area too small keeps a scale of 1 instead of dividing
// by zero.
void SetChartArea(Canvas& dc, CMap& map, double north, double west, double south, double east, double stepX,
                  double stepY, const Rect& area, bool framed, const ChartLabels& labels);

// The grid: horizontal lines at the multiples of the y step with their
// labels left of the plot, vertical lines at the multiples of the x step
// with their labels below it (a label too close to the previous one is left
// out), and when framed the plot's outline and the title above it. Lines
// and texts take `colour`; the font selected on dc is used.
void DrawChartGrid(Canvas& dc, const CMap& map, const ChartLabels& labels, Colour colour);

// The first multiple of `step` above `value` and the last one below it, as
// the grid counts them.
double FirstMultipleAbove(double value, double step);
double LastMultipleBelow(double value, double step);
