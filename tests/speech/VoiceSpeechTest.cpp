/*
 * Checks the path from a line of text to a voice clip: the reply's audio is decoded into a file in
 * the scratch directory, its length is measured and its character timings become words. speak runs
 * that path against whichever ElevenLabsFake the test has set up, so the fake must exist before
 * the call. Other tests cover replies that must leave no file behind, the list of speech models
 * and where the API key is looked up. The key test changes the process environment and the
 * Keychain store, which later tests in the same process share.
 */
#include "support/AwaitResult.h"
#include "fakes/AudioFixtures.h"
#include "fakes/ElevenLabsFake.h"
#include "model/Keychain.h"
#include "model/Scratch.h"
#include "platform/secrets/MemorySecretStore.h"
#include "speech/VoiceSynthesizer.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kestrava;
using kestrava::test::ElevenLabsFake;
using kestrava::test::FakeResponse;
using nlohmann::json;

namespace {

const QString key = QString::fromLatin1(ElevenLabsFake::key);

// Sends no neighbouring text, and gives the clip a random step id unless the caller needs to
// compare it.
VoiceClip speak(const QString& text, const QUuid& step = QUuid::createUuid())
{
    return test::awaitResult(VoiceSynthesizer::synthesize(text, QString::fromLatin1(ElevenLabsFake::defaultVoice),
        QStringLiteral("eleven_multilingual_v2"), key, step, {}, {}, {}));
}

// entryList sorts by name by default, so two listings of an unchanged directory compare equal.
QStringList voiceFiles()
{
    return QDir(Scratch::directory()).entryList({QStringLiteral("voice-*")}, QDir::Files);
}

std::string base64(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes).toBase64().toStdString();
}

} // namespace

TEST(VoiceSpeech, LineBecomesAClipWithWordsThatOwnsItsFile)
{
    ElevenLabsFake fake;
    fake.setSpeech(ElevenLabsFake::defaultVoice, test::mp3File(test::sineTone(1.5, 44100, 1), 44100), 1.2);
    const QUuid step = QUuid::createUuid();
    // Declared outside the block so that the path outlives the clip and can be checked once the
    // clip is gone.
    QString path;
    {
        const VoiceClip clip = speak(QStringLiteral("Hello there."), step);
        EXPECT_EQ(clip.stepID, step);
        EXPECT_EQ(clip.text, QStringLiteral("Hello there."));
        EXPECT_EQ(clip.voiceID, QString::fromLatin1(ElevenLabsFake::defaultVoice));
        EXPECT_EQ(clip.modelID, QStringLiteral("eleven_multilingual_v2"));
        EXPECT_EQ(clip.offset, 0);
        // The length comes from the audio, 1.5 s, and not from the 1.2 s of timings. MP3 stores
        // whole frames of 1152 samples, about 26 ms at 44.1 kHz, so the tolerance leaves room for
        // two extra frames.
        EXPECT_NEAR(clip.duration, 1.5, 0.06);
        EXPECT_FALSE(clip.continuation);
        EXPECT_FALSE(clip.pace);
        ASSERT_TRUE(clip.media);
        path = clip.url.toLocalFile();
        EXPECT_EQ(clip.media->path(), path);
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("voice-")));
        EXPECT_TRUE(path.endsWith(QStringLiteral(".mp3")));
        EXPECT_TRUE(QFileInfo::exists(path));
        // The fake's 1.2 s spread over 12 characters gives 0.1 s each: "Hello" takes 0 to 0.5, the
        // space 0.5 to 0.6 and "there." 0.6 to 1.2. Punctuation stays with its word and the space
        // belongs to neither.
        ASSERT_EQ(clip.words.size(), 2u);
        EXPECT_EQ(clip.words[0].text, QStringLiteral("Hello"));
        EXPECT_NEAR(clip.words[0].start, 0, 1e-9);
        EXPECT_NEAR(clip.words[0].end, 0.5, 1e-9);
        EXPECT_EQ(clip.words[1].text, QStringLiteral("there."));
        EXPECT_NEAR(clip.words[1].start, 0.6, 1e-9);
        EXPECT_NEAR(clip.words[1].end, 1.2, 1e-9);
    }
    // The end of the block destroyed the last owner of the media, and the file went with it.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(VoiceSpeech, ReplyWithoutAlignmentGivesNoWords)
{
    ElevenLabsFake fake;
    fake.setSpeech(ElevenLabsFake::defaultVoice, test::mp3File(test::sineTone(0.5, 44100, 2), 44100), 0.5, false);
    EXPECT_TRUE(speak(QStringLiteral("Hi.")).words.empty());
}

TEST(VoiceSpeech, UnusableRepliesAreUnreadableAudioAndLeaveNoFile)
{
    const std::string mp3 = base64(test::mp3File(test::sineTone(0.3, 44100, 1), 44100));
    // An alignment that is present but has no times is refused, unlike a reply without alignment,
    // which just gives no words. The "$" inside otherwise good base64 needs strict decoding,
    // because QByteArray::fromBase64 skips foreign characters by default. The "ID3" text decodes
    // well but holds no audio.
    const std::vector<std::string> bodies{
        "not json",
        R"({"alignment":null})",
        R"({"audio_base64":12})",
        json{{"audio_base64", mp3}, {"alignment", {{"characters", {"a"}}}}}.dump(),
        json{{"audio_base64", mp3.substr(0, 20) + "$" + mp3.substr(20)}}.dump(),
        json{{"audio_base64", base64("ID3 but no audio at all")}}.dump(),
        json{{"audio_base64", ""}}.dump(),
    };
    const QStringList before = voiceFiles();
    for (const std::string& body : bodies) {
        ElevenLabsFake fake;
        fake.server().on("POST", std::string("/v1/text-to-speech/") + ElevenLabsFake::defaultVoice + "/with-timestamps",
            FakeResponse::json(body));
        try {
            speak(QStringLiteral("Hi."));
            ADD_FAILURE() << "accepted " << body.substr(0, 60);
        } catch (const VoiceError& error) {
            EXPECT_EQ(error.kind(), VoiceError::Kind::unreadableAudio) << body.substr(0, 60);
        }
    }
    // Compared with the listing taken before the loop, so voice files left from elsewhere do not
    // matter.
    EXPECT_EQ(voiceFiles(), before);
}

TEST(VoiceSpeech, ModelsKeepTextToSpeechOnesInReplyOrder)
{
    ElevenLabsFake fake;
    // A missing can_do_text_to_speech counts as false, which drops "old". The two kept ids are not
    // in alphabetical order, so sorting by id would show up here.
    fake.setModels(json::array({
        {{"model_id", "eleven_v3"}, {"name", "Eleven v3"}, {"can_do_text_to_speech", true},
            {"languages", json::array()}},
        {{"model_id", "scribe"}, {"name", "Scribe"}, {"can_do_text_to_speech", false}},
        {{"model_id", "old"}, {"name", "Old"}},
        {{"model_id", "eleven_flash_v2_5"}, {"name", "Flash"}, {"can_do_text_to_speech", true}},
    }));
    const auto models = test::awaitResult(VoiceSynthesizer::models(key, {}));
    EXPECT_EQ(models,
        (std::vector<AIModel>{{QStringLiteral("eleven_v3"), QStringLiteral("Eleven v3")},
            {QStringLiteral("eleven_flash_v2_5"), QStringLiteral("Flash")}}));
    EXPECT_EQ(fake.requests("GET", "/v1/models").at(0).header("xi-api-key"), ElevenLabsFake::key);

    // A wrong shape is an error, not a model to drop: an object in place of the array, an entry
    // without a name, and a flag that is text instead of a boolean.
    for (const char* body :
        {R"({"models":[]})", R"([{"model_id":"a"}])", R"([{"model_id":"a","name":"A","can_do_text_to_speech":"yes"}])"})
        EXPECT_THROW(VoiceSynthesizer::decodeModels(QByteArray(body)), JsonError) << body;
}

TEST(VoiceSpeech, KeyComesFromTheEnvironmentEvenWhenEmptyElseTheKeychain)
{
    // An in-memory store keeps the test away from the user's real Keychain and starts without a
    // key.
    Keychain::useStore(std::make_shared<MemorySecretStore>());
    qunsetenv("ELEVENLABS_API_KEY");
    EXPECT_FALSE(VoiceSynthesizer::apiKey());
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk_stored"), QStringLiteral("elevenlabs-api-key")));
    EXPECT_EQ(VoiceSynthesizer::apiKey(), QStringLiteral("sk_stored"));
    qputenv("ELEVENLABS_API_KEY", "sk_from_env");
    EXPECT_EQ(VoiceSynthesizer::apiKey(), QStringLiteral("sk_from_env"));
    qputenv("ELEVENLABS_API_KEY", "");
    // The stored key is still there, yet it is not used: once the variable is set it decides,
    // whatever it holds.
    EXPECT_FALSE(VoiceSynthesizer::apiKey());
    qunsetenv("ELEVENLABS_API_KEY");
    // Replaces the store that holds sk_stored, so the key does not carry over into later tests.
    Keychain::useStore(std::make_shared<MemorySecretStore>());
}
