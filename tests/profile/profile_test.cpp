/*
 * Tests the vertical profile view and its helpers: axis and label computation, the airspace filter
 * and vertical extent, and CElevView drawing a route onto a RecordingCanvas. The fixture wires a
 * plane, a route, colours, elevation grids and maximum-elevation areas into the view. Each drawing
 * test builds a route, draws at a fixed client size, parses the canvas log, and compares positions
 * with the view's own chart mapping through deviceX and deviceY.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "airspace/airspace.h"
#include "airspace/airspace_regions_doc.h"
#include "aircraft/plane.h"
#include "core/units.h"
#include "maps/color_doc.h"
#include "platform/numtext.h"
#include "platform/recording_canvas.h"
#include "profile/elev_view.h"
#include "profile/profile_airspaces.h"
#include "profile/profile_axes.h"
#include "route/way_doc.h"
#include "support/plane_fixtures.h"
#include "support/temp_dir.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"

namespace {

// ---- fixtures ---------------------------------------------------------------------------------------

CWayPoint wayPoint(const std::string& name, double lat, double lon, int32_t feet) {
    CLocation loc(name, 0, LOC_MIN_1000);
    loc.Set(lat, lon);
    CWayPoint wp(loc);
    // The altitude is given and stored in feet, so the chart altitudes checked below are in feet.
    wp.SetPlannedAltitude(feet);
    wp.SetAltitudeUnit(DIM_FEET);
    return wp;
}

// A one-row grid over 49.5..50.5 N and 7.5..9.5 E whose four cells rise
// from west to east (metres).
CElevArray risingGrid(const std::string& path) {
    // Each value is written as two bytes, low byte first, giving a little-endian 16-bit grid in
    // the file the array names.
    const std::vector<int16_t> metres{100, 200, 300, 400};
    std::vector<unsigned char> bytes;
    for (int16_t v : metres) {
        bytes.push_back(static_cast<unsigned char>(v & 0xff));
        bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
    }
    writeFileBytes(path, bytes);
    CElevArray g;
    g.m_strName = "Steigend";
    g.m_strFile = path;
    g.m_nRows = 1;
    g.m_nColumns = 4;
    // One row of four columns spans 2 degrees of longitude, so each cell is 0.5 degree wide: 7.5
    // to 8.0 E holds 100 m and 9.0 to 9.5 E holds 400 m.
    g.m_dWest = 7.5;
    g.m_dEast = 9.5;
    g.m_dNorth = 50.5;
    g.m_dSouth = 49.5;
    g.m_nMissing = -9;
    return g;
}

struct Segment {
    Point a, b;
    std::string pen;
};

// The lines of a drawing whose pen matches `pen` ("solid/8/0000FF" ...).
std::vector<Segment> linesWithPen(const RecordingCanvas& canvas, const std::string& pen) {
    std::vector<Segment> out;
    for (const std::string& line : canvas.Log()) {
        Segment s;
        char penText[64] = {};
        // Only lines of the form "line x1,y1 x2,y2 pen=..." with all five fields count. The %63s
        // bound leaves room for the terminator in the 64-byte buffer.
        if (std::sscanf(line.c_str(), "line %d,%d %d,%d pen=%63s", &s.a.x, &s.a.y, &s.b.x, &s.b.y, penText) != 5)
            continue;
        s.pen = penText;
        if (s.pen == pen) out.push_back(s);
    }
    return out;
}

std::string penOf(PenStyle style, int width, Colour colour) {
    static const char* styles[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "null"};
    // The names follow PenStyle's order, so casting the enum indexes this table; the colour is
    // printed as six hex digits to match the canvas log.
    return strFormat("%s/%d/%06X", styles[static_cast<int>(style)], width, colour);
}

class ProfileTest : public ::testing::Test {
protected:
    TempDir dir;
    CPlane plane = fixturePlane(120);
    CWayDoc route;
    CColorDoc colours;
    CElevArrayDoc grids;
    CElevDoc areas;
    // The view is built on the fixture's route, so Append calls on `route` change what it draws.
    CElevView view{&route};

    void SetUp() override {
        view.SetPlane(&plane);
        ProfileSources sources;
        sources.colours = &colours;
        sources.grids = &grids;
        sources.areas = &areas;
        view.SetSources(sources);
    }

    // The screen picture at a client area of 2000 x 1000 logical units.
    void draw(RecordingCanvas& canvas) {
        view.SetClientSize(Size{2000, 1000});
        view.OnPrepareDC(canvas);
        view.SetDrawing(true);
        view.OnDraw(canvas);
    }

    std::string terrainPen(const Canvas& canvas) const {
        // Terrain is drawn with a solid pen of width 5, converted to logical units for this
        // canvas.
        return penOf(PenStyle::Solid, CColorDoc::WidthToLogical(canvas, 5), colours.m_crTerrain);
    }
    int deviceX(double seconds) const {
        double x, y;
        // Maps a time in seconds through the view's exact chart transform and floors it, giving
        // the device column the drawing is compared against; deviceY does the same for an
        // altitude.
        view.Chart().WorldToDeviceExact(seconds, 0, x, y);
        return static_cast<int>(std::floor(x));
    }
    int deviceY(double altitude) const {
        double x, y;
        view.Chart().WorldToDeviceExact(0, altitude, x, y);
        return static_cast<int>(std::floor(y));
    }
};

// ---- axes and labels ----------------------------------------------------------------------------------

TEST(ProfileAxes, StepsAndRangesFollowTheFlight) {
    struct Case {
        long seconds, lowFt, highFt;
        int unit;
        double timeStep, timeEnd, altLow, altHigh, altStep;
    };
    // Each row gives the flight seconds, the low and high altitude in feet and the unit, then the
    // expected time step, time end, altitude range and altitude step. In the metre row, 500 to
    // 2500 ft is 152 to 762 m, which gives 0 to 1000 in steps of 500.
    const Case cases[] = {
        {59 * 60, 500, 2500, DIM_FEET, 600, 3600, 0, 3000, 500},    // 59 min: 10-minute grid
        {61 * 60, 500, 2500, DIM_FEET, 1200, 4800, 0, 3000, 500},   // 61 min: 20-minute grid
        {0, 0, 0, DIM_FEET, 10, 10, 0, 500, 500},                   // nothing to fly
        {30 * 3600, 1000, 12000, DIM_FEET, 28800, 115200, 0, 15000, 5000},
        {600, 500, 2500, DIM_METER, 120, 720, 0, 1000, 500},        // 152 .. 762 m
        {600, -1200, 3000, DIM_FEET, 120, 720, -1500, 3500, 500},   // below sea level: still on the chart
    };
    for (const Case& c : cases) {
        const ProfileAxes a = ComputeProfileAxes(c.seconds, c.lowFt, c.highFt, c.unit);
        EXPECT_EQ(a.timeStep, c.timeStep) << c.seconds;
        EXPECT_EQ(a.timeEnd, c.timeEnd) << c.seconds;
        EXPECT_EQ(a.altLow, c.altLow) << c.lowFt;
        EXPECT_EQ(a.altHigh, c.altHigh) << c.highFt;
        EXPECT_EQ(a.altStep, c.altStep) << c.highFt;
    }
}

TEST(ProfileAxes, LabelTexts) {
    EXPECT_EQ(ProfileTimeLabel(3600 + 5 * 60, 600), "01:05");
    EXPECT_EQ(ProfileTimeLabel(25 * 3600, 3600), "01:00");  // hours past 24 start again at 1
    EXPECT_EQ(ProfileTimeLabel(24 * 3600, 3600), "24:00");
    EXPECT_EQ(ProfileTimeLabel(90, 30), "01:30");            // minutes and seconds below a minute's step
    EXPECT_EQ(ProfileAltitudeLabel(1500.7, DIM_FEET), "1500 ft");
    EXPECT_EQ(ProfileAltitudeLabel(-500, DIM_METER), "-500 m");
}

// ---- airspace filter -------------------------------------------------------------------------------

TEST(ProfileAirspaces, TypeClassFilterAndVerticalExtent) {
    struct Case {
        int type, cls;
        bool shown;
    };
    // In these cases type 5 shows only for classes 0 to 3, types 6 and 10 show whatever their
    // class, and types 0 and 7 are hidden.
    for (const Case c : {Case{5, 0, true}, Case{5, 3, true}, Case{5, 4, false}, Case{5, 255, false},
                         Case{6, 255, true}, Case{10, 2, true}, Case{0, 3, false}, Case{7, 3, false}}) {
        CAirspace a;
        a.m_byType = static_cast<uint8_t>(c.type);
        a.m_byClass = static_cast<uint8_t>(c.cls);
        EXPECT_EQ(ProfileShowsAirspace(a), c.shown) << c.type << "/" << c.cls;
    }

    CAirspace ctr;
    ctr.m_byType = 6;
    double upper = 0, lower = 0;
    // The arguments after the unit are the chart's top and bottom in that unit; upper and lower
    // are outputs.
    EXPECT_FALSE(ProfileAirspaceExtent(ctr, DIM_FEET, 20000, 0, upper, lower));  // no limits: not drawn
    ctr.m_lLower = 1500;
    ASSERT_TRUE(ProfileAirspaceExtent(ctr, DIM_FEET, 20000, 0, upper, lower));
    EXPECT_EQ(upper, 10000);  // only a lower limit: up to FL 100
    EXPECT_EQ(lower, 1500);
    ASSERT_TRUE(ProfileAirspaceExtent(ctr, DIM_FEET, 4000, 0, upper, lower));
    EXPECT_EQ(upper, 4000);  // limited to the chart's top
    ctr.m_lLower = NOVALUE_ALTITUDE;
    ctr.m_lUpper = 2500;
    ASSERT_TRUE(ProfileAirspaceExtent(ctr, DIM_METER, 4000, -100, upper, lower));
    // The 2500 ft upper limit is converted to the chart's unit, about 762 m.
    EXPECT_NEAR(upper, 762, 0.5);
    EXPECT_EQ(lower, -100);  // no lower limit: the chart's bottom
    ctr.m_lLower = 5000;
    ctr.m_lUpper = 9000;
    EXPECT_FALSE(ProfileAirspaceExtent(ctr, DIM_FEET, 4000, 0, upper, lower));  // starts above the chart
}

// ---- terrain sampled per device column ------------------------------------------------------------------

TEST_F(ProfileTest, TerrainIsSampledOncePerDeviceColumnBetweenTheWaypoints) {
    ASSERT_TRUE(grids.AddElevArray(risingGrid(dir.file("rise.bin"))));
    route.Append(wayPoint("West", 50, 7.6, 3000));
    // Along 50 N from 7.6 E to 9.4 E, the leg crosses all four grid cells.
    route.Append(wayPoint("Ost", 50, 9.4, 3000));
    RecordingCanvas canvas;
    draw(canvas);

    const std::vector<Segment> lines = linesWithPen(canvas, terrainPen(canvas));
    const ProfileLeg& leg = view.Path().legs.at(0);
    // DeviceColumns lists the device columns between the leg's start and end, and exactly one
    // vertical terrain line is expected in each.
    const std::vector<int> columns =
        CElevView::DeviceColumns(canvas, deviceX(leg.startSeconds), deviceX(leg.EndSeconds()));
    ASSERT_FALSE(columns.empty());
    ASSERT_EQ(lines.size(), columns.size());  // one line per column, every column
    std::set<int> xs;
    for (const Segment& s : lines) {
        xs.insert(s.a.x);
        EXPECT_EQ(s.a.x, s.b.x);
        EXPECT_EQ(s.b.y, deviceY(view.Axes().altLow));  // down to the chart's bottom
    }
    EXPECT_EQ(xs.size(), lines.size());
    // The first columns stand on the western cell (100 m = 328 ft), the last
    // ones on the eastern cell (400 m = 1312 ft).
    EXPECT_EQ(lines.front().a.y, deviceY(328));
    EXPECT_EQ(lines.back().a.y, deviceY(1312));
}

TEST_F(ProfileTest, AFinerDeviceSamplesEachLogicalColumnOnce) {
    DeviceInfo printer = RecordingCanvas::DefaultDevice();
    printer.dpiX = printer.dpiY = 1200;
    RecordingCanvas canvas(printer);
    const std::vector<int> columns = CElevView::DeviceColumns(canvas, 100, 200);
    // At 1200 dpi, 100 to 200 yields 101 columns with both ends included: one per logical unit,
    // not per device pixel. A reversed range yields none.
    ASSERT_EQ(columns.size(), 101u);
    EXPECT_EQ(columns.front(), 100);
    EXPECT_EQ(columns.back(), 200);
    EXPECT_TRUE(CElevView::DeviceColumns(canvas, 200, 100).empty());
    RecordingCanvas coarse;  // 254 dpi: one column per logical unit
    // From 10.5 to 20.5 at one column per unit gives 10 columns.
    EXPECT_EQ(CElevView::DeviceColumns(coarse, 10.5, 20.5).size(), 10u);
}

// ---- short legs ------------------------------------------------------------------------------------------

TEST_F(ProfileTest, LegsWithoutLengthOrTimeAreSkippedWithoutInvalidNumbers) {
    ASSERT_TRUE(grids.AddElevArray(risingGrid(dir.file("rise.bin"))));
    route.Append(wayPoint("A", 50, 7.6, 1000));
    route.Append(wayPoint("A2", 50, 7.6, 1000));    // no length
    route.Append(wayPoint("B", 50, 7.6005, 1500));  // a few metres, flown in the log's one minute
    route.Append(wayPoint("C", 50, 9.4, 2000));
    RecordingCanvas canvas;
    draw(canvas);

    const ProfilePath& path = view.Path();
    // Four waypoints make three legs, and the zero-length first leg is not sampled.
    ASSERT_EQ(path.legs.size(), 3u);
    EXPECT_FALSE(path.legs[0].Sampled());
    EXPECT_TRUE(path.legs[1].Sampled());
    EXPECT_TRUE(path.legs[2].Sampled());
    for (const std::string& line : canvas.Log()) {
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        // -2147483648 is INT32_MIN; no log line may contain it, nor the texts nan or inf.
        EXPECT_EQ(line.find("-2147483648"), std::string::npos) << line;
    }
    // Terrain only along the legs that have a time and a length.
    const std::vector<Segment> lines = linesWithPen(canvas, terrainPen(canvas));
    ASSERT_FALSE(lines.empty());
    // Terrain starts no earlier than the column where the second leg begins.
    EXPECT_GE(lines.front().a.x, deviceX(path.legs[1].startSeconds));
    // Every waypoint still has its label.
    for (const char* name : {"A", "A2", "B", "C"}) EXPECT_TRUE(canvas.HasText(name)) << name;
}

// Waypoints a minute apart: each label's leader grows until its text stands
// clear of the labels before it.
TEST_F(ProfileTest, LabelsOfCloseWaypointsDoNotCoverEachOther) {
    route.Append(wayPoint("Anfang", 50, 7.6, 3000));
    route.Append(wayPoint("Kreuzung Nord", 50, 7.63, 3000));
    route.Append(wayPoint("Kreuzung Sued", 50, 7.66, 3000));
    route.Append(wayPoint("Ende", 50, 9.4, 3000));
    RecordingCanvas canvas;
    draw(canvas);
    struct Box {
        int left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const std::string& line : canvas.Log()) {
        int x = 0, y = 0, h = 0;
        char align = 0;
        // Only text log lines with position, alignment and height are read; the label text lies
        // between the first quote and the last character.
        if (std::sscanf(line.c_str(), "text %d,%d %c T h=%d", &x, &y, &align, &h) != 4) continue;
        const size_t q = line.find('\'');
        const std::string text = line.substr(q + 1, line.size() - q - 2);
        // Only the three labels close together are compared; "Ende" lies far east.
        if (text.find("Kreuzung") == std::string::npos && text != "Anfang") continue;
        // The width is estimated at half the height per character. 'L' anchors the left edge; any
        // other alignment anchors the right edge.
        const int width = static_cast<int>(text.size()) * h / 2;
        const int left = align == 'L' ? x : x - width;
        // The box extends upward from y, so its bottom is y - h; the overlap test below follows
        // that orientation.
        boxes.push_back({left, y, left + width, y - h});
    }
    ASSERT_EQ(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const bool overlap = a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
            EXPECT_FALSE(overlap) << i << " " << j;
        }
}

TEST_F(ProfileTest, NoAircraftDrawsNothing) {
    route.Append(wayPoint("A", 50, 7.6, 1000));
    route.Append(wayPoint("B", 50, 9.4, 1000));
    view.SetPlane(nullptr);
    RecordingCanvas canvas;
    // Without a plane, DrawProfile is expected to return true and leave the canvas empty.
    EXPECT_TRUE(view.DrawProfile(canvas, route, false));
    EXPECT_TRUE(canvas.Log().empty());
}

// ---- maximum-elevation blocks ----------------------------------------------------------------------------

TEST_F(ProfileTest, ABlockWhoseEntryIsTheLegStartBeginsAtTheLegStartTime) {
    CElev area;
    area.m_NorthWest = CLatLon(50.5, 7.5);
    area.m_nExtSouth = 60;
    area.m_nExtEast = 60;
    area.m_lElevation = 2000;
    areas.SetAreas({area});
    route.Append(wayPoint("West", 50, 7.6, 3000));
    route.Append(wayPoint("Ost", 50, 9.4, 3000));
    RecordingCanvas canvas;
    draw(canvas);

    // Blocks are found as rect lines whose brush text carries the elevation-block colour.
    const std::string brush = strFormat("brush=0/%06X", colours.m_crElevBlock);
    std::vector<std::string> blocks;
    for (const std::string& line : canvas.Log())
        if (line.rfind("rect ", 0) == 0 && line.find(brush) != std::string::npos) blocks.push_back(line);
    ASSERT_EQ(blocks.size(), 1u);
    Rect r;
    ASSERT_EQ(std::sscanf(blocks[0].c_str(), "rect %d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom), 4);
    // The leg starts inside the area, so the block begins at time 0 and spans from 2000 ft down to
    // the chart's zero line.
    EXPECT_EQ(r.left, deviceX(0));
    EXPECT_EQ(r.top, deviceY(2000));
    EXPECT_EQ(r.bottom, deviceY(0));
    // It ends where the leg leaves the area at 8.5 E, half way.
    const double end = view.Path().legs[0].EndSeconds();
    // The leg leaves the area at 8.5 E, which is (8.5 - 7.6) / (9.4 - 7.6) = 0.5 of the leg. The
    // right edge must therefore lie within three columns of half the leg's time.
    EXPECT_NEAR(r.right, deviceX(end * (8.5 - 7.6) / (9.4 - 7.6)), 3);
}

// ---- airspaces through the cache ---------------------------------------------------------------------------

TEST_F(ProfileTest, AirspacesAreReadOncePerRouteAndDrawnByTypeColour) {
    const std::string demo = std::string(NAVORA_SOURCE_DIR) + "/demo/Airspaces";
    // Only these two demo files are copied into the temporary directory, so the scan sees nothing
    // else.
    for (const char* f : {"Germany.spa", "Germany.seg"})
        std::filesystem::copy_file(demo + "/" + f, dir.file(f));
    CAirspaceRegionsDoc regions;
    regions.ScanDirectory(dir.path());
    ProfileSources sources = view.Sources();
    sources.airspaces = &regions;
    view.SetSources(sources);
    // Egelsbach to Karlsruhe: the demo control zone (0 - 2500 ft) at the
    // start, then the terminal control areas.
    route.Append(wayPoint("Egelsbach", 49.960175, 8.6444, 3500));
    route.Append(wayPoint("Karlsruhe", 48.979661, 8.331881, 3500));

    RecordingCanvas canvas;
    draw(canvas);
    // Control zones are expected in red and terminal areas in green, both with a solid pen of
    // width 8.
    const std::vector<Segment> ctr = linesWithPen(canvas, penOf(PenStyle::Solid, 8, MakeRgb(255, 0, 0)));
    ASSERT_FALSE(ctr.empty());
    EXPECT_EQ(ctr.front().a.x, deviceX(0));  // from the departure on
    EXPECT_EQ(ctr.front().a.y, deviceY(2500));
    EXPECT_EQ(ctr.front().b.y, deviceY(0));
    EXPECT_FALSE(linesWithPen(canvas, penOf(PenStyle::Solid, 8, MakeRgb(0, 255, 0))).empty());  // TMA
    // Reads counts the lookups in the airspace regions; the first drawing makes one.
    EXPECT_EQ(view.AirspaceCache().Reads(), 1);

    RecordingCanvas again;
    draw(again);
    EXPECT_EQ(view.AirspaceCache().Reads(), 1);  // drawn again from the cache
    // The route is unchanged, so the cache is reused and the log is identical.
    EXPECT_EQ(again.Log(), canvas.Log());

    CWayPoint moved = route.GetWayPoint(1);
    moved.Set(48.9, 8.3);
    route.ReplaceAt(1, moved);
    RecordingCanvas changed;
    draw(changed);
    // Moving the second waypoint changes the route, so the airspaces are read once more.
    EXPECT_EQ(view.AirspaceCache().Reads(), 2);  // a changed route is looked up anew
}

}  // namespace
