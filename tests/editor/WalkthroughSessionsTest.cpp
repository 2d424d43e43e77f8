/*
 * Drives walkthrough sessions from opening to the installed project, with a real web page and real
 * movie files. A recording test calls openSession(), sets what the session should use, then calls
 * recordTake(), which starts and stops through the model's own record command. The session runs on
 * a virtual clock while page and movie work need real time, so advance() moves both. The last
 * tests record nothing: they check that a replaced session has no effect and that a busy editor
 * opens none.
 */
#include "ModelFixture.h"
#include "base/AppInfo.h"
#include "capture/AutomationEngine.h"
#include "platform/media/MediaInfo.h"
#include "platform/web/WebWindow.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/Speech.h"
#include "support/TempDir.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;
using namespace kestrava::test;
using Phase = WalkthroughSession::Phase;

namespace {

// Takes of the built-in sample page recorded through the model's record command, on the model's virtual clock.
class WalkthroughSessions : public ::testing::Test {
protected:
    // The window shows the web view of the session's engine, so it goes before the session. Events
    // still queued by the two are then handled while the model lives, since members are destroyed
    // only after this body.
    ~WalkthroughSessions() override
    {
        window.reset();
        session.reset();
        QCoreApplication::processEvents();
    }

    // Opens a page session on the sample page and waits until its page is ready.
    void openSession(const FilmChoice& film = {})
    {
        model->startWalkthrough(AppInfo::sampleURL().toString(), CaptureSource::Kind::web, std::nullopt, film);
        session = model->walkthrough();
        ASSERT_TRUE(session);
        window = std::make_unique<WebWindow>(session->engine().webView(), QSize(1440, 810));
        session->choose();
        // Choosing the page is not enough: the record command stays off until the session reports
        // ready.
        EXPECT_FALSE(model->canRecordCommand());
        ASSERT_TRUE(eventually([&] { return session->phase() == Phase{Phase::Kind::ready}; }, 30000));
        EXPECT_TRUE(model->canRecordCommand());
    }

    // Moves the virtual clock in steps of 4 ms, each also waited in real time so that real work goes on.
    void advance(double seconds)
    {
        // 1.2 s makes 300 steps. Rounding keeps a quotient slightly below a whole number from
        // losing its last step.
        for (long i = 0; i < std::lround(seconds / 0.004); ++i) {
            model.clock.advance(0.004);
            // A local event loop rather than a sleep, so that page, timers and signals are served
            // during the wait.
            QEventLoop loop;
            QTimer::singleShot(4, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    // Counts down, records `seconds` and ends the take through the record command.
    void recordTake(double seconds)
    {
        // The one command has several meanings by phase: it starts the countdown when ready, does
        // nothing early in a take and ends the take later.
        model->recordCommand();
        ASSERT_EQ(session->phase(), Phase::countdown(3));
        EXPECT_FALSE(model->canRecordCommand());
        // The take begins once the page draws at its recording scale.
        ASSERT_TRUE(eventually([&] {
            // The condition itself moves the clock. Without that the countdown would stand still
            // however long the wait went on.
            advance(0.004);
            return session->phase() == Phase{Phase::Kind::recording};
        }));
        // Too short to stop yet.
        EXPECT_FALSE(model->canRecordCommand());
        model->recordCommand();
        EXPECT_EQ(session->phase(), Phase{Phase::Kind::recording});
        advance(seconds);
        EXPECT_TRUE(model->canRecordCommand());
        model->recordCommand();
        EXPECT_EQ(session->phase(), Phase{Phase::Kind::processing});
        // The model lets go of the session when the take is processed. The fixture's own pointer
        // keeps the object alive beyond that.
        ASSERT_TRUE(eventually([&] { return !model->walkthrough(); }, 30000));
    }

    ModelFixture model;
    std::shared_ptr<WalkthroughSession> session;
    std::unique_ptr<WebWindow> window;
};

} // namespace

TEST_F(WalkthroughSessions, APageTakeRecordedWithTheRecordCommandBecomesTheProject)
{
    model->setPrompt(QStringLiteral("The sample scenario"));
    const DemoScript before = model->script();
    // None of these choices affects the recording here; they have to arrive unchanged in the
    // review that follows it.
    FilmChoice film;
    film.goal = FilmGoal::walkthrough;
    film.filmTemplate = FilmTemplate::stack;
    film.disabled = true;
    openSession(film);
    EXPECT_TRUE(model->scriptLocked());
    recordTake(1.2);

    ASSERT_TRUE(model->recording());
    const Recording& take = *model->recording();
    EXPECT_TRUE(QFileInfo::exists(take.rawURL.toLocalFile()));
    // Reads the written file itself, so the length stored in the take is checked against the movie
    // and not against the model's own figure.
    const MediaInfo movie = probeMedia(take.rawURL.toLocalFile());
    ASSERT_TRUE(movie.video);
    EXPECT_NEAR(movie.duration, take.duration, 0.05);
    ASSERT_TRUE(model->script().capture);
    EXPECT_EQ(model->script().capture->kind, CaptureSource::Kind::web);
    EXPECT_EQ(model->settings().frame, BrowserFrame::light);
    EXPECT_EQ(model->settings().sizing, FrameSizing::follow);
    EXPECT_TRUE(model->settings().followCursor);
    EXPECT_EQ(model->exportSettings().preset, ExportSettings::Preset::x);
    EXPECT_EQ(model->mode(), EditorMode::review);
    // A take of about 1.2 s puts the playhead near 0.36 s, below the cap of 0.65 s.
    EXPECT_NEAR(model->playhead(), std::min(0.3 * model->duration(), 0.65), 1e-9);
    ASSERT_TRUE(model->walkthroughNotes());
    EXPECT_TRUE(model->showsWalkthroughNotes());
    EXPECT_EQ(model->walkthroughNotes()->film(), film);
    // This take has no microphone, so there is nothing to transcribe and the script is free at
    // once.
    EXPECT_FALSE(model->walkthroughNotes()->transcribing());
    EXPECT_FALSE(model->scriptLocked());
    EXPECT_TRUE(model->canRecordCommand());

    EXPECT_EQ(model->history().undoName(), QStringLiteral("Record Walkthrough"));
    model->performHistory(false);
    EXPECT_EQ(model->script(), before);
    EXPECT_EQ(model->prompt(), QStringLiteral("The sample scenario"));
    EXPECT_FALSE(model->recording());
    EXPECT_FALSE(model->walkthroughNotes());
}

// A take that ends while a music task holds the document waits for it instead of being lost.
TEST_F(WalkthroughSessions, ATakeFinishedWhileMusicHoldsTheGateIsInstalledAfterwards)
{
    const DemoScript before = model->script();
    openSession();
    // Set once the session is ready. The music task does not stop the running session from
    // recording and ending; it only holds back the install.
    seam(*model).setMusicOperation(MusicOperation::composing);
    recordTake(1.2);

    EXPECT_EQ(model->waitingTakes(), 1u);
    EXPECT_EQ(model->script(), before);
    EXPECT_FALSE(model->recording());
    // The session is gone by now, yet the script stays locked while the task runs and the take
    // waits.
    EXPECT_TRUE(model->scriptLocked());

    seam(*model).setMusicOperation(std::nullopt);
    ASSERT_TRUE(eventually([&] { return model->recording().has_value(); }));
    EXPECT_EQ(model->waitingTakes(), 0u);
    EXPECT_TRUE(QFileInfo::exists(model->recording()->rawURL.toLocalFile()));
    EXPECT_TRUE(model->walkthroughNotes());
    // The delay adds no entry: a take that waited is undone in one step like any other.
    EXPECT_EQ(model->history().undoCount(), 1u);
}

// The microphone of the take is a sentence spoken by espeak-ng; the session asked for on-device transcription.
TEST_F(WalkthroughSessions, TheMicrophoneIsTranscribedOnThisComputerRightAfterTheTake)
{
    // Checked before a session opens, so that a machine without the speech program skips the test
    // cheaply.
    if (!test::canSpeak())
        GTEST_SKIP() << "espeak-ng is not installed";
    const TempDir dir;
    const QString speech = dir.file(QStringLiteral("speech.wav"));
    ASSERT_TRUE(test::speak(QStringLiteral("hello world this is a test"), speech));

    openSession();
    // These must be set between openSession() and recordTake(), because the take is recorded and
    // installed with them. The file serves as the take's microphone sound.
    session->micEnabled = true;
    session->fixtureMic = QUrl::fromLocalFile(speech);
    session->transcription = TranscriptionChoice{TranscriptionChoice::Device{QStringLiteral("en_US")}};
    recordTake(1.5);

    const auto review = model->walkthroughNotes();
    ASSERT_TRUE(review);
    ASSERT_TRUE(model->recording() && model->recording()->microphone);
    EXPECT_TRUE(model->settings().useMicrophone);
    // The review is already open while the transcription runs; the install does not wait for it.
    EXPECT_TRUE(review->transcribing());
    ASSERT_TRUE(eventually([&] { return !review->transcribing(); }, 60000));
    EXPECT_FALSE(review->speechIssue()) << review->speechIssue().value_or(QString()).toStdString();
    const std::vector<VoiceWord>& words = model->recording()->microphone->words;
    QStringList heard;
    for (const VoiceWord& word : words)
        heard << word.text;
    // Only the first two words are compared, and a mismatch prints everything that was heard.
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0].text, QStringLiteral("hello")) << heard.join(u' ').toStdString();
    EXPECT_EQ(words[1].text, QStringLiteral("world")) << heard.join(u' ').toStdString();
    ASSERT_TRUE(review->hasSpeech());
    // The transcript ends up in two places: as words in the recording's microphone and as spoken
    // text in the cues.
    EXPECT_TRUE(review->cues().front().spoken.startsWith(u"hello"));
    EXPECT_FALSE(model->scriptLocked());
}

TEST_F(WalkthroughSessions, SessionsThatAreNoLongerTheModelsChangeNothing)
{
    const DemoScript before = model->script();
    model->startWalkthrough({}, std::nullopt, std::nullopt, {});
    const auto first = model->walkthrough();
    ASSERT_TRUE(first);
    // The sample page is no web address: the session opens without one.
    EXPECT_TRUE(first->address.isEmpty());
    EXPECT_EQ(first->kind, CaptureSource::Kind::web);
    // Copied while its session is open, to be called later when another session has taken its
    // place.
    const auto closeFirst = first->onClose;

    // An abandoned session only ends the session.
    first->cancel();
    // The model drops a cancelled session only once events have run, hence the wait.
    ASSERT_TRUE(eventually([&] { return !model->walkthrough(); }));
    EXPECT_FALSE(model->scriptLocked());

    model->startWalkthrough(
        QStringLiteral("https://example.com/"), CaptureSource::Kind::window, AspectRatio::portrait, {});
    const auto second = model->walkthrough();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->address, QStringLiteral("https://example.com/"));
    EXPECT_EQ(second->kind, CaptureSource::Kind::window);
    EXPECT_EQ(second->aspect, AspectRatio::portrait);
    // The capture source makes this script differ from the project's, so an install by mistake
    // would be seen below.
    WalkthroughEdit stale;
    stale.script.capture = CaptureSource{CaptureSource::Kind::web, QStringLiteral("Old"), QUuid::createUuid()};
    closeFirst(stale);
    // The late result is neither installed nor queued, and the second session stays open.
    EXPECT_EQ(model->walkthrough(), second);
    EXPECT_EQ(model->script(), before);
    EXPECT_EQ(model->waitingTakes(), 0u);
    // Ends the open session before the fixture takes the model down.
    second->cancel();
}

TEST_F(WalkthroughSessions, NoSessionOpensWhileTheEditorIsBusyOrASheetShows)
{
    // Each entry switches one obstacle on and off, so a round starts from a free editor.
    const std::vector<std::pair<const char*, std::function<void(VudovaModel&, bool)>>> blockers{
        {"the export popover", [](VudovaModel& m, bool on) { m.setShowExport(on); }},
        {"the new-video sheet", [](VudovaModel& m, bool on) { m.setShowNewVideo(on); }},
        {"a running workflow",
            [](VudovaModel& m, bool on) {
                seam(m).setProgressLabel(on ? std::optional(QStringLiteral("Reading website…")) : std::nullopt);
            }},
    };
    for (const auto& [name, block] : blockers) {
        SCOPED_TRACE(name);
        block(*model, true);
        EXPECT_FALSE(model->canRecordCommand());
        // Both ways into a session are tried, the record command and the direct call.
        model->recordCommand();
        model->startWalkthrough(AppInfo::sampleURL().toString(), std::nullopt, std::nullopt, {});
        EXPECT_FALSE(model->walkthrough());
        block(*model, false);
        // Being free again shows that the obstacle alone caused the refusal.
        EXPECT_TRUE(model->canRecordCommand());
    }
}
