#include "editor/VudovaModel.h"

#include "base/Cancelled.h"
#include "base/Text.h"
#include "model/SampleProject.h"
#include "platform/audio/MoviePlayer.h"
#include "speech/VoiceError.h"
#include "speech/VoiceTiming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kestrava {

namespace {

// Silence kept before the first and after the last line of a spoken paragraph.
constexpr double paragraphLead = 0.042;
constexpr double paragraphTail = 0.065;

bool hasVisibleText(const std::optional<QString>& narration)
{
    return narration && !text::trimmed(*narration).isEmpty();
}

// Only audio the program made itself is deleted; a path read from a document is left alone.
void removeScratchAudio(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    const QFileInfo file(url.toLocalFile());
    if (QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(Scratch::directory()))
        QFile::remove(file.absoluteFilePath());
}

} // namespace

void VudovaModel::generateVoice(std::optional<QUuid> step, bool automatic, std::optional<std::set<QUuid>> only, bool reread)
{
    const Batch batch(*this);
    if (isGeneratingVoice() || (!automatic && scriptLocked()))
        return;
    const auto& steps = document_.script.steps;
    std::set<QUuid> narrated;
    for (const DemoStep& candidate : steps)
        if (hasVisibleText(candidate.narration))
            narrated.insert(candidate.id);

    std::set<QUuid> targets;
    if (step) {
        if (narrated.contains(*step))
            targets.insert(*step);
    } else if (reread) {
        targets = narrated;
    } else {
        for (const DemoStep& pending : pendingVoiceSteps())
            if (!only || only->contains(pending.id))
                targets.insert(pending.id);
    }
    std::vector<NarrationPass::Paragraph> paragraphs = NarrationPass::paragraphs(document_.script, targets);
    if (paragraphs.empty() || paragraphs.front().lines.empty())
        return;

    const std::optional<QString> key = speech_.key ? speech_.key() : std::nullopt;
    if (!key) {
        setVoiceState(VoiceState::failed(VoiceError(VoiceError::Kind::missingKey).description()));
        setShowVoiceSettings(true);
        return;
    }
    if (voice_.voiceID.isEmpty() || voice_.voiceModel.isEmpty()) {
        setShowVoiceSettings(true);
        return;
    }

    pause();
    if (!automatic)
        remember(reread ? QStringLiteral("Re-record Narration") : QStringLiteral("Generate Voice"));
    const bool refreshCut = run_.draft.has_value() || run_.renderingCut;
    const bool pace = !step && !only && (automatic || std::includes(targets.begin(), targets.end(), narrated.begin(), narrated.end()));

    setVoiceState(VoiceState::generating(paragraphs.front().lines.front().id, 0, int(paragraphs.size())));
    startVoiceTask([this, paragraphs = std::move(paragraphs), voiceID = voice_.voiceID, modelID = voice_.voiceModel,
                       key = *key, pace, refreshCut](std::stop_token token) {
        return speakParagraphs(paragraphs, voiceID, modelID, key, pace, refreshCut, std::move(token));
    });
}

bool VudovaModel::canSpeak() const
{
    return voice_.hasVoiceKey && !voice_.voiceID.isEmpty() && !voice_.voiceModel.isEmpty();
}

void VudovaModel::voiceAction()
{
    const Batch batch(*this);
    if (canSpeak())
        generateVoice();
    else
        setShowVoiceSettings(true);
}

void VudovaModel::startVoiceTask(TaskHandle::Work work)
{
    const VoiceRun run;
    voice_.voiceRun = run;
    voice_.voiceTask.start([work = std::move(work), run](std::stop_token token) -> QCoro::Task<void> {
        const auto end = [run, token] {
            *run.stopped = token.stop_requested();
            run.ended.wake();
        };
        try {
            co_await work(token);
        } catch (...) {
            end();
            throw;
        }
        end();
    });
}

QCoro::Task<void> VudovaModel::speakParagraphs(std::vector<NarrationPass::Paragraph> paragraphs, QString voiceID,
    QString modelID, QString key, bool pace, bool refreshCut, std::stop_token token)
{
    Steps steps(*this);
    const int total = int(paragraphs.size());
    try {
        for (int i = 0; i < total; ++i) {
            const NarrationPass::Paragraph& paragraph = paragraphs[std::size_t(i)];
            const QUuid first = paragraph.lines.front().id;
            throwIfCancelled(token);
            setVoiceState(VoiceState::generating(first, i, total));
            VoiceClip spoken = co_await steps(speech_.speak(
                paragraph.text(), voiceID, modelID, key, first, paragraph.before, paragraph.after, token));
            std::vector<VoiceClip> lines = co_await steps(
                NarrationPass::split(std::move(spoken), paragraph.lines, paragraphLead, paragraphTail, token));
            throwIfCancelled(token);
            unlinkPredecessor(first);
            for (VoiceClip& line : lines)
                store(std::move(line));
        }
    } catch (const std::exception& error) {
        voiceFailed(error, token);
        co_return;
    }

    setVoiceState(VoiceState::idle());
    if (usingMic()) {
        VudovaSettings settings = document_.settings;
        settings.useMicrophone = false;
        setSettings(settings);
        settings.voiceEnabled = true;
        setSettings(settings);
        if (playback_.player)
            playback_.player->setMuted(true);
    }
    if (pace)
        paceVoice();
    if (refreshCut)
        renderFirstCut();
}

void VudovaModel::stopVoice()
{
    voice_.voiceTask.cancel();
}

void VudovaModel::voiceFailed(const std::exception& error, const std::stop_token& token)
{
    if (token.stop_requested() || dynamic_cast<const Cancelled*>(&error))
        setVoiceState(VoiceState::idle());
    else
        setVoiceState(VoiceState::failed(QString::fromUtf8(error.what())));
}

QCoro::Task<void> VudovaModel::narrateIfReady(std::stop_token token)
{
    Steps steps(*this);
    if (!voice_.autoVoice || voice_.voiceID.isEmpty() || voice_.voiceModel.isEmpty() || pendingVoiceSteps().empty())
        co_return;
    if (!speech_.key || !speech_.key() || token.stop_requested())
        co_return;
    if (ai_.progressLabel)
        setProgressLabel(QStringLiteral("Recording voiceover…"));
    generateVoice(std::nullopt, true, std::nullopt, false);
    if (voice_.voiceTask.isRunning()) {
        const VoiceRun run = voice_.voiceRun;
        co_await steps(run.ended);
    }
    if (token.stop_requested())
        co_return;
    if (voice_.voiceState.kind == VoiceState::Kind::failed) {
        setScript(VoiceTiming::fit(document_.script, currentVoice()));
        setRegions(SampleProject::zoomRegions(document_.script, {}));
    }
}

void VudovaModel::store(VoiceClip clip)
{
    const Batch batch(*this);
    const auto& steps = document_.script.steps;
    if (std::none_of(steps.begin(), steps.end(), [&](const DemoStep& step) { return step.id == clip.stepID; })) {
        removeScratchAudio(clip.url);
        return;
    }
    editVoice([&](VoiceClips& clips) {
        const auto present = clips.find(clip.stepID);
        clip.offset = present == clips.end() ? 0 : present->second.offset;
        if (!clip.pace)
            clip.pace = present == clips.end() ? std::nullopt : present->second.pace;
        const QUuid id = clip.stepID;
        clips.insert_or_assign(id, std::move(clip));
    });
}

} // namespace kestrava
