/*
 * Checks how the model finds long silences around narration lines and how it trims them. The
 * detection test works from step durations and clip offsets alone, while the trimming tests write
 * audio into a temporary folder, start tightenVoice and wait in settled() for the work to end.
 * Clips are built from the script's steps, so the script has to exist first. Success must be one
 * undo step, and failure must leave the voice and history unchanged.
 */
#include "VoiceFixture.h"
#include "platform/media/AudioReader.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// A line of `length` seconds: silence, then a tone from `speechStart` to `speechEnd`, then silence.
QString lineFile(const TempDir& dir, const QString& name, double length, double speechStart, double speechEnd)
{
    return dir.write(name, QByteArray::fromStdString(wavFile(burstSamples(length, {{speechStart, speechEnd}}), 44100)));
}

// Reads the length from the file itself, as frames over sample rate, so it can be compared with
// the duration the clip claims: 66150 frames at 44100 Hz are 1.5 seconds.
double fileSeconds(const QUrl& url)
{
    const AudioReader reader(url.toLocalFile());
    return double(reader.fileFrames()) / reader.fileFormat().sampleRate;
}

} // namespace

TEST(HasLongPauses, LeadingAndTrailingSilences)
{
    struct Clip {
        // Seconds from the start of the step to the start of the line.
        double offset;
        double length;
    };
    struct Case {
        const char* name;
        std::vector<double> steps;
        std::vector<std::optional<Clip>> clips;
        bool expected;
    };
    // The results fit a limit of 0.4 s. Across a step border the silences add up: 2.0 - 1.8 = 0.2
    // s at the end plus 0.25 s before the next line is 0.45 s and counts, while 0.2 + 0.15 = 0.35
    // s does not. The 0.5 s step has 0.45 s of trailing silence, yet is exempt for being short.
    const std::vector<Case> cases{
        {"first line 0.4 s in", {2.0}, {Clip{0.4, 1.5}}, true},
        {"first line 0.39 s in", {2.0}, {Clip{0.39, 1.5}}, false},
        {"a short step never counts for its trailing silence", {0.5, 2.0}, {Clip{0, 0.05}, Clip{0, 1.9}}, false},
        {"the gap runs on into the next line", {2.0, 2.0}, {Clip{0, 1.8}, Clip{0.25, 1.7}}, true},
        {"the gap stops short", {2.0, 2.0}, {Clip{0, 1.8}, Clip{0.15, 1.8}}, false},
        {"a leading offset after a voiced step is no pause of its own", {2.0, 2.0}, {Clip{0, 2.0}, Clip{0.3, 1.7}},
            false},
        {"no line", {2.0, 2.0}, {std::nullopt, std::nullopt}, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        VoiceModel model;
        DemoScript script;
        for (std::size_t i = 0; i < item.steps.size(); ++i)
            script.steps.push_back(narratedStep(QStringLiteral("Line %1.").arg(i), item.steps[i]));
        seam(*model).setScript(script);
        VoiceClips clips;
        // A missing entry leaves its step without a voice clip, which must not be taken for a
        // pause.
        for (std::size_t i = 0; i < item.clips.size(); ++i)
            if (item.clips[i])
                clips.emplace(script.steps[i].id, currentClip(script.steps[i], item.clips[i]->length, item.clips[i]->offset));
        seam(*model).setVoice(clips);
        EXPECT_EQ(model->hasLongPauses(), item.expected);
    }
}

TEST(TightenVoice, TrimsTheLinesAsOneUndoStep)
{
    TempDir dir;
    VoiceModel model;
    DemoScript script = narratedScript({QStringLiteral("First."), QStringLiteral("Second.")}, 3.0);
    // The first scene's id sorts last: the work is reported on it because it comes first in the script.
    script.steps[0].id = QUuid(QStringLiteral("{ffffffff-0000-4000-8000-000000000001}"));
    script.steps[1].id = QUuid(QStringLiteral("{00000000-0000-4000-8000-000000000002}"));
    seam(*model).setScript(script);
    VoiceClips clips;
    for (std::size_t i = 0; i < 2; ++i) {
        VoiceClip clip = currentClip(script.steps[i], 2.0);
        // Each file holds 0.6 s of silence, 0.8 s of tone and 0.6 s of silence, which matches the
        // 2.0 s the clip declares.
        clip.url = QUrl::fromLocalFile(lineFile(dir, QStringLiteral("line-%1.wav").arg(i), 2.0, 0.6, 1.4));
        clips.emplace(clip.stepID, clip);
    }
    seam(*model).setVoice(clips);
    // Starts away from zero so that the return to 0 after tightening can be seen.
    seam(*model).setPlayhead(2.0);
    ASSERT_TRUE(model->hasLongPauses());

    model->tightenVoice();
    // The state is set before tightenVoice returns, so the script is locked from the first moment
    // of the work.
    EXPECT_EQ(model->voiceState(), VoiceState::generating(script.steps[0].id, 0, 0));
    EXPECT_TRUE(model->scriptLocked());
    ASSERT_TRUE(model.settled());
    EXPECT_EQ(model->voiceState(), VoiceState::idle());
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Tighten Narration"));
    EXPECT_EQ(model->revisionNotice(), QStringLiteral("Pauses shortened locally"));
    EXPECT_EQ(model->playhead(), 0);
    for (const DemoStep& step : script.steps) {
        const VoiceClip& clip = model->voice().at(step.id);
        // At least 0.5 s of the 1.2 s of silence must go, and the written file must really have
        // the length the clip reports.
        EXPECT_LT(clip.duration, 1.5);
        EXPECT_NEAR(fileSeconds(clip.url), clip.duration, 0.01);
        // The result goes to a new file. Undo puts the old clip back, and that clip still points
        // to the old audio.
        EXPECT_NE(clip.url, clips.at(step.id).url);
        EXPECT_TRUE(QFile::exists(clips.at(step.id).url.toLocalFile())) << "the document's own audio is kept";
    }

    model->performHistory(false);
    EXPECT_EQ(model->voice(), clips);
    EXPECT_EQ(model->script(), script);
}

TEST(TightenVoice, UnreadableAudioLeavesTheProjectAsItWas)
{
    TempDir dir;
    VoiceModel model;
    const DemoScript script = narratedScript({QStringLiteral("First.")}, 3.0);
    seam(*model).setScript(script);
    VoiceClip clip = currentClip(script.steps[0], 2.0);
    clip.url = QUrl::fromLocalFile(dir.write(QStringLiteral("broken.wav"), QByteArray("not audio")));
    seam(*model).setVoice({{clip.stepID, clip}});
    // Counted before the call, so the check does not depend on what the set-up recorded.
    const auto undoSteps = model->history().undoCount();

    model->tightenVoice();
    ASSERT_TRUE(model.settled());
    EXPECT_EQ(model->voiceState().kind, VoiceState::Kind::failed);
    EXPECT_FALSE(model->voiceState().message.isEmpty());
    EXPECT_EQ(model->history().undoCount(), undoSteps);
    EXPECT_EQ(model->voice().at(clip.stepID), clip);

    // Nothing current to tighten: no work starts.
    seam(*model).editScript([](DemoScript& edited) { edited.steps[0].narration = QStringLiteral("Changed."); });
    // The edited narration no longer matches the clip. The earlier failure is cleared first, so
    // that a state still idle after the call proves no work began.
    model->setVoiceState(VoiceState::idle());
    model->tightenVoice();
    EXPECT_EQ(model->voiceState(), VoiceState::idle());
}
