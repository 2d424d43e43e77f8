#include "platform/media/MediaInfo.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/MediaError.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

using namespace media;

namespace {

double seconds(int64_t value, AVRational base)
{
    return value == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(value) * av_q2d(base);
}

int64_t countPackets(AVFormatContext& context, int stream)
{
    av_seek_frame(&context, stream, INT64_MIN, AVSEEK_FLAG_BACKWARD);
    const Packet packet = makePacket();
    int64_t count = 0;
    while (av_read_frame(&context, packet.get()) >= 0) {
        if (packet->stream_index == stream)
            ++count;
        av_packet_unref(packet.get());
    }
    return count;
}

// Decodes the stream to count its sample frames, for containers that only estimate them.
int64_t countSamples(AVFormatContext& context, int stream)
{
    const CodecContext decoder = openDecoder(*context.streams[stream]);
    av_seek_frame(&context, stream, INT64_MIN, AVSEEK_FLAG_BACKWARD);
    const Packet packet = makePacket();
    const Frame frame = makeFrame();
    int64_t count = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            count += frame->nb_samples;
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(&context, packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            drain();
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    return count;
}

} // namespace

MediaInfo probeMedia(const QString& path)
{
    const InputFormat input = openInput(path);
    MediaInfo info;
    if (input->duration != AV_NOPTS_VALUE)
        info.duration = static_cast<double>(input->duration) / AV_TIME_BASE;
    const int videoIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audioIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream& stream = *input->streams[i];
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
            ++info.videoStreams;
        else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++info.audioStreams;
    }
    if (videoIndex >= 0 && !(input->streams[videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        const AVStream& stream = *input->streams[videoIndex];
        VideoStreamInfo video;
        video.size = {stream.codecpar->width, stream.codecpar->height};
        if (stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0)
            video.frameRate = av_q2d(stream.avg_frame_rate);
        video.start = stream.start_time == AV_NOPTS_VALUE ? 0.0 : seconds(stream.start_time, stream.time_base);
        video.duration = stream.duration == AV_NOPTS_VALUE ? info.duration : seconds(stream.duration, stream.time_base);
        video.frameCount = stream.nb_frames > 0 ? stream.nb_frames : countPackets(*input, videoIndex);
        info.video = video;
    }
    if (audioIndex >= 0) {
        const AVStream& stream = *input->streams[audioIndex];
        AudioStreamInfo audio;
        audio.sampleRate = stream.codecpar->sample_rate;
        audio.channels = stream.codecpar->ch_layout.nb_channels;
        audio.start = stream.start_time == AV_NOPTS_VALUE ? 0.0 : seconds(stream.start_time, stream.time_base);
        const bool estimated
            = stream.duration == AV_NOPTS_VALUE || input->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
        if (estimated) {
            audio.frameCount = countSamples(*input, audioIndex);
        } else {
            const AVRational perSample{1, audio.sampleRate > 0 ? audio.sampleRate : 1};
            audio.frameCount = av_rescale_q(stream.duration, stream.time_base, perSample);
        }
        if (audio.start < 0) {
            // Sound stamped before zero, as the encoder delay of a fragmented file is, does not play.
            audio.frameCount = std::max<int64_t>(0, audio.frameCount + std::llround(audio.start * audio.sampleRate));
            audio.start = 0;
        }
        audio.duration = audio.sampleRate > 0 ? static_cast<double>(audio.frameCount) / audio.sampleRate : 0.0;
        info.audio = audio;
    }
    if (!info.video && !info.audio)
        throw MediaError(MediaError::Kind::unreadable, "no audio or video stream");
    return info;
}

} // namespace kestrava
