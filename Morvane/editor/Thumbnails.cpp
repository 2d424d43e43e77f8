#include "editor/Thumbnails.h"

#include "base/Worker.h"
#include "model/ExportError.h"
#include "platform/media/FrameCache.h"
#include "platform/media/MediaError.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace kestrava {

namespace scenepictures {

int stripFrames(double duration, int scenes)
{
    const int budget = scenes < 49 ? 96 / std::max(scenes, 1) : 2;
    // The tiny allowance keeps products such as 1.8 × 5 from rounding up past their exact value.
    const int wanted = std::max(static_cast<int>(std::ceil(1.8 * duration - 1e-9)), 2);
    return std::min(wanted, std::min(budget, 7));
}

} // namespace scenepictures

namespace {

// The take's pictures as the cut plays them; none when the take cannot be read.
std::optional<MediaAsset> pictures(const Recording& take)
{
    try {
        return take.pictureAsset();
    } catch (const ExportError&) {
    } catch (const MediaError&) {
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<Thumbnails> makeThumbnails(DemoScript script, Recording take, std::shared_ptr<FrameCache> cache)
{
    using namespace scenepictures;
    auto work = [script = std::move(script), take = std::move(take), cache = std::move(cache)](std::stop_token) {
        Thumbnails stills;
        const std::optional<MediaAsset> asset = pictures(take);
        if (!asset)
            return stills;
        FrameCache::Reading reading(*cache, *asset, thumbnailSize);
        const std::vector<double> starts = script.startTimes();
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const DemoStep& step = script.steps[i];
            if (std::optional<QImage> picture
                = reading.frame(starts[i] + thumbnailPlace * step.duration, thumbnailTolerance))
                stills[step.id] = std::move(*picture);
            else if (reading.unreadable())
                return Thumbnails{};
        }
        reading.keepOnlyRead();
        return stills;
    };
    co_return co_await onWorker({}, std::move(work));
}

QCoro::Task<Filmstrips> readStrips(
    DemoScript script, Recording take, std::shared_ptr<FrameCache> cache, std::stop_token token)
{
    using namespace scenepictures;
    // A stop while reading answers an empty map rather than failing.
    auto work = [script = std::move(script), take = std::move(take), cache = std::move(cache), token](std::stop_token) {
        Filmstrips strips;
        const std::optional<MediaAsset> asset = pictures(take);
        if (!asset)
            return strips;
        FrameCache::Reading reading(*cache, *asset, stripSize);
        const std::vector<double> starts = script.startTimes();
        const int scenes = static_cast<int>(script.steps.size());
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const DemoStep& step = script.steps[i];
            const int count = stripFrames(step.duration, scenes);
            std::vector<QImage> frames;
            for (int frame = 0; frame < count; ++frame) {
                if (token.stop_requested())
                    return Filmstrips{};
                const double time = starts[i] + (frame + 0.5) * step.duration / count;
                if (std::optional<QImage> picture = reading.frame(time, stripTolerance))
                    frames.push_back(std::move(*picture));
                else if (reading.unreadable())
                    return Filmstrips{};
            }
            if (!frames.empty())
                strips[step.id] = std::move(frames);
        }
        reading.keepOnlyRead();
        return strips;
    };
    co_return co_await onWorker({}, std::move(work));
}

} // namespace kestrava
