#include "editor/VudovaModel.h"

#include "base/Cancelled.h"
#include "base/Text.h"
#include "capture/MicPacing.h"

#include <numeric>

namespace kestrava {

namespace {

// A silence above this is long enough to offer tightening.
constexpr double longPause = 0.39;
// Steps this short never count for a silence after their line.
constexpr double shortStep = 0.65;

double totalLength(const DemoScript& script)
{
    return std::accumulate(script.steps.begin(), script.steps.end(), 0.0,
        [](double sum, const DemoStep& step) { return sum + step.duration; });
}

} // namespace

void VudovaModel::tightenVoice()
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    if (usingMic()) {
        tightenRecording();
        return;
    }
    const VoiceClips current = currentVoice();
    std::vector<VoiceClip> clips;
    for (const DemoStep& step : document_.script.steps)
        if (const auto clip = current.find(step.id); clip != current.end())
            clips.push_back(clip->second);
    if (clips.empty())
        return;
    pause();
    setVoiceState(VoiceState::generating(clips.front().stepID, 0, 0));
    startVoiceTask([this, clips = std::move(clips)](std::stop_token token) { return tightenClips(clips, std::move(token)); });
}

QCoro::Task<void> VudovaModel::tightenClips(std::vector<VoiceClip> clips, std::stop_token token)
{
    Steps steps(*this);
    std::vector<VoiceClip> tightened;
    try {
        tightened = co_await steps(NarrationPass::tighten(std::move(clips), token));
        throwIfCancelled(token);
    } catch (const std::exception& error) {
        voiceFailed(error, token);
        co_return;
    }
    setVoiceState(VoiceState::idle());
    remember(QStringLiteral("Tighten Narration"));
    for (VoiceClip& clip : tightened)
        store(std::move(clip));
    paceVoice();
    seek(0);
    setRevisionNotice(QStringLiteral("Pauses shortened locally"));
    if (document_.recording)
        renderFirstCut();
}

void VudovaModel::tightenRecording()
{
    if (document_.script.steps.empty())
        return;
    pause();
    ProjectFile snapshot = project();
    setVoiceState(VoiceState::generating(document_.script.steps.front().id, 0, 0));
    startVoiceTask([this, snapshot = std::move(snapshot)](std::stop_token token) { return tightenTake(snapshot, std::move(token)); });
}

QCoro::Task<void> VudovaModel::tightenTake(ProjectFile snapshot, std::stop_token token)
{
    Steps steps(*this);
    std::optional<MicPacing::Edit> edit;
    try {
        edit = co_await steps(MicPacing::shorten(snapshot, token));
        throwIfCancelled(token);
    } catch (const std::exception& error) {
        voiceFailed(error, token);
        co_return;
    }
    setVoiceState(VoiceState::idle());
    if (!edit) {
        setRevisionNotice(QStringLiteral("No long pauses found"));
        co_return;
    }
    remember(QStringLiteral("Tighten Mic Pauses"));
    run_.renderTask.cancel();
    setDraft(std::nullopt);
    setExportState(ExportState::idle());
    playback_.previewAudio.reset();
    setFramingRegionID(std::nullopt);
    setBeforeEffects({});

    setScript(edit->script);
    setRecording(edit->take);
    setRegions(edit->regions);
    setVoice(edit->voice);
    setStrips({});
    setUpPlayback(edit->take, true);
    seek(0);
    const double removed = totalLength(snapshot.script) - totalLength(edit->script);
    setRevisionNotice(QStringLiteral("Removed ") + text::formatFixedQ(removed, 1) + QStringLiteral(" s of pauses"));
    renderFirstCut();
}

bool VudovaModel::hasLongPauses() const
{
    if (usingMic())
        return false;
    const VoiceClips current = currentVoice();
    const auto& steps = document_.script.steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto clip = current.find(steps[i].id);
        if (clip == current.end())
            continue;
        const bool opens = i == 0 || !current.contains(steps[i - 1].id);
        if (opens && clip->second.offset > longPause)
            return true;
        const auto next = i + 1 < steps.size() ? current.find(steps[i + 1].id) : current.end();
        const double nextOffset = next == current.end() ? 0 : next->second.offset;
        const double trailing = steps[i].duration + nextOffset - clip->second.offset - clip->second.duration;
        if (trailing > longPause && steps[i].duration > shortStep)
            return true;
    }
    return false;
}

} // namespace kestrava
