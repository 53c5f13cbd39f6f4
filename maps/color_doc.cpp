/*
 * Turns the stored colours and widths into pens, lines and circles on a canvas, into the text of
 * KML colour and width values, and into the settings file's record. Each drawing method converts a
 * width in 0.1 mm to logical units through WidthToPixels and WidthToLogical, then sets the pen
 * inside a CanvasStateScope, so the canvas gets back its former pen and brush on return. The
 * SelectXPen methods leave that saving and restoring to the caller's on/off pair.
 */
#include "maps/color_doc.h"

#include "core/archive.h"
#include "platform/numtext.h"
#include "platform/rounding.h"

// The order of these calls is the record layout: six colours, four widths, five colours, then the
// two switches. Reordering them puts each stored value into a different member of files that
// already exist.
void CColorDoc::Serialize(CArchive& ar) {
    for (Colour* c : {&m_crRoute, &m_crBearing, &m_crLabel, &m_crActive, &m_crFrame, &m_crPosition}) ar.Io(*c);
    for (int32_t* w : {&m_nRouteWidth, &m_nScanRouteWidth, &m_nBearingWidth, &m_nScanBearingWidth}) ar.Io(*w);
    for (Colour* c : {&m_crScanRoute, &m_crScanBearing, &m_crScanLabel, &m_crScanActive, &m_crScanPosition})
        ar.Io(*c);
    ar.Io(m_bReliefFlight);
    ar.Io(m_bReliefSea);
}

std::string CColorDoc::GetKmlColour() const {
    return strFormat("%02hx%02hx%02hx%02hx", static_cast<unsigned short>(255),
                     static_cast<unsigned short>(BlueOf(m_crScanRoute)), static_cast<unsigned short>(GreenOf(m_crScanRoute)),
                     static_cast<unsigned short>(RedOf(m_crScanRoute)));
}

std::string CColorDoc::GetKmlWidth() const {
    // Width 10 gives "5.00" and width 3 gives "1.50"; the half is printed with two decimals.
    if (m_nScanRouteWidth > 2) return strFormat("%.2f", m_nScanRouteWidth * 0.5);
    return "1";
}

Colour CColorDoc::GetRouteColour(bool scanned, bool active) const {
    if (scanned) return active ? m_crScanActive : m_crScanRoute;
    return active ? m_crActive : m_crRoute;
}

int CColorDoc::WidthToPixels(int width, int dpi) {
    // The factor is 1/254, so the result is width × dpi / 254: width 10 at 96 dpi gives 3.78,
    // rounded to 4 pixels.
    return static_cast<int>(addHalfTruncate(width * static_cast<double>(dpi) * 0.003937007874015748));
}

int CColorDoc::WidthToLogical(const Canvas& canvas, int width) {
    return canvas.PixelsToLogicalX(WidthToPixels(width, canvas.Device().dpiX));
}

namespace {

// With on false only Restore runs and no pen is built. It undoes the Save of the matching earlier
// call, so unbalanced calls restore the wrong state.
void selectPen(Canvas& canvas, bool on, const Pen& pen) {
    if (!on) {
        canvas.Restore();
        return;
    }
    canvas.Save();
    canvas.SetPen(pen);
}

}  // namespace

void CColorDoc::SelectRoutePen(Canvas& canvas, bool scanned, bool on) const {
    selectPen(canvas, on,
              Pen{PenStyle::Solid, WidthToLogical(canvas, scanned ? m_nScanRouteWidth : m_nRouteWidth),
                  scanned ? m_crScanRoute : m_crRoute});
}

void CColorDoc::SelectTrackPen(Canvas& canvas, bool on) const {
    selectPen(canvas, on, Pen{PenStyle::Solid, WidthToLogical(canvas, m_nRouteWidth), m_crTrack});
}

void CColorDoc::SelectTerrainPen(Canvas& canvas, bool on) const {
    selectPen(canvas, on, Pen{PenStyle::Solid, WidthToLogical(canvas, 5), m_crTerrain});
}

void CColorDoc::SelectBlackPen(Canvas& canvas, bool on) const {
    selectPen(canvas, on, Pen{PenStyle::Solid, WidthToLogical(canvas, m_nLineWidth), MakeRgb(0, 0, 0)});
}

void CColorDoc::DrawRouteLine(Canvas& canvas, int x1, int y1, int x2, int y2, bool scanned, Colour colour) const {
    const int width = WidthToLogical(canvas, scanned ? m_nScanRouteWidth : m_nRouteWidth);
    // Truncated: width 10 gives offset 4, width 2 gives 0, and the shadow then lies under the
    // line.
    const int offset = static_cast<int>(0.4 * width);
    CanvasStateScope state(canvas);
    // The black copy is drawn first so that the coloured line is painted over it and the shadow
    // shows only beside it.
    canvas.SetPen(Pen{PenStyle::Solid, width, MakeRgb(0, 0, 0)});
    canvas.Line(Point{x1 + offset, y1 - offset}, Point{x2 + offset, y2 - offset});
    canvas.SetPen(Pen{PenStyle::Solid, width, colour});
    canvas.Line(Point{x1, y1}, Point{x2, y2});
}

void CColorDoc::DrawBearingLine(Canvas& canvas, int x1, int y1, int x2, int y2, bool scanned) const {
    CanvasStateScope state(canvas);
    canvas.SetPen(Pen{PenStyle::Solid, WidthToLogical(canvas, scanned ? m_nScanBearingWidth : m_nBearingWidth),
                      scanned ? m_crScanBearing : m_crBearing});
    canvas.Line(Point{x1, y1}, Point{x2, y2});
}

void CColorDoc::DrawPlainLine(Canvas& canvas, int x1, int y1, int x2, int y2) const {
    CanvasStateScope state(canvas);
    canvas.SetPen(Pen{PenStyle::Solid, WidthToLogical(canvas, m_nLineWidth), m_crLine});
    canvas.Line(Point{x1, y1}, Point{x2, y2});
}

void CColorDoc::DrawWaypointCircle(Canvas& canvas, int x, int y, bool scanned, bool hollow) const {
    const int r = scanned ? m_nScanRouteWidth : m_nRouteWidth;
    CanvasStateScope state(canvas);
    // Pen width 0 draws the outline at the thinnest width the canvas has.
    canvas.SetPen(Pen{PenStyle::Solid, 0, MakeRgb(0, 0, 0)});
    if (hollow)
        canvas.SetBrush(Brush{BrushStyle::Null, 0, 255});
    else
        canvas.SetBrush(Brush{BrushStyle::Solid, scanned ? m_crScanRoute : m_crRoute, 255});
    // The rectangle's top is y + r and its bottom y - r.
    canvas.Ellipse(Rect{x - r, y + r, x + r, y - r});
}

void CColorDoc::ResetVectorGroup() {
    // A default-built document supplies the values, so the member initializers in the class are
    // the only record of the defaults.
    const CColorDoc d;
    m_crRoute = d.m_crRoute;
    m_nRouteWidth = d.m_nRouteWidth;
    m_crBearing = d.m_crBearing;
    m_nBearingWidth = d.m_nBearingWidth;
    m_crLabel = d.m_crLabel;
    m_crActive = d.m_crActive;
    m_crFrame = d.m_crFrame;
    m_crPosition = d.m_crPosition;
}

void CColorDoc::ResetScanGroup() {
    const CColorDoc d;
    m_crScanRoute = d.m_crScanRoute;
    m_nScanRouteWidth = d.m_nScanRouteWidth;
    m_crScanBearing = d.m_crScanBearing;
    m_nScanBearingWidth = d.m_nScanBearingWidth;
    m_crScanLabel = d.m_crScanLabel;
    m_crScanActive = d.m_crScanActive;
    // The scanned text colour is reset here too, although it is not part of the stored record.
    m_crScanText = d.m_crScanText;
    m_crScanPosition = d.m_crScanPosition;
}

void CColorDoc::CopyValuesFrom(const CColorDoc& o) {
    // Field by field rather than by assignment, so the base document's state is left alone; a new
    // colour or width member must be added here as well, or dialog edits to it are lost.
    m_crRoute = o.m_crRoute;
    m_crBearing = o.m_crBearing;
    m_crLabel = o.m_crLabel;
    m_crActive = o.m_crActive;
    m_crFrame = o.m_crFrame;
    m_crPosition = o.m_crPosition;
    m_crTrack = o.m_crTrack;
    m_crTerrain = o.m_crTerrain;
    m_crElevBlock = o.m_crElevBlock;
    m_crFigure = o.m_crFigure;
    m_crConflict = o.m_crConflict;
    m_crProfileBack = o.m_crProfileBack;
    m_nRouteWidth = o.m_nRouteWidth;
    m_nScanRouteWidth = o.m_nScanRouteWidth;
    m_nBearingWidth = o.m_nBearingWidth;
    m_nScanBearingWidth = o.m_nScanBearingWidth;
    m_nLineWidth = o.m_nLineWidth;
    m_crLine = o.m_crLine;
    m_crScanRoute = o.m_crScanRoute;
    m_crScanBearing = o.m_crScanBearing;
    m_crScanLabel = o.m_crScanLabel;
    m_crScanActive = o.m_crScanActive;
    m_crScanText = o.m_crScanText;
    m_crScanPosition = o.m_crScanPosition;
    m_bReliefSea = o.m_bReliefSea;
    m_bReliefFlight = o.m_bReliefFlight;
}
