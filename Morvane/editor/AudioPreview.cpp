#include "editor/VudovaModel.h"

#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "base/Worker.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/media/AudioReader.h"

namespace kestrava {

namespace {

// A player of a rendered bed, its file decoded off the main thread. Throws MediaError, Cancelled.
QCoro::Task<std::shared_ptr<AudioPlayer>> bedPlayer(
    std::shared_ptr<AudioEngine> engine, QString path, std::stop_token token)
{
    auto decode = [path](std::stop_token stop) {
        return decodeAudio(path, {AudioEngine::sampleRate, AudioEngine::channels}, 0, std::nullopt, stop);
    };
    PcmBuffer sound = co_await onWorker(token, std::move(decode));
    co_return std::make_shared<AudioPlayer>(std::move(engine), std::move(sound));
}

} // namespace

AudioProgram VudovaModel::previewProgram() const
{
    AudioProgram program;
    program.duration = duration();
    std::vector<VoiceCue> cues = voiceCues();
    // With music the microphone goes into the speech bed, so the mix can lower the music under it.
    if (usingMic() && settings().voiceEnabled && music())
        program.mic = recording();
    else
        program.cues = std::move(cues);
    if (music()) {
        // Rendered at full level and switched on: the player's volume applies the user's level and switch.
        program.music = *music();
        program.music->info.volume = 1.0;
        program.music->info.enabled = true;
    }
    return program;
}

QCoro::Task<void> VudovaModel::prepareAudio(std::stop_token token)
{
    Steps steps(*this);
    const AudioProgram program = previewProgram();
    if (!program.hasAudio()) {
        playback_.previewAudio.reset();
        co_return;
    }
    if (!playback_.previewAudio || !(playback_.previewAudio->program == program)) {
        setPreparingAudio(true);
        AudioPreview preview = co_await steps(program.previewing(token));
        throwIfCancelled(token);
        playback_.previewAudio = std::move(preview);
        setPreparingAudio(false);
    }
    throwIfCancelled(token);
    const bool isolated = AppInfo::isolatedSession();
    if (playback_.previewAudio->speechURL) {
        std::shared_ptr<AudioPlayer> voice
            = co_await steps(bedPlayer(audioEngine(), *playback_.previewAudio->speechURL, token));
        if (isolated)
            voice->setVolume(0);
        playback_.voicePlayer = std::move(voice);
    }
    if (playback_.previewAudio->scoreURL) {
        std::shared_ptr<AudioPlayer> score
            = co_await steps(bedPlayer(audioEngine(), *playback_.previewAudio->scoreURL, token));
        const std::optional<MusicTrack> active = activeMusic();
        score->setVolume(isolated || !active ? 0.0f : static_cast<float>(active->info.volume));
        playback_.musicPlayer = std::move(score);
    }
}

} // namespace kestrava
