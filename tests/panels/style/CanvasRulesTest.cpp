/*
 * Checks the rules behind the canvas and the effects panel as plain functions: values go in, a
 * value comes out, and no widget, model or event loop takes part. Positions are fractions of the
 * page from 0 to 1, while pointer travel and canvas sizes are in points, so the expected numbers
 * come from dividing one by the other. Larger rules are tables whose rows carry a name that is
 * printed on failure. The frame drag is the one rule with state, an origin that the caller keeps
 * from the press to the release.
 */
#include "panels/style/CanvasGeometry.h"
#include "panels/style/EffectChoices.h"
#include "panels/style/ZoomFrame.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// Compares with a tolerance, as these positions come out of divisions that need not be exact in
// floating point.
void expectNear(QPointF seen, QPointF expected)
{
    EXPECT_NEAR(seen.x(), expected.x(), 1e-9);
    EXPECT_NEAR(seen.y(), expected.y(), 1e-9);
}

} // namespace

TEST(CanvasRules, TheRegionsCameraWindowIsTheFramedPartOfThePage)
{
    // No scale is set, so the automatic 1.8 applies, softened by the aperture's shorter side: 1 +
    // 0.8 × √0.5625 = 1.6. The window is then 1 / 1.6 = 0.625 wide and 0.5625 / 1.6 = 0.3515625
    // high.
    ZoomRegion region;
    region.focus = QPointF(0.5, 0.5);
    const CameraState wide = ZoomFrame::camera(region, 1.8, QSizeF(1, 0.5625));
    EXPECT_NEAR(wide.window().width(), 0.625, 1e-9);
    EXPECT_NEAR(wide.window().height(), 0.3515625, 1e-9);

    // A scale of 2 shows half the page, from 0.25 on either side of the centre. Around 0.02 the
    // window would start at -0.23, so the centre is pushed to 0.25 and the window begins at the
    // page's edge.
    region.scale = 2;
    region.focus = QPointF(0.02, 0.5);
    const CameraState edge = ZoomFrame::camera(region, 1.8, QSizeF(1, 1));
    expectNear(edge.center(), QPointF(0.25, 0.5));
    EXPECT_EQ(CanvasGeometry::position(edge.center()), QStringLiteral("25 percent across, 50 percent down"));
}

TEST(CanvasRules, TheOverlayShowsOnlyWhileEditingCanHappen)
{
    using G = CanvasGeometry::Gate;
    using S = CanvasGeometry::Shows;
    // The two true members are didStartEditing and showEffects; the other five are conditions that
    // hide the overlay or switch it to the frame.
    const G open{true, false, false, false, false, false, true};
    struct Case {
        const char* name;
        G gate;
        S shows;
    };
    // Works on a copy of the open gate, so a row differs from it just in what its lambda sets.
    const auto with = [&](auto change) {
        G gate = open;
        change(gate);
        return gate;
    };
    // Rows that set two members settle precedence: framing beats an open effects panel, and
    // playing beats framing.
    const std::vector<Case> cases{
        {"effects panel open", open, S::effects},
        {"framing wins", with([](G& g) { g.framing = true; }), S::frame},
        {"framing alone", with([](G& g) { g.framing = true, g.showEffects = false; }), S::frame},
        {"nothing open", with([](G& g) { g.showEffects = false; }), S::nothing},
        {"before the editor started", with([](G& g) { g.didStartEditing = false; }), S::nothing},
        {"playing", with([](G& g) { g.isPlaying = true, g.framing = true; }), S::nothing},
        {"locked", with([](G& g) { g.scriptLocked = true; }), S::nothing},
        {"focus mode", with([](G& g) { g.focusMode = true; }), S::nothing},
        {"export popover", with([](G& g) { g.showExport = true; }), S::nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasGeometry::shows(c.gate), c.shows) << c.name;
}

TEST(CanvasRules, HandlesAreAtLeast24AndDragsHoldTheCentreLineWithin5Points)
{
    // A small effect grows about its own centre, so the handle stays over it: 8 × 6 at (100, 100)
    // keeps the centre (104, 103). Larger ones gain 5 points on each side, which makes 110 × 50 of
    // 100 × 40.
    const QRectF small = CanvasGeometry::handle(QRectF(100, 100, 8, 6));
    EXPECT_EQ(small.size(), QSizeF(24, 24));
    EXPECT_EQ(small.center(), QPointF(104, 103));
    EXPECT_EQ(CanvasGeometry::handle(QRectF(0, 0, 100, 40)).size(), QSizeF(110, 50));

    struct Case {
        const char* name;
        QPointF anchor;
        QPointF translation;
        QSizeF canvas;
        QPointF placed;
    };
    // The anchor is scaled to points, moved, tested against the middle and scaled back. From 0.4
    // of 1000, 96 points lead to 496, 4 short of the middle, which gives 0.5; 94 lead to 494, 6
    // short, which stays 0.494. The axes snap separately: 50 + 198 = 248 is 2 from the middle of
    // 500, so y becomes 0.5 while x keeps 0.2. In the last row the height 0.5 counts as 1, so 0.2
    // + 30 gives 30.2.
    const std::vector<Case> cases{
        {"a click beside the line snaps", {0.498, 0.3}, {0, 0}, {1000, 500}, {0.5, 0.3}},
        {"4 pt away snaps", {0.4, 0.3}, {96, 0}, {1000, 500}, {0.5, 0.3}},
        {"6 pt away does not", {0.4, 0.3}, {94, 0}, {1000, 500}, {0.494, 0.3}},
        {"down onto the middle", {0.2, 0.1}, {0, 198}, {1000, 500}, {0.2, 0.5}},
        {"beyond the edge is the model's to clamp", {0.9, 0.3}, {300, 0}, {1000, 500}, {1.2, 0.3}},
        {"a canvas of 1 pt or less divides by 1", {0.2, 0.2}, {20, 30}, {1, 0.5}, {20.2, 30.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(CanvasGeometry::dragged(c.anchor, c.translation, c.canvas), c.placed);
    }
}

TEST(CanvasRules, TheFourFrameDragsMoveTheCentreAsThePointerSays)
{
    const QSizeF size(1000, 500);
    const QPointF centre(0.5, 0.5);
    // An empty focus means that this move leaves the centre alone.
    struct Move {
        QPointF translation;
        std::optional<QPointF> focus;
    };
    struct Case {
        const char* name;
        QPointF press;
        bool inside;
        std::vector<Move> moves;
        std::optional<QPointF> ended;
    };
    // Travel is measured from the press, not from the move before: inside, (200, 50) gives 0.5 +
    // 200 / 1000 = 0.7 and 0.5 + 50 / 500 = 0.6. Beside the frame, the press itself sets the
    // centre, 100 / 1000 and 50 / 500, and the travel is added to that.
    const std::vector<Case> cases{
        {"a click inside re-centres on the click", {600, 200}, true, {{{0, 0}, std::nullopt}}, QPointF(0.6, 0.4)},
        {"a drag inside moves by the travel", {600, 200}, true,
            {{{0, 0}, std::nullopt}, {{100, 50}, QPointF(0.6, 0.6)}, {{200, 50}, QPointF(0.7, 0.6)}}, std::nullopt},
        {"a press beside jumps at once", {100, 50}, false, {{{0, 0}, QPointF(0.1, 0.1)}}, std::nullopt},
        {"a drag beside follows the pointer", {100, 50}, false,
            {{{0, 0}, QPointF(0.1, 0.1)}, {{100, 100}, QPointF(0.2, 0.3)}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One origin per gesture, empty at the press. frameMoved() fills it once the gesture moves
        // the centre, and that is how frameEnded() tells a click, which still has to re-centre,
        // from a finished drag.
        std::optional<QPointF> origin;
        for (const Move& move : c.moves) {
            const std::optional<QPointF> focus
                = CanvasGeometry::frameMoved(origin, c.press, c.inside, move.translation, centre, size);
            // Stops the case when one side is empty, so that neither optional is dereferenced
            // without a value.
            ASSERT_EQ(focus.has_value(), move.focus.has_value());
            if (focus)
                expectNear(*focus, *move.focus);
        }
        const std::optional<QPointF> ended = CanvasGeometry::frameEnded(origin, c.press, size);
        ASSERT_EQ(ended.has_value(), c.ended.has_value());
        if (ended)
            expectNear(*ended, *c.ended);
    }
}

TEST(CanvasRules, TheEffectsPanelNamesStepsEffectsAndSources)
{
    DemoScript script;
    for (int i = 0; i < 3; ++i)
        script.steps.emplace_back();
    // The result is an index, empty when there is no selection or when the id belongs to no step.
    EXPECT_FALSE(EffectChoices::step(script, std::nullopt));
    EXPECT_FALSE(EffectChoices::step(script, QUuid::createUuid())) << "a stale selection";
    EXPECT_EQ(EffectChoices::step(script, script.steps[2].id), 2u);

    DemoStep& step = script.steps[1];
    EXPECT_EQ(EffectChoices::hint(step), QStringLiteral("Add to this scene"));
    EXPECT_FALSE(EffectChoices::shown(step, std::nullopt));
    for (const StepEffect::Kind kind : {StepEffect::Kind::badge, StepEffect::Kind::spotlight})
        step.effects.push_back(StepEffect::defaults(kind));
    EXPECT_EQ(EffectChoices::hint(step), QStringLiteral("Drag on the video to position"));
    EXPECT_EQ(EffectChoices::shown(step, script.steps[0].id), 0u) << "an id of another step shows the first";
    EXPECT_EQ(EffectChoices::shown(step, step.effects[1].id), 1u);
    // Entries count from 1, so index 1 reads as 2.
    EXPECT_EQ(EffectChoices::effectEntry(1, step.effects[1]), QStringLiteral("2  \u00B7  Spotlight"));
    EXPECT_EQ(EffectChoices::stepEntry(1, step), QStringLiteral("2  \u00B7  ") + step.title());
    EXPECT_TRUE(EffectChoices::hasRoom(step));
    // Four effects fill a scene, so the two added above still left room.
    step.effects.resize(4);
    EXPECT_FALSE(EffectChoices::hasRoom(step));

    const std::vector<std::pair<PlannerSource, const char*>> names{
        {PlannerSource::builtIn, "Choose model"},
        {PlannerSource::kestrava, "Kestrava"},
        {PlannerSource::openAI, "OpenAI"},
        {PlannerSource::api, "Claude"},
        {PlannerSource::gemini, "Gemini"},
        {PlannerSource::openRouter, "OpenRouter"},
    };
    for (const auto& [source, name] : names)
        EXPECT_EQ(EffectChoices::sourceName(source), QString::fromUtf8(name));
    // A prompt of nothing but white space counts as empty, even with a planner that could take it.
    EXPECT_FALSE(EffectChoices::canSend(QStringLiteral(" \n\t "), PlannerSource::openAI));
    EXPECT_FALSE(EffectChoices::canSend(QStringLiteral("Add a badge"), PlannerSource::builtIn));
    EXPECT_TRUE(EffectChoices::canSend(QStringLiteral("Add a badge"), PlannerSource::openAI));
}
