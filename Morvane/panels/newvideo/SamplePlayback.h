#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace kestrava {

class AudioEngine;
class MoviePlayer;

// What outlives one player view: the player, the position and whether the automatic start is still due. The
// welcome window keeps one and hands it to every view it builds.
class SamplePlayback : public QObject {
    Q_OBJECT
public:
    // `engine` makes the sound output once, when the first player is made.
    explicit SamplePlayback(std::function<std::shared_ptr<AudioEngine>()> engine);
    ~SamplePlayback() override;

    const std::shared_ptr<MoviePlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<MoviePlayer> player);
    double time() const { return time_; }
    void setTime(double time);
    bool autoplayPending() const { return autoplayPending_; }
    void setAutoplayPending(bool pending);
    bool muted() const { return muted_; }
    void setMuted(bool muted);
    std::shared_ptr<AudioEngine> engine();

Q_SIGNALS:
    void changed();

private:
    std::function<std::shared_ptr<AudioEngine>()> makeEngine_;
    std::shared_ptr<AudioEngine> engine_;
    std::shared_ptr<MoviePlayer> player_;
    double time_ = 0;
    bool autoplayPending_ = true;
    bool muted_ = true;
};

} // namespace kestrava
