#include "platform/media/FrameCache.h"

#include "platform/media/MediaError.h"
#include "platform/media/MediaTime.h"

#include <cmath>
#include <utility>

namespace kestrava {

FrameCache::Reading::Reading(FrameCache& cache, MediaAsset asset, QSize size)
    : cache_(cache)
    , asset_(std::move(asset))
    , path_(FrameReader::moviePath(asset_))
    , size_(size)
{
}

FrameCache::Reading::~Reading() = default;

std::optional<QImage> FrameCache::Reading::frame(double seconds, double tolerance)
{
    const std::optional<double> movieTime = FrameReader::movieTime(asset_, seconds);
    if (!movieTime || !std::isfinite(*movieTime))
        return std::nullopt;
    const Key key{path_, std::llround(*movieTime * MediaTime::pictureScale), size_.width(), size_.height()};
    {
        const std::lock_guard lock(cache_.mutex_);
        if (const auto kept = cache_.pictures_.find(key); kept != cache_.pictures_.end()) {
            read_.insert(key);
            return kept->second;
        }
    }
    if (unreadable_)
        return std::nullopt;
    if (!reader_) {
        try {
            reader_ = std::make_unique<FrameReader>(asset_, size_);
        } catch (const MediaError&) {
            unreadable_ = true;
            return std::nullopt;
        }
    }
    std::optional<QImage> picture;
    try {
        picture = reader_->frame(seconds, tolerance, tolerance);
    } catch (const MediaError&) {
        return std::nullopt;
    }
    ++cache_.decoded_;
    if (!picture)
        return std::nullopt;
    const std::lock_guard lock(cache_.mutex_);
    cache_.pictures_.insert_or_assign(key, *picture);
    read_.insert(key);
    return picture;
}

void FrameCache::Reading::keepOnlyRead()
{
    const std::lock_guard lock(cache_.mutex_);
    std::erase_if(cache_.pictures_, [this](const auto& entry) {
        const Key& key = entry.first;
        return key.width == size_.width() && key.height == size_.height() && !read_.contains(key);
    });
}

} // namespace kestrava
