#pragma once

#include "platform/media/MediaComposition.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>

struct AVFrame;

namespace kestrava {

namespace media {
class FrameCursor;
}

// Reads single pictures of a movie or composition at timeline times, as images in
// QImage::Format_ARGB32_Premultiplied (B, G, R, A bytes). Not thread-safe; one reader per thread.
class FrameReader {
public:
    // `maximumSize` empty: pictures at the movie's size; otherwise scaled down to fit, aspect kept.
    // Throws MediaError when the asset's movie cannot be opened or has no video.
    explicit FrameReader(const MediaAsset& asset, QSize maximumSize = {});
    ~FrameReader();
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    QSize imageSize() const;

    // The picture shown at `seconds`. With zero tolerances it is exactly the frame on screen at that time
    // (the newest frame at or before it); tolerances let a nearby frame answer without decoding further.
    // Nothing for a time outside the composition's segments or when the movie yields no frame.
    // Throws MediaError on decoding failures.
    std::optional<QImage> frame(double seconds, double toleranceBefore = 0, double toleranceAfter = 0);

    // The movie file `asset` reads its pictures from.
    static QString moviePath(const MediaAsset& asset);
    // The time in that file of the picture at timeline time `seconds`; nothing outside the composition's segments.
    static std::optional<double> movieTime(const MediaAsset& asset, double seconds);

private:
    std::optional<MediaComposition> composition_;
    std::unique_ptr<media::FrameCursor> cursor_;
    // The image of the frame answered last, reused while that frame stays on screen.
    QImage image_;
    uint64_t imageGeneration_ = 0;
};

// When a picture of a sequential read shows: its timeline time.
struct FrameStamp {
    double time = 0;
    // The movie has no transparency: every alpha byte of the picture's image is 255.
    bool opaque = false;
};

// One picture of a sequential read, stamped with its timeline time.
struct TimedFrame {
    QImage image;
    double time = 0;
    // The movie has no transparency: every alpha byte of the image is 255.
    bool opaque = false;
};

// Reads every picture of a movie or composition once, in timeline order, for export. A retimed
// composition segment delivers its source frames at scaled times. Not thread-safe.
class SequentialFrameReader {
public:
    // `decoderThreads`: the media layer's own count when none, which keeps ahead of real time.
    explicit SequentialFrameReader(
        const MediaAsset& asset, QSize maximumSize = {}, std::optional<int> decoderThreads = std::nullopt);
    ~SequentialFrameReader();
    SequentialFrameReader(const SequentialFrameReader&) = delete;
    SequentialFrameReader& operator=(const SequentialFrameReader&) = delete;

    QSize imageSize() const;

    // The next picture, or nothing after the last. Throws MediaError on decoding failures.
    std::optional<TimedFrame> next();
    // The same picture's stamp alone, its image left unconverted until image() asks for it.
    std::optional<FrameStamp> nextStamp();
    // The image of the picture reached last, converted anew on each call; a null image before the first. Throws
    // MediaError on conversion failures.
    QImage image();
    // Moves so that next() answers the picture on screen at `seconds` first (stamped with its own time, or with
    // its segment's start when it came before it), then the pictures after it. A time in a gap between segments
    // or before the first goes on with the next segment. With `early`, a picture up to that many seconds before
    // `seconds` that the decoder reaches on its way (the key picture it starts from) is taken instead: a quick
    // look. Throws MediaError on decoding failures.
    void seek(double seconds, double early = 0);

private:
    std::optional<MediaComposition> composition_;
    std::unique_ptr<media::FrameCursor> cursor_;
    size_t segment_ = 0;
    bool segmentOpened_ = false;
    std::optional<double> lastTime_;
    // The picture a seek landed on, answered by the next call of next().
    std::optional<FrameStamp> landed_;
    // The picture reached last, held by the cursor until it moves.
    const AVFrame* reached_ = nullptr;
};

} // namespace kestrava
