/*
 * Checks the editable state behind a walkthrough review: where it starts, when it signals a
 * change, how it follows a script and what survives a draft. sync() builds the cues from the
 * script's steps, and syncSpeech() fills in what was said, both matching cues to steps by id. Cues
 * that still have a step are kept whole by sync(), so what they hold outlasts a changed script.
 */
#include "capture/WalkthroughReview.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

const CaptureSource source{CaptureSource::Kind::window, QStringLiteral("Board app"), QUuid::createUuid()};

// The steps keep the ids they are created with. Syncing relies on these being different, because a
// cue is kept when its id matches a step's. Each step lasts 2 s, so step i starts at 2 * i.
DemoScript scriptOf(size_t count)
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("vudova://capture"));
    for (size_t i = 0; i < count; ++i) {
        DemoStep step;
        step.action = StepAction::Wait{2};
        step.duration = 2;
        step.caption = QStringLiteral("Step %1").arg(i);
        script.steps.push_back(step);
    }
    return script;
}

WalkthroughCue cueFor(const DemoStep& step, QString label, QString spoken = {})
{
    WalkthroughCue cue;
    cue.id = step.id;
    cue.sourceTime = 1;
    cue.point = QPointF(5, 5);
    cue.label = std::move(label);
    cue.spoken = std::move(spoken);
    cue.readFromImage = true;
    return cue;
}

// Counts the change notifications of a review.
struct Changes {
    explicit Changes(WalkthroughReview& review)
    {
        // The connection holds a plain pointer to this object and has no context object to end it,
        // so the counter must stay in place for as long as the review may signal.
        QObject::connect(&review, &WalkthroughReview::changed, [this] { ++count; });
    }
    int count = 0;
};

Recording recordingWith(std::vector<VoiceWord> words, double duration)
{
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(QStringLiteral("/nonexistent/raw.mp4"));
    recording.duration = duration;
    recording.viewport = QSizeF(1440, 900);
    MicrophoneTake take;
    take.url = QUrl::fromLocalFile(QStringLiteral("/nonexistent/mic.m4a"));
    take.duration = duration;
    take.words = std::move(words);
    recording.microphone = take;
    return recording;
}

} // namespace

TEST(WalkthroughReview, StartsFromTheSource)
{
    const DemoScript script = scriptOf(2);
    WalkthroughReview review(source, {cueFor(script.steps[0], QStringLiteral("Open"))}, VideoLanguage::de);
    EXPECT_EQ(review.product(), QStringLiteral("Board app"));
    EXPECT_TRUE(review.description().isEmpty());
    EXPECT_EQ(review.language(), VideoLanguage::de);
    EXPECT_EQ(review.film().goal, FilmGoal::walkthrough);
    EXPECT_EQ(review.film().filmTemplate, FilmTemplate::stack);
    EXPECT_FALSE(review.film().disabled);
    EXPECT_FALSE(review.film().frameProvider);
    EXPECT_FALSE(review.music());
    EXPECT_FALSE(review.transcribing());
    EXPECT_FALSE(review.wantsDub() || review.reading() || review.skipSpeech() || review.shortened());
    EXPECT_EQ(review.brief(), (WalkthroughBrief{QStringLiteral("Board app"), {}, review.cues()}));
}

TEST(WalkthroughReview, EqualValuesNotifyNobody)
{
    WalkthroughReview review(source, {}, VideoLanguage::en);
    Changes changes(review);
    review.setProduct(QStringLiteral("Board app"));
    review.setLanguage(VideoLanguage::en);
    review.setCues({});
    review.setTouched({});
    review.setFilm(review.film());
    review.setMusic(std::nullopt);
    EXPECT_EQ(changes.count, 0);
    review.setProduct(QStringLiteral("Boards"));
    review.setProduct(QStringLiteral("Boards"));
    review.setTranscribing(TranscriptionChoice{TranscriptionChoice::Scribe{}});
    review.setTranscribing(TranscriptionChoice{TranscriptionChoice::Scribe{}});
    review.setMusic(MusicBrief{});
    // Five calls make three changes: the repeated product and the repeated choice are silent, and
    // a default music brief differs from having none.
    EXPECT_EQ(changes.count, 3);
}

TEST(WalkthroughReview, SyncReviewsAtMostEightSteps)
{
    struct Case {
        size_t steps;
        std::vector<size_t> reviewed;
    };
    // Above eight steps, cue i takes step round(i * (n - 1) / 7), so the first and last step are
    // kept. With 12 steps, 2 * 11 / 7 = 3.14 gives step 3; with 9 steps, 4 * 8 / 7 = 4.57 gives
    // step 5, and step 4 is left out.
    for (const Case& c : {Case{12, {0, 2, 3, 5, 6, 8, 9, 11}}, Case{9, {0, 1, 2, 3, 5, 6, 7, 8}},
             Case{8, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{0, {}}}) {
        const DemoScript script = scriptOf(c.steps);
        WalkthroughReview review(source, {}, VideoLanguage::en);
        review.sync(script);
        ASSERT_EQ(review.cues().size(), c.reviewed.size()) << c.steps;
        const std::vector<double> starts = script.startTimes();
        for (size_t i = 0; i < c.reviewed.size(); ++i) {
            const WalkthroughCue& cue = review.cues()[i];
            const DemoStep& step = script.steps[c.reviewed[i]];
            EXPECT_EQ(cue.id, step.id);
            EXPECT_EQ(cue.sourceTime, starts[c.reviewed[i]]);
            EXPECT_EQ(cue.label, *step.caption);
            EXPECT_FALSE(cue.point);
            EXPECT_FALSE(cue.readFromImage);
            EXPECT_TRUE(cue.spoken.isEmpty());
        }
    }
}

TEST(WalkthroughReview, SyncKeepsTheCuesOfStepsThatStillExist)
{
    DemoScript script = scriptOf(3);
    const WalkthroughCue kept = cueFor(script.steps[1], QStringLiteral("Export"), QStringLiteral("now we export"));
    WalkthroughReview review(source, {kept, cueFor(scriptOf(1).steps[0], QStringLiteral("Gone"))}, VideoLanguage::en);
    // The caption changes after the cue was made. The kept cue still says Export, because captions
    // fill only new cues, and a missing caption there gives an empty label.
    script.steps[1].caption = QStringLiteral("Changed caption");
    script.steps[2].caption.reset();
    review.sync(script);
    ASSERT_EQ(review.cues().size(), 3u);
    EXPECT_EQ(review.cues()[0].label, QStringLiteral("Step 0"));
    EXPECT_EQ(review.cues()[1], kept);
    EXPECT_EQ(review.cues()[2].label, QString());
}

TEST(WalkthroughReview, SpokenTextComesFromTheTranscript)
{
    DemoScript script = scriptOf(2);
    WalkthroughReview review(
        source, {cueFor(script.steps[0], QStringLiteral("A")), cueFor(script.steps[1], {})}, VideoLanguage::en);
    const QString long701 = QString(QLatin1Char('w')).repeated(701);
    // Words are handed to steps by their times: 0.5 s falls into the first step and 2.5 s into the
    // second, which starts at 2 s. The spoken text is cut to 700 characters, and shortened()
    // reports that 701 did not fit.
    review.syncSpeech(recordingWith({{QStringLiteral("hello"), 0.5, 0.9}, {long701, 2.5, 3.0}}, 4), script);
    EXPECT_EQ(review.cues()[0].spoken, QStringLiteral("hello"));
    EXPECT_EQ(review.cues()[1].spoken, QString(QLatin1Char('w')).repeated(700));
    EXPECT_TRUE(review.shortened());

    // Exactly 700 characters fit, so the flag goes back to false. The first step has no words this
    // time and its old text is cleared, unlike below, where there are no words at all.
    review.syncSpeech(recordingWith({{QString(QLatin1Char('v')).repeated(700), 2.5, 3.0}}, 4), script);
    EXPECT_EQ(review.cues()[0].spoken, QString());
    EXPECT_EQ(review.cues()[1].spoken, QString(QLatin1Char('v')).repeated(700));
    EXPECT_FALSE(review.shortened());

    // Without transcript words, or without a recording, every cue stays as it was.
    review.setShortened(true);
    const auto before = review.cues();
    review.syncSpeech(recordingWith({}, 4), script);
    EXPECT_EQ(review.cues(), before);
    EXPECT_FALSE(review.shortened());
    review.syncSpeech(std::nullopt, script);
    EXPECT_EQ(review.cues(), before);

    // A cue whose step is gone is skipped.
    script.steps.pop_back();
    review.syncSpeech(recordingWith({{QStringLiteral("late"), 2.5, 3.0}}, 4), script);
    EXPECT_EQ(review.cues()[1].spoken, QString(QLatin1Char('v')).repeated(700));
}

TEST(WalkthroughReview, ClearSpeech)
{
    const DemoScript script = scriptOf(1);
    WalkthroughReview review(
        source, {cueFor(script.steps[0], QStringLiteral("A"), QStringLiteral("  "))}, VideoLanguage::en);
    // Two spaces count as speech here; the text is not trimmed before the test.
    EXPECT_TRUE(review.hasSpeech());
    review.setSpeechIssue(QStringLiteral("No speech was detected."));
    review.setShortened(true);
    review.clearSpeech();
    EXPECT_FALSE(review.hasSpeech());
    EXPECT_TRUE(review.skipSpeech());
    EXPECT_FALSE(review.shortened());
    EXPECT_FALSE(review.speechIssue());

    WalkthroughReview silent(source, {cueFor(script.steps[0], QStringLiteral("A"))}, VideoLanguage::en);
    EXPECT_FALSE(silent.hasSpeech());
    silent.clearSpeech();
    EXPECT_TRUE(silent.skipSpeech());
}

TEST(WalkthroughReview, DraftRoundTripClearsTheFrameProvider)
{
    const DemoScript script = scriptOf(2);
    WalkthroughReview review(
        source, {cueFor(script.steps[0], QStringLiteral("A"), QStringLiteral("said"))}, VideoLanguage::fr);
    review.setDescription(QStringLiteral("Shows the export"));
    review.setTouched({script.steps[0].id});
    review.setWantsDub(true);
    review.setSkipSpeech(true);
    FilmChoice film = review.film();
    // The provider is stored in the draft but dropped on restoring, while the rest of the film
    // choice comes back. It is therefore reset in the local copy before the two films are
    // compared.
    film.frameProvider = PlannerSource::builtIn;
    review.setFilm(film);
    review.setMusic(MusicBrief{MusicMood::ambient, QString(), FilmGoal::walkthrough});
    // The issue and the reading flag belong to the running review and do not come back from the
    // draft, so the restored one starts without them.
    review.setIssue(QStringLiteral("Could not write."));
    review.setReading(true);

    const WalkthroughReview::Draft draft = review.draft(true);
    EXPECT_TRUE(draft.visible);
    EXPECT_EQ(draft.brief, review.brief());
    EXPECT_EQ(draft.film, film);

    const WalkthroughReview restored(draft);
    EXPECT_EQ(restored.product(), review.product());
    EXPECT_EQ(restored.description(), review.description());
    EXPECT_EQ(restored.cues(), review.cues());
    EXPECT_EQ(restored.language(), VideoLanguage::fr);
    EXPECT_EQ(restored.touched(), review.touched());
    EXPECT_TRUE(restored.wantsDub());
    EXPECT_TRUE(restored.skipSpeech());
    EXPECT_EQ(restored.music(), review.music());
    EXPECT_FALSE(restored.film().frameProvider);
    film.frameProvider.reset();
    EXPECT_EQ(restored.film(), film);
    EXPECT_FALSE(restored.issue());
    EXPECT_FALSE(restored.reading());
    EXPECT_FALSE(restored.shortened());
    // The values after touched are the wish for a dub, skipped speech, film, music and visibility.
    // Only the film differs from the first draft.
    EXPECT_EQ(restored.draft(true),
        (WalkthroughReview::Draft{draft.brief, draft.language, draft.touched, true, true, film, draft.music, true}));
}
