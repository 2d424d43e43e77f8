#include "shell/kit/MovieStart.h"

#include "platform/audio/MoviePlayer.h"

namespace kestrava {

void MovieStart::start(const std::shared_ptr<MoviePlayer>& player, double time, std::function<void()> started,
    std::function<void()> stalled)
{
    const int generation = ++*generation_;
    // The player's own callback must not hold the player.
    player->seek(time,
        [weakGeneration = std::weak_ptr<int>(generation_), weakPlayer = std::weak_ptr<MoviePlayer>(player), generation,
            started = std::move(started), stalled = std::move(stalled)](bool finished) {
            const std::shared_ptr<int> current = weakGeneration.lock();
            const std::shared_ptr<MoviePlayer> player = weakPlayer.lock();
            if (!current || *current != generation || !player)
                return;
            if (!finished) {
                stalled();
                return;
            }
            player->play();
            started();
        });
}

} // namespace kestrava
