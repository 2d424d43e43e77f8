/*
 * Drives the template chooser as a user does, with clicks, pointer moves and focus, and checks
 * what reaches the bound choice. The button reads and writes that choice through a binding and
 * opens a popover with the browser; the browser keeps its own shown goal and audition, which leave
 * the choice alone until something is picked. Two further tests build the contact sheet alone, to
 * see when it takes samples and when it renders again. Rendering and closing finish later, so
 * those results are awaited with eventually().
 */
#include "editor/ModelFixture.h"
#include "model/SampleProject.h"
#include "model/StarterMedia.h"
#include "panels/film/FilmBrowser.h"
#include "panels/film/FilmChoiceButton.h"
#include "panels/film/FilmContactSheet.h"
#include "panels/film/FilmRow.h"
#include "panels/film/MovingFilmThumb.h"
#include "platform/input/SyntheticPointer.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Popover.h"
#include "shell/kit/Segmented.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/WidgetQueries.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The chooser in a window of its own on a real model, bound to `choice`.
struct Chooser : ::testing::Test {
    ModelFixture fixture;
    // Refers into the fixture, which therefore has to be declared first.
    VudovaModel& model = *fixture;
    // Starts with a template and a frame provider set, so that tests can see which of the two a
    // pick replaces.
    FilmChoice choice{FilmGoal::cinematic, FilmTemplate::lift, false, PlannerSource::builtIn};
    QWidget window;
    FilmChoiceButton* button = nullptr;

    Chooser()
    {
        auto* column = new QVBoxLayout(&window);
        // The binding's lambdas work on the member above, so a test sees a pick in `choice` at
        // once, without asking the button.
        button = new FilmChoiceButton(
            model, Binding<FilmChoice>{[this] { return choice; }, [this](FilmChoice c) { choice = c; }}, false);
        column->addWidget(button);
        window.resize(300, 80);
        window.show();
        settle();
    }

    // The previews' cancelled sleeps end on the model's clock: they unwind before it goes.
    ~Chooser() override
    {
        // Deleting the child takes it out of the window, which then has nothing left to delete
        // twice.
        delete button;
        settle();
    }

    // Clicks the real button and returns the browser then in the popover. Tests call this again
    // after a close instead of keeping the earlier reference.
    FilmBrowser& open()
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_TRUE(button->browsing());
        return *button->browser();
    }

    // A pointer move to the middle of `row`, through the popup's own window, as the snapshot mode sends it.
    void hover(FilmRow& row)
    {
        QWindow* popup = button->popover()->windowHandle();
        // The event carries both positions: the global one, and the same point in the popup
        // window's coordinates, since the popup is a window apart from the chooser's.
        const QPoint global = row.mapToGlobal(row.rect().center());
        SyntheticPointer::send(*popup, SyntheticPointer::Kind::moved, popup->mapFromGlobal(global), global, false);
        settle();
    }
};

} // namespace

TEST_F(Chooser, TheButtonNamesTheChoiceAndOpensTheBrowserOnIt)
{
    EXPECT_EQ(button->text(), QString::fromUtf8("Cinematic · Lift"));
    EXPECT_EQ(button->accessibleName(), "Motion template");
    choice = {FilmGoal::founder, std::nullopt, false, std::nullopt};
    // Assigning `choice` directly tells the button nothing, so it has to be asked to read the
    // binding again.
    button->refresh();
    EXPECT_EQ(button->text(), QString::fromUtf8("Founder · Auto")) << "the built-in planner picks by itself";
    // No refresh() here: the button follows the model's planner source by itself.
    seam(model).setPlannerSource(PlannerSource::openAI);
    EXPECT_EQ(button->text(), QString::fromUtf8("Founder · AI pick"));
    EXPECT_EQ(open().state().footer(), "AI can choose from the five Founder templates as it writes the script.");
    EXPECT_EQ(button->browser()->automaticButton().text(), "AI pick");
    button->popover()->close();
    settle();
    seam(model).setPlannerSource(PlannerSource::builtIn);

    // Again no refresh(): the browser must take the choice as it stands when it opens.
    choice = {FilmGoal::cinematic, FilmTemplate::lift, false, PlannerSource::builtIn};
    FilmBrowser& browser = open();
    EXPECT_TRUE(button->popover()->isVisible());
    EXPECT_EQ(browser.state().goal, FilmGoal::cinematic);
    EXPECT_EQ(browser.rows()[2]->film(), FilmTemplate::lift);
    EXPECT_EQ(browser.rows()[2]->look(), FilmBrowserState::RowLook::selected);
    EXPECT_TRUE(browser.rows()[2]->isChecked());
    EXPECT_EQ(browser.automaticButton().text(), "Auto");
    EXPECT_EQ(browser.originalButton().text(), "Use original");

    // Another goal: no row selected, the preview on its first template, the pointer's audition forgotten.
    browser.audition(FilmTemplate::crane);
    // The third segment is Founder. The click has to clear the audition of Crane, a Cinematic
    // template, or the preview would show a film that is not in the list.
    QTest::mouseClick(browser.goals().segment(2), Qt::LeftButton);
    settle();
    EXPECT_EQ(browser.state().goal, FilmGoal::founder);
    EXPECT_EQ(browser.state().audition, std::nullopt);
    EXPECT_EQ(browser.state().preview(), FilmTemplate::firstTake);
    // The choice is still Lift under Cinematic, so none of Founder's rows may look chosen.
    for (FilmRow* row : browser.rows())
        EXPECT_NE(row->look(), FilmBrowserState::RowLook::selected);
    EXPECT_EQ(browser.rows()[0]->text(), templateName(FilmTemplate::firstTake));
    EXPECT_EQ(choice.filmTemplate, FilmTemplate::lift) << "browsing changes nothing";
}

TEST_F(Chooser, HoveringARowThroughThePopupWindowAuditionsItAndRestartsTheReplay)
{
    FilmBrowser& browser = open();
    // A replay is counted first, so that the return to 0 on hovering below can be told from a
    // counter that never moved.
    QTest::mouseClick(&browser.replayButton(), Qt::LeftButton);
    EXPECT_EQ(browser.replay(), 1);

    FilmRow& crane = *browser.rows()[4];
    hover(crane);
    EXPECT_EQ(browser.state().audition, FilmTemplate::crane);
    EXPECT_EQ(browser.state().preview(), FilmTemplate::crane);
    // Previewed and not selected: Lift is still the choice while the pointer rests on Crane.
    EXPECT_EQ(crane.look(), FilmBrowserState::RowLook::previewed);
    EXPECT_EQ(browser.replay(), 0);

    // Keyboard focus on a row of the shown goal previews it too.
    browser.rows()[0]->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(browser.state().audition, FilmTemplate::orbit);

    // The sheet's thumbnails reach the rows once rendered.
    ASSERT_TRUE(eventually([&] { return browser.sheet().thumbs().size() == 5; }));
    ASSERT_TRUE(browser.sheet().samples());
    // The fixture has no recording to draw from, so the thumbnails show the built-in sample, which
    // the preview's accessible name mentions too.
    EXPECT_TRUE(browser.sheet().samples()->isExample);
    EXPECT_EQ(browser.preview().accessibleName(), "Motion preview with Velmora");
}

TEST_F(Chooser, APickIsWrittenAndClosesThePopoverKeepingTheFramePermissionUnlessFlat)
{
    FilmBrowser& browser = open();
    QTest::mouseClick(browser.rows()[3], Qt::LeftButton);
    settle();
    // The template changes from Lift to Dolly while the frame provider set in the fixture
    // survives.
    EXPECT_EQ(choice, (FilmChoice{FilmGoal::cinematic, FilmTemplate::dolly, false, PlannerSource::builtIn}));
    EXPECT_TRUE(eventually([&] { return !button->browsing(); }));
    EXPECT_EQ(button->text(), QString::fromUtf8("Cinematic · ") + templateName(FilmTemplate::dolly));

    QTest::mouseClick(&open().automaticButton(), Qt::LeftButton);
    settle();
    // An automatic choice is one without a template; goal and frame provider stay.
    EXPECT_EQ(choice, (FilmChoice{FilmGoal::cinematic, std::nullopt, false, PlannerSource::builtIn}));
    EXPECT_TRUE(eventually([&] { return !button->browsing(); }));

    FilmBrowser& again = open();
    // With the shown goal already on automatic, the button is checked and names the state.
    EXPECT_EQ(again.automaticButton().text(), "Auto");
    EXPECT_TRUE(again.automaticButton().isChecked());
    QTest::mouseClick(&again.originalButton(), Qt::LeftButton);
    settle();
    // Original sets the disabled flag and drops the frame provider, as flat video needs no frames
    // sent to a planner.
    EXPECT_EQ(choice, (FilmChoice{FilmGoal::cinematic, std::nullopt, true, std::nullopt}));
    EXPECT_EQ(button->text(), "Original");
    EXPECT_TRUE(eventually([&] { return !button->browsing(); }));
    EXPECT_EQ(open().originalButton().text(), "Original");

    // Dismissing the popover leaves the binding as it was.
    button->popover()->close();
    settle();
    EXPECT_FALSE(button->browsing());
    EXPECT_TRUE(choice.disabled);
}

TEST_F(Chooser, TheBuiltInSampleIsTakenOnceForEveryGoalOfASheet)
{
    FilmContactSheet sheet(model, FilmGoal::hype, false);
    sheet.show();
    ASSERT_TRUE(eventually([&] { return sheet.thumbs().size() == 5; }));
    // Kept to compare the pointer later: equal pointers mean the same set was used again, where
    // equal contents could also come from a second taking.
    const std::shared_ptr<const FilmSamples> taken = sheet.samples();
    EXPECT_TRUE(sheet.thumbs().contains(FilmTemplate::rush));
    sheet.setGoal(FilmGoal::walkthrough);
    // Without the recording the key has no steps and no media, so the goal alone tells two sheets
    // apart.
    EXPECT_EQ(sheet.key(), (FilmContactSheet::Key{FilmGoal::walkthrough, {}, std::nullopt}));
    // Waits for a Walkthrough template by name, because a count of five was already true of the
    // Hype thumbnails.
    ASSERT_TRUE(eventually([&] { return sheet.thumbs().contains(FilmTemplate::follow); }));
    EXPECT_EQ(sheet.samples(), taken);
    EXPECT_EQ(sheet.thumbs().size(), 5u);
    EXPECT_FALSE(sheet.thumbs().contains(FilmTemplate::rush));
}

TEST_F(Chooser, ASheetOnTheRecordingWaitsForEverySceneThumbnail)
{
    seam(model).setScript(SampleProject::script());
    const std::optional<StarterMedia> starter = StarterMedia::load(model.script());
    ASSERT_TRUE(starter);
    seam(model).setRecording(starter->recording);
    const std::vector<DemoStep>& steps = model.script().steps;
    Thumbnails pictures;
    QImage still(320, 180, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; one solid colour makes the later comparison with `still`
    // dependable.
    still.fill(QColor(40, 90, 200));
    // Leaves out the last scene. Writing i + 1 < size avoids the unsigned wrap that size - 1 would
    // have on an empty script.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        pictures[steps[i].id] = still;
    seam(model).setThumbnails(pictures);

    FilmContactSheet sheet(model, FilmGoal::founder, true);
    sheet.show();
    ASSERT_TRUE(eventually([&] { return sheet.samples() != nullptr; }));
    EXPECT_TRUE(sheet.samples()->isExample) << "a scene without a thumbnail: the built-in sample";
    // The key lists the scenes that have a thumbnail, so one more picture changes it and makes the
    // sheet take its samples again.
    EXPECT_EQ(sheet.key().steps.size(), steps.size() - 1);
    EXPECT_EQ(sheet.key().media, starter->recording.rawURL);

    pictures[steps.back().id] = still;
    seam(model).setThumbnails(pictures);
    // samples() is already set from the fallback, so the wait is for the set made from the
    // recording.
    ASSERT_TRUE(eventually([&] { return !sheet.samples()->isExample; }));
    EXPECT_EQ(sheet.samples()->frames.size(), steps.size());
    EXPECT_EQ(sheet.samples()->source, still);
    EXPECT_EQ(sheet.thumbs().size(), 5u);
}
