#pragma once

#include "base/Clock.h"
#include "base/Wakeup.h"
#include "capture/FrameSource.h"
#include "capture/RecordingClock.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QSizeF>
#include <QUrl>

#include <memory>
#include <optional>
#include <stop_token>

namespace kestrava {

class FrameEncoder;

// Records what a view shows into an H.264 movie while a take plays: pictures are taken back to back and stamped
// with the take's clock when they arrive, so nothing is recorded while the clock stands still. The page renders at
// most 60 times a second, so at most one picture is kept in each sixtieth of a second of the clock (taking pictures
// faster catches every frame the page renders), and a picture with the same pixels as the one before is not
// encoded again: the one before shows on. The movie has a variable frame rate at a time scale of 600; its
// pictures' times, not their number, carry the take's timing. Pictures that arrive while the encoder is busy are
// dropped, never queued. Main thread only; the encoding runs on a thread of its own.
class FrameRecorder {
public:
    static constexpr int timeScale = 600;
    static constexpr int picturesPerSecond = 60;
    static constexpr std::int64_t bitRate = 40'000'000;

    // `wall` gives the pauses between pictures. The movie goes to a new scratch file "raw-….mp4".
    FrameRecorder(FrameSource& view, QSizeF pixelSize, RecordingClock& clock, Clock& wall = Clock::system());
    // Stops capturing; a movie not finished is left behind unfinished and never appears.
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // Starts the movie and the capture loop. Throws ExportError::cannotStart.
    void start();
    // Ends capturing and closes the movie at exactly `duration` seconds, the last picture lasting to the
    // end. Throws ExportError::encoder; the caller owns the file it gives.
    QCoro::Task<QUrl> finish(double duration);
    // Stops everything and removes the movie file; never fails.
    void cancel();
    // cancel() once the picture in flight is done or given up, so that nothing of the recorder is left waiting.
    QCoro::Task<void> discard();

    QUrl url() const { return url_; }
    // Whether a picture taken now would reach the encoder.
    bool isReadyForFrame() const;

private:
    QCoro::Task<void> captureLoop(std::stop_token token, Wakeup ended);
    // Takes one picture; false when the view gave none.
    QCoro::Task<bool> captureFrame(std::stop_token token);
    // A picture taken at clock time `time`; `last` for the closing repeat of the last one, which takes no slot of
    // its own.
    void append(const QImage& image, double time, bool last = false);
    static QCoro::Task<void> wakeAfter(Clock& wall, double seconds, Wakeup wakeup, std::stop_token token);
    void stopLoop();
    // Stops the capture loop and waits until it has ended.
    QCoro::Task<void> endLoop();

    FrameSource& view_;
    RecordingClock& clock_;
    Clock& wall_;
    QSizeF pixelSize_;
    QUrl url_;
    std::unique_ptr<FrameEncoder> encoder_;
    std::optional<std::stop_source> loop_;
    Wakeup loopEnded_;
    std::optional<QImage> lastImage_;
    double lastTime_ = -1;
    std::int64_t lastIndex_ = -1;
    // The clock's reading when the last kept picture arrived (the first one's presentation time is 0 whatever it).
    double lastStamp_ = -1;
};

} // namespace kestrava
