#include "platform/media/ImagePool.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace kestrava::media {

namespace {

constexpr std::size_t alignment = 64;
// Free buffers kept for reuse; more are given back to the system.
constexpr std::size_t kept = 16;

} // namespace

struct ImagePool::Shelf {
    std::mutex mutex;
    std::vector<void*> free;

    Shelf() = default;
    Shelf(const Shelf&) = delete;
    Shelf& operator=(const Shelf&) = delete;
    ~Shelf()
    {
        for (void* buffer : free)
            std::free(buffer);
    }
};

// What an image's cleanup needs: its buffer and the shelf it goes back to.
struct ImagePool::Lease {
    std::shared_ptr<Shelf> shelf;
    void* buffer = nullptr;
};

void ImagePool::giveBack(void* info)
{
    const std::unique_ptr<Lease> lease(static_cast<Lease*>(info));
    {
        const std::lock_guard lock(lease->shelf->mutex);
        if (lease->shelf->free.size() < kept) {
            lease->shelf->free.push_back(lease->buffer);
            return;
        }
    }
    std::free(lease->buffer);
}

ImagePool::ImagePool(QSize size, QImage::Format format)
    : size_(size)
    , format_(format)
    , shelf_(std::make_shared<Shelf>())
{
}

QImage ImagePool::take()
{
    const int depth = QImage::toPixelFormat(format_).bitsPerPixel();
    const auto stride = (static_cast<std::size_t>(size_.width()) * static_cast<std::size_t>(depth) / 8 + alignment - 1)
        / alignment * alignment;
    void* buffer = nullptr;
    {
        const std::lock_guard lock(shelf_->mutex);
        if (!shelf_->free.empty()) {
            buffer = shelf_->free.back();
            shelf_->free.pop_back();
        }
    }
    if (!buffer)
        buffer = std::aligned_alloc(alignment, stride * static_cast<std::size_t>(std::max(size_.height(), 1)));
    if (!buffer)
        throw std::bad_alloc{};
    auto lease = std::make_unique<Lease>(Lease{shelf_, buffer});
    QImage image(static_cast<uchar*>(buffer), size_.width(), size_.height(), static_cast<qsizetype>(stride), format_,
        giveBack, lease.get());
    if (image.isNull()) {
        std::free(buffer);
        throw std::bad_alloc{};
    }
    lease.release();
    return image;
}

} // namespace kestrava::media
