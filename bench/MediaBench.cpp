// Frame reading speed of the media layer against plain FFmpeg decoding of the same 1920x1080 movie.
// The FFmpeg baseline decodes to YUV only; the readers also convert every picture to a B, G, R, A image.
// And the writer's colour conversion against swscale, and each set of its row loops against the portable ones.

#include "platform/media/FrameReader.h"
#include "platform/media/VideoWriter.h"
#include "platform/media/Yuv420.h"
#include "platform/media/Yuv420Rows.h"

#include "base/RowBands.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int frameRate = 30;
constexpr int frameCount = 150;

QString& moviePath()
{
    static QTemporaryDir folder;
    static QString path = [] {
        const QString file = folder.filePath("bench.mp4");
        kestrava::VideoWriter writer(
            file, {1920, 1080, frameRate, 1920LL * 1080 * frameRate / 16, 2 * frameRate, false});
        QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < frameCount; ++i) {
            picture.fill(QColor::fromHsv((i * 7) % 360, 160, 200));
            QPainter painter(&picture);
            painter.setPen(Qt::white);
            for (int line = 0; line < 40; ++line)
                painter.drawLine(0, (line * 27 + i * 5) % 1080, 1920, (line * 41 + i * 3) % 1080);
            painter.end();
            writer.append(picture, i);
        }
        writer.finish(frameCount);
        return file;
    }();
    return path;
}

// Plain FFmpeg: demux and decode, optionally seeking to `target` first and decoding up to it.
struct PlainDecoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1;

    PlainDecoder()
    {
        avformat_open_input(&format, moviePath().toUtf8().constData(), nullptr, nullptr);
        avformat_find_stream_info(format, nullptr);
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* decoder = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
        codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
        codec->thread_count = 0;
        codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        avcodec_open2(codec, decoder, nullptr);
    }
    ~PlainDecoder()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Decodes frames until one at or after `until` seconds (all frames for a negative time); returns the count.
    int decode(double until)
    {
        const AVRational base = format->streams[stream]->time_base;
        int frames = 0;
        bool flushing = false;
        while (true) {
            while (avcodec_receive_frame(codec, frame) >= 0) {
                ++frames;
                const double time = frame->best_effort_timestamp * av_q2d(base);
                av_frame_unref(frame);
                if (until >= 0 && time + 0.0005 >= until)
                    return frames;
            }
            if (flushing)
                return frames;
            if (av_read_frame(format, packet) < 0) {
                avcodec_send_packet(codec, nullptr);
                flushing = true;
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    void seek(double seconds)
    {
        const AVRational base = format->streams[stream]->time_base;
        av_seek_frame(format, stream, static_cast<int64_t>(seconds / av_q2d(base)), AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec);
    }
};

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void SequentialRead(benchmark::State& state)
{
    moviePath();
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        kestrava::SequentialFrameReader reader(kestrava::MediaFile{moviePath()});
        int frames = 0;
        while (const auto frame = reader.next()) {
            benchmark::DoNotOptimize(frame->image.constBits());
            ++frames;
        }
        ours += since(start);
        start = Clock::now();
        PlainDecoder decoder;
        frames -= decoder.decode(-1);
        plain += since(start);
        if (frames != 0)
            state.SkipWithError("frame counts differ");
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["reader_fps"] = frameCount * runs / ours;
    state.counters["ffmpeg_fps"] = frameCount * runs / plain;
    state.counters["reader_vs_ffmpeg"] = plain / ours;
}

void ExactSeeks(benchmark::State& state)
{
    moviePath();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, frameCount - 1);
    std::vector<double> times(24);
    for (double& time : times)
        time = pick(random) / static_cast<double>(frameRate);
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        kestrava::FrameReader reader(kestrava::MediaFile{moviePath()});
        for (const double time : times)
            benchmark::DoNotOptimize(reader.frame(time));
        ours += since(start);
        start = Clock::now();
        PlainDecoder decoder;
        for (const double time : times) {
            decoder.seek(time);
            decoder.decode(time);
        }
        plain += since(start);
    }
    const double seeks = static_cast<double>(times.size() * state.iterations());
    state.counters["reader_seeks_per_s"] = seeks / ours;
    state.counters["ffmpeg_seeks_per_s"] = seeks / plain;
    state.counters["reader_vs_ffmpeg"] = plain / ours;
}

// A picture of `size` with coloured bars, for the conversion benchmarks.
QImage encoderPicture(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(30, 40, 80));
    QPainter painter(&picture);
    painter.scale(size.width() / 1920.0, size.height() / 1080.0);
    for (int line = 0; line < 60; ++line)
        painter.fillRect(QRect((line * 97) % 1700, line * 18, 220, 12), QColor::fromHsv((line * 23) % 360, 150, 220));
    painter.end();
    return picture;
}

// B, G, R, A to Y'CbCr 4:2:0 of a 1920x1080 picture: swscale on one thread (as the writer converted before)
// against our conversion on one thread and in row bands, as ratios to swscale.
void ConvertForTheEncoder(benchmark::State& state)
{
    const QImage picture = encoderPicture({1920, 1080});
    const int bands = kestrava::bandsForPixels(1920LL * 1080);
    SwsContext* scale = sws_getContext(1920, 1080, AV_PIX_FMT_BGRA, 1920, 1080, AV_PIX_FMT_YUV420P,
        SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    sws_setColorspaceDetails(scale, sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709), 0, 0,
        1 << 16, 1 << 16);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 1920;
    frame->height = 1080;
    av_frame_get_buffer(frame, 0);
    kestrava::media::Yuv420Planes planes;
    for (int plane = 0; plane < 3; ++plane) {
        planes.data[plane] = frame->data[plane];
        planes.stride[plane] = frame->linesize[plane];
    }
    double swscale = 0, single = 0, banded = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const uint8_t* source[1] = {picture.constBits()};
        const int strides[1] = {static_cast<int>(picture.bytesPerLine())};
        sws_scale(scale, source, strides, 0, 1080, frame->data, frame->linesize);
        swscale += since(start);
        start = Clock::now();
        kestrava::media::toYuv420(picture, planes, 1);
        single += since(start);
        start = Clock::now();
        kestrava::media::toYuv420(picture, planes, bands);
        banded += since(start);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["swscale_ms"] = 1000 * swscale / runs;
    state.counters["one_thread_ms"] = 1000 * single / runs;
    state.counters["bands_ms"] = 1000 * banded / runs;
    state.counters["bands"] = bands;
    state.counters["swscale_vs_one_thread"] = swscale / single;
    state.counters["swscale_vs_bands"] = swscale / banded;
    av_frame_free(&frame);
    sws_freeContext(scale);
}

// The conversion on one thread through every row pair this processor runs, in turns, on a picture of width × height:
// milliseconds each, and each one's speed against the portable one's.
void RowPairsAgainstPortable(benchmark::State& state)
{
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const QImage picture = encoderPicture(size);
    std::vector<std::uint8_t> bytes[3];
    kestrava::media::Yuv420Planes planes;
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane ? (size.width() + 1) / 2 : size.width();
        const int height = plane ? (size.height() + 1) / 2 : size.height();
        bytes[plane].resize(static_cast<size_t>(width) * height);
        planes.data[plane] = bytes[plane].data();
        planes.stride[plane] = width;
    }
    const std::vector<kestrava::media::NamedRowPair> loops = kestrava::media::runnableRowPairs();
    std::vector<double> seconds(loops.size());
    for (auto _ : state)
        for (size_t k = 0; k < loops.size(); ++k) {
            const auto start = Clock::now();
            kestrava::media::toYuv420(picture, planes, 1, loops[k].rowPair);
            seconds[k] += since(start);
        }
    const double runs = static_cast<double>(state.iterations());
    for (size_t k = 0; k < loops.size(); ++k) {
        state.counters[std::string(loops[k].name) + "_ms"] = 1000 * seconds[k] / runs;
        state.counters["portable_vs_" + std::string(loops[k].name)] = seconds[0] / seconds[k];
    }
}

} // namespace

BENCHMARK(RowPairsAgainstPortable)
    ->Args({1920, 1080})
    ->Args({2880, 1620})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);
BENCHMARK(ConvertForTheEncoder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(SequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ExactSeeks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
