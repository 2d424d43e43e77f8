/*
 * Shows a real panel and works it by clicks, key strokes and slider values, then checks both the
 * model and what the panel displays. A control writes to the model, the hub passes the change on,
 * and the panel refreshes itself, so settle() comes between acting and looking. Edits made close
 * together on the fixture's clock can share an undo step, and tests advance the clock where they
 * need a separate one. Effect spans are fractions of the scene, which the tests turn into playhead
 * seconds by adding the scene's start.
 */
#include "panels/style/EffectsPanel.h"

#include "editor/ModelFixture.h"
#include "panels/style/EffectEditor.h"
#include "panels/style/EffectPrompt.h"
#include "shell/kit/Field.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"
#include "support/ModelSeam.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The effects panel on the sample project, with scene 1 ten seconds long so that scene 2 starts at 10 s.
class EffectsPanelTest : public ::testing::Test {
protected:
    // The second scene runs from 10 to 14 s and begins without effects, so the tests decide what
    // it holds. It is selected before the panel exists, and the panel has to pick that up by
    // itself.
    EffectsPanelTest()
    {
        hub.follow(model());
        const std::vector<DemoStep>& steps = model().script().steps;
        model().update(steps.at(0).id, true, [](DemoStep& step) { step.duration = 10; });
        model().update(steps.at(1).id, true, [](DemoStep& step) {
            step.duration = 4;
            step.effects.clear();
        });
        model().setShowEffects(true);
        model().selectStep(step().id);
        panel = std::make_unique<EffectsPanel>(model(), hub);
        panel->resize(286, 900);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        settle();
    }

    VudovaModel& model() { return *fixture; }
    // Looked up anew at each call, so it shows the scene as it is after the latest edit.
    const DemoStep& step() const { return fixture->script().steps.at(1); }

    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void click(QAbstractButton& button)
    {
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.width() / 2, button.height() / 2));
        settle();
    }

    // Fetched again at each use, since showing another effect replaces the editor and a kept
    // reference would dangle.
    EffectEditor& editor()
    {
        EXPECT_NE(panel->editor(), nullptr);
        return *panel->editor();
    }

    // The panel is destroyed first, while the hub and the model it was built with still exist.
    test::ModelFixture fixture;
    RefreshHub hub;
    std::unique_ptr<EffectsPanel> panel;
};

} // namespace

TEST_F(EffectsPanelTest, AddButtonsMakeTheKindsDefaultsAndStopAtFour)
{
    EXPECT_EQ(panel->hint().text(), QStringLiteral("Add to this scene"));
    EXPECT_FALSE(panel->effectRow().isVisible());
    EXPECT_EQ(panel->stepPicker().currentIndex(), 1);
    EXPECT_EQ(panel->addButton(StepEffect::Kind::badge).toolTip(), QStringLiteral("Add badge"));
    // Two seconds into the scene, so that the jump back to its start at 10 s can be seen.
    model().seek(12);
    fixture.clock.advance(5);
    click(panel->addButton(StepEffect::Kind::title));
    ASSERT_EQ(step().effects.size(), 1u);
    const StepEffect title = step().effects[0];
    EXPECT_EQ(title.text, QStringLiteral("Your title"));
    EXPECT_EQ(QPointF(title.x, title.y), QPointF(0.5, 0.18));
    EXPECT_EQ(title.size, 1);
    EXPECT_EQ(title.color, StepEffect::Tint::mint);
    EXPECT_EQ(std::pair(title.start, title.end), std::pair(0.0, 1.0));
    EXPECT_EQ(model().activeEffectID(), title.id);
    EXPECT_EQ(model().undoName(), QStringLiteral("Edit Effect"));
    EXPECT_DOUBLE_EQ(model().playhead(), 10) << "the playhead goes to the scene's start";
    EXPECT_EQ(panel->hint().text(), QStringLiteral("Drag on the video to position"));
    EXPECT_TRUE(panel->effectRow().isVisible());
    ASSERT_NE(panel->editor(), nullptr);
    EXPECT_NE(editor().label(), nullptr) << "titles have a label";

    // The clock stands still during the three clicks, so they fall well within the time in which
    // other edits merge, and still leave three steps.
    const std::size_t before = model().history().undoCount();
    for (const StepEffect::Kind kind : {StepEffect::Kind::badge, StepEffect::Kind::spotlight, StepEffect::Kind::arrow})
        click(panel->addButton(kind));
    EXPECT_EQ(model().history().undoCount(), before + 3) << "adds are never merged";
    ASSERT_EQ(step().effects.size(), 4u);
    EXPECT_EQ(QPointF(step().effects[1].x, step().effects[1].y), QPointF(0.78, 0.18));
    EXPECT_EQ(QPointF(step().effects[2].x, step().effects[2].y), QPointF(0.5, 0.5));
    EXPECT_EQ(editor().label(), nullptr) << "arrows have none";
    // Goes through the table of kind names, so a kind added there is checked too.
    for (const auto& [kind, raw] : JsonEnumNames<StepEffect::Kind>::names)
        EXPECT_FALSE(panel->addButton(kind).isEnabled()) << raw;
    EXPECT_EQ(panel->effectPicker().count(), 4);
    EXPECT_EQ(panel->effectPicker().itemText(3), QStringLiteral("4  \u00B7  Arrow"));

    // Removal clears the selection instead of passing it to a neighbour; the panel falls back to
    // showing the first effect. With three left there is room again, so the add buttons come back.
    click(panel->removeButton());
    EXPECT_EQ(step().effects.size(), 3u);
    EXPECT_FALSE(model().activeEffectID());
    EXPECT_EQ(panel->effectPicker().currentIndex(), 0) << "the first remaining one shows";
    EXPECT_TRUE(panel->addButton(StepEffect::Kind::outline).isEnabled());
}

TEST_F(EffectsPanelTest, ChoosingAnEffectSeeksToItsStartAndTheEditorFollowsTheSeekRule)
{
    // The spotlight's start of 0.25 in a scene of 4 s is 1 s in, which puts it at 11 s on the
    // timeline.
    model().editEffects(step().id, [](std::vector<StepEffect>& effects) {
        effects.push_back(StepEffect::defaults(StepEffect::Kind::badge));
        StepEffect later = StepEffect::defaults(StepEffect::Kind::spotlight);
        later.start = 0.25;
        effects.push_back(later);
    });
    settle();
    EXPECT_EQ(panel->effectPicker().currentIndex(), 0);
    // Playback runs first, to show that choosing an effect stops it.
    model().play();
    // Setting the index from code does not emit activated(), which QComboBox keeps for choices by
    // the user, so the test emits it itself.
    panel->effectPicker().setCurrentIndex(1);
    Q_EMIT panel->effectPicker().activated(1);
    settle();
    EXPECT_FALSE(model().isPlaying());
    EXPECT_DOUBLE_EQ(model().playhead(), 11);
    EXPECT_EQ(model().activeEffectID(), step().effects[1].id);
    EXPECT_EQ(editor().effect().id, step().effects[1].id) << "a new editor for the effect on show";

    // Writes of the start, the end and other fields, with the playhead inside or outside the span.
    model().update(step().id, true, [](DemoStep& s) { s.duration = 5; });
    // With 5 s the scene now runs from 10 to 15 s, and the spotlight from 11 s to the end.
    model().editEffects(step().id, [](std::vector<StepEffect>& effects) {
        effects[1].start = 0.2;
        effects[1].end = 1;
    });
    settle();
    struct Case {
        const char* name;
        double playhead;
        EffectField field;
        double value;
        double seen;
    };
    // The rows build on each other. End 0.6 is 13 s, and the playhead goes 0.1 s before it, where
    // the effect still shows. Start 0.3 is 11.5 s. The span is then 11.5 to 13 s: a write of x at
    // 12 s leaves the playhead alone, while one at 14.8 s brings it to 11.5 s.
    const std::vector<Case> cases{
        {"the end shows the frame before the effect leaves", 10.2, EffectField::end, 0.6, 12.9},
        {"the start shows its first frame", 14, EffectField::start, 0.3, 11.5},
        {"across, on screen, stays", 12, EffectField::x, 0.4, 12},
        {"across, off screen, jumps to the start", 14.8, EffectField::x, 0.45, 11.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.clock.advance(5);
        model().seek(c.playhead);
        settle();
        // The field passed along selects the seek rule, so it has to name the member that the
        // lambda changes. The conditional yields a reference, which is why it can be assigned to.
        editor().write(c.field, [&](StepEffect& e) {
            (c.field == EffectField::end ? e.end : c.field == EffectField::start ? e.start : e.x) = c.value;
        });
        settle();
        EXPECT_NEAR(model().playhead(), c.seen, 1e-9);
    }
}

TEST_F(EffectsPanelTest, TheEditorCutsLabelsMergesADragAndRangeChangesRecordNothing)
{
    model().editEffects(step().id, [](std::vector<StepEffect>& effects) {
        // 60 characters are 12 over the limit. The text enters through the model rather than the
        // label field, so the cut has to come from the click on a tint, which has nothing to do
        // with the label.
        StepEffect badge = StepEffect::defaults(StepEffect::Kind::badge);
        badge.text = QString(60, QLatin1Char('a'));
        effects.push_back(badge);
    });
    settle();
    fixture.clock.advance(5);
    click(editor().tint(StepEffect::Tint::coral));
    EXPECT_EQ(step().effects[0].color, StepEffect::Tint::coral);
    EXPECT_EQ(step().effects[0].text.size(), 48) << "any write cuts the label";
    EXPECT_EQ(editor().tint(StepEffect::Tint::coral).toolTip(), QStringLiteral("Coral"));
    EXPECT_EQ(editor().tint(StepEffect::Tint::coral).accessibleName(), QStringLiteral("coral"));
    EXPECT_EQ(editor().row(EffectField::x).value->text(), QStringLiteral("78%"));

    // Slider writes 0.2 s apart are one step; another drag 2 s later is another.
    fixture.clock.advance(5);
    // Counted after the pause, so the first slider write opens a step of its own.
    const std::size_t steps = model().history().undoCount();
    Slider& across = *editor().row(EffectField::x).slider;
    // The slider goes from a twentieth to half of its range. The ten writes span 1.8 s in total.
    for (int i = 1; i <= 10; ++i) {
        fixture.clock.advance(0.2);
        across.setValue(across.maximum() * i / 20);
        settle();
    }
    EXPECT_EQ(model().history().undoCount(), steps + 1);
    EXPECT_EQ(model().undoName(), QStringLiteral("Edit Effect"));
    fixture.clock.advance(2);
    across.setValue(across.maximum() / 4);
    settle();
    EXPECT_EQ(model().history().undoCount(), steps + 2);

    // A new end shrinks the Start slider's range under its value; nothing is written back.
    fixture.clock.advance(5);
    const std::size_t before = model().history().undoCount();
    // This span ends before it starts. The end of 0.05 leaves the Start slider a range that stops
    // near 0.001, far below the effect's 0.5, so the slider has to move its own value.
    model().editEffects(step().id, [](std::vector<StepEffect>& effects) {
        effects[0].start = 0.5;
        effects[0].end = 0.05;
    });
    settle();
    const std::size_t edited = model().history().undoCount();
    // The count alone would not reveal a write by the slider, which could merge into this same
    // step. That is why the stored start is compared as well.
    ASSERT_EQ(edited, before + 1);
    EXPECT_EQ(step().effects[0].start, 0.5) << "the range change wrote nothing";
    const Slider& start = *editor().row(EffectField::start).slider;
    EXPECT_NEAR(start.number(), 0.001, 1e-9);
    model().editEffects(step().id, [](std::vector<StepEffect>& effects) {
        effects[0].start = 0.95;
        effects[0].end = 1;
    });
    settle();
    EXPECT_EQ(model().history().undoCount(), edited) << "merged with the edit before";
    EXPECT_EQ(step().effects[0].start, 0.95);
    // 0.95 of the 4 s scene is 3.8 s, counted from the scene's start and not from the script's.
    EXPECT_EQ(editor().row(EffectField::start).value->text(), QStringLiteral("3.80s"));
}

TEST_F(EffectsPanelTest, TheAIAreaOpensForAWaitingPromptAndRestsWithoutAModel)
{
    EffectPrompt& prompt = panel->prompt();
    EXPECT_FALSE(prompt.expanded());
    // The built-in source is set explicitly, so the test does not depend on what the fixture
    // starts with.
    model().setPlannerSource(PlannerSource::builtIn);
    settle();
    EXPECT_EQ(prompt.modelButton().text(), QStringLiteral("Choose model"));
    click(prompt.toggle());
    ASSERT_TRUE(prompt.expanded());
    EXPECT_EQ(
        prompt.note().text(), QStringLiteral("Sends step titles and captions to the model. Keeps your recording."));
    // Keys go to the field itself and reach the model as they are typed, without sending.
    QTest::keyClicks(&prompt.field(), QStringLiteral("Add a badge"));
    settle();
    EXPECT_EQ(model().effectPrompt(), QStringLiteral("Add a badge"));
    EXPECT_FALSE(prompt.sendButton().isEnabled()) << "the built-in planner adds no effects";
    // The prompt stays as it is; changing the planner is enough to enable the button.
    model().setPlannerSource(PlannerSource::openAI);
    settle();
    EXPECT_TRUE(prompt.sendButton().isEnabled());
    EXPECT_FALSE(prompt.undoButton().isVisible());
    model().setPlanState(PlanState::editingEffects());
    settle();
    // The cast to a reference throws if the button is of another type, which fails the test at
    // this point.
    auto& send = dynamic_cast<KitButton&>(prompt.sendButton());
    EXPECT_EQ(send.text(), QString::fromUtf8("Editing…"));
    EXPECT_TRUE(send.busy()) << "the spinner inside the button";
    model().setPlanState(PlanState::idle());
    settle();
    EXPECT_FALSE(send.busy());

    // Folding the area by hand keeps the typed prompt in the model, and the next time the panel is
    // shown it opens again because of it.
    click(prompt.toggle());
    EXPECT_FALSE(prompt.expanded());
    panel->hide();
    panel->show();
    settle();
    EXPECT_TRUE(prompt.expanded()) << "a typed prompt shows at once";

    click(prompt.modelButton());
    EXPECT_TRUE(model().showPlannerSettings());

    // A progress label locks the editor. The panel's content and the prompt rest, while the close
    // button must keep working, or the panel could not be dismissed during a long run.
    seam(model()).setProgressLabel(QStringLiteral("Writing the script"));
    settle();
    EXPECT_FALSE(panel->content().isEnabled());
    EXPECT_FALSE(prompt.isEnabled());
    EXPECT_TRUE(panel->closeButton().isEnabled());
    click(panel->closeButton());
    EXPECT_FALSE(model().showEffects());
}
