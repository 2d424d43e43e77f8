#pragma once

#include <functional>
#include <memory>

namespace kestrava {

class MoviePlayer;

// Starts a movie at a time: seeks there and plays once the seek has landed. A start that a newer one or cancel()
// replaced does nothing when its seek lands, nor does one whose starter or player has gone. Main thread only.
class MovieStart {
public:
    // Seeks `player` to `time`; once there it plays and `started` runs, or `stalled` runs when the seek did not
    // finish.
    void start(const std::shared_ptr<MoviePlayer>& player, double time, std::function<void()> started,
        std::function<void()> stalled);
    // The start on its way, if any, does nothing when it lands.
    void cancel() { ++*generation_; }

private:
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

} // namespace kestrava
