#pragma once
// The vertical profile of the route (view 4, "Höhenprofil"): elapsed flight
// time to the right and altitude upward, with the terrain of the 1 km grids
// under the flight path, the maximum-elevation areas the legs cross, and the
// vertical extent of the control zones and areas along the way.
//
// It is a graphic text view: it fills the window's client area, scrolls when
// the window is smaller than the smallest picture, and prints one page.

#include <string>
#include <vector>

#include "maps/map.h"
#include "profile/chart_frame.h"
#include "profile/profile_airspaces.h"
#include "profile/profile_axes.h"
#include "profile/profile_path.h"
#include "views/route_text_view.h"

class CAirspaceRegionsDoc;
class CColorDoc;
class CElevArrayDoc;
class CElevDoc;

// What the profile draws besides the route: colours, the maximum-elevation
// areas, the 1 km grids and the airspace regions. A missing entry leaves its
// layer out (default colours for the colours).
struct ProfileSources {
    const CColorDoc* colours = nullptr;
    CElevDoc* areas = nullptr;
    CElevArrayDoc* grids = nullptr;
    CAirspaceRegionsDoc* airspaces = nullptr;
};

class CElevView : public CRouteTextView {
public:
    // The smallest picture on the screen (logical units); a smaller window
    // scrolls over it.
    static constexpr int kMinWidth = 1000;
    static constexpr int kMinHeight = 600;

    explicit CElevView(CWayDoc* route = nullptr);

    void SetSources(const ProfileSources& sources) { m_Sources = sources; }
    const ProfileSources& Sources() const { return m_Sources; }
    // The window's client area in logical units; the screen picture fills
    // it (at least the smallest picture).
    void SetClientSize(Size size) { m_ClientSize = size; }
    Size PictureSize() const;

    void CreateViewFonts(Canvas& dc) override;
    void PrepareDC(Canvas& dc) override;
    int Body(Canvas& dc, int& startRow, int& y, int printing, int drawing) override;

    // The whole picture on dc; true when nothing could be drawn for want of
    // an aircraft.
    bool DrawProfile(Canvas& dc, CWayDoc& route, bool printing);

    // The drawing rectangle: the picture less the room for labels on the
    // screen, the page reduced as the printed map's when printing.
    Rect DrawingRect(Canvas& dc, bool printing) const;

    // What the last drawing used.
    const CMap& Chart() const { return m_Map; }
    const ProfileAxes& Axes() const { return m_Axes; }
    const ProfilePath& Path() const { return m_Path; }
    ProfileAirspaceCache& AirspaceCache() { return m_AirspaceCache; }
    // The logical x of every device column between two logical x values.
    static std::vector<int> DeviceColumns(const Canvas& dc, double x0, double x1);

private:
    const CColorDoc& Colours() const;
    double ChartTop() const { return m_Axes.altHigh; }
    double ChartBottom() const { return m_Axes.altLow; }
    int ToY(double altitude) const;
    int ToX(double seconds) const;
    void DrawBlocks(Canvas& dc, bool printing);
    void DrawAirspaces(Canvas& dc);
    void DrawTerrain(Canvas& dc);
    void DrawPath(Canvas& dc, bool printing);
    void DrawLabel(Canvas& dc, Point at, double direction, bool active, bool last, const std::string& name);

    ProfileSources m_Sources;
    Size m_ClientSize{kMinWidth, kMinHeight};
    Font m_LabelFont;
    Font m_SmallFont;
    int m_nLabelHeight = 0;  // positive
    std::vector<Rect> m_LabelBoxes;  // labels drawn so far (marker and text)
    CMap m_Map;
    ProfileAxes m_Axes;
    ProfilePath m_Path;
    int m_nAltitudeUnit = 0;
    ProfileAirspaceCache m_AirspaceCache;
};

// The leader direction of a waypoint label (screen degrees: 0 up, 90 right)
// from the directions of the incoming and the outgoing segment; a missing
// segment is given as a negative value. The label then stands on the side
// facing away from both segments, or above a straight path.
double LabelDirection(double incoming, double outgoing);
// The screen direction from one point to another (0 up, 90 right).
double ScreenDirection(Point from, Point to);
