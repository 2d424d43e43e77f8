#include "platform/media/MovieFrames.h"

#include "base/MainThread.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaInfo.h"
#include "platform/media/VideoDecoder.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kestrava {

namespace {

// How far before a seek's time its quick look may be: longer than the recorder's two seconds between key pictures.
constexpr double glanceReach = 2.5;

double timelineDuration(const MediaAsset& asset)
{
    if (const auto* composition = std::get_if<MediaComposition>(&asset))
        return composition->video.end().seconds();
    const MediaInfo info = probeMedia(std::get<MediaFile>(asset).path);
    return info.video ? info.video->start + info.video->duration : info.duration;
}

} // namespace

struct MovieFrames::State {
    State(const MediaAsset& asset, QSize size)
        : reader(asset, size)
        , duration(timelineDuration(asset))
    {
    }

    void decode();
    // Shows `frame` until the latest seek lands when it is nearer that seek's time than the picture shown: the
    // nearest decoded picture, never one farther away. Called with the mutex held.
    void offer(TimedFrame&& frame)
    {
        const std::optional<double> latest = seekTarget ? seekTarget : latestTarget;
        if (landed || !latest)
            return;
        if (!shown || std::abs(frame.time - *latest) < std::abs(shown->time - *latest))
            shown = std::move(frame);
    }
    // Runs the waiting seek completion with `finished`. Called with the mutex held.
    void complete(bool finished)
    {
        if (auto done = std::exchange(pendingDone, {}))
            postToMainThread([done = std::move(done), finished] { done(finished); });
    }

    // Used by the decoding thread only, once it runs.
    SequentialFrameReader reader;
    const double duration;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<TimedFrame> queue;
    uint64_t generation = 0;
    std::optional<double> seekTarget;
    bool glanceFirst = false; // the waiting seek shows its quick look first
    std::optional<double> latestTarget; // of the seek being decoded
    std::function<void(bool)> pendingDone;
    bool landed = false; // the first picture of the latest seek was decoded
    bool landingShown = false;
    bool ended = false;
    bool failed = false;
    bool stopping = false;
    double lastDecoded = 0;
    double interval = 0; // between the two newest decoded pictures
    std::optional<TimedFrame> shown;
    Counts counts;
    std::thread thread;
};

void MovieFrames::State::decode()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || seekTarget || (!ended && !failed && queue.size() < queueLength); });
        if (stopping)
            return;
        const uint64_t current = generation;
        const std::optional<double> target = std::exchange(seekTarget, std::nullopt);
        const bool glancing = std::exchange(glanceFirst, false);
        if (target)
            latestTarget = target;
        lock.unlock();
        std::optional<TimedFrame> frame;
        bool error = false;
        bool superseded = false;
        try {
            if (target && glancing) {
                // A quick look first: the picture the decoder starts from shows, when nearer than the one shown,
                // while it decodes on to the exact one, so a playhead moved far shows a picture at once.
                reader.seek(*target, glanceReach);
                if (std::optional<TimedFrame> glance = reader.next()) {
                    lock.lock();
                    superseded = current != generation || seekTarget.has_value();
                    offer(std::move(*glance));
                    lock.unlock();
                }
                if (!superseded)
                    reader.seek(*target);
            } else if (target) {
                reader.seek(*target);
            }
            if (!superseded)
                frame = reader.next();
        } catch (const MediaError&) {
            error = true;
        }
        lock.lock();
        if (current != generation || seekTarget) {
            // A newer seek came while this one decoded: its picture may still be the nearest to the new time.
            if (target && frame)
                offer(std::move(*frame));
            continue;
        }
        if (error) {
            failed = true;
            complete(false);
        } else if (!frame) {
            ended = true;
            complete(true);
        } else {
            if (!queue.empty() || landed)
                interval = frame->time - lastDecoded;
            lastDecoded = frame->time;
            queue.push_back(std::move(*frame));
            if (!landed) {
                landed = true;
                complete(true);
            }
        }
    }
}

MovieFrames::MovieFrames(const MediaAsset& asset, QSize size)
    : state_(std::make_shared<State>(asset, size))
{
    state_->seekTarget = 0.0;
    state_->thread = std::thread([state = state_.get()] { state->decode(); });
}

MovieFrames::~MovieFrames()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->complete(false);
    }
    state_->wake.notify_all();
    state_->thread.join();
}

QSize MovieFrames::imageSize() const
{
    return state_->reader.imageSize();
}

double MovieFrames::duration() const
{
    return state_->duration;
}

void MovieFrames::seek(double seconds, std::function<void(bool)> done)
{
    restart(seconds, std::move(done), true);
}

void MovieFrames::restart(double seconds, std::function<void(bool)> done, bool glance)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->complete(false);
        ++state_->generation;
        state_->seekTarget = seconds;
        state_->glanceFirst = glance;
        state_->pendingDone = std::move(done);
        state_->queue.clear();
        state_->landed = state_->landingShown = false;
        state_->ended = state_->failed = false;
    }
    state_->wake.notify_all();
}

std::optional<QImage> MovieFrames::present(double seconds)
{
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    auto shownImage = [&state]() -> std::optional<QImage> {
        return state.shown ? std::optional<QImage>(state.shown->image) : std::nullopt;
    };
    if (!state.landed)
        return shownImage();
    int64_t taken = 0;
    // The picture a seek landed on shows first, even when its own time is after the asked one.
    if (!state.landingShown && !state.queue.empty()) {
        state.landingShown = true;
        state.shown = std::move(state.queue.front());
        state.queue.pop_front();
        ++taken;
    }
    while (!state.queue.empty() && state.queue.front().time <= seconds + media::FrameCursor::reach) {
        state.shown = std::move(state.queue.front());
        state.queue.pop_front();
        ++taken;
    }
    if (taken > 0) {
        ++state.counts.presented;
        state.counts.dropped += taken - 1;
        lock.unlock();
        state.wake.notify_all();
        lock.lock();
    } else if (!state.ended && !state.failed && state.shown && state.interval > 0
        && seconds >= state.shown->time + state.interval) {
        ++state.counts.starved;
    }
    const double newest = state.queue.empty() ? (state.shown ? state.shown->time : 0) : state.queue.back().time;
    const bool farBehind = !state.ended && !state.failed && seconds > newest + seekAhead;
    std::optional<QImage> image = shownImage();
    lock.unlock();
    // Playback that fell behind catches up without a look back at an earlier key picture.
    if (farBehind)
        restart(seconds, {}, false);
    return image;
}

bool MovieFrames::failed() const
{
    std::lock_guard lock(state_->mutex);
    return state_->failed;
}

MovieFrames::Counts MovieFrames::counts() const
{
    std::lock_guard lock(state_->mutex);
    return state_->counts;
}

} // namespace kestrava
