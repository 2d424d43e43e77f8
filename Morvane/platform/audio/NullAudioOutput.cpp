/*
 * Turns elapsed clock time into rendered and discarded frames. There is no thread behind it: the
 * position moves only when a call reaches catchUp(), which renders on the caller's thread.
 */
#include "platform/audio/NullAudioOutput.h"

#include "base/Clock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrava {

namespace {

constexpr int rate = 44100;
constexpr int channels = 2;

} // namespace

NullAudioOutput::NullAudioOutput(Clock& clock)
    : clock_(clock)
{
}

bool NullAudioOutput::start(Render render)
{
    std::lock_guard lock(mutex_);
    render_ = std::move(render);
    since_ = clock_.now();
    return true;
}

void NullAudioOutput::catchUp(std::unique_lock<std::mutex>& lock)
{
    if (!render_)
        return;
    const double now = clock_.now();
    if (!standing_)
        carried_ += std::max(now - since_, 0.0) * rate;
    // Moved on even while standing, so that the time stood still is not made up later.
    since_ = now;
    const auto frames = static_cast<int64_t>(std::floor(carried_));
    // 0.1 ms is 4.41 frames: 4 are played and 0.41 waits for the next call, so rounding does not
    // add up to drift.
    carried_ -= static_cast<double>(frames);
    // Rendered without the lock: the engine reads the position from inside its own lock.
    Render render = render_;
    played_ += frames;
    lock.unlock();
    std::vector<float> scratch;
    for (int64_t done = 0; done < frames;) {
        const int64_t chunk = std::min<int64_t>(frames - done, 4096);
        scratch.resize(static_cast<size_t>(chunk * channels));
        render(scratch.data(), chunk);
        done += chunk;
    }
    lock.lock();
}

int64_t NullAudioOutput::playedFrames()
{
    std::unique_lock lock(mutex_);
    catchUp(lock);
    return played_;
}

void NullAudioOutput::setStanding(bool standing)
{
    std::unique_lock lock(mutex_);
    // The time up to now is settled under the old state before the new one applies.
    catchUp(lock);
    standing_ = standing;
}

void NullAudioOutput::jump(double seconds)
{
    std::unique_lock lock(mutex_);
    catchUp(lock);
    carried_ += std::max(seconds, 0.0) * rate;
    catchUp(lock);
}

} // namespace kestrava
