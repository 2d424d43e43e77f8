#include "export/AudioProgram.h"

#include "base/Cancelled.h"
#include "base/Worker.h"
#include "export/AudioMixer.h"
#include "capture/MicrophoneMix.h"

#include <algorithm>

namespace kestrava {

void AudioProgram::render(const std::optional<QString>& speech, const std::optional<QString>& score, bool aac,
    const std::stop_token& token) const
{
    // The microphone mix lives only during the render.
    std::optional<Scratch::Media> stem;
    if (mic)
        stem.emplace(Scratch::file(QStringLiteral("mic-stem"), QStringLiteral("m4a")));
    std::vector<VoiceCue> sorted = cues;
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const VoiceCue& a, const VoiceCue& b) { return a.start < b.start; });
    std::vector<MixLine> lines;
    if (stem && writeMicrophoneMix(*mic, stem->path(), token)) {
        lines.push_back({stem->path(), 0, std::nullopt});
    } else {
        for (const VoiceCue& cue : sorted)
            lines.push_back({cue.url.toLocalFile(), cue.start, cue.end});
    }
    throwIfCancelled(token);
    std::optional<MixMusic> bed;
    if (music)
        bed = MixMusic{music->url.toLocalFile(), music->info.volume, music->info.duck};
    AudioMixer::mix(duration, lines, bed, speech, score, aac, token);
}

AudioProgram::Preview AudioProgram::preview(const std::stop_token& token) const
{
    Preview result;
    result.program = *this;
    if (!cues.empty() || mic) {
        result.speechURL = Scratch::file(QStringLiteral("speech-preview"), QStringLiteral("caf"));
        result.speech.emplace(*result.speechURL);
    }
    if (music) {
        result.scoreURL = Scratch::file(QStringLiteral("music-preview"), QStringLiteral("caf"));
        result.score.emplace(*result.scoreURL);
    }
    render(result.speechURL, result.scoreURL, false, token);
    return result;
}

QCoro::Task<AudioProgram::Preview> AudioProgram::previewing(std::stop_token token) const
{
    auto work = [program = *this](std::stop_token stop) { return program.preview(stop); };
    co_return co_await onWorker(token, std::move(work));
}

bool AudioProgram::exportTo(const QString& destination, const std::stop_token& token) const
{
    if (!hasAudio())
        return false;
    if (mic && !music)
        return writeMicrophoneMix(*mic, destination, token);
    render(destination, std::nullopt, true, token);
    return true;
}

QCoro::Task<bool> AudioProgram::exporting(QString destination, std::stop_token token) const
{
    auto work = [program = *this, destination = std::move(destination)](
                    std::stop_token stop) { return program.exportTo(destination, stop); };
    co_return co_await onWorker(token, std::move(work));
}

} // namespace kestrava
