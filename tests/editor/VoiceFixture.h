/*
 * Builds scripts, clips, audio and a ready model for the voice tests. VoiceModel and currentClip
 * use the same speechModel and the fake's default voice, so a clip made here counts as up to date
 * in a model made here; a test gets a pending line by leaving its clip out. Tests that expect
 * requests create the fake before the model.
 */
#pragma once

#include "ModelFixture.h"
#include "fakes/AudioFixtures.h"
#include "fakes/ElevenLabsFake.h"
#include "speech/VoiceSynthesizer.h"
#include "support/Eventually.h"

#include <cmath>
#include <numbers>

namespace kestrava::test {

constexpr const char* speechModel = "eleven_multilingual_v2";

// The real ElevenLabs client with a fixed key, or none.
inline SpeechClient speechWithKey(std::optional<QString> key = QString::fromLatin1(ElevenLabsFake::key))
{
    return SpeechClient{[key] { return key; }, &VoiceSynthesizer::synthesize};
}

// 44.1 kHz stereo: 220 Hz tone in each burst (start, end in seconds), silence elsewhere.
inline PlanarSamples burstSamples(double length, const std::vector<std::pair<double, double>>& bursts)
{
    constexpr int rate = 44100;
    // Both channels start as zeros, which is the silence; the bursts are written over them.
    PlanarSamples samples(2, std::vector<float>(static_cast<std::size_t>(std::llround(length * rate))));
    // The end is exclusive and cut off at the sample count: a burst from 0.1 to 0.9 fills the
    // indexes 4410 to 39689.
    for (const auto& [start, end] : bursts)
        for (auto i = static_cast<std::size_t>(std::llround(start * rate));
             i < static_cast<std::size_t>(std::llround(end * rate)) && i < samples[0].size(); ++i) {
            const auto value = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 220 * double(i) / rate));
            samples[0][i] = value;
            samples[1][i] = value;
        }
    return samples;
}

inline DemoStep narratedStep(std::optional<QString> narration, double duration = 2.5)
{
    DemoStep step;
    // The length is held by the action and by the step, and both must get the same value.
    step.action = StepAction::Wait{duration};
    step.duration = duration;
    step.narration = std::move(narration);
    return step;
}

inline DemoScript narratedScript(const std::vector<std::optional<QString>>& narrations, double duration = 2.5)
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("https://example.com/"));
    for (const auto& narration : narrations)
        script.steps.push_back(narratedStep(narration, duration));
    return script;
}

// A clip that matches `step` as voiced with the default voice and model.
inline VoiceClip currentClip(const DemoStep& step, double duration = 1.0, double offset = 0)
{
    // The address stays unset, so there is no audio file behind the clip, and the continuation is
    // left for the test to set.
    VoiceClip clip;
    clip.stepID = step.id;
    clip.text = step.narration.value_or(QString());
    clip.voiceID = QString::fromLatin1(ElevenLabsFake::defaultVoice);
    clip.modelID = QString::fromLatin1(speechModel);
    clip.duration = duration;
    clip.offset = offset;
    return clip;
}

// A model that speaks through the fake with its default voice.
struct VoiceModel : ModelFixture {
    explicit VoiceModel(SpeechClient client = speechWithKey())
        : ModelFixture(true, std::move(client))
    {
        model->setVoiceID(QString::fromLatin1(ElevenLabsFake::defaultVoice));
        model->setVoiceModel(QString::fromLatin1(speechModel));
        // This flag is separate from the key the client returns: it is true even for a client
        // without one.
        model->setHasVoiceKey(true);
    }

    bool settled() const
    {
        // Also holds at once if no run has started, so check isGeneratingVoice() or the state
        // where the start matters.
        return eventually([this] { return !model->isGeneratingVoice(); });
    }
};

} // namespace kestrava::test
