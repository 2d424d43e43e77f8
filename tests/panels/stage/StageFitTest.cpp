/*
 * Pins down the arithmetic that places the canvas in its column and the page inside the canvas,
 * using literal sizes and no window. Canvas cases turn a free area and a shape into a rectangle.
 * Camera cases send one camera state through PageFit and through the camera's own image rectangle,
 * and check that both agree on the visible window. Several expected values hang on how halves are
 * rounded.
 */
#include "panels/stage/StageFit.h"

#include "panels/stage/PageFit.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

struct CanvasCase {
    QSizeF area;
    AspectRatio aspect;
    QRectF canvas;
};

class CanvasFitting : public testing::TestWithParam<CanvasCase> { };

TEST_P(CanvasFitting, FillsTheAreaInWholePointsCentred)
{
    const CanvasCase& c = GetParam();
    EXPECT_EQ(StageFit::canvas(c.area, StageFit::baseSize(c.aspect)), c.canvas);
}

// In 1000 × 400 the height limits a landscape canvas: 400 × 16 / 9 is 711 in whole points, and the
// left edge (1000 - 711) / 2 = 144.5 rounds up to 145. In 640 × 1000 the width is the limit. An
// area without width gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(Shapes, CanvasFitting,
    testing::Values(CanvasCase{{1000, 400}, AspectRatio::landscape, {145, 0, 711, 400}},
        CanvasCase{{1000, 400}, AspectRatio::portrait, {388, 0, 225, 400}},
        CanvasCase{{1000, 400}, AspectRatio::square, {300, 0, 400, 400}},
        CanvasCase{{640, 1000}, AspectRatio::landscape, {0, 320, 640, 360}},
        CanvasCase{{0, 400}, AspectRatio::landscape, {}}));

TEST(StageFit, FocusModeChangesThePaddings)
{
    EXPECT_EQ(StageFit::padding(false), QMarginsF(14, 0, 14, 16));
    EXPECT_EQ(StageFit::padding(true), QMarginsF(14, 10, 14, 10));
}

TEST(StageFit, TheRecordedPageShapesTheCanvasOnlyWhileAMismatchedRecordingIsFramed)
{
    const QSizeF page(1440, 810);
    // The page size counts when both flags are set and a page is given; otherwise the portrait
    // base stands.
    EXPECT_EQ(StageFit::baseSize(AspectRatio::portrait, true, true, page), page);
    EXPECT_EQ(StageFit::baseSize(AspectRatio::portrait, false, true, page), QSizeF(1080, 1920));
    EXPECT_EQ(StageFit::baseSize(AspectRatio::portrait, true, false, page), QSizeF(1080, 1920));
    EXPECT_EQ(StageFit::baseSize(AspectRatio::portrait, true, true, std::nullopt), QSizeF(1080, 1920));
}

TEST(StageFit, AMovingCanvasTakesItsSizeAndCentreAlongTogetherInWholePoints)
{
    const QRectF from(145, 0, 711, 400);
    const QRectF to(20, 30, 400, 225);
    EXPECT_EQ(StageFit::between(from, to, 0), from);
    EXPECT_EQ(StageFit::between(from, to, 1), to);
    // Size and centre are blended separately: the size rounds to whole points, while the centre
    // stays halfway at (360.25, 171.25), so the corner may fall between points.
    const QRectF half = StageFit::between(from, to, 0.5);
    EXPECT_EQ(half.size(), QSizeF(556, 313)) << "555.5 and 312.5 rounded";
    EXPECT_EQ(half.center(), QPointF((500.5 + 220) / 2, (200 + 142.5) / 2));
}

TEST(StageFit, ContentCornersAreSquareOnlyUnderABrowserBar)
{
    const QSizeF canvas(1280, 720);
    EXPECT_DOUBLE_EQ(StageFit::cornerRadius(12, canvas), 12);
    EXPECT_DOUBLE_EQ(StageFit::topCornerRadius(BrowserFrame::none, 12, canvas), 12);
    EXPECT_DOUBLE_EQ(StageFit::topCornerRadius(BrowserFrame::light, 12, canvas), 0);
    EXPECT_DOUBLE_EQ(StageFit::topCornerRadius(BrowserFrame::dark, 12, canvas), 0);
    // The radius scales with the canvas height against 720, so 16 becomes about 8.89 here.
    EXPECT_DOUBLE_EQ(StageFit::cornerRadius(16, {711, 400}), 16 * 400.0 / 720);
}

CameraState camera(double scale, QPointF focus)
{
    CameraState state;
    state.scale = scale;
    state.focus = focus;
    return state;
}

struct FramingCase {
    CameraState camera;
    QRectF bounds; // of a 700 × 394 area
    QRectF image; // where the whole recorded frame goes
};

class CameraFraming : public testing::TestWithParam<FramingCase> { };

TEST_P(CameraFraming, BoundsAndMovieFrameFollowTheCameraWindow)
{
    const FramingCase& c = GetParam();
    const QSizeF area(700, 394);
    EXPECT_EQ(PageFit::bounds(area, c.camera), c.bounds);
    EXPECT_EQ(c.camera.imageRect(QRectF(QPointF(), area)), c.image);

    // The page, laid out at 1440 CSS pixels, shows the same window of itself over the whole area.
    const QSizeF page(1440, 810);
    // A page point p lands at p × scale + shift. With scale 2 and focus 0.9 the window starts at
    // page x 720: 720 × 1400 / 1440 = 700, and a shift of -700 brings it to 0.
    const PageFit fit = PageFit::make(area, page, c.camera);
    const QRectF window = c.camera.window();
    EXPECT_NEAR(window.x() * page.width() * fit.scale.width() + fit.shift.x(), 0, 1e-9);
    EXPECT_NEAR(window.y() * page.height() * fit.scale.height() + fit.shift.y(), 0, 1e-9);
    EXPECT_NEAR(window.right() * page.width() * fit.scale.width() + fit.shift.x(), area.width(), 1e-9);
    EXPECT_NEAR(window.bottom() * page.height() * fit.scale.height() + fit.shift.y(), area.height(), 1e-9);
}

// Focus 0.9 at scale 2 would start the window at 0.65, too far right for a window half the page
// wide, so it is held at 0.5, which is 350 of 700 points.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraFraming,
    testing::Values(FramingCase{camera(2, {0.9, 0.5}), {350, 98.5, 350, 197}, {-700, -197, 1400, 788}},
        // A scale below 1 never zooms out.
        FramingCase{camera(0.8, {0.2, 0.7}), {0, 0, 700, 394}, {0, 0, 700, 394}},
        // The corner stays inside the page.
        FramingCase{camera(4, {0, 0}), {0, 0, 175, 98.5}, {0, 0, 2800, 1576}}));

TEST(PageFit, TheFitAloneShowsTheWholePageAtTheAreasWidth)
{
    const PageFit fit = PageFit::make({711, 400}, PageFit::pageSize(1440, {711, 400}), {});
    // The height 1440 × 400 / 711 = 810.1 rounds to 810, so the two axes need slightly different
    // scales to fill the area.
    EXPECT_EQ(PageFit::pageSize(1440, {711, 400}), QSizeF(1440, 810));
    EXPECT_DOUBLE_EQ(fit.scale.width(), 711.0 / 1440);
    EXPECT_DOUBLE_EQ(fit.scale.height(), 400.0 / 810);
    EXPECT_EQ(fit.shift, QPointF(0, 0));
}

TEST(PageFit, PixelScaleRisesWithTheMagnificationInHalves)
{
    const QSizeF page(1440, 810);
    EXPECT_DOUBLE_EQ(PageFit::make({711, 400}, page, camera(1, {0.5, 0.5})).pixelScale, 1);
    EXPECT_DOUBLE_EQ(PageFit::make({711, 400}, page, camera(2, {0.5, 0.5})).pixelScale, 1);
    // The page is magnified 711 / 1440 × 2.5 = 1.23 times, which goes up to the next half. Lower
    // magnifications stop at 1, high ones at the maximum.
    EXPECT_DOUBLE_EQ(PageFit::make({711, 400}, page, camera(2.5, {0.5, 0.5})).pixelScale, 1.5);
    EXPECT_DOUBLE_EQ(PageFit::make({1440, 810}, page, camera(2, {0.5, 0.5})).pixelScale, 2);
    EXPECT_DOUBLE_EQ(PageFit::make({1440, 810}, page, camera(8, {0.5, 0.5})).pixelScale, PageFit::maximumPixelScale);
}

TEST(PageFit, PageWidthsByShape)
{
    EXPECT_EQ(PageFit::pageWidth(AspectRatio::landscape), 1440);
    EXPECT_EQ(PageFit::pageWidth(AspectRatio::portrait), 450);
    EXPECT_EQ(PageFit::pageWidth(AspectRatio::square), 1080);
}

} // namespace
