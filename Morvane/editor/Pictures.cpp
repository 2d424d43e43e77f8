#include "editor/VudovaModel.h"

#include "editor/Thumbnails.h"

namespace kestrava {

QCoro::Task<void> VudovaModel::refreshPictures(DemoScript copied, Recording take, bool refresh, std::stop_token token)
{
    Steps steps(*this);
    if (refresh) {
        Thumbnails pictures = co_await steps(makeThumbnails(copied, take, playback_.pictures));
        if (!recording() || !recording()->usesMedia(take) || token.stop_requested())
            co_return;
        setThumbnails(std::move(pictures));
    }
    if (strips().size() != script().steps.size())
        buildStrips(take);
}

void VudovaModel::buildStrips(const Recording& take)
{
    const Batch batch(*this);
    playback_.stripTask.cancel();
    playback_.stripTask.start([this, copied = script(), take](std::stop_token token) {
        return storeStrips(copied, take, std::move(token));
    });
}

QCoro::Task<void> VudovaModel::storeStrips(DemoScript copied, Recording take, std::stop_token token)
{
    Steps steps(*this);
    Filmstrips read = co_await steps(readStrips(std::move(copied), take, playback_.pictures, token));
    if (token.stop_requested())
        co_return;
    if (recording() && recording()->usesMedia(take))
        setStrips(std::move(read));
}

} // namespace kestrava
