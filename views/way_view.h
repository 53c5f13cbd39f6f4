#pragma once
// The route data view ("Wegdaten"): one line per waypoint of the route with
// its name, latitude, longitude, magnetic variation, radio frequency and
// elevation, framed by rules. It scrolls, prints and copies like every text
// view; each printed page repeats the file line and the column titles.

#include "views/route_text_view.h"

class CWayDoc;

class CWayView : public CRouteTextView {
public:
    // The route to show; nullptr shows the route of the view's documents.
    explicit CWayView(CWayDoc* route = nullptr);

    void CreateViewFonts(Canvas& dc) override;
    void PrepareDC(Canvas& dc) override;
    int Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) override;

    // Column layout of the last preparation: where the names start, the
    // right edges of the five value columns and of the table.
    int NameX() const { return m_nNameX; }
    int LatitudeEdge() const { return m_nLatEdge; }
    int LongitudeEdge() const { return m_nLonEdge; }
    int VariationEdge() const { return m_nVarEdge; }
    int FrequencyEdge() const { return m_nFreqEdge; }
    int ElevationEdge() const { return m_nElevEdge; }
    int TableEdge() const { return m_nTableEdge; }

private:
    void DrawWayPoint(Canvas& dc, int index, int y);

    int m_nNameX = 0;
    int m_nLatEdge = 0;
    int m_nLonEdge = 0;
    int m_nVarEdge = 0;
    int m_nFreqEdge = 0;
    int m_nElevEdge = 0;
    int m_nTableEdge = 0;
};
