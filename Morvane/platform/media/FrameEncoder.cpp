#include "platform/media/FrameEncoder.h"

#include "platform/media/MediaError.h"
#include "platform/media/Remux.h"

#include <QFile>

#include <cstring>

namespace kestrava {

bool FrameEncoder::samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    const auto bytes = static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.depth()) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

FrameEncoder::FrameEncoder(const QString& destination, const VideoEncoderSettings& settings)
    : destination_(destination)
    , frameRate_(settings.frameRate)
    , writer_(destination, settings)
    , thread_([this] { work(); })
{
}

FrameEncoder::~FrameEncoder()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool FrameEncoder::ready() const
{
    const std::lock_guard lock(mutex_);
    return !failure_ && !stopping_ && queue_.size() < capacity;
}

void FrameEncoder::waitForRoom()
{
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return failure_ || stopping_ || queue_.size() < capacity; });
}

bool FrameEncoder::push(QImage picture, std::int64_t index, Repeat repeat)
{
    {
        const std::lock_guard lock(mutex_);
        if (failure_ || stopping_ || queue_.size() >= capacity)
            return false;
        queue_.push_back({std::move(picture), index, repeat});
    }
    wake_.notify_one();
    return true;
}

int FrameEncoder::repeats() const
{
    const std::lock_guard lock(mutex_);
    return repeats_;
}

void FrameEncoder::work()
{
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            if (stopping_)
                return;
            continue;
        }
        Item item = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::exception_ptr failure;
        const bool skipped = item.repeat == Repeat::skip && samePixels(item.picture, last_);
        try {
            if (!skipped)
                writer_.append(item.picture, item.index);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!skipped && !failure)
            last_ = std::move(item.picture);
        item.picture = QImage();
        lock.lock();
        busy_ = false;
        if (failure && !failure_)
            failure_ = failure;
        if (!failure && !skipped)
            lastIndex_ = item.index;
        if (skipped)
            ++repeats_;
        drained_.notify_all();
    }
}

void FrameEncoder::finish(std::int64_t endIndex)
{
    std::int64_t last = -1;
    {
        std::unique_lock lock(mutex_);
        drained_.wait(lock, [this] { return queue_.empty() && !busy_; });
        stopping_ = true;
        if (failure_)
            std::rethrow_exception(failure_);
        last = lastIndex_;
    }
    wake_.notify_all();
    thread_.join();
    if (last < endIndex) {
        writer_.finish(endIndex);
        return;
    }
    // Pictures stamped at or after the end were encoded already: the movie is copied up to the end.
    writer_.finish(last + 1);
    const QString whole = destination_ + QStringLiteral(".whole.mp4");
    QFile::remove(whole);
    if (!QFile::rename(destination_, whole))
        throw MediaError(MediaError::Kind::encoder, "cannot move the movie aside");
    try {
        cutMovie(whole, static_cast<double>(endIndex) / frameRate_, destination_);
    } catch (...) {
        QFile::remove(whole);
        throw;
    }
    QFile::remove(whole);
}

} // namespace kestrava
