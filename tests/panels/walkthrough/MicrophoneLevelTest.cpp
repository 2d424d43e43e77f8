/*
 * Draws the microphone meter into an image and compares its pixels with the theme's colours, and
 * checks its accessible name, tooltip and repainting. The fixture owns a session on a virtual
 * clock and a meter built on that session. Tests hand the meter a level and an issue through
 * sync(), or call it without arguments to take both from the session, and then render. The
 * application palette selects the appearance and is shared by the whole process, so the fixture
 * puts it back.
 */
#include "panels/walkthrough/MicrophoneLevel.h"

#include "base/AppInfo.h"
#include "base/Clock.h"
#include "capture/WalkthroughSession.h"
#include "shell/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kestrava;

namespace {

class MicrophoneLevelTest : public ::testing::Test {
protected:
    // Resetting by hand removes the meter before the session it reads from, and both before the
    // palette changes back. The pending events are then delivered here and not during the next
    // test.
    ~MicrophoneLevelTest() override
    {
        ownedMeter.reset();
        owned.reset();
        QApplication::setPalette(original);
        QCoreApplication::processEvents();
    }

    // The meter at its natural size on a transparent image.
    QImage render()
    {
        meter.resize(meter.sizeHint());
        QImage image(meter.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before the alpha values
        // mean anything.
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground leaves the background out, so pixels the meter
        // doesn't paint stay transparent.
        meter.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // The middle pixel of bar `i`.
    static QColor bar(const QImage& image, int i)
    {
        // The bars begin after the symbol and its gap. From there a bar starts every barWidth +
        // barGap pixels, and the extra 1 steps inside from its left edge.
        const int left = MicrophoneLevel::symbolSize.width() + MicrophoneLevel::spacing;
        return image.pixelColor(
            left + i * (MicrophoneLevel::barWidth + MicrophoneLevel::barGap) + 1, image.height() / 2);
    }

    static bool near(const QColor& seen, const QColor& expected, int tolerance)
    {
        return std::abs(seen.red() - expected.red()) <= tolerance
            && std::abs(seen.green() - expected.green()) <= tolerance
            && std::abs(seen.blue() - expected.blue()) <= tolerance
            && std::abs(seen.alpha() - expected.alpha()) <= tolerance;
    }

    static void setWindow(QColor window)
    {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, window);
        QApplication::setPalette(palette);
    }

    // Taken while the fixture is built, before a test can change the palette.
    QPalette original = QApplication::palette();
    VirtualClock wall;
    std::unique_ptr<WalkthroughSession> owned
        = std::make_unique<WalkthroughSession>(AppInfo::sampleURL().toString(), wall);
    std::unique_ptr<MicrophoneLevel> ownedMeter = std::make_unique<MicrophoneLevel>(*owned);
    // Refers into ownedMeter and dangles once the destructor has reset it.
    MicrophoneLevel& meter = *ownedMeter;
};

} // namespace

TEST_F(MicrophoneLevelTest, LevelLightsBarsInBothAppearances)
{
    struct Case {
        double level;
        int lit;
    };
    for (const QColor window : {QColor(0xEC, 0xEC, 0xEC), QColor(0x20, 0x21, 0x26)}) {
        // The palette must change before the appearance is read, or the expected colours would
        // belong to the other appearance.
        setWindow(window);
        const Appearance appearance = Theme::appearance();
        // The level times nine bars is rounded up: 0.1 gives 0.9 and lights one, 0.5 gives 4.5 and
        // lights five, and 0.99 gives 8.91 and lights all nine.
        for (const Case c : {Case{0, 0}, Case{0.1, 1}, Case{0.5, 5}, Case{0.99, 9}, Case{1, 9}}) {
            meter.sync(c.level, std::nullopt);
            const QImage image = render();
            for (int i = 0; i < MicrophoneLevel::bars; ++i) {
                // The last bar has a colour of its own, lit or not.
                QColor expected = (i == 8 ? Theme::playhead : Theme::voice).resolve(appearance);
                if (i >= c.lit)
                    expected.setAlphaF(0.21f);
                // Unlit bars need more tolerance because the image stores premultiplied colour. At
                // an alpha of about 54 out of 255, one stored step is nearly 5 steps in the colour
                // read back.
                EXPECT_TRUE(near(bar(image, i), expected, i >= c.lit ? 6 : 1))
                    << "level " << c.level << " bar " << i << " seen "
                    << bar(image, i).name(QColor::HexArgb).toStdString() << " expected "
                    << expected.name(QColor::HexArgb).toStdString();
            }
        }
    }
    EXPECT_EQ(meter.accessibleName(), QStringLiteral("Recording microphone"));
    EXPECT_EQ(meter.toolTip(), QStringLiteral("Microphone input level"));
}

TEST_F(MicrophoneLevelTest, IssueShowsOffInTheDangerColour)
{
    const QString issue = QStringLiteral("Your video is safe. Couldn’t open the microphone recording.");
    // Rendered before the issue is set, to have the plain microphone for the comparison below.
    const QImage bars = render();
    meter.sync(0.7, issue);
    EXPECT_EQ(meter.accessibleName(), issue);
    EXPECT_EQ(meter.toolTip(), issue);

    const QImage image = render();
    const QColor danger = Theme::danger();
    const int left = MicrophoneLevel::symbolSize.width() + MicrophoneLevel::spacing;
    int symbol = 0;
    int text = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor seen = image.pixelColor(x, y);
            // Glyph edges are blended into the alpha only; every well covered pixel is the danger colour.
            if (seen.alpha() >= 128) {
                // Makes the pixel opaque so that near() compares the colour and not the coverage.
                seen.setAlpha(255);
                EXPECT_TRUE(near(seen, danger, 3)) << x << "," << y << " " << seen.name().toStdString();
                ++(x < left ? symbol : text);
            }
        }
    }
    // The loop above would also pass on an empty image, so these counts prove that a symbol and a
    // text were drawn.
    EXPECT_GT(symbol, 10);
    EXPECT_GT(text, 5) << "no Off drawn";

    // The crossed-out microphone differs from the plain one.
    EXPECT_NE(image.copy(0, 0, left, image.height()).convertToFormat(QImage::Format_ARGB32),
        bars.copy(0, 0, left, bars.height()).convertToFormat(QImage::Format_ARGB32));

    meter.sync(0.7, std::nullopt);
    EXPECT_EQ(meter.accessibleName(), QStringLiteral("Recording microphone"));
    EXPECT_EQ(meter.toolTip(), QStringLiteral("Microphone input level"));
    // 0.7 of nine bars is 6.3, which lights seven, so index 6 is the last lit bar and must be
    // opaque again.
    EXPECT_EQ(bar(render(), 6).alpha(), 255);
}

TEST_F(MicrophoneLevelTest, RepaintsOnlyWhenTheDrawingChanges)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            // Returning false passes the event on, so the meter still paints.
            return false;
        }
    } counter;
    meter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&meter));
    // The first paints after showing are used up before the filter is installed and so are not
    // counted.
    QCoreApplication::processEvents();
    meter.installEventFilter(&counter);

    meter.sync(0.5, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
    counter.paints = 0;
    meter.sync(0.52, std::nullopt); // still five bars lit
    meter.sync(0.52, std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    // The level stays the same, so the repaint has to come from the issue.
    meter.sync(0.52, QStringLiteral("Broken"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
}

TEST_F(MicrophoneLevelTest, FollowsTheSession)
{
    // Starts from a full level and an issue, so that sync() has to replace both and can't pass on
    // the meter's initial state.
    meter.sync(1, QStringLiteral("Broken"));
    meter.sync();
    // A session that is not recording has level 0 and no microphone issue.
    EXPECT_EQ(meter.accessibleName(), QStringLiteral("Recording microphone"));
    const QImage image = render();
    for (int i = 0; i < MicrophoneLevel::bars; ++i)
        EXPECT_LT(bar(image, i).alpha(), 255) << i;
}
