#pragma once
// Colours and line widths of the drawn and scanned maps, the fixed colours of
// terrain, figures, conflicts and the profile, and the relief switches.
// Part of them is stored in the settings file.

#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/document.h"

class CArchive;

class CColorDoc : public CDocument {
public:
    Colour m_crRoute = MakeRgb(255, 0, 255);
    Colour m_crBearing = MakeRgb(255, 0, 0);
    Colour m_crLabel = MakeRgb(255, 255, 0);
    Colour m_crActive = MakeRgb(0, 255, 0);
    Colour m_crFrame = MakeRgb(128, 128, 0);
    Colour m_crPosition = MakeRgb(255, 0, 0);
    Colour m_crTrack = MakeRgb(128, 128, 128);       // not stored
    Colour m_crTerrain = MakeRgb(111, 79, 41);       // not stored
    Colour m_crElevBlock = MakeRgb(141, 99, 56);     // not stored
    Colour m_crFigure = MakeRgb(147, 0, 0);          // not stored
    Colour m_crConflict = MakeRgb(255, 0, 0);        // not stored
    Colour m_crProfileBack = MakeRgb(185, 218, 255); // not stored
    int32_t m_nRouteWidth = 10;
    int32_t m_nScanRouteWidth = 10;
    int32_t m_nBearingWidth = 5;
    int32_t m_nScanBearingWidth = 5;
    int32_t m_nLineWidth = 5;                        // not stored
    Colour m_crLine = MakeRgb(0, 0, 0);              // not stored
    Colour m_crScanRoute = MakeRgb(255, 255, 0);
    Colour m_crScanBearing = MakeRgb(255, 0, 0);
    Colour m_crScanLabel = MakeRgb(255, 255, 0);
    Colour m_crScanActive = MakeRgb(0, 255, 0);
    Colour m_crScanText = MakeRgb(0, 0, 0);          // not stored
    Colour m_crScanPosition = MakeRgb(0, 255, 255);
    int32_t m_bReliefSea = 1;
    int32_t m_bReliefFlight = 1;

    // The route colour of scanned maps or the drawn map, active or not.
    Colour GetRouteColour(bool scanned, bool active) const;

    // A width in 0.1 mm as device pixels of a device with `dpi` pixels per
    // inch (rounded half up), and as logical units of `canvas`.
    static int WidthToPixels(int width, int dpi);
    static int WidthToLogical(const Canvas& canvas, int width);

    // The pens of one drawing: "on" saves the canvas state and selects the
    // pen, "off" restores what was selected before. Calls come in pairs.
    void SelectRoutePen(Canvas& canvas, bool scanned, bool on) const;
    void SelectTrackPen(Canvas& canvas, bool on) const;
    void SelectTerrainPen(Canvas& canvas, bool on) const;
    void SelectBlackPen(Canvas& canvas, bool on) const;

    // A route line with a dark shadow to the lower right: first black,
    // moved by 0.4 of the pen width right and down, then in `colour`.
    void DrawRouteLine(Canvas& canvas, int x1, int y1, int x2, int y2, bool scanned, Colour colour) const;
    void DrawBearingLine(Canvas& canvas, int x1, int y1, int x2, int y2, bool scanned) const;
    void DrawPlainLine(Canvas& canvas, int x1, int y1, int x2, int y2) const;
    // A circle whose radius is the route width taken as logical units,
    // filled with the route colour unless hollow.
    void DrawWaypointCircle(Canvas& canvas, int x, int y, bool scanned, bool hollow) const;

    // Takes every colour, width and switch of `other` (a working copy of a
    // dialog); the document's path, title and observers stay.
    void CopyValuesFrom(const CColorDoc& other);

    // Restores the defaults of the drawn map's group (route, bearing, label,
    // active, frame, position) or of the scanned maps' group (route, bearing,
    // label, active, text, position), as the dialog's two buttons do.
    void ResetVectorGroup();
    void ResetScanGroup();

    // 17 values of four bytes; the relief switches come flight before sea.
    void Serialize(CArchive& ar);

    // The route colour of scanned maps as KML writes it: alpha (always ff),
    // blue, green, red in lower-case hexadecimal ("ff00ffff").
    std::string GetKmlColour() const;
    // Half the route width of scanned maps ("5.00"), or "1" for widths of 2
    // and less.
    std::string GetKmlWidth() const;
};
