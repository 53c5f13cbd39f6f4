#include "aircraft/sun_times.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aircraft/performance.h"

namespace {

int seconds(const TimeParts& t) {
    return t.hours * 3600 + t.minutes * 60 + t.seconds;
}

// ---- an independent sunrise computation ------------------------------------------------
// The solar position of the NOAA solar calculator (Meeus' low-precision
// formulas) evaluated at the moment of the event itself, with the standard
// horizon of -0.833 deg. Returns minutes after 0 h UTC, or NaN when the sun
// does not rise or set.
constexpr double kRad = std::numbers::pi / 180.0;

double julianDay(int year, int month, int day) {
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const int a = year / 100;
    const int b = 2 - a + a / 4;
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

void solarPosition(double jd, double& declination, double& equationMinutes) {
    const double t = (jd - 2451545.0) / 36525.0;
    const double l0 = std::fmod(280.46646 + t * (36000.76983 + 0.0003032 * t), 360.0);
    const double m = (357.52911 + t * (35999.05029 - 0.0001537 * t)) * kRad;
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double c = (1.914602 - t * (0.004817 + 0.000014 * t)) * std::sin(m) +
                     (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    const double omega = (125.04 - 1934.136 * t) * kRad;
    const double lambda = (l0 + c - 0.00569 - 0.00478 * std::sin(omega)) * kRad;
    const double eps0 = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double eps = (eps0 + 0.00256 * std::cos(omega)) * kRad;
    declination = std::asin(std::sin(eps) * std::sin(lambda));
    const double y = std::pow(std::tan(eps / 2), 2);
    const double l = l0 * kRad;
    const double eq = y * std::sin(2 * l) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l) -
                      0.5 * y * y * std::sin(4 * l) - 1.25 * e * e * std::sin(2 * m);
    equationMinutes = 4.0 * eq / kRad;
}

double noaaEvent(int year, int month, int day, double lat, double lon, bool rise) {
    const double jd0 = julianDay(year, month, day);
    double minutes = 720.0;
    for (int i = 0; i < 4; ++i) {
        double decl, eq;
        solarPosition(jd0 + minutes / 1440.0, decl, eq);
        const double cosH = std::cos(90.833 * kRad) / (std::cos(lat * kRad) * std::cos(decl)) -
                            std::tan(lat * kRad) * std::tan(decl);
        if (cosH < -1 || cosH > 1) return std::nan("");
        const double h = std::acos(cosH) / kRad;
        minutes = 720.0 - 4.0 * (lon + (rise ? h : -h)) - eq;
    }
    return minutes;
}

// Difference of two times of day in minutes, across midnight.
double minutesApart(double a, double b) {
    double d = std::fmod(a - b, 1440.0);
    if (d > 720) d -= 1440;
    if (d < -720) d += 1440;
    return std::fabs(d);
}

}  // namespace

TEST(SunTimes, EquatorOnDay80) {
    // Declination 0 deg 07', equation of time -7 min 15 s.
    EXPECT_NEAR(SunDeclination(80), 7.0 / 60.0, 1e-12);
    EXPECT_EQ(SunEquationOfTimeSeconds(80), -435);
    const SunTimes s = ComputeSunTimes(80, 0, 0);
    ASSERT_EQ(s.kind, SunKind::Normal);
    EXPECT_EQ(FormatSunTime(s.rise), "06:03:50");
    EXPECT_EQ(FormatSunTime(s.set), "18:10:39");
    // One degree west is four minutes later.
    const SunTimes west = ComputeSunTimes(80, 0, -1);
    EXPECT_EQ(seconds(west.rise) - seconds(s.rise), 240);
}

// The tables hold their reference values and stay within them.
TEST(SunTimes, TableReferenceValues) {
    auto minutes = [](int deg, int min) { return deg + (deg < 0 ? -min : min) / 60.0; };
    EXPECT_NEAR(SunDeclination(0), minutes(-23, 4), 1e-12);
    EXPECT_NEAR(SunDeclination(79), -7.0 / 60.0, 1e-12);
    EXPECT_NEAR(SunDeclination(80), 7.0 / 60.0, 1e-12);
    EXPECT_EQ(SunEquationOfTimeSeconds(0), -190);
    double lowest = 90, highest = -90;
    int earliest = 0, latest = 0;
    for (int d = 0; d <= 365; ++d) {
        lowest = std::min(lowest, SunDeclination(d));
        highest = std::max(highest, SunDeclination(d));
        earliest = std::min(earliest, SunEquationOfTimeSeconds(d));
        latest = std::max(latest, SunEquationOfTimeSeconds(d));
    }
    EXPECT_NEAR(lowest, minutes(-23, 27), 1e-12);
    EXPECT_NEAR(highest, minutes(23, 27), 1e-12);
    EXPECT_EQ(earliest, -(14 * 60 + 19));
    EXPECT_EQ(latest, 16 * 60 + 25);
    // Days outside the table are clamped.
    EXPECT_EQ(SunDeclination(-5), SunDeclination(0));
    EXPECT_EQ(SunDeclination(400), SunDeclination(365));
}

TEST(SunTimes, PolarDayAndNight) {
    struct Case {
        int day;
        double lat;
        SunKind kind;
    } cases[] = {
        {DayOfYear(21, 6, 2025), 80, SunKind::PolarDay},
        {DayOfYear(21, 12, 2025), 80, SunKind::PolarNight},
        {DayOfYear(21, 6, 2025), -80, SunKind::PolarNight},
        {DayOfYear(21, 6, 2025), 90, SunKind::PolarDay},
        {DayOfYear(21, 6, 2025), 60, SunKind::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " lat " << c.lat);
        EXPECT_EQ(ComputeSunTimes(c.day, c.lat, 10).kind, c.kind);
    }
    EXPECT_EQ(SunKindText(SunKind::PolarDay), "Polartag");
    EXPECT_EQ(SunKindText(SunKind::PolarNight), "Polarnacht");
    EXPECT_EQ(ComputeSunTimes(10, 1000, 1000).kind, SunKind::Unknown);
    EXPECT_EQ(ComputeSunTimes(10, std::nan(""), 0).kind, SunKind::Unknown);
}

// Rise and set always lie within one UTC day, also near the date line
// where the computed angles leave 0..360 deg on either side.
TEST(SunTimes, BothTimesWithinOneDay) {
    int normal = 0;
    for (int day = 0; day <= 365; day += 5)
        for (double lat = -66; lat <= 66; lat += 6)
            for (double lon : {-180.0, -179.5, -120.0, 0.0, 120.0, 179.5, 180.0}) {
                const SunTimes s = ComputeSunTimes(day, lat, lon);
                if (s.kind != SunKind::Normal) continue;
                ++normal;
                for (const TimeParts& t : {s.rise, s.set}) {
                    ASSERT_GE(seconds(t), 0);
                    ASSERT_LT(seconds(t), 86400) << day << " " << lat << " " << lon;
                    ASSERT_LT(t.minutes, 60);
                    ASSERT_LT(t.seconds, 60);
                }
            }
    EXPECT_GT(normal, 1000);
}

TEST(SunTimes, DayOfYear) {
    struct Case {
        int d, m, y, day;
    } cases[] = {{1, 1, 2025, 0},     {22, 3, 2025, 80}, {21, 3, 2024, 80}, {31, 12, 2025, 364},
                 {31, 12, 2024, 365}, {29, 2, 2000, 59}, {29, 2, 1900, -1}, {29, 2, 2023, -1},
                 {31, 4, 2025, -1},   {0, 1, 2025, -1},  {1, 13, 2025, -1}, {-1, 1, 2025, -1},
                 // beyond what the calendar types hold: must not wrap round to 1 January
                 {257, 1, 2025, -1},  {1, 257, 2025, -1}, {1, 1, 67561, -1}};
    for (const Case& c : cases) EXPECT_EQ(DayOfYear(c.d, c.m, c.y), c.day) << c.d << "." << c.m << "." << c.y;
}

// Against the NOAA computation over two whole years (one a leap year) at
// latitudes 36 to 60 deg and four longitudes. The tables stand for one day
// of any year and hold fixed reference values (day 80 is up to 35' of
// declination off in years whose equinox falls early); measured: at most
// 5.13 min (60 deg N, day 80), 2.4 min on the other days, 0.55 min on
// average.
TEST(SunTimes, AgreesWithAnIndependentComputation) {
    double worst = 0, sum = 0;
    int count = 0;
    for (int year : {2024, 2025})
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                const int doy = DayOfYear(day, month, year);
                if (doy < 0) continue;
                for (double lat : {36.0, 42.0, 48.0, 54.0, 60.0})
                    for (double lon : {-10.0, 0.0, 10.0, 20.0}) {
                        const SunTimes s = ComputeSunTimes(doy, lat, lon);
                        ASSERT_EQ(s.kind, SunKind::Normal);
                        const double rise = noaaEvent(year, month, day, lat, lon, true);
                        const double set = noaaEvent(year, month, day, lat, lon, false);
                        for (double diff : {minutesApart(seconds(s.rise) / 60.0, rise),
                                            minutesApart(seconds(s.set) / 60.0, set)}) {
                            worst = std::max(worst, diff);
                            sum += diff;
                            ++count;
                        }
                    }
            }
    const double mean = sum / count;
    RecordProperty("worst_minutes", std::to_string(worst));
    RecordProperty("mean_minutes", std::to_string(mean));
    std::printf("sun times against NOAA: worst %.2f min, mean %.2f min over %d events\n", worst, mean, count);
    EXPECT_LT(worst, 5.5);
    EXPECT_LT(mean, 0.6);
}
