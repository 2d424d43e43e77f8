#include "shell/Theme.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// Sets the application palette to one window colour for the test's length.
class ThemeTest : public ::testing::Test {
protected:
    ~ThemeTest() override { QGuiApplication::setPalette(original); }

    static void setWindow(QColor window)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        QGuiApplication::setPalette(palette);
    }

    QPalette original = QGuiApplication::palette();
};

} // namespace

TEST_F(ThemeTest, ColoursFollowTheApplicationAppearance)
{
    struct Case {
        const ThemeColour& colour;
        QRgb light;
        QRgb dark;
    };
    const Case cases[] = {
        {Theme::shell, 0xE9EBF0, 0x141519},
        {Theme::muted, 0x555D6E, 0xAFB6C7},
        {Theme::playhead, 0xD43522, 0xFF7056},
        {Theme::danger, 0xB62223, 0xFF9590},
        {Theme::voice, 0x006350, 0x8AE0C7},
    };
    setWindow(QColor(0x20, 0x21, 0x26));
    ASSERT_EQ(Theme::appearance(), Appearance::dark);
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour(), QColor::fromRgb(c.dark)) << std::hex << c.dark;
        EXPECT_EQ(c.colour.resolve(Appearance::light), QColor::fromRgb(c.light)) << std::hex << c.light;
    }
    setWindow(QColor(0xEC, 0xEC, 0xEC));
    ASSERT_EQ(Theme::appearance(), Appearance::light);
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour.now(), QColor::fromRgb(c.light)) << std::hex << c.light;
        EXPECT_EQ(c.colour.resolve(Appearance::dark), QColor::fromRgb(c.dark)) << std::hex << c.dark;
    }
}

TEST_F(ThemeTest, AppearanceTurnsDarkBelowMidLightness)
{
    setWindow(QColor(127, 127, 127));
    EXPECT_EQ(Theme::appearance(), Appearance::dark);
    setWindow(QColor(128, 128, 128));
    EXPECT_EQ(Theme::appearance(), Appearance::light);
}

TEST_F(ThemeTest, HairlineIsTranslucent)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QColor hairline = Theme::hairline.resolve(appearance);
        EXPECT_NEAR(hairline.alphaF(), 0.115, 0.002);
        EXPECT_EQ(hairline.rgb() & 0xFFFFFF, appearance == Appearance::dark ? 0xF2F4FFu : 0x1B2231u);
    }
    EXPECT_EQ(Theme::text.resolve(Appearance::dark).alpha(), 255);
}
