/*
 * Runs MusicComposer::compose against a local ElevenLabsFake and checks both directions: the
 * request that goes out, and the track or error sentence that comes back. compose is given no
 * server address, so each test that expects an answer constructs the fake first, then loads it
 * with audio or a canned response. Failures arrive as a thrown MusicIssue, which composeError
 * turns into text to compare. Composed tracks live as files in the shared scratch directory, so
 * the tests also look at what is left there afterwards.
 */
#include "speech/MusicComposer.h"

#include "support/AwaitResult.h"
#include "fakes/AudioFixtures.h"
#include "fakes/ElevenLabsFake.h"
#include "model/MusicIssue.h"
#include "model/Scratch.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

using namespace kestrava;
using kestrava::test::ElevenLabsFake;
using kestrava::test::FakeResponse;
using nlohmann::json;

namespace {

const QString key = QString::fromLatin1(ElevenLabsFake::key);

MusicBrief brief(MusicMood mood, QString description = {}, std::optional<FilmGoal> goal = std::nullopt)
{
    MusicBrief result;
    result.mood = mood;
    result.description = std::move(description);
    result.filmGoal = goal;
    return result;
}

// Returns the sentence of the MusicIssue that compose throws. A successful run gives "no error",
// which matches no expected sentence, so an unexpected success shows up as a plain mismatch.
// Exceptions of other types pass through and fail the test.
QString composeError(const MusicBrief& music, const QString& withKey = key)
{
    try {
        test::awaitResult(MusicComposer::compose(music, 20, withKey, {}));
    } catch (const MusicIssue& issue) {
        return issue.sentence();
    }
    return QStringLiteral("no error");
}

// Taken before and after a run, the two lists differ if a composition left a file behind.
QStringList musicFiles()
{
    return QDir(Scratch::directory()).entryList({QStringLiteral("music-*")}, QDir::Files);
}

// Silences every second block of 11025 frames, a quarter of a second at 44.1 kHz. The tone
// therefore starts afresh every half second, which gives the transients check something to find.
std::string stereoTone(double seconds)
{
    test::PlanarSamples samples = test::sineTone(seconds, 44100, 2);
    for (std::size_t i = 0; i < samples[0].size(); ++i)
        if ((i / 11025) % 2 == 1)
            samples[0][i] = samples[1][i] = 0;
    return test::mp3File(samples, 44100);
}

} // namespace

TEST(MusicComposer, RequestAsksForAnInstrumentalOfTheVideosLength)
{
    ElevenLabsFake fake;
    fake.setMusic(stereoTone(3));
    // Seconds in, milliseconds out: 2 is raised to 3000, NaN also gives 3000, 12.3456 is rounded
    // up to 12346 instead of being truncated, and 95 is held at 60000.
    const std::vector<std::pair<double, long>> lengths{
        {2, 3000}, {std::numeric_limits<double>::quiet_NaN(), 3000}, {12.3456, 12346}, {95, 60000}};
    // Each composition is awaited before the next begins, so the recorded requests line up with
    // lengths by index.
    for (const auto& [duration, expected] : lengths)
        test::awaitResult(MusicComposer::compose(brief(MusicMood::keys), duration, key, {}));
    const auto sent = fake.requests("POST", "/v1/music");
    ASSERT_EQ(sent.size(), lengths.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].target, "/v1/music?output_format=auto");
        EXPECT_EQ(sent[i].header("content-type"), "application/json");
        EXPECT_EQ(sent[i].header("accept"), "audio/mpeg");
        EXPECT_EQ(sent[i].header("xi-api-key"), ElevenLabsFake::key);
        const json body = json::parse(sent[i].body);
        // Comparing the whole object means that an extra field fails the test as surely as a
        // missing one.
        EXPECT_EQ(body,
            (json{{"model_id", "music_v2"}, {"force_instrumental", true}, {"music_length_ms", lengths[i].second},
                {"prompt", brief(MusicMood::keys).prompt()->toStdString()}}));
    }
}

TEST(MusicComposer, ComposedTrackIsCheckedAndOwnsItsFile)
{
    ElevenLabsFake fake;
    fake.setMusic(stereoTone(4));
    QString path;
    {
        // The track lives only inside this block, while path outlives it, so the check after the
        // brace sees whether destroying the track deleted the file.
        const MusicTrack track = test::awaitResult(MusicComposer::compose(brief(MusicMood::pulse), 30, key, {}));
        EXPECT_EQ(track.info.title, QStringLiteral("Soft pulse"));
        EXPECT_EQ(track.info.brief, brief(MusicMood::pulse));
        EXPECT_EQ(track.info.fileExtension, QStringLiteral("mp3"));
        // 30 seconds were asked for but the fake sends 4, so the duration has to come from the
        // audio. MP3 stores whole frames of 1152 samples, about 26 ms here, hence the loose
        // tolerance.
        EXPECT_NEAR(track.info.duration, 4, 0.06);
        EXPECT_DOUBLE_EQ(track.info.volume, 0.26);
        EXPECT_TRUE(track.info.duck);
        EXPECT_TRUE(track.info.enabled);
        EXPECT_FALSE(track.transients.empty());
        path = track.url.toLocalFile();
        EXPECT_EQ(track.media.path(), path);
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("music-")));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_FALSE(QFileInfo::exists(path));

    const QString words
        = QStringLiteral("  Slow lo-fi beat with vinyl crackle, warm Rhodes chords and a soft kick drum  ");
    const MusicTrack custom = test::awaitResult(MusicComposer::compose(brief(MusicMood::custom, words), 30, key, {}));
    // Trimming leaves 75 characters, and the title keeps the first 52, ending inside the word
    // "chords".
    EXPECT_EQ(custom.info.title, words.trimmed().left(52));
}

TEST(MusicComposer, MissingKeyAndEmptyBriefSendNothing)
{
    ElevenLabsFake fake;
    // Key and description are both absent here, and the key sentence wins, so the key has to be
    // checked first.
    EXPECT_EQ(composeError(brief(MusicMood::custom, QStringLiteral("   ")), QString()),
        QStringLiteral("Connect an ElevenLabs API key to generate music."));
    EXPECT_EQ(composeError(brief(MusicMood::custom, QStringLiteral(" \n ")), key),
        QStringLiteral("Describe the sound you want or choose a style."));
    EXPECT_TRUE(fake.requests("POST", "/v1/music").empty());
}

TEST(MusicComposer, RefusalsMapToSentences)
{
    const QString credit = QStringLiteral("Check your ElevenLabs credit balance or import an audio file.");
    const QString permission
        = QStringLiteral("This key needs Music access in ElevenLabs. Update its permissions or import audio.");
    const QString prompt = QStringLiteral("Describe a sound without artist names, lyrics or song titles.");
    const QString later = QStringLiteral("ElevenLabs couldn’t generate music. Try again later.");
    // The status alone does not decide: 401 leads to the credit sentence with a quota code and to
    // the key sentence with an invalid key, and 400 can mean credit, permission or prompt. The odd
    // capital in "insufficient_Credits" requires matching that ignores case. An empty body and one
    // of 13,000,000 bytes share a sentence, unlike the short garbage in the next test.
    const std::vector<std::pair<FakeResponse, QString>> cases{
        {ElevenLabsFake::error(402, "payment_required", "Pay up"), credit},
        {ElevenLabsFake::error(401, "quota_exceeded", "This request exceeds your quota."), credit},
        {ElevenLabsFake::error(400, "insufficient_Credits", "x"), credit},
        {ElevenLabsFake::error(403, "forbidden", "x"), permission},
        {ElevenLabsFake::error(400, "missing_permissions", "x"), permission},
        {ElevenLabsFake::error(400, "bad_prompt", "Artist names are not allowed."), prompt},
        {ElevenLabsFake::error(429, "too_many_concurrent_requests", "x"),
            QStringLiteral("ElevenLabs is busy. Wait a moment and retry.")},
        {FakeResponse::json(R"({"detail":[{"loc":["body","prompt"],"msg":"bad"}]})", 422), prompt},
        {ElevenLabsFake::error(401, "invalid_api_key", "Invalid API key"),
            QStringLiteral("Check your ElevenLabs key in Voice settings.")},
        {FakeResponse::bytes("oops", "text/plain", 500), later},
        {FakeResponse::redirect("/v1/music/elsewhere"), later},
        {FakeResponse::bytes("", "audio/mpeg"), QStringLiteral("ElevenLabs didn’t return a playable track.")},
        {FakeResponse::bytes(std::string(13'000'000, '\xff'), "audio/mpeg"),
            QStringLiteral("ElevenLabs didn’t return a playable track.")},
    };
    for (const auto& [answer, sentence] : cases) {
        ElevenLabsFake fake;
        fake.server().on("POST", "/v1/music", answer);
        EXPECT_EQ(composeError(brief(MusicMood::ambient)), sentence)
            << answer.status << " " << answer.body.substr(0, 80);
    }
}

TEST(MusicComposer, UnplayableFilesAreRefusedAndRemoved)
{
    const QString unopenable = QStringLiteral("Couldn’t open the music from ElevenLabs. Try another style.");
    const QStringList before = musicFiles();
    // Three channels, a 192 kHz rate, bytes that are not audio, and a mono clip of 0.2 s all end
    // in the same sentence.
    for (const std::string& audio :
        {test::wavFile(test::sineTone(2, 44100, 3), 44100), test::wavFile(test::sineTone(2, 192000, 2), 192000),
            std::string("ID3 garbage"), test::mp3File(test::sineTone(0.2, 44100, 1), 44100)}) {
        ElevenLabsFake fake;
        fake.setMusic(audio);
        EXPECT_EQ(composeError(brief(MusicMood::lift, {}, FilmGoal::founder)), unopenable);
    }
    {
        ElevenLabsFake fake;
        fake.setMusic(stereoTone(3));
        // The first test accepts this same 3 s tone, so the refusal comes with the 600-character
        // description. It comes after the request went out, since at(0) below would throw had none
        // been recorded.
        EXPECT_EQ(composeError(brief(MusicMood::custom, QString(600, QLatin1Char('a')))), unopenable);
        const json body = json::parse(fake.requests("POST", "/v1/music").at(0).body);
        EXPECT_NE(body["prompt"].get<std::string>().find(std::string(500, 'a') + " Start"), std::string::npos);
    }
    EXPECT_EQ(musicFiles(), before);
}
