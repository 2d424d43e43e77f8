// Snapshot rate of the web view showing the sample page at 1440x810 CSS pixels, next to the rate at which
// the page itself paints (requestAnimationFrame callbacks) in the same run, at 1x and 2x pixel scale. The
// platform comes from the environment, so run it two ways:
//   QT_QPA_PLATFORM=offscreen web_snapshot_bench
//   xvfb-run -a env QT_QPA_PLATFORM=xcb web_snapshot_bench

#include "capture/BuiltInPages.h"
#include "platform/web/WebProcess.h"
#include "platform/web/WebView.h"
#include "platform/web/WebWindow.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

using namespace kestrava;

// Keeps the page repainting: a pulsing block and a frame counter.
const char* const animate = R"(const block = document.createElement('div');
block.style.cssText = 'position:fixed;left:40px;top:40px;width:120px;height:120px;background:#315ee9;';
document.body.appendChild(block);
block.animate([{ transform: 'rotate(0deg)' }, { transform: 'rotate(360deg)' }], { duration: 1000, iterations: Infinity });
window.paints = 0;
const tick = () => { window.paints++; requestAnimationFrame(tick); };
requestAnimationFrame(tick);
return true;)";

void SnapshotsOfTheSamplePage(benchmark::State& state)
{
    WebViewSetup setup;
    setup.schemes.emplace_back(BuiltInPages::scheme, &BuiltInPages::answer);
    WebView view(std::move(setup));
    view.setPixelScale(static_cast<double>(state.range(0)));
    WebWindow window(view, QSize(1440, 810));
    bool loaded = false;
    QObject::connect(&view, &WebView::navigated,
        [&](const WebNavigation& n) { loaded = loaded || n.kind == WebNavigation::Kind::finished; });
    view.load(BuiltInPages::sampleURL());
    if (!QTest::qWaitFor([&] { return loaded; }, 15000)) {
        state.SkipWithError("The sample page did not load.");
        return;
    }
    QCoro::waitFor(view.call(WebWorld::page, QString::fromUtf8(animate), Json::object(), {}));
    QTest::qWait(500);

    const auto paints = [&view] {
        return QCoro::waitFor(view.call(WebWorld::page, QStringLiteral("return window.paints;"), Json::object(), {}))
            .get<double>();
    };
    QSize pixels;
    const double paintsBefore = paints();
    QElapsedTimer elapsed;
    elapsed.start();
    for (auto _ : state) {
        const QImage frame = QCoro::waitFor(view.snapshot(0, {}));
        pixels = frame.size();
        benchmark::DoNotOptimize(frame.constBits());
    }
    const double seconds = elapsed.nsecsElapsed() / 1e9;
    const double painted = paints() - paintsBefore;
    state.counters["snapshots_per_s"] = state.iterations() / seconds;
    state.counters["page_paints_per_s"] = painted / seconds;
    state.counters["pixel_width"] = pixels.width();
    state.SetLabel(QGuiApplication::platformName().toStdString() + " at " + std::to_string(state.range(0)) + "x");
}

} // namespace

BENCHMARK(SnapshotsOfTheSamplePage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWebProcess({BuiltInPages::scheme});
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
