#include "platform/media/FrameReader.h"

#include "platform/media/MediaError.h"
#include "platform/media/VideoDecoder.h"

#include <algorithm>
#include <utility>

namespace kestrava {

namespace {

std::optional<MediaComposition> compositionOf(const MediaAsset& asset)
{
    if (const auto* composition = std::get_if<MediaComposition>(&asset)) {
        if (composition->video.segments.empty())
            throw MediaError(MediaError::Kind::noVideo, "the composition has no picture segments");
        return *composition;
    }
    return std::nullopt;
}

// Source time of a timeline time inside a segment.
double mapped(const CompositionSegment& segment, double seconds)
{
    const double destination = segment.destination.duration.seconds();
    const double ratio = destination > 0 ? segment.source.duration.seconds() / destination : 1.0;
    return segment.source.start.seconds() + (seconds - segment.destination.start.seconds()) * ratio;
}

// The source time of a timeline time; nothing outside the segments.
std::optional<double> compositionTime(const MediaComposition& composition, double seconds)
{
    for (const CompositionSegment& segment : composition.video.segments) {
        const double start = segment.destination.start.seconds();
        const double end = segment.destination.end().seconds();
        if (seconds >= start && seconds < end) {
            // The last tick of the segment's source, so a scaled time never reaches the next segment's picture.
            const double last = segment.source.end().seconds() - 1.0 / segment.source.end().scale;
            return std::min(mapped(segment, seconds), last);
        }
    }
    return std::nullopt;
}

FrameStamp stampOf(const AVFrame& frame, double time)
{
    return FrameStamp{time, media::VideoDecoder::opaque(frame)};
}

} // namespace

FrameReader::FrameReader(const MediaAsset& asset, QSize maximumSize)
    : composition_(compositionOf(asset))
    , cursor_(std::make_unique<media::FrameCursor>(moviePath(asset), maximumSize))
{
}

FrameReader::~FrameReader() = default;

QSize FrameReader::imageSize() const
{
    return cursor_->imageSize();
}

QString FrameReader::moviePath(const MediaAsset& asset)
{
    if (const auto* file = std::get_if<MediaFile>(&asset))
        return file->path;
    return std::get<MediaComposition>(asset).video.path;
}

std::optional<double> FrameReader::movieTime(const MediaAsset& asset, double seconds)
{
    if (const auto* composition = std::get_if<MediaComposition>(&asset))
        return compositionTime(*composition, seconds);
    return seconds;
}

std::optional<QImage> FrameReader::frame(double seconds, double toleranceBefore, double toleranceAfter)
{
    const std::optional<double> source = composition_ ? compositionTime(*composition_, seconds) : seconds;
    if (!source)
        return std::nullopt;
    const AVFrame* frame = cursor_->frameAt(*source, toleranceBefore, toleranceAfter);
    if (!frame)
        return std::nullopt;
    if (image_.isNull() || imageGeneration_ != cursor_->generation()) {
        image_ = cursor_->image(*frame);
        imageGeneration_ = cursor_->generation();
    }
    return image_;
}

SequentialFrameReader::SequentialFrameReader(
    const MediaAsset& asset, QSize maximumSize, std::optional<int> decoderThreads)
    : composition_(compositionOf(asset))
    , cursor_(std::make_unique<media::FrameCursor>(FrameReader::moviePath(asset), maximumSize, decoderThreads))
{
}

SequentialFrameReader::~SequentialFrameReader() = default;

QSize SequentialFrameReader::imageSize() const
{
    return cursor_->imageSize();
}

void SequentialFrameReader::seek(double seconds, double early)
{
    landed_.reset();
    lastTime_.reset();
    reached_ = nullptr;
    segmentOpened_ = true;
    if (!composition_) {
        if (const AVFrame* frame = cursor_->frameAt(std::max(seconds, 0.0), early)) {
            landed_ = stampOf(*frame, cursor_->timeOf(*frame));
            reached_ = frame;
        }
        return;
    }
    const std::vector<CompositionSegment>& segments = composition_->video.segments;
    segment_ = 0;
    while (segment_ < segments.size() && segments[segment_].destination.end().seconds() <= seconds)
        ++segment_;
    if (segment_ == segments.size() || seconds < segments[segment_].destination.start.seconds()) {
        segmentOpened_ = false;
        return;
    }
    const CompositionSegment& segment = segments[segment_];
    const double sourceStart = segment.source.start.seconds();
    const double destination = segment.destination.duration.seconds();
    const double scale = segment.source.duration.value > 0 ? destination / segment.source.duration.seconds() : 1.0;
    const double last = segment.source.end().seconds() - 1.0 / segment.source.end().scale;
    if (const AVFrame* frame = cursor_->frameAt(std::min(mapped(segment, seconds), last), early)) {
        const double time
            = segment.destination.start.seconds() + std::max(cursor_->timeOf(*frame) - sourceStart, 0.0) * scale;
        landed_ = stampOf(*frame, time);
        reached_ = frame;
    }
}

std::optional<TimedFrame> SequentialFrameReader::next()
{
    const std::optional<FrameStamp> stamp = nextStamp();
    if (!stamp)
        return std::nullopt;
    return TimedFrame{image(), stamp->time, stamp->opaque};
}

QImage SequentialFrameReader::image()
{
    return reached_ ? cursor_->image(*reached_) : QImage();
}

std::optional<FrameStamp> SequentialFrameReader::nextStamp()
{
    if (landed_) {
        lastTime_ = landed_->time;
        return std::exchange(landed_, std::nullopt);
    }
    if (!composition_) {
        reached_ = segmentOpened_ ? cursor_->step() : cursor_->frameAt(0);
        segmentOpened_ = true;
        if (!reached_)
            return std::nullopt;
        return stampOf(*reached_, cursor_->timeOf(*reached_));
    }
    const std::vector<CompositionSegment>& segments = composition_->video.segments;
    while (segment_ < segments.size()) {
        const CompositionSegment& segment = segments[segment_];
        const double sourceStart = segment.source.start.seconds();
        const double sourceEnd = segment.source.end().seconds();
        const double destination = segment.destination.duration.seconds();
        const double scale = segment.source.duration.value > 0 ? destination / segment.source.duration.seconds() : 1.0;
        const AVFrame* frame = nullptr;
        double time = 0;
        if (!segmentOpened_) {
            // The segment opens with the frame on screen at its source start.
            segmentOpened_ = true;
            frame = cursor_->frameAt(sourceStart);
            reached_ = frame;
            time = segment.destination.start.seconds();
        } else {
            const std::optional<double> pending = cursor_->pendingTime();
            if (pending && *pending < sourceEnd - media::FrameCursor::reach) {
                frame = cursor_->step();
                reached_ = frame;
                time = segment.destination.start.seconds() + (*pending - sourceStart) * scale;
            }
        }
        if (!frame) {
            ++segment_;
            segmentOpened_ = false;
            continue;
        }
        if (lastTime_ && time <= *lastTime_)
            continue;
        lastTime_ = time;
        return stampOf(*frame, time);
    }
    return std::nullopt;
}

} // namespace kestrava
