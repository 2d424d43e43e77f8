/*
 * Checks that outlines drawn from prepared strips match, pixel for pixel, the same outlines
 * stroked directly by a painter. Each test draws both ways on a fresh copy of one patterned
 * background and allows no difference at all. The parameterised test covers awkward outlines and
 * painter states. The threaded one shares a single strips object between workers whose draws are
 * the first made from it.
 */
#include "render/StrokeStrips.h"

#include "Pixels.h"
#include "render/Painting.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace kestrava {
namespace {

using testing::maxDifference;

// A busy picture, so that every blended pixel shows.
QImage background(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The three channels repeat at different rates, so a shifted or missing strip lands on other
    // colours. qRgb gives full alpha, which keeps the values valid in a premultiplied image.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    return image;
}

// The radius may exceed half a side: the pill case asks for 100 on a rectangle 40 high.
struct OutlineCase {
    const char* name;
    QRectF rect;
    double radius;
    double width;
    QSize canvas;
};

class StrokeStripsTest : public ::testing::TestWithParam<OutlineCase> { };

// State is applied before drawing, so the same change reaches both ways of drawing. The painter is
// ended before the image is returned.
QImage stroked(
    const OutlineCase& c, const std::function<void(QPainter&)>& draw,
    const std::function<void(QPainter&)>& state = [](QPainter&) {})
{
    QImage image = background(c.canvas);
    QPainter painter(&image);
    state(painter);
    draw(painter);
    painter.end();
    return image;
}

TEST_P(StrokeStripsTest, StripsGiveTheSamePixelsAsStrokingTheOutline)
{
    const OutlineCase& c = GetParam();
    const QPen pen(QColor::fromRgbF(1, 1, 1, 0.08f), c.width);
    // One strips object serves the plain drawing and all the painter states below, so it also has
    // to survive reuse.
    const paint::StrokeStrips strips(c.rect, c.radius, pen, c.canvas);
    const auto direct = [&](QPainter& painter) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(paint::roundedRect(c.rect, c.radius), pen);
        painter.restore();
    };
    const auto fromStrips = [&](QPainter& painter) { strips.draw(painter); };
    const QImage expected = stroked(c, direct);
    // Guards against an empty comparison: the pen is only 8% opaque, and two untouched backgrounds
    // would match too.
    ASSERT_NE(expected, background(c.canvas));
    EXPECT_EQ(maxDifference(stroked(c, fromStrips), expected), 0);

    // Painters the strips do not fit stroke the outline themselves.
    const std::vector<std::function<void(QPainter&)>> states{
        [](QPainter& p) { p.scale(0.5, 0.75); },
        [](QPainter& p) { p.translate(0.5, 3); },
        [](QPainter& p) { p.setOpacity(0.4); },
        [](QPainter& p) { p.setClipRect(QRect(20, 20, 100, 60)); },
    };
    for (size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ(maxDifference(stroked(c, fromStrips, states[i]), stroked(c, direct, states[i])), 0) << "state " << i;
}

TEST(StrokeStripsTest, ThreadsDrawingTheFirstFramesAtOnceGetTheSamePicture)
{
    const OutlineCase c{"card", {24, 18, 272, 150}, 18, 1.5, {320, 200}};
    const QPen pen(QColor::fromRgbF(1, 1, 1, 0.08f), c.width);
    const QImage expected = stroked(c, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(paint::roundedRect(c.rect, c.radius), pen);
    });
    const paint::StrokeStrips strips(c.rect, c.radius, pen, c.canvas);
    // Sized before the threads start, so each worker assigns its own element and the vector does
    // not reallocate under them.
    std::vector<QImage> drawn(6);
    std::vector<std::thread> workers;
    for (size_t w = 0; w < drawn.size(); ++w)
        workers.emplace_back([&, w] { drawn[w] = stroked(c, [&](QPainter& painter) { strips.draw(painter); }); });
    for (std::thread& worker : workers)
        worker.join();
    for (size_t w = 0; w < drawn.size(); ++w)
        EXPECT_EQ(maxDifference(drawn[w], expected), 0) << "thread " << w;
}

// On the canvas edges, half of the 2 wide pen falls outside. In the last case the sides lie at x =
// -10 and 350, so only the top and bottom lines cross the canvas.
INSTANTIATE_TEST_SUITE_P(Outlines, StrokeStripsTest,
    ::testing::Values(OutlineCase{"card", {24, 18, 272, 150}, 18, 1.5, {320, 200}},
        OutlineCase{"card on fractional points", {23.4, 17.7, 271.3, 150.6}, 12.5, 1.7, {320, 200}},
        OutlineCase{"thin pen on fractional points", {23.4, 17.7, 271.3, 150.6}, 12.5, 0.5, {320, 200}},
        OutlineCase{"square corners, wide pen", {30, 30, 200, 120}, 0, 6, {320, 200}},
        OutlineCase{"pill", {40, 60, 240, 40}, 100, 2, {320, 200}},
        OutlineCase{"narrower than its corners", {140, 20, 30, 160}, 40, 2, {320, 200}},
        OutlineCase{"touching the canvas edges", {0, 0, 320, 200}, 16, 2, {320, 200}},
        OutlineCase{"past the canvas", {-10, 50, 360, 120}, 16, 3, {320, 200}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, and must stay distinct after
        // the replacement. The cast matters because isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
} // namespace kestrava
