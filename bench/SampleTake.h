#pragma once

#include "base/Json.h"
#include "capture/AutomationEngine.h"
#include "capture/RecordingRun.h"
#include "model/DemoScript.h"
#include "model/Recording.h"
#include "model/SampleProject.h"
#include "platform/web/WebWindow.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>

#include <map>
#include <optional>
#include <stdexcept>

namespace kestrava::bench {

// The sample project's take as `kestrava --export` records it: the page at 2 pixels per point, at the rate the
// recorder reaches, with the pointer and the focus of each step (which place the zoom regions).
struct SampleTake {
    DemoScript script;
    Recording recording;
    std::map<QUuid, QPointF> focus;

    // Records the sample now (AutomationEngine::prepareProcess() must have run before the application was made).
    static SampleTake record()
    {
        SampleTake take{SampleProject::script(), {}, {}};
        const QSizeF viewport = RecordingRun::viewport(take.script.aspectRatio);
        AutomationEngine engine;
        engine.webView().setPixelScale(RecordingRun::pixelsPerPoint(take.script.aspectRatio));
        const WebWindow window(engine.webView(), viewport.toSize());
        RecordingClock clock;
        RecordingRun::Take recorded
            = QCoro::waitFor(RecordingRun::record(engine, take.script, clock, false, {}, std::stop_token{}));
        take.recording = std::move(recorded.recording);
        take.focus = std::move(recorded.focus);
        return take;
    }

    // The take kept in `folder` ("take.json" and "raw.mp4"), or none when it holds none.
    static std::optional<SampleTake> load(const QString& folder)
    {
        QFile file(folder + QStringLiteral("/take.json"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const Json json = Json::parse(file.readAll().toStdString());
        const JsonReader in(json);
        SampleTake take{in.get<DemoScript>("script"), {}, in.get<std::map<QUuid, QPointF>>("focus")};
        take.recording.rawURL = QUrl::fromLocalFile(folder + QStringLiteral("/raw.mp4"));
        take.recording.duration = in.get<double>("duration");
        take.recording.viewport = in.get<QSizeF>("viewport");
        take.recording.events = in.get<std::vector<InteractionEvent>>("events");
        return take;
    }

    // Keeps the take in `folder`, so that other builds export the very same pictures.
    void save(const QString& folder) const
    {
        QDir().mkpath(folder);
        const QString movie = folder + QStringLiteral("/raw.mp4");
        QFile::remove(movie);
        if (!QFile::copy(recording.rawURL.toLocalFile(), movie))
            throw std::runtime_error("cannot keep the recorded movie");
        Json json = Json::object();
        putJson(json, "script", script);
        putJson(json, "focus", focus);
        putJson(json, "duration", recording.duration);
        putJson(json, "viewport", recording.viewport);
        putJson(json, "events", recording.events);
        QFile file(folder + QStringLiteral("/take.json"));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(json.dump())) < 0)
            throw std::runtime_error("cannot keep the take");
    }

    // The sample film's length in seconds.
    static double filmSeconds()
    {
        double seconds = 0;
        for (const DemoStep& step : SampleProject::script().steps)
            seconds += step.duration;
        return seconds;
    }

    std::vector<ZoomRegion> zoomRegions() const { return SampleProject::zoomRegions(script, focus); }
};

} // namespace kestrava::bench
