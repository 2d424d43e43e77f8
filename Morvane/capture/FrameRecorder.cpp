#include "capture/FrameRecorder.h"

#include "base/Cancelled.h"
#include "base/Worker.h"
#include "model/ExportError.h"
#include "model/Scratch.h"
#include "platform/media/FrameEncoder.h"
#include "platform/media/FreedMemory.h"
#include "platform/media/MediaError.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// After a picture that could not be taken, so that a failing view cannot spin.
constexpr double retryWait = 0.002;
constexpr double pausedWait = 0.010;
// How long finishing waits for a picture in flight.
constexpr double loopEndWait = 1.0;

QString mediaSentence(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

FrameRecorder::FrameRecorder(SnapshotSource& view, QSizeF pixelSize, RecordingClock& clock, Clock& wall)
    : view_(view)
    , clock_(clock)
    , wall_(wall)
    , pixelSize_(pixelSize)
    , url_(QUrl::fromLocalFile(Scratch::file(QStringLiteral("raw"), QStringLiteral("mp4"))))
{
}

FrameRecorder::~FrameRecorder()
{
    stopLoop();
}

void FrameRecorder::start()
{
    VideoEncoderSettings settings;
    settings.width = static_cast<int>(pixelSize_.width());
    settings.height = static_cast<int>(pixelSize_.height());
    settings.frameRate = timeScale;
    settings.averageBitRate = bitRate;
    settings.maxKeyFrameInterval = 60;
    settings.live = true;
    try {
        encoder_ = std::make_unique<FrameEncoder>(url_.toLocalFile(), settings);
    } catch (const MediaError& error) {
        throw ExportError::cannotStart(
            error.detail().empty() ? QStringLiteral("recorder unavailable") : QString::fromStdString(error.detail()));
    }
    loop_.emplace();
    loopEnded_ = Wakeup();
    captureLoop(loop_->get_token(), loopEnded_);
}

QCoro::Task<void> FrameRecorder::captureLoop(std::stop_token token, Wakeup ended)
{
    // The recorder's members are touched only while the token runs: the recorder stops it before it goes.
    // The next picture is asked for as soon as one arrives, so that every frame the window renders serves one.
    while (!token.stop_requested()) {
        try {
            if (!co_await captureFrame(token) && !token.stop_requested())
                co_await wall_.sleep(retryWait, token);
        } catch (const Cancelled&) {
        }
    }
    ended.wake();
}

QCoro::Task<bool> FrameRecorder::captureFrame(std::stop_token token)
{
    if (clock_.isPaused()) {
        co_await wall_.sleep(pausedWait, token);
        co_return true;
    }
    const double accumulated = clock_.accumulated();
    const double scale = view_.windowScale().value_or(2);
    QImage image;
    try {
        image = co_await view_.snapshot(pixelSize_.width() / scale);
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
    if (token.stop_requested())
        co_return true;
    if (image.isNull())
        co_return false;
    // A picture that straddles a pause is dropped.
    if (clock_.isPaused() || clock_.accumulated() != accumulated)
        co_return true;
    ++tally_.taken;
    keep(image, clock_.now());
    co_return true;
}

void FrameRecorder::keep(const QImage& image, double time)
{
    const auto sixtieth = [](double seconds) { return std::floor(seconds * picturesPerSecond); };
    // The time `ticks` of the movie's time scale into sixtieth `slot`.
    const auto at = [](double slot, int ticks) {
        return (slot * (timeScale / picturesPerSecond) + ticks) / static_cast<double>(timeScale);
    };
    if (held_) {
        if (!(time > held_->arrived))
            return;
        const double slot = sixtieth(held_->time);
        const double arriving = sixtieth(time);
        // A picture the page has not painted anew since the one held, arriving before that one's sixtieth is over,
        // takes no sixtieth of its own.
        if (arriving <= slot && FrameEncoder::samePixels(image, held_->image)) {
            ++tally_.repeated;
            return;
        }
        if (arriving == slot && (!lastImage_ || sixtieth(lastTime_) < slot - 1)) {
            // The one held was painted before it arrived: it shows at the end of the free sixtieth before.
            append(held_->image, at(slot, -1), FrameEncoder::Repeat::skip);
            held_ = Held{image, time, time};
        } else if (arriving == slot) {
            // Else the new one shows from the start of the next sixtieth, less than a sixtieth after it arrived.
            append(held_->image, held_->time, FrameEncoder::Repeat::skip);
            held_ = Held{image, at(slot + 1, 0), time};
        } else if (arriving < slot) {
            // A film shows one picture a sixtieth: the newest takes the place of the one held.
            ++tally_.replaced;
            held_ = Held{image, held_->time, time};
        } else {
            append(held_->image, held_->time, FrameEncoder::Repeat::skip);
            held_ = Held{image, time, time};
        }
        return;
    }
    held_ = Held{image, time, time};
}

void FrameRecorder::append(const QImage& image, double time, FrameEncoder::Repeat repeat)
{
    if (!(time > lastTime_) || !encoder_)
        return;
    if (!encoder_->ready()) {
        ++tally_.refused;
        return;
    }
    const QSize size(static_cast<int>(pixelSize_.width()), static_cast<int>(pixelSize_.height()));
    QImage picture = image;
    if (image.size() != size) {
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return;
        QPainter painter;
        // A picture that cannot be drawn is dropped rather than recorded blank.
        if (!painter.begin(&picture))
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), pixelSize_), image);
        painter.end();
    }
    const double presentation = lastImage_ ? time : 0.0;
    const std::int64_t index = std::llround(presentation * timeScale);
    if (index <= lastIndex_)
        return;
    if (!encoder_->push(std::move(picture), index, repeat)) {
        ++tally_.refused;
        return;
    }
    lastTime_ = presentation;
    lastIndex_ = index;
    lastImage_ = image;
}

void FrameRecorder::stopLoop()
{
    if (loop_) {
        loop_->request_stop();
        loop_.reset();
    }
}

bool FrameRecorder::isReadyForFrame() const
{
    return encoder_ && encoder_->ready();
}

QCoro::Task<void> FrameRecorder::wakeAfter(Clock& wall, double seconds, Wakeup wakeup, std::stop_token token)
{
    try {
        co_await wall.sleep(seconds, token);
    } catch (const Cancelled&) {
        co_return;
    }
    wakeup.wake();
}

QCoro::Task<void> FrameRecorder::endLoop()
{
    if (!loop_)
        co_return;
    stopLoop();
    // The picture in flight completes or is dropped first; a view that never answers is not waited for.
    const Wakeup ended = loopEnded_;
    std::stop_source timer;
    QCoro::Task<void> limit = wakeAfter(wall_, loopEndWait, ended, timer.get_token());
    co_await ended;
    timer.request_stop();
    // Nothing of the loop is left suspended, even when the program ends right after.
    co_await limit;
}

QCoro::Task<void> FrameRecorder::roomInEncoder()
{
    if (FrameEncoder* encoder = encoder_.get()) {
        waitingForRoom_ = true;
        co_await onWorker({}, [encoder](std::stop_token) { encoder->waitForRoom(); });
        waitingForRoom_ = false;
        retired_.reset();
    }
    throwIfStopped();
}

void FrameRecorder::throwIfStopped() const
{
    if (!encoder_)
        throw Cancelled{};
}

QCoro::Task<QUrl> FrameRecorder::finish(double duration)
{
    co_await endLoop();
    throwIfStopped();
    if (held_) {
        co_await roomInEncoder();
        append(held_->image, held_->time, FrameEncoder::Repeat::skip);
        held_.reset();
    }
    if (!lastImage_) {
        encoder_.reset();
        throw ExportError::encoder(QStringLiteral("no frames were captured from the page"));
    }
    co_await roomInEncoder();
    append(*lastImage_, std::max(duration - 1.0 / 60, lastTime_ + 1.0 / timeScale), FrameEncoder::Repeat::encode);
    const std::int64_t end = std::llround(duration * timeScale);
    std::shared_ptr<FrameEncoder> encoder(std::move(encoder_));
    // What the encoder held goes back to the system with it, not to the export after the take.
    auto close = [encoder = std::move(encoder), end](std::stop_token) mutable {
        encoder->finish(end);
        const int repeats = encoder->repeats();
        encoder.reset();
        returnFreedMemory();
        return repeats;
    };
    try {
        tally_.repeated += co_await onWorker({}, std::move(close));
    } catch (const MediaError& error) {
        throw ExportError::encoder(mediaSentence(error));
    }
    co_return url_;
}

void FrameRecorder::cancel()
{
    stopLoop();
    // A worker waiting for room still uses the encoder: it goes once the wait ends.
    if (waitingForRoom_)
        retired_ = std::move(encoder_);
    encoder_.reset();
    QFile::remove(url_.toLocalFile());
}

QCoro::Task<void> FrameRecorder::discard()
{
    co_await endLoop();
    cancel();
}

} // namespace kestrava
