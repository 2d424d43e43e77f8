#include "editor/VudovaModel.h"

#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "base/MainThread.h"
#include "base/Wakeup.h"
#include "base/Worker.h"
#include "capture/MicrophoneComposition.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/media/CompositionSound.h"
#include "platform/media/MediaTime.h"
#include "speech/VoiceError.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// Sound and picture are scheduled this far ahead, so that they start on the same sample.
constexpr double startLead = 0.045;
constexpr double tick = 0.008;
// Without progress for this long the sound output is taken as dead.
constexpr double noProgressLimit = 3.0;
// Without progress for this long a standing movie is told to play again.
constexpr double standingAfter = 0.15;
constexpr double resyncEvery = 0.35;
constexpr double resyncDrift = 0.09;
// The end counts as reached this close to it.
constexpr double endReach = 0.01;
// A play from this close to the end starts from the beginning.
constexpr double restartReach = 0.05;
// A scene step from within this of a scene's start goes on to the neighbouring scene.
constexpr double sceneMargin = 0.05;

// Seeks `player` exactly and waits for the seek; whether it finished. Throws Cancelled.
QCoro::Task<bool> seekExactly(std::shared_ptr<MoviePlayer> player, double seconds, std::stop_token token)
{
    const Wakeup wakeup;
    auto finished = std::make_shared<bool>(false);
    player->seek(seconds, [wakeup, finished](bool done) {
        *finished = done;
        wakeup.wake();
    });
    const std::stop_callback onStop(token, [wakeup] { postToMainThread([wakeup] { wakeup.wake(); }); });
    co_await wakeup;
    throwIfCancelled(token);
    co_return *finished;
}

} // namespace

std::shared_ptr<AudioEngine> VudovaModel::audioEngine()
{
    if (!playback_.audio)
        playback_.audio = services_.audio(clock());
    return playback_.audio;
}

void VudovaModel::play()
{
    const Batch batch(*this);
    setFramingRegionID(std::nullopt);
    if (scriptLocked() || isPlaying())
        return;
    if (playhead() >= duration() - restartReach)
        seek(0);
    setIsPlaying(true);
    playback_.playTask.start([this](std::stop_token token) { return playbackLoop(std::move(token)); });
}

void VudovaModel::pause()
{
    const Batch batch(*this);
    playback_.playTask.cancel();
    setPreparingAudio(false);
    if (player())
        player()->pause();
    playback_.voicePlayer.reset();
    playback_.musicPlayer.reset();
    setIsPlaying(false);
}

void VudovaModel::seek(double time)
{
    const Batch batch(*this);
    if (isRunning())
        return;
    const std::optional<double> clamped = numbers::bounded(time, 0.0, duration());
    if (!clamped)
        return;
    setPlayhead(*clamped);
    if (player())
        player()->seek(MediaTime::fromSeconds(*clamped, MediaTime::pictureScale).seconds());
}

void VudovaModel::previousScene()
{
    double target = 0;
    const std::vector<double> starts = script().startTimes();
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        if (*start < playhead() - sceneMargin) {
            target = *start;
            break;
        }
    }
    if (isPlaying())
        pause();
    seek(target);
}

void VudovaModel::nextScene()
{
    double target = duration();
    for (const double start : script().startTimes()) {
        if (start > playhead() + sceneMargin) {
            target = start;
            break;
        }
    }
    if (isPlaying())
        pause();
    seek(target);
}

void VudovaModel::setUpPlayback(const Recording& recording, bool refreshImages)
{
    const Batch batch(*this);
    playback_.playbackSetup.cancel();
    playback_.thumbnailTask.cancel();
    playback_.stripTask.cancel();
    DemoScript copied = script();
    playback_.playbackSetup.start([this, recording, copied = std::move(copied), refreshImages](std::stop_token token) {
        return setUpPlayer(recording, copied, refreshImages, std::move(token));
    });
}

QCoro::Task<void> VudovaModel::setUpPlayer(
    Recording take, DemoScript copied, bool refreshImages, std::stop_token token)
{
    Steps steps(*this);
    std::shared_ptr<MoviePlayer> made;
    std::optional<QString> failure;
    try {
        const MediaAsset asset = co_await steps(recordingAsset(take));
        throwIfCancelled(token);
        const QSize size = take.viewport.toSize();
        // The movie's sound is decoded and its file opened off the main thread.
        auto open = [engine = audioEngine(), asset, size](std::stop_token stop) {
            PcmBuffer sound = assetSound(asset, {AudioEngine::sampleRate, AudioEngine::channels}, stop);
            return std::make_shared<MoviePlayer>(engine, asset, size, std::move(sound));
        };
        made = co_await steps(onWorker(token, std::move(open)));
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Only the set-up of the current take reports, however it ended.
    if (token.stop_requested() || !recording() || !recording()->usesMedia(take))
        co_return;
    if (failure) {
        setRunState(RunState::failed(*failure));
        co_return;
    }
    made->setMuted(AppInfo::isolatedSession() || !usingMic() || !settings().voiceEnabled);
    setPlayer(made);
    seek(playhead());
    playback_.thumbnailTask.start([this, copied = std::move(copied), take = std::move(take), refreshImages](
                                      std::stop_token stop) {
        return refreshPictures(copied, take, refreshImages, std::move(stop));
    });
}

QCoro::Task<void> VudovaModel::playbackLoop(std::stop_token token)
{
    Steps steps(*this);
    try {
        co_await steps(runPlayback(token));
    } catch (const Cancelled&) {
    } catch (const std::exception& error) {
        if (token.stop_requested())
            co_return;
        const QString description = QString::fromUtf8(error.what());
        pause();
        if (voiceState().kind != VoiceState::Kind::generating)
            setVoiceState(VoiceState::failed(QStringLiteral("Couldn’t play audio. ") + description));
    }
}

QCoro::Task<void> VudovaModel::runPlayback(std::stop_token token)
{
    Steps steps(*this);
    co_await steps(prepareAudio(token));
    if (mode() == EditorMode::review)
        while (playback_.playbackSetup.isRunning())
            co_await steps(clock().sleep(tick, token));
    throwIfCancelled(token);
    const std::shared_ptr<MoviePlayer> movie = mode() == EditorMode::review ? player() : nullptr;
    if (movie) {
        const bool audible = !AppInfo::isolatedSession() && usingMic() && settings().voiceEnabled;
        movie->setMuted(!audible || playback_.musicPlayer != nullptr);
    }
    co_await steps(startPlayback(movie, token));
    throwIfCancelled(token);

    Clock& clock = this->clock();
    double startTime = clock.now();
    double lastProgress = startTime;
    double lastResync = startTime;
    double startPosition = playhead();
    bool restarted = false;
    for (;;) {
        co_await steps(clock.sleep(tick, token));
        const double now = clock.now();
        const double t = movie ? movie->currentTime() : startPosition + (now - startTime);
        const double end = movie && movie->duration() > 0 ? std::min(movie->duration(), duration()) : duration();
        if (t >= end - endReach) {
            if (!loops()) {
                setPlayhead(duration());
                pause();
                co_return;
            }
            seek(0);
            co_await steps(startPlayback(movie, token));
            throwIfCancelled(token);
            startTime = lastProgress = lastResync = clock.now();
            startPosition = 0;
            restarted = false;
            continue;
        }
        if ((movie && movie->status() == MoviePlayer::Status::failed) || now - lastProgress >= noProgressLimit)
            throw VoiceError(VoiceError::Kind::noOutput);
        const bool standing = now - lastProgress > standingAfter;
        if (std::abs(t - playhead()) > 0.0001) {
            restarted = false;
            lastProgress = now;
        } else if (movie && !restarted && standing) {
            movie->play();
            restarted = true;
        }
        setPlayhead(std::max(t, 0.0));
        if (movie && now - lastResync > resyncEvery) {
            for (AudioPlayer* bed : {playback_.voicePlayer.get(), playback_.musicPlayer.get()})
                if (bed && std::abs(bed->currentTime() - t) > resyncDrift)
                    bed->setCurrentTime(t);
            lastResync = now;
        }
    }
}

QCoro::Task<void> VudovaModel::startPlayback(std::shared_ptr<MoviePlayer> movie, std::stop_token token)
{
    Steps steps(*this);
    std::vector<AudioPlayer*> beds;
    for (AudioPlayer* bed : {playback_.voicePlayer.get(), playback_.musicPlayer.get()})
        if (bed)
            beds.push_back(bed);
    if (beds.empty()) {
        if (movie)
            movie->play();
        co_return;
    }
    const double start = MediaTime::fromSeconds(playhead(), MediaTime::soundScale).seconds();
    if (movie) {
        const bool finished = co_await steps(seekExactly(movie, start, token));
        if (!finished || movie->status() == MoviePlayer::Status::failed)
            throw VoiceError(VoiceError::Kind::noOutput);
    }
    for (AudioPlayer* bed : beds)
        bed->setCurrentTime(playhead());
    if (!movie) {
        for (AudioPlayer* bed : beds)
            if (!bed->play())
                throw VoiceError(VoiceError::Kind::noOutput);
        co_return;
    }
    // One clock for both: the movie's time and the beds' starts are on the engine's device clock.
    const double deviceStart = beds.front()->deviceCurrentTime() + startLead;
    movie->setRate(1, start, deviceStart);
    for (AudioPlayer* bed : beds)
        if (!bed->play(deviceStart))
            throw VoiceError(VoiceError::Kind::noOutput);
    co_await steps(clock().sleep(startLead, token));
}

} // namespace kestrava
