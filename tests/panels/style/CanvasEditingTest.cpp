/*
 * Sends pointer events to the window's native handle, so that Qt itself picks the widget under the
 * point: a handle, the zoom frame or the widget below. Model changes travel through the hub to the
 * layer, and the layer's edits come back as model state, which the tests read together with the
 * undo history. Both directions need the event loop, so a settle() stands between a change and the
 * checks on the layer. The fixture's clock moves by hand, which makes the merging of edits into
 * undo steps repeatable.
 */
#include "panels/style/CanvasEditing.h"

#include "editor/ModelFixture.h"
#include "panels/style/EffectTarget.h"
#include "panels/style/FrameTarget.h"
#include "shell/kit/RefreshHub.h"
#include "support/ModelSeam.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// What lies under the layer: it counts the presses that reach it.
class Below : public QWidget {
public:
    // Stays 0 as long as the layer or one of its children takes the press.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// The editing layer over a stand-in for the page, 1000 × 562 points, on the sample project with the second
// scene selected and the effects panel open.
class CanvasEditingTest : public ::testing::Test {
protected:
    // Order matters: siblings stack in the order they get their parent, so the layer comes after
    // the widget below and lies on top of it. The window owns both through the parent link.
    CanvasEditingTest()
    {
        hub.follow(model());
        window.resize(1000, 562);
        below = new Below;
        below->setParent(&window);
        below->setGeometry(window.rect());
        layer = new CanvasEditing(model(), hub, &window);
        layer->setGeometry(window.rect());
        seam(model()).setDidStartEditing(true);
        // Starts and ends are fractions of the scene. With 6 s, the badge shows from 0 to 1.8 s,
        // the spotlight from 2.4 to 4.2 s and the title from 4.8 to 6 s, so no two share the
        // screen and a seek picks exactly one.
        model().update(step().id, true, [](DemoStep& s) {
            s.duration = 6;
            s.effects.clear();
            for (const auto& [kind, start, end] :
                {std::tuple(StepEffect::Kind::badge, 0.0, 0.3), std::tuple(StepEffect::Kind::spotlight, 0.4, 0.7),
                    std::tuple(StepEffect::Kind::title, 0.8, 1.0)}) {
                StepEffect effect = StepEffect::defaults(kind);
                effect.start = start;
                effect.end = end;
                s.effects.push_back(effect);
            }
        });
        model().selectStep(step().id);
        model().setShowEffects(true);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    VudovaModel& model() { return *fixture; }
    const DemoStep& step() const { return fixture->script().steps.at(1); }
    // Seconds on the timeline of the whole script, which is what seek() takes, so tests add an
    // offset within the scene to it.
    double start() const { return fixture->script().startTimes().at(1); }

    // The second pass handles what the first pass may have queued, such as a refresh that posts
    // further work.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A press, moves and a release through the window, as the pointer gives them.
    void drag(QPoint from, const std::vector<QPoint>& path)
    {
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, from);
        for (const QPoint at : path) {
            // The clock moves by 0.1 s per point, so a path of three points lasts 0.3 s and its
            // writes stay close enough to share one undo step.
            fixture.clock.advance(0.1);
            QTest::mouseMove(window.windowHandle(), at);
            settle();
        }
        // An empty path makes this a click at the starting point.
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, path.empty() ? from : path.back());
        settle();
    }

    static QAccessibleInterface* access(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

    // Members are destroyed in reverse order: the window takes the layer with it before the hub
    // and the model that the layer was built on go away.
    test::ModelFixture fixture;
    RefreshHub hub;
    QWidget window;
    Below* below = nullptr;
    CanvasEditing* layer = nullptr;
};

} // namespace

TEST_F(CanvasEditingTest, OnlyEffectsOnScreenGetHandlesAndTheFirstShowsAsSelected)
{
    // Halfway through the scene is fraction 0.5, inside the spotlight's 0.4 to 0.7 and outside the
    // other two spans.
    model().seek(start() + 6 * 0.5);
    settle();
    EXPECT_EQ(layer->handles(), 1);
    EffectTarget* spotlight = layer->handle(step().effects[1].id);
    ASSERT_NE(spotlight, nullptr) << "only the second is on screen";
    EXPECT_FALSE(spotlight->selected()) << "the selected one is the scene's first";
    EXPECT_EQ(spotlight->accessibleName(), QStringLiteral("Move spotlight"));
    EXPECT_EQ(access(spotlight)->text(QAccessible::Value), QStringLiteral("50 percent across, 50 percent down"));

    // 0.1 s of 6 s is about 0.017, so the badge is now on screen and the spotlight is not.
    model().seek(start() + 0.1);
    settle();
    EffectTarget* badge = layer->handle(step().effects[0].id);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->selected());
    EXPECT_EQ(layer->handles(), 1);
    EXPECT_GE(badge->width(), 24);

    // The layer goes whenever editing cannot happen, and comes back.
    for (const auto& change : std::vector<std::function<void(bool)>>{
             [&](bool on) { on ? model().play() : model().pause(); },
             [&](bool on) { model().setShowExport(on); },
             [&](bool on) { model().setFocusMode(on); },
             [&](bool on) { model().setShowEffects(!on); },
         }) {
        // In each entry, true brings about the state that forbids editing; the effects panel's
        // entry is therefore inverted, as closing the panel is what hides the handles.
        change(true);
        settle();
        EXPECT_EQ(layer->handles(), 0);
        change(false);
        // Seeks again because the change may have moved the playhead, as playing does, and the
        // badge must be on screen to be counted.
        model().seek(start() + 0.1);
        settle();
        EXPECT_EQ(layer->handles(), 1);
    }
}

TEST_F(CanvasEditingTest, AClickOnAHandleSelectsAndSnapsItAndAClickBesideReachesThePage)
{
    // Puts the spotlight slightly left of the centre line: 0.002 of a page at most 1000 points
    // wide is 2 points or less, well within the snapping distance. Its span now starts with the
    // scene.
    model().editEffects(step().id, [](std::vector<StepEffect>& effects) {
        effects[1].x = 0.498;
        effects[1].start = 0;
    });
    model().seek(start() + 6 * 0.5);
    settle();
    EffectTarget* target = layer->handle(step().effects[1].id);
    ASSERT_NE(target, nullptr);
    // geometry() is in the parent's coordinates. The layer starts at the window's origin, so the
    // point also serves as a position in the window.
    const QPoint centre = target->geometry().center();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    settle();
    EXPECT_EQ(model().activeEffectID(), step().effects[1].id);
    EXPECT_EQ(step().effects[1].x, 0.5) << "a click without motion still snaps to the centre line";
    EXPECT_EQ(below->presses, 0);

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 540));
    EXPECT_EQ(below->presses, 1) << "the page under the layer takes clicks beside the handles";

    // A drag is one step; it shows the guide while on the centre line, and the model keeps the edges.
    fixture.clock.advance(5);
    // Counted after the clock has jumped 5 s, so the coming gesture cannot merge into the click's
    // edit and leave the count unchanged.
    const std::size_t steps = model().history().undoCount();
    // A press without motion is enough to show the guide, because the spotlight already sits at
    // 0.5. The count checked below covers this press as well as the drag: together they add one
    // step.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, centre);
    settle();
    EXPECT_TRUE(layer->verticalGuide());
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, centre);
    settle();
    EXPECT_FALSE(layer->verticalGuide());
    // The first point, 6 points off, is just beyond the hold of the centre line. The last asks for
    // at least 0.5 + 495 / 1000 = 0.995, which the model cuts to 0.97.
    drag(centre, {centre + QPoint(6, 0), centre + QPoint(300, 0), centre + QPoint(495, 0)});
    EXPECT_EQ(step().effects[1].x, 0.97);
    EXPECT_EQ(model().history().undoCount(), steps + 1);
    EXPECT_EQ(model().undoName(), QStringLiteral("Edit Effect"));

    // The accessibility actions nudge by one percent.
    target = layer->handle(step().effects[1].id);
    ASSERT_NE(target, nullptr);
    // One percent to the right of the limit changes nothing, so the limit holds for nudges as it
    // does for drags.
    target->nudge(1, 0);
    EXPECT_EQ(step().effects[1].x, 0.97);
    access(target)->actionInterface()->doAction(QStringLiteral("Move up"));
    // Up lowers y by 0.01, from the middle at 0.5.
    EXPECT_NEAR(step().effects[1].y, 0.49, 1e-9);
    EXPECT_EQ(access(target)->actionInterface()->actionNames(),
        QStringList({QStringLiteral("Move left"), QStringLiteral("Move right"), QStringLiteral("Move up"),
            QStringLiteral("Move down")}));
}

TEST_F(CanvasEditingTest, TheZoomFrameMovesTheCentreByClickAndDrag)
{
    model().setInspectorOpen(true);
    model().addZoom();
    settle();
    // Fatal on failure, because the focus lambda below dereferences the editing frame.
    ASSERT_TRUE(model().editingFrame());
    FrameTarget* frame = layer->frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(layer->handles(), 0) << "framing shows only the frame";
    EXPECT_EQ(frame->toolTip(), QStringLiteral("Drag this frame or click to move the center"));
    const QRect content = frame->geometry();

    const auto focus = [&] { return model().editingFrame()->focus; };
    // frame() is relative to the widget, while the mouse events need window coordinates.
    const QRectF box = frame->frame().translated(content.topLeft());
    // An eighth of the width beside the middle is still inside the box, whose edge is four eighths
    // away, yet far enough for the click to move the centre.
    const QPoint inside = (box.center() + QPointF(box.width() / 8, 0)).toPoint();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inside);
    settle();
    // Worked out from the whole-number point that is really clicked. Using the unrounded box
    // position could be off by up to half a point, far more than the tolerance of 1e-9.
    const QPointF clicked(
        (inside.x() - content.x()) / double(content.width()), (inside.y() - content.y()) / double(content.height()));
    EXPECT_NEAR(focus().x(), clicked.x(), 1e-9) << "a click inside re-centres on the click";
    EXPECT_EQ(model().undoName(), QStringLiteral("Reframe Zoom"));
    EXPECT_EQ(model().editingFrame()->manualFocus, true);

    access(frame)->actionInterface()->doAction(QStringLiteral("Center"));
    settle();
    EXPECT_EQ(focus(), QPointF(0.5, 0.5));
    EXPECT_EQ(access(frame)->text(QAccessible::Name), QStringLiteral("Zoom center"));

    // Near the content's corner rather than in the box. The count also covers the earlier click
    // inside, so neither press fell through to the page.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, content.topLeft() + QPoint(2, 2));
    EXPECT_EQ(below->presses, 0) << "the frame takes the whole content rectangle";
}
