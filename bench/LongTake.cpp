#include "LongTake.h"

#include "RecordedPage.h"
#include "SamplePointer.h"
#include "capture/FrameRecorder.h"
#include "capture/RecordingRun.h"
#include "model/SampleProject.h"
#include "platform/media/MediaInfo.h"
#include "platform/media/VideoWriter.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <exception>

namespace kestrava::bench {

namespace {

bool holds(const QString& movie, double seconds)
{
    if (!QFile::exists(movie))
        return false;
    try {
        const MediaInfo info = probeMedia(movie);
        return info.video && info.video->size == LongTake::pixelSize() && std::abs(info.duration - seconds) < 0.05;
    } catch (const std::exception&) {
        return false;
    }
}

// Encoded fast, as the recorder encodes, at a fifth of its bit rate so that ten minutes stay small on disk.
void write(const QString& movie, double seconds)
{
    constexpr int ticks = FrameRecorder::timeScale / FrameRecorder::picturesPerSecond;
    VideoEncoderSettings settings;
    settings.width = LongTake::pixelSize().width();
    settings.height = LongTake::pixelSize().height();
    settings.frameRate = FrameRecorder::timeScale;
    settings.averageBitRate = FrameRecorder::bitRate / 5;
    settings.maxKeyFrameInterval = 60;
    settings.live = true;
    VideoWriter writer(movie, settings);
    const int pictures = static_cast<int>(std::lround(seconds * FrameRecorder::picturesPerSecond));
    for (int i = 0; i < pictures; ++i)
        writer.append(recordedPage(i, RecordingRun::pixelsPerPoint(AspectRatio::landscape)), i * ticks);
    writer.finish(static_cast<int64_t>(pictures) * ticks);
}

} // namespace

QSize LongTake::pixelSize()
{
    const QSizeF points = RecordingRun::viewport(AspectRatio::landscape);
    return (points * RecordingRun::pixelsPerPoint(AspectRatio::landscape)).toSize();
}

int LongTake::picturesPerSecond()
{
    return FrameRecorder::picturesPerSecond;
}

SampleTake LongTake::kept(const QString& movie, int rounds, bool& made)
{
    const double seconds = rounds * roundSeconds;
    made = !holds(movie, seconds);
    if (made)
        write(movie, seconds);
    const DemoScript sample = SampleProject::script();
    SampleTake take;
    take.script.url = sample.url;
    take.script.aspectRatio = sample.aspectRatio;
    take.script.backdropPreset = sample.backdropPreset;
    for (int round = 1; round <= rounds; ++round)
        for (DemoStep& step : SampleProject::script().steps) {
            if (step.caption)
                step.caption = QStringLiteral("%1 · %2").arg(*step.caption).arg(round);
            take.script.steps.push_back(std::move(step));
        }
    take.recording.rawURL = QUrl::fromLocalFile(movie);
    take.recording.duration = seconds;
    take.recording.viewport = RecordingRun::viewport(AspectRatio::landscape);
    take.recording.events = samplePointer(seconds);
    // Each step's zoom goes where the pointer is as the step starts.
    const std::vector<double> starts = take.script.startTimes();
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t at = std::min(take.recording.events.size() - 1, static_cast<size_t>(starts[i] * 60));
        const QPointF point = take.recording.events[at].cursorPoint;
        take.focus[take.script.steps[i].id]
            = {point.x() / take.recording.viewport.width(), point.y() / take.recording.viewport.height()};
    }
    return take;
}

} // namespace kestrava::bench
