/*
 * Plays one decoded sound as a voice attached to a shared engine, from construction until
 * destruction. The methods that touch playback state do so under the engine's lock. Both forms of
 * play() go through start(), which notes where playing began so that currentTime() can leave out
 * frames that are still pending.
 */
#include "platform/audio/AudioPlayer.h"

#include "platform/media/MediaError.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

AudioPlayer::AudioPlayer(std::shared_ptr<AudioEngine> engine, PcmBuffer sound)
    : engine_(std::move(engine))
    , voice_(std::make_shared<AudioEngine::Voice>())
{
    if (sound.sampleRate != AudioEngine::sampleRate || sound.channels != AudioEngine::channels)
        throw MediaError(MediaError::Kind::badInput, "the engine plays stereo at 44,100 Hz");
    voice_->sound = std::make_shared<const PcmBuffer>(std::move(sound));
    engine_->attach(voice_);
}

AudioPlayer::~AudioPlayer()
{
    engine_->detach(voice_);
}

double AudioPlayer::duration() const
{
    return static_cast<double>(voice_->sound->frames()) / AudioEngine::sampleRate;
}

double AudioPlayer::currentTime()
{
    const int64_t pending = engine_->pendingFrames();
    auto lock = engine_->lock();
    int64_t heard = voice_->position;
    // Pending frames are not heard yet, but no more come off than were played since the start:
    // position 44,100, start 43,000 and 4,410 pending give 43,000. While a start frame is still
    // set, nothing comes off.
    if (voice_->playing && !voice_->startFrame)
        heard -= std::min(pending, std::max<int64_t>(voice_->position - startPosition_, 0));
    return static_cast<double>(heard) / AudioEngine::sampleRate;
}

void AudioPlayer::setCurrentTime(double seconds)
{
    auto lock = engine_->lock();
    const int64_t frame = std::llround(std::max(seconds, 0.0) * AudioEngine::sampleRate);
    voice_->position = std::min(frame, voice_->sound->frames());
    // Moved along with the position, so that frames pending from before the jump are not taken off
    // the new time.
    startPosition_ = voice_->position;
}

float AudioPlayer::volume() const
{
    auto lock = engine_->lock();
    return voice_->fadeFrames > 0 ? voice_->fadeTarget : voice_->volume;
}

void AudioPlayer::setVolume(float volume)
{
    fadeVolume(volume, 0);
}

void AudioPlayer::fadeVolume(float volume, double seconds)
{
    auto lock = engine_->lock();
    voice_->fadeTarget = std::clamp(volume, 0.0f, 1.0f);
    // A fade from 1 to 0 over half a second takes 22,050 frames of -1/22,050 each. A length of
    // zero or less sets the volume at once.
    voice_->fadeFrames = std::max<int64_t>(std::llround(seconds * AudioEngine::sampleRate), 0);
    if (voice_->fadeFrames == 0)
        voice_->volume = voice_->fadeTarget;
    else
        voice_->fadeStep = (voice_->fadeTarget - voice_->volume) / static_cast<float>(voice_->fadeFrames);
}

bool AudioPlayer::isPlaying()
{
    // Brings the output's position, and with it the sound's, up to date.
    engine_->deviceCurrentTime();
    auto lock = engine_->lock();
    return voice_->playing;
}

double AudioPlayer::deviceCurrentTime()
{
    return engine_->deviceCurrentTime();
}

bool AudioPlayer::play()
{
    return start(std::nullopt);
}

bool AudioPlayer::play(double deviceTime)
{
    return start(std::llround(deviceTime * AudioEngine::sampleRate));
}

bool AudioPlayer::start(std::optional<int64_t> startFrame)
{
    if (!engine_->running())
        return false;
    // Sound the output has passed over already is not this start's: bring it up to date first.
    engine_->deviceCurrentTime();
    auto lock = engine_->lock();
    startPosition_ = voice_->position;
    voice_->startFrame = startFrame;
    // At the sound's end nothing plays, yet the result is true: it tells only that the engine
    // runs.
    voice_->playing = voice_->position < voice_->sound->frames();
    return true;
}

void AudioPlayer::stop()
{
    auto lock = engine_->lock();
    voice_->playing = false;
    voice_->startFrame.reset();
}

} // namespace kestrava
