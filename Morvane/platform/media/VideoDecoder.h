#pragma once

// Private to the media layer.

#include "platform/media/FFmpeg.h"
#include "platform/media/ImagePool.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrava::media {

// Decodes the first video stream of a file in presentation order and turns frames into images.
class VideoDecoder {
public:
    // `maximumSize` empty: images at the stream's size; otherwise scaled down to fit, aspect kept. `threads`: see
    // openDecoder().
    VideoDecoder(const QString& path, QSize maximumSize, std::optional<int> threads = std::nullopt);

    QSize imageSize() const { return imageSize_; }

    // Positions before the key frame at or before `seconds`.
    void seek(double seconds);
    // The next frame in presentation order, or false at the end.
    bool next(Frame& into);
    double timeOf(const AVFrame& frame) const;
    QImage image(const AVFrame& frame);
    // True when the frame's pixels carry no transparency, so that every alpha byte of its image is 255.
    static bool opaque(const AVFrame& frame);

private:
    // A same-size 4:2:0 frame converted in row bands at once.
    QImage bandedImage(const AVFrame& frame, int space, bool fullRange, QImage image);

    InputFormat input_;
    CodecContext decoder_;
    int stream_ = -1;
    AVRational timeBase_{};
    QSize imageSize_;
    // The images handed out, reused once their holders let go.
    std::optional<ImagePool> images_;
    StreamFeed feed_;
    ScaleContext scale_;
    std::vector<ScaleContext> bandScales_;
};

// The frame shown at a time: the newest frame whose time is at or before it (the first frame for an
// earlier time, the last one after the end). Seeks only when asked to go back or far ahead.
class FrameCursor {
public:
    FrameCursor(const QString& path, QSize maximumSize, std::optional<int> threads = std::nullopt);

    // Times within this of a frame's time count as reaching it.
    static constexpr double reach = 0.0005;

    // Moves to the frame shown at `seconds`; a frame within [seconds - before, seconds + after] that is
    // reached on the way is accepted. Returns nothing when the file yields no frame.
    const AVFrame* frameAt(double seconds, double before = 0, double after = 0);
    // The frame that follows the current one, made current; nothing at the end.
    const AVFrame* step();
    // Time of the frame after the current one, or nothing at the end.
    std::optional<double> pendingTime();

    // Changes whenever the current frame does.
    uint64_t generation() const { return generation_; }
    double timeOf(const AVFrame& frame) const { return decoder_.timeOf(frame); }
    QImage image(const AVFrame& frame) { return decoder_.image(frame); }
    QSize imageSize() const { return decoder_.imageSize(); }

private:
    bool fillPending();

    VideoDecoder decoder_;
    Frame current_ = makeFrame();
    Frame pending_ = makeFrame();
    uint64_t generation_ = 0;
    bool hasCurrent_ = false;
    bool hasPending_ = false;
    bool ended_ = false;
};

} // namespace kestrava::media
