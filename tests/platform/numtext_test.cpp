/*
 * Tests the number-text helpers and the rounding rules. Formatting and parsing always use a
 * decimal point, whatever the process locale. parseDouble and parseInteger accept only a whole
 * trimmed text, and the leading* helpers read a numeric prefix. clampTo and the rounding functions
 * saturate at the target's limits.
 */
#include "platform/numtext.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <string>

#include "platform/rounding.h"

namespace {

// Switches the whole process to a locale and back to the previous one.
class ScopedLocale {
public:
    // Saves the current locale name, or "C" if none is reported, and records whether the switch
    // worked so a test can skip when the locale is missing.
    explicit ScopedLocale(const char* name) {
        const char* previous = setlocale(LC_ALL, nullptr);
        saved_ = previous ? previous : "C";
        active_ = setlocale(LC_ALL, name) != nullptr;
    }
    // The saved locale is restored even when the switch failed.
    ~ScopedLocale() { setlocale(LC_ALL, saved_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

}  // namespace

TEST(NumText, FormattingIgnoresTheProcessLocale) {
    const ScopedLocale german("de_DE.UTF-8");
    if (!german.active()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (scripts/test.sh generates it)";
    // The C library itself now writes a decimal comma; the helpers never do.
    char printed[16];
    snprintf(printed, sizeof printed, "%.2f", 12.5);
    // This confirms that the locale really changed the C library's output before the helpers are
    // checked against it.
    ASSERT_STREQ(printed, "12,50");
    EXPECT_EQ(formatFixed(12.5, 2), "12.50");
    // -3.25 is exact in binary, so "%5.1f" meets a true tie and the expected output is " -3.2",
    // padded to five characters.
    EXPECT_EQ(strFormat("%.3f|%5.1f|%ld", 121.725, -3.25, 42L), "121.725| -3.2|42");
    EXPECT_EQ(parseDouble("12.5"), 12.5);
    EXPECT_FALSE(parseDouble("12,5").has_value());
    EXPECT_EQ(leadingDouble("50.5N"), 50.5);
}

TEST(NumText, WholeTextParsing) {
    EXPECT_EQ(parseDouble(" 8.5 "), 8.5);
    EXPECT_EQ(parseDouble("-0.25"), -0.25);
    EXPECT_EQ(parseDouble("1e3"), 1000.0);
    EXPECT_FALSE(parseDouble("").has_value());
    EXPECT_FALSE(parseDouble("abc").has_value());
    EXPECT_FALSE(parseDouble("12abc").has_value());
    EXPECT_FALSE(parseDouble("8,5").has_value());
    EXPECT_EQ(parseInteger("+17"), 17);
    EXPECT_FALSE(parseInteger("1.5").has_value());
    // The value is too large for long long, so the result is expected to saturate at LLONG_MAX
    // rather than fail.
    EXPECT_EQ(parseInteger("99999999999999999999999"), LLONG_MAX);
}

TEST(NumText, LeadingNumbers) {
    EXPECT_EQ(leadingDouble("  50.5N"), 50.5);
    EXPECT_EQ(leadingDouble("-8"), -8.0);
    EXPECT_FALSE(leadingDouble("N50").has_value());
    EXPECT_EQ(leadingInteger("123abc"), 123);
    EXPECT_EQ(leadingInteger("12.9"), 12);
    EXPECT_FALSE(leadingInteger("x").has_value());
    EXPECT_EQ(clampTo<int16_t>(*leadingInteger("70000")), 32767);
    EXPECT_EQ(clampTo<int32_t>(*leadingInteger("-99999999999")), INT32_MIN);
}

TEST(Rounding, TheTwoRulesDifferForNegatives) {
    struct Case {
        double x;
        long long addHalf;
        long long floorHalfValue;
    } cases[] = {{2.5, 3, 3}, {2.49, 2, 2}, {-2.5, -2, -2}, {-2.7, -2, -3}, {-0.4, 0, 0}, {-0.6, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(addHalfTruncate(c.x), c.addHalf) << c.x;
        EXPECT_EQ(floorHalf(c.x), c.floorHalfValue) << c.x;
    }
    EXPECT_EQ(addHalfTruncate(std::nan("")), 0);
    EXPECT_EQ(floorHalf(1e300), LLONG_MAX);
}
