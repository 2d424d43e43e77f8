#include "editor/Thumbnails.h"

#include "base/Worker.h"
#include "model/ExportError.h"
#include "platform/media/FrameReader.h"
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

// A frame reader of the take's pictures; none when the movie cannot be read.
std::unique_ptr<FrameReader> openReader(const Recording& take, QSize size)
{
    try {
        return std::make_unique<FrameReader>(take.pictureAsset(), size);
    } catch (const ExportError&) {
    } catch (const MediaError&) {
    }
    return nullptr;
}

std::optional<QImage> pictureAt(FrameReader& reader, double seconds, double tolerance)
{
    try {
        return reader.frame(seconds, tolerance, tolerance);
    } catch (const MediaError&) {
        return std::nullopt;
    }
}

} // namespace

QCoro::Task<Thumbnails> makeThumbnails(DemoScript script, Recording take)
{
    using namespace scenepictures;
    auto work = [script = std::move(script), take = std::move(take)](std::stop_token) {
        Thumbnails pictures;
        const std::unique_ptr<FrameReader> reader = openReader(take, thumbnailSize);
        if (!reader)
            return pictures;
        const std::vector<double> starts = script.startTimes();
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const DemoStep& step = script.steps[i];
            if (std::optional<QImage> picture
                = pictureAt(*reader, starts[i] + thumbnailPlace * step.duration, thumbnailTolerance))
                pictures[step.id] = std::move(*picture);
        }
        return pictures;
    };
    co_return co_await onWorker({}, std::move(work));
}

QCoro::Task<Filmstrips> readStrips(DemoScript script, Recording take, std::stop_token token)
{
    using namespace scenepictures;
    // A stop while reading answers an empty map rather than failing.
    auto work = [script = std::move(script), take = std::move(take), token](std::stop_token) {
        Filmstrips strips;
        const std::unique_ptr<FrameReader> reader = openReader(take, stripSize);
        if (!reader)
            return strips;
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
                if (std::optional<QImage> picture = pictureAt(*reader, time, stripTolerance))
                    frames.push_back(std::move(*picture));
            }
            if (!frames.empty())
                strips[step.id] = std::move(frames);
        }
        return strips;
    };
    co_return co_await onWorker({}, std::move(work));
}

} // namespace kestrava
