#include "export/FrameSource.h"

#include "platform/media/MediaError.h"

namespace kestrava {

namespace {

constexpr double tolerance = 0.0005;
// The drawing and the encoder are what an export waits for: three decoder threads keep up with them (the sample's
// take exported in 0.99 of four's time at load 20), holding 12 to 20 MB less of a 2880x1620 take's frames.
constexpr int decoderThreads = 3;

} // namespace

FrameSource::FrameSource(const MediaAsset& asset)
    : reader_(asset, {}, decoderThreads)
{
}

void FrameSource::readNext()
{
    try {
        next_ = reader_.nextStamp();
    } catch (const MediaError&) {
        next_.reset();
        failed_ = true;
    }
    if (!next_)
        finished_ = true;
}

bool FrameSource::takeNext()
{
    try {
        QImage image = reader_.image();
        // Still unshared, so relabelling copies nothing.
        if (next_->opaque)
            image.reinterpretAsFormat(QImage::Format_RGB32);
        current_ = std::move(image);
    } catch (const MediaError&) {
        next_.reset();
        failed_ = finished_ = true;
        return false;
    }
    return true;
}

std::optional<QImage> FrameSource::frame(double seconds)
{
    if (!finished_ && !next_)
        readNext();
    while (next_ && next_->time <= seconds + tolerance) {
        if (!takeNext())
            break;
        next_.reset();
        if (!finished_)
            readNext();
    }
    // Before every picture: the first one, kept as the one answered.
    if (!current_ && next_)
        takeNext();
    return current_;
}

} // namespace kestrava
