/*
 * Runs the planning and video lines against a model of two scenes and checks both the printed
 * lines and the state they leave. Each test builds its own fixture, so nothing carries over
 * between tests, while lines within one test act on the same model one after another. Time is
 * virtual, which lets a test measure how long a line pauses. The hosted fake supplies the plan
 * answers and keeps the requests it got, so a test can compare what was sent with what changed in
 * the script.
 */
#include "Running.h"
#include "ai/AITesting.h"
#include "fakes/HostedServiceFake.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kestrava;
using test::Lines;

namespace {

// Two scenes on a web page, the second without a caption, signed in to the hosted fake.
struct TwoScenes : test::WordsFixture {
    // Being a member of the derived fixture, the fake is built after the model and destroyed
    // before it.
    test::HostedServiceFake hosted;

    TwoScenes()
    {
        // Only step 0 gets a caption below; step 1 stays without one, which is why its line in the
        // finish report ends with nothing after the bar.
        DemoScript script = test::waitingScenes({2.0, 2.0});
        script.steps[0].caption = QStringLiteral("Open the shop");
        seam(*model).setScript(script);
        seam(*model).setVoice({});
        model->setPrompt(QStringLiteral("A tour of the shop"));
        account->signedIn = QString::fromLatin1(test::HostedServiceFake::token);
        model->setPlannerSource(PlannerSource::kestrava);
    }
};

} // namespace

TEST(VideoWords, NamesOutsideTheirListsFallBackOrChangeNothing)
{
    TwoScenes s;
    // The rows build on each other. "language de" sets de, so the match expected after "language
    // DE" shows a fall back, and "intent" likewise drops the tour set just before it. "provider
    // Gemini" stays at the gemini of the row above and does not return to the kestrava the fixture
    // began with.
    const struct {
        const char* line;
        VideoLanguage language;
        VideoIntent intent;
        PlannerSource source;
    } cases[] = {
        {"language de", VideoLanguage::de, VideoIntent::launch, PlannerSource::kestrava},
        {"language DE", VideoLanguage::match, VideoIntent::launch, PlannerSource::kestrava},
        {"intent tour", VideoLanguage::match, VideoIntent::tour, PlannerSource::kestrava},
        {"intent", VideoLanguage::match, VideoIntent::launch, PlannerSource::kestrava},
        {"provider gemini", VideoLanguage::match, VideoIntent::launch, PlannerSource::gemini},
        {"provider Gemini", VideoLanguage::match, VideoIntent::launch, PlannerSource::gemini},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.lines.run(QString::fromUtf8(c.line)), Lines{}) << c.line;
        EXPECT_EQ(s.model->language(), c.language) << c.line;
        EXPECT_EQ(s.model->intent(), c.intent) << c.line;
        EXPECT_EQ(s.model->plannerSource(), c.source) << c.line;
    }
}

TEST(VideoWords, PlannerSetsTheSourceAndItsModelAndTogglesTheSettings)
{
    TwoScenes s;
    s.lines.run(QStringLiteral("planner"));
    EXPECT_TRUE(s.model->showPlannerSettings());
    s.lines.run(QStringLiteral("planner"));
    EXPECT_FALSE(s.model->showPlannerSettings());
    s.lines.run(QStringLiteral("planner openAI gpt-4.1-mini"));
    EXPECT_EQ(s.model->plannerSource(), PlannerSource::openAI);
    // The chosen model is stored under the name of its source, so the choice belongs to openAI
    // alone.
    EXPECT_EQ(s.model->chosenModels().at(QStringLiteral("openAI")), QStringLiteral("gpt-4.1-mini"));
    EXPECT_TRUE(s.model->showPlannerSettings());
    // An unknown source keeps the current one, whose model the second part sets.
    s.lines.run(QStringLiteral("planner nobody o3-mini"));
    EXPECT_EQ(s.model->plannerSource(), PlannerSource::openAI);
    EXPECT_EQ(s.model->plannerModel(), QStringLiteral("o3-mini"));
}

TEST(VideoWords, FinishReportsAtOnceAndStopAndCancelReturnWhenNothingRuns)
{
    TwoScenes s;
    const Lines report{QStringLiteral("video: idle, idle, 2 steps, 0 failed, 0 clips, MP4 false, ok"),
        QStringLiteral("audio: idle, 0 overlaps"), QStringLiteral("description: A tour of the shop"),
        QStringLiteral("  Open the shop | Open the shop"), QStringLiteral("  Wait 2s | ")};
    const Lines printed = s.lines.run(QStringLiteral("finish"));
    // Fatal on purpose: the checks below index up to printed[4].
    ASSERT_EQ(printed.size(), report.size());
    EXPECT_EQ(printed[0], report[0]);
    EXPECT_EQ(printed[1], report[1]);
    EXPECT_EQ(printed[2], report[2]);
    // The two scene lines are compared only by their indent and by what follows the bar, so the
    // text before the bar is left open.
    EXPECT_TRUE(printed[3].startsWith(QStringLiteral("  ")) && printed[3].endsWith(QStringLiteral(" | Open the shop")));
    EXPECT_TRUE(printed[4].startsWith(QStringLiteral("  ")) && printed[4].endsWith(QStringLiteral(" | ")));
    for (const char* line : {"stop", "cancel"})
        EXPECT_LT(s.lines.timed(QString::fromUtf8(line)), 0.05) << line;
}

TEST(VideoWords, ReviseWaitsForTheRevisionAndPrintsItsNotice)
{
    TwoScenes s;
    // Scene numbers in the answer start at 1: index 2 changes steps[1], the scene without a
    // caption.
    s.hosted.setPlanAnswer(R"({"steps": [{"index": 2, "caption": "Pay"}]})");
    const Lines printed = s.lines.run(QStringLiteral("revise Name the second scene"));
    EXPECT_EQ(printed, Lines{QStringLiteral("revision: idle, Updated one scene")});
    EXPECT_EQ(s.model->script().steps[1].caption, QStringLiteral("Pay"));
    EXPECT_EQ(s.hosted.lastBody("plan").at("scenario"), "Name the second scene");
    // A blank instruction starts nothing.
    EXPECT_EQ(s.lines.run(QStringLiteral("revise ")), Lines{QStringLiteral("revision: idle, Updated one scene")});
    // The blank line prints the earlier notice again, so only the request count shows that nothing
    // new was sent.
    EXPECT_EQ(s.hosted.requests("plan").size(), 1u);
}

TEST(VideoWords, SavecutWithoutACurrentFirstCutWritesNothing)
{
    TwoScenes s;
    const test::TempDir dir;
    const QString target = dir.file(QStringLiteral("cut.mp4"));
    s.lines.run(QStringLiteral("savecut ") + target);
    EXPECT_FALSE(QFile::exists(target));
    s.lines.run(QStringLiteral("startWebsite"));
    EXPECT_TRUE(s.model->showNewVideo());
}
