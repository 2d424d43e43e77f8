/*
 * Checks where a film's camera places its panels at a given time and how the renderer turns that
 * into pixels. A helper builds scene and timeline from one script and one event list, and frames
 * are then taken by time. Frame tests read surfaces, crops, subject and uniforms directly;
 * renderer tests compare pictures, among them one drawn by a CPU kernel from the packed uniforms.
 * In the surface lists checked here, extra plates come before the live panel and a raised panel
 * comes after it.
 */
#include "render/FilmFrame.h"

#include "Pixels.h"
#include "SceneFixtures.h"
#include "model/ExportError.h"
#include "render/Backdrop.h"
#include "render/FilmKernel.h"
#include "render/FilmRenderer.h"
#include "render/FilmTimeline.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

using namespace kestrava;
namespace fixture = kestrava::testing;

namespace {

InteractionEvent pointer(double at, QPointF point, bool clicked = false, std::optional<QRectF> target = {})
{
    InteractionEvent event;
    event.timestamp = at;
    event.cursorPoint = point;
    event.clicked = clicked;
    event.targetRect = target;
    return event;
}

// Members are initialised in declaration order, and the scene is built from the script, so the
// script must stay declared first. The aspect ratio follows the canvas shape; a square canvas
// counts as landscape. The timeline is made last, in the constructor body.
struct Film {
    DemoScript script;
    VudovaScene scene;
    std::optional<FilmTimeline> film;

    Film(FilmTemplate kind, QSizeF canvas = {1280, 720}, std::vector<InteractionEvent> events = {},
        VudovaSettings settings = {})
        : script(fixture::script(canvas.width() < canvas.height() ? AspectRatio::portrait : AspectRatio::landscape,
            {fixture::step(3), fixture::step(3), fixture::step(3)}))
        , scene(make(script, settings, canvas, events))
    {
        FilmStyle style;
        style.filmTemplate = kind;
        style.titles = false;
        // These are the same events the scene's recording received; with different lists the
        // camera and the timeline would disagree about the clicks.
        film = FilmTimeline::make(style, script, events, true, {});
    }

    // Static because it runs in the initialiser list, before the object is complete, and so takes
    // all it needs as arguments. Events are recorded against the reference viewport of the
    // script's aspect ratio, which is why tests derive click points from that viewport and not
    // from the canvas.
    static VudovaScene make(const DemoScript& script, const VudovaSettings& settings, QSizeF canvas,
        const std::vector<InteractionEvent>& events)
    {
        Recording take;
        take.viewport = VudovaScene::referenceViewport(script.aspectRatio);
        take.events = events;
        return fixture::scene(script, settings, canvas, false, take);
    }

    // Dereferences the timeline without a check, so the constructor must have produced one.
    FilmFrame at(double t) const { return FilmFrame(scene, *film, t); }
};

} // namespace

TEST(FilmFrameTest, APlainFrameHasOnlyTheLivePanelAndCropsFromTheCamera)
{
    const Film spot(FilmTemplate::spot);
    const FilmFrame frame = spot.at(1.2);
    ASSERT_EQ(frame.surfaces.size(), 1u);
    EXPECT_EQ(frame.primary, 0);
    // The focal length is 1.32 times the longer canvas side: 1280 here, 1920 on the portrait
    // canvas in the uniform test.
    EXPECT_DOUBLE_EQ(frame.focal, 1.32 * 1280);
    const FilmSurface& live = frame.surfaces[0];
    // Regions are measured from the window's own top left corner, so the live panel starts at (0,
    // 0) wherever the window lies on the canvas.
    EXPECT_EQ(live.region, QRectF(QPointF(0, 0), spot.scene.windowRect().size()));
    EXPECT_DOUBLE_EQ(live.alpha, 1);
    EXPECT_FALSE(live.raised);
    // Without plate times every crop is the camera's window at t.
    const QRectF window = spot.scene.camera().state(1.2).window();
    EXPECT_EQ(frame.liveCrop, window);
    for (const QRectF& crop : frame.plateCrops)
        EXPECT_EQ(crop, window);
    EXPECT_DOUBLE_EQ(frame.pointerOpacity, 1);
    // The axes stay orthonormal.
    const auto dot = [](FilmVector a, FilmVector b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    EXPECT_NEAR(dot(live.right, live.right), 1, 1e-12);
    EXPECT_NEAR(dot(live.down, live.down), 1, 1e-12);
    EXPECT_NEAR(dot(live.right, live.down), 0, 1e-12);
}

TEST(FilmFrameTest, CarouselFloatsPlateTwoLeftAndPlateThreeRightOrAboveAndBelowInPortrait)
{
    const Film wide(FilmTemplate::carousel);
    // Right after the first cut the whip signal is full: layers 0.82.
    FilmFrame frame = wide.at(0);
    EXPECT_NEAR(frame.shot.layers, 0.82, 1e-12);
    ASSERT_EQ(frame.surfaces.size(), 3u);
    // The two side plates take indices 0 and 1 and push the live panel to 2, so code must find it
    // through primary and not assume the front of the list.
    EXPECT_EQ(frame.primary, 2);
    EXPECT_EQ(frame.surfaces[0].plate, 2);
    EXPECT_EQ(frame.surfaces[1].plate, 3);
    // Turned +38° (right axis leaning away on the far side) and −38°.
    EXPECT_NEAR(frame.surfaces[0].right.z, -std::sin(38 * M_PI / 180), 1e-12);
    EXPECT_NEAR(frame.surfaces[1].right.z, std::sin(38 * M_PI / 180), 1e-12);
    EXPECT_LT(frame.surfaces[0].origin.x, frame.surfaces[2].origin.x);
    EXPECT_GT(frame.surfaces[1].origin.x, frame.surfaces[2].origin.x);
    EXPECT_DOUBLE_EQ(frame.surfaces[0].exposure, 0.71);
    EXPECT_DOUBLE_EQ(frame.surfaces[0].still, 1);

    const Film tall(FilmTemplate::carousel, {1080, 1920});
    frame = tall.at(0);
    ASSERT_EQ(frame.surfaces.size(), 3u);
    // On a tall canvas the side panels part along y instead of x: the first above the centre with
    // a negative y, the second below. The first tilts its down axis by 32° where the landscape
    // layout turns the right axis by 38°.
    EXPECT_LT(frame.surfaces[0].origin.y, 0);
    EXPECT_GT(frame.surfaces[1].origin.y, 0);
    EXPECT_NEAR(frame.surfaces[0].down.z, std::sin(-32 * M_PI / 180), 1e-12);
}

TEST(FilmFrameTest, AStackListsTheFarDeckPanelFirst)
{
    const Film stack(FilmTemplate::stack);
    const FilmFrame frame = stack.at(2);
    ASSERT_EQ(frame.surfaces.size(), 3u);
    EXPECT_EQ(frame.surfaces[0].plate, 3);
    EXPECT_NEAR(frame.surfaces[0].exposure, 0.6, 1e-12);
    EXPECT_EQ(frame.surfaces[1].plate, 2);
    EXPECT_NEAR(frame.surfaces[1].exposure, 0.8, 1e-12);
    // A greater z is farther from the camera: plate 3 lies behind plate 2 and is also the darker
    // one, 0.6 against 0.8.
    EXPECT_GT(frame.surfaces[0].origin.z, frame.surfaces[1].origin.z);
    EXPECT_EQ(frame.primary, 2);
    // Plate times give the extra plates their own crops.
    const auto times = stack.film->plateTimes();
    // The crops are indexed from zero and the times by plate number, so index 1 belongs to plate
    // 2.
    EXPECT_EQ(frame.plateCrops[1], stack.scene.camera().state(times.at(2)).window());
}

TEST(FilmFrameTest, ALiftedClickRaisesAPanelAroundTheClickedControl)
{
    const QSizeF viewport = VudovaScene::referenceViewport(AspectRatio::landscape);
    const QPointF point(viewport.width() * 0.5, viewport.height() * 0.5);
    // A control of 120 × 40 centred on the click, narrow enough for the raised panel to be fitted
    // around it. A much wider control gets a default size instead.
    const QRectF control(point.x() - 60, point.y() - 20, 120, 40);
    const Film lift(
        FilmTemplate::lift, {1280, 720}, {pointer(0, point), pointer(4.0, point, true, control), pointer(9, point)});
    const FilmFrame frame = lift.at(4.1);
    // Taken 0.1 s after the click. The checks below need a second panel, so the test stops here if
    // the lift is negligible.
    ASSERT_GT(frame.shot.lift, 0.002);
    ASSERT_EQ(frame.surfaces.size(), 2u);
    const FilmSurface& raised = frame.surfaces.back();
    EXPECT_TRUE(raised.raised);
    EXPECT_DOUBLE_EQ(raised.still, 0);
    // The panel holds the control with its padding and lies closer than the page.
    EXPECT_TRUE(raised.region.contains(frame.subject));
    EXPECT_LT(raised.origin.z, frame.surfaces[0].origin.z);
    // Points outside the raised panel are projected through the live panel.
    const QPointF outside(2, lift.scene.windowRect().height() - 2);
    ASSERT_FALSE(raised.region.contains(outside));
    // Projecting a flat point first has to choose a panel: the raised one if its region holds the
    // point, else the live one. Comparing with the world position on the expected surface shows
    // which was chosen.
    EXPECT_EQ(frame.project(outside), frame.project(frame.surfaces[0].world(outside)));
    EXPECT_EQ(frame.project(frame.subject), frame.project(raised.world(frame.subject)));
}

TEST(FilmFrameTest, TheUniformBlockPacksTheFrameInItsFixedLayout)
{
    VudovaSettings settings;
    settings.frame = BrowserFrame::none;
    const Film carousel(FilmTemplate::carousel, {1080, 1920}, {}, settings);
    const FilmFrame frame = carousel.at(0);
    const std::vector<float> g = frame.uniforms(carousel.scene, *carousel.film);
    // Four floats per entry, with eight fixed entries and five more for each surface; three panels
    // make 4 × (8 + 15) = 92 floats.
    ASSERT_EQ(g.size(), 4 * (8 + 5 * frame.surfaces.size()));
    // Offsets are in bytes and an entry is 16 bytes long, so entry(16) is the second group of four
    // floats.
    const auto entry = [&](std::size_t byteOffset) {
        float values[4];
        std::memcpy(values, reinterpret_cast<const char*>(g.data()) + byteOffset, sizeof values);
        return std::vector<float>(values, values + 4);
    };
    // The last value is the unit, the shorter canvas side over 720: 1080 / 720 = 1.5. The next
    // entry's corner radius scales with it, 16 × 1.5 = 24, while its bar height is 0 because this
    // scene has no browser frame.
    EXPECT_EQ(entry(0), (std::vector<float>{1080, 1920, float(1.32 * 1920), 1.5f}));
    const QRectF window = carousel.scene.windowRect();
    EXPECT_EQ(entry(16), (std::vector<float>{float(window.width()), float(window.height()), 0, float(16 * 1.5)}));
    EXPECT_EQ(entry(32)[0], float(frame.subject.x()));
    EXPECT_EQ(entry(48),
        (std::vector<float>{float(frame.shot.sweep), 3, isLight(carousel.scene.backdrop()) ? 1.0f : 0.0f, 1}));
    EXPECT_EQ(entry(64),
        (std::vector<float>{float(frame.liveCrop.x()), float(frame.liveCrop.y()), float(frame.liveCrop.width()),
            float(frame.liveCrop.height())}));
    for (std::size_t i = 0; i < frame.surfaces.size(); ++i) {
        const FilmSurface& s = frame.surfaces[i];
        // A surface starts after the eight fixed entries and five for each surface before it: for
        // i = 1 that is (8 + 5) × 16 = 208 bytes.
        const std::size_t at = (8 + 5 * i) * 16;
        EXPECT_EQ(
            entry(at), (std::vector<float>{float(s.origin.x), float(s.origin.y), float(s.origin.z), float(s.alpha)}));
        EXPECT_EQ(entry(at + 16)[3], float(s.exposure));
        EXPECT_EQ(entry(at + 32)[3], float(s.still));
        EXPECT_EQ(entry(at + 48),
            (std::vector<float>{float(s.region.center().x()), float(s.region.center().y()), float(s.region.width()),
                float(s.region.height())}));
        // Plate number and raised flag travel as floats; the two zeros fill the entry up to its 16
        // bytes.
        EXPECT_EQ(entry(at + 64), (std::vector<float>{float(s.plate), s.raised ? 1.0f : 0.0f, 0, 0}));
    }
    // A 1280 × 720 canvas has unit 1 and, with a browser frame, a 32-point bar.
    const Film landscape(FilmTemplate::spot);
    const std::vector<float> plain = landscape.at(1).uniforms(landscape.scene, *landscape.film);
    // These are float indices, not bytes: 3 is the unit at the end of the first entry, 6 the bar
    // height in the second.
    EXPECT_EQ(plain[3], 1.0f);
    EXPECT_EQ(plain[6], 32.0f);
}

TEST(FilmRendererTest, RefusesAnEmptyCanvasAFrameWithoutAFilmAndAForeignTarget)
{
    // A width under one pixel counts as empty even though it is not zero, and the constructor
    // itself has to throw.
    const Film tiny(FilmTemplate::spot, {0.5, 100});
    try {
        FilmRenderer renderer(tiny.scene, {});
        FAIL() << "made a renderer for an empty canvas";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.sentence(), "The encoder stopped: Empty canvas.");
    }
    const Film spot(FilmTemplate::spot, {320, 180});
    const FilmRenderer renderer(spot.scene, {});
    const QImage live = fixture::canvasImage(640, 360, QColor(40, 200, 90));
    try {
        renderer.image(live, spot.scene, std::nullopt, 1, false);
        FAIL() << "drew without a film";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.sentence(), "The encoder stopped: The camera could not prepare the frame.");
    }
    // The renderer was made for 320 × 180, so a target of another size is refused and not scaled
    // to fit.
    QImage wrong(100, 100, QImage::Format_ARGB32_Premultiplied);
    EXPECT_THROW(renderer.render(live, spot.scene, spot.film, 1, wrong), ExportError);
}

TEST(FilmRendererTest, WithoutPlatesTheSidePanelsShowTheLiveFrame)
{
    const Film carousel(FilmTemplate::carousel, {320, 180});
    const FilmRenderer renderer(carousel.scene, {});
    const QImage live = fixture::canvasImage(640, 360, QColor(40, 200, 90));
    const QImage picture = renderer.image(live, carousel.scene, carousel.film, 0, false);
    ASSERT_EQ(picture.size(), QSize(320, 180));
    // Given a plate, the left panel shows it instead of the live frame; nothing else changes.
    const FilmRenderer withPlate(carousel.scene, {{2, fixture::canvasImage(640, 360, QColor(230, 20, 20))}});
    const QImage before = renderer.image(live, carousel.scene, carousel.film, 3, false);
    const QImage plated = withPlate.image(live, carousel.scene, carousel.film, 3, false);
    // Counts the pixels whose red rises by more than 40, split at the middle column. The plate's
    // red is 230 and the live frame's 40, so the plate stands out clearly while small shade
    // differences do not count.
    int left = 0, right = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            if (plated.pixelColor(x, y).red() > before.pixelColor(x, y).red() + 40)
                ++(x < 160 ? left : right);
    EXPECT_GT(left, 50);
    EXPECT_EQ(right, 0);
    // Far outside every panel the backdrop shows unchanged.
    QImage backdrop = fixture::canvasImage(320, 180);
    {
        // The inner scope ends the painter before the backdrop's pixels are read.
        QPainter painter(&backdrop);
        Backdrop::draw(carousel.scene.backdrop(), painter, QRectF(0, 0, 320, 180));
    }
    EXPECT_TRUE(fixture::pixelNear(picture, 1, 1, backdrop.pixelColor(1, 1), 1));
}

TEST(FilmRendererTest, TheRendererDrawsWhatTheCpuKernelDraws)
{
    for (const FilmTemplate kind :
        {FilmTemplate::orbit, FilmTemplate::stack, FilmTemplate::lift, FilmTemplate::carousel}) {
        const QSizeF viewport = VudovaScene::referenceViewport(AspectRatio::landscape);
        const QPointF point(viewport.width() * 0.4, viewport.height() * 0.45);
        // The click carries no target rectangle, so the lift template is drawn here without a
        // control to fit its panel to.
        const Film film(kind, {320, 180}, {pointer(0, point), pointer(2.0, point, true), pointer(9, point)});
        const FilmRenderer renderer(film.scene, {});
        QImage live = fixture::canvasImage(640, 360, QColor(245, 246, 250));
        {
            QPainter painter(&live);
            // Bars of uneven length, 300 + (10 × 13) % 280 = 430 at y = 10, give the picture edges
            // on which a shifted crop or projection shows; a plain colour would hide it.
            for (int y = 10; y < 360; y += 14)
                painter.fillRect(QRectF(20, y, 300 + (y * 13) % 280, 5), QColor(30, 40, 70));
        }
        // The middle time lies 0.1 s after the click at 2.0, the others well before and after it.
        for (const double t : {0.3, 2.1, 7.7}) {
            QImage drawn = fixture::canvasImage(320, 180);
            renderer.render(live, film.scene, film.film, t, drawn);
            // The same frame through the CPU kernel.
            QImage stage = fixture::canvasImage(320, 180), chrome = fixture::canvasImage(320, 180);
            {
                QPainter painter(&stage);
                Backdrop::draw(film.scene.backdrop(), painter, QRectF(0, 0, 320, 180));
            }
            {
                QPainter painter(&chrome);
                film.scene.drawChrome(painter);
            }
            const std::vector<float> block = FilmFrame(film.scene, *film.film, t).uniforms(film.scene, *film.film);
            QImage expected = fixture::canvasImage(320, 180);
            // The live frame fills the first four image slots because the renderer was made
            // without plates; backdrop and window chrome follow. The slot order matters. Rows 0 to
            // 180 cover the whole picture.
            filmCameraOnCpu(block, {&live, &live, &live, &live, &stage, &chrome}, expected, 0, 180);
            // Without a GPU the two pictures must match exactly; on a GPU a difference of up to 3
            // is accepted.
            EXPECT_LE(fixture::maxDifference(drawn, expected), renderer.onGpu() ? 3 : 0) << int(kind) << " at " << t;
        }
    }
}

TEST(FilmFrameTest, AHandLockedSpanKeepsTheCamerasOwnFocusOverADirectedShot)
{
    const DemoScript script = fixture::script(AspectRatio::landscape, {fixture::step(3), fixture::step(3)});
    ZoomRegion region;
    region.start = 0;
    region.end = 3;
    region.scale = 1.6;
    region.focus = {0.3, 0.35};
    region.manualFocus = true;
    Recording take;
    take.viewport = VudovaScene::referenceViewport(AspectRatio::landscape);
    const VudovaScene scene = fixture::scene(script, {}, {1280, 720}, false, take, {}, {region});
    // The rest of the test means nothing unless the hand-set focus really locked a span.
    ASSERT_FALSE(scene.camera().locked().empty());
    FilmStyle style;
    style.filmTemplate = FilmTemplate::spot;
    style.titles = false;
    DirectedCut cut;
    ShotPlan plan;
    plan.observation = "The total";
    plan.x = 0.55;
    plan.y = 0.5;
    // Shots and hero are keyed by step id, so the plan applies to the first step, whose scene the
    // query at 1.5 s is meant to hit.
    cut.shots[script.steps[0].id] = plan;
    cut.hero = script.steps[0].id;
    style.direction = cut;
    const auto film = FilmTimeline::make(style, script, {}, true, {});
    ASSERT_TRUE(film);
    // Moves the content rectangle into window coordinates, the ones in which a frame gives its
    // subject.
    const QRectF content = scene.contentRect().translated(-scene.windowRect().topLeft());
    const CameraState state = scene.camera().state(1.5);
    // Both candidate points go through the same camera state, so they differ only in which point
    // of the page is looked at.
    const QPointF own = state.map(state.focus, content);
    const QPointF aimed = state.map({plan.x, plan.y}, content);
    // The directed point must be in view at this time; otherwise the shot could have been passed
    // over for that reason and the test would not show the effect of the lock.
    ASSERT_TRUE(state.window().contains(QPointF(plan.x, plan.y)));
    const QPointF subject = FilmFrame(scene, *film, 1.5).subject;
    EXPECT_NEAR(subject.x(), own.x(), 2);
    EXPECT_NEAR(subject.y(), own.y(), 2);
    // A tolerance of 2 points against a distance of more than 20 settles which of the two focuses
    // won.
    EXPECT_GT(std::abs(subject.x() - aimed.x()), 20);
}

TEST(FilmFrameTest, AClickOnAControlWiderThanThreeQuartersOfThePageGetsTheDefaultRaisedPanel)
{
    const QSizeF viewport = VudovaScene::referenceViewport(AspectRatio::landscape);
    const QPointF point(viewport.width() * 0.5, viewport.height() * 0.5);
    // Ninety per cent of the page's width, above the three-quarter limit, with margins of 5 % that
    // keep it centred on the click.
    const QRectF banner(viewport.width() * 0.05, point.y() - 30, viewport.width() * 0.9, 60);
    const Film lift(
        FilmTemplate::lift, {1280, 720}, {pointer(0, point), pointer(4.0, point, true, banner), pointer(9, point)});
    const FilmFrame frame = lift.at(4.1);
    ASSERT_EQ(frame.surfaces.size(), 2u);
    const QRectF region = frame.surfaces.back().region;
    const QRectF content = lift.scene.contentRect().translated(-lift.scene.windowRect().topLeft());
    // With a click: 0.39 × 0.19 of the content for the lift template, centred on the subject.
    EXPECT_NEAR(region.width(), 0.39 * content.width(), 1e-9);
    EXPECT_NEAR(region.height(), 0.19 * content.height(), 1e-9);
    EXPECT_NEAR(region.center().x(), frame.subject.x(), 1e-9);
    EXPECT_NEAR(region.center().y(), frame.subject.y(), 1e-9);
}

TEST(FilmFrameTest, DuringTheOpeningTheSubjectMovesToTheHeroAndThePointerFades)
{
    const QSizeF viewport = VudovaScene::referenceViewport(AspectRatio::landscape);
    const DemoScript script
        = fixture::script(AspectRatio::landscape, {fixture::step(3), fixture::step(3), fixture::step(3)});
    Recording take;
    take.viewport = viewport;
    // The pointer starts near the top left and clicks only at 7 s, at 80 % of the viewport. The
    // result and the start of the film therefore look at different places, which the subject check
    // at the end relies on.
    take.events = {pointer(0, {100, 100}), pointer(7.0, {viewport.width() * 0.8, viewport.height() * 0.8}, true),
        pointer(9, {viewport.width() * 0.8, viewport.height() * 0.8})};
    const VudovaScene scene = fixture::scene(script, {}, {1280, 720}, false, take);
    FilmStyle style;
    style.filmTemplate = FilmTemplate::orbit;
    style.titles = false;
    style.openOnResult = true;
    const auto film = FilmTimeline::make(style, script, take.events, true, {});
    ASSERT_TRUE(film);
    // Without an opening, the two frames below would not differ in the way the test expects.
    ASSERT_GT(film->opening, 0);
    const FilmFrame start(scene, *film, 0);
    EXPECT_DOUBLE_EQ(start.pointerOpacity, 0);
    // At time 0 the main panel shows the still hero picture completely, and the pointer is hidden
    // with it. By 0.1 s after the opening both values have swapped.
    EXPECT_DOUBLE_EQ(start.surfaces[std::size_t(start.primary)].still, 1);
    const FilmFrame after(scene, *film, film->opening + 0.1);
    EXPECT_DOUBLE_EQ(after.pointerOpacity, 1);
    EXPECT_DOUBLE_EQ(after.surfaces[std::size_t(after.primary)].still, 0);
    // The hero frame looks at the late click, bottom right.
    EXPECT_GT(start.subject.x(), after.subject.x());
    // Plate 1 is the hero's own plate, so its time must be the hero time.
    EXPECT_EQ(film->plateTimes().at(1), film->heroTime);
}

TEST(FilmFrameTest, ContrastMirrorsTheHeroPlateDuringTheOpeningAndTurnsVerticalInPortrait)
{
    for (const QSizeF canvas : {QSizeF(1280, 720), QSizeF(1080, 1920)}) {
        const bool portrait = canvas.width() < canvas.height();
        const DemoScript script = fixture::script(portrait ? AspectRatio::portrait : AspectRatio::landscape,
            {fixture::step(3), fixture::step(3), fixture::step(3)});
        Recording take;
        take.viewport = VudovaScene::referenceViewport(script.aspectRatio);
        const VudovaScene scene = fixture::scene(script, {}, canvas, false, take);
        FilmStyle style;
        style.filmTemplate = FilmTemplate::contrast;
        style.titles = false;
        style.openOnResult = true;
        const auto film = FilmTimeline::make(style, script, {}, true, {});
        // A missing timeline fails this check before its opening is read, since the second half is
        // evaluated only if the first holds.
        ASSERT_TRUE(film && film->opening > 0);
        const FilmFrame frame(scene, *film, 0);
        ASSERT_EQ(frame.surfaces.size(), 2u);
        // The hero plate comes first and the live panel second, as with the other extra plates.
        const FilmSurface& mirror = frame.surfaces[0];
        const FilmSurface& live = frame.surfaces[1];
        EXPECT_DOUBLE_EQ(mirror.alpha, 1);
        EXPECT_DOUBLE_EQ(mirror.still, 1);
        EXPECT_EQ(mirror.plate, 1);
        // No hero mix for contrast: the live panel stays live and the pointer shows.
        EXPECT_DOUBLE_EQ(live.still, 0);
        EXPECT_DOUBLE_EQ(frame.pointerOpacity, 1);
        if (portrait) {
            // On a tall canvas the halves lie above each other: the sideways turn drops to zero, a
            // pitch of −12 takes its place, the shot moves up and the mirror goes below.
            EXPECT_DOUBLE_EQ(frame.shot.yaw, 0);
            EXPECT_DOUBLE_EQ(frame.shot.pitch, -12);
            EXPECT_DOUBLE_EQ(frame.shot.x, 0);
            EXPECT_LT(frame.shot.y, 0);
            EXPECT_GT(mirror.origin.y, 0);
        } else {
            // On a wide canvas the shot moves left and the mirror stands on the right.
            EXPECT_LT(frame.shot.x, 0);
            EXPECT_GT(mirror.origin.x, 0);
        }
    }
}

TEST(FilmRendererTest, TheArtworkTellsWhenAPreparedRendererNoLongerFits)
{
    const Film stack(FilmTemplate::stack, {320, 180});
    const FilmRenderer::Artwork artwork(stack.scene, stack.film);
    // Two artworks made from the same scene and film compare equal, so a caller can decide by
    // comparison whether a prepared renderer still fits.
    EXPECT_EQ(artwork, FilmRenderer::Artwork(stack.scene, stack.film));
    EXPECT_EQ(artwork.times, stack.film->plateTimes());
    // The unit is 180 / 720 = 0.25, which makes the bar 8 points high and the radius 4.
    EXPECT_DOUBLE_EQ(artwork.bar, 32 * 180 / 720.0);
    EXPECT_DOUBLE_EQ(artwork.radius, 16 * 180 / 720.0);
    EXPECT_TRUE(artwork.light);
    EXPECT_NE(artwork, FilmRenderer::Artwork(stack.scene, std::nullopt));
    VudovaSettings dark;
    dark.frame = BrowserFrame::dark;
    // Template and canvas stay the same and only the browser frame changes, so that alone must
    // make the artworks differ.
    const Film other(FilmTemplate::stack, {320, 180}, {}, dark);
    EXPECT_NE(artwork, FilmRenderer::Artwork(other.scene, other.film));
}

TEST(FilmRendererTest, SeveralThreadsDrawFromOneRendererAtOnce)
{
    const Film orbit(FilmTemplate::orbit, {192, 108});
    const FilmRenderer renderer(orbit.scene, {});
    const QImage live = fixture::canvasImage(640, 360, QColor(200, 210, 230));
    // Drawn on one thread before the others start, as the picture each of them has to reproduce.
    const QImage expected = renderer.image(live, orbit.scene, orbit.film, 1.3, false);
    std::vector<QImage> results(6);
    std::vector<std::thread> threads;
    // Each thread writes to its own slot of a vector that no longer changes size, so the results
    // need no lock. The index is captured by value because the loop moves on while threads are
    // running; everything else is shared by reference and stays alive until the joins.
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = renderer.image(live, orbit.scene, orbit.film, 1.3, false); });
    for (auto& thread : threads)
        thread.join();
    for (const QImage& result : results)
        EXPECT_EQ(result, expected);
}
