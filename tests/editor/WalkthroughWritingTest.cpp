/*
 * Runs writeWalkthrough against local fakes of the writing and voice services and checks what is
 * sent, what changes in the project and what remains after a failure or a stop. A write goes from
 * the review's brief to the script, then to voice clips unless the microphone is kept, and last to
 * a rendered first cut. install() comes first in each test: it creates the review that the other
 * steps change and sets the writer's answer. After a write that gets as far as a script,
 * finished() waits for the work behind it.
 */
#include "VoiceFixture.h"
#include "WalkthroughTakes.h"
#include "fakes/HostedServiceFake.h"
#include "platform/media/MediaInfo.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace kestrava;
using namespace kestrava::test;
using nlohmann::json;

namespace {

const QSizeF viewport(480, 300);
// Requests on this path are how the tests tell whether a voice was made.
const std::string speechPath = std::string("/v1/text-to-speech/") + ElevenLabsFake::defaultVoice + "/with-timestamps";

// A reviewed page take of the "Board" product, written by the hosted service.
class WalkthroughWriting : public ::testing::Test {
public:
    WalkthroughWriting()
    {
        // Signed in and with speech ready, so a write succeeds unless a test takes something away.
        model.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
        eleven.setSpeech(ElevenLabsFake::defaultVoice, mp3File(burstSamples(1.0, {{0.1, 0.9}}), 44100), 1.0);
    }

    // Installs a four-second take cut at 2 s; with `spoken`, its microphone said that in the first scene.
    void install(const std::optional<QString>& spoken = std::nullopt)
    {
        // The counter goes up before the movie is named and is used again for the sound, so
        // repeated installs in one test write separate files.
        const QString movie = writeTakeMovie(dir.file(QStringLiteral("take-%1.mp4").arg(++takes)), 4, viewport);
        WalkthroughEdit edit = takeOf(movie, 4, CaptureSource::Kind::web, AspectRatio::landscape, viewport, {2.0});
        if (spoken) {
            MicrophoneTake mic;
            // A real tone rather than dummy bytes, as the first cut is checked for an audio track.
            mic.url = QUrl::fromLocalFile(dir.write(QStringLiteral("mic-%1.wav").arg(takes),
                QByteArray::fromStdString(wavFile(sineTone(4, 44100, 1, 220, 0.2F), 44100))));
            mic.duration = 4;
            // The whole sentence is one word from 0.2 to 0.8 s. The cut is at 2 s, so it falls
            // into the first scene.
            mic.words = {{*spoken, 0.2, 0.8}};
            edit.recording.microphone = mic;
        }
        model->installWalkthrough(edit, {}, std::nullopt);
        review = model->walkthroughNotes();
        ASSERT_TRUE(review);
        // One click at 2 s divides the four seconds into two scenes.
        ASSERT_EQ(review->cues().size(), 2u);
        review->setDescription(QStringLiteral("Plans launches on one board."));
        std::vector<WalkthroughCue> cues = review->cues();
        cues[1].label = QStringLiteral("Share");
        review->setCues(cues);
        // Empty opening and closing texts add no scenes, so the script keeps two steps and needs
        // two voice clips. The suggested template is there to be overruled when a test calls
        // flatLook().
        hosted.setVideo({{"description", "Board plans your launches."}, {"opening", ""},
            {"scenes", json::array({{{"index", 0}, {"caption", "Plan it"}, {"narration", "Plan the launch."}},
                           {{"index", 1}, {"caption", "Share it"}, {"narration", "Share the plan."}}})},
            {"closing", ""}, {"template", "stack"}});
    }

    // No camera template: the first cut is the plain frame.
    void flatLook()
    {
        // Changes a copy and sets it back, so the other film choices stay as they are.
        FilmChoice film = review->film();
        film.disabled = true;
        review->setFilm(film);
    }

    // The write, its voice and its first cut have ended.
    bool finished() const
    {
        // Rendering is tracked apart from the revision, so both have to be over before results are
        // read.
        return eventually([&] { return !model->revisionActive() && !model->renderingCut(); }, 60000);
    }

    // The fakes and the directory are declared before the model and so outlive it: it can still
    // reach them while it shuts down.
    HostedServiceFake hosted;
    ElevenLabsFake eleven;
    TempDir dir;
    VoiceModel model;
    std::shared_ptr<WalkthroughReview> review;
    int takes = 0;
};

} // namespace

TEST_F(WalkthroughWriting, ATakeWithoutMicrophoneIsWrittenVoicedAndCut)
{
    install();
    flatLook();
    const DemoScript before = model->script();
    model->writeWalkthrough();
    // Checked before any events run: the lock and the planning state must be there as soon as the
    // call returns.
    EXPECT_TRUE(model->scriptLocked());
    EXPECT_EQ(model->planState(), PlanState::planning());
    ASSERT_TRUE(finished());

    // What leaves the machine: the product, its description and the scenes' labels, nothing of the movie.
    const json sent = hosted.lastBody("video");
    EXPECT_EQ(sent["intent"], "tour");
    EXPECT_EQ(sent["captured"], true);
    EXPECT_EQ(sent["page"]["title"], "Board");
    EXPECT_EQ(sent["page"]["summary"], "Plans launches on one board.");
    ASSERT_EQ(sent["page"]["sections"].size(), 2u);
    EXPECT_EQ(sent["page"]["sections"][1]["label"], "Share");
    // Movie names begin with this text, so searching the whole body shows that no path slipped
    // into any field.
    EXPECT_EQ(sent.dump().find("take-"), std::string::npos);

    ASSERT_EQ(model->script().steps.size(), 2u);
    EXPECT_EQ(model->script().steps[0].caption, QStringLiteral("Plan it"));
    EXPECT_EQ(model->script().steps[1].narration, QStringLiteral("Share the plan."));
    EXPECT_EQ(model->prompt(), QStringLiteral("Board plans your launches."));
    // Templates are off for this video, whatever the writer suggested.
    EXPECT_FALSE(model->settings().film);
    EXPECT_TRUE(model->settings().captionsEnabled);
    EXPECT_FALSE(eleven.requests("POST", speechPath).empty());
    EXPECT_EQ(model->currentVoice().size(), 2u);
    EXPECT_EQ(model->revisionNotice(), QStringLiteral("Script added to your recording"));
    // A successful write closes the review.
    EXPECT_FALSE(model->walkthroughNotes());
    EXPECT_FALSE(model->showsWalkthroughNotes());
    EXPECT_EQ(model->planState(), PlanState::idle());

    ASSERT_TRUE(model->firstCutURL());
    const MediaInfo cut = probeMedia(model->firstCutURL()->toLocalFile());
    ASSERT_TRUE(cut.video);
    // The cut is made of whole frames and encoded sound, so its length is compared with some
    // leeway.
    EXPECT_NEAR(cut.duration, model->duration(), 0.15);

    model->performHistory(false);
    EXPECT_EQ(model->script().steps[0].caption, before.steps[0].caption);
}

TEST_F(WalkthroughWriting, AMicrophoneTakeKeepsItsVoiceWithoutADub)
{
    install(QStringLiteral("This is our launch board."));
    // The microphone's words are known, so there is no open question about transcribing them or
    // leaving them out.
    EXPECT_FALSE(model->needsSpeechChoice());
    review->setWantsDub(false);
    flatLook();
    model->writeWalkthrough();
    ASSERT_TRUE(finished());
    // The transcript goes to the writer with the rest of the brief.
    EXPECT_EQ(hosted.lastBody("video")["page"]["sections"][0]["spoken"], "This is our launch board.");
    EXPECT_TRUE(eleven.requests("POST", speechPath).empty());
    EXPECT_TRUE(model->usingMic());
    EXPECT_TRUE(model->settings().voiceEnabled);
    EXPECT_EQ(model->revisionNotice(), QStringLiteral("Script added to your recording"));
    ASSERT_TRUE(model->firstCutURL());
    const MediaInfo cut = probeMedia(model->firstCutURL()->toLocalFile());
    EXPECT_TRUE(cut.video);
    // No speech was requested, so this sound can only be the take's own microphone.
    EXPECT_TRUE(cut.audio);
}

TEST_F(WalkthroughWriting, AMicrophoneTakeWithADubIsVoiced)
{
    install(QStringLiteral("This is our launch board."));
    review->setWantsDub(true);
    flatLook();
    model->writeWalkthrough();
    ASSERT_TRUE(finished());
    EXPECT_FALSE(model->settings().film);
    EXPECT_FALSE(eleven.requests("POST", speechPath).empty());
    // Both scenes get a clip although only the first had speech, because the dub reads the
    // writer's narration and not the transcript.
    EXPECT_EQ(model->currentVoice().size(), 2u);
    EXPECT_EQ(model->revisionNotice(), QStringLiteral("Script added to your recording"));
}

TEST_F(WalkthroughWriting, MissingSetUpOpensItsSettingsAndSendsNothing)
{
    struct Case {
        const char* name;
        std::function<void(WalkthroughWriting&)> arrange;
        std::function<bool(const VudovaModel&)> opened;
    };
    // Each case removes one thing that a write needs and names the settings that should open for
    // it. The last opens none.
    const std::vector<Case> cases{
        {"the built-in planner", [](WalkthroughWriting& t) { t.model->setPlannerSource(PlannerSource::builtIn); },
            [](const VudovaModel& m) { return m.showPlannerSettings(); }},
        {"no hosted session", [](WalkthroughWriting& t) { t.model.account->signedIn.reset(); },
            [](const VudovaModel& m) { return m.showAccount(); }},
        {"a provider without a key", [](WalkthroughWriting& t) { t.model->setPlannerSource(PlannerSource::openAI); },
            [](const VudovaModel& m) { return m.showPlannerSettings(); }},
        {"a dub without a voice key", [](WalkthroughWriting& t) { t.model->setHasVoiceKey(false); },
            [](const VudovaModel& m) { return m.showVoiceSettings(); }},
        {"speech neither transcribed nor left out",
            [](WalkthroughWriting& t) {
                // The transcript is held in both the recording and the cues, so both are emptied.
                // The microphone is present because each round installs a take with speech.
                Recording take = *t.model->recording();
                take.microphone->words.clear();
                seam(*t.model).setRecording(take);
                std::vector<WalkthroughCue> cues = t.review->cues();
                for (WalkthroughCue& cue : cues)
                    cue.spoken.clear();
                t.review->setCues(cues);
                EXPECT_TRUE(t.model->needsSpeechChoice());
            },
            [](const VudovaModel&) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(QStringLiteral("This is our launch board."));
        review->setWantsDub(true);
        c.arrange(*this);
        // Closed after the case is arranged, so a sheet found open below was opened by the write
        // and not by the arranging.
        model->setShowPlannerSettings(false);
        model->setShowAccount(false);
        model->setShowVoiceSettings(false);
        const DemoScript before = model->script();
        model->writeWalkthrough();
        EXPECT_FALSE(model->revisionActive());
        // The speech case has no settings to open and is let through by the start of its name.
        EXPECT_TRUE(c.opened(*model) || std::string(c.name).starts_with("speech"));
        EXPECT_EQ(model->script(), before);
        // The fake is shared by all rounds, so an empty list also covers the rounds before.
        EXPECT_TRUE(hosted.requests("video").empty());
        // Puts back everything a case may have changed, so the next one again lacks a single
        // thing.
        model->setPlannerSource(PlannerSource::kestrava);
        model.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
        model->setHasVoiceKey(true);
    }
}

TEST_F(WalkthroughWriting, AWriterFailureKeepsTheReviewOpenAndTheProjectAsItWas)
{
    install();
    // Set after install(), which would otherwise replace the failure with its own good answer.
    hosted.answer("video", HostedServiceFake::error(400, "The writer is unavailable."));
    FilmChoice film = review->film();
    film.frameProvider = PlannerSource::kestrava;
    review->setFilm(film);
    const DemoScript before = model->script();
    const std::size_t steps = model->history().undoCount();
    model->writeWalkthrough();
    // A failed write starts no cut, so waiting for the revision is enough.
    ASSERT_TRUE(eventually([&] { return !model->revisionActive(); }));
    EXPECT_EQ(review->issue(), QStringLiteral("The writer is unavailable."));
    // The leave to send frames is used up only by a write that succeeds.
    EXPECT_EQ(review->film().frameProvider, PlannerSource::kestrava);
    // The very same review is still open, so nothing the user entered is lost and the write can be
    // tried again.
    EXPECT_EQ(model->walkthroughNotes(), review);
    EXPECT_TRUE(model->showsWalkthroughNotes());
    EXPECT_EQ(model->script(), before);
    EXPECT_EQ(model->history().undoCount(), steps);
    EXPECT_EQ(model->planState(), PlanState::idle());
}

TEST_F(WalkthroughWriting, AWriteStoppedInItsVoiceStepEndsAsStopped)
{
    install();
    FilmChoice film = review->film();
    // The leave to send frames and the music brief below ask for the later steps. Without them the
    // empty request lists at the end would prove nothing.
    film.frameProvider = PlannerSource::kestrava;
    review->setFilm(film);
    review->setMusic(MusicBrief{});
    FakeResponse stalled = FakeResponse::json("{}");
    // Holds the voice answer back for 3 s, long enough for the stop to arrive while the request is
    // open.
    stalled.delay = std::chrono::milliseconds(3000);
    eleven.server().on("POST", speechPath, stalled);
    model->writeWalkthrough();
    // Once the voice request has arrived the script is already written, so the stop hits the voice
    // step and not the writer.
    ASSERT_TRUE(eventually([&] { return !eleven.requests("POST", speechPath).empty(); }));

    model->cancelCreation();
    ASSERT_TRUE(finished());
    // Neither music nor shots nor a first cut follow a stopped voice.
    EXPECT_EQ(model->revisionNotice(), QStringLiteral("Voice stopped. Your script is ready."));
    EXPECT_TRUE(eleven.requests("POST", "/v1/music").empty());
    EXPECT_TRUE(hosted.requests("direct-shots").empty());
    EXPECT_FALSE(model->firstCutURL());
    // The script written before the stop stays, and the review is closed, as after a complete
    // write.
    EXPECT_EQ(model->script().steps[0].caption, QStringLiteral("Plan it"));
    EXPECT_FALSE(model->walkthroughNotes());
}
