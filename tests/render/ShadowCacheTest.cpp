#include "render/ShadowCache.h"

#include "Pixels.h"
#include "render/Painting.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace kestrava {
namespace {

using testing::canvasImage;
using testing::differingShare;
using testing::maxDifference;

// One shadowed box drawn on a fresh white canvas, the way captions, badges and the pointer are, after
// `state` has set up the painter.
struct Drawing {
    const char* name;
    QRectF rect{40.3, 60.6, 240, 52};
    double radius = 16.5;
    QBrush fill = paint::hex(0x11131B, 0.97);
    paint::Shadow shadow{paint::rgb(3, 6, 21, 0.23), 9, 0, 3};
    std::function<void(QPainter&)> state = [](QPainter&) {};
};

QImage drawnOnce(const Drawing& drawing)
{
    QImage image = canvasImage(320, 200, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.state(painter);
    paint::fill(painter, paint::roundedRect(drawing.rect, drawing.radius), drawing.fill, drawing.shadow);
    painter.end();
    return image;
}

QBrush fading()
{
    QLinearGradient gradient(40, 0, 280, 0);
    gradient.setColorAt(0, QColor(0, 0, 0, 255));
    gradient.setColorAt(1, QColor(0, 0, 0, 30));
    return gradient;
}

// A caption box, then variants that each differ from it in one thing the shadow depends on.
const std::vector<Drawing>& drawings()
{
    const Drawing caption{"caption box"};
    const auto with = [&](const char* name, const std::function<void(Drawing&)>& change) {
        Drawing drawing = caption;
        drawing.name = name;
        change(drawing);
        return drawing;
    };
    static const std::vector<Drawing> all{
        caption,
        with("half a pixel lower", [](Drawing& d) { d.rect.translate(0, 0.5); }),
        with("a whole pixel right", [](Drawing& d) { d.rect.translate(1, 0); }),
        with("a quarter pixel right by the painter",
            [](Drawing& d) { d.state = [](QPainter& p) { p.translate(0.25, 0); }; }),
        with("scaled by the painter", [](Drawing& d) { d.state = [](QPainter& p) { p.scale(0.5, 0.5); }; }),
        with("smaller corners", [](Drawing& d) { d.radius = 6; }),
        with("lighter fill", [](Drawing& d) { d.fill = paint::hex(0x11131B, 0.4); }),
        with("red shadow", [](Drawing& d) { d.shadow.color = paint::rgb(200, 0, 0, 0.5); }),
        with("wider blur", [](Drawing& d) { d.shadow.blur = 40; }),
        with("widest blur", [](Drawing& d) { d.shadow.blur = 70; }),
        with("cast further",
            [](Drawing& d) {
                d.shadow = {paint::rgb(3, 6, 21, 0.23), 9, 2.5, 14};
            }),
        with("clipped", [](Drawing& d) { d.state = [](QPainter& p) { p.setClipRect(QRectF(0, 0, 320, 118)); }; }),
        with("half off the canvas", [](Drawing& d) { d.rect.moveLeft(200.3); }),
        with("faded by the painter", [](Drawing& d) { d.state = [](QPainter& p) { p.setOpacity(0.4); }; }),
        with("gradient fill", [](Drawing& d) { d.fill = fading(); }),
    };
    return all;
}

// What each drawing gives when its shadow is blurred afresh.
std::vector<QImage> freshPictures()
{
    std::vector<QImage> pictures;
    for (const Drawing& drawing : drawings()) {
        paint::ShadowCache::shared().clear();
        pictures.push_back(drawnOnce(drawing));
    }
    return pictures;
}

TEST(ShadowCacheTest, ReusedShadowsGiveTheSamePixelsAsFreshOnes)
{
    const std::vector<QImage> fresh = freshPictures();
    for (size_t i = 1; i < fresh.size(); ++i)
        ASSERT_GT(maxDifference(fresh[i], fresh[0]), 0) << drawings()[i].name << " should look different";

    // Drawn right after the first, while its shadow is kept, and then again from the cache.
    for (size_t i = 0; i < drawings().size(); ++i) {
        paint::ShadowCache::shared().clear();
        drawnOnce(drawings()[0]);
        EXPECT_EQ(maxDifference(drawnOnce(drawings()[i]), fresh[i]), 0) << drawings()[i].name;
        EXPECT_EQ(maxDifference(drawnOnce(drawings()[i]), fresh[i]), 0) << drawings()[i].name << ", again";
    }
}

TEST(ShadowCacheTest, ThreadsDrawingAtOnceGetTheirOwnPictures)
{
    const std::vector<QImage> fresh = freshPictures();
    paint::ShadowCache::shared().clear();
    constexpr int threads = 8;
    constexpr int rounds = 6;
    std::vector<int> wrong(threads, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            for (int r = 0; r < rounds; ++r)
                for (size_t i = 0; i < drawings().size(); ++i) {
                    const size_t which = (i + size_t(w)) % drawings().size();
                    if (drawnOnce(drawings()[which]) != fresh[which])
                        ++wrong[size_t(w)];
                }
        });
    for (std::thread& worker : workers)
        worker.join();
    for (int w = 0; w < threads; ++w)
        EXPECT_EQ(wrong[size_t(w)], 0) << "thread " << w;
}

// A shape moved by a fraction of a pixel, drawn from the shadow kept for it elsewhere.
struct Move {
    const char* name;
    QPainterPath shape;
    double blur;
    QPointF by;
};

QPainterPath arrow(QPointF at, double k)
{
    QPolygonF outline;
    for (const QPointF& p : {QPointF(0, 0), QPointF(0, 17), QPointF(4, 13.2), QPointF(6.9, 19.8), QPointF(9.5, 18.6),
             QPointF(6.7, 12.2), QPointF(12.2, 12.2)})
        outline << at + p * k;
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

QImage shadowed(const QPainterPath& shape, const QBrush& fill, double blur)
{
    QImage image = canvasImage(320, 200, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::fill(painter, shape, fill, paint::Shadow{QColor::fromRgbF(0, 0, 0, 0.45f), blur, 0, 0.4 * blur});
    painter.end();
    return image;
}

TEST(ShadowCacheTest, AShadowKeptForAShapeServesItMovedByAFractionOfAPixel)
{
    // The pointer as the film draws it, a caption box, and blurs kept at half and at a quarter of the size.
    const std::vector<Move> moves{
        {"pointer", arrow({100.2, 50.7}, 2.4), 7.2, {0.37, 0.81}},
        {"pointer half a pixel over", arrow({100.5, 50.5}, 2.4), 7.2, {0.5, 0.5}},
        {"small pointer", arrow({60.9, 40.1}, 1.6), 4.8, {0.66, 0.13}},
        {"caption box", paint::roundedRect({40.3, 60.6, 200, 52}, 16.5), 9, {0.25, 0.92}},
        {"wide blur", paint::roundedRect({80.6, 60.2, 120, 40}, 8), 16, {0.71, 0.44}},
        {"widest blur", paint::roundedRect({80.6, 60.2, 120, 40}, 8), 44, {0.18, 0.59}},
    };
    const QColor colour = paint::rgb(11, 11, 13);
    // A gradient of one colour looks like the solid fill, but its shadow is always blurred where it lies.
    QLinearGradient same(0, 0, 1, 0);
    same.setColorAt(0, colour);
    same.setColorAt(1, colour);
    for (const Move& move : moves) {
        paint::ShadowCache::shared().clear();
        const QImage before = shadowed(move.shape, colour, move.blur);
        const QPainterPath moved = move.shape.translated(move.by + QPointF(23, 11));
        const QImage kept = shadowed(moved, colour, move.blur);
        const QImage blurredThere = shadowed(moved, same, move.blur);
        EXPECT_GT(maxDifference(kept, before), 0) << move.name;
        // Blurred there and moved there differ by a level at most but in a few pixels, which the blur's rounding
        // at a quarter of the size tips over; the fills of the two brushes differ by a level.
        EXPECT_LE(maxDifference(kept, blurredThere), 2) << move.name;
        EXPECT_LT(differingShare(kept, blurredThere, 1), 0.005) << move.name;
    }
}

QImage picture(int width, QColor colour = Qt::black)
{
    QImage image(width, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

paint::ShadowKey keyFor(double x)
{
    return {paint::roundedRect({x, 0, 20, 10}, 2), {}, Qt::black, {40, 30}, 2, Qt::black};
}

TEST(ShadowCacheTest, KeepsTheMostRecentlyUsedWithinItsBounds)
{
    // 16 rows of 100 pixels are 6400 bytes; the cache holds three pictures and 32000 bytes.
    paint::ShadowCache cache(3, 32000);
    cache.keep(keyFor(1), picture(100, Qt::red));
    cache.keep(keyFor(2), picture(100));
    cache.keep(keyFor(3), picture(100));
    ASSERT_TRUE(cache.find(keyFor(1)));
    EXPECT_EQ(cache.find(keyFor(1))->pixelColor(0, 0), QColor(Qt::red));
    cache.keep(keyFor(4), picture(100));
    // The second was the least recently used.
    EXPECT_FALSE(cache.find(keyFor(2)));
    EXPECT_TRUE(cache.find(keyFor(1)));
    EXPECT_TRUE(cache.find(keyFor(3)));
    EXPECT_TRUE(cache.find(keyFor(4)));

    cache.clear();
    EXPECT_FALSE(cache.find(keyFor(4)));

    // Pictures of 7680 bytes: the fifth is more than 32000 bytes in all and pushes out the oldest; one over a
    // quarter of the cache is not kept at all.
    paint::ShadowCache roomy(8, 32000);
    for (int i = 1; i <= 5; ++i)
        roomy.keep(keyFor(i), picture(120));
    EXPECT_FALSE(roomy.find(keyFor(1)));
    EXPECT_TRUE(roomy.find(keyFor(2)));
    EXPECT_TRUE(roomy.find(keyFor(5)));
    roomy.keep(keyFor(6), picture(130));
    EXPECT_FALSE(roomy.find(keyFor(6)));
}

} // namespace
} // namespace kestrava
