/*
 * Checks the edits a recorded microphone take allows: switching between it and the generated
 * voice-over, removing it, correcting its transcript, cutting its pauses and pacing. SetUp puts a
 * script, paced voice clips and a recording into the model through the seam, then turns the
 * microphone on and waits for the player. Each test calls one or more model edits and reads back
 * the script, the recording, the settings and the undo history. The fixture's own script is left
 * as it was set up, so it serves as the state before the edit.
 */
#include "VoiceFixture.h"
#include "capture/WalkthroughReview.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/media/MediaFixtures.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// A recorded walkthrough of two scenes whose voice-over paced them: the first from 3 s to 2 s, the
// second (a wait) from 4 s to 3 s. The microphone narrates; the player is in place.
class MicrophoneEdits : public ::testing::Test {
protected:
    // The movie and the sound are written once and shared by the whole suite, so a test that needs
    // other sound writes a file of its own. The two bursts, 0.5 to 2.0 s and 3.5 to 5.0 s, leave
    // 1.5 s of silence between them and 2 s at the end for the tightening test to cut.
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        movie_ = dir_->file(QStringLiteral("take.mp4"));
        writeIndexedMovie(movie_, 7 * 10, 10, {160, 120});
        microphone_ = dir_->write(QStringLiteral("microphone.wav"),
            QByteArray::fromStdString(wavFile(burstSamples(7.0, {{0.5, 2.0}, {3.5, 5.0}}), 44100)));
    }
    static void TearDownTestSuite() { delete dir_; }

    void SetUp() override
    {
        script.url = QUrl(QStringLiteral("vudova://capture"));
        script.capture = CaptureSource{};
        // The scenes start at their unpaced lengths, 3 s and 4 s, because the microphone narrates.
        // Together they fill the 7 s of the take.
        script.steps = {narratedStep(QStringLiteral("Open the page."), 3.0), narratedStep(QStringLiteral("Wait."), 4.0)};
        seam(*model).setScript(script);
        VoiceClips clips;
        // A pace holds the original length first and the narrated one second, so switching to the
        // voice-over can shorten a scene and switching back can restore it.
        for (const auto& [index, pace] : {std::pair{0, VoiceClip::Pace{3.0, 2.0}}, std::pair{1, VoiceClip::Pace{4.0, 3.0}}}) {
            VoiceClip clip = currentClip(script.steps[std::size_t(index)], 1.5);
            clip.pace = pace;
            clips.emplace(clip.stepID, clip);
        }
        seam(*model).setVoice(clips);

        Recording take;
        take.rawURL = QUrl::fromLocalFile(movie_);
        take.duration = 7;
        take.viewport = {160, 120};
        MicrophoneTake voice;
        voice.url = QUrl::fromLocalFile(microphone_);
        voice.duration = 7;
        // The word times lie inside the two bursts of the sound file: the first two words belong
        // to the first scene, the last to the second, which begins at 3 s.
        voice.words = {{QStringLiteral("Open"), 0.5, 1.0}, {QStringLiteral("page"), 1.2, 2.0},
            {QStringLiteral("Waiting"), 3.5, 5.0}};
        take.microphone = voice;
        seam(*model).setRecording(take);
        model->setMode(EditorMode::review);
        VudovaSettings settings = model->settings();
        settings.useMicrophone = true;
        model->setSettings(settings);
        model->setUpPlayback(take, false);
        // The player is not there as soon as setUpPlayback() returns, and the tests read its muted
        // state without a check for null.
        ASSERT_TRUE(eventually([&] { return model->player() != nullptr; }));
    }

    // The review sidebar on the take, one cue per scene.
    std::shared_ptr<WalkthroughReview> openReview()
    {
        // Cue times are running sums of the scene lengths, here 0 and 3 s. They decide which words
        // a cue gets: "Open" at 0.5 s and "page" at 1.2 s fall to the first.
        std::vector<WalkthroughCue> cues;
        double time = 0;
        for (const DemoStep& step : script.steps) {
            cues.push_back(WalkthroughCue{step.id, time, std::nullopt, QString(), QString(), false});
            time += step.duration;
        }
        auto review = std::make_shared<WalkthroughReview>(*script.capture, cues, VideoLanguage::match);
        seam(*model).setWalkthroughNotes(review);
        seam(*model).setShowsWalkthroughNotes(true);
        // Fills the cues' spoken text from the take's words; the tests read it right after this
        // call.
        review->syncSpeech(model->recording(), model->script());
        return review;
    }

    // Read from the model's script, which the edits change, and not from the fixture's copy.
    std::vector<double> lengths() const
    {
        std::vector<double> result;
        for (const DemoStep& step : model->script().steps)
            result.push_back(step.duration);
        return result;
    }

    static inline TempDir* dir_ = nullptr;
    static inline QString movie_;
    static inline QString microphone_;
    VoiceModel model;
    DemoScript script;
};

} // namespace

TEST_F(MicrophoneEdits, SwitchingTracksSwapsPacedLengthsAndBack)
{
    const auto review = openReview();
    // Tests compare with this count instead of zero, so undo steps left by the setup do not
    // matter.
    const auto start = model->history().undoCount();
    // Already the narration: nothing.
    model->chooseMicrophone(true);
    EXPECT_EQ(model->history().undoCount(), start);

    model->chooseMicrophone(false);
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Change Voice Track"));
    EXPECT_EQ(lengths(), (std::vector<double>{2.0, 3.0}));
    // A wait carries its seconds in its action as well as in the step's duration, and the two have
    // to change together.
    EXPECT_EQ(std::get<StepAction::Wait>(model->script().steps[1].action.value).seconds, 3.0);
    EXPECT_FALSE(model->settings().useMicrophone);
    EXPECT_TRUE(model->settings().voiceEnabled);
    EXPECT_TRUE(model->player()->muted());
    EXPECT_TRUE(review->wantsDub());
    EXPECT_TRUE(model->recording().has_value());

    // A scene retimed by hand keeps its length on the way back.
    seam(*model).editScript([](DemoScript& edited) { edited.steps[0].duration = 2.4; });
    // The first scene is now 2.4 s, no longer the 2.0 s its pace gave it, so it is left alone. The
    // second still has its narrated 3.0 s and returns to the original 4.0 s.
    model->chooseMicrophone(true);
    EXPECT_EQ(lengths(), (std::vector<double>{2.4, 4.0}));
    EXPECT_EQ(std::get<StepAction::Wait>(model->script().steps[1].action.value).seconds, 4.0);
    EXPECT_TRUE(model->settings().useMicrophone);
    EXPECT_FALSE(review->wantsDub());
    // Test runs stay silent whichever track narrates.
    EXPECT_TRUE(model->player()->muted());

    // Undoes just the switch back to the microphone: the hand-set 2.4 s stays and the second scene
    // is 3.0 s again.
    model->performHistory(false);
    EXPECT_FALSE(model->settings().useMicrophone);
    EXPECT_EQ(lengths(), (std::vector<double>{2.4, 3.0}));
}

TEST_F(MicrophoneEdits, NoVoiceOverToSwitchToOrNoTake)
{
    // Without clips there is no voice-over to narrate instead, so the switch is refused and leaves
    // no undo step.
    seam(*model).setVoice({});
    const auto start = model->history().undoCount();
    model->chooseMicrophone(false);
    EXPECT_TRUE(model->settings().useMicrophone);
    EXPECT_EQ(model->history().undoCount(), start);

    seam(*model).editRecording([](std::optional<Recording>& take) { take->microphone.reset(); });
    model->removeMicrophone();
    model->clearTranscript();
    EXPECT_EQ(model->history().undoCount(), start);
}

TEST_F(MicrophoneEdits, RemovingTheTakeSilencesItAndUndoBringsItBack)
{
    const auto review = openReview();
    ASSERT_EQ(review->cues()[0].spoken, QStringLiteral("Open page"));
    const Recording before = *model->recording();
    model->removeMicrophone();
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Remove Microphone Recording"));
    EXPECT_FALSE(model->recording()->microphone);
    EXPECT_FALSE(model->settings().useMicrophone);
    EXPECT_TRUE(model->player()->muted());
    EXPECT_TRUE(review->cues()[0].spoken.isEmpty());
    EXPECT_FALSE(model->usingMic());

    // A single undo restores both the take and the setting that makes it narrate.
    model->performHistory(false);
    EXPECT_EQ(model->recording(), before);
    EXPECT_TRUE(model->settings().useMicrophone);
}

TEST_F(MicrophoneEdits, TranscriptCorrectionsAndClearing)
{
    const auto review = openReview();
    const QUuid first = script.steps[0].id;
    const auto start = model->history().undoCount();

    // The text a cue already has, an unknown scene, or a hidden review: nothing.
    model->correctTranscript(first, QStringLiteral("Open page"));
    model->correctTranscript(QUuid::createUuid(), QStringLiteral("Other"));
    seam(*model).setShowsWalkthroughNotes(false);
    model->correctTranscript(first, QStringLiteral("Hidden"));
    seam(*model).setShowsWalkthroughNotes(true);
    EXPECT_EQ(model->history().undoCount(), start);

    // Typing into one scene merges; the text is cut to 700 characters.
    model->correctTranscript(first, QStringLiteral("Open the"));
    // A pause of 0.2 s is short enough for the second correction to join the first one's undo
    // step.
    model.clock.advance(0.2);
    model->correctTranscript(first, QString(800, u'x'));
    EXPECT_EQ(model->history().undoCount(), start + 1);
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Edit Transcript"));
    EXPECT_EQ(model->recording()->microphone->corrections.at(first), QString(700, u'x'));
    EXPECT_EQ(review->cues()[0].spoken, QString(700, u'x'));

    // The longer pause sets the clearing apart from the typing. The undo below therefore brings
    // back the words together with the 700-character correction, not the text from before it.
    model.clock.advance(1.0);
    model->clearTranscript();
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Clear Transcript"));
    EXPECT_TRUE(model->recording()->microphone->words.empty());
    EXPECT_TRUE(model->recording()->microphone->corrections.empty());
    EXPECT_FALSE(review->hasSpeech());
    EXPECT_TRUE(model->hasMicrophoneTake());
    EXPECT_FALSE(model->hasTranscript()) << "a take without words has no transcript";

    model->performHistory(false);
    EXPECT_EQ(model->recording()->microphone->words.size(), 3u);
    EXPECT_TRUE(model->hasTranscript());
    EXPECT_EQ(model->recording()->microphone->corrections.at(first), QString(700, u'x'));
}

TEST_F(MicrophoneEdits, TheMicrophoneNarratesSoGeneratedLinesNeitherConflictNorPause)
{
    // A line of 6 s cannot fit a scene of 3 s or 4 s, so these clips are bound to conflict once
    // they narrate.
    seam(*model).editVoice([](VoiceClips& clips) {
        for (auto& [id, clip] : clips) {
            clip.duration = 6;
            clip.offset = 0.8;
        }
    });
    EXPECT_TRUE(model->voiceConflicts().empty());
    EXPECT_FALSE(model->hasLongPauses());
    // Only the setting changes here, neither clips nor scenes, which shows that the microphone
    // alone had kept both checks quiet.
    VudovaSettings settings = model->settings();
    settings.useMicrophone = false;
    model->setSettings(settings);
    EXPECT_FALSE(model->voiceConflicts().empty());
    EXPECT_TRUE(model->hasLongPauses());
}

TEST_F(MicrophoneEdits, TighteningCutsTheTakeAsOneUndoStep)
{
    // Generated lines with long gaps do not count while the microphone narrates.
    EXPECT_FALSE(model->hasLongPauses());
    const Recording take = *model->recording();
    const VoiceClips clips = model->voice();
    const ZoomRegions regions = model->regions();
    // Moved off the start so that the playhead at 0 after the cut shows a real reset.
    seam(*model).setPlayhead(4.0);

    model->tightenVoice();
    // The busy state is set before tightenVoice() returns; the cut itself is finished only once
    // the model has settled.
    EXPECT_EQ(model->voiceState(), VoiceState::generating(script.steps[0].id, 0, 0));
    ASSERT_TRUE(model.settled());
    EXPECT_EQ(model->voiceState(), VoiceState::idle());
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Tighten Mic Pauses"));
    // Measured from the scripts, since the exact cut depends on the silence found. Going from 7 s
    // to 5.8 s, for example, would have to read "Removed 1.2 s of pauses".
    const double removed = script.totalDuration() - model->script().totalDuration();
    EXPECT_GT(removed, 0.15);
    EXPECT_EQ(model->revisionNotice(),
        QStringLiteral("Removed %1 s of pauses").arg(QString::number(removed, 'f', 1)));
    EXPECT_NE(model->recording(), take);
    EXPECT_EQ(model->playhead(), 0);

    // The cut touched several parts of the project, yet one undo has to bring back the recording,
    // script, clips and zoom regions together.
    model->performHistory(false);
    EXPECT_EQ(model->recording(), take);
    EXPECT_EQ(model->script(), script);
    EXPECT_EQ(model->voice(), clips);
    EXPECT_EQ(model->regions(), regions);
}

TEST_F(MicrophoneEdits, ATakeWithoutLongPausesIsLeftAlone)
{
    // Speech over the whole take: nothing to cut.
    const QString busy = dir_->write(QStringLiteral("busy.wav"),
        QByteArray::fromStdString(wavFile(burstSamples(7.0, {{0.0, 7.0}}), 44100)));
    // Only the sound is swapped. The words still leave a gap from 2.0 to 3.5 s, so finding nothing
    // shows that pauses are taken from the sound and not from the transcript.
    seam(*model).editRecording(
        [&](std::optional<Recording>& take) { take->microphone->url = QUrl::fromLocalFile(busy); });
    const auto start = model->history().undoCount();
    model->tightenVoice();
    ASSERT_TRUE(model.settled());
    EXPECT_EQ(model->revisionNotice(), QStringLiteral("No long pauses found"));
    EXPECT_EQ(model->history().undoCount(), start);
    EXPECT_EQ(model->script(), script);
}

TEST_F(MicrophoneEdits, AGeneratedVoiceReplacesTheMicrophoneOnlyWhenItSucceeds)
{
    // The failing round has to come first: it leaves the microphone narrating, which is the state
    // the succeeding round starts from.
    for (const bool succeeds : {false, true}) {
        SCOPED_TRACE(succeeds ? "succeeds" : "fails");
        ElevenLabsFake fake;
        fake.setSpeech(ElevenLabsFake::defaultVoice, mp3File(burstSamples(2.0, {{0.2, 1.6}}), 44100), 2.0);
        if (!succeeds)
            fake.server().on("POST", std::string("/v1/text-to-speech/") + ElevenLabsFake::defaultVoice + "/with-timestamps",
                ElevenLabsFake::error(500, "internal", "Something went wrong."));
        model->generateVoice(std::nullopt, false, std::nullopt, true);
        ASSERT_TRUE(model.settled());
        EXPECT_EQ(model->usingMic(), !succeeds);
        EXPECT_TRUE(model->settings().voiceEnabled);
        EXPECT_TRUE(model->player()->muted());
    }
}

TEST_F(MicrophoneEdits, PacingARecordedProjectReCutsTheTakeAndKeepsTheMicrophoneLengths)
{
    // Pacing shortens the scenes although the microphone narrates, and the take has to survive
    // that with its sound.
    model->paceVoice();
    EXPECT_LT(model->script().totalDuration(), script.totalDuration());
    ASSERT_TRUE(model->recording());
    EXPECT_TRUE(model->recording()->microphone);
    EXPECT_EQ(model->mode(), EditorMode::review);
    const auto& pace = model->voice().at(script.steps[0].id).pace;
    ASSERT_TRUE(pace);
    // The original stays at the 3 s from before the pacing, while the narrated length follows the
    // scene's new one, so a later switch of tracks still has both lengths to work with.
    EXPECT_EQ(pace->original, 3.0);
    EXPECT_EQ(pace->narrated, model->script().steps[0].duration);
}
