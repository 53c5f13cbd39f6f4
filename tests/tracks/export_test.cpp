// KML, GCAS and GPX output of routes and tracks: exact text where a receiver
// reads it, well-formed XML checked by xmllint, and names that survive.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include <cerrno>

#include "core/units.h"
#include "platform/atomic_file.h"
#include "maps/color_doc.h"
#include "platform/paths.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "route/way_doc.h"
#include "support/temp_dir.h"
#include "tracks/export_common.h"
#include "tracks/gcas_export.h"
#include "tracks/gpx.h"
#include "tracks/kml_doc.h"
#include "tracks/track_doc.h"

namespace {

// Reads in binary so CRLF line ends reach the exact-text comparisons unchanged; a missing file
// yields an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// xmllint's verdict on a file; skips the test where xmllint is missing.
bool wellFormed(const std::string& path) {
    // The single quotes pass the path to the shell as one argument, and xmllint's messages are
    // discarded so only its exit status counts.
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

bool haveXmllint() {
    // command -v exits with 0 only when xmllint can be found on the PATH.
    return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

void expectWellFormed(const std::string& path) {
    // Without xmllint only this check is dropped; the exact-text expectations in each test still
    // run.
    if (!haveXmllint()) return;
    EXPECT_TRUE(wellFormed(path)) << path;
}

// Elevation is set, in feet, only when given, so an absent elevation stays absent in every export;
// the frequency code defaults to 0.
CLocation location(const std::string& ident, const std::string& name, int type, double lat, double lon,
                   std::optional<int32_t> elevationFeet, int32_t frequencyCode = 0) {
    CLocation loc;
    loc.SetIdent(ident);
    loc.SetName(name);
    loc.SetType(type);
    loc.Set(lat, lon);
    if (elevationFeet) {
        loc.SetElevationUnit(DIM_FEET);
        loc.SetElevation(*elevationFeet);
    }
    loc.SetFrequencyCode(frequencyCode);
    return loc;
}

// Every point gets speed 100 and a time of day; a missing altitude leaves out the third KML
// coordinate and the GPX ele element.
CTrackPoint trackPoint(double lat, double lon, std::optional<int> altitude, int h, int m, int s) {
    CTrackPoint p;
    p.SetPosition(lat, lon);
    if (altitude) p.SetAltitude(*altitude);
    p.SetSpeed(100);
    p.SetTime(h, m, s);
    return p;
}

class Export : public ::testing::Test {
protected:
    // Makes the temporary directory the program directory, so each test starts with an empty one.
    void SetUp() override { setProgramDir(dir.path()); }
    TempDir dir;
    ScriptedPrompt prompt;
    CColorDoc colours;
};

}  // namespace

TEST(KmlHelpers, ColourWidthAndNames) {
    CColorDoc colours;
    EXPECT_EQ(colours.GetKmlColour(), "ff00ffff");
    EXPECT_EQ(colours.GetKmlWidth(), "5.00");
    colours.m_crScanRoute = MakeRgb(0x12, 0x34, 0xAB);
    // KML colours are aabbggrr: RGB 12 34 AB becomes ff, then AB, 34, 12.
    EXPECT_EQ(colours.GetKmlColour(), "ffab3412");
    // Width 3 gives "1.50" while 2 and 0 both give "1", so the text is not simply the stored
    // width.
    for (const auto& [width, text] : std::vector<std::pair<int, std::string>>{{2, "1"}, {3, "1.50"}, {0, "1"}}) {
        colours.m_nScanRouteWidth = width;
        EXPECT_EQ(colours.GetKmlWidth(), text);
    }
    // KmlName keeps the text before the first dot; no dot, or nothing before it, gives "Unnamed".
    EXPECT_EQ(KmlName("20070301.trk"), "20070301");
    EXPECT_EQ(KmlName("a.b.way"), "a");
    EXPECT_EQ(KmlName("ohnepunkt"), "Unnamed");
    EXPECT_EQ(KmlName(".way"), "Unnamed");
}

TEST_F(Export, TrackKmlInMetresWithoutMissingValues) {
    CTrackDoc track;
    track.SetTitle("20070301.trk");
    track.AppendPoint(trackPoint(47.5, 8.25, 1000, 12, 0, 0));
    track.AppendPoint(trackPoint(47.5, 8.5, std::nullopt, 12, 1, 0));
    track.AppendPoint(CTrackPoint());  // no position: left out
    const std::string path = dir.file("t.kml");
    ASSERT_TRUE(WriteTrackKml(track, colours, path, prompt));
    // Coordinates are lon,lat[,alt] with sixteen decimals and CRLF after each: 1000 feet becomes
    // 304.8 metres, and the second point has no altitude, so it has two values.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\" "
        "xmlns:gx=\"http://www.google.com/kml/ext/2.2\" xmlns:kml=\"http://www.opengis.net/kml/2.2\" "
        "xmlns:atom=\"http://www.w3.org/2005/Atom\"><Document><name>20070301</name><Placemark><name>20070301</name>"
        "<Style><LineStyle><color>ff00ffff</color><width>5.00</width></LineStyle></Style><LineString>"
        "<tessellate>1</tessellate><coordinates>"
        "8.2500000000000000,47.5000000000000000,304.8000000000000114\r\n"
        "8.5000000000000000,47.5000000000000000\r\n"
        "</coordinates></LineString></Placemark></Document></kml>";
    EXPECT_EQ(readText(path), expected);
    expectWellFormed(path);

    // Nothing with a position: no file, and the user is told.
    CTrackDoc empty;
    EXPECT_FALSE(WriteTrackKml(empty, colours, dir.file("none.kml"), prompt));
    EXPECT_FALSE(fileExists(dir.file("none.kml")));
    EXPECT_FALSE(prompt.Shown().empty());
}

TEST_F(Export, RouteKmlOfOnePointIsAPointAndNamesAreEscaped) {
    CWayDoc route;
    route.SetTitle("Rundflug M\xC3\xBC" "nchen & <Alpen>.way");
    // A route of one point is written as a KML Point, not a LineString; the title loses its
    // extension, and &, < and > are escaped.
    route.Append(CWayPoint(location("EDDM", "M\xC3\xBCnchen", WP_AIRPORT, 48.35, 11.78, 1487)));
    const std::string path = dir.file("r.kml");
    ASSERT_TRUE(WriteRouteKml(route, colours, path, prompt));
    const std::string text = readText(path);
    EXPECT_NE(text.find("<name>Rundflug M\xC3\xBCnchen &amp; &lt;Alpen&gt;</name>"), std::string::npos);
    // 11.78 prints as 11.7799999999999994 because sixteen decimals show the nearest double.
    EXPECT_NE(text.find("<Point><coordinates>11.7799999999999994,48.35"), std::string::npos) << text;
    EXPECT_EQ(text.find("LineString"), std::string::npos);
    expectWellFormed(path);
}

TEST_F(Export, GcasPointsCarryIdentTypeFrequencyKeyAndPosition) {
    CWayDoc route;
    // -(47°10'05") must come out as -47.10.05.0000: sign, degrees, minutes, seconds and four
    // decimals of seconds, with the elevation in feet as the alt attribute.
    route.Append(CWayPoint(location("EDDM", "MUENCHEN", WP_AIRPORT, -(47 + 10 / 60.0 + 5 / 3600.0),
                                    9 + 3 / 60.0 + 20 / 3600.0, 1487)));
    // The NDB's Name line holds only its escaped name, its frequency 345500 becomes "345500K", and
    // without elevation its Coord has no alt attribute.
    route.Append(CWayPoint(location("ABCDE", "R&B <NDB>", WP_NDB, 47 + 10 / 60.0 + 5 / 3600.0,
                                    -(9 + 3 / 60.0 + 20 / 3600.0), std::nullopt, 345500)));
    // A user point with an empty ident gets TypeFC 8 and its name alone.
    route.Append(CWayPoint(location("", "FREI", WP_USER, 48.0, 9.0, 100)));
    // This fourth and last point, of type 9, is expected with no TypeFC line and Landing WAHR,
    // while the others carry FALSCH.
    CLocation odd = location("", "ODD", 9, 48.0, 9.0, 100);
    route.Append(CWayPoint(odd));
    const std::string text = GcasText(route, "Ziel");
    // Ids count from 1 and keys from WP0000 in route order; every line ends with CRLF.
    const std::string expected =
        "<Route name=\"Ziel\">\r\n"
        "\t<RoutePoint id=\"1\">\r\n\t\t<Name>EDDM MUENCHEN</Name>\r\n\t\t<TypeFC>0</TypeFC>\r\n"
        "\t\t<Frequency></Frequency>\r\n\t\t<Key>WP0000</Key>\r\n\t\t<Landing>FALSCH</Landing>\r\n"
        "\t\t<Coord alt=\"1487\">-47.10.05.0000,9.03.20.0000</Coord>\r\n\t</RoutePoint>\r\n"
        "\t<RoutePoint id=\"2\">\r\n\t\t<Name>R&amp;B &lt;NDB&gt;</Name>\r\n\t\t<TypeFC>5</TypeFC>\r\n"
        "\t\t<Frequency>345500K</Frequency>\r\n\t\t<Key>WP0001</Key>\r\n\t\t<Landing>FALSCH</Landing>\r\n"
        "\t\t<Coord>47.10.05.0000,-9.03.20.0000</Coord>\r\n\t</RoutePoint>\r\n"
        "\t<RoutePoint id=\"3\">\r\n\t\t<Name>FREI</Name>\r\n\t\t<TypeFC>8</TypeFC>\r\n"
        "\t\t<Frequency></Frequency>\r\n\t\t<Key>WP0002</Key>\r\n\t\t<Landing>FALSCH</Landing>\r\n"
        "\t\t<Coord alt=\"100\">48.00.00.0000,9.00.00.0000</Coord>\r\n\t</RoutePoint>\r\n"
        "\t<RoutePoint id=\"4\">\r\n\t\t<Name>ODD</Name>\r\n"
        "\t\t<Frequency></Frequency>\r\n\t\t<Key>WP0003</Key>\r\n\t\t<Landing>WAHR</Landing>\r\n"
        "\t\t<Coord alt=\"100\">48.00.00.0000,9.00.00.0000</Coord>\r\n\t</RoutePoint>\r\n"
        "</Route>\r\n";
    EXPECT_EQ(text, expected);
    const std::string path = dir.file("Ziel.xml");
    ASSERT_TRUE(WriteGcas(route, path, prompt));
    // The written file must match GcasText byte for byte.
    EXPECT_EQ(readText(path), expected);
    expectWellFormed(path);
}

TEST_F(Export, GpxTrackHasSegmentsTimesAcrossMidnightAndSpeed) {
    CTrackDoc track;
    track.SetTitle("20070301.trk");
    // 23:59:59 followed by 00:00:09 must move the date from the title's 20070301 to 2007-03-02.
    track.AppendPoint(trackPoint(47.5, 8.25, 1000, 23, 59, 59));
    CTrackPoint next = trackPoint(47.5, 8.5, std::nullopt, 0, 0, 9);
    next.SetSegmentStart(true);
    track.AppendPoint(next);
    const std::string text = GpxTrackText(track);
    // 51.44 is 100 × 1852 / 3600: the stored speed of 100 is read as knots and written in metres
    // per second. Latitude and longitude carry seven decimals and ele carries one.
    EXPECT_NE(text.find("<trkpt lat=\"47.5000000\" lon=\"8.2500000\"><ele>304.8</ele><time>2007-03-01T23:59:59Z</time>"
                        "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>51.44</gpxtpx:speed>"),
              std::string::npos)
        << text;
    // A segment start closes the open trkseg and opens another.
    EXPECT_NE(text.find("</trkseg>\n    <trkseg>\n      <trkpt lat=\"47.5000000\" lon=\"8.5000000\"><time>2007-03-02T00:00:09Z"),
              std::string::npos)
        << text;
    // Without a date in the title no point has a time.
    track.SetTitle("Rundflug.trk");
    EXPECT_EQ(GpxTrackText(track).find("<time>"), std::string::npos);
    const std::string path = dir.file("t.gpx");
    ASSERT_TRUE(WriteTrackGpx(track, path, prompt));
    expectWellFormed(path);
}

TEST_F(Export, GpxRouteReadsBackWithTheSamePointsAndNames) {
    CWayDoc route;
    route.SetTitle("Hin & zur\xC3\xBC" "ck.way");
    // The ident becomes the GPX name and the location name the description; a point without an
    // ident uses its name.
    route.Append(CWayPoint(location("EDDM", "M\xC3\xBCnchen", WP_AIRPORT, 48.3537, 11.7861, 1487)));
    route.Append(CWayPoint(location("", "Punkt <1> & so", WP_USER, 47.1, -9.5, std::nullopt)));
    const std::string text = GpxRouteText(route);
    const std::string path = dir.file("r.gpx");
    ASSERT_TRUE(WriteRouteGpx(route, path, prompt));
    expectWellFormed(path);

    std::string error;
    // Parsing the exported text shows that escaping round-trips, so the &, < and > in names come
    // back as typed.
    const auto back = ParseGpxRoute(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name, "Hin & zur\xC3\xBC" "ck");
    ASSERT_EQ(back->points.size(), 2u);
    EXPECT_EQ(back->points[0].name, "EDDM");
    EXPECT_EQ(back->points[0].description, "M\xC3\xBCnchen");
    EXPECT_NEAR(back->points[0].lat, 48.3537, 1e-7);
    // 1487 × 0.3048 is 453.24 metres; the tolerance allows for rounding in the written text.
    EXPECT_NEAR(*back->points[0].elevation, 1487 * 0.3048, 0.05);
    EXPECT_EQ(back->points[1].name, "Punkt <1> & so");
    EXPECT_NEAR(back->points[1].lon, -9.5, 1e-7);
    EXPECT_FALSE(back->points[1].elevation);
}

TEST_F(Export, AFailedWriteIsReportedAndKeepsTheOldFile) {
    CTrackDoc track;
    track.SetTitle("20070301.trk");
    track.AppendPoint(trackPoint(47.5, 8.25, 1000, 12, 0, 0));
    CWayDoc route;
    route.Append(CWayPoint(location("EDDM", "MUENCHEN", WP_AIRPORT, 48, 11, 0)));
    // Each writer meets a file that already holds "alt", and the injected ENOSPC makes its atomic
    // write fail.
    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> writers = {
        {"kml", [&](const std::string& p) { return WriteTrackKml(track, colours, p, prompt); }},
        {"gpx", [&](const std::string& p) { return WriteTrackGpx(track, p, prompt); }},
        {"xml", [&](const std::string& p) { return WriteGcas(route, p, prompt); }},
    };
    for (const auto& [ext, write] : writers) {
        SCOPED_TRACE(ext);
        const std::string path = dir.file(std::string("old.") + ext);
        writeFileText(path, "alt");
        // Clearing first means the last shown message belongs to this writer.
        prompt.Clear();
        AtomicFile::InjectFailure(ENOSPC);
        EXPECT_FALSE(write(path));
        // The failure is reset right after the call, so it does not reach later writes or tests.
        AtomicFile::InjectFailure(0);
        EXPECT_EQ(readText(path), "alt");
        ASSERT_FALSE(prompt.Shown().empty());
        EXPECT_EQ(prompt.Shown().back().kind, MessageKind::Error);
    }
}

TEST(ExportNames, RouteAndTrackDefaults) {
    CWayDoc route;
    route.SetTitle("KeinName");
    route.Append(CWayPoint(location("EDDM", "MUENCHEN", WP_AIRPORT, 48, 11, 0)));
    route.Append(CWayPoint(location("XY", "AUG", WP_AIRPORT, 48, 10, 0)));
    // The "KeinName" title is the default one, so the name comes from the points: EDDM from the
    // first and AUG from the last.
    EXPECT_EQ(RouteExportName(route), "EDDMAUG");
    route.SetTitle("Alpen.tour.way");
    // Only the last extension is removed, unlike KmlName, which cuts at the first dot.
    EXPECT_EQ(RouteExportName(route), "Alpen.tour");
    CTrackDoc track;
    EXPECT_EQ(TrackExportName(track), "KeinName");
    track.SetTitle("20070301.trk");
    EXPECT_EQ(TrackExportName(track), "20070301");
    CLocation longName = location("ABCDE", "LANGERNAME", WP_USER, 0, 0, 0);
    // Four characters, taken here from the name rather than the five-letter ident.
    EXPECT_EQ(ShortLabel(longName), "LANG");
}

TEST(XmlEscaping, KeepsTextWellFormed) {
    // Without the flag, quotes and newlines stay as they are; with it, both become character
    // references.
    EXPECT_EQ(XmlEscaped("a&b<c>\"d\""), "a&amp;b&lt;c&gt;\"d\"");
    EXPECT_EQ(XmlEscaped("a\"b\nc", true), "a&quot;b&#10;c");
    // Malformed UTF-8 and control characters XML cannot hold.
    EXPECT_EQ(XmlEscaped(std::string("x\xFFy\x01z")), "x\xEF\xBF\xBDyz");
    // Well-formed multi-byte UTF-8 passes through unchanged.
    EXPECT_EQ(XmlEscaped("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"), "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");
}
