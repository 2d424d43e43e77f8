// Compositor speed on 1920x1080 frames: the underlay is drawn once, then every frame puts a decoded page
// under the camera and draws an overlay with pointer, ripple, caption and one effect. The baseline is the
// least any compositor does per frame: copy the underlay and draw the page scaled into the card.
// The export sample's overlay (pointer, caption and badge of the 15 s 1080p60 export) is also timed alone,
// frame after frame on one core, against the bare copy of the underlay each frame starts with. The page's scaling
// into the card is timed alone too, against a painter's smooth drawing of the same pixels, which a painter spreads
// over threads of its own: processor time is the fair comparison. The scaling of a page of the real take's size
// (2880x1620) into the card is also timed through every set of row loops this processor runs, in turns.

#include "BadgeScript.h"
#include "ProcessTime.h"
#include "SamplePointer.h"
#include "render/BilinearRows.h"
#include "render/VudovaScene.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kestrava;
using Clock = std::chrono::steady_clock;

const VudovaScene& scene()
{
    static const VudovaScene built = [] {
        std::vector<InteractionEvent> events;
        for (int i = 0; i < 10000; ++i)
            events.push_back({i / 60.0, {300 + 500 * std::sin(i / 90.0) + 500, 400 + 200 * std::cos(i / 70.0)},
                i % 40 == 0, std::nullopt});
        const DemoScript script = bench::badgeScript(20, 8);
        ZoomRegion zoom;
        zoom.start = 1;
        zoom.end = 150;
        zoom.focus = {0.4, 0.4};
        VudovaSettings settings;
        settings.followCursor = true;
        settings.watermark = true;
        Recording take;
        take.viewport = {1440, 810};
        take.events = events;
        return VudovaScene(script, settings, take, {zoom}, {1920, 1080}, true, {});
    }();
    return built;
}

const QImage& underlay()
{
    static const QImage image = [] {
        QImage out(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&out);
        scene().drawUnderlay(painter);
        return out;
    }();
    return image;
}

const QImage& page()
{
    static const QImage image = [] {
        QImage out(1440, 810, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        for (int i = 0; i < 60; ++i)
            painter.fillRect(QRect((i * 97) % 1300, (i * 53) % 760, 120, 40), QColor::fromHsv(i * 6 % 360, 120, 220));
        return out;
    }();
    return image;
}

void composed(double t)
{
    QImage frame = underlay().copy();
    scene().drawContent(page(), t, frame);
    QPainter painter(&frame);
    scene().drawOverlay(t, painter);
    benchmark::DoNotOptimize(frame.constBits());
}

void plain(double)
{
    QImage frame = underlay().copy();
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(scene().contentRect(), page());
    benchmark::DoNotOptimize(frame.constBits());
}

double secondsFor(void (*draw)(double), int frames, unsigned threads)
{
    std::atomic<int> next = 0;
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w)
        workers.emplace_back([&] {
            for (int i = next++; i < frames; i = next++)
                draw(20 + i / 30.0);
        });
    for (std::thread& worker : workers)
        worker.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void FrameOnOneCore(benchmark::State& state)
{
    constexpr int frames = 60;
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        ours += secondsFor(composed, frames, 1);
        baseline += secondsFor(plain, frames, 1);
    }
    const double count = double(frames) * double(state.iterations());
    state.counters["scene_ms_per_frame"] = 1000 * ours / count;
    state.counters["plain_ms_per_frame"] = 1000 * baseline / count;
    state.counters["scene_vs_plain"] = baseline / ours;
}

void FramesOnAllCores(benchmark::State& state)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int frames = int(cores) * 20;
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        ours += secondsFor(composed, frames, cores);
        baseline += secondsFor(plain, frames, cores);
    }
    const double count = double(frames) * double(state.iterations());
    state.counters["cores"] = cores;
    state.counters["scene_frames_per_s"] = count / ours;
    state.counters["plain_frames_per_s"] = count / baseline;
    state.counters["scene_vs_plain"] = baseline / ours;
}

const VudovaScene& sampleScene()
{
    static const VudovaScene built = [] {
        Recording take;
        take.viewport = {1440, 810};
        take.duration = 15;
        take.events = bench::samplePointer(15);
        return VudovaScene(bench::badgeScript(3, 5), VudovaSettings{}, take, {}, {1920, 1080}, false, {});
    }();
    return built;
}

void SampleOverlayOnOneCore(benchmark::State& state)
{
    constexpr int frames = 900;
    QImage base(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    {
        base.fill(Qt::transparent);
        QPainter painter(&base);
        sampleScene().drawUnderlay(painter);
    }
    QImage frame(base.size(), base.format());
    double overlay = 0;
    double copy = 0;
    for (auto _ : state)
        for (int i = 0; i < frames; ++i) {
            auto start = Clock::now();
            {
                QPainter painter(&frame);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(0, 0, base);
            }
            copy += std::chrono::duration<double>(Clock::now() - start).count();
            start = Clock::now();
            QPainter painter(&frame);
            sampleScene().drawOverlay(i / 60.0, painter);
            painter.end();
            overlay += std::chrono::duration<double>(Clock::now() - start).count();
            benchmark::DoNotOptimize(frame.constBits());
        }
    const double count = double(frames) * double(state.iterations());
    state.counters["overlay_ms_per_frame"] = 1000 * overlay / count;
    state.counters["copy_ms_per_frame"] = 1000 * copy / count;
    state.counters["overlay_vs_copy"] = overlay / copy;
}

// Wall-clock and processor seconds: a painter spreads a large drawing over Qt's own threads.
struct Timing {
    double seconds = 0;
    double processor = 0;
};

void PageScale(benchmark::State& state)
{
    constexpr int frames = 60;
    const QRectF target = sampleScene().contentRect();
    const QRegion cover = sampleScene().pageCover(0);
    // Each into frames of its own, taking turns first.
    std::vector<QImage> canvases(4, QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied));
    for (QImage& canvas : canvases)
        canvas.fill(Qt::black);
    const auto scale = [&](QImage& frame) { paint::scaleBilinear(page(), target, cover, frame); };
    const auto paint = [&](QImage& frame) {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRegion(cover);
        painter.drawImage(target, page());
    };
    Timing ours;
    Timing painted;
    const auto time = [](const auto& draw, QImage& frame, Timing& into) {
        const double processor = bench::processSeconds();
        const auto start = Clock::now();
        draw(frame);
        benchmark::DoNotOptimize(frame.constBits());
        into.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        into.processor += bench::processSeconds() - processor;
    };
    for (auto _ : state)
        for (int i = 0; i < frames; ++i) {
            QImage& mine = canvases[size_t(i % 2)];
            QImage& theirs = canvases[size_t(2 + i % 2)];
            if (i % 2) {
                time(scale, mine, ours);
                time(paint, theirs, painted);
            } else {
                time(paint, theirs, painted);
                time(scale, mine, ours);
            }
        }
    const double count = double(frames) * double(state.iterations());
    state.counters["scale_ms_per_frame"] = 1000 * ours.seconds / count;
    state.counters["painter_ms_per_frame"] = 1000 * painted.seconds / count;
    state.counters["scale_cpu_ms_per_frame"] = 1000 * ours.processor / count;
    state.counters["painter_cpu_ms_per_frame"] = 1000 * painted.processor / count;
    state.counters["painter_vs_scale_cpu"] = painted.processor / ours.processor;
}

} // namespace

// The take's page at 2880x1620 scaled into the card, through each set of row loops in turn: milliseconds a frame on
// one core, and each set's speed against the portable loops'.
void TakeScaleByRowLoops(benchmark::State& state)
{
    constexpr int frames = 20;
    static const QImage take = page().scaled(2880, 1620, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRectF target = scene().contentRect();
    const QRegion cover = scene().pageCover(0);
    const std::vector<paint::NamedBilinearRows> loops = paint::runnableBilinearRows();
    std::vector<double> seconds(loops.size());
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    for (auto _ : state)
        for (int i = 0; i < frames; ++i)
            for (size_t k = 0; k < loops.size(); ++k) {
                const auto start = Clock::now();
                paint::scaleBilinear(take, target, cover, canvas, loops[k].rows);
                benchmark::DoNotOptimize(canvas.constBits());
                seconds[k] += std::chrono::duration<double>(Clock::now() - start).count();
            }
    const double count = double(frames) * double(state.iterations());
    for (size_t k = 0; k < loops.size(); ++k) {
        state.counters[std::string(loops[k].name) + "_ms_per_frame"] = 1000 * seconds[k] / count;
        state.counters["portable_vs_" + std::string(loops[k].name)] = seconds[0] / seconds[k];
    }
}

BENCHMARK(TakeScaleByRowLoops)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(PageScale)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(SampleOverlayOnOneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(FrameOnOneCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(FramesOnAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    underlay();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
