/*
 * Wraps FFmpeg's demuxers and decoders so that failures become exceptions and objects are freed by
 * their owners. Files and sounds in memory are opened through separate paths, each with its own
 * opener that limits what the demuxer may reach. The resulting format context supplies a stream
 * for openDecoder, and StreamFeed then moves packets from the one to the other until the decoder
 * is drained. Log quieting is process-wide and done once, before the first input is opened.
 */
#include "platform/media/FFmpeg.h"

#include "platform/media/MediaError.h"

#include <QFileInfo>

#include <algorithm>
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

// Asks the decoder first and reads a packet only when it wants more input, since one packet can
// yield several frames. Returns true with a frame filled, or false once the stream has ended;
// after that it keeps returning false until the feed is restarted.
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
        // When no more packets come, a null packet tells the decoder to give out the frames it
        // still holds, and the loop goes on to fetch them.
        if (av_read_frame(input, packet_.get()) < 0) {
            draining_ = true;
            avcodec_send_packet(decoder, nullptr);
            continue;
        }
        if (packet_->stream_index == stream) {
            const int sent = avcodec_send_packet(decoder, packet_.get());
            // A packet the decoder rejects as invalid data is skipped, so one damaged stretch
            // doesn't end the whole decoding.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                av_packet_unref(packet_.get());
                throw MediaError(MediaError::Kind::unreadable, errorText(sent));
            }
        }
        // The same packet is used for every read, so its data must be released first, also when it
        // belongs to another stream.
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
    // Compared in lower case, so "TAKE.MP4" finds the entry for mp4. An unknown or absent
    // extension gives null, which openInput turns into an unsupported error.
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
    // The address must match the one the context was opened with, letter for letter, and be opened
    // for reading.
    if (!context->url || std::strcmp(url, context->url) != 0 || (flags & AVIO_FLAG_WRITE))
        return AVERROR(EPERM);
    return defaultOpen(context, io, url, flags, options);
}

} // namespace

// Chooses the demuxer by the extension rather than by probing the content. Extension and file are
// checked before FFmpeg touches the path, and the restrictions are in place before
// avformat_open_input, which already reads the header.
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
    // FFmpeg's opener has to be saved before the next line replaces it, because openOwnFileOnly
    // calls it for the file itself.
    std::call_once(defaultOpenFound, [context] { defaultOpen = context->io_open; });
    context->io_open = openOwnFileOnly;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", format->name, 0);
    av_dict_set(&options, "enable_drefs", "0", 0);
    av_dict_set(&options, "use_absolute_path", "0", 0);
    std::unique_ptr<AVDictionary, DictionaryFreer> ownedOptions;
    // The explicit protocol keeps a colon in a file name from being read as the end of a protocol
    // name.
    const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
    const int opened = avformat_open_input(&context, url.constData(), format, &options);
    // avformat_open_input leaves the options it didn't use in the dictionary; owning them here
    // frees them also when the next lines throw.
    ownedOptions.reset(options);
    if (opened < 0) // avformat_open_input frees the context on failure
        throw MediaError(
            opened == AVERROR(EPERM) ? MediaError::Kind::refused : MediaError::Kind::unreadable, errorText(opened));
    // Owned before the streams are examined, so a failure there closes the file.
    InputFormat input(context);
    const int found = avformat_find_stream_info(context, nullptr);
    if (found < 0)
        throw MediaError(MediaError::Kind::unreadable, errorText(found));
    return input;
}

namespace {

// The read position within the shared bytes. One cursor belongs to one AVIOContext and is deleted
// with it.
struct MemoryCursor {
    std::shared_ptr<const QByteArray> bytes;
    int64_t position = 0;
};

int readMemory(void* opaque, uint8_t* buffer, int size)
{
    auto* cursor = static_cast<MemoryCursor*>(opaque);
    const int64_t left = cursor->bytes->size() - cursor->position;
    // FFmpeg expects the end to be reported as an error code, not as a count of zero.
    if (left <= 0)
        return AVERROR_EOF;
    const int count = static_cast<int>(std::min<int64_t>(left, size));
    std::memcpy(buffer, cursor->bytes->constData() + cursor->position, static_cast<size_t>(count));
    cursor->position += count;
    return count;
}

int64_t seekMemory(void* opaque, int64_t offset, int whence)
{
    auto* cursor = static_cast<MemoryCursor*>(opaque);
    const int64_t size = cursor->bytes->size();
    // With this flag FFmpeg asks for the total size and the position must not move.
    if (whence & AVSEEK_SIZE)
        return size;
    int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        target += cursor->position;
        break;
    case SEEK_END:
        target += size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // The position just past the last byte is allowed, and the next read there reports the end. A
    // refused target leaves the cursor where it was.
    if (target < 0 || target > size)
        return AVERROR(EINVAL);
    cursor->position = target;
    return target;
}

void freeMemoryReader(AVIOContext* io)
{
    if (!io)
        return;
    delete static_cast<MemoryCursor*>(io->opaque);
    // Freed through the context because FFmpeg may have replaced the buffer it was given, and
    // avio_context_free doesn't release it.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

// Nothing beside the bytes can be opened.
int openNothing(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

} // namespace

// Feeds the bytes to the named demuxer through the read and seek callbacks above. The result owns
// both the byte reader and the format context, and the reader must live as long as the context.
std::unique_ptr<MemoryInput> openMemoryInput(QByteArray bytes, const char* demuxer)
{
    quietLogs();
    const AVInputFormat* format = av_find_input_format(demuxer);
    if (!format)
        throw MediaError(MediaError::Kind::unsupported, demuxer);
    auto input = std::make_unique<MemoryInput>();
    constexpr int bufferSize = 32768;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    if (!buffer)
        throw std::bad_alloc{};
    auto* cursor = new MemoryCursor{std::make_shared<const QByteArray>(std::move(bytes)), 0};
    AVIOContext* io = avio_alloc_context(buffer, bufferSize, 0, cursor, readMemory, nullptr, seekMemory);
    // Until the AVIOContext exists nothing owns the cursor and the buffer, so they are freed by
    // hand here; afterwards freeMemoryReader does it.
    if (!io) {
        delete cursor;
        av_free(buffer);
        throw std::bad_alloc{};
    }
    input->io = std::unique_ptr<AVIOContext, void (*)(AVIOContext*)>(io, freeMemoryReader);

    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        throw std::bad_alloc{};
    context->pb = io;
    // Marks the byte reader as the caller's, so closing the format context leaves it to its own
    // deleter.
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    context->io_open = openNothing;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", format->name, 0);
    const int opened = avformat_open_input(&context, nullptr, format, &options);
    av_dict_free(&options);
    if (opened < 0) // avformat_open_input frees the context on failure
        throw MediaError(MediaError::Kind::unreadable, errorText(opened));
    input->format.reset(context);
    const int found = avformat_find_stream_info(context, nullptr);
    if (found < 0)
        throw MediaError(MediaError::Kind::unreadable, errorText(found));
    return input;
}

// Opens a decoder with the parameters stored in the stream. The thread count applies to video
// only; sound keeps the codec's default.
CodecContext openDecoder(const AVStream& stream, std::optional<int> videoThreads)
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
    // Tells the decoder the unit of the packets' timestamps, which the copied parameters don't
    // contain.
    context->pkt_timebase = stream.time_base;
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
        // Four threads decode a 2880x1620 take faster than it plays; each more holds frames of its own (one per core
        // took 145 MB more for an export of the sample, and was no faster).
        context->thread_count = videoThreads.value_or(4);
        context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    result = avcodec_open2(context.get(), codec, nullptr);
    if (result < 0)
        throw MediaError(MediaError::Kind::unreadable, errorText(result));
    return context;
}

} // namespace kestrava::media
