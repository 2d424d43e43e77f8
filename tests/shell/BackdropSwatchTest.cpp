#include "shell/kit/BackdropSwatch.h"

#include "render/Backdrop.h"
#include "shell/Theme.h"
#include "shell/kit/Appearance.h"
#include "shell/kit/Motion.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

class BackdropSwatchTest : public ::testing::Test {
protected:
    BackdropSwatchTest()
    {
        Motion::setReduced(true);
        applyAppearance(Appearance::light);
    }
    ~BackdropSwatchTest() override { Motion::setReduced(false); }

    static QImage picture(BackdropSwatch& swatch)
    {
        swatch.resize(120, 42);
        return swatch.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The preset as the renderer paints it over the tile's rectangle.
    static QImage backdrop(BackdropPreset preset)
    {
        QImage image(120, 42, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        Backdrop::draw(preset, p, QRectF(0, 0, 120, 42));
        return image;
    }

    static bool near(QColor seen, QColor expected, int tolerance = 4)
    {
        return std::abs(seen.red() - expected.red()) <= tolerance
            && std::abs(seen.green() - expected.green()) <= tolerance
            && std::abs(seen.blue() - expected.blue()) <= tolerance;
    }

    static QColor over(QColor top, QColor bottom)
    {
        const double a = top.alphaF();
        const auto channel = [a](int t, int b) { return int(std::lround(t * a + b * (1 - a))); };
        return QColor(
            channel(top.red(), bottom.red()), channel(top.green(), bottom.green()), channel(top.blue(), bottom.blue()));
    }

    static void hover(BackdropSwatch& swatch, bool in)
    {
        if (in) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(&swatch, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&swatch, &leave);
        }
    }
};

} // namespace

TEST_F(BackdropSwatchTest, EachPresetIsNamedForTheScreenReaderAndTheTooltipOnly)
{
    const std::vector<std::pair<BackdropPreset, const char*>> names{
        {BackdropPreset::cobalt, "Cobalt"},
        {BackdropPreset::alloy, "Alloy"},
        {BackdropPreset::copper, "Copper"},
        {BackdropPreset::tide, "Tide"},
        {BackdropPreset::dusk, "Dusk"},
        {BackdropPreset::softMesh, "Soft Mesh"},
        {BackdropPreset::obsidianDark, "Obsidian Dark"},
        {BackdropPreset::warmGraphite, "Warm Graphite"},
        {BackdropPreset::minimalLight, "Minimal Light"},
    };
    for (const auto& [preset, name] : names) {
        SCOPED_TRACE(name);
        BackdropSwatch swatch(preset, false, 42, {});
        EXPECT_EQ(swatch.accessibleName(), QString::fromUtf8(name));
        EXPECT_EQ(swatch.toolTip(), QString::fromUtf8(name));
        EXPECT_TRUE(swatch.text().isEmpty()) << "no text is drawn on the tile";
        // The tile is a miniature of the real backdrop, away from its border.
        const QImage shown = picture(swatch);
        const QImage real = backdrop(preset);
        for (const QPoint at : {QPoint(20, 21), QPoint(100, 12), QPoint(60, 30)})
            EXPECT_TRUE(near(shown.pixelColor(at), real.pixelColor(at))) << at.x() << "," << at.y();
    }
}

TEST_F(BackdropSwatchTest, TheBorderShowsTheChoiceOverThePointer)
{
    const QImage real = backdrop(BackdropPreset::tide);
    const QPoint top(60, 0);
    const QPoint centre(60, 21);
    struct Case {
        const char* name;
        bool selected;
        bool hovered;
        QColor border;
        bool check;
    };
    const std::vector<Case> cases{
        {"resting", false, false, over(Theme::hairline(), real.pixelColor(top)), false},
        {"hovered", false, true, over(QColor(255, 255, 255, 128), real.pixelColor(top)), false},
        {"selected", true, false, Theme::accent(), true},
        {"selected and hovered", true, true, Theme::accent(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackdropSwatch swatch(BackdropPreset::tide, c.selected, 42, {});
        hover(swatch, c.hovered);
        EXPECT_EQ(swatch.hovered(), c.hovered);
        const QImage shown = picture(swatch);
        EXPECT_TRUE(near(shown.pixelColor(top), c.border, 6))
            << shown.pixelColor(top).name().toStdString() << " " << c.border.name().toStdString();
        // A selected tile also has the accent's second pixel; the others show the backdrop there.
        EXPECT_EQ(near(shown.pixelColor(60, 1), Theme::accent(), 6), c.selected);
        // The check mark sits on a white disc in the middle.
        const QColor middle = shown.pixelColor(centre + QPoint(0, -7));
        EXPECT_EQ(near(middle, Qt::white, 10), c.check) << middle.name().toStdString();
    }
}

TEST_F(BackdropSwatchTest, AClickRunsTheActionOnceAndTheOwnerMovesTheSelection)
{
    int runs = 0;
    BackdropSwatch swatch(BackdropPreset::dusk, false, 30, [&] { ++runs; });
    EXPECT_EQ(swatch.height(), 30);
    swatch.resize(90, 30);
    // The corners are part of the click area.
    QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(swatch.selected()) << "the tile changes nothing itself";

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&swatch);
    ASSERT_NE(access, nullptr);
    EXPECT_FALSE(access->state().selected);
    swatch.setSelected(true);
    EXPECT_TRUE(access->state().selected);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Dusk"));
    swatch.setSelected(false);
    EXPECT_FALSE(access->state().selected);
}
