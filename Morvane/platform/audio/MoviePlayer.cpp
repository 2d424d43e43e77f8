/*
 * Derives the movie's time from the engine's clock and one anchor, a movie time paired with a
 * device time, rather than counting frames. Starting, pausing and seeking move the anchor, and the
 * sound is restarted from the same pair so that it stays with the picture. currentFrame() asks the
 * decoder for the picture at that time.
 */
#include "platform/audio/MoviePlayer.h"

#include <algorithm>

namespace kestrava {

MoviePlayer::MoviePlayer(std::shared_ptr<AudioEngine> engine, const MediaAsset& asset, QSize size, PcmBuffer sound)
    : engine_(std::move(engine))
    , frames_(asset, size)
{
    if (!sound.empty())
        sound_ = std::make_unique<AudioPlayer>(engine_, std::move(sound));
}

MoviePlayer::~MoviePlayer() = default;

double MoviePlayer::duration() const
{
    return frames_.duration();
}

MoviePlayer::Status MoviePlayer::status() const
{
    return frames_.failed() ? Status::failed : Status::readyToPlay;
}

double MoviePlayer::currentTime()
{
    if (rate_ == 0)
        return anchorTime_;
    // Anchored at 3 s for device time 10, the movie is at 5.5 s when the clock reads 12.5. Before
    // the device time it holds at 3 s.
    const double time = anchorTime_ + std::max(engine_->deviceCurrentTime() - anchorDevice_, 0.0) * rate_;
    if (time < duration())
        return time;
    // At the end the movie pauses there.
    rate_ = 0;
    anchorTime_ = duration();
    if (sound_)
        sound_->stop();
    return anchorTime_;
}

void MoviePlayer::setMuted(bool muted)
{
    muted_ = muted;
    if (sound_)
        sound_->setVolume(muted ? 0.0f : 1.0f);
}

void MoviePlayer::play()
{
    if (rate_ != 0)
        return;
    setRate(1, anchorTime_, engine_->deviceCurrentTime());
}

void MoviePlayer::pause()
{
    // Read before the rate becomes 0, since from then on currentTime() returns just the anchor.
    anchorTime_ = currentTime();
    rate_ = 0;
    if (sound_)
        sound_->stop();
}

void MoviePlayer::setRate(double rate, double time, double deviceTime)
{
    anchorTime_ = std::clamp(time, 0.0, duration());
    anchorDevice_ = deviceTime;
    // Any positive rate plays at 1; a start at the movie's end stays paused.
    rate_ = rate > 0 && anchorTime_ < duration() ? 1.0 : 0.0;
    if (sound_)
        sound_->stop();
    if (rate_ != 0)
        startSound(anchorTime_, deviceTime);
}

void MoviePlayer::startSound(double time, double deviceTime)
{
    if (!sound_)
        return;
    sound_->setVolume(muted_ ? 0.0f : 1.0f);
    sound_->setCurrentTime(time);
    sound_->play(deviceTime);
}

void MoviePlayer::seek(double seconds, std::function<void(bool)> done)
{
    const double time = std::clamp(seconds, 0.0, duration());
    const double now = engine_->deviceCurrentTime();
    anchorTime_ = time;
    anchorDevice_ = now;
    // A seek to the end pauses there, so the sound is not started again.
    if (rate_ != 0 && time >= duration())
        rate_ = 0;
    if (sound_) {
        sound_->stop();
        if (rate_ != 0)
            startSound(time, now);
    }
    frames_.seek(time, std::move(done));
}

std::optional<QImage> MoviePlayer::currentFrame()
{
    return frames_.present(currentTime());
}

} // namespace kestrava
