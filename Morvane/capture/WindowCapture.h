#pragma once

#include "base/Clock.h"
#include "model/InteractionEvent.h"
#include "model/Recording.h"
#include "platform/screen/WindowList.h"

#include <QCoro/QCoroTask>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

class PointerWatch;
class WindowPicker;
class WindowStream;

// The picker and the recording of one window of another application for a walkthrough take: the movie is
// written straight from the window, the window is followed while it moves, and the pointer is mapped into the
// window's own coordinates. Main thread only; the session makes a new one for every take.
class WindowCapture {
public:
    static constexpr double maxPixels = 3840;
    static constexpr int frameRate = 60;

    explicit WindowCapture(Clock& wall = Clock::system());
    ~WindowCapture();
    WindowCapture(const WindowCapture&) = delete;
    WindowCapture& operator=(const WindowCapture&) = delete;

    std::function<void(const DesktopWindow&)> onChoice;
    std::function<void()> onCancel;
    std::function<void(const QString&)> onFailure;
    // The window went away while it was recorded.
    std::function<void()> onSystemEnd;

    // Shows the window picker; does nothing while it is observed.
    void presentPicker();
    bool observing() const { return observing_; }
    void stopObserving();

    // Takes the chosen window's geometry and owner.
    void prepare(const DesktopWindow& window);
    // Starts recording and returns once the first picture is in the movie. Throws EngineError and the
    // stream's own errors; cancelled, it throws Cancelled after discarding.
    QCoro::Task<void> start(DesktopWindow window, std::stop_token token);

    struct Cursor {
        // In the chosen content's points, origin at the top left; nothing outside the window, before the
        // recording began or while another application is in front.
        std::optional<QPointF> point;
        // The left or right button is down, or was pressed since the previous reading.
        bool pressed = false;
    };
    Cursor cursor();

    // Stops the recording and gives the take with the pointer events at or before the movie's end. Throws
    // EngineError, ExportError (noVideoTrack) and Cancelled; on failure the movie is deleted.
    QCoro::Task<Recording> finish(std::vector<InteractionEvent> events, std::stop_token token);
    // Stops everything and deletes the movie; never fails.
    QCoro::Task<void> discard();

    const QString& chosenName() const { return chosenName_; }
    // A window has been chosen (prepare() ran).
    bool hasWindow() const { return hasWindow_; }
    std::optional<double> startedAt() const { return startedAt_; }
    QSizeF baseSize() const { return baseSize_; }
    QRectF lastScreenRect() const { return lastScreenRect_; }

    // The movie's size for content of `base` points at `scale` pixels a point: at most twice the points, at
    // least the display's own scale up to 2, at most 3840 pixels on the long side, even sides of at least 32.
    static QSize streamSize(QSizeF base, double scale);
    // A point on the screen inside `screenRect` in the coordinates of content of size `base` shown there.
    static QPointF contentPoint(QPointF screenPoint, QRectF screenRect, QSizeF base);

private:
    // Hands work from any thread to the main thread, where it runs only while this capture exists.
    std::function<void(std::function<void(WindowCapture&)>)> poster();
    void cleanUp();

    Clock& wall_;
    std::unique_ptr<WindowPicker> picker_;
    std::unique_ptr<PointerWatch> pointer_;
    bool observing_ = false;
    std::shared_ptr<WindowStream> activeStream_;
    std::optional<QString> movie_;
    bool written_ = false;
    std::optional<QString> issue_;
    QRectF lastScreenRect_;
    QSizeF baseSize_;
    std::optional<uint32_t> sourcePID_;
    QString chosenName_ = QStringLiteral("Desktop app");
    bool hasWindow_ = false;
    std::optional<double> startedAt_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kestrava
