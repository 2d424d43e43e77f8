#include "platform/media/FFmpeg.h"

#include "platform/media/MediaError.h"

#include <QFileInfo>

#include <cstring>
#include <map>
#include <mutex>

namespace kestrava::media {

Frame makeFrame()
{
    Frame frame(av_frame_alloc());
    if (!frame)
        throw std::bad_alloc{};
    return frame;
}

Packet makePacket()
{
    Packet packet(av_packet_alloc());
    if (!packet)
        throw std::bad_alloc{};
    return packet;
}

bool StreamFeed::receive(AVFormatContext* input, AVCodecContext* decoder, int stream, AVFrame* frame)
{
    while (!ended_) {
        const int received = avcodec_receive_frame(decoder, frame);
        if (received >= 0)
            return true;
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && draining_)) {
            ended_ = true;
            break;
        }
        if (received != AVERROR(EAGAIN))
            throw MediaError(MediaError::Kind::unreadable, errorText(received));
        if (av_read_frame(input, packet_.get()) < 0) {
            draining_ = true;
            avcodec_send_packet(decoder, nullptr);
            continue;
        }
        if (packet_->stream_index == stream) {
            const int sent = avcodec_send_packet(decoder, packet_.get());
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                av_packet_unref(packet_.get());
                throw MediaError(MediaError::Kind::unreadable, errorText(sent));
            }
        }
        av_packet_unref(packet_.get());
    }
    return false;
}

void quietLogs()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

namespace {

// The demuxer for each extension the program reads.
const char* demuxerFor(const QString& path)
{
    static const std::map<QString, const char*> demuxers{
        {"mp4", "mp4"},
        {"m4v", "mp4"},
        {"mov", "mov"},
        {"m4a", "m4a"},
        {"3gp", "3gp"},
        {"mp3", "mp3"},
        {"aac", "aac"},
        {"wav", "wav"},
        {"aif", "aiff"},
        {"aiff", "aiff"},
        {"caf", "caf"},
        {"flac", "flac"},
        {"ogg", "ogg"},
        {"oga", "ogg"},
        {"opus", "ogg"},
    };
    const auto found = demuxers.find(QFileInfo(path).suffix().toLower());
    return found == demuxers.end() ? nullptr : found->second;
}

using OpenFunction = int (*)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**);
// FFmpeg's own opener, the same for every context; set once before any context uses openOwnFileOnly.
OpenFunction defaultOpen = nullptr;
std::once_flag defaultOpenFound;

// Lets a demuxer open its own file only: data references, playlists and any other file or address
// are refused.
int openOwnFileOnly(AVFormatContext* context, AVIOContext** io, const char* url, int flags, AVDictionary** options)
{
    if (!context->url || std::strcmp(url, context->url) != 0 || (flags & AVIO_FLAG_WRITE))
        return AVERROR(EPERM);
    return defaultOpen(context, io, url, flags, options);
}

} // namespace

InputFormat openInput(const QString& path)
{
    quietLogs();
    const char* name = demuxerFor(path);
    if (!name)
        throw MediaError(MediaError::Kind::unsupported, path.toStdString());
    const AVInputFormat* format = av_find_input_format(name);
    if (!format)
        throw MediaError(MediaError::Kind::unsupported, name);
    if (!QFileInfo(path).isFile())
        throw MediaError(MediaError::Kind::unreadable, "no such file: " + path.toStdString());

    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        throw std::bad_alloc{};
    std::call_once(defaultOpenFound, [context] { defaultOpen = context->io_open; });
    context->io_open = openOwnFileOnly;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", format->name, 0);
    av_dict_set(&options, "enable_drefs", "0", 0);
    av_dict_set(&options, "use_absolute_path", "0", 0);
    std::unique_ptr<AVDictionary, DictionaryFreer> ownedOptions;
    const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    const int opened = avformat_open_input(&context, url.constData(), format, &options);
    ownedOptions.reset(options);
    if (opened < 0) // avformat_open_input frees the context on failure
        throw MediaError(
            opened == AVERROR(EPERM) ? MediaError::Kind::refused : MediaError::Kind::unreadable, errorText(opened));
    InputFormat input(context);
    const int found = avformat_find_stream_info(context, nullptr);
    if (found < 0)
        throw MediaError(MediaError::Kind::unreadable, errorText(found));
    return input;
}

CodecContext openDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        throw MediaError(MediaError::Kind::unsupported, "no decoder for the stream");
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context)
        throw std::bad_alloc{};
    int result = avcodec_parameters_to_context(context.get(), stream.codecpar);
    if (result < 0)
        throw MediaError(MediaError::Kind::unreadable, errorText(result));
    context->pkt_timebase = stream.time_base;
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
        // Four threads decode a 2880x1620 take faster than it plays; each more holds frames of its own (one per core
        // took 145 MB more for an export of the sample, and was no faster).
        context->thread_count = 4;
        context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    result = avcodec_open2(context.get(), codec, nullptr);
    if (result < 0)
        throw MediaError(MediaError::Kind::unreadable, errorText(result));
    return context;
}

} // namespace kestrava::media
