/*
 * Checks the geometry and the timed cues that a scene works out from its script, settings, take
 * and canvas, without drawing anything. Lengths are given in points and multiplied by unit(),
 * which is 1 on a 1280 × 720 canvas and 1.5 on 1920 × 1080. The card is fitted into the canvas
 * first, and captions are then placed in relation to it.
 */
#include "render/Painting.h"
#include "render/VudovaScene.h"

#include "SceneFixtures.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

using testing::effect;
using testing::scene;
using testing::script;
using testing::step;

TEST(SceneLayoutTest, LandscapeCardIsFittedToTheHeightAndRoundedOutwards)
{
    const VudovaScene s = scene(script());
    EXPECT_EQ(s.unit(), 1);
    EXPECT_EQ(s.viewport(), QSizeF(1440, 810));
    // Width-fitted it would be 680 tall; 592 remain, so W = 560 / 0.5625.
    EXPECT_EQ(s.windowRect(), QRectF(142, 64, 996, 592));
    // The exact card is 995.56 wide and runs from 142.2 to 1137.8; rounding both edges outwards
    // gives 142 to 1138. The bar takes the top 32, so the content starts at 96.
    EXPECT_EQ(s.contentRect(), QRectF(142, 96, 996, 560));
}

TEST(SceneLayoutTest, WithoutAFrameTheContentIsTheWholeCard)
{
    VudovaSettings settings;
    settings.frame = BrowserFrame::none;
    const VudovaScene s = scene(script(), settings, {1920, 1080});
    EXPECT_EQ(s.barHeight(), 0);
    EXPECT_EQ(s.contentRect(), s.windowRect());
    settings.frame = BrowserFrame::dark;
    // The bar is 32 points tall, and 32 × 1.5 = 48.
    EXPECT_EQ(scene(script(), settings, {1920, 1080}).barHeight(), 48);
}

TEST(SceneLayoutTest, PortraitCanvasWithALandscapeTake)
{
    VudovaSettings fit;
    fit.sizing = FrameSizing::fit;
    const Recording take = testing::take({1440, 810});
    // Fitted to the width: 888 wide, 48 + 888 × 0.5625 tall, centred vertically.
    const VudovaScene wide = scene(script(AspectRatio::portrait), fit, {1080, 1920}, false, take);
    // The exact height is 48 + 499.5 = 547.5, centred from 686.25 to 1233.75. Rounded outwards
    // this becomes 686 to 1234, so 548.
    EXPECT_EQ(wide.windowRect(), QRectF(96, 686, 888, 548));

    // Following a portrait output crops the take to a tall window that fits the height instead.
    const VudovaScene tall = scene(script(AspectRatio::portrait), {}, {1080, 1100}, false, take);
    const QSizeF aperture = tall.camera().aperture();
    // The aperture is the share of the take that stays visible: 0.5625 / 1.778 = 0.316 of its
    // width, at full height.
    EXPECT_NEAR(aperture.width(), (450.0 / 800) / (1440.0 / 810), 1e-12);
    // Height over width of the cropped window, 810 / 455.6 = 1.78. The 860 left between padding
    // and bar then give a width of about 484, with a tolerance of 1 for the rounding outwards.
    const double k = 810 / (1440 * aperture.width());
    const double width = (1100 - 192 - 48) / k;
    EXPECT_EQ(tall.windowRect().top(), 96);
    EXPECT_EQ(tall.windowRect().height(), 1100 - 192);
    EXPECT_NEAR(tall.windowRect().center().x(), 540, 1);
    EXPECT_NEAR(tall.windowRect().width(), width, 1);
}

TEST(SceneLayoutTest, AddressLabelNamesTheSource)
{
    struct Case {
        QString url;
        std::optional<QString> capture;
        QString label;
    };
    // The label is the host alone, in its ASCII form. An address without a host falls back to a
    // general word, and the title of a captured window wins over the address.
    const Case cases[] = {
        {QStringLiteral("https://shop.example.com/cart?x=1"), {}, QStringLiteral("shop.example.com")},
        {QStringLiteral("http://bücher.de/"), {}, QStringLiteral("xn--bcher-kva.de")},
        {QStringLiteral("https:"), {}, QStringLiteral("Website")},
        {QStringLiteral("vudova://sample/index.html"), {}, QStringLiteral("Velmora")},
        {QStringLiteral("https://shop.example.com/"), QStringLiteral("Notes — Draft"), QStringLiteral("Notes — Draft")},
    };
    for (const Case& c : cases) {
        DemoScript s = script();
        s.url = QUrl(c.url);
        if (c.capture)
            s.capture = CaptureSource{CaptureSource::Kind::window, *c.capture, std::nullopt};
        EXPECT_EQ(scene(s).urlLabel(), c.label) << c.url.toStdString();
    }
}

TEST(SceneLayoutTest, RepeatedCaptionsOnConsecutiveScenesReadAsOne)
{
    const QString a = QStringLiteral("Add to cart");
    const DemoScript s = script(AspectRatio::landscape,
        {step(2, a), step(1.5, a), step(1, QString()), step(2, a), step(1, QStringLiteral("Pay")), step(1)});
    // The steps start at 0, 2, 3.5, 4.5, 6.5 and 7.5. The first two share a text and join into 0
    // to 3.5. The empty caption makes no cue but breaks the run, so the same text starts afresh at
    // 4.5.
    EXPECT_EQ(scene(s).captions(), (std::vector<CaptionCue>{{0, 3.5, a}, {4.5, 6.5, a}, {6.5, 7.5, QStringLiteral("Pay")}}));

    VudovaSettings off;
    off.captionsEnabled = false;
    EXPECT_TRUE(scene(s, off).captions().empty());
}

TEST(SceneLayoutTest, EffectsArePlacedByFractionsOfTheirStep)
{
    StepEffect late = effect(StepEffect::Kind::badge, 0.5, 0.5);
    late.start = 0.5;
    late.end = 0.75;
    const DemoScript s = script(AspectRatio::landscape, {step(2), step(4, {}, {late})});
    const VudovaScene built = scene(s);
    const auto& cues = built.effects();
    ASSERT_EQ(cues.size(), 1u);
    // The second step starts at 2 and lasts 4, so the fractions 0.5 and 0.75 become 2 + 2 = 4 and
    // 2 + 3 = 5.
    EXPECT_EQ(cues[0].start, 4);
    EXPECT_EQ(cues[0].end, 5);
}

TEST(SceneLayoutTest, PointerSamplesComeFromTheTakeOrTheLivePage)
{
    const std::vector<InteractionEvent> live{{0, {5, 5}, false, std::nullopt}};
    const std::vector<InteractionEvent> recorded{{0, {9, 9}, true, std::nullopt}, {1, {9, 9}, false, std::nullopt}};
    EXPECT_EQ(scene(script(), {}, {1280, 720}, false, {}, live).cursor().events(), live);
    // With both given, the take's samples win and the live ones are ignored.
    EXPECT_EQ(scene(script(), {}, {1280, 720}, false, testing::take({800, 600}, recorded), live).cursor().events(), recorded);

    VudovaSettings hidden;
    hidden.showCursor = false;
    // A hidden cursor drops the samples altogether, not just their drawing.
    EXPECT_TRUE(scene(script(), hidden, {1280, 720}, false, {}, live).cursor().empty());
}

TEST(SceneLayoutTest, CameraKeepsOnlyTheApertureWhenZoomIsOff)
{
    ZoomRegion region;
    region.start = 1;
    region.end = 2;
    VudovaSettings settings;
    EXPECT_FALSE(scene(script(), settings, {1280, 720}, false, {}, {}, {region}).camera().keys().empty());
    settings.zoomEnabled = false;
    // The same region is passed again, so the missing keys come from the setting. With no take to
    // crop, even a square output shows the whole page.
    const VudovaScene flat = scene(script(AspectRatio::square), settings, {1280, 720}, false, {}, {}, {region});
    EXPECT_TRUE(flat.camera().keys().empty());
    EXPECT_EQ(flat.camera().aperture(), QSizeF(1, 1));
}

TEST(SceneLayoutTest, CaptionSitsBelowTheCardOrOnItsBottomEdge)
{
    const VudovaScene roomy = scene(script());
    const QRectF below = roomy.captionRect(200, 1, 1);
    // 64 points under the card; a 43-point box is centred in them.
    EXPECT_EQ(below, QRectF(640 - 116, 656 + 10.5, 232, 43));
    // At opacity 0 the box sits 4 lower than at rest, so it rises as it fades in.
    EXPECT_EQ(roomy.captionRect(200, 0, 1).top(), below.top() + 4);

    // A narrow portrait card has no room beside the signature mark, so the caption moves onto it.
    const VudovaScene narrow = scene(script(AspectRatio::portrait), {}, {1280, 720}, true);
    // Checks the test's own premise: with the signature on, 264 of the card's width are not
    // available, and what is left is less than the 232 that the box needs.
    ASSERT_LT(narrow.windowRect().width() - 264, 232);
    const QRectF onCard = narrow.captionRect(200, 1, 1);
    // The card ends at 656, so the smaller value is 636, that is 20 above its bottom edge.
    EXPECT_EQ(onCard.bottom(), std::min(720 - 54.0, narrow.windowRect().bottom() - 20));
    EXPECT_EQ(onCard.width(), std::min(232.0, narrow.windowRect().width() - 48));
    // Without the signature the same narrow card keeps its caption below, which shows that the
    // mark causes the move.
    EXPECT_EQ(scene(script(AspectRatio::portrait)).captionRect(200, 1, 1).top(), 656 + 10.5);
}

TEST(SceneLayoutTest, CaptionLinesAreNormalisedAndCappedAtThree)
{
    const VudovaScene s = scene(script());
    EXPECT_EQ(s.captionLines(QStringLiteral("  Add \n to   cart ")), std::vector<QString>{QStringLiteral("Add to cart")});
    // Text of nothing but white space gives no lines at all, not one empty line.
    EXPECT_TRUE(s.captionLines(QStringLiteral(" \n ")).empty());
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    const auto lines = s.captionLines(longText);
    ASSERT_EQ(lines.size(), 3u);
    // Line width: min(860u, card width − 80u).
    const QFont font = paint::uiFont(22, true);
    EXPECT_LE(paint::TextLine(lines[0], font).width(), 996 - 80);
    // The third line takes all the text that is left, so here it is wider than the limit. It is
    // shortened only when it is drawn.
    EXPECT_GT(paint::TextLine(lines[2], font).width(), 996 - 80);
}

TEST(SceneLayoutTest, EffectFramesScaleWithTheUnitAndStayInsideTheCanvas)
{
    const VudovaScene hd = scene(script(), {}, {1920, 1080});
    // Placed on the canvas's bottom left corner, the badge would hang over both edges; it is
    // pushed back to 8 points, 12 pixels, from each.
    const StepEffect badge = effect(StepEffect::Kind::badge, 0, 1);
    const QRectF r = hd.effectFrame(badge, 1);
    EXPECT_EQ(r.height(), 58.5);
    EXPECT_EQ(r.left(), 8 * 1.5);
    EXPECT_EQ(r.bottom(), 1080 - 8 * 1.5);
    // Entering, a text effect sits 8g lower.
    const StepEffect title = effect(StepEffect::Kind::title, 0.5, 0.5);
    EXPECT_EQ(hd.effectFrame(title, 0).top() - hd.effectFrame(title, 1).top(), 12);
    EXPECT_EQ(hd.effectFrame(title, 1).height(), 87);

    const VudovaScene s = scene(script());
    const StepEffect spot = effect(StepEffect::Kind::spotlight, 0.5, 0.5);
    // The light starts 4 % wider and closes in on its final 178.
    EXPECT_NEAR(s.effectFrame(spot, 0).width() / s.effectFrame(spot, 1).width(), 1.04, 1e-12);
    EXPECT_EQ(s.effectFrame(spot, 1), QRectF(640 - 89, 360 - 89, 178, 178));
    // The arrow's box ends at the given point with its bottom right corner, while the light and
    // the outline are centred on theirs.
    EXPECT_EQ(s.effectFrame(effect(StepEffect::Kind::arrow, 0.5, 0.5), 1), QRectF(640 - 56, 360 - 56, 56, 56));
    EXPECT_EQ(s.effectFrame(effect(StepEffect::Kind::outline, 0.5, 0.5), 1), QRectF(640 - 102, 320, 204, 80));
}

} // namespace
} // namespace kestrava
