#pragma once

// Private to the media layer: owning handles around FFmpeg objects. Include only from .cpp files
// of this folder.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace kestrava::media {

struct InputFormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
// A demuxing context opened by openInput().
using InputFormat = std::unique_ptr<AVFormatContext, InputFormatCloser>;

struct OutputFormatCloser {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
// A muxing context; the deleter only releases it, closing the file unchecked (failure paths).
using OutputFormat = std::unique_ptr<AVFormatContext, OutputFormatCloser>;

struct CodecContextFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFreer>;

struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameFreer>;

struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

struct ScaleFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using ScaleContext = std::unique_ptr<SwsContext, ScaleFreer>;

struct ResampleFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
using ResampleContext = std::unique_ptr<SwrContext, ResampleFreer>;

struct FilterGraphFreer {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
using FilterGraph = std::unique_ptr<AVFilterGraph, FilterGraphFreer>;

struct AudioFifoFreer {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using AudioFifo = std::unique_ptr<AVAudioFifo, AudioFifoFreer>;

struct DictionaryFreer {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

Frame makeFrame();
Packet makePacket();

// Feeds the packets of one stream of a file to its decoder and hands out the decoded frames in order.
class StreamFeed {
public:
    // The next decoded frame of `stream` into `frame`; false once the stream is drained. Throws MediaError.
    bool receive(AVFormatContext* input, AVCodecContext* decoder, int stream, AVFrame* frame);
    // After a seek and a decoder flush.
    void restart() { draining_ = ended_ = false; }
    bool ended() const { return ended_; }

private:
    Packet packet_ = makePacket();
    bool draining_ = false;
    bool ended_ = false;
};

// Keeps FFmpeg's console messages to errors.
void quietLogs();

// FFmpeg's own text for an error code, for MediaError details.
std::string errorText(int code);

// Opens a file named by an untrusted document or user choice: the demuxer is chosen from the
// file's extension, only the file itself is read (no other protocol, file or URL can be opened
// from inside it) and playlists are refused. Throws MediaError.
InputFormat openInput(const QString& path);

// Sound held in memory, opened with one named demuxer ("mp3") and no other: nothing but the bytes is read.
// Throws MediaError.
struct MemoryInput {
    // Reads the bytes, which it keeps.
    std::unique_ptr<AVIOContext, void (*)(AVIOContext*)> io{nullptr, nullptr};
    // Declared last: closed before the reader it uses.
    InputFormat format;
};
std::unique_ptr<MemoryInput> openMemoryInput(QByteArray bytes, const char* demuxer);

// Opens the decoder of one stream with threads suited to the stream's kind, or `videoThreads` for a video stream when
// given. Throws MediaError.
CodecContext openDecoder(const AVStream& stream, std::optional<int> videoThreads = std::nullopt);

} // namespace kestrava::media
