#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <QTransform>

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace kestrava::paint {

// Everything a tinted shadow picture is made from: the shape filled into the mask through `toMask`
// with a solid `fill`, the mask's size, the blur in mask pixels and the shadow's colour.
class ShadowKey {
public:
    ShadowKey(const QPainterPath& path, const QTransform& toMask, const QColor& fill, QSize size, double sigma,
        const QColor& color);

    size_t hash() const { return hash_; }
    // Exact equality: equal keys make the same picture, bit for bit.
    bool operator==(const ShadowKey& other) const;

private:
    struct Point {
        double x;
        double y;
        int type;
        bool operator==(const Point&) const = default;
    };

    std::vector<Point> points_;
    Qt::FillRule rule_;
    std::array<double, 9> toMask_;
    QColor fill_;
    QSize size_;
    double sigma_;
    QColor color_;
    size_t hash_ = 0;
};

// The last few shadow pictures, so that a shape seen again from frame to frame (a caption box, a
// badge, the pointer, wherever they lie) is blurred once. Any number of threads may use one cache at once; it holds
// at most `entries` pictures of `bytes` in all and forgets the least recently used first.
class ShadowCache {
public:
    ShadowCache(size_t entries, qsizetype bytes);

    // The cache every drawing thread of the process shares.
    static ShadowCache& shared();

    std::optional<QImage> find(const ShadowKey& key);
    void keep(const ShadowKey& key, const QImage& picture);
    void clear();

private:
    struct Entry {
        ShadowKey key;
        QImage picture;
    };

    std::mutex mutex_;
    std::vector<Entry> entries_; // the most recently used first
    size_t maxEntries_;
    qsizetype maxBytes_;
    qsizetype bytes_ = 0;
};

} // namespace kestrava::paint
