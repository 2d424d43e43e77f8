/*
 * Has a planner direct the shots of a recorded take and checks what becomes of the answer, using
 * loopback fakes for the hosted service and a provider. The fixture writes a small movie and sets
 * it as the model's recording. Tests then call finishShots directly, or start beginRecording with
 * the engine's onRecord hook supplying the take. An accepted cut ends up as the direction inside
 * the settings' film style. A refused, unreadable or outdated one leaves no direction behind and
 * is told through directorIssue.
 */
#include "MediaFixtures.h"
#include "ModelFixture.h"
#include "ai/AITesting.h"
#include "base/Cancelled.h"
#include "fakes/HostedServiceFake.h"
#include "fakes/OpenAICompatibleFake.h"
#include "support/AwaitResult.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

// The same sentence is read in two places: in directorIssue when finishShots is called within a
// creation, and in videoNotice after an automatic run.
const QString visualPass = u"Your video is ready. This script didn’t include a visual pass."_s;
const QString stopped = u"Stopped directing. Your edit is intact."_s;

// The ticket matters for the hosted source. Without one, a standalone run uses the session token
// passed as `key`, while a run within a creation makes no request at all.
VisualDirector directorOf(PlannerSource source, const char* key, std::optional<QString> ticket = std::nullopt)
{
    VisualDirector director;
    director.config = {source, u"vision-model"_s, QString::fromUtf8(key)};
    director.ticket = std::move(ticket);
    return director;
}

// A model holding a recorded take of two scenes: a real movie the director samples.
class ShotDirection : public testing::Test {
protected:
    ShotDirection()
    {
        const QString path = dir.file(u"take.mp4"_s);
        // 90 frames at 30 a second make 3 s, which matches the take's duration below and the two
        // scenes of 1.5 s. The movie and the viewport are both 16:9.
        writeMovie(path, 90, 30, {320, 180}, [](int) { return indexedPicture(99, {320, 180}); });
        take.rawURL = QUrl::fromLocalFile(path);
        take.duration = 3;
        take.viewport = QSizeF(1440, 810);
        seam(*f).editScript([](DemoScript& script) {
            script.steps = {stepOf(StepAction::Wait{1}, 1.5), stepOf(StepAction::Wait{1}, 1.5)};
            for (DemoStep& step : script.steps)
                step.caption = u"Scene"_s;
        });
        seam(*f).setRecording(take);
    }

    // Waits for the direction to end and checks that the busy flag and the progress label are
    // cleared, whatever the outcome. The empty stop token can never be triggered, so these runs
    // can't be cancelled.
    void direct(const VisualDirector& director, bool standalone)
    {
        awaitResult(f->finishShots(director, standalone, {}));
        EXPECT_FALSE(f->directingShots());
        EXPECT_FALSE(f->progressLabel());
    }

    // Declared before the model so that the folder with the movie is destroyed after it.
    TempDir dir;
    ModelFixture f;
    Recording take;
};

} // namespace

TEST_F(ShotDirection, TheCutGoesIntoTheCameraStyle)
{
    HostedServiceFake hosted;
    hosted.setShots(json::parse(twoSceneShots()));
    OpenAICompatibleFake openAI(OpenAICompatibleFake::Flavour::openAI);
    openAI.reply(OpenAICompatibleFake::completion(twoSceneShots()));

    // Standalone with the hosted service and no ticket: the session token stands in.
    direct(directorOf(PlannerSource::kestrava, HostedServiceFake::token), true);
    EXPECT_EQ(hosted.requests("direct-shots").size(), 1u);
    EXPECT_FALSE(f->directorIssue());
    ASSERT_TRUE(f->settings().film);
    // The project had no style: the default one, switched on, carries the shots.
    FilmStyle film = *f->settings().film;
    EXPECT_EQ(film.filmTemplate, FilmTemplate::orbit);
    EXPECT_TRUE(film.enabled && film.useBackdrop);
    ASSERT_TRUE(film.direction);
    EXPECT_EQ(film.direction->shots.size(), 2u);
    EXPECT_EQ(film.direction->hero, f->script().steps[1].id);
    EXPECT_EQ(f->history().undoName(), u"Direct Scenes"_s);
    EXPECT_EQ(f->revisionNotice(), u"Directed 2 scenes"_s);

    // Within a creation a provider's cut is written directly, on the style in force.
    f->editSettings([](VudovaSettings& settings) {
        // A template other than the default shows that the second cut keeps the style in force.
        // Clearing the direction makes sure the shots checked later come from the second run.
        settings.film->filmTemplate = FilmTemplate::impact;
        settings.film->direction.reset();
    });
    const int steps = int(f->history().undoCount());
    direct(directorOf(PlannerSource::openAI, OpenAICompatibleFake::key), false);
    EXPECT_EQ(openAI.chatRequests().size(), 1u);
    EXPECT_FALSE(f->directorIssue());
    film = *f->settings().film;
    EXPECT_EQ(film.filmTemplate, FilmTemplate::impact);
    ASSERT_TRUE(film.direction);
    EXPECT_EQ(film.direction->shots.size(), 2u);
    // A standalone run adds its own "Direct Scenes" step. Within a creation the history stays as
    // it was, since the cut is written straight into the settings.
    EXPECT_EQ(int(f->history().undoCount()), steps);
}

TEST_F(ShotDirection, EveryOtherOutcomeLeavesTheProjectAsItWas)
{
    HostedServiceFake hosted;
    hosted.setShots(json::parse(twoSceneShots()));
    OpenAICompatibleFake openAI(OpenAICompatibleFake::Flavour::openAI);
    openAI.reply(OpenAICompatibleFake::completion("No shots today."));

    struct Case {
        const char* name;
        VisualDirector director;
        bool standalone;
        std::function<void()> arrange;
        QString issue;
    };
    // The cases share one model and run in order. The one without a recording comes last because
    // nothing puts the take back after it.
    const std::vector<Case> cases = {
        {"hosted creation without a visual pass", directorOf(PlannerSource::kestrava, HostedServiceFake::token), false,
            [] {}, visualPass},
        {"a reply that is no shot list", directorOf(PlannerSource::openAI, OpenAICompatibleFake::key), true, [] {},
            u"Kept your edit. Could not read the generated plan. This model did not return a shot list."_s},
        {"the hosted service refuses", directorOf(PlannerSource::kestrava, "kst_revoked"), true, [] {},
            u"Kept your edit. "_s},
        {"no recording", directorOf(PlannerSource::openAI, OpenAICompatibleFake::key), true,
            [this] { seam(*f).setRecording(std::nullopt); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const DemoScript script = f->script();
        const VudovaSettings settings = f->settings();
        const bool couldUndo = f->history().canUndo();
        // A leftover issue is planted so that each run has to replace it. With no recording, the
        // run has to clear it without setting a new one.
        f->setDirectorIssue(u"An earlier issue"_s);
        direct(c.director, c.standalone);
        // A trailing space marks an expected text that is only a beginning: the refusal's own
        // wording follows it and is not pinned down here.
        if (c.issue.endsWith(u' '))
            EXPECT_TRUE(f->directorIssue() && f->directorIssue()->startsWith(c.issue)) << f->directorIssue()->toStdString();
        else
            EXPECT_EQ(f->directorIssue().value_or(QString()), c.issue);
        EXPECT_EQ(f->script(), script);
        EXPECT_EQ(f->settings(), settings);
        EXPECT_EQ(f->history().canUndo(), couldUndo);
    }
    // Only the refused and the unreadable direction reached a service.
    EXPECT_EQ(hosted.requests("direct-shots").size(), 1u);
    EXPECT_EQ(openAI.chatRequests().size(), 1u);
}

TEST_F(ShotDirection, AChangeWhileDirectingDropsTheReply)
{
    struct Case {
        const char* name;
        std::function<void(std::stop_source&)> meanwhile;
        std::function<void()> expectKept;
    };
    // Each entry pairs one change made while the request is out with a check that the change
    // itself survives. The reply was made for the earlier state, so it is dropped in all four
    // cases.
    const std::vector<Case> cases = {
        {"the script",
            [this](std::stop_source&) {
                seam(*f).editScript([](DemoScript& script) { script.steps[0].caption = u"My own words"_s; });
            },
            [this] { EXPECT_EQ(f->script().steps[0].caption, u"My own words"_s); }},
        {"the camera style",
            [this](std::stop_source&) { f->editSettings([](VudovaSettings& s) { s.film = FilmStyle{}; }); },
            [this] { EXPECT_EQ(f->settings().film, FilmStyle{}); }},
        {"the recording",
            [this](
                std::stop_source&) { seam(*f).editRecording([](std::optional<Recording>& r) { r->duration = 2.9; }); },
            [this] { EXPECT_EQ(f->recording()->duration, 2.9); }},
        {"a cancel", [](std::stop_source& stop) { stop.request_stop(); }, [this] { EXPECT_FALSE(f->settings().film); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostedServiceFake hosted;
        FakeResponse slow = FakeResponse::json(twoSceneShots());
        // The delay holds the answer back long enough for the change to be made while the
        // direction is still waiting.
        slow.delay = std::chrono::milliseconds(400);
        hosted.answer("direct-shots", slow);
        // Removes the style that the camera style case leaves behind, which would otherwise break
        // the cancel case's check that no film is set.
        f->editSettings([](VudovaSettings& s) { s.film.reset(); });

        std::stop_source stop;
        // The task runs up to its first suspension as soon as it is called, so the flag, the label
        // and the script lock can be checked before anything is awaited.
        QCoro::Task<void> directing = f->finishShots(
            directorOf(PlannerSource::kestrava, HostedServiceFake::token, QString::fromUtf8(HostedServiceFake::ticket)),
            false, stop.get_token());
        EXPECT_TRUE(f->directingShots());
        EXPECT_EQ(f->progressLabel(), u"Directing 2 scenes…"_s);
        EXPECT_TRUE(f->scriptLocked());
        // Waiting for the request to arrive puts the change after sending and before the answer.
        // An earlier change could be part of what is sent.
        ASSERT_TRUE(eventually([&] { return !hosted.requests("direct-shots").empty(); }));
        c.meanwhile(stop);
        awaitResult(std::move(directing));

        EXPECT_EQ(f->directorIssue(), stopped);
        EXPECT_FALSE(f->directingShots());
        EXPECT_FALSE(f->progressLabel());
        c.expectKept();
        // The camera style case does end with a film set, so the check is that no direction was
        // added to it, not that the film is absent.
        EXPECT_FALSE(f->settings().film && f->settings().film->direction);
    }
}

TEST_F(ShotDirection, AnAutomaticRunDirectsItsTakeThenRendersTheFirstCut)
{
    HostedServiceFake hosted;
    hosted.setShots(json::parse(twoSceneShots()));
    struct Case {
        const char* name;
        std::optional<QString> ticket;
        std::optional<QString> notice;
        std::optional<QString> noticeAfter;
        bool directed;
    };
    const QString ticket = QString::fromUtf8(HostedServiceFake::ticket);
    // Without a ticket the run still reaches its render, and the missing visual pass is added to
    // the notice: after a space if one was already there, as the whole text if not.
    const std::vector<Case> cases = {
        {"with a visual pass", ticket, u"Read 3 pages."_s, u"Read 3 pages."_s, true},
        {"without one, after a notice", std::nullopt, u"Read 3 pages."_s,
            u"Read 3 pages. "_s + visualPass, false},
        {"without one", std::nullopt, std::nullopt, visualPass, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->editSettings([](VudovaSettings& s) { s.film.reset(); });
        // Stands in for the capture: it reports each scene as done and hands back the fixture's
        // take. The coroutine reads `this` through the lambda object, so the stored function must
        // not be replaced while a run is under way.
        f.engine->onRecord = [this](const DemoScript& script, RecordingClock&, const StepStatusHandler& onStatus,
                                 std::stop_token) -> QCoro::Task<RecordingRun::Take> {
            for (const DemoStep& step : script.steps)
                onStatus(step.id, StepStatus::done());
            RecordingRun::Take recorded;
            recorded.recording = take;
            co_return recorded;
        };
        // Captured after the film was cleared, so this state carries no direction from the case
        // before.
        seam(*f).setBeforeCapture(f->captureRevision());
        seam(*f).setVideoNotice(c.notice);
        f->beginRecording(true, directorOf(PlannerSource::kestrava, HostedServiceFake::token, c.ticket));
        // Rendering starts only after directing has ended, so from here on the direction and the
        // notice are final.
        ASSERT_TRUE(eventually([&] { return f->renderingCut(); }));

        EXPECT_EQ(f->mode(), EditorMode::review);
        EXPECT_FALSE(f->directingShots());
        EXPECT_EQ(f->videoNotice(), c.noticeAfter);
        EXPECT_EQ(bool(f->settings().film && f->settings().film->direction), c.directed);
        EXPECT_EQ(f->history().undoName(), u"Create Video"_s);
        // The render is stopped before the undo, which takes back "Create Video" so that the next
        // case doesn't build on this one's result.
        f->stopAgent();
        f->performHistory(false);
    }
}

TEST_F(ShotDirection, AnAutomaticRunPlaysItsVideoOnlyOutsideIsolatedSessions)
{
    // The desktop's settings are the schema's defaults here: animations on.
    for (const bool isolated : {true, false}) {
        SCOPED_TRACE(isolated);
        // The variable is set before the run starts, because it decides whether the finished video
        // begins to play.
        qputenv("KESTRAVA_ISOLATED", isolated ? "1" : "0");
        f.engine->onRecord = [this](const DemoScript&, RecordingClock&, const StepStatusHandler&,
                                 std::stop_token) -> QCoro::Task<RecordingRun::Take> {
            RecordingRun::Take recorded;
            recorded.recording = take;
            co_return recorded;
        };
        // No director is passed, so this run goes from its take to the render without a direction.
        f->beginRecording(true);
        ASSERT_TRUE(eventually([&] { return f->renderingCut(); }));
        EXPECT_EQ(f->isPlaying(), !isolated);
        // Ends the playback that the second pass starts, so the test doesn't leave the model
        // playing.
        f->pause();
    }
    // The environment belongs to the whole process, so the value is set back to isolated for the
    // tests that follow.
    qputenv("KESTRAVA_ISOLATED", "1");
}
