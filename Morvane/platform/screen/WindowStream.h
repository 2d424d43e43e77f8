#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace kestrava {

// Records one X11 window into an H.264 MP4 movie on threads of its own: pictures taken with Composite through
// shared memory, scaled to fit the movie's size keeping their shape, at most `frameRate` a second; a picture is
// dropped rather than queued when the encoder is behind. The window is followed as it moves and is captured
// even when covered. Handlers are called on the stream's own threads; one may call stop() but must not destroy
// the stream.
class WindowStream {
public:
    struct Settings {
        // Even sides of at least 32 pixels.
        QSize size;
        int frameRate = 60;
    };
    struct Handlers {
        // The first picture is in the movie: movie time 0 is now.
        std::function<void()> started;
        // The window's content rectangle on the screen (root pixels), once at the start and on every change.
        std::function<void(QRect)> moved;
        // The movie is complete at its destination.
        std::function<void()> finished;
        // The movie could not be written; the text says why. No file is left.
        std::function<void(QString)> failed;
        // The window went away (closed or unmapped); the stream stops and ends the movie by itself, so
        // finished or failed follows.
        std::function<void()> ended;
    };

    // Begins capturing. Throws MediaError when the movie cannot be started, and
    // std::runtime_error("The selected window was closed.") when the window cannot be captured.
    WindowStream(uint32_t window, const QString& destination, Settings settings, Handlers handlers);
    // Stops without calling any handler; leaves no movie unless it was already finished.
    ~WindowStream();
    WindowStream(const WindowStream&) = delete;
    WindowStream& operator=(const WindowStream&) = delete;

    // Stops capturing and ends the movie after the last picture taken; blocks until finished or failed has been
    // called. Calling it again, or after the window went away, only waits for that.
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kestrava
