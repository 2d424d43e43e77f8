/*
 * Checks how SpokenNotes turns a recorded take into timed words, either by uploading it to a fake
 * ElevenLabs service or by recognising it on the device. The TranscriptionChoice passed to
 * transcribe selects the road, and failures come back as a MicrophoneTake::Issue whose kind the
 * tests compare. For the upload road they also check the exact bytes of the multipart body and
 * that its temporary file is gone afterwards. The last test covers which device languages are
 * offered.
 */
#include "speech/SpokenNotes.h"

#include "base/Cancelled.h"
#include "fakes/AudioFixtures.h"
#include "fakes/ElevenLabsFake.h"
#include "model/Scratch.h"
#include "support/AwaitResult.h"
#include "support/Speech.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kestrava;
using kestrava::test::ElevenLabsFake;
using kestrava::test::FakeResponse;
using Issue = MicrophoneTake::Issue;
using nlohmann::json;

namespace {

const QString key = QString::fromLatin1(ElevenLabsFake::key);

// The duration is whatever the test declares, not a measurement of the file. That lets arbitrary
// bytes stand in for a recording on the upload road, where the declared length still limits which
// words are kept.
MicrophoneTake takeOf(const QString& path, double duration)
{
    MicrophoneTake take;
    take.url = QUrl::fromLocalFile(path);
    take.duration = duration;
    return take;
}

std::vector<VoiceWord> transcribe(
    const MicrophoneTake& take, TranscriptionChoice choice, std::optional<QString> withKey = key)
{
    return test::awaitResult(SpokenNotes::transcribe(take, std::move(choice), std::move(withKey), {}));
}

// nullopt means that the transcription went through. Only Issue is caught, so an exception of
// another type fails the test instead of passing for a result.
std::optional<Issue::Case> issueOf(
    const MicrophoneTake& take, TranscriptionChoice choice, std::optional<QString> withKey = key)
{
    try {
        transcribe(take, std::move(choice), std::move(withKey));
    } catch (const Issue& issue) {
        return issue.kind();
    }
    return std::nullopt;
}

const TranscriptionChoice scribe{TranscriptionChoice::Scribe{}};

// Adds speaker_id and logprob, which the expected results do not use, so parsing has to cope with
// extra fields and a null among them.
json word(const char* text, double start, double end, const char* type = "word")
{
    return {{"text", text}, {"start", start}, {"end", end}, {"type", type}, {"speaker_id", nullptr}, {"logprob", -0.2}};
}

std::vector<QString> texts(const std::vector<VoiceWord>& words)
{
    std::vector<QString> result;
    for (const VoiceWord& w : words)
        result.push_back(w.text);
    return result;
}

// Compared before and after an upload to see that no request body stays in the scratch directory.
QStringList bodyFiles()
{
    return QDir(Scratch::directory()).entryList({QStringLiteral("spoken-notes-*")}, QDir::Files);
}

} // namespace

TEST(SpokenNotes, ScribeUploadsTheFormByteForByteAndKeepsTimedWords)
{
    ElevenLabsFake fake;
    // The take is declared as 10 s long. Spacing, audio events, blank text, a word without times
    // and one that ends before it starts are dropped. "gone" starts right at the end and "far"
    // ends 1.2 s past it, so both go, while "late" overruns by only 0.4 s and stays. " we " is
    // trimmed and sorted to the front; "Then" and "start" both begin at 1.0 and keep their order
    // of arrival.
    fake.setTranscript(json::array({word("Then", 1.0, 1.2), word(" ", 1.2, 1.25, "spacing"), word(" we ", 0.4, 0.6),
        word("(laughs)", 0.6, 0.9, "audio_event"), word("start", 1.0, 1.1), word("late", 9.5, 10.4),
        word("gone", 10.0, 10.2), word("far", 9.0, 11.2), {{"text", "untimed"}, {"type", "word"}}, word("  ", 2.0, 2.1),
        word("backwards", 3.0, 2.0)}));
    test::TempDir dir;
    // 17 bytes more than 3 MiB leave an uneven tail if the file is copied in blocks. Stepping by
    // 7, an odd number, runs through all 256 byte values, so zeros and line breaks occur in the
    // data too.
    std::string audio(3 * 1'048'576 + 17, '\0');
    for (std::size_t i = 0; i < audio.size(); ++i)
        audio[i] = static_cast<char>(i * 7);
    const MicrophoneTake take = takeOf(dir.write(QStringLiteral("take.m4a"), QByteArray::fromStdString(audio)), 10);
    const QStringList before = bodyFiles();

    const auto words = transcribe(take, scribe);
    EXPECT_EQ(texts(words),
        (std::vector<QString>{
            QStringLiteral("we"), QStringLiteral("Then"), QStringLiteral("start"), QStringLiteral("late")}));
    EXPECT_EQ(words[0].start, 0.4);
    EXPECT_EQ(words[3].end, 10.4);
    EXPECT_EQ(bodyFiles(), before);

    const auto sent = fake.requests("POST", "/v1/speech-to-text");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/v1/speech-to-text");
    EXPECT_EQ(sent[0].header("xi-api-key"), ElevenLabsFake::key);
    const std::string type = sent[0].header("content-type");
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // rest of the boundary is left open.
    EXPECT_EQ(type.rfind("multipart/form-data; boundary=Boundary-", 0), 0u) << type;
    std::vector<std::pair<std::string, std::string>> fields;
    // The file part is reduced to its name and type, so that a mismatch does not print megabytes
    // of audio.
    for (const test::FormPart& part : sent[0].form)
        fields.emplace_back(part.name, part.name == "file" ? part.filename + " " + part.contentType : part.content);
    EXPECT_EQ(fields,
        (std::vector<std::pair<std::string, std::string>>{{"model_id", "scribe_v2"}, {"timestamps_granularity", "word"},
            {"tag_audio_events", "false"}, {"diarize", "false"}, {"file", "recording.m4a audio/mp4"}}));
    ASSERT_EQ(sent[0].form.size(), 5u);
    // A plain comparison inside EXPECT_TRUE reports just true or false, where EXPECT_EQ would
    // print both strings.
    EXPECT_TRUE(sent[0].form[4].content == audio);
}

TEST(SpokenNotes, FormBodyIsWrittenByteForByte)
{
    test::TempDir dir;
    std::string audio(1'048'576 * 2 + 5, 'a');
    // Puts a lone carriage return at the first byte of the second MiB. It is also the byte that
    // opens a boundary line, and it has to come through unchanged.
    audio[1'048'576] = '\r';
    const QString take = dir.write(QStringLiteral("take.m4a"), QByteArray::fromStdString(audio));
    const QString body = dir.file(QStringLiteral("body.multipart"));
    SpokenNotes::multipart(take, body, "Boundary-XYZ");
    QFile file(body);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::string expected;
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{{"model_id", "scribe_v2"},
             {"timestamps_granularity", "word"}, {"tag_audio_events", "false"}, {"diarize", "false"}})
        expected += "--Boundary-XYZ\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    // The audio is followed by a line break that belongs to the delimiter, and the closing
    // boundary ends in two extra dashes.
    expected += "--Boundary-XYZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"recording.m4a\"\r\n"
                "Content-Type: audio/mp4\r\n\r\n"
        + audio + "\r\n--Boundary-XYZ--\r\n";
    EXPECT_TRUE(file.readAll().toStdString() == expected);

    std::stop_source stop;
    // The stop is requested before the call, so multipart has to notice it by itself and throw
    // rather than return normally.
    stop.request_stop();
    EXPECT_THROW(SpokenNotes::multipart(take, body, "Boundary-XYZ", stop.get_token()), Cancelled);
}

TEST(SpokenNotes, RoadsThatSendNothing)
{
    test::TempDir dir;
    ElevenLabsFake fake;
    const MicrophoneTake missing = takeOf(dir.file(QStringLiteral("missing.m4a")), 5);
    // Choosing Later gives an empty result even though the file does not exist, so the take is not
    // examined on this road.
    EXPECT_TRUE(transcribe(missing, TranscriptionChoice{TranscriptionChoice::Later{}}).empty());
    // The same absent file gives needsKey without a key and invalid with one, so the key is
    // checked before the file. An empty key counts as none.
    EXPECT_EQ(issueOf(missing, scribe, QString()), Issue::Case::needsKey);
    EXPECT_EQ(issueOf(missing, scribe, std::nullopt), Issue::Case::needsKey);
    EXPECT_EQ(issueOf(missing, scribe), Issue::Case::invalid);
    const MicrophoneTake empty = takeOf(dir.write(QStringLiteral("empty.m4a"), {}), 5);
    EXPECT_EQ(issueOf(empty, scribe), Issue::Case::invalid);
    QFile huge(dir.file(QStringLiteral("huge.m4a")));
    // resize sets the length without the test writing any data, and one byte over the limit is
    // enough for a refusal.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(SpokenNotes::maxUploadBytes + 1));
    huge.close();
    EXPECT_EQ(issueOf(takeOf(huge.fileName(), 5), scribe), Issue::Case::invalid);
    EXPECT_TRUE(fake.requests("POST", "/v1/speech-to-text").empty());
}

TEST(SpokenNotes, ServiceAnswersMapToIssues)
{
    test::TempDir dir;
    const MicrophoneTake take = takeOf(dir.write(QStringLiteral("take.m4a"), "audio"), 5);
    const QString access = QStringLiteral("Check your ElevenLabs key, Speech to Text access and available credits.");
    // An empty sentence means that only the kind is compared. A word without times is unreadable
    // when it is the sole entry, although the first test shows it being skipped among usable ones.
    // An answer holding nothing but spacing counts as silent, not unreadable.
    const std::vector<std::tuple<FakeResponse, Issue::Case, QString>> cases{
        {ElevenLabsFake::error(401, "invalid_api_key", "Invalid API key"), Issue::Case::provider, access},
        {ElevenLabsFake::error(403, "missing_permissions", "x"), Issue::Case::provider, access},
        {ElevenLabsFake::error(429, "busy", "x"), Issue::Case::provider,
            QStringLiteral("ElevenLabs is busy. Wait a moment and retry transcription.")},
        {ElevenLabsFake::error(500, "x", "x"), Issue::Case::unreadable, {}},
        {FakeResponse::redirect("/elsewhere"), Issue::Case::unreadable, {}},
        {FakeResponse::json(R"({"words":[{"text":"a"}]})"), Issue::Case::unreadable, {}},
        {FakeResponse::json(R"({"text":"no words"})"), Issue::Case::unreadable, {}},
        {FakeResponse::json("{\"words\":["), Issue::Case::unreadable, {}},
        {FakeResponse::json(R"({"words":[{"text":" ","type":"spacing","start":0,"end":1}]})"), Issue::Case::silent, {}},
    };
    for (const auto& [answer, kind, sentence] : cases) {
        // A new fake for each case keeps one answer from carrying over to the next.
        ElevenLabsFake fake;
        fake.server().on("POST", "/v1/speech-to-text", answer);
        try {
            transcribe(take, scribe);
            ADD_FAILURE() << answer.body;
        } catch (const Issue& issue) {
            EXPECT_EQ(issue.kind(), kind) << answer.body;
            if (!sentence.isEmpty()) {
                EXPECT_EQ(issue.sentence(), sentence);
            }
        }
    }
}

TEST(SpokenNotes, OnDeviceRecognitionOfSpokenAudio)
{
    test::TempDir dir;
    const MicrophoneTake silentTake
        = takeOf(dir.write(QStringLiteral("quiet.wav"),
                     QByteArray::fromStdString(test::wavFile(test::sineTone(1, 16000, 1, 440, 0), 16000))),
            1);
    // The same quiet take gives noLocalModel for German and silent for English, so a missing model
    // is reported ahead of anything about the sound.
    EXPECT_EQ(issueOf(silentTake, TranscriptionChoice{TranscriptionChoice::Device{QStringLiteral("de_DE")}}),
        Issue::Case::noLocalModel);
    EXPECT_EQ(issueOf(silentTake, TranscriptionChoice{TranscriptionChoice::Device{QStringLiteral("en_US")}}),
        Issue::Case::silent);

    // The skip comes after the silence checks, so those still run on a machine without the speech
    // tool.
    if (!test::canSpeak())
        GTEST_SKIP() << "espeak-ng is not installed";
    const QString wav = dir.file(QStringLiteral("spoken.wav"));
    ASSERT_TRUE(test::speak(QStringLiteral("hello world this is a test"), wav));
    // The locale is written with a hyphen here and with an underscore above, and both forms have
    // to find the model.
    const auto words
        = transcribe(takeOf(wav, 4), TranscriptionChoice{TranscriptionChoice::Device{QStringLiteral("en-US")}});
    // Stops the test if fewer than two words were heard, since the lines below index the first
    // two.
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0].text, QStringLiteral("hello"));
    EXPECT_EQ(words[1].text, QStringLiteral("world"));
    EXPECT_LT(words[0].start, words[1].start);
}

TEST(SpokenNotes, DeviceChoicesOnePerLanguage)
{
    const auto device = [](const char* locale) {
        return TranscriptionChoice{TranscriptionChoice::Device{QString::fromLatin1(locale)}};
    };
    // One locale is kept per language. A match with the given region comes first, so German keeps
    // de_DE. No English entry fits DE, and en_US is then preferred although en_GB is listed
    // earlier.
    EXPECT_EQ(SpokenNotes::choices(
                  {QStringLiteral("en_GB"), QStringLiteral("en_US"), QStringLiteral("de_DE")}, QStringLiteral("DE")),
        (std::vector<TranscriptionChoice>{device("de_DE"), device("en_US")}));
    EXPECT_EQ(SpokenNotes::choices(
                  {QStringLiteral("en_GB"), QStringLiteral("en_AU"), QStringLiteral("fr")}, QStringLiteral("AU")),
        (std::vector<TranscriptionChoice>{device("en_AU"), device("fr")}));
    // With neither a region nor en_US to go by, the first English entry listed is taken.
    EXPECT_EQ(SpokenNotes::choices({QStringLiteral("en_GB"), QStringLiteral("en_AU"), QStringLiteral("fr")}, QString()),
        (std::vector<TranscriptionChoice>{device("en_GB"), device("fr")}));
    // Needs a setup where en_US is the one installed model, which agrees with the noLocalModel
    // result for German above.
    EXPECT_EQ(test::awaitResult(SpokenNotes::installed()), (std::vector<TranscriptionChoice>{device("en_US")}));
}
