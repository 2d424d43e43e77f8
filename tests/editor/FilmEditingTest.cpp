/*
 * Puts an editor model through template choices, style edits and result-frame picks, and checks
 * the film style, the backdrop and the undo steps that come out. Scripts and recordings are put in
 * place through the seam, while the actions under test go through the model's own methods. The
 * style lives in settings().film, and activeFilm() gives it only while it is enabled, so a
 * switched-off style can be told from a missing one. Counting undo steps around an action tells a
 * recorded edit from a refused or repeated one.
 */
#include "ModelFixture.h"
#include "platform/media/MediaFixtures.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace kestrava;
using namespace kestrava::test;

namespace {

using T = FilmTemplate;
using B = BackdropPreset;

// Every template with the backdrop its film paints.
const std::vector<std::pair<T, B>> templates{
    {T::impact, B::obsidianDark}, {T::whip, B::tide}, {T::pulse, B::cobalt}, {T::rush, B::obsidianDark},
    {T::replay, B::dusk}, {T::orbit, B::obsidianDark}, {T::grazing, B::obsidianDark}, {T::lift, B::obsidianDark},
    {T::dolly, B::warmGraphite}, {T::crane, B::dusk}, {T::firstTake, B::alloy}, {T::contrast, B::copper},
    {T::loupe, B::minimalLight}, {T::desk, B::copper}, {T::wide, B::alloy}, {T::carousel, B::dusk},
    {T::stack, B::tide}, {T::sweep, B::minimalLight}, {T::macro, B::obsidianDark}, {T::gallery, B::obsidianDark},
    {T::follow, B::cobalt}, {T::spot, B::warmGraphite}, {T::steps, B::warmGraphite}, {T::glide, B::alloy},
    {T::overview, B::minimalLight},
};

// openOnResult must be true for these five and false for the other templates in the table above.
const std::set<T> openingOnResult{T::impact, T::rush, T::replay, T::contrast, T::gallery};

// A script of three scenes of 4, 2 and 0.005 s on the softMesh backdrop.
void threeScenes(VudovaModel& model)
{
    DemoScript script;
    // No row of the template table has softMesh, so when it is the effective backdrop it comes
    // from the script and not from a film.
    script.backdropPreset = B::softMesh;
    for (const double length : {4.0, 2.0, 0.005}) {
        DemoStep step;
        step.duration = length;
        script.steps.push_back(step);
    }
    seam(model).setScript(script);
}

// Builds one shot per step, keyed by the step's id and numbered from 1. The script needs at least
// one step, because front() on an empty list is undefined.
DirectedCut directionFor(const DemoScript& script)
{
    DirectedCut cut;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        ShotPlan shot;
        shot.index = int(i) + 1;
        shot.observation = QStringLiteral("A form in the middle");
        cut.shots[script.steps[i].id] = shot;
    }
    cut.hero = script.steps.front().id;
    return cut;
}

} // namespace

TEST(FilmEditing, ChoosingEachTemplateMakesItsStyleAndBackdrop)
{
    for (const auto& [film, backdrop] : templates) {
        SCOPED_TRACE(jsonName(film));
        ModelFixture model;
        threeScenes(*model);
        model->chooseTemplate(film);
        ASSERT_TRUE(model->activeFilm());
        const FilmStyle style = *model->activeFilm();
        EXPECT_EQ(style.filmTemplate, film);
        EXPECT_EQ(style.openOnResult, openingOnResult.contains(film));
        EXPECT_EQ(style.intensity, 1.0);
        EXPECT_TRUE(style.useBackdrop && style.enabled);
        EXPECT_FALSE(style.suggested || style.hero || style.heroPosition || style.titles || style.direction);
        EXPECT_EQ(model->effectiveBackdrop(), backdrop);
        EXPECT_TRUE(model->filmTimeline());
        EXPECT_EQ(model->history().undoName(), QStringLiteral("Change Template"));

        // Turning useBackdrop off brings back the script's backdrop while the film stays on. This
        // is the second undo step, after the template choice.
        model->editFilm(QStringLiteral("Change Background"), std::nullopt, [](FilmStyle& s) { s.useBackdrop = false; });
        EXPECT_EQ(model->effectiveBackdrop(), B::softMesh);

        // The same template again changes nothing.
        const std::size_t steps = model->history().undoCount();
        model->chooseTemplate(film);
        EXPECT_EQ(model->history().undoCount(), steps);

        // The first undo takes back the background edit and the second the template choice, so the
        // style is gone altogether and not merely switched off.
        model->performHistory(false);
        model->performHistory(false);
        EXPECT_FALSE(model->settings().film);
        EXPECT_EQ(model->effectiveBackdrop(), B::softMesh);
        EXPECT_FALSE(model->filmTimeline());
    }
}

TEST(FilmEditing, TheFlatLookKeepsTheStyleAndANewTemplateDropsTheDirection)
{
    ModelFixture model;
    threeScenes(*model);
    // With no film yet, choosing none is no change and must leave nothing to undo.
    model->chooseTemplate(std::nullopt);
    EXPECT_FALSE(model->history().canUndo());

    model->chooseTemplate(T::orbit);
    const QUuid hero = model->script().steps[1].id;
    model->editFilm(QStringLiteral("Adjust Motion"), QStringLiteral("motion"), [&](FilmStyle& s) {
        s.intensity = 0.4;
        s.hero = hero;
        s.titles = false;
        s.direction = directionFor(model->script());
    });
    ASSERT_TRUE(model->activeFilm()->direction->valid());

    // Choosing none switches the style off but leaves it in the settings. The script's backdrop
    // shows again although useBackdrop was not touched.
    model->chooseTemplate(std::nullopt);
    EXPECT_FALSE(model->activeFilm());
    ASSERT_TRUE(model->settings().film);
    EXPECT_FALSE(model->settings().film->enabled);
    EXPECT_EQ(model->effectiveBackdrop(), B::softMesh);

    // The stored style comes back with its edits. A style built anew would have intensity 1.0 and
    // no hero.
    model->chooseTemplate(T::orbit);
    ASSERT_TRUE(model->activeFilm());
    EXPECT_EQ(model->activeFilm()->intensity, 0.4);
    EXPECT_EQ(model->activeFilm()->hero, hero);
    EXPECT_EQ(model->activeFilm()->titles, false);
    EXPECT_TRUE(model->activeFilm()->direction->enabled);

    // A different template keeps the direction but turns it off. The opening follows the template,
    // true for gallery and false again back on orbit, while intensity 0.4 outlives both changes.
    model->chooseTemplate(T::gallery);
    EXPECT_FALSE(model->activeFilm()->direction->enabled);
    EXPECT_TRUE(model->activeFilm()->openOnResult);
    model->chooseTemplate(T::orbit);
    EXPECT_FALSE(model->activeFilm()->openOnResult);
    EXPECT_EQ(model->activeFilm()->intensity, 0.4);

    // While this file status is set, choosing a template is refused, so orbit stays.
    seam(*model).setFileStatus(QStringLiteral("Saving project…"));
    model->chooseTemplate(T::whip);
    EXPECT_EQ(model->activeFilm()->filmTemplate, T::orbit);
}

TEST(FilmEditing, EditsOfEveryCallerOnEveryTemplate)
{
    struct Edit {
        const char* action;
        std::optional<QString> group;
        std::function<void(FilmStyle&)> change;
        // False where the change gives a value outside 0 to 1 or leaves the style as it was. The
        // model must then keep both the style and the undo list.
        bool recorded;
    };
    // The rows run in this order on one model, and a recorded change is still in place when the
    // next row starts. Change Opening and Set Opening therefore flip openOnResult and flip it
    // back, and the last row adds 0 to the 0.8 set earlier.
    const std::vector<Edit> edits{
        {"Adjust Motion", QStringLiteral("motion"), [](FilmStyle& s) { s.intensity = 0.35; }, true},
        {"Adjust Motion", QStringLiteral("motion"), [](FilmStyle& s) { s.intensity = 1.2; }, false},
        {"Change Titles", std::nullopt, [](FilmStyle& s) { s.titles = !s.usesTitles(); }, true},
        {"Change Background", std::nullopt, [](FilmStyle& s) { s.useBackdrop = false; }, true},
        {"Change Opening", std::nullopt, [](FilmStyle& s) { s.openOnResult = !s.openOnResult; }, true},
        {"Toggle Scene Direction", std::nullopt, [](FilmStyle& s) { s.direction->enabled = false; }, true},
        {"Set Opening", std::nullopt, [](FilmStyle& s) { s.openOnResult = !s.openOnResult; }, true},
        {"Camera Motion", std::nullopt, [](FilmStyle& s) { s.intensity = 0.8; }, true},
        {"Camera Motion", std::nullopt, [](FilmStyle& s) { s.intensity = -0.1; }, false},
        {"Camera Motion", std::nullopt, [](FilmStyle& s) { s.heroPosition = 1.5; }, false},
        {"Camera Motion", std::nullopt, [](FilmStyle& s) { s.intensity += 0; }, false},
    };
    for (const auto& [film, backdrop] : templates) {
        ModelFixture model;
        threeScenes(*model);
        model->chooseTemplate(film);
        // The row that toggles scene direction dereferences s.direction, so a direction must be in
        // place before the rows run.
        model->editFilm(QStringLiteral("Direct"), std::nullopt,
            [&](FilmStyle& s) { s.direction = directionFor(model->script()); });
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(jsonName(film)) + " " + edit.action);
            const FilmStyle before = *model->settings().film;
            const std::size_t steps = model->history().undoCount();
            // One second is longer than the merge window. Without the gap, an out-of-range motion
            // edit that was taken by mistake could merge into the step before it and leave the
            // count unchanged.
            model.clock.advance(1);
            model->editFilm(QString::fromLatin1(edit.action), edit.group, edit.change);
            if (!edit.recorded) {
                EXPECT_EQ(model->settings().film, before);
                EXPECT_EQ(model->history().undoCount(), steps);
                continue;
            }
            FilmStyle expected = before;
            edit.change(expected);
            EXPECT_EQ(model->settings().film, expected);
            EXPECT_EQ(model->history().undoCount(), steps + 1);
            EXPECT_EQ(model->history().undoName(), QString::fromLatin1(edit.action));
            model->performHistory(false);
            EXPECT_EQ(model->settings().film, before);
            model->performHistory(true);
            EXPECT_EQ(model->settings().film, expected);
        }
    }
}

TEST(FilmEditing, SliderChangesMergeAndTogglesDoNot)
{
    ModelFixture model;
    threeScenes(*model);
    model->chooseTemplate(T::dolly);
    const std::size_t start = model->history().undoCount();
    for (const double value : {0.9, 0.7, 0.5}) {
        model->editFilm(QStringLiteral("Adjust Motion"), QStringLiteral("motion"), [&](FilmStyle& s) { s.intensity = value; });
        model.clock.advance(0.3);
    }
    EXPECT_EQ(model->history().undoCount(), start + 1);
    // The loop already moved the clock 0.3 s past its last edit, so the gap comes to 0.7 s and the
    // same group starts a new step.
    model.clock.advance(0.4);
    model->editFilm(QStringLiteral("Adjust Motion"), QStringLiteral("motion"), [](FilmStyle& s) { s.intensity = 0.2; });
    EXPECT_EQ(model->history().undoCount(), start + 2);
    for (bool on : {true, false})
        model->editFilm(QStringLiteral("Change Titles"), std::nullopt, [&](FilmStyle& s) { s.titles = on; });
    EXPECT_EQ(model->history().undoCount(), start + 4);

    // Three undos take back titles off, titles on and intensity 0.2. The fourth takes back the
    // whole merged run and lands on 1.0, passing over 0.9 and 0.7.
    model->performHistory(false);
    model->performHistory(false);
    model->performHistory(false);
    EXPECT_EQ(model->activeFilm()->intensity, 0.5);
    model->performHistory(false);
    EXPECT_EQ(model->activeFilm()->intensity, 1.0);
}

TEST(FilmEditing, TheResultFrameFollowsThePlayhead)
{
    struct Case {
        const char* name;
        double playhead;
        int step;
        double position;
    };
    // The position is the time into the scene over its length, with a divisor of at least 0.01 s.
    // At 6.004 s the last scene is 0.004 s in, and 0.004 / 0.01 gives 0.4, where its own length of
    // 0.005 s would give 0.8. At exactly 4 s the playhead belongs to the scene that starts there.
    const std::vector<Case> cases{
        {"start of a 4 s scene", 0, 0, 0},
        {"one second in", 1, 0, 0.25},
        {"start of the second scene", 4, 1, 0},
        {"a scene shorter than the divisor", 6.004, 2, 0.4},
        {"the very end", 6.005, 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture model;
        threeScenes(*model);
        // Without an active film there is no style to hold the frame, so nothing is recorded.
        model->useResultFrame();
        EXPECT_FALSE(model->history().canUndo());
        model->chooseTemplate(T::orbit);
        seam(*model).setPlayhead(c.playhead);
        model->useResultFrame();
        const FilmStyle style = *model->activeFilm();
        EXPECT_EQ(style.hero, model->script().steps[std::size_t(c.step)].id);
        ASSERT_TRUE(style.heroPosition);
        EXPECT_NEAR(*style.heroPosition, c.position, 1e-9);
        EXPECT_TRUE(style.openOnResult);
        EXPECT_EQ(model->history().undoName(), QStringLiteral("Set Result Frame"));
        const std::size_t steps = model->history().undoCount();
        model->useResultFrame();
        EXPECT_EQ(model->history().undoCount(), steps);
    }

    // The video lasts at least 0.1 s, so the playhead can lie past the end of a shorter only scene.
    ModelFixture model;
    DemoScript script;
    DemoStep only;
    only.duration = 0.005;
    script.steps.push_back(only);
    seam(*model).setScript(script);
    model->chooseTemplate(T::impact);
    // The playhead is 0.1 s into a scene of 0.005 s. 0.1 / 0.01 would give 10, so the position is
    // held at 1.0.
    model->seek(0.1);
    model->useResultFrame();
    EXPECT_EQ(model->activeFilm()->heroPosition, 1.0);
}

TEST(FilmEditing, InstallingAStyleDropsTheFirstCutAndStopsItsRender)
{
    TempDir dir;
    const QString movie = dir.file(QStringLiteral("take.mp4"));
    writeIndexedMovie(movie, 60, 30, {320, 240});
    ModelFixture model;
    threeScenes(*model);
    Recording take;
    take.rawURL = QUrl::fromLocalFile(movie);
    take.duration = model->script().totalDuration();
    take.viewport = {320, 240};
    seam(*model).setRecording(take);
    model->setMode(EditorMode::live);
    model->setExportState(ExportState::done(QUrl::fromLocalFile(dir.file(QStringLiteral("old.mp4")))));
    model->renderFirstCut();
    // Without a render under way, the check after the template choice would pass with nothing
    // stopped.
    ASSERT_TRUE(model->renderingCut());

    model->chooseTemplate(T::pulse);
    EXPECT_FALSE(model->renderingCut());
    EXPECT_FALSE(model->draft());
    EXPECT_EQ(model->exportState(), ExportState::idle());
    EXPECT_EQ(model->mode(), EditorMode::review);
    // The stopped render leaves no first cut behind once it has unwound.
    eventually([] { return false; }, 500);
    EXPECT_FALSE(model->renderingCut());
    EXPECT_FALSE(model->draft());
    EXPECT_FALSE(model->firstCutURL());
}
