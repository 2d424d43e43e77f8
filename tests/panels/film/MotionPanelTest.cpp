/*
 * Checks the motion panel against a real model: clicks and emitted signals go in at the widgets,
 * and the assertions read the model's settings, playhead and undo history as well as what the
 * panel then displays. A RefreshHub follows the model, and settle() runs between a change and the
 * checks on the widgets; the hover events are the exception, as they take effect at once. Undo
 * steps are compared with a count taken earlier in the same test, so steps spent on setup do not
 * matter.
 */
#include "panels/film/MotionPanel.h"

#include "editor/RecordedProject.h"
#include "panels/film/MotionControls.h"
#include "panels/film/MotionOption.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"
#include "support/ModelSeam.h"
#include "support/WidgetQueries.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Searches the rows of the collection on show, so a template from another collection gives null.
MotionOption* row(const MotionPanel& panel, FilmTemplate film)
{
    for (MotionOption* option : panel.options())
        if (option->film() == film)
            return option;
    return nullptr;
}

// The panel on the recorded project, tall enough for full rows, with a marker for the scene-direction block.
struct Motion : ::testing::Test {
    RecordedProject fixture;
    VudovaModel& model = *fixture.model;
    // Declared between the model and the panel because the panel is built with the hub; members
    // are destroyed in reverse, so the hub also outlives the panel.
    RefreshHub hub;
    MotionPanel panel{model, hub, [] { return new QWidget; }};

    Motion()
    {
        hub.follow(model);
        panel.resize(304, 700);
        panel.show();
        model.setShowMotion(true);
        settle();
    }

    void choose(FilmTemplate film)
    {
        MotionOption* option = row(panel, film);
        // A fatal assertion leaves this helper but not the test that called it: a missing row is
        // recorded as a failure and the test goes on without the click.
        ASSERT_NE(option, nullptr);
        option->click();
        settle();
    }
};

} // namespace

TEST_F(Motion, RowsChooseTemplatesAsOneStepAndOriginalSwitchesTheStyleOff)
{
    EXPECT_NE(panel.direction(), nullptr) << "the recording brings the scene direction";
    EXPECT_EQ(panel.collection().text(), QStringLiteral("Cinematic"));
    EXPECT_FALSE(panel.original().isEnabled());
    EXPECT_EQ(panel.original().symbol(), QStringLiteral("checkmark"));
    EXPECT_FALSE(panel.controls().isVisibleTo(&panel));
    ASSERT_EQ(panel.options().size(), 5u);
    EXPECT_FALSE(panel.options().front()->compact());

    choose(FilmTemplate::lift);
    ASSERT_TRUE(model.activeFilm());
    EXPECT_EQ(model.activeFilm()->filmTemplate, FilmTemplate::lift);
    EXPECT_EQ(model.undoName(), QStringLiteral("Change Template"));
    EXPECT_TRUE(row(panel, FilmTemplate::lift)->selected());
    EXPECT_TRUE(panel.original().isEnabled());
    EXPECT_TRUE(panel.original().symbol().isEmpty());
    EXPECT_TRUE(panel.controls().isVisibleTo(&panel));

    const std::size_t steps = model.history().undoCount();
    choose(FilmTemplate::lift);
    EXPECT_EQ(model.history().undoCount(), steps) << "the active template again changes nothing";

    panel.original().click();
    settle();
    EXPECT_FALSE(model.activeFilm());
    ASSERT_TRUE(model.settings().film);
    EXPECT_FALSE(model.settings().film->enabled);
    EXPECT_EQ(model.motionCollection(), FilmGoal::cinematic) << "switching off keeps the list";

    // An undo to a template of another collection brings that collection into view.
    model.setMotionCollection(FilmGoal::founder);
    settle();
    // The latest step is the switch-off, as moving to the founder collection recorded none.
    // Undoing it turns lift back on, and the list returns from founder to cinematic.
    model.performHistory(false);
    settle();
    EXPECT_EQ(model.activeFilm()->filmTemplate, FilmTemplate::lift);
    EXPECT_EQ(panel.collection().text(), QStringLiteral("Cinematic"));
}

TEST_F(Motion, AnIntensityDragIsOneStepAndEachToggleIsItsOwn)
{
    choose(FilmTemplate::orbit);
    MotionControls& controls = panel.controls();
    const std::size_t steps = model.history().undoCount();
    // Three edits, each followed by 0.2 s on the fixture's clock and a refresh, must merge into
    // one step. The signal is emitted directly, so no pointer position has to be converted to a
    // value.
    for (const double value : {0.9, 0.7, 0.5}) {
        Q_EMIT controls.intensity().edited(value);
        fixture.clock.advance(0.2);
        settle();
    }
    EXPECT_DOUBLE_EQ(model.activeFilm()->intensity, 0.5);
    EXPECT_EQ(model.history().undoCount(), steps + 1);
    EXPECT_EQ(model.undoName(), QStringLiteral("Adjust Motion"));
    EXPECT_EQ(controls.percent().text(), MotionState::percentOf(0.5));

    controls.titles().click();
    settle();
    controls.backdrop().click();
    settle();
    // One step for the whole drag plus one for each of the two toggles.
    EXPECT_EQ(model.history().undoCount(), steps + 3);
    EXPECT_EQ(model.undoName(), QStringLiteral("Change Background"));
    EXPECT_EQ(model.activeFilm()->titles, !FilmStyle::madeFor(FilmTemplate::orbit).usesTitles());

    model.editSettings([](VudovaSettings& settings) { settings.captionsEnabled = false; });
    settle();
    EXPECT_FALSE(controls.titles().isEnabled());
    EXPECT_EQ(controls.titles().isChecked(), model.activeFilm()->usesTitles());
}

TEST_F(Motion, TheResultFrameIsTakenFromThePlayheadAndItsButtonPausesAndSeeks)
{
    choose(FilmTemplate::orbit);
    MotionControls& controls = panel.controls();
    controls.result().click();
    settle();
    ASSERT_TRUE(model.activeFilm()->openOnResult);
    EXPECT_EQ(model.undoName(), QStringLiteral("Change Opening"));
    EXPECT_TRUE(controls.resultRow().isVisibleTo(&panel));

    model.seek(5);
    controls.useFrame().click();
    settle();
    EXPECT_EQ(model.undoName(), QStringLiteral("Set Result Frame"));
    EXPECT_EQ(model.activeFilm()->hero, fixture.step(2));
    // Read before seeking away: the stored hero is a step, while heroTime is a time on the film
    // timeline, which the playhead can be compared with below.
    const double hero = model.filmTimeline()->heroTime;

    model.seek(0);
    model.play();
    settle();
    ASSERT_TRUE(model.isPlaying());
    controls.heroTime().click();
    settle();
    EXPECT_FALSE(model.isPlaying());
    EXPECT_NEAR(model.playhead(), hero, 1e-6);
}

TEST_F(Motion, ALockDisablesTheColumnAndOriginalButNotCloseAndDirectingKeepsTheColumn)
{
    choose(FilmTemplate::orbit);
    seam(model).setProgressLabel(QStringLiteral("Preparing scene frames\u2026"));
    settle();
    EXPECT_FALSE(panel.column().isEnabled());
    EXPECT_FALSE(panel.original().isEnabled());
    EXPECT_TRUE(panel.close().isEnabled());
    // The progress label stays set, so the lock still holds here; directing lifts it for the
    // column but not for Original.
    seam(model).setDirectingShots(true);
    settle();
    EXPECT_TRUE(panel.column().isEnabled());
    EXPECT_FALSE(panel.original().isEnabled());

    panel.close().click();
    settle();
    EXPECT_FALSE(model.showMotion());
}

TEST_F(Motion, TheAiPickSwitchesTheSuggestionOnAndTheShortcutOnlyMovesTheList)
{
    choose(FilmTemplate::orbit);
    // Choosing no template switches the style off but keeps it stored, which the next line relies
    // on: it dereferences settings.film to place the suggestion.
    model.chooseTemplate(std::nullopt);
    model.editSettings([](VudovaSettings& settings) { settings.film->suggested = FilmTemplate::rush; });
    settle();
    ASSERT_TRUE(panel.side().isVisibleTo(&panel));
    EXPECT_EQ(panel.side().text(), QStringLiteral("AI pick \u00B7 Rush"));
    panel.side().click();
    settle();
    EXPECT_EQ(model.activeFilm()->filmTemplate, FilmTemplate::rush);
    EXPECT_EQ(panel.collection().text(), QStringLiteral("Hype"));

    // With the suggestion gone and a list on show that lacks rush, the same button becomes a
    // shortcut to the active template's collection. Its label loses the AI prefix and a click adds
    // no undo step.
    model.editSettings([](VudovaSettings& settings) { settings.film->suggested.reset(); });
    model.setMotionCollection(FilmGoal::showcase);
    settle();
    EXPECT_EQ(panel.side().text(), QStringLiteral("Rush"));
    const std::size_t steps = model.history().undoCount();
    panel.side().click();
    settle();
    EXPECT_EQ(model.motionCollection(), FilmGoal::hype);
    EXPECT_EQ(model.history().undoCount(), steps);

    // The menu's entries set the collection without a step.
    for (QAction* action : panel.collections().actions())
        if (action->text() == QStringLiteral("Walkthrough"))
            action->trigger();
    settle();
    EXPECT_EQ(panel.collection().text(), QStringLiteral("Walkthrough"));
    EXPECT_EQ(model.history().undoCount(), steps);
}

TEST_F(Motion, ALateLeaveOfOneRowKeepsTheNextRowHighlighted)
{
    MotionOption* first = panel.options()[0];
    MotionOption* second = panel.options()[1];
    // sendEvent delivers at once and does not take ownership, so events on the stack work and one
    // enter event serves both rows. The order enter, enter, leave is the point: the first row's
    // leave must not clear the hover that the second has already taken.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(first, &enter);
    QApplication::sendEvent(second, &enter);
    QApplication::sendEvent(first, &leave);
    EXPECT_EQ(panel.hover(), second->film());
    EXPECT_TRUE(second->highlighted());
    EXPECT_FALSE(first->highlighted());

    // 499 is just under the limit of 500 at which rows become full, so they turn compact here,
    // while the fixture's 700 left them full.
    panel.resize(304, 49 + 499);
    settle();
    EXPECT_TRUE(panel.options().front()->compact());
}
