#include "platform/media/Remux.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/MediaError.h"
#include "platform/media/OutputFile.h"

#include <cmath>
#include <vector>

namespace kestrava {

using namespace media;

namespace {

struct Source {
    InputFormat input;
    int stream = -1;
    AVStream* output = nullptr;
    Packet packet = makePacket();
    bool hasPacket = false;

    const AVStream& in() const { return *input->streams[stream]; }

    // Reads the next packet of the chosen stream; false at the end.
    bool advance()
    {
        av_packet_unref(packet.get());
        while (av_read_frame(input.get(), packet.get()) >= 0) {
            if (packet->stream_index == stream)
                return hasPacket = true;
            av_packet_unref(packet.get());
        }
        return hasPacket = false;
    }

    double time() const
    {
        const int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        return stamp == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stamp) * av_q2d(in().time_base);
    }
};

Source open(const QString& path, AVMediaType type)
{
    Source source{openInput(path)};
    source.stream = av_find_best_stream(source.input.get(), type, -1, -1, nullptr, 0);
    if (source.stream < 0)
        throw MediaError(
            type == AVMEDIA_TYPE_VIDEO ? MediaError::Kind::noVideo : MediaError::Kind::noAudio, path.toStdString());
    return source;
}

double streamEnd(const AVStream& stream, const AVFormatContext& context)
{
    const double start = stream.start_time == AV_NOPTS_VALUE ? 0.0 : stream.start_time * av_q2d(stream.time_base);
    if (stream.duration != AV_NOPTS_VALUE)
        return start + stream.duration * av_q2d(stream.time_base);
    return static_cast<double>(context.duration) / AV_TIME_BASE;
}

} // namespace

void remuxMovie(const QString& picture, const std::optional<QString>& sound, const QString& destination)
{
    std::vector<Source> sources;
    sources.push_back(open(picture, AVMEDIA_TYPE_VIDEO));
    if (sound)
        sources.push_back(open(*sound, AVMEDIA_TYPE_AUDIO));
    const double pictureEnd = streamEnd(sources[0].in(), *sources[0].input);

    OutputFile file(destination, "mp4", OutputLayout::indexAtFront);
    for (Source& source : sources) {
        source.output = file.addStream();
        const int copied = avcodec_parameters_copy(source.output->codecpar, source.in().codecpar);
        if (copied < 0)
            throw MediaError(MediaError::Kind::encoder, errorText(copied));
        source.output->codecpar->codec_tag = 0;
        source.output->time_base = source.in().time_base;
    }
    file.begin();
    for (Source& source : sources)
        source.advance();
    while (true) {
        Source* earliest = nullptr;
        for (Source& source : sources)
            if (source.hasPacket && (!earliest || source.time() < earliest->time()))
                earliest = &source;
        if (!earliest)
            break;
        AVPacket& packet = *earliest->packet;
        const bool isSound = earliest != &sources[0];
        if (isSound) {
            const double start
                = packet.pts == AV_NOPTS_VALUE ? earliest->time() : packet.pts * av_q2d(earliest->in().time_base);
            if (start >= pictureEnd) {
                earliest->hasPacket = false;
                av_packet_unref(&packet);
                continue;
            }
            const int64_t left = static_cast<int64_t>((pictureEnd - start) / av_q2d(earliest->in().time_base));
            if (packet.duration > left)
                packet.duration = left;
        }
        av_packet_rescale_ts(&packet, earliest->in().time_base, earliest->output->time_base);
        packet.stream_index = earliest->output->index;
        packet.pos = -1;
        file.write(packet);
        earliest->advance();
    }
    file.finish();
}

void cutMovie(const QString& movie, double end, const QString& destination)
{
    Source source = open(movie, AVMEDIA_TYPE_VIDEO);
    const AVRational base = source.in().time_base;
    const int64_t endStamp = av_rescale_q(std::llround(end * 1e6), AVRational{1, 1000000}, base);

    OutputFile file(destination, "mp4", OutputLayout::indexAtFront);
    AVStream* output = file.addStream();
    const int copied = avcodec_parameters_copy(output->codecpar, source.in().codecpar);
    if (copied < 0)
        throw MediaError(MediaError::Kind::encoder, errorText(copied));
    output->codecpar->codec_tag = 0;
    output->time_base = base;
    file.begin();
    // Each packet is written once the next is known, so that the last kept one can be stretched to the end.
    Packet held = makePacket();
    bool holding = false;
    auto release = [&](int64_t next) {
        held->duration = next - held->pts;
        av_packet_rescale_ts(held.get(), base, output->time_base);
        held->stream_index = output->index;
        held->pos = -1;
        file.write(*held);
        av_packet_unref(held.get());
        holding = false;
    };
    while (source.advance()) {
        AVPacket& packet = *source.packet;
        if (packet.pts == AV_NOPTS_VALUE || packet.pts >= endStamp)
            continue;
        if (holding)
            release(packet.pts);
        av_packet_move_ref(held.get(), &packet);
        holding = true;
    }
    if (!holding)
        throw MediaError(MediaError::Kind::badInput, "no picture starts before the cut");
    release(endStamp);
    file.finish();
}

} // namespace kestrava
