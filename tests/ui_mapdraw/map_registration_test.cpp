// Registration of the drawn map: in the image that navora-cli map writes,
// each airfield symbol sits where the Mercator projection of the map frame
// puts its position, and the same input gives the same bytes.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <cmath>
#include <string>
#include <vector>

#include "locations/loc_startup.h"
#include "locations/location.h"
#include "locations/quick_find.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "support/temp_dir.h"

namespace {

const std::string kDemo = std::string(NAVORA_SOURCE_DIR) + "/demo/";

double mercatorX(double lon) { return lon * 0.017453292222222222; }
double mercatorY(double lat) { return std::log(std::fabs(std::tan(lat * 0.008726646111111111 + 0.78539815))); }

struct Frame {
    double north = 0, west = 0, south = 0, east = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels of the north-west and south-east corners
};

// Runs navora-cli map on a demo route; the frame it reports.
bool drawMap(const std::string& png, Frame& frame) {
    QProcess cli;
    cli.start(NAVORA_CLI_PATH, QStringList{"--dir", QString::fromStdString(kDemo), "map",
                                           QString::fromStdString(kDemo + "EDFE-EDDH.way"), "--png",
                                           QString::fromStdString(png)});
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) return false;
    const std::string out = cli.readAllStandardOutput().toStdString();
    return std::sscanf(out.c_str(), "Ausschnitt %lf %lf %lf %lf\nKartenfeld %lf %lf %lf %lf", &frame.north,
                       &frame.west, &frame.south, &frame.east, &frame.x0, &frame.y0, &frame.x1, &frame.y1) == 8;
}

bool isSymbolBlue(QRgb c) { return qBlue(c) > 150 && qRed(c) < 120 && qGreen(c) < 120; }

}  // namespace

TEST(MapRegistration, AirfieldsSitWhereTheProjectionPutsThem) {
    TempDir dir;
    Frame frame;
    ASSERT_TRUE(drawMap(dir.file("a.png"), frame));
    QImage image(QString::fromStdString(dir.file("a.png")));
    ASSERT_FALSE(image.isNull());

    // The positions of the demo database inside the map.
    CDocumentSet docs(kDemo);
    docs.Init().QuickFind().SetReadOnly(true);
    LoadLocationDatabase(docs.Init(), docs.Loc());
    CQuickFind& index = docs.Init().QuickFind();
    struct Place {
        CLocation loc;
        double x = 0, y = 0;
    };
    std::vector<Place> all;
    ASSERT_TRUE(index.StartSearch(LatLonBox{frame.north, frame.west, frame.south, frame.east}));
    CLocation loc;
    int region = 0;
    while (index.NextHit(loc, region)) {
        const double x = frame.x0 + (mercatorX(loc.m_dLon) - mercatorX(frame.west)) /
                                        (mercatorX(frame.east) - mercatorX(frame.west)) * (frame.x1 - frame.x0);
        const double y = frame.y0 + (mercatorY(frame.north) - mercatorY(loc.m_dLat)) /
                                        (mercatorY(frame.north) - mercatorY(frame.south)) * (frame.y1 - frame.y0);
        all.push_back(Place{loc, x, y});
    }

    // Airfields with no other location within 30 pixels, away from the edges
    // and the route: the centre of the blue pixels of their symbol.
    int checked = 0;
    for (const Place& p : all) {
        if (checked == 10) break;
        if (p.loc.GetType() != WP_AIRPORT || p.x < 40 || p.y < 20 || p.x > image.width() - 20 ||
            p.y > image.height() - 40)
            continue;
        bool alone = true;
        for (const Place& q : all)
            if (&q != &p && std::hypot(q.x - p.x, q.y - p.y) < 30) alone = false;
        if (!alone) continue;
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = static_cast<int>(p.y) - 12; y <= static_cast<int>(p.y) + 12; ++y)
            for (int x = static_cast<int>(p.x) - 12; x <= static_cast<int>(p.x) + 12; ++x)
                if (isSymbolBlue(image.pixel(x, y))) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
        if (n < 8) continue;  // under the route or a label
        SCOPED_TRACE(p.loc.GetName());
        EXPECT_NEAR(sx / n, p.x, 1.0);
        EXPECT_NEAR(sy / n, p.y, 1.0);
        ++checked;
    }
    EXPECT_EQ(checked, 10);

    // The same input gives the same bytes.
    Frame again;
    ASSERT_TRUE(drawMap(dir.file("b.png"), again));
    QFile a(QString::fromStdString(dir.file("a.png")));
    QFile b(QString::fromStdString(dir.file("b.png")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());
}

// The PDF page of the map is the same byte for byte on a second run.
TEST(MapRegistration, PdfPageIsReproducible) {
    TempDir dir;
    QByteArray pages[2];
    for (int i = 0; i < 2; ++i) {
        const QString pdf = QString::fromStdString(dir.file("m" + std::to_string(i) + ".pdf"));
        QProcess cli;
        cli.start(NAVORA_CLI_PATH, QStringList{"--dir", QString::fromStdString(kDemo), "map",
                                               QString::fromStdString(kDemo + "EDKV-EDRJ.way"), "--pdf", pdf});
        ASSERT_TRUE(cli.waitForFinished(60000));
        ASSERT_EQ(cli.exitCode(), 0);
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        pages[i] = file.readAll();
        if (i == 0) QThread::sleep(1);  // a time stamp would differ now
    }
    EXPECT_TRUE(pages[0].startsWith("%PDF"));
    EXPECT_TRUE(pages[0] == pages[1]);
}
