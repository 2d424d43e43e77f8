/*
 * Edits the script from a written instruction by way of an AI provider. reviseVideo copies the
 * steps and starts revising, which asks for an edit, parses the reply and applies it only if the
 * steps are still the ones that were sent. applyRevision changes script, clips, regions and
 * settings under one undo state and returns the changed indices. Lines with new narration may then
 * be voiced and the timing fitted to them.
 */
#include "editor/VudovaModel.h"

#include "ai/ScenarioPlanner.h"
#include "ai/ScriptRevision.h"
#include "base/Cancelled.h"
#include "base/Text.h"
#include "model/MovingRegions.h"
#include "model/PlannerError.h"
#include "speech/VoiceTiming.h"

#include <algorithm>
#include <set>

namespace kestrava {

namespace {

// The answer came for a script that has changed since the request.
class ScriptMoved : public Cancelled {};

const QString scriptMoved = QStringLiteral("The script changed while the AI was editing it, so nothing was applied.");

std::vector<double> durations(const DemoScript& script)
{
    std::vector<double> lengths;
    lengths.reserve(script.steps.size());
    for (const DemoStep& step : script.steps)
        lengths.push_back(step.duration);
    return lengths;
}

} // namespace

void VudovaModel::reviseVideo()
{
    const Batch batch(*this);
    const QString instruction = text::trimmed(ai_.revisionPrompt);
    if (instruction.isEmpty() || scriptLocked() || document_.script.steps.empty())
        return;
    const std::optional<PlannerConfig> writer = aiWriter();
    if (!writer)
        return;
    const PlannerConfig& config = *writer;
    pause();
    setRevisionNotice(std::nullopt);
    setRevisionActive(true);
    setPlanState(PlanState::planning());
    ai_.revisionTask.start([this, captured = document_.script.steps, selected = panels_.selectedStepID, instruction,
                               config](std::stop_token token) -> QCoro::Task<void> {
        Steps steps(*this);
        co_await steps(revising(captured, selected, instruction, config, token));
    });
}

// The arguments are taken by value so that the coroutine keeps its own copies while it is
// suspended.
QCoro::Task<void> VudovaModel::revising(std::vector<DemoStep> captured, std::optional<QUuid> selected,
    QString instruction, PlannerConfig config, std::stop_token token)
{
    Steps steps(*this);
    try {
        const QString context = ScriptRevision::context(
            captured, selected, currentVoice(), document_.regions, document_.settings.autoZoomScale);
        const QString reply
            = co_await steps(ScenarioPlanner::ask(instruction, context, QStringLiteral("revise"), config, token));
        // A reply that arrives after a stop must not be applied.
        throwIfCancelled(token);
        const ScriptRevision revision = ScriptRevision::parse(reply);
        // The reply refers to steps by number, so after an edit made meanwhile those numbers could
        // point at other scenes.
        if (document_.script.steps != captured)
            throw ScriptMoved{};
        const std::vector<int> changed = applyRevision(revision);

        std::set<QUuid> renarrated;
        for (const int index : changed) {
            const auto at = std::size_t(index);
            if (captured[at].narration != document_.script.steps[at].narration)
                renarrated.insert(document_.script.steps[at].id);
        }
        const std::optional<QString> key = speech_.key ? speech_.key() : std::nullopt;
        if (!renarrated.empty() && !usingMic() && voice_.autoVoice && !voice_.voiceID.isEmpty()
            && !voice_.voiceModel.isEmpty() && key && !key->isEmpty()) {
            const bool timed = std::any_of(
                revision.steps.begin(), revision.steps.end(), [](const auto& line) { return line.duration.has_value(); });
            const bool everyLine = std::all_of(document_.script.steps.begin(), document_.script.steps.end(),
                [&](const DemoStep& step) { return !step.narration || renarrated.contains(step.id); });
            // Stays empty only if the reply set no durations and each narrated line changed. If 2
            // of 3 narrated lines changed, the set holds those two.
            std::optional<std::set<QUuid>> only;
            if (timed || !everyLine)
                only = renarrated;
            generateVoice(std::nullopt, true, only, false);
            co_await steps(voice_.voiceTask.finished());
            // The voicing may have been stopped; what it made is fitted all the same.
            const DemoScript fitted = VoiceTiming::fit(document_.script, currentVoice());
            // The script is cut again only if fitting altered it, and recut needs the script from
            // before.
            if (fitted != document_.script) {
                const DemoScript previous = document_.script;
                setScript(fitted);
                recut(previous, selected, {});
            }
        }
        setRevisionPrompt(QString());
        setRevisionNotice(changed.size() == 1 ? QStringLiteral("Updated one scene")
                                              : QStringLiteral("Updated %1 scenes").arg(changed.size()));
        setPlanState(PlanState::idle());
    } catch (const ScriptMoved&) {
        // This handler has to stand before the one for Cancelled, its base class, which would
        // otherwise catch the exception and lose the message.
        setPlanState(token.stop_requested() ? PlanState::idle() : PlanState::failed(scriptMoved));
    } catch (const Cancelled&) {
        setPlanState(PlanState::idle());
    } catch (const std::exception& error) {
        setPlanState(token.stop_requested() ? PlanState::idle() : PlanState::failed(QString::fromUtf8(error.what())));
    }
    // Reached after success and after each handled failure, since no handler returns.
    setRevisionActive(false);
}

std::vector<int> VudovaModel::applyRevision(const ScriptRevision& revision)
{
    const Batch batch(*this);
    const DemoScript old = document_.script;
    DemoScript revised = old;
    revised.steps = revision.applying(old.steps);
    // With equal durations the regions keep their places and no recut is needed. Lengths of 3 and
    // 4 turning into 3 and 4.5 call for both.
    const bool sameTiming = durations(old) == durations(revised);
    const ZoomRegions moved = sameTiming ? document_.regions : movingRegions(revised, document_.regions, old, {});
    const ZoomRegions reframed = revision.reframing(moved, revised);
    // Thrown before anything is written, so an edit without effect leaves no undo state.
    if (revised == old && document_.regions == reframed)
        throw PlannerError::invalidPlan(QStringLiteral("This edit is already in place."));

    std::set<std::size_t> zoomed;
    bool zoomsIn = false;
    for (const ScriptRevision::Line& line : revision.steps) {
        if (!line.zoom)
            continue;
        zoomed.insert(std::size_t(line.index - 1));
        zoomsIn = zoomsIn || *line.zoom > 1.0;
    }
    std::vector<int> changed;
    // A zoom line marks its step as changed even if the step compares equal, because the zoom goes
    // into the regions. The indices come out in ascending order.
    for (std::size_t i = 0; i < old.steps.size(); ++i)
        if (!(old.steps[i] == revised.steps[i]) || zoomed.contains(i))
            changed.push_back(int(i));

    remember(QStringLiteral("Edit with AI"));
    setBeforeEffects({});
    setScript(revised);
    for (const int index : changed) {
        const auto at = std::size_t(index);
        if (old.steps[at].narration != revised.steps[at].narration) {
            // The old clip speaks the old words, so it goes, along with the link to it.
            unlinkPredecessor(revised.steps[at].id);
            editVoice([&](VoiceClips& clips) { clips.erase(revised.steps[at].id); });
        }
    }
    if (!sameTiming)
        recut(old, panels_.selectedStepID, {});
    // This must follow recut, which sets regions of its own and would overwrite the reframed ones.
    setRegions(reframed);
    // A zoom above 1.0 switches zooming on; a zoom of exactly 1.0 leaves the setting alone.
    if (zoomsIn)
        editSettings([](VudovaSettings& settings) { settings.zoomEnabled = true; });
    if (!changed.empty()) {
        const auto first = std::size_t(changed.front());
        const DemoScript& now = document_.script;
        // Lands a little way into the first changed scene, at 46 % of its length but no more than
        // 0.95 s. For a scene starting at 10 s, a length of 2 s gives 10.92 and one of 4 s gives
        // 10.95.
        const double target = now.startTimes()[first] + std::min(now.steps[first].duration * 0.46, 0.95);
        if (playback_.isPlaying)
            pause();
        seek(target);
    }
    return changed;
}

void VudovaModel::stopRevision()
{
    const Batch batch(*this);
    ai_.revisionTask.cancel();
    // revising may be waiting for the voice task, so cancelling the revision alone would leave the
    // voicing running.
    voice_.voiceTask.cancel();
    music_.musicTask.cancel();
}

} // namespace kestrava
