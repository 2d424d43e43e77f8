/*
 * Checks how NarrationPass groups script steps into paragraphs, cuts a paragraph's recording back
 * into one clip per line, and tightens clips that already exist. The audio is synthetic:
 * speechFile writes tones at known times with silence between them, so expected durations are sums
 * of tone lengths, pauses and pads. Clips cut from one paragraph are chained through continuation,
 * and that link decides which pad an edge gets. Errors in the audio surface as VoiceError when the
 * awaited task ends.
 */
#include "speech/NarrationPass.h"

#include "support/AwaitResult.h"
#include "fakes/AudioFixtures.h"
#include "platform/media/AudioReader.h"
#include "speech/VoiceError.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kestrava;
using Line = NarrationPass::Line;

namespace {

constexpr int rate = 44100;
constexpr double window = 0.021; // the edges of four analysis windows

// Times are in seconds from the start of the file, and the frame at end is already silent.
struct Burst {
    double start;
    double end;
};

// Stereo 44.1 kHz float sound: tones where the bursts are, digital silence elsewhere.
QString speechFile(const test::TempDir& dir, const QString& name, double length, const std::vector<Burst>& bursts,
    int sampleRate = rate)
{
    test::PlanarSamples samples(2, std::vector<float>(static_cast<std::size_t>(std::llround(length * sampleRate))));
    for (const Burst& burst : bursts)
        for (auto i = static_cast<std::size_t>(std::llround(burst.start * sampleRate));
             i < static_cast<std::size_t>(std::llround(burst.end * sampleRate)); ++i) {
            const auto value = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 220 * i / sampleRate));
            samples[0][i] = value;
            // The right channel is the left one negated, so averaging the channels would give
            // silence. Code that looks for speech in such a mix would find none, and the durations
            // expected below would not come out.
            samples[1][i] = -value;
        }
    return dir.write(name, QByteArray::fromStdString(test::wavFile(samples, sampleRate)));
}

// The duration is left unset, so whatever needs a length has to get it from the file. Passing no
// words leaves the sound and the text as the only guides for a cut.
VoiceClip paragraphClip(const QString& path, std::vector<VoiceWord> words)
{
    VoiceClip clip;
    clip.stepID = QUuid::createUuid();
    clip.voiceID = QStringLiteral("voice");
    clip.modelID = QStringLiteral("model");
    clip.url = QUrl::fromLocalFile(path);
    clip.words = std::move(words);
    return clip;
}

// 0.042 s is kept before the paragraph's first sound and 0.065 s after its last. Edges created by
// a cut inside the paragraph get 0.11 s instead, as the expected durations show.
std::vector<VoiceClip> split(const VoiceClip& clip, const std::vector<Line>& lines)
{
    return test::awaitResult(NarrationPass::split(clip, lines, 0.042, 0.065, {}));
}

// nullopt stands for a step without narration, which is a different input from a blank string.
DemoStep narrated(std::optional<QString> narration)
{
    DemoStep step;
    step.narration = std::move(narration);
    return step;
}

} // namespace

TEST(NarrationPass, ParagraphsRunOverSelectedStepsWithContext)
{
    DemoScript script;
    script.steps = {narrated(QStringLiteral(" Alpha ")), narrated(QStringLiteral("Bravo")), narrated(std::nullopt),
        narrated(QStringLiteral("Delta")), narrated(QStringLiteral("Echo\n"))};
    const auto& s = script.steps;
    // The third step is not selected and has no narration, so it separates the second step from
    // the fourth and two paragraphs result.
    const auto paragraphs = NarrationPass::paragraphs(script, {s[0].id, s[1].id, s[3].id});
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].lines,
        (std::vector<Line>{{s[0].id, QStringLiteral(" Alpha ")}, {s[1].id, QStringLiteral("Bravo")}}));
    // Lines are joined by one space and not trimmed, so the space after "Alpha" plus the joiner
    // gives two.
    EXPECT_EQ(paragraphs[0].text(), QStringLiteral(" Alpha  Bravo"));
    EXPECT_EQ(paragraphs[0].before, QString());
    // Context lines are trimmed, so "Echo\n" loses its newline. The step without narration still
    // takes part in the join as an empty string, which explains the leading space here and the
    // trailing one in "Alpha Bravo " below.
    EXPECT_EQ(paragraphs[0].after, QStringLiteral(" Delta Echo"));
    EXPECT_EQ(paragraphs[1].lines, (std::vector<Line>{{s[3].id, QStringLiteral("Delta")}}));
    EXPECT_EQ(paragraphs[1].before, QStringLiteral("Alpha Bravo "));
    EXPECT_EQ(paragraphs[1].after, QStringLiteral("Echo"));

    EXPECT_TRUE(NarrationPass::paragraphs(script, {}).empty());
}

TEST(NarrationPass, ParagraphLimitsAndBlankNarrations)
{
    struct Case {
        std::vector<QString> narrations;
        std::vector<std::size_t> sizes;
    };
    std::vector<QString> many(41, QStringLiteral("Short line."));
    // 41 short lines break after the 40th. By length, 1500 + 1000 characters are split while 1399
    // + 999 stay together. A single line of 3000 is not divided but stands alone. A blank
    // narration, though selected, ends the paragraph and yields none of its own.
    const std::vector<Case> cases{
        {many, {40, 1}},
        {{QString(1500, QLatin1Char('a')), QString(1000, QLatin1Char('b'))}, {1, 1}},
        {{QString(1399, QLatin1Char('a')), QString(999, QLatin1Char('b'))}, {2}},
        {{QString(3000, QLatin1Char('a')), QStringLiteral("b")}, {1, 1}},
        {{QStringLiteral("One."), QStringLiteral("   "), QStringLiteral("Two.")}, {1, 1}},
    };
    for (const Case& c : cases) {
        DemoScript script;
        // The set is ordered by random ids, so the expected sizes hold only if paragraphs follow
        // the order of the script.
        std::set<QUuid> ids;
        for (const QString& narration : c.narrations) {
            script.steps.push_back(narrated(narration));
            ids.insert(script.steps.back().id);
        }
        std::vector<std::size_t> sizes;
        for (const auto& paragraph : NarrationPass::paragraphs(script, ids))
            sizes.push_back(paragraph.lines.size());
        EXPECT_EQ(sizes, c.sizes) << c.narrations.size() << " narrations";
    }
}

TEST(NarrationPass, ContextIsCutToSevenHundredCharacters)
{
    DemoScript script;
    // Both neighbours are longer than 700 characters and are cut on the far side. The text before
    // keeps its last 700, 697 times x plus END, and the text after keeps its first 700, START plus
    // 695 times y.
    script.steps = {narrated(QString(800, QLatin1Char('x')) + QStringLiteral("END")), narrated(QStringLiteral("Mid")),
        narrated(QStringLiteral("START") + QString(800, QLatin1Char('y')))};
    const auto paragraphs = NarrationPass::paragraphs(script, {script.steps[1].id});
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(paragraphs[0].before.size(), 700);
    EXPECT_TRUE(paragraphs[0].before.endsWith(QStringLiteral("xEND")));
    EXPECT_EQ(paragraphs[0].after.size(), 700);
    EXPECT_TRUE(paragraphs[0].after.startsWith(QStringLiteral("STARTy")));
}

TEST(NarrationPass, SplitCutsAtThePauseAndTrimsEachLine)
{
    test::TempDir dir;
    // The two tones last 0.7 s each and are 0.6 s apart, with the word times below agreeing with
    // them.
    const QString path = speechFile(dir, QStringLiteral("para.wav"), 2.6, {{0.3, 1.0}, {1.6, 2.3}});
    const VoiceClip clip = paragraphClip(path,
        {{QStringLiteral("Open"), 0.3, 0.6}, {QStringLiteral("settings."), 0.65, 1.0},
            {QStringLiteral("Click"), 1.6, 1.9}, {QStringLiteral("save."), 1.95, 2.3}});
    const Line first{QUuid::createUuid(), QStringLiteral("Open settings.")};
    const Line second{QUuid::createUuid(), QStringLiteral("Click save.")};
    const auto pieces = split(clip, {first, second});
    ASSERT_EQ(pieces.size(), 2u);

    EXPECT_EQ(pieces[0].stepID, first.id);
    EXPECT_EQ(pieces[0].text, first.text);
    EXPECT_EQ(pieces[0].voiceID, QStringLiteral("voice"));
    EXPECT_EQ(pieces[0].modelID, QStringLiteral("model"));
    // Each piece names the line that follows it in the paragraph, and the last one names none.
    EXPECT_EQ(pieces[0].continuation, second.id);
    EXPECT_FALSE(pieces[1].continuation);
    EXPECT_NEAR(pieces[0].duration, 0.042 + 0.7 + 0.11, window);
    EXPECT_NEAR(pieces[1].duration, 0.11 + 0.7 + 0.065, window);
    ASSERT_EQ(pieces[0].words.size(), 2u);
    // Word times are shifted to the new file: "Open" moves from 0.3 to 0.042, so "settings." ends
    // at 1.0 - 0.3 + 0.042 = 0.742.
    EXPECT_NEAR(pieces[0].words[0].start, 0.042, window);
    EXPECT_NEAR(pieces[0].words[1].end, 0.742, window);
    ASSERT_EQ(pieces[1].words.size(), 2u);
    EXPECT_EQ(pieces[1].words[0].text, QStringLiteral("Click"));
    EXPECT_NEAR(pieces[1].words[0].start, 0.11, window);

    for (const VoiceClip& piece : pieces) {
        const QString file = piece.url.toLocalFile();
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("line-")));
        EXPECT_TRUE(file.endsWith(QStringLiteral(".caf")));
        ASSERT_TRUE(piece.media);
        const AudioReader reader(file);
        EXPECT_EQ(reader.fileFormat(), (AudioFormat{rate, 2}));
        // The frame count has to match exactly, so the duration must describe the file as written,
        // not the planned cut.
        EXPECT_EQ(reader.fileFrames(), std::llround(piece.duration * rate));
    }
    const PcmBuffer sound = decodeAudio(pieces[1].url.toLocalFile(), AudioFormat{rate, 2});
    // Half a second in lies well inside the second piece's tone, which runs from about 0.11 to
    // 0.81 s.
    const auto middle = static_cast<std::int64_t>(0.5 * rate);
    EXPECT_FLOAT_EQ(sound.sample(middle, 0), -sound.sample(middle, 1));
    // One sample could sit on a zero crossing. At 220 Hz a cycle is about 200 frames, so a sample
    // 50 frames later is a quarter cycle on and near its peak when the first is near zero.
    EXPECT_GT(std::abs(sound.sample(middle, 0)) + std::abs(sound.sample(middle + 50, 0)), 0.01F);
}

TEST(NarrationPass, OneLineIsTrimmedAndItsLongPauseShortened)
{
    test::TempDir dir;
    const QString path = speechFile(dir, QStringLiteral("para.wav"), 2.6, {{0.2, 0.8}, {1.8, 2.4}});
    const auto pieces = split(paragraphClip(path, {}), {{QUuid::createUuid(), QStringLiteral("One line.")}});
    ASSERT_EQ(pieces.size(), 1u);
    // The silence from 0.8 to 1.8 s shrinks to 0.24 s, for a total of 1.547 s. The 0.3 s pause in
    // the second file stays as it is.
    EXPECT_NEAR(pieces[0].duration, 0.042 + 0.6 + 0.24 + 0.6 + 0.065, window);
    EXPECT_FALSE(pieces[0].continuation);

    const QString shortPause = speechFile(dir, QStringLiteral("short.wav"), 2.0, {{0.2, 0.8}, {1.1, 1.7}});
    const auto kept = split(paragraphClip(shortPause, {}), {{QUuid::createUuid(), QStringLiteral("One line.")}});
    EXPECT_NEAR(kept[0].duration, 0.042 + 1.5 + 0.065, window);
}

TEST(NarrationPass, QuietAudioKeepsWholeSpansAndMismatchedWordsFollowTheCharacters)
{
    test::TempDir dir;
    const QString quiet = speechFile(dir, QStringLiteral("quiet.wav"), 2.0, {});
    const auto spans = split(paragraphClip(quiet, {}),
        {{QUuid::createUuid(), QStringLiteral("aaaa")}, {QUuid::createUuid(), QStringLiteral("bbbb")}});
    ASSERT_EQ(spans.size(), 2u);
    // With no sound to trim to, the spans cover the whole file without gap or overlap. Both texts
    // have four characters, so the cut falls halfway.
    EXPECT_NEAR(spans[0].duration + spans[1].duration, 2.0, 1e-9);
    EXPECT_NEAR(spans[0].duration, 1.0, 0.01);

    // "20" was spoken as two words: the alignment is not trusted.
    const QString path = speechFile(dir, QStringLiteral("para.wav"), 3.0, {{0.1, 1.35}, {1.65, 2.9}});
    const VoiceClip clip = paragraphClip(path,
        {{QStringLiteral("Pick"), 0.1, 0.5}, {QStringLiteral("twenty"), 0.55, 0.9},
            {QStringLiteral("items"), 0.95, 1.35}, {QStringLiteral("Then"), 1.65, 2.0},
            {QStringLiteral("save"), 2.1, 2.9}});
    const auto pieces = split(clip,
        {{QUuid::createUuid(), QStringLiteral("Pick 20 items")}, {QUuid::createUuid(), QStringLiteral("Then save")}});
    ASSERT_EQ(pieces.size(), 2u);
    // Three words here and two in the next piece mean that the cut fell between "items" and
    // "Then", where the silence runs from 1.35 to 1.65 s.
    ASSERT_EQ(pieces[0].words.size(), 3u);
    EXPECT_EQ(pieces[0].words[2].text, QStringLiteral("items"));
    ASSERT_EQ(pieces[1].words.size(), 2u);
    EXPECT_EQ(pieces[1].words[0].text, QStringLiteral("Then"));
}

TEST(NarrationPass, UnusableParagraphAudio)
{
    test::TempDir dir;
    const QString other = speechFile(dir, QStringLiteral("48k.wav"), 1.0, {{0.2, 0.8}}, 48000);
    // A single frame per channel, to be shared by two lines.
    const QString tiny
        = dir.write(QStringLiteral("tiny.wav"), QByteArray::fromStdString(test::wavFile({{0.5F}, {0.5F}}, rate)));
    for (const QString& path : {other, tiny}) {
        try {
            split(paragraphClip(path, {}),
                {{QUuid::createUuid(), QStringLiteral("a")}, {QUuid::createUuid(), QStringLiteral("b")}});
            ADD_FAILURE() << path.toStdString();
        } catch (const VoiceError& error) {
            EXPECT_EQ(error.kind(), VoiceError::Kind::unreadableAudio);
        }
    }
    // With no lines the result is empty and the absent file raises no error.
    EXPECT_TRUE(split(paragraphClip(dir.file(QStringLiteral("missing.wav")), {}), {}).empty());
}

TEST(NarrationPass, TighteningPadsByParagraphPosition)
{
    test::TempDir dir;
    std::vector<VoiceClip> clips;
    for (const char* name : {"x.wav", "y.wav", "z.wav"}) {
        VoiceClip clip = paragraphClip(speechFile(dir, QString::fromLatin1(name), 1.5, {{0.5, 1.0}}), {});
        clip.text = QString::fromLatin1(name);
        clip.offset = 0.3;
        clips.push_back(clip);
    }
    // The first two clips now form one paragraph, so the edges where they meet get 0.11 s, while
    // the third has outer pads on both sides. The sounds are alike, so position alone accounts for
    // 0.652, 0.675 and 0.607 s.
    clips[0].continuation = clips[1].stepID;
    clips[2].pace = VoiceClip::Pace{2.0, 1.2};
    const auto tightened = test::awaitResult(NarrationPass::tighten(clips, {}));
    ASSERT_EQ(tightened.size(), 3u);
    EXPECT_NEAR(tightened[0].duration, 0.042 + 0.5 + 0.11, window);
    EXPECT_NEAR(tightened[1].duration, 0.11 + 0.5 + 0.065, window);
    EXPECT_NEAR(tightened[2].duration, 0.042 + 0.5 + 0.065, window);
    EXPECT_EQ(tightened[0].continuation, clips[1].stepID);
    EXPECT_FALSE(tightened[1].continuation);
    EXPECT_EQ(tightened[2].pace, clips[2].pace);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tightened[i].stepID, clips[i].stepID);
        EXPECT_EQ(tightened[i].text, clips[i].text);
        // The offset of 0.3 is reset, while step, text, link and pace carry over to a clip with a
        // new file.
        EXPECT_EQ(tightened[i].offset, 0);
        EXPECT_NE(tightened[i].url, clips[i].url);
    }
    EXPECT_TRUE(test::awaitResult(NarrationPass::tighten({}, {})).empty());
}
