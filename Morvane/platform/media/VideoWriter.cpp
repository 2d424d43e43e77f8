#include "platform/media/VideoWriter.h"

#include "base/RowBands.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/MediaError.h"
#include "platform/media/OutputFile.h"
#include "platform/media/Yuv420.h"

#include <QThread>

#include <algorithm>
#include <map>

namespace kestrava {

namespace media {

// x264's own frame-thread count is one and a half per core. Each frame thread and each look-ahead frame holds
// pictures of its own, a frame of look-ahead 8 MB at 1080p. Five frames of look-ahead keep the picture of ten (SSIM
// 0.9997 against it, on twelve threads and on sixteen; ten kept that of the defaults, SSIM 0.9997) at 40 MB less. A
// plain encode of the sample's take at 1080p and 60 fps on 15 cores (the export bench) ran on 8, 12, 16 and 22
// (x264's own) threads at 0.74, 0.92, 1.00 and 1.07 of sixteen's speed at load 9, at 0.85, 0.90, 1.00 and 0.86 at
// load 8 to 23, and at 0.88, 0.95, 1.00 and 0.89 at load 30 to 45, in about the same processor time. Sixteen threads
// hold 20 to 25 MB a thread more than twelve (a whole export's peak 1057 MB against 975 MB) for the same picture
// (SSIM 0.9998); twenty-two another 160 MB for no steady gain on a shared machine.
constexpr int exportThreads = 16;
constexpr const char* exportLookAhead = "5";
// The look-ahead runs in the thread that hands x264 its pictures rather than a thread of its own a picture ahead: the
// same bytes, in the same time, for a picture and a thread's buffers less (the whole export's peak 752 to 757 MB
// against 759 to 781 MB at load 3).
constexpr const char* exportParameters = "sync-lookahead=0";
// A live capture at 2880x1620 encodes fastest here with eight frame threads, at half the memory of x264's own
// count (22 on 15 cores); fewer are slower, and slices instead of frames fall behind the page.
constexpr int liveThreads = 8;
// Without look-ahead a live encoder holds only its threads' pictures (each frame of look-ahead holds 13 MB at
// 2880x1620), and has them all after its first few pictures, so its memory stays flat through the take.
constexpr const char* liveParameters = "rc-lookahead=0:sync-lookahead=0";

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
        encoder_->thread_count = settings.threads > 0
            ? settings.threads
            : std::min(settings.live ? liveThreads : exportThreads, QThread::idealThreadCount() * 3 / 2);
        if (file_.context()->oformat->flags & AVFMT_GLOBALHEADER)
            encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", settings.live ? "veryfast" : "medium", 0);
        if (settings.live) {
            av_dict_set(&options, "x264-params", liveParameters, 0);
        } else {
            av_dict_set(&options, "rc-lookahead", exportLookAhead, 0);
            av_dict_set(&options, "x264-params", exportParameters, 0);
        }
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
    }

    void append(VideoPicture picture, int64_t index)
    {
        if (finished_)
            throw MediaError(MediaError::Kind::badInput, "the movie is finished");
        if (picture.size() != QSize(settings_.width, settings_.height))
            throw MediaError(MediaError::Kind::badInput, "picture size differs from the movie's");
        if (queued_ && index <= queued_->pts)
            throw MediaError(MediaError::Kind::badInput, "frame indexes must increase");
        Frame frame(picture.frame_.release());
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
    Packet packet_ = makePacket();
    Frame queued_; // the last picture, encoded once its duration is known
    std::map<int64_t, int64_t> durations_;
    bool finished_ = false;
};

} // namespace media

void VideoPicture::FrameFree::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

namespace {

// Plane rows start on whole cache lines, as the encoder's and the conversion's vector loads like.
constexpr int planeAlignment = 64;

int aligned(int bytes)
{
    return (bytes + planeAlignment - 1) / planeAlignment * planeAlignment;
}

bool is32Bit(const QImage& picture)
{
    return picture.format() == QImage::Format_ARGB32_Premultiplied || picture.format() == QImage::Format_ARGB32
        || picture.format() == QImage::Format_RGB32;
}

// The picture as 32-bit B, G, R, A bytes, converted only when it is in another format. Throws for a null picture.
QImage thirtyTwoBit(const QImage& picture)
{
    QImage source = is32Bit(picture) ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull())
        throw MediaError(MediaError::Kind::badInput, "empty picture");
    return source;
}

media::Yuv420Planes planesOf(AVFrame& frame)
{
    media::Yuv420Planes planes;
    for (int plane = 0; plane < 3; ++plane) {
        planes.data[plane] = frame.data[plane];
        planes.stride[plane] = frame.linesize[plane];
    }
    return planes;
}

} // namespace

// The three planes of a picture lie in one buffer of the pool.
struct VideoPicturePool::Planes {
    QSize size;
    int strides[3] = {};
    std::size_t offsets[3] = {};
    AVBufferPool* buffers = nullptr;

    Planes() = default;
    Planes(const Planes&) = delete;
    Planes& operator=(const Planes&) = delete;
    // Buffers still held by pictures are freed when those let go of them.
    ~Planes() { av_buffer_pool_uninit(&buffers); }
};

VideoPicturePool::VideoPicturePool(QSize size)
{
    if (size.isEmpty())
        throw MediaError(MediaError::Kind::badInput, "empty picture");
    auto planes = std::make_shared<Planes>();
    planes->size = size;
    const int chromaWidth = (size.width() + 1) / 2;
    const auto chromaHeight = static_cast<std::size_t>((size.height() + 1) / 2);
    planes->strides[0] = aligned(size.width());
    planes->strides[1] = planes->strides[2] = aligned(chromaWidth);
    planes->offsets[1] = static_cast<std::size_t>(planes->strides[0]) * static_cast<std::size_t>(size.height());
    planes->offsets[2] = planes->offsets[1] + static_cast<std::size_t>(planes->strides[1]) * chromaHeight;
    // Room past the last row for readers that load whole vectors.
    const std::size_t bytes
        = planes->offsets[2] + static_cast<std::size_t>(planes->strides[2]) * chromaHeight + planeAlignment;
    planes->buffers = av_buffer_pool_init(bytes, nullptr);
    if (!planes->buffers)
        throw std::bad_alloc{};
    planes_ = std::move(planes);
}

QSize VideoPicturePool::size() const
{
    return planes_->size;
}

VideoPicture::FramePointer VideoPicture::blank(
    QSize size, const std::shared_ptr<const VideoPicturePool::Planes>& planes)
{
    FramePointer frame(media::makeFrame().release());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = size.width();
    frame->height = size.height();
    if (!planes) {
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            throw std::bad_alloc{};
        return frame;
    }
    frame->buf[0] = av_buffer_pool_get(planes->buffers);
    if (!frame->buf[0])
        throw std::bad_alloc{};
    for (int plane = 0; plane < 3; ++plane) {
        frame->data[plane] = frame->buf[0]->data + planes->offsets[plane];
        frame->linesize[plane] = planes->strides[plane];
    }
    return frame;
}

void VideoPicture::convert(const QImage& picture, int bands)
{
    const QImage source = thirtyTwoBit(picture);
    frame_ = blank(source.size(), planes_);
    media::toYuv420(source, planesOf(*frame_), bands);
}

VideoPicture::VideoPicture(const QImage& picture, int bands)
{
    convert(picture, bands);
}

VideoPicture::VideoPicture(const QImage& picture, const VideoPicturePool& pool, int bands)
    : planes_(pool.planes_)
{
    if (picture.size() != pool.size())
        throw MediaError(MediaError::Kind::badInput, "picture size differs from the pool's");
    convert(picture, bands);
}

VideoPicture VideoPicture::withArea(const QImage& picture, const QRect& area) const
{
    if (picture.size() != size())
        throw MediaError(MediaError::Kind::badInput, "the pictures' sizes differ");
    const QImage source = thirtyTwoBit(picture);
    VideoPicture copy(*this);
    copy.frame_ = blank(size(), planes_);
    if (av_frame_copy(copy.frame_.get(), frame_.get()) < 0)
        throw std::bad_alloc{};
    media::toYuv420(source, area, planesOf(*copy.frame_));
    return copy;
}

VideoPicture::~VideoPicture() = default;

VideoPicture::VideoPicture(const VideoPicture& other)
    : frame_(other.frame_ ? av_frame_clone(other.frame_.get()) : nullptr)
    , planes_(other.planes_)
{
    if (other.frame_ && !frame_)
        throw std::bad_alloc{};
}

VideoPicture& VideoPicture::operator=(const VideoPicture& other)
{
    if (this != &other)
        *this = VideoPicture(other);
    return *this;
}

VideoPicture::VideoPicture(VideoPicture&&) noexcept = default;
VideoPicture& VideoPicture::operator=(VideoPicture&&) noexcept = default;

QSize VideoPicture::size() const
{
    return frame_ ? QSize(frame_->width, frame_->height) : QSize();
}

const std::uint8_t* VideoPicture::row(int plane, int y) const
{
    return frame_->data[plane] + static_cast<std::ptrdiff_t>(y) * frame_->linesize[plane];
}

VideoWriter::VideoWriter(const QString& destination, const VideoEncoderSettings& settings)
    : encoder_(std::make_unique<media::VideoEncoder>(destination, settings))
    , pictures_(QSize(settings.width, settings.height))
{
}

VideoWriter::~VideoWriter() = default;

void VideoWriter::append(const QImage& picture, int64_t index)
{
    encoder_->append(
        VideoPicture(picture, pictures_, bandsForPixels(static_cast<long long>(picture.width()) * picture.height())),
        index);
}

void VideoWriter::append(VideoPicture picture, int64_t index)
{
    encoder_->append(std::move(picture), index);
}

void VideoWriter::finish(int64_t endIndex)
{
    encoder_->finish(endIndex);
}

} // namespace kestrava
