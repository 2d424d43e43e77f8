/*
 * Drives the transcription of a microphone take, from the model's call to the words in the
 * recording, against a fake of the ElevenLabs service. The fixture installs a take whose
 * microphone has no words; a test starts the work with transcribeMic, waits in ended() and then
 * reads the result from the recording and the review. The script lock is the shared state to
 * watch: it closes when a transcription starts and opens when it succeeds, fails or is stopped.
 * The two derived fixtures change nothing but the key the client gets.
 */
#include "ModelFixture.h"
#include "WalkthroughTakes.h"
#include "fakes/ElevenLabsFake.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using nlohmann::json;

namespace {

const QSizeF viewport(480, 300);
const TranscriptionChoice scribe{TranscriptionChoice::Scribe{}};

// Sets just the key source and leaves the rest of the client at its defaults. The lambda holds its
// own copy of the key, so the client may outlive the argument.
SpeechClient keyed(std::optional<QString> key)
{
    SpeechClient speech;
    speech.key = [key] { return key; };
    return speech;
}

// Blanks are built here too and get the same type as real words, so the type cannot be what tells
// them apart.
json word(const char* text, double start, double end)
{
    return {{"text", text}, {"start", start}, {"end", end}, {"type", "word"}, {"speaker_id", nullptr},
        {"logprob", -0.1}};
}

// A page take of two seconds with a microphone take, installed with its transcription left for later.
class Transcription : public ::testing::Test {
protected:
    // The default is the key the fake accepts. A fixture that wants no key must pass std::nullopt,
    // since leaving the argument out gives a valid one.
    explicit Transcription(std::optional<QString> key = QString::fromLatin1(ElevenLabsFake::key))
        : model(true, keyed(std::move(key)))
    {
        // Five entries, two of them blanks: a test expects three words and the line "Open the
        // board".
        fake.setTranscript(json::array({word("Open", 0.1, 0.4), word(" ", 0.4, 0.45), word("the", 0.45, 0.6),
            word(" ", 0.6, 0.65), word("board", 0.65, 0.9)}));
        const QString movie = writeTakeMovie(dir.file(QStringLiteral("take.mp4")), 2, viewport);
        WalkthroughEdit edit = takeOf(movie, 2, CaptureSource::Kind::web, AspectRatio::landscape, viewport);
        edit.recording.microphone = microphone(QStringLiteral("mic.m4a"), "first take sound");
        model->installWalkthrough(edit, {}, std::nullopt);
    }

    // The bytes are plain text and no real sound, which is enough for an upload and lets a test
    // recognise the file by its content. The words stay empty, which leaves the take open to
    // transcription.
    MicrophoneTake microphone(const QString& name, const QByteArray& bytes) const
    {
        MicrophoneTake take;
        take.url = QUrl::fromLocalFile(dir.write(name, bytes));
        take.duration = 2;
        return take;
    }

    std::shared_ptr<WalkthroughReview> review() const { return model->walkthroughNotes(); }
    // Can be called right after transcribeMic, because transcribing() is set before that call
    // returns. It holds just as well when nothing was started, so check the outcome too.
    bool ended() const
    {
        return eventually([&] { return !review()->transcribing(); });
    }

    // Members are built in this order and destroyed in reverse, so the service and the folder
    // exist before the model and outlive it.
    ElevenLabsFake fake;
    TempDir dir;
    ModelFixture model;
};

class TranscriptionWithoutKey : public Transcription {
protected:
    TranscriptionWithoutKey()
        : Transcription(std::nullopt)
    {
    }
};

class TranscriptionWithWrongKey : public Transcription {
protected:
    TranscriptionWithWrongKey()
        : Transcription(QStringLiteral("sk_not_the_key"))
    {
    }
};

} // namespace

TEST_F(Transcription, ScribeWritesTheWordsIntoTheTakeAndTheReview)
{
    ASSERT_TRUE(review());
    EXPECT_FALSE(review()->transcribing());
    // Set beforehand so that the check further down shows the arrival of words switching it off.
    review()->setSkipSpeech(true);
    model->transcribeMic(scribe);
    // Read without waiting: the choice and the lock are in place as soon as the call returns.
    EXPECT_EQ(review()->transcribing(), scribe);
    EXPECT_TRUE(model->scriptLocked());
    ASSERT_TRUE(ended());

    const auto sent = fake.requests("POST", "/v1/speech-to-text");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("xi-api-key"), ElevenLabsFake::key);
    // Asserted, not expected, because the next lines index part 4, the last of the five.
    ASSERT_EQ(sent[0].form.size(), 5u);
    EXPECT_EQ(sent[0].form[4].name, "file");
    EXPECT_EQ(sent[0].form[4].content, "first take sound");

    ASSERT_TRUE(model->recording()->microphone);
    EXPECT_EQ(model->recording()->microphone->words.size(), 3u);
    EXPECT_EQ(review()->cues().front().spoken, QStringLiteral("Open the board"));
    EXPECT_FALSE(review()->skipSpeech());
    EXPECT_FALSE(review()->speechIssue());
    EXPECT_FALSE(model->scriptLocked());

    // A take that has words is not transcribed again.
    model->transcribeMic(scribe);
    // Needs no wait: a start that is turned down does not show as transcribing, and the request
    // count stays at one.
    EXPECT_FALSE(review()->transcribing());
    EXPECT_EQ(fake.requests("POST", "/v1/speech-to-text").size(), 1u);
}

TEST_F(TranscriptionWithoutKey, ScribeNeedsAKeyAndSendsNothing)
{
    model->transcribeMic(scribe);
    // The refusal comes within the call itself, so the sentence is there at once.
    EXPECT_EQ(review()->speechIssue(), QStringLiteral("Connect an ElevenLabs API key to use Scribe."));
    EXPECT_FALSE(review()->transcribing());
    model->transcribeMic({});
    EXPECT_FALSE(review()->transcribing());
    // Lets work queued by the two calls run before the requests are counted; otherwise an empty
    // list could just mean too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fake.requests("POST", "/v1/speech-to-text").empty());
}

TEST_F(TranscriptionWithWrongKey, ARefusedKeyShowsTheServicesSentence)
{
    // A key exists, so the start is not turned down as it is without one; the failure arrives
    // later, with the answer.
    model->transcribeMic(scribe);
    ASSERT_TRUE(ended());
    EXPECT_EQ(review()->speechIssue(),
        QStringLiteral("Check your ElevenLabs key, Speech to Text access and available credits."));
    EXPECT_TRUE(model->recording()->microphone->words.empty());
    EXPECT_FALSE(model->scriptLocked());
}

TEST_F(TranscriptionWithWrongKey, StartingAndFailingEachCloseAndOpenTheGateInOneNotice)
{
    ASSERT_FALSE(model->scriptLocked());
    // Created after the take is installed, so that the count begins with the transcription.
    ChangeLog log(*model);
    model->transcribeMic(scribe);
    ASSERT_TRUE(model->scriptLocked());
    // One notice carries both the lock and the review, so an observer sees them change together.
    ASSERT_EQ(log.total(), 1u);
    EXPECT_TRUE(log.notices()[0].contains(EditorDerived::scriptLocked));
    EXPECT_TRUE(log.notices()[0].contains(EditorProperty::walkthroughNotes));
    ASSERT_TRUE(ended());
    EXPECT_FALSE(model->scriptLocked());
    // One notice for closing and one for opening; a repeat while the answer is pending would make
    // it three.
    EXPECT_EQ(log.count(EditorDerived::scriptLocked), 2);
}

TEST_F(Transcription, WordsForAReplacedMicrophoneTakeAreDropped)
{
    model->transcribeMic(scribe);
    // The copy keeps everything but the microphone, so the change of that take alone has to make
    // the running answer void.
    Recording replaced = *model->recording();
    replaced.microphone = microphone(QStringLiteral("other.m4a"), "second take sound");
    seam(*model).setRecording(replaced);
    ASSERT_TRUE(ended());
    // The swap starts no transcription of its own, and the late words are discarded without an
    // issue being shown.
    EXPECT_EQ(fake.requests("POST", "/v1/speech-to-text").size(), 1u);
    EXPECT_TRUE(model->recording()->microphone->words.empty());
    EXPECT_FALSE(review()->hasSpeech());
    EXPECT_FALSE(review()->speechIssue());
}

TEST_F(Transcription, AStoppedTranscriptionWritesNothing)
{
    model->transcribeMic(scribe);
    model->stopTranscription();
    EXPECT_FALSE(review()->transcribing());
    EXPECT_FALSE(model->scriptLocked());
    // Long enough for the answer to have come back.
    eventually([] { return false; }, 500);
    EXPECT_TRUE(model->recording()->microphone->words.empty());
    EXPECT_FALSE(review()->speechIssue());
}

TEST_F(Transcription, ATakeWaitingOnTheTranscriptionGoesInOnceItIsStopped)
{
    // The first take's player set-up has ended (its made-up microphone sound fails it), so nothing else of the
    // model changes meanwhile.
    ASSERT_TRUE(eventually([&] { return model->runState().kind == RunState::Kind::failed; }));
    model->transcribeMic(scribe);
    ASSERT_TRUE(model->scriptLocked());
    const QString movie = writeTakeMovie(dir.file(QStringLiteral("second.mp4")), 3, viewport);
    model->installWalkthrough(
        takeOf(movie, 3, CaptureSource::Kind::web, AspectRatio::landscape, viewport), {}, std::nullopt);
    // The locked script keeps the new take out, so it is queued and not refused.
    EXPECT_EQ(model->waitingTakes(), 1u);

    model->stopTranscription();
    // The take need not go in within the call that stops the transcription, hence the wait.
    ASSERT_TRUE(eventually([&] { return model->waitingTakes() == 0; }, 2000));
    ASSERT_TRUE(model->recording());
    // The path tells the second take from the first, which was also a web take of the same size.
    EXPECT_EQ(model->recording()->rawURL, QUrl::fromLocalFile(movie));
}
