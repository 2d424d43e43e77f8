#pragma once

#include "platform/media/FrameReader.h"
#include "platform/media/MediaComposition.h"

#include <QImage>

#include <optional>

namespace kestrava {

// The recorded pictures read once, forward, answering which one shows at a time: the newest at or before it
// (half a millisecond early counts), the first before every picture, the last once the recording ran out.
// A decoding failure ends the pictures; failed() then reports it. Pictures of a movie without transparency come
// as QImage::Format_RGB32 (the same bytes), so that drawing knows they hide what lies under them. The picture after
// the one answered is only decoded, not converted, so that the source holds one picture's image. Not thread-safe.
class FrameSource {
public:
    // Throws MediaError when the asset cannot be opened or has no pictures.
    explicit FrameSource(const MediaAsset& asset);

    // The picture at `seconds`; none when the recording yielded no picture at all. Asking for an earlier time
    // than before gives the picture already reached.
    std::optional<QImage> frame(double seconds);
    bool failed() const { return failed_; }

private:
    void readNext();
    // Makes the picture stamped `next_`, which the reader still holds, the one answered; false when it cannot be
    // converted, which ends the pictures.
    bool takeNext();

    SequentialFrameReader reader_;
    std::optional<QImage> current_;
    std::optional<FrameStamp> next_;
    bool finished_ = false;
    bool failed_ = false;
};

} // namespace kestrava
