#include "render/CaptionLayers.h"

#include <algorithm>

namespace kestrava {

CaptionLayers::CaptionLayers(size_t capacity)
    : capacity_(capacity)
{
}

CaptionLayers::Layer CaptionLayers::find(const QString& text, const std::function<Layer()>& make)
{
    // Made under the lock: threads that meet a new caption at once draw it once between them.
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; });
    if (found != entries_.end()) {
        std::rotate(entries_.begin(), found, found + 1);
        return entries_.front().layer;
    }
    Layer layer = make();
    if (capacity_ == 0)
        return layer;
    entries_.insert(entries_.begin(), Entry{text, layer});
    if (entries_.size() > capacity_)
        entries_.pop_back();
    return layer;
}

} // namespace kestrava
