#include "Running.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

using namespace kestrava;
using test::Lines;

namespace {

// The sample scenes over a recording, so that a template plans a film.
struct Recorded : test::WordsFixture {
    Recorded()
    {
        Recording recording;
        recording.rawURL = QUrl::fromLocalFile(QStringLiteral("/elsewhere/take.mp4"));
        recording.duration = model->script().totalDuration();
        seam(*model).setRecording(recording);
    }

    std::size_t steps() const { return model->history().undoCount(); }
};

} // namespace

TEST(MotionWords, WithoutATemplateTheEditsChangeNothingAndTheReportsSayOriginal)
{
    Recorded s;
    const std::size_t before = s.steps();
    for (const char* line : {"result on", "strength 0.5", "strength", "result here"})
        EXPECT_EQ(s.lines.run(QString::fromUtf8(line)), Lines{}) << line;
    EXPECT_EQ(s.steps(), before);
    EXPECT_EQ(s.lines.run(QStringLiteral("filmInfo")),
        Lines{QStringLiteral("template: original, AI: none, hero: 0.0, opening: 0.0, selected: false, strength: 0.0")});
    const QString scenes = QString::number(s.model->script().steps.size());
    EXPECT_EQ(s.lines.run(QStringLiteral("shotInfo")),
        Lines{QStringLiteral("directed 0/") + scenes + QStringLiteral(" \u00B7 0 synced \u00B7 ok")});
}

TEST(MotionWords, TheFilmEditsAreNamedStepsAndAnInvalidIntensityIsRefused)
{
    Recorded s;
    s.model->chooseTemplate(FilmTemplate::orbit);
    const struct {
        const char* line;
        double intensity;
        bool opens;
        const char* undo;
    } cases[] = {
        {"strength 0.3", 0.3, false, "Camera Motion"},
        {"strength 1.5", 0.3, false, "Camera Motion"},
        {"strength nan", 0.3, false, "Camera Motion"},
        {"strength", 1.0, false, "Camera Motion"},
        {"result on", 1.0, true, "Set Opening"},
        {"result On", 1.0, false, "Set Opening"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.lines.run(QString::fromUtf8(c.line)), Lines{}) << c.line;
        EXPECT_DOUBLE_EQ(s.model->activeFilm()->intensity, c.intensity) << c.line;
        EXPECT_EQ(s.model->activeFilm()->openOnResult, c.opens) << c.line;
        EXPECT_EQ(s.model->undoName(), QString::fromUtf8(c.undo)) << c.line;
    }
    s.model->seek(s.model->script().startTimes()[1] + 0.5);
    s.lines.run(QStringLiteral("result here"));
    EXPECT_EQ(s.model->activeFilm()->hero, s.model->script().steps[1].id);
    EXPECT_EQ(s.model->undoName(), QStringLiteral("Set Result Frame"));
    const Lines info = s.lines.run(QStringLiteral("filmInfo"));
    ASSERT_EQ(info.size(), 1u);
    EXPECT_TRUE(info[0].startsWith(QStringLiteral("template: orbit, AI: none, hero: "))) << info[0].toStdString();
    EXPECT_TRUE(info[0].endsWith(QStringLiteral(", selected: true, strength: 1.0"))) << info[0].toStdString();
}

TEST(MotionWords, TheShotReportListsEachDirectedScene)
{
    Recorded s;
    s.model->chooseTemplate(FilmTemplate::orbit);
    const std::vector<DemoStep>& steps = s.model->script().steps;
    s.model->editFilm(QStringLiteral("Direct Scenes"), std::nullopt, [&](FilmStyle& style) {
        DirectedCut cut;
        ShotPlan shot;
        shot.index = 2;
        shot.observation = QStringLiteral("A chart in the middle");
        shot.camera = ShotPlan::Camera::dolly;
        shot.transition = ShotPlan::Transition::whip;
        shot.at = 0.25;
        shot.strength = 0.75;
        cut.shots[steps[1].id] = shot;
        cut.hero = steps[1].id;
        style.direction = cut;
    });
    ASSERT_TRUE(s.model->activeFilm()->direction);
    const Lines report = s.lines.run(QStringLiteral("shotInfo"));
    ASSERT_EQ(report.size(), 2u);
    EXPECT_TRUE(report[0].startsWith(QStringLiteral("directed 1/") + QString::number(steps.size())))
        << report[0].toStdString();
    EXPECT_EQ(report[1], QStringLiteral("2: dolly whip caption at 0.25, strength 0.75"));
}

TEST(MotionWords, SeeFramesSetsOnlyTheFrameProviderOfTheLaunchChoice)
{
    Recorded s;
    s.model->setPlannerSource(PlannerSource::builtIn);
    s.model->editLaunchFilm([](FilmChoice& choice) { choice.goal = FilmGoal::founder; });
    const std::pair<const char*, std::optional<PlannerSource>> cases[] = {{"seeFrames on", PlannerSource::builtIn},
        {"seeFrames off", std::nullopt}, {"seeFrames on", PlannerSource::builtIn}, {"seeFrames", std::nullopt}};
    for (const auto& [line, provider] : cases) {
        EXPECT_EQ(s.lines.run(QString::fromUtf8(line)), Lines{}) << line;
        EXPECT_EQ(s.model->launchFilm().frameProvider, provider) << line;
        EXPECT_EQ(s.model->launchFilm().goal, FilmGoal::founder) << line;
    }
}

TEST(MotionWords, FilmPanelClosesTheToolsAndOpensTheMotionPanel)
{
    Recorded s;
    s.model->setShowMusic(true);
    EXPECT_NEAR(s.lines.timed(QStringLiteral("filmPanel")), 0.45, 0.02);
    EXPECT_TRUE(s.model->showMotion());
    EXPECT_FALSE(s.model->showMusic());
}
