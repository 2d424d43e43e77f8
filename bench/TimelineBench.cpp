// The timeline pane with 200 narrated scenes on the sample's recording (their thumbnails, filmstrips and voice
// waveforms), drawn off screen at the editor window's width: the cost of one frame while the canvas scrolls at zoom
// 4 and while the zoom changes, and of one refresh after an edit, each against drawing an empty widget of the same
// size in the same run (the toolkit's own cost of a frame). The goal is under 8 ms a frame.

#include "SampleRecording.h"
#include "StillModel.h"
#include "panels/timeline/TimelinePane.h"
#include "panels/timeline/VoiceLine.h"
#include "shell/kit/Appearance.h"
#include "shell/kit/RefreshHub.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace kestrava;
using Wall = std::chrono::steady_clock;

constexpr int scenes = 200;
constexpr int frames = 120;

// Milliseconds per run of `frame`, over `frames` runs.
double perFrame(const std::function<void(int)>& frame)
{
    const auto start = Wall::now();
    for (int i = 0; i < frames; ++i)
        frame(i);
    return std::chrono::duration<double, std::milli>(Wall::now() - start).count() / frames;
}

void report(const char* what, double ours, double empty)
{
    std::printf("%-34s %7.3f ms a frame, empty widget %7.3f ms, ratio %6.2f\n", what, ours, empty, ours / empty);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The kit's style, palette and font, as the editor window draws with.
    applyAppearance(Appearance::light);
    VudovaModel model(SpeechClient{}, MusicClient{}, bench::stillCollaborators());
    while (model.script().steps.size() < scenes)
        model.addStep();
    for (const DemoStep& step : std::vector<DemoStep>(model.script().steps))
        model.setNarration(step.id, QStringLiteral("A line for this scene of the demo."));
    try {
        bench::useSampleRecording(model);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    RefreshHub hub;
    hub.follow(model);
    TimelinePane pane(model, hub);
    pane.resize(1416, 252);
    pane.show();
    QCoreApplication::processEvents();
    // The waveforms are read off the main thread.
    QElapsedTimer waited;
    waited.start();
    const auto waveformsRead = [&pane] {
        const QList<SpokenLine*> lines = pane.findChildren<SpokenLine*>();
        return !lines.empty()
            && std::all_of(lines.begin(), lines.end(), [](const SpokenLine* line) { return !line->samples().empty(); });
    };
    while (!waveformsRead() && waited.elapsed() < 60'000) {
        QThread::msleep(5);
        QCoreApplication::processEvents();
    }
    std::printf("%zu scenes on the sample's recording: %zu thumbnails, %zu filmstrips, %lld waveforms\n",
        model.script().steps.size(), model.thumbnails().size(), model.strips().size(),
        static_cast<long long>(pane.findChildren<SpokenLine*>().size()));
    QWidget empty;
    empty.resize(pane.size());
    empty.show();
    QImage target(pane.size() * pane.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&target](QWidget& widget) {
        QPainter painter(&target);
        widget.render(&painter);
    };
    const double emptyFrame = perFrame([&](int) { draw(empty); });

    model.setTimelineZoom(4);
    QCoreApplication::processEvents();
    QScrollBar& bar = *pane.scroller().horizontalScrollBar();
    const double scrolling = perFrame([&](int i) {
        bar.setValue(bar.maximum() * i / frames);
        draw(pane);
    });
    report("scrolling at zoom 4", scrolling, emptyFrame);

    const double zooming = perFrame([&](int i) {
        model.setTimelineZoom(1 + 3.0 * i / frames);
        hub.flush();
        draw(pane);
    });
    report("zooming from 1 to 4", zooming, emptyFrame);

    const QUuid first = model.script().steps.front().id;
    const double editing = perFrame([&](int i) {
        model.update(first, true, [i](DemoStep& step) { step.duration = 2 + (i % 2) * 0.5; });
        hub.flush();
        draw(pane);
    });
    report("one edit, refreshed and drawn", editing, emptyFrame);
    return 0;
}
