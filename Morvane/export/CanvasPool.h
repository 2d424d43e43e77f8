#pragma once

#include <QImage>
#include <QSize>

#include <mutex>
#include <vector>

namespace kestrava {

// Reuses the frame pictures of one export, so a long export allocates no new memory per frame. Thread-safe.
class CanvasPool {
public:
    explicit CanvasPool(QSize size)
        : size_(size)
    {
    }

    // A picture of the pool's size (premultiplied ARGB32) with undefined content. Throws ExportError (encoder)
    // when memory runs out.
    QImage take();
    // Returns a picture for reuse; it must no longer be shared.
    void give(QImage canvas);

private:
    QSize size_;
    std::mutex mutex_;
    std::vector<QImage> free_;
};

} // namespace kestrava
