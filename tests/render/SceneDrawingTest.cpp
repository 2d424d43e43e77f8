/*
 * Draws scenes into images in memory and checks the pixels that come out. A picture is built from
 * back to front: drawUnderlay(), then drawContent() with a page image and a time, then
 * drawOverlay() with the same time. Tests that leave the underlay out read the other layers' alpha
 * straight from a transparent canvas. Many expected places follow from a 1280 × 720 canvas, on
 * which the default card is 996 × 592 at (142, 64) and its page begins at y 96. Where no fixed
 * colour can be named, a test draws one scene in two ways and compares the results.
 */
#include "render/FilmFrame.h"
#include "render/Painting.h"
#include "render/VudovaScene.h"

#include "Pixels.h"
#include "SceneFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

namespace kestrava {
namespace {

using testing::canvasImage;
using testing::effect;
using testing::pixelNear;
using testing::scene;
using testing::script;
using testing::step;

// A recorded frame in four coloured quarters.
QImage quarters(QSize size = {1440, 810})
{
    // QImage leaves its pixels uninitialised, and only the four rectangles below write them. Both
    // sides must therefore be even: an odd one would leave its last column or row unpainted, since
    // the halves are rounded down.
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, QColor(220, 30, 30));
    painter.fillRect(w, 0, w, h, QColor(30, 200, 60));
    painter.fillRect(0, h, w, h, QColor(30, 60, 220));
    painter.fillRect(w, h, w, h, QColor(240, 220, 40));
    return frame;
}

// Paints the layers in their stacking order. A null `frame` leaves the page out, and `underlay` =
// false keeps the canvas transparent, so that a pixel's alpha tells whether the page or the
// overlay touched it.
QImage drawn(const VudovaScene& s, double t, const QImage* frame, bool underlay = true)
{
    QImage image = canvasImage(int(s.canvas().width()), int(s.canvas().height()));
    QPainter painter(&image);
    if (underlay)
        s.drawUnderlay(painter);
    if (frame)
        s.drawContent(*frame, t, painter);
    s.drawOverlay(t, painter);
    return image;
}

TEST(SceneDrawingTest, UnderlayPaintsBackdropShadowedCardAndBrowserBar)
{
    DemoScript light = script();
    // script() picks a dark backdrop, on which the card's shadow would hardly show; the
    // comparisons of red at the end need a light one.
    light.backdropPreset = BackdropPreset::minimalLight;
    const VudovaScene s = scene(light);
    QImage image = canvasImage(1280, 720);
    QPainter painter(&image);
    s.drawUnderlay(painter);
    painter.end();

    // Well outside the card, which starts at x 142, only the backdrop shows.
    EXPECT_TRUE(pixelNear(image, 5, 5, QColor(246, 245, 241), 2));
    // The card's own dark fill, seen because no page is drawn over it. The tolerance of 0 fits a
    // flat colour with no blending.
    EXPECT_TRUE(pixelNear(image, 640, 400, QColor(28, 28, 34), 0));
    // The bar spans y 64 to 96, so y 80 is its middle and y 95 its last row, where the rule lies.
    EXPECT_TRUE(pixelNear(image, 300, 80, QColor(236, 238, 242), 1));
    // Bottom rule of the bar, first dot and address field, each blended over the bar.
    EXPECT_TRUE(pixelNear(image, 300, 95, QColor(217, 219, 223), 2));
    EXPECT_TRUE(pixelNear(image, 159, 80, QColor(251, 124, 118), 2));
    EXPECT_TRUE(pixelNear(image, 460, 80, QColor(252, 252, 253), 2));
    // The shadow falls below the card, not above it.
    EXPECT_LT(qRed(image.pixel(640, 676)), qRed(image.pixel(5, 676)) - 20);
    // Each shadow check compares with x 5 on the same row, so that any vertical change in the
    // backdrop cancels out. Row 676 is 20 pixels below the card's bottom at 656, row 50 is 14
    // above its top at 64.
    EXPECT_GT(qRed(image.pixel(640, 50)), qRed(image.pixel(5, 50)) - 8);
}

// At radius 64 the rounding is twice as tall as the 32-pixel bar, so the bar lies wholly within
// the curved part of the card and has to follow the curve at both ends.
TEST(SceneDrawingTest, TheBrowserBarStaysInsideTheCardAtTheLargestRadius)
{
    DemoScript light = script();
    light.backdropPreset = BackdropPreset::minimalLight;
    // Returns the picture together with the card's outline, so that the loop below can tell which
    // pixels lie outside. The unit is 1 on this canvas, which is why 64 serves both as the setting
    // and as the radius in pixels.
    const auto underlay = [&](BrowserFrame frame) {
        VudovaSettings settings;
        settings.frame = frame;
        settings.cornerRadius = 64;
        const VudovaScene s = scene(light, settings);
        QImage image = canvasImage(1280, 720);
        QPainter painter(&image);
        s.drawUnderlay(painter);
        return std::pair{image, paint::roundedRect(s.windowRect(), 64)};
    };
    const auto [bright, card] = underlay(BrowserFrame::light);
    const auto [dark, sameCard] = underlay(BrowserFrame::dark);
    // The two pictures may be compared pixel by pixel only if both cards have the same outline.
    ASSERT_EQ(card, sameCard);
    // Beside the card's top corners lie only the grey backdrop and the card's shadow, whatever the bar's colours.
    const QRectF band = card.boundingRect().adjusted(0, 0, 0, -(card.boundingRect().height() - 32));
    int outside = 0;
    for (int y = int(band.top()); y < int(band.bottom()); ++y) {
        for (int x = int(band.left()); x < int(band.right()); ++x) {
            // The 3 × 3 square takes in the pixel's neighbours, so a pixel that the antialiased
            // edge may have tinted is skipped along with those inside the card.
            if (card.intersects(QRectF(x - 1, y - 1, 3, 3)))
                continue;
            // Counted so that the test cannot pass by skipping every pixel; the total is checked
            // after the loops.
            ++outside;
            const QColor pixel = bright.pixelColor(x, y);
            // Grey has nearly equal channels, while a window dot does not. A spread above 8
            // therefore means that a dot has leaked out of the card.
            ASSERT_LE(std::max(std::abs(pixel.red() - pixel.green()), std::abs(pixel.green() - pixel.blue())), 8)
                << "coloured pixel at " << x << ", " << y;
            // The light and dark bars differ in colour, so a pixel that is the same in both
            // pictures holds nothing of the bar.
            ASSERT_EQ(bright.pixel(x, y), dark.pixel(x, y)) << "bar drawn at " << x << ", " << y;
        }
    }
    EXPECT_GT(outside, 600);
    // Inside, the second dot still shows.
    EXPECT_GT(bright.pixelColor(int(band.left()) + 31, int(band.top()) + 16).red()
            - bright.pixelColor(int(band.left()) + 31, int(band.top()) + 16).blue(),
        40);
}

// The page's four colours meet at the content's centre, (640, 376), so the four samples show that
// it is neither mirrored nor shifted by much.
TEST(SceneDrawingTest, ContentShowsTheCamerasWindowInsideTheRoundedCard)
{
    const QImage frame = quarters();
    const QImage flat = drawn(scene(script()), 1, &frame, false);
    EXPECT_TRUE(pixelNear(flat, 300, 200, QColor(220, 30, 30), 1));
    EXPECT_TRUE(pixelNear(flat, 1000, 200, QColor(30, 200, 60), 1));
    EXPECT_TRUE(pixelNear(flat, 300, 600, QColor(30, 60, 220), 1));
    EXPECT_TRUE(pixelNear(flat, 1000, 600, QColor(240, 220, 40), 1));
    // Left of the card, whose edge is at x 142, nothing is painted.
    EXPECT_TRUE(pixelNear(flat, 100, 100, Qt::transparent, 0));
    // Above the content (the bar) and the card's rounded corner stay empty.
    EXPECT_TRUE(pixelNear(flat, 640, 90, Qt::transparent, 0));
    // One pixel in from the left edge and two up from the bottom at 656: within the card's
    // rectangle, but cut away by its rounding.
    EXPECT_TRUE(pixelNear(flat, 143, 654, Qt::transparent, 0));

    ZoomRegion zoom;
    zoom.start = 0;
    zoom.end = 10;
    zoom.scale = 2;
    // At scale 2 the camera shows half of the page each way. Around (0.25, 0.25) that is 0 to 0.5
    // on both axes, exactly the red quarter, so samples near opposite corners of the card must
    // both be red.
    zoom.focus = {0.25, 0.25};
    const QImage zoomed = drawn(scene(script(), {}, {1280, 720}, false, {}, {}, {zoom}), 5, &frame, false);
    EXPECT_TRUE(pixelNear(zoomed, 1120, 640, QColor(220, 30, 30), 1));
    EXPECT_TRUE(pixelNear(zoomed, 160, 110, QColor(220, 30, 30), 1));
}

// The page is drawn as the scaled picture filled through the rounded card would be. Exports copy the underlay
// only outside the page cover, so each pixel of the cover must come out of drawContent() alone.
TEST(SceneDrawingTest, ThePageFillsTheCardAndCoversWhateverLiesUnderIt)
{
    // A scale that is no whole number and a focus off the centre make page pixels land between
    // canvas pixels, where errors in sampling would show.
    ZoomRegion zoom;
    zoom.start = 0;
    zoom.end = 10;
    zoom.scale = 2.3;
    zoom.focus = {0.7, 0.35};
    const auto with = [](auto change) {
        VudovaSettings settings;
        change(settings);
        return settings;
    };
    // Each case bends one thing that moves the card's edges or the sampling: canvas size, corner
    // radius, bar, padding or camera. At 0.3 s the zoom is still running in, at 5 s it has
    // settled.
    const struct {
        const char* name;
        VudovaSettings settings;
        QSizeF canvas;
        std::vector<ZoomRegion> regions;
        double time;
    } cases[] = {
        {"default", {}, {1280, 720}, {}, 1},
        {"odd canvas", {}, {1001, 777}, {}, 1},
        {"square corners", with([](VudovaSettings& s) { s.cornerRadius = 0; }), {1280, 720}, {}, 1},
        {"round corners", with([](VudovaSettings& s) { s.cornerRadius = 37.3; }), {1280, 720}, {}, 1},
        {"no bar", with([](VudovaSettings& s) { s.frame = BrowserFrame::none; }), {1280, 720}, {}, 1},
        {"odd padding", with([](VudovaSettings& s) { s.canvasPadding = 13.7; }), {999, 641}, {}, 1},
        {"zooming in", {}, {1280, 720}, {zoom}, 0.3},
        {"zoomed", {}, {1280, 720}, {zoom}, 5},
    };
    // Detail in every pixel, so that the sampling shows.
    QImage page(1440, 810, QImage::Format_RGB32);
    // The remainders make neighbouring pixels differ strongly in each channel, so a shift of a
    // fraction of a pixel changes the result. RGB32 has no transparency, so the page itself can
    // never let the canvas show through.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * x + y * 5) % 256, (y * 11 + x) % 256));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VudovaScene s = scene(script(), c.settings, c.canvas, false, {}, {}, c.regions);
        const QRegion cover = s.pageCover(c.time);
        const QRectF content = s.contentRect();
        EXPECT_TRUE(cover.boundingRect().isValid());
        // The cover may not reach outside the page, as an export would then skip underlay pixels
        // that the page does not paint.
        EXPECT_TRUE(content.contains(QRectF(cover.boundingRect())));
        // Only the rounded corners and the edges' partial pixels are left to the underlay.
        double covered = 0;
        // The rectangles of a QRegion do not overlap, so their areas can simply be added up.
        for (const QRect& part : cover)
            covered += double(part.width()) * part.height();
        // On the default card of 996 × 560 this allows about 16,700 of 557,760 pixels to stay
        // outside the cover.
        EXPECT_GT(covered, 0.97 * content.width() * content.height());

        // Through a painter, or straight into the canvas as an export draws it.
        const auto over = [&](QColor under, bool direct) {
            // The canvas is filled with `under` first; drawing over two different fills later
            // shows whether either of them comes through.
            QImage image = canvasImage(int(c.canvas.width()), int(c.canvas.height()), under);
            if (direct) {
                s.drawContent(page, c.time, image);
            } else {
                QPainter painter(&image);
                s.drawContent(page, c.time, painter);
            }
            return image;
        };

        // The reference picture, made with plain QPainter calls: the page as a brush, filled
        // through the outline of the card.
        QImage filled = canvasImage(int(c.canvas.width()), int(c.canvas.height()));
        {
            const QRectF target = s.camera().state(c.time).imageRect(content);
            QBrush brush(page);
            // Qt applies the left factor first, so the page is scaled to the size of `target` and
            // then moved to its corner. In the other order the offset would be scaled as well.
            brush.setTransform(QTransform::fromScale(target.width() / page.width(), target.height() / page.height())
                * QTransform::fromTranslate(target.x(), target.y()));
            QPainterPath area;
            // The outline belongs to the whole card, so cutting it with the content's rectangle
            // keeps the bar clear. With a bar only the two bottom corners stay round; without one,
            // all four do.
            area.addRect(content);
            QPainter painter(&filled);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The corner radius is given in points, and unit() turns it into canvas pixels. On the
            // odd canvases the unit need not be 1.
            painter.fillPath(
                paint::roundedRect(s.windowRect(), c.settings.cornerRadius * s.unit()).intersected(area), brush);
        }
        // Both overloads of drawContent() have to meet the same rules, the direct one with a
        // little more tolerance.
        for (const bool direct : {false, true}) {
            SCOPED_TRACE(direct ? "into the canvas" : "through a painter");
            const QImage onRed = over(Qt::red, direct);
            const QImage onClear = over(Qt::transparent, direct);
            // Along the card's edge the brush samples from where its clipped spans start, and the canvas's own
            // scaling weighs in 128ths where a painter weighs in 256ths: a few levels on this worst-case detail.
            EXPECT_LE(testing::maxDifference(onClear, filled), direct ? 6 : 4);

            // A pixel that comes out the same over red and over nothing takes no colour from
            // below. The differences are counted first, so that a failure gives one number and not
            // thousands of messages.
            int differing = 0;
            for (const QRect& part : cover)
                for (int y = part.top(); y <= part.bottom(); ++y)
                    for (int x = part.left(); x <= part.right(); ++x)
                        differing += onRed.pixel(x, y) != onClear.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

// The frame has two pixels to each page point, 2880 for a viewport of 1440, and is drawn 996 wide.
// About 2.9 stripes fall on each canvas pixel.
TEST(SceneDrawingTest, LargeFramesAreFilteredNotSkippedWhenShrunk)
{
    // A retina-sized frame of one-pixel stripes shrinks to an even grey, not to a moiré of black and white.
    QImage stripes(2880, 1620, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < stripes.height(); ++y) {
        // Both formats in use here are 32-bit, and opaque colours are the same premultiplied or
        // not, so the values can be written directly.
        auto* line = reinterpret_cast<QRgb*>(stripes.scanLine(y));
        for (int x = 0; x < stripes.width(); ++x)
            line[x] = x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    const QImage image = drawn(scene(script(), {}, {1280, 720}, false, testing::take({1440, 810})), 1, &stripes, false);
    // Picking single source pixels would give 0 or 255, far from the expected 128 ± 24. The odd
    // step of 37 spreads 25 samples over the row, so they do not follow a pattern that repeats
    // every two pixels.
    for (int x = 200; x < 1100; x += 37)
        EXPECT_NEAR(qRed(image.pixel(x, 300)), 128, 24) << x;
}

// Neither underlay nor page is drawn here, so the samples hold only what drawOverlay() paints.
TEST(SceneDrawingTest, PointerAndRippleAreDrawnWhereTheCameraPutsThem)
{
    VudovaSettings settings;
    settings.frame = BrowserFrame::none;
    // The page centre lands on the content centre.
    const std::vector<InteractionEvent> live{{0, {720, 405}, true, std::nullopt}};
    const VudovaScene s = scene(script(), settings, {1280, 720}, false, {}, live);
    const QPointF tip = s.contentRect().center();
    const QImage image = drawn(s, 0.3, nullptr, false);
    // The tip is the pointer's top, so its dark body is sampled a little to the right and below.
    EXPECT_TRUE(pixelNear(image, int(tip.x() + 3.75), int(tip.y() + 12.5), QColor(11, 11, 13), 2));
    // Inside the ripple (half grown, radius 28.75) white at alpha 0.14.
    EXPECT_TRUE(pixelNear(image, int(tip.x() - 15), int(tip.y()), QColor(255, 255, 255, 36), 3));
    // 40 pixels from the press is beyond the ripple's radius of 28.75, while the sample at 15 is
    // well within it. Alpha 0.14 gives 0.14 × 255 = 35.7, hence the 36 above.
    EXPECT_TRUE(pixelNear(image, int(tip.x() - 40), int(tip.y()), Qt::transparent, 0));

    // Hiding the cursor has to remove the ripple too, so both places that were painted before are
    // sampled again.
    settings.showCursor = false;
    const QImage hidden = drawn(scene(script(), settings, {1280, 720}, false, {}, live), 0.3, nullptr, false);
    EXPECT_TRUE(pixelNear(hidden, int(tip.x() + 3.75), int(tip.y() + 12.5), Qt::transparent, 0));
    EXPECT_TRUE(pixelNear(hidden, int(tip.x() - 15), int(tip.y()), Qt::transparent, 0));
}

// The pointer's marks are cut by the card's rounded outline where they reach a corner, and come out as they would
// through the outline wherever they lie within the page.
TEST(SceneDrawingTest, PointerMarksAreCutByTheCardsRoundedCorners)
{
    VudovaSettings settings;
    settings.frame = BrowserFrame::none;
    // Without a take the scene uses the live samples, here a single press at time 0. At 0.3 s its
    // ripple is half grown.
    const auto clicked = [&](QPointF at) {
        return scene(script(), settings, {1280, 720}, false, {}, {{0, at, true, std::nullopt}});
    };
    const VudovaScene corner = clicked({0, 0});
    const QRectF card = corner.contentRect();
    const QImage cut = drawn(corner, 0.3, nullptr, false);
    // Three places around a press on the page's corner: inside the rectangle but beyond the
    // rounding, left of the card, and inside the card. The last is 20 pixels off on both axes,
    // 28.3 from the press and so just within the ripple's 28.75.
    EXPECT_TRUE(pixelNear(cut, int(card.left()) + 1, int(card.top()) + 1, Qt::transparent, 0));
    EXPECT_TRUE(pixelNear(cut, int(card.left()) - 3, int(card.top()) + 20, Qt::transparent, 0));
    EXPECT_FALSE(pixelNear(cut, int(card.left()) + 20, int(card.top()) + 20, Qt::transparent, 0));

    // The page is shown at about 0.73 of its size. The second press is some 44 pixels from the
    // left edge, so its ripple stays inside; the third is about 15 above the bottom, so its ripple
    // crosses the edge.
    for (const QPointF at : {QPointF(720, 405), QPointF(60, 405), QPointF(720, 790)}) {
        const VudovaScene s = clicked(at);
        const QImage ours = drawn(s, 0.3, nullptr, false);
        QImage outlined = canvasImage(1280, 720);
        {
            QPainter painter(&outlined);
            painter.setRenderHint(QPainter::Antialiasing);
            // The reference clips the whole overlay to the card's outline, so equality shows that
            // our marks are cut at the straight edges just as the clip cuts them.
            painter.setClipPath(paint::roundedRect(s.contentRect(), settings.cornerRadius * s.unit()));
            s.drawOverlay(0.3, painter);
        }
        // The card's own outline straddles its edge, which the clip above cuts.
        const int r = int(std::ceil(settings.cornerRadius * s.unit())) + 3;
        // Two overlapping bands form a cross that covers the card except for its four corner
        // squares and a rim of 3 pixels. There the two ways of drawing may blend differently;
        // everywhere else they must match exactly.
        const QRect whole = s.contentRect().toAlignedRect();
        for (const QRect& inside : {whole.adjusted(r, 3, -r, -3), whole.adjusted(3, r, -3, -r)})
            EXPECT_EQ(testing::maxDifference(ours.copy(inside), outlined.copy(inside)), 0)
                << at.x() << ", " << at.y();
    }
}

TEST(SceneDrawingTest, CaptionsFadeAtBothEndsAndTruncateTheirThirdLine)
{
    const VudovaScene s = scene(script(AspectRatio::landscape, {step(0.4, QStringLiteral("Hello")), step(2)}));
    const QRectF box = s.captionRect(paint::TextLine(QStringLiteral("Hello"), paint::uiFont(22, true)).width(), 1, 1);
    // Samples 4 pixels in from the box's left edge. The box has 16 of padding on each side of the
    // text, so no letter is hit and the alpha is that of the box and its shadow alone.
    const auto boxAlpha = [&](double t) {
        const QImage image = drawn(s, t, nullptr, false);
        return qAlpha(image.pixel(int(box.left() + 4), int(box.center().y())));
    };
    // A 0.4 s caption peaks at 0.8 in its middle and is gone at its end; the box's own alpha
    // of 0.97 lies over its shadow of 0.23.
    const auto expectAlpha = [&](double t, double opacity) {
        const double box = opacity * 0.97;
        const int alpha = boxAlpha(t);
        // The shadow may or may not reach under the sampled pixel, so a range is accepted. At
        // opacity 0.8 the box alone gives 0.776 and the box over its shadow 0.817, which is 196 to
        // 209 after rounding and slack.
        EXPECT_GE(alpha, int(box * 255) - 1) << t;
        EXPECT_LE(alpha, int((box + (1 - box) * opacity * 0.23) * 255) + 1) << t;
    };
    expectAlpha(0.2, 0.8);
    // Both opacities fit a linear fade of 0.25 s: 0.05 / 0.25 = 0.2 here, and 0.2 / 0.25 = 0.8 at
    // the caption's middle, before it turns and fades out.
    expectAlpha(0.05, 0.2);
    EXPECT_EQ(boxAlpha(0.4), 0);

    // Sixty words are far more than three lines can hold, so the last line has to be cut when
    // drawn.
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    const VudovaScene wordy = scene(script(AspectRatio::landscape, {step(2, longText)}));
    const auto lines = wordy.captionLines(longText);
    ASSERT_EQ(lines.size(), 3u);
    const QImage image = drawn(wordy, 1, nullptr, false);
    // Three lines of ink inside the card's bottom: the text stays within the box.
    const double width = paint::TextLine(lines[2], paint::uiFont(22, true)).width();
    const QRectF r = wordy.captionRect(width, 1, 3);
    EXPECT_TRUE(pixelNear(image, int(r.center().x()), int(r.top()) - 10, Qt::transparent, 0));
    // The box is drawn at 0.97, about 247 of 255, so an alpha above 200 shows that it is really
    // there at its full height of three lines.
    EXPECT_GT(qAlpha(image.pixel(int(r.center().x()), int(r.center().y()))), 200);
}

TEST(SceneDrawingTest, OverlayPiecesAtRestAreCopiedAsTheyWouldBeDrawn)
{
    const QString text = QStringLiteral("Open the settings and pick a plan");
    const VudovaScene s = scene(script(AspectRatio::landscape, {step(2, text), step(2)}));
    const int w = int(s.canvas().width());
    const int h = int(s.canvas().height());
    // Each piece drawn at `rest` 1 is copied from its picture (a title is always drawn afresh); just short of it,
    // drawn afresh.
    using Piece = std::function<void(double rest, QPainter&)>;
    const auto effectPiece = [&](StepEffect::Kind kind) -> Piece {
        const StepEffect e = effect(kind, 0.3, 0.4, QStringLiteral("Fast checkout"));
        // The effect is captured by value because `e` ends with this call, while the scene lives
        // until the end of the test.
        return [&s, e](double rest, QPainter& painter) { s.drawEffect(e, rest, painter); };
    };
    const std::vector<std::pair<const char*, Piece>> pieces{
        {"caption", [&](double rest, QPainter& painter) { s.drawCaption(text, rest, painter); }},
        {"badge", effectPiece(StepEffect::Kind::badge)},
        {"title", effectPiece(StepEffect::Kind::title)},
        {"arrow", effectPiece(StepEffect::Kind::arrow)},
        {"outline", effectPiece(StepEffect::Kind::outline)},
    };
    QImage backdrop = canvasImage(w, h);
    {
        QPainter painter(&backdrop);
        s.drawUnderlay(painter);
    }
    for (const auto& [name, piece] : pieces) {
        // Takes the image by value: painting detaches the copy, so `under` stays unpainted for the
        // next drawing and for the comparison.
        const auto with = [&](QImage image, double rest) {
            QPainter painter(&image);
            piece(rest, painter);
            return image;
        };
        for (const QImage& under : {canvasImage(w, h), backdrop}) {
            const QImage copied = with(under, 1);
            // nextafter() gives the largest double below 1. The opacity looks the same, but it is
            // no longer exactly 1, so the piece takes the other route through the code.
            EXPECT_LE(testing::maxDifference(copied, with(under, std::nextafter(1.0, 0.0))), 2) << name;
            // Two empty drawings would agree as well, so the piece must also change more than
            // 0.001 of the canvas, about 920 of its 921,600 pixels.
            EXPECT_GT(testing::differingShare(copied, under, 10), 0.001) << name;
        }
        // Painted in two bands, each through a painter moved by whole pixels, it is the same picture.
        QImage banded = backdrop;
        for (const int top : {0, h / 2}) {
            // Wraps the rows of `banded` without copying them, so painting a band fills the full
            // picture. bits() detaches `banded` from `backdrop` first, and the lower band takes
            // whatever rows remain, even for an odd height.
            QImage band(banded.bits() + top * banded.bytesPerLine(), w, top ? h - top : h / 2, banded.bytesPerLine(),
                banded.format());
            QPainter painter(&band);
            // Pieces paint in canvas coordinates; the shift puts canvas row `top` on the band's
            // first row. As it is a whole number of pixels, the result has to be equal and not
            // just close.
            painter.translate(0, -top);
            piece(1, painter);
        }
        EXPECT_EQ(banded, with(backdrop, 1)) << name;
    }
}

TEST(SceneDrawingTest, EffectsAndSignatureMark)
{
    const StepEffect badge = effect(StepEffect::Kind::badge, 0.25, 0.25, QStringLiteral("Fast"));
    // At 0.75 and 0.5 of 1280 × 720 the light's centre is (960, 360), the pixel checked below as
    // fully transparent.
    const StepEffect spot = effect(StepEffect::Kind::spotlight, 0.75, 0.5);
    const VudovaScene s = scene(script(AspectRatio::landscape, {step(4, {}, {spot, badge})}), {}, {1280, 720}, true);
    const QImage image = drawn(s, 2, nullptr, false);
    const QRectF pill = s.effectFrame(badge, 1);
    // The badge stands outside the light yet keeps its pure colour, so it is painted over the
    // dimming and not under it.
    EXPECT_TRUE(pixelNear(image, int(pill.left() + 6), int(pill.center().y()), QColor(0x79, 0xE4, 0xBA), 2));
    // Everything outside the spotlight is dimmed, the inside is clear.
    EXPECT_TRUE(pixelNear(image, 1270, 20, QColor(8, 13, 19, 143), 2));
    EXPECT_TRUE(pixelNear(image, 960, 360, Qt::transparent, 0));
    // The signature badge at the bottom right, at alpha 0.72 over the dimmed canvas.
    EXPECT_TRUE(pixelNear(image, 1151, 690, QColor(14, 17, 26, 224), 2));
    // Ten pixels further left the signature has ended and only the dimming is left, alpha 143 or
    // 0.56. Inside it the two add up to 0.72 + 0.28 × 0.56 = 0.877, the 224 expected above.
    EXPECT_TRUE(pixelNear(image, 1151 - 10, 690, QColor(8, 13, 19, 143), 2));
}

// A two-scene film whose second scene opens with `transition`.
VudovaScene filmScene(ShotPlan::Transition transition, double intensity, bool useBackdrop = false)
{
    DemoScript s = script(AspectRatio::landscape, {step(2), step(2)});
    ShotPlan shot;
    shot.observation = QStringLiteral("The cart");
    DirectedCut direction;
    // Shots are keyed by step id, which step() leaves at the default of DemoStep. The two ids have
    // to differ, or the second shot would replace the first.
    direction.shots[s.steps[0].id] = shot;
    shot.index = 2;
    shot.transition = transition;
    direction.shots[s.steps[1].id] = shot;
    direction.hero = s.steps[1].id;
    FilmStyle style;
    style.intensity = intensity;
    style.useBackdrop = useBackdrop;
    style.filmTemplate = FilmTemplate::pulse;
    style.direction = direction;
    VudovaSettings settings;
    settings.film = style;
    settings.showCursor = false;
    // The take is needed for a film to exist at all. With no pointer, captions, effects or
    // signature, the transition is what the overlay is left to draw; the cut falls at 2 s.
    return VudovaScene(s, settings, testing::take({1440, 810}), {}, {640, 360}, false, {});
}

TEST(SceneDrawingTest, FilmDipsToDarkAcrossADirectedCut)
{
    const VudovaScene s = filmScene(ShotPlan::Transition::dip, 0.5);
    ASSERT_TRUE(s.film());
    // Without `useBackdrop` the script's own preset stays in force, whatever the template.
    EXPECT_EQ(s.backdrop(), BackdropPreset::obsidianDark);
    // At the cut the canvas is fully dipped, at the film's intensity.
    EXPECT_TRUE(pixelNear(drawn(s, 2, nullptr, false), 5, 5, QColor(8, 10, 15, 128), 2));
    EXPECT_TRUE(pixelNear(drawn(s, 2.3, nullptr, false), 5, 5, Qt::transparent, 0));
    // The dip's alpha follows the intensity: 0.5 × 255 gives 128 at the cut, and intensity 0
    // leaves the canvas untouched at that same moment.
    EXPECT_TRUE(pixelNear(drawn(filmScene(ShotPlan::Transition::dip, 0), 2, nullptr, false), 5, 5, Qt::transparent, 0));
}

TEST(SceneDrawingTest, FilmWipeSweepsABandFromRightToLeft)
{
    const VudovaScene s = filmScene(ShotPlan::Transition::wipe, 1);
    // Looks at the middle row of the 640 × 360 canvas, where any alpha above 0 can only come from
    // the band.
    const auto banded = [&](double t, int x) { return qAlpha(drawn(s, t, nullptr, false).pixel(x, 180)) > 0; };
    // 0.1 s before the cut the band has entered on the right; at the cut it covers the middle.
    EXPECT_TRUE(banded(1.9, 630));
    // The left edge is still free at a time when the right one is covered, which gives the
    // direction; at 1.7 s the band has not entered yet.
    EXPECT_FALSE(banded(1.9, 10));
    EXPECT_TRUE(banded(2, 320));
    EXPECT_FALSE(banded(1.7, 630));
    EXPECT_TRUE(pixelNear(drawn(s, 2, nullptr, false), 320, 180, QColor(43, 80, 232), 1));
}

TEST(SceneDrawingTest, FilmWithItsOwnBackdropPaintsTheTemplates)
{
    // With `useBackdrop` the template's cobalt replaces the dark preset that the script asks for.
    EXPECT_EQ(filmScene(ShotPlan::Transition::cut, 1, true).backdrop(), BackdropPreset::cobalt);
    // Without a take there is no film at all.
    DemoScript s = script(AspectRatio::landscape, {step(2)});
    VudovaSettings settings;
    settings.film = FilmStyle{};
    EXPECT_FALSE(scene(s, settings).film());
}

TEST(SceneDrawingTest, FilmPlacesThePointerOnItsLivePanel)
{
    DemoScript s = script(AspectRatio::landscape, {step(3), step(3), step(3)});
    FilmStyle style;
    style.filmTemplate = FilmTemplate::orbit;
    style.titles = false;
    VudovaSettings settings;
    settings.film = style;
    // Both samples hold the same place over the film's 9 s, so the pointer rests at the page's
    // centre, and its expected position depends only on the camera and the panel.
    const std::vector<InteractionEvent> events{
        {0, {720, 405}, false, std::nullopt}, {9, {720, 405}, false, std::nullopt}};
    const VudovaScene film(s, settings, testing::take({1440, 810}, events), {}, {1280, 720}, false, {});
    // Has to stop the test on failure, since film() is dereferenced below.
    ASSERT_TRUE(film.film());
    const double t = 4;
    const FilmFrame frame(film, *film.film(), t);
    const CameraState state = film.camera().state(t);
    // The camera maps the page's centre, (0.5, 0.5), to a canvas point. project() takes points
    // relative to the card's corner, so that corner is subtracted before the panel's perspective
    // is applied.
    const QPointF tip = frame.project(state.map({0.5, 0.5}, film.contentRect()) - film.windowRect().topLeft());
    // The pointer grows as its panel comes nearer, within 0.65 to 1.5, and with the square root of
    // the camera's scale. The sample is taken at (2, 10) times this size from the tip, so that it
    // stays on the ink.
    const double depth = std::clamp(frame.focal / frame.surfaces.back().world(frame.subject).z, 0.65, 1.5);
    const double k = depth * 1.25 * std::sqrt(state.scale);
    const QImage image = drawn(film, t, nullptr, false);
    const QColor ink = image.pixelColor(int(tip.x() + 2 * k), int(tip.y() + 10 * k));
    // pixelColor() undoes the premultiplication, so the ink's red can be checked even when the
    // pointer is partly transparent; its alpha then gives the opacity.
    EXPECT_NEAR(ink.red(), 11, 3);
    EXPECT_NEAR(ink.alphaF(), frame.pointerOpacity, 0.02);
    // With a film there is no card outline: nothing but the pointer is drawn.
    EXPECT_TRUE(
        pixelNear(image, int(film.windowRect().left()), int(film.windowRect().center().y()), Qt::transparent, 0));
}

// A scene of 10 s in which much happens at once: 600 samples at 60 a second with a press at every
// ninetieth, a zoom that follows the cursor, captions, three kinds of effect and the signature.
VudovaScene busyScene(QSizeF canvas)
{
    std::vector<InteractionEvent> events;
    for (int i = 0; i < 600; ++i)
        events.push_back({i / 60.0, {200 + i * 1.7, 300 + 150 * std::sin(i / 40.0)}, i % 90 == 45, std::nullopt});
    ZoomRegion zoom;
    zoom.start = 1;
    zoom.end = 6;
    zoom.focus = {0.6, 0.4};
    VudovaSettings settings;
    settings.followCursor = true;
    const DemoScript s = script(AspectRatio::landscape,
        {step(3, QStringLiteral("Open the cart"), {effect(StepEffect::Kind::badge, 0.8, 0.2, QStringLiteral("New"))}),
            step(4, QStringLiteral("Pay in one click"), {effect(StepEffect::Kind::outline, 0.5, 0.6)}),
            step(3, QStringLiteral("Done"), {effect(StepEffect::Kind::arrow, 0.4, 0.5)})});
    return VudovaScene(s, settings, testing::take({1440, 810}, events), {zoom}, canvas, true, {});
}

QImage frameAt(const VudovaScene& s, const QImage& underlay, const QImage& page, double t)
{
    // The deep copy gives each call pixels of its own, so one underlay can serve all frames and
    // several threads at a time.
    QImage image = underlay.copy();
    QPainter painter(&image);
    s.drawContent(page, t, painter);
    s.drawOverlay(t, painter);
    return image;
}

TEST(SceneDrawingTest, FramesDrawnOnManyThreadsMatchSerialDrawing)
{
    const VudovaScene s = busyScene({640, 360});
    QImage underlay = canvasImage(640, 360);
    {
        QPainter painter(&underlay);
        s.drawUnderlay(painter);
    }
    const QImage page = quarters();
    constexpr int frames = 48;
    std::vector<QImage> serial;
    // The frames are 0.2 s apart and run to 9.4 s, across all three steps and the whole zoom.
    for (int i = 0; i < frames; ++i)
        serial.push_back(frameAt(s, underlay, page, i * 0.2));

    // Sized before the threads start, so the vector never moves its elements while they write to
    // them.
    std::vector<QImage> parallel(frames);
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w)
        workers.emplace_back([&, w] {
            // Worker w takes frames w, w + 6, w + 12 and so on, 8 each. No two workers share an
            // element, so no lock is needed. `w` is captured by value because the loop goes on
            // changing it.
            for (int i = w; i < frames; i += 6)
                parallel[size_t(i)] = frameAt(s, underlay, page, i * 0.2);
        });
    // Every thread must be joined before its results are read, and before the vector of threads is
    // destroyed.
    for (std::thread& worker : workers)
        worker.join();
    for (int i = 0; i < frames; ++i)
        EXPECT_EQ(parallel[size_t(i)], serial[size_t(i)]) << "frame " << i;
}

// Opaque noise, so that any change the overlay makes shows.
QImage noiseCanvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A fixed seed gives the same picture in every run, so a failure can be repeated.
    unsigned state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1103515245u + 12345u;
            // The lowest bits of such a generator repeat after a few steps, so they are shifted
            // out. The upper 24 become the colour under a full alpha, which keeps each pixel valid
            // as a premultiplied one.
            row[x] = 0xff000000u | (state >> 8);
        }
    }
    return image;
}

// The bounds of the pixels in which two pictures of one size differ.
QRect differingBounds(const QImage& a, const QImage& b)
{
    // Starts as a null rectangle, which a union ignores, so the first differing pixel sets the
    // bounds. Equal pictures return it still empty.
    QRect bounds;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (left[x] != right[x])
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds;
}

TEST(SceneDrawingTest, TheOverlaysChangeHoldsEveryPixelInWhichTwoTimesDiffer)
{
    std::vector<InteractionEvent> events;
    // 480 samples cover 8 s, as long as the steps together, and the pointer wanders over much of
    // the page with a press at every seventieth sample.
    for (int i = 0; i < 480; ++i)
        events.push_back({i / 60.0, {300 + i * 1.9, 320 + 180 * std::sin(i / 35.0)}, i % 70 == 35, std::nullopt});
    const auto at
        = [](StepEffect::Kind kind, double x, double y) { return effect(kind, x, y, QStringLiteral("Checkout")); };
    // Short steps, so that captions and effects come and go often.
    const DemoScript steps = script(AspectRatio::landscape,
        {step(1.5, QStringLiteral("Open the cart"), {at(StepEffect::Kind::badge, 0.8, 0.2)}),
            step(1.5, QStringLiteral("Pick a plan"), {at(StepEffect::Kind::title, 0.3, 0.3)}),
            step(1.5, QStringLiteral("Pay in one click"), {at(StepEffect::Kind::outline, 0.5, 0.6)}),
            step(1.5, std::nullopt, {at(StepEffect::Kind::arrow, 0.4, 0.5)}),
            step(2, QStringLiteral("Done"), {at(StepEffect::Kind::spotlight, 0.6, 0.5)})});
    const VudovaScene s = scene(steps, {}, {1280, 720}, true, testing::take({1440, 810}, events));
    const QImage under = noiseCanvas({1280, 720});
    const auto overlay = [&](double t) {
        QImage image = under.copy();
        QPainter painter(&image);
        s.drawOverlay(t, painter);
        return image;
    };
    for (double t = 0; t < 8; t += 0.05) {
        // One frame later, as in steady playback, and 0.4 s later, enough for a caption or an
        // effect to appear or vanish in between. Near the end the later time also runs past the
        // last step.
        for (const double later : {t + 1 / 60.0, t + 0.4}) {
            const QRect change = s.overlayChange(t, later);
            const QRect differing = differingBounds(overlay(t), overlay(later));
            // QRect::contains() is false for a null rectangle, so two equal pictures need the
            // second condition. The bounds may be larger than needed, but never too small.
            EXPECT_TRUE(change.contains(differing) || differing.isEmpty())
                << t << " to " << later << ": differs in " << differing.x() << "," << differing.y() << " "
                << differing.width() << "x" << differing.height();
        }
    }
    EXPECT_TRUE(s.overlayChange(2.5, 2.5).isEmpty());
    // While captions and effects rest, only the moving pointer changes.
    const QRect pointer = s.overlayChange(5.0, 5.0 + 1 / 60.0);
    EXPECT_FALSE(pointer.isEmpty());
    // Returning the whole canvas every time would satisfy the loop above, so the size is limited
    // too: a fiftieth is 18,432 pixels, a square of about 135. At 5 s the arrow has stood for 0.5
    // s, and this step has no caption.
    EXPECT_LT(pointer.width() * pointer.height(), 1280 * 720 / 50);
}

TEST(SceneDrawingTest, TheCameraFramesThePageAlikeOnlyWhileItRests)
{
    const VudovaScene s = busyScene({640, 360});
    // The zoom runs from 1 s to 6 s.
    EXPECT_TRUE(s.framesPageAlike(0.1, 0.2));
    // Just after the zoom's start the camera is moving, so even 0.05 s apart the page is framed
    // differently.
    EXPECT_FALSE(s.framesPageAlike(1.2, 1.25));
    // The camera follows the cursor here and may move within the zoom, so only one and the same
    // time is asked about.
    EXPECT_TRUE(s.framesPageAlike(3, 3));
}

} // namespace
} // namespace kestrava
