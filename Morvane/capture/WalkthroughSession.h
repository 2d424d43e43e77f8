#pragma once

#include "base/Clock.h"
#include "base/Json.h"
#include "base/TaskHandle.h"
#include "capture/MicrophoneRecorder.h"
#include "capture/PageLoadState.h"
#include "capture/RecordingClock.h"
#include "capture/TranscriptionChoice.h"
#include "capture/WalkthroughEdit.h"
#include "model/CaptureSource.h"
#include "model/DemoScript.h"
#include "model/InteractionEvent.h"
#include "platform/screen/WindowList.h"

#include <QPointF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QObject;

namespace kestrava {

class AutomationEngine;
class FrameRecorder;
class WebViewFrames;
class WindowCapture;

// One walkthrough recording made by hand, from the choice of source to the hand-over of the cut take: the
// microphone permission, the page load in the session's own engine, the countdown, the capture with the
// microphone and the pointer, and the end of the take. Main thread only.
class WalkthroughSession {
public:
    struct Phase {
        enum class Kind { countdown, setup, picking, loading, ready, recording, processing };
        Kind kind = Kind::setup;
        int count = 0; // the number shown, for countdown

        static Phase countdown(int n) { return {Kind::countdown, n}; }
        bool operator==(const Phase&) const = default;
    };

    // The floating recording control of a window take, made by the interface; removed by destroying it.
    class Control {
    public:
        virtual ~Control() = default;
        // Shows it in front of other windows without activating the application.
        virtual void present() = 0;
    };
    // Makes the floating recording control of a window take; the session shows it and removes it when tracking
    // ends.
    using ControlFactory = std::function<std::unique_ptr<Control>(WalkthroughSession&)>;

    // `wall` times the countdown ticks and the tracking loop and is the take's host clock.
    explicit WalkthroughSession(QString address, Clock& wall = Clock::system());
    ~WalkthroughSession();
    WalkthroughSession(const WalkthroughSession&) = delete;
    WalkthroughSession& operator=(const WalkthroughSession&) = delete;

    // Seconds between countdown numbers.
    static double tick();
    static constexpr double trackingPoll = 0.016;
    static constexpr double publishInterval = 0.08;
    static constexpr double maxTake = 3599;

    // Choices made before the take.
    CaptureSource::Kind kind = CaptureSource::Kind::web;
    QString address;
    AspectRatio aspect = AspectRatio::landscape;
    bool tighten = true;
    bool micEnabled = false;
    TranscriptionChoice transcription;
    // A recorded file standing in for the microphone in an isolated session.
    std::optional<QUrl> fixtureMic;
    // Called once when the session ends: with the edit of the handed-over take, or nothing when cancelled.
    std::function<void(std::optional<WalkthroughEdit>)> onClose;
    ControlFactory makeControl;
    // Called after any shown value changed.
    std::function<void()> onChange;
    // Called while a web take records when the page lets an Escape through, one it did not keep for itself.
    std::function<void()> onPageEscape;

    // Shown values.
    const Phase& phase() const { return phase_; }
    bool authorizing() const { return authorizing_; }
    double level() const { return level_; }
    const std::optional<QString>& micIssue() const { return micIssue_; }
    const std::optional<QString>& issue() const { return issue_; }
    double elapsed() const { return elapsed_; }
    const QString& host() const { return host_; }
    const PageLoadState& pageState() const { return pageState_; }
    bool isRecording() const { return phase_.kind == Phase::Kind::recording; }
    bool isCounting() const { return phase_.kind == Phase::Kind::countdown; }
    bool showingBrowser() const;
    QString title() const;
    bool isFinished() const { return finished_; }

    AutomationEngine& engine() const { return *engine_; }
    const std::vector<InteractionEvent>& events() const { return events_; }
    const std::map<double, QString>& labels() const { return labels_; }

    // The user chose the source and asks to go on.
    void choose();
    // A window was chosen in the picker (or, in an isolated session, from setup): counts down to its take.
    void chooseWindow(const DesktopWindow& window);
    // Starts the countdown of a web take when the page is ready.
    void recordWeb();
    // Ends the take and hands it over through onClose.
    void stop();
    // Abandons the session; onClose gets nothing.
    void cancel();
    // The user edited the field the problem came from.
    void clearIssue() { set(issue_, std::optional<QString>{}); }
    // Shows the choices written into the public fields above.
    void choicesChanged() { changed(); }
    // The floating control while one is shown.
    Control* control() const { return control_.get(); }
    // Logs one pointer sample in the take's points.
    void track(QPointF point, bool clicked);

    // The source name a take's title gives: slashes, colons and line breaks become spaces, white space runs one
    // space, at most 96 user-perceived characters; "Walkthrough" when nothing is left.
    static QString sourceName(const QString& title);

private:
    void chooseSource();
    void bind(WindowCapture& capture);
    void fail(const QString& message);
    void begin(std::optional<DesktopWindow> window);
    QCoro::Task<void> countdownAndStart(std::optional<DesktopWindow> window, std::stop_token token);
    QCoro::Task<Recording> webTake(std::stop_token token);
    void activateApplication();
    static QCoro::Task<void> discardCapture(std::shared_ptr<WindowCapture> capture);
    QCoro::Task<void> endTake(std::stop_token token);
    double now() const;
    void beginTracking();
    // Arms the Escape watch of the document the page shows.
    void watchPage();
    QCoro::Task<void> watchEscape(std::stop_token token);
    QCoro::Task<void> trackingLoop(std::stop_token token);
    void publish(double time);
    std::optional<QPointF> webPoint(QPointF scenePoint) const;
    void readLabel(std::optional<QPointF> point, double time);
    static QCoro::Task<void> storeLabel(
        WalkthroughSession* session, std::weak_ptr<bool> alive, QUuid take, double time, QCoro::Task<Json> reading);
    void endTracking();
    void reset();
    void changed();

    template <typename T> void set(T& field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        changed();
    }

    Clock& wall_;
    bool authorizing_ = false;
    double level_ = 0;
    std::optional<QString> micIssue_;
    std::unique_ptr<MicrophoneRecorder> mic_;
    std::optional<QString> issue_;
    Phase phase_;
    double elapsed_ = 0;
    QString host_;
    PageLoadState pageState_;
    std::unique_ptr<AutomationEngine> engine_;
    std::unique_ptr<RecordingClock> clock_;
    std::unique_ptr<WebViewFrames> frames_;
    // Shared with the take being finished, which may outlive the session.
    std::shared_ptr<FrameRecorder> webRecorder_;
    std::optional<double> viewScale_;
    std::shared_ptr<WindowCapture> window_;
    std::unique_ptr<Control> control_;
    std::unique_ptr<QObject> mouseObserver_;
    // The context of the page's navigation watch while a web take records.
    std::unique_ptr<QObject> pageObserver_;
    bool wasDown_ = false;
    std::map<double, QString> labels_;
    QUuid sessionID_ = QUuid::createUuid();
    bool finished_ = false;
    std::vector<InteractionEvent> events_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::stop_source reads_;
    TaskHandle timer_;
    TaskHandle keyWatch_;
    TaskHandle task_;
};

} // namespace kestrava
