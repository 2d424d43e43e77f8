/*
 * Records the script into a new take and opens it for review. beginRecording clears the old take
 * and starts recordingRun as a task, which runs liveProgress beside the engine on one shared
 * clock. The run then stores the take or hands over to runFailed, and an automatic run goes on to
 * directing and a first cut. Stopping only cancels the task; the run itself tidies up once it sees
 * its token.
 */
#include "editor/VudovaModel.h"

#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "platform/accessibility/ReduceMotion.h"

#include <algorithm>

namespace kestrava {

void VudovaModel::beginRecording(bool automatic, std::optional<VisualDirector> director)
{
    const Batch batch(*this);
    if (scriptLocked() || addressChanged() || document_.script.steps.empty())
        return;
    // The snapshot has to come before discardRecording below, and becomes the undo state once the
    // new take succeeds. An automatic run leaves the present snapshot as it is.
    if (!automatic)
        setBeforeCapture(document_.recording ? std::optional(captureRevision()) : std::nullopt);
    setNeedsPageLoad(false);
    setEditingStepID(std::nullopt);
    pause();
    editBeforeEffects([](EffectBackups& backups) { backups.clear(); });
    setEffectNotice(std::nullopt);
    discardRecording();
    setPlayhead(0);
    StepStatuses queued;
    for (const DemoStep& step : document_.script.steps)
        queued[step.id] = StepStatus::queued();
    setStepStatus(std::move(queued));
    setRunState(RunState::running());
    auto clock = std::make_shared<RecordingClock>(this->clock());
    run_.runTask.start([this, automatic, director = std::move(director), clock](std::stop_token token) {
        return recordingRun(automatic, director, clock, token);
    });
}

void VudovaModel::stopAgent()
{
    const Batch batch(*this);
    run_.runTask.cancel();
}

QCoro::Task<void> VudovaModel::liveProgress(std::shared_ptr<const RecordingClock> clock, std::stop_token token)
{
    Steps steps(*this);
    while (!token.stop_requested()) {
        // The playhead waits at the script's end if recording overruns: at 12.4 s on the clock, a
        // 12 s script shows 12.
        setPlayhead(std::min(clock->now(), std::max(document_.script.totalDuration(), 0.1)));
        if (engine().events() != page_.liveEvents)
            setLiveEvents(engine().events());
        aim(engine().focus());
        try {
            co_await steps(this->clock().sleep(0.016, token));
        } catch (const Cancelled&) {
            // A stopped sleep ends the loop at its next check.
        }
    }
}

QCoro::Task<void> VudovaModel::recordingRun(
    bool automatic, std::optional<VisualDirector> director, std::shared_ptr<RecordingClock> clock, std::stop_token token)
{
    Steps steps(*this);
    // Progress has its own stop source because it must also end when the recording succeeds, not
    // just when the run is stopped.
    std::stop_source live;
    QCoro::Task<void> progress = liveProgress(clock, live.get_token());
    const DemoScript script = document_.script;
    // The pointer turns null when the model is destroyed, so a late status report does nothing.
    StepStatusHandler onStatus = [model = QPointer(this)](const QUuid& id, const StepStatus& status) {
        if (model)
            model->editStepStatus([&](StepStatuses& statuses) { statuses[id] = status; });
    };

    std::optional<RecordingRun::Take> take;
    std::exception_ptr error;
    try {
        take = co_await steps(engine().record(script, *clock, automatic, std::move(onStatus), token));
    } catch (...) {
        // A handler cannot contain co_await, so the exception is kept until the progress loop has
        // ended.
        error = std::current_exception();
    }
    // The loop must be over before either outcome is applied, or a late tick could move the
    // playhead away from 0 again.
    live.request_stop();
    co_await steps(progress);
    // A stop that arrives after the engine has finished still gives up the take.
    if (error || token.stop_requested()) {
        runFailed(error, token.stop_requested());
        co_return;
    }

    if (undo_.beforeCapture)
        remember(automatic ? QStringLiteral("Create Video") : QStringLiteral("Record Again"), std::nullopt,
            undo_.beforeCapture);
    setBeforeCapture(std::nullopt);
    setRecording(take->recording);
    aim(take->focus);
    if (playback_.mode != Mode::review)
        setMode(Mode::review);
    setRunState(RunState::idle());
    seek(0);
    // The review player, the scene pictures and the film strips of the new take.
    setUpPlayback(take->recording, true);

    if (automatic)
        co_await steps(finishAutomaticRun(std::move(director), token));
}

QCoro::Task<void> VudovaModel::finishAutomaticRun(std::optional<VisualDirector> director, std::stop_token token)
{
    Steps steps(*this);
    if (director) {
        co_await steps(finishShots(std::move(*director), false, token));
        if (ai_.directorIssue)
            setVideoNotice(ai_.videoNotice ? *ai_.videoNotice + u' ' + *ai_.directorIssue : *ai_.directorIssue);
    }
    if (token.stop_requested())
        co_return;
    renderFirstCut();
    if (!token.stop_requested() && !AppInfo::isolatedSession() && !reduceMotion())
        play();
}

void VudovaModel::runFailed(const std::exception_ptr& error, bool cancelled)
{
    setStepStatus({});
    setLiveEvents({});
    setPlayhead(0);
    setRunState(RunState::idle());
    rollbackCapture();
    // A stop leaves the run idle without a message; the failed state is for real errors.
    if (cancelled || !error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
    } catch (const std::exception& failure) {
        setRunState(RunState::failed(QString::fromUtf8(failure.what())));
    }
}

} // namespace kestrava
