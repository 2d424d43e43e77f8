#pragma once

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/media/MediaComposition.h"
#include "platform/media/MovieFrames.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

namespace kestrava {

// Plays a movie or composition on the stage: its pictures decoded ahead (MovieFrames), its own sound (the
// recording's microphone) as a sound of the audio engine, and its time on the engine's clock, so that picture and
// sound follow the samples played. Rate 0 or 1; the movie pauses at its end. The player keeps its engine alive.
// Main thread only.
class MoviePlayer {
public:
    enum class Status { readyToPlay, failed };

    // `sound` (stereo, 44,100 Hz; see assetSound()) plays from the movie's start; empty for a silent movie. `size`
    // as for MovieFrames. Throws MediaError when the movie cannot be opened.
    MoviePlayer(std::shared_ptr<AudioEngine> engine, const MediaAsset& asset, QSize size, PcmBuffer sound);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Seconds of the movie shown now.
    double currentTime();
    double duration() const;
    double rate() const { return rate_; }
    Status status() const;
    bool muted() const { return muted_; }
    void setMuted(bool muted);

    void play();
    void pause();
    // Plays at `rate` (0 or 1) from `time` once the engine's clock reaches `deviceTime`.
    void setRate(double rate, double time, double deviceTime);
    // Goes to `seconds` exactly; `done` as for MovieFrames::seek().
    void seek(double seconds, std::function<void(bool finished)> done = {});

    // The picture due at currentTime(); nothing before the first is decoded.
    std::optional<QImage> currentFrame();
    MovieFrames::Counts counts() const { return frames_.counts(); }

private:
    void startSound(double time, double deviceTime);

    std::shared_ptr<AudioEngine> engine_;
    MovieFrames frames_;
    std::unique_ptr<AudioPlayer> sound_;
    bool muted_ = false;
    double rate_ = 0;
    double anchorTime_ = 0; // movie time at anchorDevice_
    double anchorDevice_ = 0;
};

} // namespace kestrava
