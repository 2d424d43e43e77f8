/*
 * Keeps finished shadow pictures under keys built from the inputs of the blur. A key copies the
 * path's elements and works out its hash once; the cache searches a short list under its mutex,
 * ordered by last use. Callers try find first and, on a miss, blur without the lock held, then
 * pass the result to keep.
 */
#include "render/ShadowCache.h"

#include <QHashFunctions>

#include <algorithm>

namespace kestrava::paint {

ShadowKey::ShadowKey(const QPainterPath& path, const QTransform& toMask, const QColor& fill, QSize size, double sigma,
    const QColor& color)
    : rule_(path.fillRule())
    , toMask_{toMask.m11(), toMask.m12(), toMask.m13(), toMask.m21(), toMask.m22(), toMask.m23(), toMask.m31(),
          toMask.m32(), toMask.m33()}
    , fill_(fill)
    , size_(size)
    , sigma_(sigma)
    , color_(color)
{
    const int count = path.elementCount();
    points_.reserve(size_t(count));
    size_t h = qHashMulti(0, int(rule_), size_.width(), size_.height(), sigma_, fill_.rgba(), color_.rgba());
    for (const double m : toMask_)
        h = qHashMulti(h, m);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        points_.push_back({element.x, element.y, int(element.type)});
        h = qHashMulti(h, element.x, element.y, int(element.type));
    }
    hash_ = h;
}

bool ShadowKey::operator==(const ShadowKey& other) const
{
    // The hash is compared first to reject unequal keys cheaply; a match still needs the rest, as
    // colours are hashed at 8 bits a channel.
    return hash_ == other.hash_ && rule_ == other.rule_ && size_ == other.size_ && sigma_ == other.sigma_
        && fill_ == other.fill_ && color_ == other.color_ && toMask_ == other.toMask_ && points_ == other.points_;
}

ShadowCache::ShadowCache(size_t entries, qsizetype bytes)
    : maxEntries_(entries)
    , maxBytes_(bytes)
{
}

ShadowCache& ShadowCache::shared()
{
    // Room for several caption boxes of a 4K frame.
    static ShadowCache cache(16, qsizetype(32) << 20);
    return cache;
}

std::optional<QImage> ShadowCache::find(const ShadowKey& key)
{
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (found == entries_.end())
        return std::nullopt;
    // Brings the hit to the front and keeps the others in order: A B C with C found becomes C A B.
    std::rotate(entries_.begin(), found, found + 1);
    return entries_.front().picture;
}

void ShadowCache::keep(const ShadowKey& key, const QImage& picture)
{
    // A picture that would fill most of the cache alone is not kept.
    const qsizetype size = picture.sizeInBytes();
    // With the shared 32 MiB limit, pictures over 8 MiB are refused.
    if (size > maxBytes_ / 4 || maxEntries_ == 0)
        return;
    const std::lock_guard lock(mutex_);
    // Another thread may have made the same picture meanwhile.
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; }))
        return;
    entries_.insert(entries_.begin(), Entry{key, picture});
    bytes_ += size;
    // Drops from the back. The new front entry survives: alone it takes at most a quarter of
    // maxBytes_, and maxEntries_ is at least 1 here.
    while (entries_.size() > maxEntries_ || bytes_ > maxBytes_) {
        bytes_ -= entries_.back().picture.sizeInBytes();
        entries_.pop_back();
    }
}

void ShadowCache::clear()
{
    const std::lock_guard lock(mutex_);
    entries_.clear();
    bytes_ = 0;
}

} // namespace kestrava::paint
