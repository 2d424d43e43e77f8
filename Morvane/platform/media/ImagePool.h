#pragma once

// Private to the media layer.

#include <QImage>
#include <QSize>

#include <memory>

namespace kestrava::media {

// Memory for images of one size and format, handed out again once every copy of an image made from it is gone, so
// that a stream of pictures allocates none per picture. Thread-safe; its images may outlive it.
class ImagePool {
public:
    ImagePool(QSize size, QImage::Format format);

    // An image of the pool's size and format with undefined pixels. Throws std::bad_alloc.
    QImage take();

private:
    struct Shelf;
    struct Lease;
    static void giveBack(void* lease);

    QSize size_;
    QImage::Format format_;
    std::shared_ptr<Shelf> shelf_;
};

} // namespace kestrava::media
