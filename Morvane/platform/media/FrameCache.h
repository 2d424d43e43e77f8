#pragma once

#include "platform/media/FrameReader.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace kestrava {

// Pictures read from movies, kept by what they show: the movie file, the time in it and the size they fit. A
// reading of a recut movie (scenes moved, retimed or trimmed) decodes only the pictures it has not kept.
// Readings on several threads may share one cache.
class FrameCache {
    struct Key {
        QString path;
        // In ticks of the compositions' picture scale.
        int64_t time = 0;
        int width = 0;
        int height = 0;

        auto operator<=>(const Key& other) const
        {
            if (const int order = QString::compare(path, other.path); order != 0)
                return order <=> 0;
            return std::tie(time, width, height) <=> std::tie(other.time, other.width, other.height);
        }
        bool operator==(const Key& other) const { return (*this <=> other) == 0; }
    };

public:
    // One reading of the pictures of `asset` that fit `size`; one thread at a time. The movie is opened for the
    // first picture not kept.
    class Reading {
    public:
        Reading(FrameCache& cache, MediaAsset asset, QSize size);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

        // The picture on screen at timeline time `seconds`, or one within `tolerance` of it, kept or decoded.
        // Nothing outside the composition's segments, when the movie yields no picture there, or when it cannot
        // be read (see unreadable()).
        std::optional<QImage> frame(double seconds, double tolerance);
        // Whether the movie could not be opened when a picture had to be decoded.
        bool unreadable() const { return unreadable_; }
        // Lets go of the kept pictures of this size that this reading did not answer, of any movie, so the pictures
        // of a take no longer read do not pile up.
        void keepOnlyRead();

    private:
        FrameCache& cache_;
        const MediaAsset asset_;
        const QString path_;
        const QSize size_;
        std::unique_ptr<FrameReader> reader_;
        bool unreadable_ = false;
        std::set<Key> read_;
    };

    // Pictures decoded since the cache was made, not answered from it.
    std::size_t decoded() const { return decoded_; }

private:
    mutable std::mutex mutex_;
    std::map<Key, QImage> pictures_;
    std::atomic<std::size_t> decoded_ = 0;
};

} // namespace kestrava
