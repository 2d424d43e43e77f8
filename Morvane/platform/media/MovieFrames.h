#pragma once

#include "platform/media/MediaComposition.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kestrava {

// The pictures of a movie or composition for real-time presentation: a thread of its own decodes ahead of the
// presented time into a small bounded queue of premultiplied BGRA images (QImage::Format_ARGB32_Premultiplied),
// and the presenter takes the picture due at its clock's time. A seek is exact: the decoder goes to the key frame
// before the time and decodes forward to the picture on screen at it. Main thread only, except that the seek
// completions are posted to the main thread.
class MovieFrames {
public:
    // Pictures decoded ahead of the presented one, at most.
    static constexpr int queueLength = 6;
    // A time this far past the newest decoded picture is reached by a seek instead of decoding through.
    static constexpr double seekAhead = 1.0;

    // How presentation went since the player was made.
    struct Counts {
        int64_t presented = 0; // pictures shown
        int64_t dropped = 0; // pictures decoded but passed over, their time gone by
        int64_t starved = 0; // presentations that found no decoded picture yet while one was due
    };

    // `size` empty: pictures at the movie's size; otherwise scaled down to fit it, aspect kept. Throws MediaError
    // when the movie cannot be opened or has no video. Decoding starts at 0.
    MovieFrames(const MediaAsset& asset, QSize size);
    ~MovieFrames();
    MovieFrames(const MovieFrames&) = delete;
    MovieFrames& operator=(const MovieFrames&) = delete;

    QSize imageSize() const;
    // Seconds of the timeline: the composition's duration, or the movie's.
    double duration() const;

    // Decodes from the picture on screen at `seconds` on. Until that picture is decoded, present() shows the key
    // picture before it as soon as the decoder has it. `done` runs on the main thread with true once that picture
    // is decoded (it is then what present() shows for any time up to the next picture's), with false when a newer
    // seek or the player's end came first or decoding failed.
    void seek(double seconds, std::function<void(bool finished)> done = {});
    // The picture due at `seconds`: the newest decoded picture at or before it (the picture a seek landed on until
    // a later one is due); pictures passed over are dropped. Nothing before the first picture arrives.
    std::optional<QImage> present(double seconds);
    // Whether decoding stopped on an error.
    bool failed() const;
    Counts counts() const;

private:
    struct State;

    // A seek; `glance`: its quick look shows first.
    void restart(double seconds, std::function<void(bool finished)> done, bool glance);

    std::shared_ptr<State> state_;
};

} // namespace kestrava
