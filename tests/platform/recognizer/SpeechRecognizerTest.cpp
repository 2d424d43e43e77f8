/*
 * Checks SpeechRecognizer with synthesised speech, with silence and with model folders faked on
 * disk. The spoken test goes from sentence to WAV file to samples to words, and compares both the
 * words and their times. ModelFolder redirects the model lookup through an environment variable,
 * which is state of the whole process, so the redirect must end with its test. The other two tests
 * need an installed US English model.
 */
#include "platform/recognizer/SpeechRecognizer.h"

#include "base/Cancelled.h"
#include "platform/media/AudioReader.h"
#include "support/Speech.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// Speech made by espeak-ng, decoded to 16 kHz mono.
std::vector<float> spoken(const test::TempDir& dir, const QString& sentence)
{
    const QString wav = dir.file(QStringLiteral("spoken.wav"));
    // A failed synthesis gives no samples, which the caller has to check for.
    if (!test::speak(sentence, wav))
        return {};
    return decodeAudio(wav, AudioFormat{SpeechRecognizer::sampleRate, 1}).samples;
}

// Redirects the model lookup for as long as the object lives. The destructor also runs when an
// assertion leaves the test early.
class ModelFolder {
public:
    explicit ModelFolder(const QString& path) { qputenv("KESTRAVA_SPEECH_MODELS", path.toUtf8()); }
    ~ModelFolder() { qunsetenv("KESTRAVA_SPEECH_MODELS"); }
};

} // namespace

TEST(SpeechRecognizer, WordsOfASpokenSentenceComeBackInOrder)
{
    if (!test::canSpeak())
        GTEST_SKIP() << "espeak-ng is not installed";
    ASSERT_FALSE(SpeechRecognizer::installedLocales().empty());
    test::TempDir dir;
    std::vector<float> samples = spoken(dir, QStringLiteral("hello world this is a test of the speech recognizer"));
    ASSERT_FALSE(samples.empty());
    // Half a second of silence in front, 8000 samples at 16 kHz, shows that times count from the
    // start of the samples: the first word may not start before 0.4 s.
    const std::size_t lead = SpeechRecognizer::sampleRate / 2;
    samples.insert(samples.begin(), lead, 0.0F);

    SpeechRecognizer recognizer(QStringLiteral("en_US"));
    const std::vector<RecognizedWord> words = recognizer.recognize(samples);
    ASSERT_GE(words.size(), 4u);
    QStringList texts;
    for (std::size_t i = 0; i < words.size(); ++i) {
        texts << words[i].text;
        EXPECT_LT(words[i].start, words[i].end);
        if (i > 0) {
            EXPECT_LE(words[i - 1].end, words[i].start + 1e-9);
        }
        // Markers in angle brackets and numbered pronunciations such as "the(2)" belong to the
        // decoder and must not reach the caller.
        EXPECT_FALSE(words[i].text.startsWith(QLatin1Char('<')) || words[i].text.contains(QLatin1Char('(')));
    }
    EXPECT_GE(words.front().start, 0.4) << texts.join(QLatin1Char(' ')).toStdString();
    EXPECT_LE(words.back().end, static_cast<double>(samples.size()) / SpeechRecognizer::sampleRate + 0.01);
    const QString joined = texts.join(QLatin1Char(' '));
    // Only the beginning is compared, so the closing words may be misheard.
    EXPECT_TRUE(joined.startsWith(QLatin1String("hello world this is a test"))) << joined.toStdString();
}

TEST(SpeechRecognizer, InstalledModelsAreFoldersWithAllThreeParts)
{
    test::TempDir dir;
    QDir root(dir.path());
    // Builds for example de/de/mdef, de/de.lm.bin and de/words.dict; an incomplete model lacks the
    // dictionary.
    const auto make = [&](const QString& name, bool complete) {
        root.mkpath(name + QLatin1Char('/') + name);
        dir.write(name + QLatin1Char('/') + name + QStringLiteral("/mdef"), "x");
        dir.write(name + QLatin1Char('/') + name + QStringLiteral(".lm.bin"), "x");
        if (complete)
            dir.write(name + QStringLiteral("/words.dict"), "x");
    };
    make(QStringLiteral("fr-fr"), true);
    make(QStringLiteral("de"), true);
    make(QStringLiteral("en-gb"), false);
    // Declared after dir, so the variable is removed before the folder object is destroyed.
    const ModelFolder folder(dir.path());
    // The result is sorted, not in the order of creation, and fr-fr comes back as fr_FR.
    EXPECT_EQ(
        SpeechRecognizer::installedLocales(), (std::vector<QString>{QStringLiteral("de"), QStringLiteral("fr_FR")}));
    try {
        SpeechRecognizer recognizer(QStringLiteral("en_GB"));
        ADD_FAILURE() << "loaded a model that is not installed";
    } catch (const RecognizerError& error) {
        EXPECT_EQ(error.kind(), RecognizerError::Kind::noModel);
    }
}

TEST(SpeechRecognizer, StoppedTokenCancelsBeforeDecoding)
{
    SpeechRecognizer recognizer(QStringLiteral("en-US"));
    std::stop_source stop;
    stop.request_stop();
    const std::vector<float> silence(SpeechRecognizer::sampleRate * 2, 0.0F);
    EXPECT_THROW(recognizer.recognize(silence, stop.get_token()), Cancelled);
    // The same recognizer must still work after a cancelled call.
    EXPECT_TRUE(recognizer.recognize(silence).empty());
}
