#include "fakes/AudioFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace kestrava::test {

namespace {

struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FormatContextFree {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb) {
            std::uint8_t* buffer = nullptr;
            avio_close_dyn_buf(context->pb, &buffer);
            av_free(buffer);
        }
        avformat_free_context(context);
    }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextFree>;

void check(int result, const char* what)
{
    if (result < 0)
        throw std::runtime_error(std::string("MP3 fixture: ") + what + " failed");
}

void append(std::string& out, const void* data, std::size_t size)
{
    out.append(static_cast<const char*>(data), size);
}

void appendU32(std::string& out, std::uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    append(out, bytes, 4);
}

void appendU16(std::string& out, std::uint16_t value)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    append(out, bytes, 2);
}

} // namespace

PlanarSamples sineTone(double seconds, int sampleRate, int channels, double frequency, float amplitude)
{
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    PlanarSamples samples(static_cast<std::size_t>(channels), std::vector<float>(frames));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / sampleRate));
        for (auto& channel : samples)
            channel[i] = value;
    }
    return samples;
}

std::string mp3File(const PlanarSamples& samples, int sampleRate, int bitRate)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (!codec)
        throw std::runtime_error("MP3 fixture: no MP3 encoder");
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    const int channels = static_cast<int>(samples.size());
    av_channel_layout_default(&encoder->ch_layout, channels);
    encoder->sample_rate = sampleRate;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->bit_rate = bitRate;
    check(avcodec_open2(encoder.get(), codec, nullptr), "opening the encoder");

    AVFormatContext* rawFormat = nullptr;
    check(avformat_alloc_output_context2(&rawFormat, nullptr, "mp3", nullptr), "making the muxer");
    FormatContextPtr format(rawFormat);
    check(avio_open_dyn_buf(&format->pb), "opening the buffer");
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    check(avcodec_parameters_from_context(stream->codecpar, encoder.get()), "copying parameters");
    stream->time_base = AVRational{1, sampleRate};
    check(avformat_write_header(format.get(), nullptr), "writing the header");

    PacketPtr packet(av_packet_alloc());
    const auto drain = [&] {
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0) {
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format.get(), packet.get()), "writing a packet");
        }
    };
    const std::size_t frames = samples.empty() ? 0 : samples[0].size();
    const auto frameSize = static_cast<std::size_t>(encoder->frame_size);
    for (std::size_t start = 0; start < frames; start += frameSize) {
        FramePtr frame(av_frame_alloc());
        frame->nb_samples = static_cast<int>(std::min(frameSize, frames - start));
        frame->format = encoder->sample_fmt;
        frame->sample_rate = sampleRate;
        check(av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout), "copying the layout");
        check(av_frame_get_buffer(frame.get(), 0), "making a frame");
        for (int c = 0; c < channels; ++c)
            std::memcpy(frame->data[c], samples[static_cast<std::size_t>(c)].data() + start,
                static_cast<std::size_t>(frame->nb_samples) * sizeof(float));
        frame->pts = static_cast<std::int64_t>(start);
        check(avcodec_send_frame(encoder.get(), frame.get()), "encoding");
        drain();
    }
    check(avcodec_send_frame(encoder.get(), nullptr), "flushing");
    drain();
    check(av_write_trailer(format.get()), "writing the trailer");

    std::uint8_t* buffer = nullptr;
    const int size = avio_close_dyn_buf(format->pb, &buffer);
    format->pb = nullptr;
    std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    av_free(buffer);
    return bytes;
}

std::string wavFile(const PlanarSamples& samples, int sampleRate, bool floatSamples)
{
    const auto channels = static_cast<std::uint16_t>(samples.size());
    const std::size_t frames = samples.empty() ? 0 : samples[0].size();
    const std::uint16_t bytesPerSample = floatSamples ? 4 : 2;
    const auto dataSize = static_cast<std::uint32_t>(frames * channels * bytesPerSample);
    std::string out;
    append(out, "RIFF", 4);
    appendU32(out, 36 + dataSize);
    append(out, "WAVEfmt ", 8);
    appendU32(out, 16);
    appendU16(out, floatSamples ? 3 : 1);
    appendU16(out, channels);
    appendU32(out, static_cast<std::uint32_t>(sampleRate));
    appendU32(out, static_cast<std::uint32_t>(sampleRate) * channels * bytesPerSample);
    appendU16(out, static_cast<std::uint16_t>(channels * bytesPerSample));
    appendU16(out, static_cast<std::uint16_t>(bytesPerSample * 8));
    append(out, "data", 4);
    appendU32(out, dataSize);
    for (std::size_t i = 0; i < frames; ++i)
        for (const auto& channel : samples) {
            if (floatSamples) {
                append(out, &channel[i], 4);
            } else {
                const float clamped = std::clamp(channel[i], -1.0F, 1.0F);
                appendU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
            }
        }
    return out;
}

} // namespace kestrava::test
