/*
 * Helpers for tests that compare rendered pixels. canvasImage makes the picture to paint on,
 * pixelNear checks one pixel and returns a result whose message names both colours, and the two
 * comparison functions walk a pair of images and reduce their differences to one number.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrava::testing {

// A transparent canvas of the compositor's pixel format.
inline QImage canvasImage(int width, int height, QColor fill = Qt::transparent)
{
    // A new QImage holds uninitialised pixels, so the fill is needed even for a transparent
    // canvas.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Checks one pixel against an sRGB colour (0–255, straight alpha) within `tolerance` per channel.
inline ::testing::AssertionResult pixelNear(const QImage& image, int x, int y, QColor expected, int tolerance = 2)
{
    // pixelColor undoes the premultiplication, so the channels compare directly with a
    // straight-alpha colour.
    const QColor actual = image.pixelColor(x, y);
    const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    // Alpha is compared in every case, but the colour only when some alpha is expected, because a
    // fully transparent pixel has no visible colour. A difference equal to the tolerance still
    // passes.
    if (off(actual.alpha(), expected.alpha())
        || (expected.alpha() > 0
            && (off(actual.red(), expected.red()) || off(actual.green(), expected.green())
                || off(actual.blue(), expected.blue()))))
        return ::testing::AssertionFailure()
            << "pixel (" << x << ", " << y << ") is " << actual.name(QColor::HexArgb).toStdString() << ", expected "
            << expected.name(QColor::HexArgb).toStdString();
    return ::testing::AssertionSuccess();
}

// Largest per-channel difference between two images of one size.
inline int maxDifference(const QImage& a, const QImage& b)
{
    // The loops follow the size of a, so b must be at least as large. Identical images give 0.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// Share of pixels whose largest channel difference exceeds `tolerance`.
inline double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                    std::abs(qAlpha(p) - qAlpha(q))})
                > tolerance)
                ++differing;
        }
    // A pixel counts once however many channels differ: 50 such pixels in a 200 × 100 image give
    // 0.0025. An empty image would give 0 / 0, which is not a number.
    return double(differing) / double(a.width() * a.height());
}

} // namespace kestrava::testing
