/*
 * Checks how times, percentages and sizes are turned into text. The table of times runs once for
 * each locale named at the instantiation and expects the same texts in all of them, while
 * percentages and sizes are given a QLocale and follow it.
 */
#include "shell/kit/Format.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

using namespace kestrava;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The same texts whatever the process's locale says.
class FormatTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // A null result means that the system lacks this locale, so the test is skipped and does
        // not fail.
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << GetParam() << " is not installed";
        // Cuts the name at the dot: "de_DE.UTF-8" becomes "de_DE".
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()).section(QLatin1Char('.'), 0, 0)));
    }
    // Both settings hold for the whole process and would otherwise leak into later tests.
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
};

} // namespace

TEST_P(FormatTest, TimecodesCutToTenthsAndClocksToSeconds)
{
    struct Case {
        double seconds;
        const char* timecode;
        const char* clock;
    };
    // Times are cut, not rounded: 59.99 stays 00:59.9. Minutes run on past 99. The huge inputs
    // stop at 2^53 units, which are tenths for the timecode and whole seconds for the clock, hence
    // the two different minute counts.
    const Case cases[] = {
        {83.47, "01:23.4", "01:23"},
        {59.99, "00:59.9", "00:59"},
        {-2, "00:00.0", "00:00"},
        {6000, "100:00.0", "100:00"},
        {125.9, "02:05.9", "02:05"},
        {-1, "00:00.0", "00:00"},
        {notANumber, "00:00.0", "00:00"},
        {-infinity, "00:00.0", "00:00"},
        // Past 2^53 a double holds no fraction: the texts stop growing there.
        {infinity, "15011998757901:39.2", "150119987579016:32"},
        {1e300, "15011998757901:39.2", "150119987579016:32"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format::timecode(c.seconds), QString::fromLatin1(c.timecode)) << c.seconds;
        EXPECT_EQ(Format::clock(c.seconds), QString::fromLatin1(c.clock)) << c.seconds;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, FormatTest, ::testing::Values("C", "de_DE.UTF-8"));

TEST(FormatLocaleTest, PercentagesAndSizesFollowTheLanguage)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(Format::percent(35, 0, english), QStringLiteral("35%"));
    // German puts a no-break space before the sign.
    EXPECT_EQ(Format::percent(35, 0, german), QStringLiteral("35\u00A0%"));
    EXPECT_EQ(Format::percent(12.5, 1, german), QStringLiteral("12,5\u00A0%"));
    // Units go by 1000, so 2,500,000 bytes are exactly 2.5 MB.
    EXPECT_EQ(Format::size(2'500'000, english), QStringLiteral("2.5 MB"));
    EXPECT_EQ(Format::size(2'500'000, german), QStringLiteral("2,5 MB"));
    EXPECT_EQ(Format::size(999, english), QStringLiteral("999 bytes"));
}
