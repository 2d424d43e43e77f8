#include "editor/VudovaModel.h"

#include "editor/Thumbnails.h"

namespace kestrava {

QCoro::Task<void> VudovaModel::refreshPictures(DemoScript copied, Recording take, bool refresh, std::stop_token token)
{
    if (refresh) {
        Thumbnails pictures = co_await makeThumbnails(copied, take);
        if (!recording() || !recording()->usesMedia(take) || token.stop_requested())
            co_return;
        setThumbnails(std::move(pictures));
    }
    if (strips().size() != script().steps.size())
        buildStrips(take);
}

void VudovaModel::buildStrips(const Recording& take)
{
    playback_.stripTask.cancel();
    playback_.stripTask.start([this, copied = script(), take](std::stop_token token) {
        return storeStrips(copied, take, std::move(token));
    });
}

QCoro::Task<void> VudovaModel::storeStrips(DemoScript copied, Recording take, std::stop_token token)
{
    Filmstrips read = co_await readStrips(std::move(copied), take, token);
    if (token.stop_requested())
        co_return;
    if (recording() && recording()->usesMedia(take))
        setStrips(std::move(read));
}

} // namespace kestrava
