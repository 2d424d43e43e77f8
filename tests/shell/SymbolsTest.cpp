#include "shell/kit/Symbols.h"

#include "shell/Theme.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrava;

namespace {

struct Ink {
    int pixels = 0;
    bool tinted = true;
};

// How many pixels of `picture` are painted, and whether each is the tint (up to the edge's rounding).
Ink ink(const QImage& picture, QColor tint)
{
    Ink result;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            ++result.pixels;
            if (std::abs(c.red() - tint.red()) > 2 || std::abs(c.green() - tint.green()) > 2
                || std::abs(c.blue() - tint.blue()) > 2)
                result.tinted = false;
        }
    }
    return result;
}

} // namespace

TEST(SymbolsTest, EverySymbolDrawsInItsTintInBothAppearances)
{
    ASSERT_GT(Symbols::names().size(), 90);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QColor tint = Theme::accent.resolve(appearance);
        for (const QString& name : Symbols::names()) {
            const QPixmap picture = Symbols::pixmap(name, 16, tint, 2);
            ASSERT_EQ(picture.size(), QSize(32, 32)) << name.toStdString();
            const Ink painted = ink(picture.toImage(), tint);
            EXPECT_GT(painted.pixels, 20) << name.toStdString();
            EXPECT_TRUE(painted.tinted) << name.toStdString();
        }
    }
}

TEST(SymbolsTest, PicturesFollowTheDevicePixelRatioAndUnknownNamesDrawNothing)
{
    const QPixmap sharp = Symbols::pixmap(u"waveform", 14, Qt::black, 2);
    EXPECT_EQ(sharp.size(), QSize(28, 28));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(14, 14));
    EXPECT_EQ(Symbols::pixmap(u"waveform", 14, Qt::black, 1).size(), QSize(14, 14));
    EXPECT_TRUE(Symbols::pixmap(u"no.such.symbol", 14, Qt::black, 1).isNull());
    EXPECT_FALSE(Symbols::contains(u"no.such.symbol"));

    // A new tint gives a new picture, not the one kept for the old tint.
    const QColor red = ink(Symbols::pixmap(u"xmark", 16, Qt::red, 1).toImage(), Qt::red).tinted ? Qt::red : Qt::black;
    EXPECT_EQ(red, QColor(Qt::red));
    EXPECT_TRUE(ink(Symbols::pixmap(u"xmark", 16, Qt::blue, 1).toImage(), Qt::blue).tinted);
}

TEST(SymbolsTest, TheLinkSymbolIsAChainAlongTheRisingDiagonal)
{
    const QImage picture = Symbols::pixmap(u"link", 32, Qt::black, 1).toImage();
    const auto inked = [&](int x, int y) {
        int count = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                count += qAlpha(picture.pixel(std::clamp(x + dx, 0, 31), std::clamp(y + dy, 0, 31))) > 128;
        return count > 0;
    };
    EXPECT_TRUE(inked(6, 26)) << "one link towards the lower left";
    EXPECT_TRUE(inked(26, 6)) << "the other towards the upper right";
    EXPECT_FALSE(inked(4, 4)) << "nothing in the other corners";
    EXPECT_FALSE(inked(28, 28));
}
