#pragma once

#include <QImage>
#include <QPoint>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace kestrava {

// A piece of the overlay drawn into a picture of its own, and where the picture's top left corner goes on the
// canvas; a null picture draws nothing.
struct OverlayLayer {
    QPoint origin;
    QImage picture;
};

// Overlay pieces at rest (a caption, an effect), each drawn once and then copied onto every frame that shows it.
// Any number of threads may use one cache at once; it keeps the `capacity` most recently used.
template <typename Key> class LayerCache {
public:
    explicit LayerCache(size_t capacity)
        : capacity_(capacity)
    {
    }

    // The layer of `key`, from `make` the first time it is asked for.
    OverlayLayer find(const Key& key, const std::function<OverlayLayer()>& make)
    {
        // Made under the lock: threads that meet a new piece at once draw it once between them.
        const std::lock_guard lock(mutex_);
        const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
        if (found != entries_.end()) {
            std::rotate(entries_.begin(), found, found + 1);
            return entries_.front().layer;
        }
        OverlayLayer layer = make();
        entries_.insert(entries_.begin(), Entry{key, layer});
        if (entries_.size() > capacity_)
            entries_.pop_back();
        return layer;
    }

private:
    struct Entry {
        Key key;
        OverlayLayer layer;
    };

    std::mutex mutex_;
    std::vector<Entry> entries_; // the most recently used first
    size_t capacity_;
};

} // namespace kestrava
