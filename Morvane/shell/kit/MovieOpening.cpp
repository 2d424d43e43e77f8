#include "shell/kit/MovieOpening.h"

#include "base/Worker.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/media/CompositionSound.h"

namespace kestrava {

QCoro::Task<void> openMovie(QPointer<QObject> view, std::shared_ptr<AudioEngine> engine, QString path, QSize size,
    std::function<void(std::shared_ptr<MoviePlayer>)> done)
{
    // g++ 12 destroys a closure written inside a co_await expression twice: it is named first.
    auto open = [engine, path, size](std::stop_token stop) {
        const MediaAsset asset = MediaFile{path};
        PcmBuffer sound = assetSound(asset, {AudioEngine::sampleRate, AudioEngine::channels}, stop);
        return std::make_shared<MoviePlayer>(engine, asset, size, std::move(sound));
    };
    std::shared_ptr<MoviePlayer> player;
    try {
        player = co_await onWorker({}, std::move(open));
    } catch (const std::exception&) {
        player.reset();
    }
    if (view)
        done(std::move(player));
}

} // namespace kestrava
