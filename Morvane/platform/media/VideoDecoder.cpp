#include "platform/media/VideoDecoder.h"

#include "base/RowBands.h"
#include "platform/media/MediaError.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace kestrava::media {

namespace {

QSize fitted(QSize size, QSize maximum)
{
    if (maximum.isEmpty() || (size.width() <= maximum.width() && size.height() <= maximum.height()))
        return size;
    QSize scaled = size.scaled(maximum, Qt::KeepAspectRatio);
    return scaled.expandedTo({1, 1});
}

} // namespace

VideoDecoder::VideoDecoder(const QString& path, QSize maximumSize, std::optional<int> threads)
    : input_(openInput(path))
{
    stream_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0 || (input_->streams[stream_]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        throw MediaError(MediaError::Kind::noVideo, path.toStdString());
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (static_cast<int>(i) != stream_)
            input_->streams[i]->discard = AVDISCARD_ALL;
    const AVStream& stream = *input_->streams[stream_];
    timeBase_ = stream.time_base;
    decoder_ = openDecoder(stream, threads);
    const QSize size(stream.codecpar->width, stream.codecpar->height);
    if (size.isEmpty())
        throw MediaError(MediaError::Kind::unreadable, "video without a picture size");
    imageSize_ = fitted(size, maximumSize);
    images_.emplace(imageSize_, QImage::Format_ARGB32_Premultiplied);
}

void VideoDecoder::seek(double seconds)
{
    const int64_t target = static_cast<int64_t>(std::floor(seconds / av_q2d(timeBase_)));
    if (av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(input_.get(), stream_, INT64_MIN, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder_.get());
    feed_.restart();
}

bool VideoDecoder::next(Frame& into)
{
    av_frame_unref(into.get());
    return feed_.receive(input_.get(), decoder_.get(), stream_, into.get());
}

double VideoDecoder::timeOf(const AVFrame& frame) const
{
    const int64_t stamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    return stamp == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stamp) * av_q2d(timeBase_);
}

QImage VideoDecoder::image(const AVFrame& frame)
{
    QImage image = images_->take();
    const bool sameSize = imageSize_ == QSize(frame.width, frame.height);
    int space = frame.colorspace;
    if (space == AVCOL_SPC_UNSPECIFIED || space == AVCOL_SPC_RGB)
        space = frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    const bool fullRange = frame.color_range == AVCOL_RANGE_JPEG;
    if (sameSize && frame.format == AV_PIX_FMT_YUV420P)
        return bandedImage(frame, space, fullRange, std::move(image));
    scale_.reset(sws_getCachedContext(scale_.release(), frame.width, frame.height,
        static_cast<AVPixelFormat>(frame.format), imageSize_.width(), imageSize_.height(), AV_PIX_FMT_BGRA,
        sameSize ? SWS_POINT : SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!scale_)
        throw MediaError(MediaError::Kind::unreadable, "unsupported picture format");
    sws_setColorspaceDetails(scale_.get(), sws_getCoefficients(space), fullRange ? 1 : 0,
        sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scale_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    return image;
}

bool VideoDecoder::opaque(const AVFrame& frame)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    return format && !(format->flags & AV_PIX_FMT_FLAG_ALPHA);
}

QImage VideoDecoder::bandedImage(const AVFrame& frame, int space, bool fullRange, QImage image)
{
    // Each band of even rows is a picture of its own to a context of its own, so the bands convert at once;
    // 4:2:0 chroma rows belong to one row pair each, so the bands join without a seam.
    const auto spans = rowBands(frame.height, bandsForPixels(static_cast<long long>(frame.width) * frame.height), 2);
    bandScales_.resize(spans.size());
    std::vector<int> bands(spans.size());
    for (size_t i = 0; i < bands.size(); ++i)
        bands[i] = static_cast<int>(i);
    std::atomic<bool> failed = false;
    std::uint8_t* bits = image.bits();
    const int stride = static_cast<int>(image.bytesPerLine());
    QtConcurrent::blockingMap(bands, [&](int band) {
        const auto [first, last] = spans[static_cast<size_t>(band)];
        const int rows = last - first;
        ScaleContext& scale = bandScales_[static_cast<size_t>(band)];
        scale.reset(sws_getCachedContext(scale.release(), frame.width, rows, AV_PIX_FMT_YUV420P, frame.width, rows,
            AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr));
        if (!scale) {
            failed = true;
            return;
        }
        sws_setColorspaceDetails(scale.get(), sws_getCoefficients(space), fullRange ? 1 : 0,
            sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        const uint8_t* source[4] = {frame.data[0] + static_cast<std::ptrdiff_t>(first) * frame.linesize[0],
            frame.data[1] + static_cast<std::ptrdiff_t>(first / 2) * frame.linesize[1],
            frame.data[2] + static_cast<std::ptrdiff_t>(first / 2) * frame.linesize[2], nullptr};
        uint8_t* planes[4] = {bits + static_cast<std::ptrdiff_t>(first) * stride, nullptr, nullptr, nullptr};
        const int strides[4] = {stride, 0, 0, 0};
        sws_scale(scale.get(), source, frame.linesize, 0, rows, planes, strides);
    });
    if (failed)
        throw MediaError(MediaError::Kind::unreadable, "unsupported picture format");
    return image;
}

FrameCursor::FrameCursor(const QString& path, QSize maximumSize, std::optional<int> threads)
    : decoder_(path, maximumSize, threads)
{
}

bool FrameCursor::fillPending()
{
    if (hasPending_)
        return true;
    if (ended_)
        return false;
    hasPending_ = decoder_.next(pending_);
    ended_ = !hasPending_;
    return hasPending_;
}

std::optional<double> FrameCursor::pendingTime()
{
    if (!fillPending())
        return std::nullopt;
    return decoder_.timeOf(*pending_);
}

const AVFrame* FrameCursor::step()
{
    if (!fillPending())
        return nullptr;
    std::swap(current_, pending_);
    ++generation_;
    hasCurrent_ = true;
    hasPending_ = false;
    return current_.get();
}

const AVFrame* FrameCursor::frameAt(double seconds, double before, double after)
{
    constexpr double farAhead = 2.0;
    const bool behind = hasCurrent_ && seconds + reach < decoder_.timeOf(*current_);
    const bool far = hasCurrent_ && seconds > decoder_.timeOf(*current_) + farAhead;
    if (behind || far || (!hasCurrent_ && !hasPending_ && !ended_)) {
        decoder_.seek(seconds);
        hasCurrent_ = hasPending_ = ended_ = false;
    } else if (hasCurrent_ && std::abs(decoder_.timeOf(*current_) - seconds) <= std::max(before, after)) {
        const double time = decoder_.timeOf(*current_);
        if (time >= seconds - before && time <= seconds + after)
            return current_.get();
    }
    while (fillPending()) {
        const double time = decoder_.timeOf(*pending_);
        if (time > seconds + reach) {
            const bool acceptable = (before > 0 || after > 0) && time <= seconds + after;
            if (acceptable || !hasCurrent_)
                step();
            break;
        }
        step();
        if ((before > 0 || after > 0) && time >= seconds - before)
            break;
    }
    return hasCurrent_ ? current_.get() : nullptr;
}

} // namespace kestrava::media
