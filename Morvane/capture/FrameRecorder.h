#pragma once

#include "base/Clock.h"
#include "base/Wakeup.h"
#include "capture/SnapshotSource.h"
#include "capture/PictureTally.h"
#include "capture/RecordingClock.h"
#include "platform/media/FrameEncoder.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QSizeF>
#include <QUrl>

#include <memory>
#include <optional>
#include <stop_token>

namespace kestrava {

// Records what a view shows into an H.264 movie while a take plays: pictures are taken back to back and stamped
// with the take's clock when they arrive, so nothing is recorded while the clock stands still. A 60 fps film shows
// one picture a sixtieth of a second of the clock: of two pictures that arrive in one sixtieth the first moves
// back to the end of the sixtieth before when that has none, else the second on to the start of the next one;
// one that would show more than a sixtieth after it arrived replaces the picture before it instead (taking
// pictures back to back catches every frame the page renders). A picture with the same pixels as the one before is
// not encoded again: the one before shows on. The movie has a variable frame rate at a time scale of 600; its
// pictures' times, not their number, carry the take's timing. Pictures that arrive while the encoder is busy are
// dropped, never queued. Main thread only; the encoding runs on a thread of its own.
class FrameRecorder {
public:
    static constexpr int timeScale = 600;
    static constexpr int picturesPerSecond = 60;
    static constexpr std::int64_t bitRate = 40'000'000;

    // `wall` gives the pauses between pictures. The movie goes to a new scratch file "raw-….mp4".
    FrameRecorder(SnapshotSource& view, QSizeF pixelSize, RecordingClock& clock, Clock& wall = Clock::system());
    // Stops capturing; a movie not finished is left behind unfinished and never appears.
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // Starts the movie and the capture loop. Throws ExportError::cannotStart.
    void start();
    // Ends capturing and closes the movie at exactly `duration` seconds, the last picture lasting to the
    // end. Throws ExportError::encoder, or Cancelled when cancel() came meanwhile; the caller owns the file it gives.
    QCoro::Task<QUrl> finish(double duration);
    // Stops everything and removes the movie file; never fails.
    void cancel();
    // cancel() once the picture in flight is done or given up, so that nothing of the recorder is left waiting.
    QCoro::Task<void> discard();

    QUrl url() const { return url_; }
    // Complete once finish() has returned.
    const PictureTally& tally() const { return tally_; }
    // Whether a picture taken now would reach the encoder.
    bool isReadyForFrame() const;

private:
    QCoro::Task<void> captureLoop(std::stop_token token, Wakeup ended);
    // Takes one picture; false when the view gave none.
    QCoro::Task<bool> captureFrame(std::stop_token token);
    // A picture that arrived at clock time `time`: held until the next one arrives and decides the sixtieth it
    // shows in, or takes its place.
    void keep(const QImage& image, double time);
    void append(const QImage& image, double time, FrameEncoder::Repeat repeat);
    // Waits until the encoder takes a picture: the last ones of a take are not dropped for want of room.
    QCoro::Task<void> roomInEncoder();
    // Throws Cancelled once cancel() has let the movie go.
    void throwIfStopped() const;
    static QCoro::Task<void> wakeAfter(Clock& wall, double seconds, Wakeup wakeup, std::stop_token token);
    void stopLoop();
    // Stops the capture loop and waits until it has ended.
    QCoro::Task<void> endLoop();

    SnapshotSource& view_;
    RecordingClock& clock_;
    Clock& wall_;
    QSizeF pixelSize_;
    QUrl url_;
    std::unique_ptr<FrameEncoder> encoder_;
    // The encoder of a cancelled movie while a worker still waits on it.
    std::unique_ptr<FrameEncoder> retired_;
    bool waitingForRoom_ = false;
    std::optional<std::stop_source> loop_;
    Wakeup loopEnded_;
    std::optional<QImage> lastImage_;
    double lastTime_ = -1;
    std::int64_t lastIndex_ = -1;
    // The newest picture taken, not yet given to the encoder: from when it shows, and the clock's reading when it
    // arrived.
    struct Held {
        QImage image;
        double time = 0;
        double arrived = 0;
    };
    std::optional<Held> held_;
    PictureTally tally_;
};

} // namespace kestrava
