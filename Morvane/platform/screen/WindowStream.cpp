/*
 * Records a window into a movie on a thread of its own, at a steady rate. The constructor opens
 * the connection and the encoder on the caller's thread, where failures throw, then starts run(),
 * which watches the window, takes pictures and pushes them with time-based frame numbers. stop()
 * and the destructor talk to that thread through stopAt and silent, guarded by the mutex and
 * announced on the condition variable; done answers stop(). Handlers are called from the stream's
 * thread with the mutex unlocked, so that they may call stop().
 */
#include "platform/screen/WindowStream.h"

#include "platform/media/FrameEncoder.h"
#include "platform/screen/WindowPictures.h"
#include "platform/screen/Xcb.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace kestrava {

namespace {

using Steady = std::chrono::steady_clock;

const char* const windowGone = "The selected window was closed.";

VideoEncoderSettings encoderSettings(const WindowStream::Settings& settings)
{
    VideoEncoderSettings encoder;
    encoder.width = settings.size.width();
    encoder.height = settings.size.height();
    encoder.frameRate = settings.frameRate;
    // About a tenth of a bit per pixel: screen content compresses well.
    const double bits = 0.1 * encoder.width * encoder.height * settings.frameRate;
    // 1920 by 1080 at 30 frames a second gives 6220800 bits a second; 640 by 480 would give 921600
    // and is raised to the floor of 2000000.
    encoder.averageBitRate = std::max<int64_t>(2'000'000, std::llround(bits));
    encoder.maxKeyFrameInterval = settings.frameRate;
    encoder.live = true;
    return encoder;
}

// The stream's own connection, with the window redirected off screen and its structure events selected.
xcb::Connection connectTo(xcb_window_t window)
{
    xcb::Connection connection = xcb::connect();
    if (!connection)
        throw std::runtime_error(windowGone);
    xcb_connection_t* c = connection.get();
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Events are selected before redirect() checks that the window is shown, so a window that goes
    // away after the check still leaves an event for windowEnded().
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
    if (!WindowPictures::redirect(c, window))
        throw std::runtime_error(windowGone);
    xcb::sync(c);
    return connection;
}

} // namespace

// Members are initialised in declaration order: the connection comes before the encoder, so a
// vanished window throws before the encoder is given the destination. The fields from first to
// place belong to the stream's thread and need no lock.
struct WindowStream::State {
    State(uint32_t window, const QString& destination, Settings settings, Handlers handlers)
        : settings(settings)
        , handlers(std::move(handlers))
        , destination(destination)
        , window(window)
        , connection(connectTo(window))
        , encoder(destination, encoderSettings(settings))
    {
    }

    void run();
    // Whether the window's structure events say it went away.
    bool windowEnded();
    // Ends the movie at `at` and reports how that went.
    void end(Steady::time_point at, bool gone);
    // The movie frame shown at `at`, counted from the first picture.
    int64_t frameIndex(Steady::time_point at) const;
    bool quiet();

    const Settings settings;
    const Handlers handlers;
    const QString destination;
    const xcb_window_t window;
    const xcb::Connection connection;
    FrameEncoder encoder;

    std::optional<Steady::time_point> first;
    // Starts below zero so that the first picture, with index 0, counts as new.
    int64_t lastIndex = -1;
    std::optional<QRect> place;

    std::mutex mutex;
    std::condition_variable wake;
    // Set by stop(): when the movie ends.
    std::optional<Steady::time_point> stopAt;
    // Set by the destructor: end without handlers and without a movie.
    bool silent = false;
    bool done = false;
    std::thread thread;
};

bool WindowStream::State::windowEnded()
{
    bool ended = false;
    // Empties the queue on each call, so events do not pile up between frames.
    while (const xcb::Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection.get())}) {
        // The top bit marks events sent by other clients; masking it off leaves the event's type.
        const auto type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY)
            ended = ended || reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == window;
        else if (type == XCB_UNMAP_NOTIFY)
            ended = ended || reinterpret_cast<const xcb_unmap_notify_event_t*>(event.get())->window == window;
    }
    return ended || xcb_connection_has_error(connection.get());
}

void WindowStream::State::run()
{
    WindowPictures pictures(connection.get(), window);
    const auto period
        = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / settings.frameRate));
    Steady::time_point next = Steady::now();
    while (true) {
        {
            std::unique_lock lock(mutex);
            // Sleeps until the next frame is due, yet wakes at once for stop() or the destructor.
            // The first pass does not wait, as its time has already come.
            wake.wait_until(lock, next, [this] { return stopAt || silent; });
            if (silent)
                return;
            if (stopAt)
                break;
        }
        const std::optional<QRect> now = windowEnded() ? std::nullopt : pictures.place();
        if (!now) {
            end(Steady::now(), true);
            return;
        }
        // The stored place is empty at first, so the first pass reports the position even if the
        // window never moves.
        if (*now != place) {
            place = *now;
            if (handlers.moved)
                handlers.moved(*now);
        }
        // When the encoder is busy no picture is taken. The movie keeps its timing, because the
        // index comes from the clock and not from a count of pictures.
        if (encoder.ready()) {
            const QImage picture = pictures.picture(settings.size);
            const Steady::time_point taken = Steady::now();
            // A null picture alone does not end the movie: the window may have been caught during
            // a resize, and the next pass tries again.
            if (picture.isNull() && pictures.gone()) {
                end(taken, true);
                return;
            }
            const int64_t index = first ? frameIndex(taken) : 0;
            // Two pictures can round to the same index; the later one is dropped, so that indexes
            // strictly increase. A refused push leaves lastIndex and first as they were.
            if (!picture.isNull() && index > lastIndex && encoder.push(picture, index)) {
                lastIndex = index;
                if (!first) {
                    first = taken;
                    if (handlers.started)
                        handlers.started();
                }
            }
        }
        const Steady::time_point after = Steady::now();
        // Skips the frames that were missed instead of catching up in a burst: at 30 a second,
        // work lasting 80 ms moves the next one from 0 to 100 ms.
        while (next <= after)
            next += period;
    }
    std::unique_lock lock(mutex);
    const Steady::time_point at = *stopAt;
    lock.unlock();
    end(at, false);
}

int64_t WindowStream::State::frameIndex(Steady::time_point at) const
{
    // Rounds to the nearest frame: at 30 a second, 0.04 s is 1.2 and gives frame 1. Needs first to
    // be set.
    return std::llround(std::chrono::duration<double>(at - *first).count() * settings.frameRate);
}

bool WindowStream::State::quiet()
{
    const std::lock_guard lock(mutex);
    return silent;
}

void WindowStream::State::end(Steady::time_point at, bool gone)
{
    if (gone && handlers.ended && !quiet())
        handlers.ended();
    std::optional<QString> failure;
    try {
        // The movie lasts until `at`, even when the last picture is older: stopped at 5 s with 30
        // frames a second, it ends at 150. A stop requested while a picture was being taken can
        // lie before that picture, so the end is kept at least one past lastIndex.
        encoder.finish(first ? std::max(lastIndex + 1, frameIndex(at)) : 1);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Asked again after finishing, because the destructor may have begun meanwhile; the completed
    // movie is then removed and nobody is told.
    if (quiet()) {
        if (!failure)
            QFile::remove(destination);
    } else if (failure) {
        if (handlers.failed)
            handlers.failed(*failure);
    } else if (handlers.finished) {
        handlers.finished();
    }
    // Set after the handlers have returned, so a stop() waiting on another thread returns once the
    // outcome has been reported.
    const std::lock_guard lock(mutex);
    done = true;
    wake.notify_all();
}

WindowStream::WindowStream(uint32_t window, const QString& destination, Settings settings, Handlers handlers)
    : state_(std::make_unique<State>(window, destination, settings, std::move(handlers)))
{
    // Started once the state is complete. The bare pointer stays valid because the destructor
    // joins the thread before the state is freed.
    state_->thread = std::thread([state = state_.get()] { state->run(); });
}

WindowStream::~WindowStream()
{
    {
        const std::lock_guard lock(state_->mutex);
        state_->silent = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
}

void WindowStream::stop()
{
    std::unique_lock lock(state_->mutex);
    // The first call fixes the end time; later ones just wait for the same end.
    if (!state_->stopAt)
        state_->stopAt = Steady::now();
    state_->wake.notify_all();
    // A handler that stops the stream runs on the stream's thread, which cannot wait for itself.
    if (std::this_thread::get_id() == state_->thread.get_id())
        return;
    state_->wake.wait(lock, [this] { return state_->done; });
}

} // namespace kestrava
