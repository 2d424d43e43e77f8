/*
 * Checks how zoom regions, pointer samples and directed aims become a camera state at a given
 * time. Most tests build a track and query its keys or states. Exact cases write the spring terms
 * out by hand, while broader ones compare with separate reference rules over a grid of times.
 * Directed aims are set after construction, so those tests change the track before querying it.
 * The last tests cover the state's own geometry: centre, window and mapping into a content
 * rectangle.
 */
#include "render/CameraTrack.h"

#include "render/Easing.h"
#include "render/FilmTimeline.h"
#include "PointerPaths.h"
#include "TrackReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kestrava {
namespace {

const QSizeF viewport(1440, 810);
const QSizeF uncropped(1, 1);
// The visible share of the frame at scale 1: 0.5625 of the width and the full height.
const QSizeF portraitCrop(0.5625, 1);

ZoomRegion region(double start, double end, std::optional<double> scale, QPointF focus, bool manual = false)
{
    ZoomRegion r;
    r.start = start;
    r.end = end;
    r.scale = scale;
    r.focus = focus;
    if (manual)
        r.manualFocus = true;
    return r;
}

TEST(CameraTrackTest, WithoutRegionsTheCameraRestsInTheMiddle)
{
    // At scale 1 without a crop the window already fills the frame, so even a moving pointer
    // leaves the focus in the middle.
    const CameraTrack track({}, 1.8, 1, uncropped, wavyPath(), viewport);
    EXPECT_TRUE(track.keys().empty());
    for (double t : {0.0, 1.0, 2.5})
        EXPECT_EQ(track.state(t), (CameraState{1, {0.5, 0.5}, uncropped}));
}

TEST(CameraTrackTest, ACroppedOutputFollowsThePointerEvenWithoutRegions)
{
    const CameraTrack track({}, 1.8, 1, portraitCrop, {sample(0, {1440, 810}), sample(5, {1440, 810})}, viewport);
    const CameraState state = track.state(1);
    EXPECT_EQ(state.scale, 1);
    EXPECT_DOUBLE_EQ(state.focus.x(), 1);
    EXPECT_DOUBLE_EQ(state.focus.y(), 1);
    // The focus may reach the corner, but the centre stays half a window from the edge: 1 − 0.5625
    // / 2 = 0.71875. The full height is visible, so vertically only 0.5 is possible.
    EXPECT_DOUBLE_EQ(state.center().x(), 1 - 0.28125);
    EXPECT_DOUBLE_EQ(state.center().y(), 0.5);
}

TEST(CameraTrackTest, AutomaticScaleZoomsLessOnACroppedOutput)
{
    const CameraTrack landscape({region(1, 2, std::nullopt, {0.2, 0.3})}, 1.8, 1, uncropped, {}, viewport);
    EXPECT_EQ(landscape.keys()[0].scale, 1.8);
    const CameraTrack portrait({region(1, 2, std::nullopt, {0.2, 0.3})}, 1.8, 1, portraitCrop, {}, viewport);
    EXPECT_DOUBLE_EQ(portrait.keys()[0].scale, 1 + 0.8 * 0.75);
    EXPECT_EQ(portrait.omega(), 6);
}

TEST(CameraTrackTest, TheZoomScaleIsTheRegionsOwnOrTheAutomaticOne)
{
    struct Case {
        std::optional<double> scale;
        double autoScale;
        QSizeF aperture;
        double zoom;
    };
    // The automatic zoom's excess over 1 shrinks with the square root of the cropped side: √0.5625
    // = 0.75 gives 1 + 0.8 × 0.75 = 1.6, and √0.64 = 0.8 gives 1 + 1 × 0.8 = 1.8. A negative side
    // leaves no zoom at all. A region's own scale, here 2.5, is not reduced.
    const std::vector<Case> cases{
        {std::nullopt, 1.8, {1, 1}, 1.8},
        {std::nullopt, 1.8, {0.5625, 1}, 1.6},
        {std::nullopt, 1.8, {1, 0.5625}, 1.6},
        {std::nullopt, 2, {1, 0.64}, 1.8},
        {std::nullopt, 1.8, {1, -0.5}, 1},
        {2.5, 1.8, {0.5625, 1}, 2.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CameraTrack::zoomScale(c.scale, c.autoScale, c.aperture), c.zoom, 1e-9);
        // The scale must also reach the region's first key, which ties the static function to what
        // the constructor does.
        const CameraTrack track({region(1, 2, c.scale, {0.5, 0.5})}, c.autoScale, 1, c.aperture, {}, viewport);
        EXPECT_NEAR(track.keys()[0].scale, c.zoom, 1e-9);
    }
}

TEST(CameraTrackTest, CloseRegionsHandOverWithoutReleasing)
{
    const auto keysFor = [](double gap) {
        // The later region is passed first; the keys must still come out with the earlier region
        // in front.
        return CameraTrack({region(3 + gap, 4, 2.5, {0.7, 0.7}), region(1, 3, 2, {0.2, 0.2})}, 1.8, 1, uncropped, {},
            viewport)
            .keys();
    };
    using Key = CameraTrack::Key;
    EXPECT_EQ(keysFor(0.9), (std::vector<Key>{{1, 2, QPointF(0.2, 0.2)}, {3.9, 2.5, QPointF(0.7, 0.7)}, {4, 1, {}}}));
    // With a gap of 1.1 the second region starts at 4.1, after its own end at 4, and its release
    // key still follows its zoom key: the keys stand in region order.
    EXPECT_EQ(keysFor(1.1), (std::vector<Key>{{1, 2, QPointF(0.2, 0.2)}, {3, 1, {}}, {4.1, 2.5, QPointF(0.7, 0.7)},
                                {4, 1, {}}}));

    // In the 1.1 s gap the scale springs back towards 1.
    const CameraTrack released({region(1, 3, 2, {0.2, 0.2}), region(4.1, 5, 2, {0.2, 0.2})}, 1.8, 1, uncropped, {},
        viewport);
    EXPECT_LT(released.state(4.05).scale, released.state(3).scale);
    // Each key adds its step times a spring counted from its own time. The step up at 1 has run
    // for 3.05 s and the step down at 3 for 1.05 s, both of size 1.
    EXPECT_DOUBLE_EQ(released.state(4.05).scale, 1 + spring(6, 3.05) - spring(6, 1.05));
}

TEST(CameraTrackTest, AKeyAtTheQueriedTimeContributesNothingYet)
{
    const CameraTrack track({region(1, 3, 2, {0.3, 0.3})}, 1.8, 1, uncropped, {}, viewport);
    // An uncropped first region sets the initial focus.
    EXPECT_EQ(track.initialFocus(), QPointF(0.3, 0.3));
    EXPECT_EQ(track.state(1).scale, 1);
    EXPECT_DOUBLE_EQ(track.state(1.5).scale, 1 + spring(6, 0.5));
}

TEST(CameraTrackTest, OnACroppedOutputTheFocusLeadsTheZoom)
{
    const CameraTrack track({region(1, 3, 2, {0.9, 0.1})}, 1.8, 2, portraitCrop, {}, viewport);
    // The first region starts after 0.1 s, so the camera starts in the middle.
    EXPECT_EQ(track.initialFocus(), QPointF(0.5, 0.5));
    // The cropped-away share, 0.4375. It starts the focus 0.22 × 0.4375 = 0.09625 s before the
    // key, so at 0.95 the focus has moved for 0.04625 s while the scale still waits for 1.
    const double v = 1 - 0.5625;
    const double t = 0.95;
    const CameraState state = track.state(t);
    EXPECT_EQ(state.scale, 1);
    // The rate 12 is the base of 6 times the speed 2 given to the track; the crop raises it by 1 +
    // 1.15 × 0.4375 to about 18.04.
    const double moved = spring(12 * (1 + 1.15 * v), t + 0.22 * v - 1);
    EXPECT_DOUBLE_EQ(state.focus.x(), 0.5 + 0.4 * moved);
    EXPECT_DOUBLE_EQ(state.focus.y(), 0.5 - 0.4 * moved);
    // Earlier than the lead the key is ignored entirely.
    EXPECT_EQ(track.state(1 - 0.22 * v - 0.01).focus, QPointF(0.5, 0.5));
}

// The track against the reference rules every 50 ms over the regions, and at the moments around the clicks.
void expectReference(const CameraTrack& track, const std::vector<ZoomRegion>& regions, QSizeF aperture,
    const std::vector<reference::Aim>& aims)
{
    std::vector<double> times{0.9, 0.95, 1.0, 2.25, 2.3, 2.35};
    for (int i = 0; i <= 80; ++i)
        times.push_back(i * 0.05);
    for (const double t : times) {
        const CameraState state = track.state(t);
        // Scale 1.8, speed 1 and the wavy path are fixed here, so a track passed in must be built
        // with them, and with the same regions, aperture and aims as the other arguments.
        const reference::CameraAnswer expected
            = reference::camera(regions, 1.8, 1, aperture, wavyPath(), viewport, aims, t);
        EXPECT_NEAR(state.scale, expected.scale, 1e-9) << t;
        EXPECT_NEAR(state.focus.x(), expected.focus.x(), 1e-9) << t;
        EXPECT_NEAR(state.focus.y(), expected.focus.y(), 1e-9) << t;
    }
}

// The first region is automatic; the second is hand-framed and so is the one reported as locked.
// The gap of 0.4 s is short enough for a hand-over without release.
const std::vector<ZoomRegion> twoRegions{
    region(0.5, 2.0, std::nullopt, {0.3, 0.6}), region(2.4, 3.2, 2.2, {0.7, 0.2}, true)};

TEST(CameraTrackTest, FollowsThePointerAndItsClicksOnACroppedOutput)
{
    const CameraTrack track(twoRegions, 1.8, 1, portraitCrop, wavyPath(), viewport);
    EXPECT_EQ(track.locked(), (std::vector<std::pair<double, double>>{{2.4, 3.2}}));
    expectReference(track, twoRegions, portraitCrop, {});
    // Before the first region only the pointer moves the camera; the scale stays 1.
    EXPECT_EQ(track.state(0.3).scale, 1);
    EXPECT_NE(track.state(0.3).focus, QPointF(0.5, 0.5));
}

TEST(CameraTrackTest, DirectedAimsSteerOutsideHandFramedRegions)
{
    CameraTrack track(twoRegions, 1.8, 1, uncropped, wavyPath(), viewport);
    // The first aim overlaps the automatic region from 0.5 on; the second begins 0.05 s after the
    // hand-framed one ends.
    track.setDirected({{0.0, 1.2, {0.8, 0.8}}, {3.25, 4.0, {0.1, 0.9}}});
    expectReference(track, twoRegions, uncropped, {{0.0, 1.2, {0.8, 0.8}}, {3.25, 4.0, {0.1, 0.9}}});
    // Well inside an aim's span the camera looks at its point.
    EXPECT_EQ(track.state(0.3).focus, QPointF(0.8, 0.8));
    EXPECT_EQ(track.state(3.6).focus, QPointF(0.1, 0.9));
}

TEST(CameraTrackTest, DirectionAimsAtShotsOfScenesWithoutPointerContact)
{
    const auto shot = [](ShotPlan::Camera camera, double strength, double x, double y) {
        ShotPlan plan;
        plan.camera = camera;
        plan.strength = strength;
        plan.x = x;
        plan.y = y;
        return plan;
    };
    FilmTimeline film;
    film.style.intensity = 0.8;
    film.style.direction = DirectedCut{};
    // Five scenes of 2 s, of which only the first yields an aim: the second shot follows the
    // pointer, the third has no plan, the fourth holds the contact at 6.5 and the fifth has
    // strength 0.
    film.cuts = {0, 2, 4, 6, 8, 10};
    film.contacts = {6.5};
    film.shots = {shot(ShotPlan::Camera::dolly, 0.6, 0.2, 0.3), shot(ShotPlan::Camera::follow, 0.6, 0.9, 0.9),
        std::nullopt, shot(ShotPlan::Camera::wide, 0.6, 0.4, 0.4), shot(ShotPlan::Camera::macro, 0, 0.5, 0.5)};

    CameraTrack track;
    track.followDirection(film);
    EXPECT_EQ(track.directed(), (std::vector<CameraTrack::Aim>{{0, 2, {0.2, 0.3}}}));
    // Halfway through its scene an aim holds fully.
    EXPECT_EQ(track.state(1).focus, QPointF(0.2, 0.3));

    // With zero intensity, a disabled direction or none, followDirection must leave aims set
    // earlier in place and not clear them.
    for (const auto& off : {std::function<void(FilmTimeline&)>([](FilmTimeline& f) { f.style.intensity = 0; }),
             std::function<void(FilmTimeline&)>([](FilmTimeline& f) { f.style.direction->enabled = false; }),
             std::function<void(FilmTimeline&)>([](FilmTimeline& f) { f.style.direction.reset(); })}) {
        FilmTimeline changed = film;
        off(changed);
        CameraTrack kept;
        kept.setDirected({{0, 1, {0.1, 0.1}}});
        kept.followDirection(changed);
        EXPECT_EQ(kept.directed(), (std::vector<CameraTrack::Aim>{{0, 1, {0.1, 0.1}}}));
    }
}

TEST(CameraTrackTest, InsideAHandFramedRegionThePointerIsNotFollowed)
{
    const std::vector<InteractionEvent> corner{sample(0, {1440, 810}), sample(9, {1440, 810})};
    const CameraTrack track({region(0, 4, 2, {0.3, 0.3}, true)}, 1.8, 1, uncropped, corner, viewport);
    EXPECT_NEAR(track.state(2).focus.x(), 0.3, 1e-12);
    // 0.19 s after the range the following has faded half in.
    const CameraState after = track.state(4.19);
    // The pointer rests at 1 and the region's focus at 0.3, so the full pull is 0.7 and half of it
    // gives 0.65.
    EXPECT_NEAR(after.focus.x(), 0.3 + 0.7 * 0.5, 1e-9);
}

TEST(CameraTrackTest, AZeroViewportDisablesFollowing)
{
    // Pointer positions count as shares of the viewport, and a zero size gives no share to follow,
    // so the focus stays in the middle.
    const CameraTrack track({}, 1.8, 1, portraitCrop, {sample(0, {1440, 810})}, QSizeF(0, 0));
    EXPECT_EQ(track.state(1).focus, QPointF(0.5, 0.5));
}

TEST(CameraStateTest, CentreKeepsTheWindowInsideTheFrame)
{
    const CameraState corner{2, {0, 0}, uncropped};
    // At scale 2 the window is 0.5 wide and high, so its centre cannot come nearer than 0.25 to an
    // edge.
    EXPECT_EQ(corner.center(), QPointF(0.25, 0.25));
    EXPECT_EQ(corner.window(), QRectF(0, 0, 0.5, 0.5));
    // A scale under 1 shows what 1 shows.
    EXPECT_EQ((CameraState{0.5, {0.2, 0.9}, uncropped}).window(), QRectF(0, 0, 1, 1));
}

TEST(CameraStateTest, MapsPagePointsAndTheWholeFrameIntoTheContent)
{
    const CameraState state{2, {0.75, 0.5}, uncropped};
    const QRectF content(100, 50, 800, 450);
    // The window spans 0.5 to 1 across and 0.25 to 0.75 down, so this point is its top left corner
    // and lands on the content's. The whole frame is twice the content's size and starts at 100 −
    // 0.5 × 1600 = −700 and 50 − 0.25 × 900 = −175.
    EXPECT_EQ(state.map({0.5, 0.25}, content), QPointF(100, 50));
    EXPECT_EQ(state.map({1, 0.75}, content), QPointF(900, 500));
    EXPECT_EQ(state.imageRect(content), QRectF(-700, -175, 1600, 900));
}

} // namespace
} // namespace kestrava
