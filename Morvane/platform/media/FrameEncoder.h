#pragma once

#include "platform/media/VideoEncoderSettings.h"
#include "platform/media/VideoWriter.h"

#include <QImage>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace kestrava {

// Encodes pictures into an H.264 movie on a thread of its own. At most `capacity` pictures wait; the owner
// drops a picture instead of queueing more. Methods are called from one owning thread.
class FrameEncoder {
public:
    static constexpr std::size_t capacity = 2;

    // Throws MediaError when the movie cannot be started.
    FrameEncoder(const QString& destination, const VideoEncoderSettings& settings);
    // Without finish(), stops and leaves no movie behind.
    ~FrameEncoder();
    FrameEncoder(const FrameEncoder&) = delete;
    FrameEncoder& operator=(const FrameEncoder&) = delete;

    // What becomes of a picture with the same pixels as the one encoded before it.
    enum class Repeat {
        encode,
        // Left out: the one before shows on until the next.
        skip,
    };

    // Whether a picture would be taken now.
    bool ready() const;
    // Blocks until a picture would be taken, or none ever will.
    void waitForRoom();
    // Queues a picture shown from `index` on (in frames of the settings' rate); false when not ready.
    bool push(QImage picture, std::int64_t index, Repeat repeat = Repeat::encode);
    // Pictures left out so far for having the pixels of the one before.
    int repeats() const;
    // Whether two pictures have the same size, format and pixels; stops at the first row that differs.
    static bool samePixels(const QImage& a, const QImage& b);
    // Waits for the queued pictures and ends the movie at `endIndex`, leaving out pictures at or after it.
    // Blocks; throws MediaError when any picture or the movie could not be written.
    void finish(std::int64_t endIndex);

private:
    struct Item {
        QImage picture;
        std::int64_t index = 0;
        Repeat repeat = Repeat::encode;
    };

    void work();

    QString destination_;
    int frameRate_;
    VideoWriter writer_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<Item> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::int64_t lastIndex_ = -1;
    int repeats_ = 0;
    // The picture encoded last, on the encoder's thread.
    QImage last_;
    std::thread thread_;
};

} // namespace kestrava
