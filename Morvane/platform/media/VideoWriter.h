#pragma once

#include "platform/media/VideoEncoderSettings.h"

#include <QImage>
#include <QString>

#include <memory>

struct AVFrame;

namespace kestrava {

namespace media {
class VideoEncoder;
}

class VideoPicture;

// Plane memory for pictures of one size, handed out again once the pictures holding it are gone, so that a stream
// of pictures allocates none per frame. Thread-safe; its pictures may outlive it.
class VideoPicturePool {
public:
    // Throws MediaError for an empty size.
    explicit VideoPicturePool(QSize size);

    QSize size() const;

private:
    friend class VideoPicture;
    struct Planes;
    std::shared_ptr<const Planes> planes_;
};

// A picture converted for the H.264 encoder (BT.709 Y'CbCr 4:2:0); made on any thread, appended in order.
class VideoPicture {
public:
    // Converts a 32-bit B, G, R, A picture (any other format is converted to one first), in `bands` row bands at
    // once. Every band count gives the same picture.
    explicit VideoPicture(const QImage& picture, int bands = 1);
    // The same into planes of `pool`, whose size the picture must have (MediaError otherwise).
    VideoPicture(const QImage& picture, const VideoPicturePool& pool, int bands = 1);
    ~VideoPicture();
    // Copies share the planes, which the encoder only reads.
    VideoPicture(const VideoPicture& other);
    VideoPicture& operator=(const VideoPicture& other);
    VideoPicture(VideoPicture&&) noexcept;
    VideoPicture& operator=(VideoPicture&&) noexcept;

    // A copy in planes of its own (from this picture's pool, if it has one), with the pixels of `area` (widened to
    // whole 2 × 2 blocks) converted from `picture`, which has this picture's size and the same 32-bit format rules as
    // the constructor's.
    VideoPicture withArea(const QImage& picture, const QRect& area) const;

    QSize size() const;
    // Row `y` of plane `plane` (0 luma, 1 and 2 chroma at half size, rounded up).
    const std::uint8_t* row(int plane, int y) const;

private:
    friend class media::VideoEncoder;
    struct FrameFree {
        void operator()(AVFrame* frame) const;
    };
    using FramePointer = std::unique_ptr<AVFrame, FrameFree>;
    // Blank planes of `size`, from `planes` when given.
    static FramePointer blank(QSize size, const std::shared_ptr<const VideoPicturePool::Planes>& planes);
    void convert(const QImage& picture, int bands);

    FramePointer frame_;
    std::shared_ptr<const VideoPicturePool::Planes> planes_;
};

// Writes an MP4 movie of H.264 pictures with the index at the front. The file appears at its destination
// only when finish() succeeds; a writer dropped before leaves nothing behind. Not thread-safe.
class VideoWriter {
public:
    // Throws MediaError when the settings cannot be encoded or the file cannot be made.
    VideoWriter(const QString& destination, const VideoEncoderSettings& settings);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Appends the next picture, shown from frame `index` / frameRate on; indexes must increase. The image must
    // have the settings' size; 32-bit B, G, R, A images are read without a copy and converted in row bands on
    // the global thread pool, into planes the writer reuses.
    void append(const QImage& picture, int64_t index);
    // Appends a picture converted ahead.
    void append(VideoPicture picture, int64_t index);
    // Ends the movie at frame `endIndex` (the time the last picture stops showing). Throws MediaError.
    void finish(int64_t endIndex);

private:
    std::unique_ptr<media::VideoEncoder> encoder_;
    VideoPicturePool pictures_;
};

} // namespace kestrava
