#include "ModelFixture.h"
#include "support/ModelSeam.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

Direction::Written writtenWith(std::vector<DemoStep> steps, QString description)
{
    Direction::Written written;
    written.direction.description = std::move(description);
    written.direction.filmTemplate = u"no-such-template"_s;
    written.storyboard.steps = std::move(steps);
    if (written.storyboard.steps.size() > 1)
        written.storyboard.proofStep = written.storyboard.steps[1].id;
    return written;
}

} // namespace

TEST(Storyboard, InstallsStepsStylePromptPlayheadAndSelection)
{
    ModelFixture model;
    seam(*model).setPlayhead(3);
    const std::vector<DemoStep> steps{stepOf(StepAction::Navigate{}, 2), stepOf(StepAction::Zoom{1.4, u"Plans"_s}, 3),
        stepOf(StepAction::Wait{2}, 2)};
    // 200 characters with a flag (one character of two code points each) at the cut.
    const QString description = QString(179, u'a') + u"\U0001F1E9\U0001F1EA"_s + QString(20, u'b');
    FilmChoice film;
    film.goal = FilmGoal::hype;
    film.filmTemplate = FilmTemplate::rush;

    model->installStoryboard(writtenWith(steps, description), film);

    EXPECT_EQ(model->script().steps, steps);
    ASSERT_TRUE(model->settings().film);
    EXPECT_EQ(model->settings().film->filmTemplate, FilmTemplate::rush);
    EXPECT_TRUE(model->settings().film->openOnResult);
    EXPECT_EQ(model->settings().film->hero, steps[1].id);
    EXPECT_EQ(model->prompt(), QString(179, u'a') + u"\U0001F1E9\U0001F1EA"_s);
    EXPECT_EQ(model->playhead(), 0);
    EXPECT_EQ(model->selectedStepID(), steps.front().id);
}

TEST(Storyboard, IsOneNoticeAndItsReaderSeesAllOfIt)
{
    ModelFixture model;
    seam(*model).setPlayhead(3);
    const std::vector<DemoStep> steps{stepOf(StepAction::Navigate{}, 2), stepOf(StepAction::Wait{2}, 2)};
    ChangeLog log(*model);
    std::size_t scenes = 0;
    std::optional<QUuid> selected;
    double playhead = -1;
    QString prompt;
    QObject context;
    QObject::connect(&*model, &VudovaModel::notified, &context, [&](const EditorChanges&) {
        scenes = model->script().steps.size();
        selected = model->selectedStepID();
        playhead = model->playhead();
        prompt = model->prompt();
    });
    model->installStoryboard(writtenWith(steps, u"A launch."_s), FilmChoice{});
    ASSERT_EQ(log.total(), 1u);
    for (const EditorProperty property :
        {EditorProperty::script, EditorProperty::prompt, EditorProperty::playhead, EditorProperty::selectedStepID})
        EXPECT_TRUE(log.notices()[0].contains(property)) << propertyName(property);
    EXPECT_EQ(scenes, 2u);
    EXPECT_EQ(selected, steps.front().id);
    EXPECT_EQ(playhead, 0);
    EXPECT_EQ(prompt, u"A launch."_s);
}

TEST(Storyboard, AnEmptyStoryboardInstallsNoStepsNoStyleAndNoSelection)
{
    ModelFixture model;
    FilmChoice film;
    film.filmTemplate = FilmTemplate::impact;
    model->installStoryboard(writtenWith({}, u"Short."_s), film);
    EXPECT_TRUE(model->script().steps.empty());
    EXPECT_FALSE(model->settings().film);
    EXPECT_FALSE(model->selectedStepID());
    EXPECT_EQ(model->prompt(), u"Short."_s);
}

TEST(Storyboard, TheCreationHintNamesWhatLeavesTheComputer)
{
    struct Case {
        PlannerSource source;
        std::optional<QString> token;
        bool signInNeeded;
        QString hint;
    };
    const std::vector<Case> cases{
        {PlannerSource::builtIn, std::nullopt, false, u"Built-in uses page headings on this computer."_s},
        {PlannerSource::kestrava, u"kst_1"_s, false, u"Kestrava sends selected page text to the AI provider."_s},
        {PlannerSource::kestrava, std::nullopt, true,
            u"Sign in to Kestrava for an AI script. Until then page headings are used."_s},
        {PlannerSource::kestrava, u""_s, true,
            u"Sign in to Kestrava for an AI script. Until then page headings are used."_s},
        {PlannerSource::openAI, std::nullopt, false, u"OpenAI sends selected page text to the AI provider."_s},
        {PlannerSource::api, std::nullopt, false, u"Claude sends selected page text to the AI provider."_s},
        {PlannerSource::gemini, std::nullopt, false, u"Gemini sends selected page text to the AI provider."_s},
        {PlannerSource::openRouter, std::nullopt, false, u"OpenRouter sends selected page text to the AI provider."_s},
    };
    ModelFixture model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        model.account->signedIn = c.token;
        model->setPlannerSource(c.source);
        EXPECT_EQ(model->needsSignIn(), c.signInNeeded);
        EXPECT_EQ(model->signedIn(), c.token && !c.token->isEmpty());
        EXPECT_EQ(model->creationHint(), c.hint);
    }
}
