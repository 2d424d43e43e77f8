/*
 * Runs a ShotInspector against a model and checks both directions: which parts it shows for a
 * given model state, and which edits and undo steps its controls write back. The hub follows the
 * model and keeps the inspector current, so a test changes the model, calls settle() and then
 * reads the widgets. Tests of the scene controls first call direct(), which gives the film a
 * direction with shots. The controls exist only while there is a shot to edit, so tests check the
 * pointer before using it.
 */
#include "panels/script/ShotInspector.h"

#include "editor/ModelFixture.h"
#include "panels/script/FocusPicture.h"
#include "panels/script/SceneControls.h"
#include "panels/script/ShotNames.h"
#include "shell/kit/Field.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"
#include "support/ModelSeam.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The inspector on a real model with a recording, shown off screen and kept current by the hub.
class ShotInspectorTest : public ::testing::Test {
protected:
    // The recording is set before the inspector is built, so the inspector starts with a take.
    // take() is safe to call this early because it touches only the model and the event queue.
    ShotInspectorTest()
    {
        take(QStringLiteral("/elsewhere/take.mp4"));
        hub.follow(model());
        inspector = std::make_unique<ShotInspector>(model(), hub);
        inspector->resize(296, 700);
        inspector->show();
        settle();
    }

    VudovaModel& model() { return *fixture; }
    const std::vector<DemoStep>& steps() { return model().script().steps; }
    void settle()
    {
        // Two rounds, because handling one event can queue another, such as a layout after a
        // refresh.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // A real mouse press and release in the middle of the widget, so the widget's own click
    // handling is covered too.
    void click(QWidget& widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        settle();
    }
    // Setting another path stands for a new take. The duration is taken from the script, so
    // recording and scenes agree in length.
    void take(const QString& path)
    {
        Recording recording;
        recording.rawURL = QUrl::fromLocalFile(path);
        recording.duration = model().script().totalDuration();
        seam(model()).setRecording(recording);
        settle();
    }
    // An orbit style whose direction holds a shot for every scene, scene 1 selected.
    void direct(bool titles = false)
    {
        // The template comes first, because the direction is then written into the film style it
        // sets up.
        model().chooseTemplate(FilmTemplate::orbit);
        model().editFilm(QStringLiteral("Direct Scenes"), std::nullopt, [&](FilmStyle& style) {
            style.titles = titles;
            DirectedCut cut;
            for (std::size_t i = 0; i < steps().size(); ++i) {
                ShotPlan shot;
                // Shots are numbered from 1 while the loop counts from 0. They are stored under
                // the scene's id, not under this number.
                shot.index = int(i) + 1;
                shot.observation = QStringLiteral("A chart in the middle");
                cut.shots[steps()[i].id] = shot;
            }
            cut.hero = steps().front().id;
            style.direction = cut;
        });
        // A failed ASSERT leaves only this helper, not the test that called it. It guards the
        // reads in stored(), which dereference both the film and its direction.
        ASSERT_TRUE(model().activeFilm() && model().activeFilm()->direction);
        // The selection decides which shot the inspector offers, so controls for scene 1 are there
        // when this returns.
        model().selectStep(steps()[0].id);
        settle();
    }
    // Takes an index from 0, so stored(0) is the shot numbered 1. It returns a copy of the present
    // state, so call it again after each edit. It needs direct() to have run first.
    ShotPlan stored(int scene) { return model().activeFilm()->direction->shots.at(steps()[scene].id); }
    static void choose(KitButton& menu, const QString& title)
    {
        // Triggers the action without opening the menu, which would wait for input. The text has
        // to match in full. Returning at once keeps the loop away from actions that the handler
        // may have replaced.
        for (QAction* action : menu.menu()->actions())
            if (action->text() == title) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << title.toStdString();
    }

    // The inspector holds on to the model and the hub, so it is declared last and destroyed first.
    ModelFixture fixture;
    RefreshHub hub;
    std::unique_ptr<ShotInspector> inspector;
};

} // namespace

TEST_F(ShotInspectorTest, EachSourceAsksForWhatItNeedsAndSixtyScenesIsTheLimit)
{
    model().setPlannerSource(PlannerSource::builtIn);
    settle();
    EXPECT_TRUE(inspector->chooseDirector().isVisible());
    EXPECT_FALSE(inspector->brief().isVisible());
    EXPECT_FALSE(inspector->tooMany().isVisible());
    click(inspector->chooseDirector());
    EXPECT_TRUE(model().showPlannerSettings());
    // Put back to false, so that the later check of the same flag proves that the "use key" button
    // set it.
    model().setShowPlannerSettings(false);

    model().setPlannerSource(PlannerSource::kestrava);
    settle();
    click(inspector->signIn());
    EXPECT_TRUE(model().showAccount());
    click(inspector->useKey());
    EXPECT_TRUE(model().showPlannerSettings());

    model().setPlannerSource(PlannerSource::openAI);
    DemoScript script = model().script();
    // Copies the first scene but gives it a new id, because scenes are told apart by id and the
    // shots are stored under it.
    const auto another = [&] {
        DemoStep step = script.steps.front();
        step.id = QUuid::createUuid();
        return step;
    };
    // Exactly 60 scenes are still allowed. The 61st, added further down, swaps the brief for the
    // notice.
    while (script.steps.size() < 60)
        script.steps.push_back(another());
    seam(model()).setScript(script);
    settle();
    EXPECT_TRUE(inspector->brief().isVisible());
    EXPECT_TRUE(inspector->direct().isVisible());
    EXPECT_EQ(inspector->source().text(), QStringLiteral("OpenAI"));
    script.steps.push_back(another());
    seam(model()).setScript(script);
    settle();
    EXPECT_FALSE(inspector->brief().isVisible());
    EXPECT_TRUE(inspector->tooMany().isVisible());
}

TEST_F(ShotInspectorTest, ThePastedBriefKeepsItsFirst440CharactersUntilANewTake)
{
    model().setPlannerSource(PlannerSource::openAI);
    settle();
    // The 500 characters arrive in one insertion, like a paste. The first 440 stay and the other
    // 60 are dropped, instead of the whole text being refused.
    inspector->brief().setFocus();
    inspector->brief().insert(QString(500, u'x'));
    EXPECT_EQ(inspector->brief().text(), QString(440, u'x'));
    // The brief belongs to one take, so a recording with another path empties the field.
    take(QStringLiteral("/elsewhere/second-take.mp4"));
    EXPECT_EQ(inspector->brief().text(), QString());
}

TEST_F(ShotInspectorTest, DirectingShowsOnlyTheProgressAndTheIssueCanBeDismissed)
{
    // The issue is set before directing starts, so hiding it below is due to the progress and not
    // to a missing issue.
    model().setDirectorIssue(QStringLiteral("The director answered no shots."));
    settle();
    EXPECT_TRUE(inspector->issue().isVisible());
    seam(model()).setDirectingShots(true);
    settle();
    EXPECT_TRUE(inspector->stop().isVisible());
    EXPECT_EQ(inspector->progress().text(), QString::fromUtf8("Reading scenes…"));
    EXPECT_FALSE(inspector->issue().isVisible());
    EXPECT_FALSE(inspector->chooseDirector().isVisible() || inspector->brief().isVisible());
    // The issue must be back before it can be dismissed, since a click needs a visible button.
    // Dismissing clears it in the model, not just on screen.
    seam(model()).setDirectingShots(false);
    settle();
    click(inspector->dismiss());
    EXPECT_EQ(model().directorIssue(), std::nullopt);
    EXPECT_FALSE(inspector->issue().isVisible());
}

TEST_F(ShotInspectorTest, TheDirectionSwitchesOffAsOneStepAndARepeatPassHidesTheControls)
{
    direct();
    ASSERT_NE(inspector->controls(), nullptr);
    EXPECT_TRUE(inspector->enabled().isChecked());
    // Switching off keeps the direction and only clears its flag. The controls go away, but the
    // checkbox stays so that the direction can be switched on again.
    click(inspector->enabled());
    EXPECT_FALSE(model().activeFilm()->direction->enabled);
    EXPECT_EQ(model().undoName(), QStringLiteral("Toggle Scene Direction"));
    EXPECT_EQ(inspector->controls(), nullptr);
    EXPECT_TRUE(inspector->enabled().isVisible());
    // Passing false undoes. One undo is enough to bring the controls back, so the switch was a
    // single step.
    model().performHistory(false);
    settle();
    ASSERT_NE(inspector->controls(), nullptr);

    // The same button opens and cancels the repeat pass, and its text changes to "Cancel" in
    // between. The scene controls are gone only for that time.
    click(inspector->again());
    EXPECT_TRUE(inspector->repeatPass());
    EXPECT_EQ(inspector->controls(), nullptr);
    EXPECT_EQ(inspector->again().text(), QStringLiteral("Cancel"));
    click(inspector->again());
    EXPECT_NE(inspector->controls(), nullptr);

    // A selection without a shot, or none, shows the header alone.
    seam(model()).setSelectedStepID(std::nullopt);
    settle();
    EXPECT_EQ(inspector->controls(), nullptr);
    EXPECT_TRUE(inspector->enabled().isVisible());
}

TEST_F(ShotInspectorTest, SceneControlsWriteNamedStepsThatMergeOnlyForOneControlOnOneScene)
{
    direct(true);
    // This pointer is used while scene 1 stays selected. After the change to scene 2 the test asks
    // the inspector for the controls again.
    SceneControls* controls = inspector->controls();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->scenes().text(), QStringLiteral("Scene 1 of ") + QString::number(steps().size()));
    // The first scene has no transition row; the second, selected at the end of this test, does.
    EXPECT_FALSE(controls->transitionRow().isVisible());
    EXPECT_EQ(controls->framing().text(), QStringLiteral("Natural"));
    // The button reads "Natural" although no option is checked, so its text cannot be taken from
    // the checked action.
    for (QAction* option : controls->framing().menu()->actions())
        EXPECT_FALSE(option->isChecked()) << option->text().toStdString();

    choose(controls->camera(), ShotNames::camera(ShotPlan::Camera::dolly));
    settle();
    EXPECT_EQ(stored(0).camera, ShotPlan::Camera::dolly);
    EXPECT_EQ(model().undoName(), QStringLiteral("Change Camera"));

    // A 51st character or a line break is refused and the field shows the stored text.
    choose(controls->title(), QStringLiteral("Side"));
    settle();
    ASSERT_TRUE(controls->headline().isVisible());
    controls->headline().setFocus();
    // Exactly 50 characters are still accepted. The next key changes neither the stored headline
    // nor the field.
    QTest::keyClicks(&controls->headline(), QString(50, u'h'));
    settle();
    EXPECT_EQ(stored(0).headline, QString(50, u'h'));
    QTest::keyClicks(&controls->headline(), QStringLiteral("i"));
    settle();
    EXPECT_EQ(stored(0).headline, QString(50, u'h'));
    EXPECT_EQ(controls->headline().text(), QString(50, u'h'));

    // Two slider moves make one step; the other slider and another scene make their own.
    const std::size_t before = model().history().undoCount();
    Q_EMIT controls->landAt().edited(0.3);
    Q_EMIT controls->landAt().edited(0.35);
    settle();
    EXPECT_EQ(stored(0).at, 0.35);
    EXPECT_EQ(model().history().undoCount(), before + 1);
    EXPECT_EQ(model().undoName(), QStringLiteral("Time Camera"));
    Q_EMIT controls->travel().edited(0.8);
    EXPECT_EQ(model().history().undoCount(), before + 2);
    EXPECT_EQ(model().undoName(), QStringLiteral("Adjust Shot"));

    // Focus dragged past the picture's edge stops at it; "Center focus" is a step of its own.
    Q_EMIT controls->picture().moved(ShotNames::focus({500, -40}, {240, 135}));
    settle();
    EXPECT_EQ(stored(0).x, 1.0);
    EXPECT_EQ(stored(0).y, 0.0);
    EXPECT_EQ(model().undoName(), QStringLiteral("Set Focus"));
    Q_EMIT controls->picture().centred();
    settle();
    EXPECT_EQ(stored(0).x, 0.5);
    EXPECT_EQ(model().undoName(), QStringLiteral("Center Focus"));

    // The header menu selects the second scene, whose fresh controls have a transition and a collapsed group.
    choose(controls->scenes(), QStringLiteral("2   ") + model().sceneTitle(steps()[1]));
    settle();
    EXPECT_EQ(model().selectedStepID(), steps()[1].id);
    ASSERT_NE(inspector->controls(), nullptr);
    EXPECT_EQ(inspector->controls()->id(), steps()[1].id);
    EXPECT_TRUE(inspector->controls()->transitionRow().isVisible());
    EXPECT_FALSE(inspector->controls()->details().isVisible());
}

TEST_F(ShotInspectorTest, ScreenReadersReadTheFocusAndLandAtFiguresAndCenterTheFocus)
{
    direct(true);
    SceneControls* controls = inspector->controls();
    ASSERT_NE(controls, nullptr);
    // The percentages are cut off, not rounded: 0.409 reads as 40% and 0.7299 as 72%, where
    // rounding would give 41% and 73%.
    Q_EMIT controls->picture().moved(QPointF(0.409, 0.7299));
    settle();
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(&controls->picture());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("Scene focus"));
    EXPECT_EQ(picture->text(QAccessible::Value), QStringLiteral("40%, 72%"));
    ASSERT_NE(picture->actionInterface(), nullptr);
    EXPECT_TRUE(picture->actionInterface()->actionNames().contains(QStringLiteral("Center focus")));
    // The action is called by the name it is listed under. It leads to the same undo step as
    // centring from the picture itself.
    picture->actionInterface()->doAction(QStringLiteral("Center focus"));
    settle();
    EXPECT_EQ(stored(0).x, 0.5);
    EXPECT_EQ(stored(0).y, 0.5);
    EXPECT_EQ(model().undoName(), QStringLiteral("Center Focus"));
    // The interface fetched before the edit reports the new value, so the value is read from the
    // widget's present state.
    EXPECT_EQ(picture->text(QAccessible::Value), QStringLiteral("50%, 50%"));

    QAccessibleInterface* landAt = QAccessible::queryAccessibleInterface(&controls->landAt());
    ASSERT_NE(landAt, nullptr);
    EXPECT_EQ(landAt->role(), QAccessible::Slider);
    EXPECT_EQ(landAt->text(QAccessible::Name), QStringLiteral("Land at"));
    ASSERT_NE(landAt->valueInterface(), nullptr);
    // Landing is limited to the range from 0.1 to 0.9 of the slider, and screen readers are told
    // these same limits.
    EXPECT_DOUBLE_EQ(landAt->valueInterface()->minimumValue().toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(landAt->valueInterface()->maximumValue().toDouble(), 0.9);
    // A value set through accessibility has to reach the model as a named step, just as a slider
    // move does, and not merely shift the handle.
    landAt->valueInterface()->setCurrentValue(0.42);
    settle();
    // The small tolerance allows for floating-point error on the way through the slider.
    EXPECT_NEAR(stored(0).at, 0.42, 1e-9);
    EXPECT_EQ(model().undoName(), QStringLiteral("Time Camera"));
    EXPECT_EQ(landAt->text(QAccessible::Value), QStringLiteral("42%"));
}

TEST_F(ShotInspectorTest, WithoutTitlesThereIsNoTitleRow)
{
    // The direction still has shots here, so the controls exist. The title row and the headline
    // exist too and are only hidden, which is why they can be asked for their visibility.
    direct(false);
    ASSERT_NE(inspector->controls(), nullptr);
    EXPECT_FALSE(inspector->controls()->titleRow().isVisible());
    EXPECT_FALSE(inspector->controls()->headline().isVisible());
}
