#pragma once
// The chart frame: a rectangle of world coordinates fitted onto a rectangle
// of the drawing surface through two projection functions (Mercator for the
// drawn map, identity for charts), with the conversions between them and the
// grid step.

#include <cmath>
#include <string>

#include "platform/canvas.h"

class Prompt;

class CMap {
public:
    using Projection = double (*)(double);
    using LabelFormatter = std::string (*)(double value, double step);

    CMap(Projection fx, Projection fy, Projection fxInverse, Projection fyInverse, LabelFormatter xLabel,
         LabelFormatter yLabel, bool sameScale);
    // The drawn map's frame: Mercator functions, degree labels, one scale.
    static CMap Mercator();

    // Stores the box and fits it into `area`. A box wider than 360° is
    // re-centred to 360°; an east limit beyond 180° then beeps (when a prompt
    // is given) and sets m_bBeyond180.
    void SetArea(double north, double west, double south, double east, const Rect& area, bool framed,
                 Prompt* prompt = nullptr);
    // The map variant: widens a box narrower than the grid step, clamps the
    // latitudes, and fails (false) for polar areas.
    bool FitWithGrid(double north, double west, double south, double east, const Rect& area, bool framed,
                     Prompt* prompt = nullptr);

    // px = floor((fx(x) - fx(west)) * scaleX + originX), and so for y.
    void WorldToDevice(double x, double y, long& px, long& py) const;
    void WorldToDeviceExact(double x, double y, double& px, double& py) const;
    void DeviceToWorld(long px, long py, double& x, double& y) const;
    void DeviceToWorld(double px, double py, double& x, double& y) const;
    // The drawing point of a world position, clamped to +-kMaxCoordinate so
    // that positions far outside the plot never overflow an integer.
    Point ToPoint(double x, double y) const;
    static constexpr int kMaxCoordinate = 1 << 28;
    // The drawing point of an already projected position (fx(x), fy(y)), for
    // callers that keep projected positions of many points.
    Point ProjectedToPoint(double fx, double fy) const;

    // The grid step in degrees for a box (0.1 up to 20).
    static double GridStep(double north, double west, double south, double east);
    // The scale denominator for a device of `ppi` pixels per inch (in
    // logical units).
    long GetScale(double ppi) const;

    void GetArea(double& north, double& west, double& south, double& east) const {
        north = m_dNorth;
        west = m_dWest;
        south = m_dSouth;
        east = m_dEast;
    }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    // The grid: parallels and meridians at the grid step with their labels
    // in the current font and text colour, the frame and title when framed.
    void DrawGrid(Canvas& canvas) const;
    // Clipping to the plot rectangle on or off.
    void SetClip(Canvas& canvas, bool on) const;
    // Whether the frame has been fitted to a box with a usable scale.
    bool IsFitted() const { return m_bFitted; }
    std::string XLabel(double value) const { return m_xLabel ? m_xLabel(value, m_dStepX) : std::string(); }
    std::string YLabel(double value) const { return m_yLabel ? m_yLabel(value, m_dStepY) : std::string(); }

    bool m_bSameScale;
    double m_dNorth = 0, m_dWest = 0, m_dSouth = 0, m_dEast = 0;
    Rect m_rcArea;
    int m_bFramed = 0;
    // Room for the labels, in the direction of the area's axes: with y up
    // (bottom below top) the y margin is negative, so that it lifts the plot.
    int m_nMarginX = 0, m_nMarginY = 0;
    double m_dOriginX = 0, m_dOriginY = 0;
    double m_dScaleX = 1, m_dScaleY = 1;
    Rect m_rcPlot;
    double m_dStepX = 1, m_dStepY = 1;
    std::string m_strTitle;
    int m_bBeyond180 = 0;
    Colour m_crLine = 0;  // grid lines
    Colour m_crText = 0;  // grid labels and title

private:
    // fx(west) and fy(south), computed again when the box changes.
    double ProjectedWest() const;
    double ProjectedSouth() const;
    mutable double m_dCachedWest = NAN, m_dCachedSouth = NAN;
    mutable double m_dFxWest = 0, m_dFySouth = 0;
    bool m_bFitted = false;
    void fit();

    Projection m_fx, m_fy, m_fxInverse, m_fyInverse;
    LabelFormatter m_xLabel, m_yLabel;
};

// The Mercator functions of the drawn map (degrees in, projected units out).
namespace mercator {
double Fx(double lon);
double Fy(double lat);
double FxInverse(double x);
double FyInverse(double y);
std::string LonLabel(double lon, double step);
std::string LatLabel(double lat, double step);
}  // namespace mercator
