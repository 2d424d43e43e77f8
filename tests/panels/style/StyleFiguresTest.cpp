#include "panels/style/SliderRow.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(StyleFigures, SlidersSnapToTheirStepCountedFromZeroHalvesAwayFromZero)
{
    struct Case {
        double proposed;
        double step;
        double stored;
    };
    const std::vector<Case> cases{
        {1.85, 0.1, 1.9},
        {1.84, 0.1, 1.8},
        {65.9, 4, 64},
        {66, 4, 68},
        {70, 4, 72},
        {0.375, 0.05, 0.4},
        {0.6, 0.1, 0.6},
        {2.0, 0.1, 2.0},
        {13.5, 1, 14},
        {12.5, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        EXPECT_NEAR(SliderRow::snapped(c.proposed, c.step), c.stored, 1e-9);
    }
    EXPECT_FALSE(std::signbit(SliderRow::snapped(0.001, 4))) << "no negative zero on the grid";
}

TEST(StyleFigures, TheValueBoxUsesThePrintfFormatWithoutTheLocale)
{
    struct Case {
        const char* format;
        double value;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"%.1f\u00D7", 1.9, "1.9\u00D7"},
        {"%.0f pt", 64, "64 pt"},
        {"%.2f", 0.35, "0.35"},
        {"%.0f%%", 50, "50%"},
        {"%.2fs", 1.0, "1.00s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderRow::formatted(c.format, c.value), QString::fromUtf8(c.shown));
}
