#include "platform/media/VideoWriter.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/MediaError.h"
#include "platform/media/OutputFile.h"

#include <map>

namespace kestrava {

namespace media {

class VideoEncoder {
public:
    VideoEncoder(const QString& destination, const VideoEncoderSettings& settings)
        : settings_(settings)
        , file_(destination, "mp4", OutputLayout::indexAtFront)
    {
        if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2
            || settings.frameRate <= 0 || settings.averageBitRate <= 0 || settings.maxKeyFrameInterval <= 0)
            throw MediaError(
                MediaError::Kind::badInput, "H.264 needs an even picture size, a frame rate and a bit rate");
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec)
            throw MediaError(MediaError::Kind::encoder, "no H.264 encoder");
        encoder_.reset(avcodec_alloc_context3(codec));
        if (!encoder_)
            throw std::bad_alloc{};
        encoder_->width = settings.width;
        encoder_->height = settings.height;
        encoder_->time_base = {1, settings.frameRate};
        encoder_->framerate = {settings.frameRate, 1};
        encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder_->bit_rate = settings.averageBitRate;
        encoder_->gop_size = settings.maxKeyFrameInterval;
        encoder_->max_b_frames = settings.allowFrameReordering ? 2 : 0;
        encoder_->profile = FF_PROFILE_H264_HIGH;
        encoder_->color_primaries = AVCOL_PRI_BT709;
        encoder_->color_trc = AVCOL_TRC_BT709;
        encoder_->colorspace = AVCOL_SPC_BT709;
        encoder_->color_range = AVCOL_RANGE_MPEG;
        encoder_->thread_count = 0;
        if (file_.context()->oformat->flags & AVFMT_GLOBALHEADER)
            encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", settings.live ? "veryfast" : "medium", 0);
        const int opened = avcodec_open2(encoder_.get(), codec, &options);
        av_dict_free(&options);
        if (opened < 0)
            throw MediaError(MediaError::Kind::encoder, "cannot start H.264: " + errorText(opened));
        stream_ = file_.addStream();
        stream_->time_base = encoder_->time_base;
        stream_->avg_frame_rate = encoder_->framerate;
        const int copied = avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
        if (copied < 0)
            throw MediaError(MediaError::Kind::encoder, errorText(copied));
        file_.begin();
        scale_.reset(sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width, settings.height,
            AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
        if (!scale_)
            throw MediaError(MediaError::Kind::encoder, "cannot convert pictures");
        sws_setColorspaceDetails(scale_.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1,
            sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    }

    void append(const QImage& picture, int64_t index)
    {
        if (finished_)
            throw MediaError(MediaError::Kind::badInput, "the movie is finished");
        if (picture.size() != QSize(settings_.width, settings_.height))
            throw MediaError(MediaError::Kind::badInput, "picture size differs from the movie's");
        if (queued_ && index <= queued_->pts)
            throw MediaError(MediaError::Kind::badInput, "frame indexes must increase");
        const bool direct = picture.format() == QImage::Format_ARGB32_Premultiplied
            || picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32;
        const QImage converted = direct ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage& source = direct ? picture : converted;
        Frame frame = makeFrame();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = settings_.width;
        frame->height = settings_.height;
        const int allocated = av_frame_get_buffer(frame.get(), 0);
        if (allocated < 0)
            throw std::bad_alloc{};
        const uint8_t* planes[1] = {source.constBits()};
        const int strides[1] = {static_cast<int>(source.bytesPerLine())};
        sws_scale(scale_.get(), planes, strides, 0, settings_.height, frame->data, frame->linesize);
        frame->pts = index;
        if (queued_)
            encode(std::move(queued_), index);
        queued_ = std::move(frame);
    }

    void finish(int64_t endIndex)
    {
        if (finished_)
            return;
        if (!queued_)
            throw MediaError(MediaError::Kind::badInput, "a movie needs at least one picture");
        if (endIndex <= queued_->pts)
            throw MediaError(MediaError::Kind::badInput, "the movie must end after its last picture");
        encode(std::move(queued_), endIndex);
        queued_.reset();
        send(nullptr);
        file_.finish();
        finished_ = true;
    }

private:
    void encode(Frame frame, int64_t nextIndex)
    {
        durations_[frame->pts] = nextIndex - frame->pts;
        send(frame.get());
    }

    void send(AVFrame* frame)
    {
        encodeInto(file_, *stream_, *encoder_, *packet_, frame, [this](AVPacket& packet) {
            const auto duration = durations_.find(packet.pts);
            if (duration != durations_.end()) {
                packet.duration = duration->second;
                durations_.erase(duration);
            }
        });
    }

    VideoEncoderSettings settings_;
    OutputFile file_;
    CodecContext encoder_;
    AVStream* stream_ = nullptr;
    ScaleContext scale_;
    Packet packet_ = makePacket();
    Frame queued_; // the last picture, encoded once its duration is known
    std::map<int64_t, int64_t> durations_;
    bool finished_ = false;
};

} // namespace media

VideoWriter::VideoWriter(const QString& destination, const VideoEncoderSettings& settings)
    : encoder_(std::make_unique<media::VideoEncoder>(destination, settings))
{
}

VideoWriter::~VideoWriter() = default;

void VideoWriter::append(const QImage& picture, int64_t index)
{
    encoder_->append(picture, index);
}

void VideoWriter::finish(int64_t endIndex)
{
    encoder_->finish(endIndex);
}

} // namespace kestrava
