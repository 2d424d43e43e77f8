/*
 * Mixes the attached voices into blocks that the output asks for through a callback. rendered_
 * counts the frames handed out and is the time line on which voices are scheduled; the output's
 * count of played frames gives the audible time. One mutex guards the voices and rendered_, and
 * render() holds it while mixing.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/SinkAudioOutput.h"

#include <algorithm>
#include <cstring>

namespace kestrava {

AudioEngine::AudioEngine(std::unique_ptr<AudioOutput> output)
    : output_(std::move(output))
{
    // Started in the body, when all members exist, since the output may call render() from here
    // on.
    running_ = output_->start([this](float* samples, int64_t frames) { render(samples, frames); });
}

AudioEngine::~AudioEngine()
{
    // The output stops rendering before the voices go.
    output_.reset();
}

std::shared_ptr<AudioEngine> AudioEngine::forDefaultOutput(Clock& clock)
{
    if (SinkAudioOutput::available()) {
        auto engine = std::make_shared<AudioEngine>(std::make_unique<SinkAudioOutput>());
        // An output that exists but does not start is dropped in favour of the null one.
        if (engine->running())
            return engine;
    }
    return std::make_shared<AudioEngine>(std::make_unique<NullAudioOutput>(clock));
}

double AudioEngine::deviceCurrentTime()
{
    return static_cast<double>(output_->playedFrames()) / sampleRate;
}

int64_t AudioEngine::pendingFrames()
{
    const int64_t played = output_->playedFrames();
    std::lock_guard guard(mutex_);
    return std::max<int64_t>(rendered_ - played, 0);
}

// The mutex is not recursive, so a caller holding lock() must not call this or detach().
void AudioEngine::attach(std::shared_ptr<Voice> voice)
{
    std::lock_guard guard(mutex_);
    voices_.push_back(std::move(voice));
}

void AudioEngine::detach(const std::shared_ptr<Voice>& voice)
{
    std::lock_guard guard(mutex_);
    std::erase(voices_, voice);
}

void AudioEngine::render(float* samples, int64_t frames)
{
    std::memset(samples, 0, static_cast<size_t>(frames * channels) * sizeof(float));
    std::lock_guard guard(mutex_);
    const int64_t first = rendered_;
    rendered_ += frames;
    for (const std::shared_ptr<Voice>& voice : voices_) {
        if (!voice->playing || !voice->sound)
            continue;
        // Take a block of 512 frames with first = 1000. A start at 1200 gives offset 200, so 312
        // frames are left to fill; a start at 900 gives offset 0 and skips 100 frames of the
        // sound; a start at 1512 waits for the next block.
        int64_t offset = 0;
        if (voice->startFrame) {
            if (*voice->startFrame >= first + frames)
                continue;
            offset = std::max<int64_t>(*voice->startFrame - first, 0);
            // A start already rendered past skips what would have sounded since, to stay on schedule.
            voice->position += std::max<int64_t>(first - *voice->startFrame, 0);
            voice->startFrame.reset();
        }
        const PcmBuffer& sound = *voice->sound;
        const int64_t count = std::min(frames - offset, std::max<int64_t>(sound.frames() - voice->position, 0));
        const float* from = sound.samples.data() + voice->position * channels;
        float* to = samples + offset * channels;
        for (int64_t frame = 0; frame < count; ++frame) {
            if (voice->fadeFrames > 0) {
                // The last frame of a fade takes the target itself, so rounding errors from the
                // added steps do not remain.
                voice->volume = --voice->fadeFrames > 0 ? voice->volume + voice->fadeStep : voice->fadeTarget;
            }
            for (int64_t i = frame * channels; i < (frame + 1) * channels; ++i)
                to[i] += from[i] * voice->volume;
        }
        voice->position += count;
        // A finished voice only stops playing; it stays in the list until detach().
        if (voice->position >= sound.frames())
            voice->playing = false;
    }
}

} // namespace kestrava
