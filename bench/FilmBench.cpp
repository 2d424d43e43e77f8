// Camera-template film frames at 1920x1080: milliseconds per frame on the GPU path (upload of the live
// frame, one compute pass, readback), on the CPU kernel's portable, AVX2 and AVX-512 loops on one core and on all
// cores, and on the path an export takes on this machine; each from a live frame of 1440x810 and of 2880x1620, the size
// of the page recorded at 2 pixels per point, through the stack template, whose panels turn and stand back, and the
// impact template, whose page faces the camera nearly square.
// '--frames-to DIR' only writes the frames the CPU cases draw, on the fastest loops, to DIR, and '--frames-against DIR'
// counts the pixels of this build's frames that differ from those, and by more than one level (to compare builds).

#include "render/FilmFrame.h"
#include "render/FilmGPU.h"
#include "render/FilmKernel.h"
#include "render/FilmRenderer.h"
#include "render/FilmTimeline.h"
#include "render/VudovaScene.h"

#include <QGuiApplication>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace kestrava;

// The live frame's sizes: a synthetic take's and the sample's real one.
const QSize takeSizes[] = {{1440, 810}, {2880, 1620}};
const FilmTemplate templates[] = {FilmTemplate::stack, FilmTemplate::impact};
const char* const templateNames[] = {"stack", "impact"};

struct Fixture {
    DemoScript script;
    VudovaScene scene;
    std::optional<FilmTimeline> film;
    QImage live;
    QImage stage{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    QImage chrome{1920, 1080, QImage::Format_ARGB32_Premultiplied};

    static DemoScript makeScript()
    {
        DemoScript script;
        script.url = QUrl(QStringLiteral("https://shop.example.com/"));
        for (int i = 0; i < 4; ++i) {
            DemoStep step;
            step.duration = 3;
            script.steps.push_back(step);
        }
        return script;
    }

    static Recording recording()
    {
        Recording take;
        take.viewport = {1440, 810};
        return take;
    }

    Fixture(QSize take, FilmTemplate kind)
        : script(makeScript())
        , scene(script, VudovaSettings{}, recording(), {}, {1920, 1080}, false, {})
        , live(take, QImage::Format_ARGB32_Premultiplied)
    {
        film = FilmTimeline::make(FilmStyle::madeFor(kind), script, {}, true, {});
        live.fill(QColor(245, 246, 250));
        // The same page at either size.
        QPainter painter(&live);
        painter.scale(take.width() / 1440.0, take.height() / 810.0);
        for (int y = 20; y < 810; y += 18)
            painter.fillRect(QRectF(40, y, 600 + (y * 37) % 700, 8), QColor(40, 44, 60));
        painter.end();
        stage.fill(QColor(20, 24, 40));
        chrome.fill(Qt::transparent);
    }
};

const Fixture& fixture(std::int64_t take, std::int64_t kind = 0)
{
    static const Fixture fixtures[2][2]{{{takeSizes[0], templates[0]}, {takeSizes[1], templates[0]}},
        {{takeSizes[0], templates[1]}, {takeSizes[1], templates[1]}}};
    return fixtures[kind != 0][take != 0];
}

// Frames from across the whole film, its openings, layers and lifts alike.
double nextTime(const Fixture& f, double t)
{
    return std::fmod(t + 0.77, f.film->total());
}

void labelTake(benchmark::State& state, const Fixture& f, const std::string& label, std::int64_t kind = 0)
{
    state.SetLabel(label + ", live " + std::to_string(f.live.width()) + "x" + std::to_string(f.live.height()) + ", "
        + templateNames[kind != 0]);
}

// The compute path itself, whatever the device is.
void FilmFrameOnGpu(benchmark::State& state)
{
    const Fixture& f = fixture(state.range(0));
    const FilmGPU* gpu = nullptr;
    try {
        gpu = &FilmGPU::shared().get();
    } catch (const std::exception&) {
        state.SkipWithError("no GPU device");
        return;
    }
    const GpuTexture stage = gpu->upload(f.stage);
    const GpuTexture chrome = gpu->upload(f.chrome);
    QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        const std::vector<float> block = FilmFrame(f.scene, *f.film, t).uniforms(f.scene, *f.film);
        const GpuTexture live = gpu->upload(f.live);
        const std::vector<GpuTexture> inputs{live, live, live, live, stage, chrome};
        gpu->device().run(gpu->kernel(), block, inputs, target);
        t = nextTime(f, t);
    }
    labelTake(state, f, gpu->device().renderer());
}

// What an export draws with: the compute path on a GPU, the CPU kernel on all cores on a software rasterizer.
void FilmFrameAsExported(benchmark::State& state)
{
    const Fixture& f = fixture(state.range(0));
    const FilmRenderer renderer(f.scene, {});
    QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        renderer.render(f.live, f.scene, f.film, t, target);
        t = nextTime(f, t);
    }
    labelTake(state, f, renderer.onGpu() ? "compute path" : "CPU kernel");
}

void FilmFrameOnCpu(benchmark::State& state)
{
    const Fixture& f = fixture(state.range(2), state.range(3));
    const bool allCores = state.range(0) != 0;
    const auto loops = FilmKernelLoops(state.range(1));
    if (loops > fastestFilmKernelLoops()) {
        state.SkipWithError("the processor does not run these loops");
        return;
    }
    const FilmKernelInputs inputs{&f.live, &f.live, &f.live, &f.live, &f.stage, &f.chrome};
    QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<int> bands;
    for (int row = 0; row < 1080; row += 16)
        bands.push_back(row);
    double t = 0;
    for (auto _ : state) {
        const std::vector<float> block = FilmFrame(f.scene, *f.film, t).uniforms(f.scene, *f.film);
        if (allCores)
            QtConcurrent::blockingMap(
                bands, [&](int row) { filmCameraOnCpu(block, inputs, target, row, row + 16, loops); });
        else
            filmCameraOnCpu(block, inputs, target, 0, 1080, loops);
        t = nextTime(f, t);
    }
    state.counters["cores"] = allCores ? QThreadPool::globalInstance()->maxThreadCount() : 1;
    const char* const names[] = {"portable loops", "AVX2 loops", "AVX-512 loops"};
    labelTake(state, f, names[int(loops)], state.range(3));
}

// The frames the CPU cases draw, on the fastest loops, each with its file name.
std::vector<std::pair<QString, QImage>> benchFrames()
{
    std::vector<std::pair<QString, QImage>> frames;
    for (const std::int64_t kind : {0, 1})
        for (const std::int64_t take : {0, 1}) {
            const Fixture& f = fixture(take, kind);
            const FilmKernelInputs inputs{&f.live, &f.live, &f.live, &f.live, &f.stage, &f.chrome};
            double t = 0;
            for (int i = 0; i < 16; ++i, t = nextTime(f, t)) {
                QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
                filmCameraOnCpu(FilmFrame(f.scene, *f.film, t).uniforms(f.scene, *f.film), inputs, target, 0, 1080);
                frames.emplace_back(QStringLiteral("%1-take%2-frame%3.png").arg(templateNames[kind]).arg(take).arg(i),
                    std::move(target));
            }
        }
    return frames;
}

int writeFrames(const QString& folder)
{
    for (const auto& [name, frame] : benchFrames())
        if (!frame.save(folder + QLatin1Char('/') + name))
            return 1;
    return 0;
}

int compareFrames(const QString& folder)
{
    std::int64_t pixels = 0, changed = 0, moved = 0;
    int most = 0;
    for (const auto& [name, frame] : benchFrames()) {
        const QImage earlier
            = QImage(folder + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (earlier.size() != frame.size())
            return 1;
        for (int y = 0; y < frame.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(earlier.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                const int off = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                    std::abs(qBlue(a[x]) - qBlue(b[x]))});
                changed += off > 0;
                moved += off > 1;
                most = std::max(most, off);
            }
        }
        pixels += std::int64_t(frame.width()) * frame.height();
    }
    std::printf("of %lld pixels, %lld differ, %lld by more than one level (at most %d levels)\n",
        static_cast<long long>(pixels), static_cast<long long>(changed), static_cast<long long>(moved), most);
    return 0;
}

} // namespace

// The GPU and exported cases' argument picks the live frame's size: 0 for 1440x810, 1 for 2880x1620 (through the stack
// template). The CPU cases' pick one core or all, the loops in the order FilmKernelLoops lists them, the live frame's
// size and the template: 0 for stack, 1 for impact.
BENCHMARK(FilmFrameOnGpu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(FilmFrameOnCpu)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(16);
BENCHMARK(FilmFrameAsExported)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--frames-to")); at > 0 && at + 1 < arguments.size())
        return writeFrames(arguments[at + 1]);
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--frames-against")); at > 0 && at + 1 < arguments.size())
        return compareFrames(arguments[at + 1]);
    fixture(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
