#pragma once

#include "base/Clock.h"
#include "capture/PageDriver.h"
#include "capture/RecordingClock.h"
#include "capture/StepStatus.h"
#include "model/DemoScript.h"
#include "model/InteractionEvent.h"

#include <QCoro/QCoroTask>
#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <functional>
#include <map>
#include <stop_token>
#include <vector>

namespace kestrava {

// The pointer log and the camera's focus points (fractions of the viewport) of a run.
struct RunResult {
    std::vector<InteractionEvent> events;
    std::map<QUuid, QPointF> focus;
};

using StepStatusHandler = std::function<void(const QUuid& step, const StepStatus& status)>;

// Plays a step script on a page in real time: every step starts at its start time on the
// recording clock and lasts its duration; a failed step is reported and plays out its time.
// Main thread only.
class ScriptRunner {
public:
    // `wall` gives the waits that are not on the recording clock and the time it is read from;
    // `live` is updated while the run goes, for observers, and holds its result at the end.
    ScriptRunner(PageDriver& page, Clock& wall, RunResult& live)
        : page_(page)
        , wall_(wall)
        , live_(live)
    {
    }

    // Throws only Cancelled.
    QCoro::Task<RunResult> run(DemoScript script, QSizeF viewport, RecordingClock& clock, bool usingLoadedPage,
        StepStatusHandler onStatus, std::stop_token token);

private:
    struct Step;

    QCoro::Task<void> perform(const Step& step, std::stop_token token);
    QCoro::Task<void> sleepUntil(double time, std::stop_token token);
    QCoro::Task<void> moveCursor(QRectF rect, double arrival, std::stop_token token);
    QCoro::Task<void> click(QRectF rect, std::stop_token token);
    QCoro::Task<void> type(const Step& step, const QString& target, const QString& text, std::stop_token token);
    QPointF normalised(QPointF point) const;

    PageDriver& page_;
    Clock& wall_;
    RunResult& live_;
    RecordingClock* clock_ = nullptr;
    QSizeF viewport_;
    bool usingLoadedPage_ = false;
    QUrl url_;
    QPointF pointer_;
};

} // namespace kestrava
