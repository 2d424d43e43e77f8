#include "export/CanvasPool.h"

#include "model/ExportError.h"

namespace kestrava {

QImage CanvasPool::take()
{
    {
        std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            QImage canvas = std::move(free_.back());
            free_.pop_back();
            return canvas;
        }
    }
    QImage canvas(size_, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        throw ExportError::encoder(QStringLiteral("out of memory"));
    return canvas;
}

void CanvasPool::give(QImage canvas)
{
    if (canvas.size() != size_ || canvas.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(canvas));
}

} // namespace kestrava
