/*
 * Drives a walkthrough take from the choice of a page or window through countdown, recording and
 * processing to the edit passed to onClose. phase_ is the gate the entry points check; the
 * asynchronous steps run in task_ and the polling loop in timer_. Web takes use engine_, frames_
 * and webRecorder_, window takes use window_, and both collect pointer events through track. A
 * failure returns to setup for another try, whereas cancel and a completed take set finished_,
 * which bars a new start.
 */
#include "capture/WalkthroughSession.h"

#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "base/Text.h"
#include "capture/AutomationEngine.h"
#include "capture/EngineError.h"
#include "capture/FrameRecorder.h"
#include "capture/RecordingRun.h"
#include "capture/WalkthroughText.h"
#include "capture/WebViewFrames.h"
#include "capture/WindowCapture.h"
#include "model/ExportError.h"
#include "model/ProjectSetup.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/web/WebView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrava {

namespace {

using Kind = WalkthroughSession::Phase::Kind;

// Reads the label of the control at (x, y), fractions of the viewport, or the page's opening heading; never a
// typed value, a password or a field in an editable region.
const QString labelReader = QStringLiteral(R"JS(
// The first 60 UTF-16 units, less the grapheme they would cut through.
const cut = (text) => {
    text = text || '';
    let end = 0;
    for (const { index, segment } of new Intl.Segmenter('en', { granularity: 'grapheme' }).segment(text)) {
        if (index + segment.length > 60) break;
        end = index + segment.length;
    }
    return text.slice(0, end);
};
const hiddenOrEditable = '[hidden], [aria-hidden="true"], [contenteditable]';
if (opening) {
    for (const el of document.querySelectorAll('h1, h2, [role="heading"]')) {
        if (el.closest('form, ' + hiddenOrEditable)) continue;
        const box = el.getBoundingClientRect();
        if (box.width > 0 && box.top < window.innerHeight) return cut(el.innerText);
    }
    return '';
}
const hit = document.elementFromPoint(x * window.innerWidth, y * window.innerHeight);
if (!hit || hit.closest('[contenteditable], input[type="password"], [aria-hidden="true"]')) return '';
const control = hit.closest('button, a, summary, label, input, select, textarea, '
    + '[role="button"], [role="link"], [role="tab"], [role="menuitem"], [role="switch"]');
if (!control) return '';
const tag = control.tagName.toLowerCase();
if (tag === 'input' || tag === 'textarea' || tag === 'select') {
    const autocomplete = (control.getAttribute('autocomplete') || '').toLowerCase();
    const type = (control.getAttribute('type') || '').toLowerCase();
    if (autocomplete.includes('password') || autocomplete.includes('cc-') || type === 'email' || type === 'tel')
        return '';
    return cut(control.getAttribute('aria-label') || control.getAttribute('placeholder') || '');
}
const text = control.getAttribute('aria-label') || control.innerText || '';
return cut(text.trim().replace(/^\+\s*/, ''));
)JS");

// Passes the presses and moves of the pointer over a window to a handler, leaving the events unchanged.
class PointerMonitor final : public QObject {
public:
    using Handler = std::function<void(QPointF scenePoint, bool clicked)>;

    PointerMonitor(QWindow& window, Handler handler)
        : handler_(std::move(handler))
    {
        // The filter sits on the window, so it sees pointer events before the item under the
        // pointer does. Qt removes it when the monitor is destroyed, which is how endTracking
        // silences it.
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A move reports false even during a drag, so one press counts as one click; presses
            // of other buttons are not passed on at all.
            const bool press = type == QEvent::MouseButtonPress
                && (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton);
            if (type == QEvent::MouseMove || press)
                handler_(mouse->scenePosition(), press);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Handler handler_;
};

} // namespace

// The length of one countdown step. Three steps make 3.0 in all, or 0.36 in an isolated session.
double WalkthroughSession::tick()
{
    return AppInfo::isolatedSession() ? 0.12 : 1.0;
}

WalkthroughSession::WalkthroughSession(QString address_, Clock& wall)
    : address(std::move(address_))
    , wall_(wall)
    , engine_(std::make_unique<AutomationEngine>())
    , clock_(std::make_unique<RecordingClock>(wall))
{
    // alive_ is a token for the session's lifetime. Callbacks that may arrive late hold it weakly
    // and test it before they touch the session.
    std::weak_ptr<bool> alive = alive_;
    engine_->setLoadStateHandler([this, alive](const PageLoadState& state) {
        if (alive.expired())
            return;
        set(pageState_, state);
        const QUrl url = engine_->webView().url();
        // A page without a host leaves the earlier name in place; after a redirect the name
        // becomes that of the page reached.
        if (state.kind == PageLoadState::Kind::loaded && !url.host().isEmpty())
            set(host_, url.host(QUrl::FullyEncoded));
    });
}

WalkthroughSession::~WalkthroughSession()
{
    // The token goes first, so a callback set off by the teardown below finds it expired. Unlike
    // cancel, destruction does not call onClose.
    alive_.reset();
    window_.reset();
    reads_.request_stop();
    task_.cancel();
    timer_.cancel();
    if (webRecorder_)
        webRecorder_->cancel();
}

void WalkthroughSession::changed()
{
    if (onChange)
        onChange();
}

bool WalkthroughSession::showingBrowser() const
{
    return kind == CaptureSource::Kind::web && phase_.kind != Kind::setup && phase_.kind != Kind::picking;
}

QString WalkthroughSession::title() const
{
    if (kind == CaptureSource::Kind::window)
        return window_ && window_->hasWindow() ? window_->chosenName() : QStringLiteral("App window");
    return host_;
}

void WalkthroughSession::choose()
{
    // The phase is still setup while the microphone permission is pending, so authorizing_ is what
    // turns away a second call during that wait.
    if (phase_.kind != Kind::setup || finished_ || authorizing_)
        return;
    set(issue_, std::optional<QString>{});
    set(micIssue_, std::optional<QString>{});
    if (!micEnabled || (AppInfo::isolatedSession() && fixtureMic)) {
        chooseSource();
        return;
    }
    set(authorizing_, true);
    task_.start([this](std::stop_token token) -> QCoro::Task<void> {
        try {
            co_await MicrophoneRecorder::authorize();
        } catch (const std::exception& error) {
            if (!token.stop_requested())
                set(issue_, std::optional<QString>(QString::fromUtf8(error.what())));
            set(authorizing_, false);
            co_return;
        }
        // authorize takes no token, so the session may have been cancelled during the wait;
        // without this test a picker or page would still open afterwards.
        if (!finished_ && !token.stop_requested())
            chooseSource();
        set(authorizing_, false);
    });
}

void WalkthroughSession::chooseSource()
{
    if (kind == CaptureSource::Kind::window) {
        set(phase_, Phase{Kind::picking});
        // The handlers are bound before the picker opens, because its answer comes back through
        // them.
        window_ = std::make_shared<WindowCapture>(wall_);
        bind(*window_);
        changed();
        window_->presentPicker();
        return;
    }
    std::optional<QUrl> url;
    // The sample page is used as it is; other addresses go through ProjectSetup. An address that
    // yields no URL leaves the phase in setup, so the user can correct it and choose again.
    if (AppInfo::isolatedSession() && address == AppInfo::sampleURL().toString()) {
        url = AppInfo::sampleURL();
    } else {
        ProjectSetup setup;
        setup.source = ProjectSetup::Source::website;
        setup.address = address;
        url = setup.website();
    }
    if (!url) {
        set(issue_, std::optional<QString>(QStringLiteral("Enter a website address or a localhost URL.")));
        return;
    }
    const QString host = url->host(QUrl::FullyEncoded);
    set(host_, host.isEmpty() ? QStringLiteral("Website") : host);
    set(phase_, Phase{Kind::loading});
    task_.start([this, page = *url](std::stop_token token) -> QCoro::Task<void> {
        try {
            co_await engine_->load(page, token);
            throwIfCancelled(token);
        } catch (const Cancelled&) {
            co_return;
        } catch (const std::exception& error) {
            // Once a stop is requested, whoever asked for it decides the next phase; calling fail
            // here would overwrite that with an error.
            if (token.stop_requested())
                co_return;
            fail(QString::fromUtf8(error.what()));
            co_return;
        }
        set(phase_, Phase{Kind::ready});
    });
}

// Ties the capture's callbacks to this session. reset clears them again before it gives the
// capture up.
void WalkthroughSession::bind(WindowCapture& capture)
{
    std::weak_ptr<bool> alive = alive_;
    capture.onChoice = [this, alive](const DesktopWindow& window) {
        if (!alive.expired())
            chooseWindow(window);
    };
    capture.onCancel = [this, alive] {
        if (!alive.expired())
            set(phase_, Phase{Kind::setup});
    };
    capture.onFailure = [this, alive](const QString& message) {
        if (!alive.expired())
            fail(message);
    };
    // A window closed while recording ends the take in the normal way and keeps what was recorded.
    // During the countdown there is nothing to keep, so it is a failure; in other phases the event
    // is ignored.
    capture.onSystemEnd = [this, alive] {
        if (alive.expired())
            return;
        if (phase_.kind == Kind::recording)
            stop();
        else if (phase_.kind == Kind::countdown)
            fail(QStringLiteral("The selected window was closed."));
    };
}

void WalkthroughSession::chooseWindow(const DesktopWindow& window)
{
    if (finished_)
        return;
    // An isolated session may name a window straight from setup, without the picker. That is why
    // window_ can still be null and kind can still be web below.
    if (phase_.kind != Kind::picking && !(AppInfo::isolatedSession() && phase_.kind == Kind::setup))
        return;
    if (!window_) {
        window_ = std::make_shared<WindowCapture>(wall_);
        bind(*window_);
    }
    if (kind != CaptureSource::Kind::window) {
        kind = CaptureSource::Kind::window;
        changed();
    }
    window_->prepare(window);
    const QRect frame = window.frame;
    // A frame less than 1 high would divide by zero, so its width stands in for the ratio. 1600 ×
    // 900 gives 1.78, landscape; 1000 × 800 gives 1.25, square; 600 × 900 gives 0.67, portrait.
    const double ratio = frame.height() >= 1 ? double(frame.width()) / frame.height() : frame.width();
    const AspectRatio shape
        = ratio >= 1.32 ? AspectRatio::landscape : (ratio < 0.76 ? AspectRatio::portrait : AspectRatio::square);
    if (aspect != shape) {
        aspect = shape;
        changed();
    }
    if (!AppInfo::isolatedSession() && makeControl) {
        control_ = makeControl(*this);
        if (control_)
            control_->present();
    }
    begin(window);
}

void WalkthroughSession::recordWeb()
{
    // The phase stays ready when the user follows a link, so the page state is tested too and a
    // page that is still loading cannot start a take.
    if (phase_.kind != Kind::ready || pageState_.kind != PageLoadState::Kind::loaded || finished_)
        return;
    if (QQuickItem* item = engine_->webView().item())
        item->forceActiveFocus();
    begin(std::nullopt);
}

void WalkthroughSession::fail(const QString& message)
{
    if (finished_)
        return;
    // reset leaves phase_ and finished_ alone; setting the phase to setup afterwards is what makes
    // another attempt possible.
    reset();
    set(issue_, std::optional<QString>(message));
    set(phase_, Phase{Kind::setup});
}

void WalkthroughSession::begin(std::optional<DesktopWindow> window)
{
    // Drops what an earlier attempt collected, so its events and labels cannot reach the new take.
    events_.clear();
    set(elapsed_, 0.0);
    labels_.clear();
    // storeLabel compares this id, so a label still being read for an earlier attempt is thrown
    // away when it arrives.
    sessionID_ = QUuid::createUuid();
    clock_ = std::make_unique<RecordingClock>(wall_);
    set(phase_, Phase::countdown(3));
    task_.start([this, window = std::move(window)](
                    std::stop_token token) { return countdownAndStart(window, std::move(token)); });
}

QCoro::Task<void> WalkthroughSession::countdownAndStart(std::optional<DesktopWindow> window, std::stop_token token)
{
    try {
        set(phase_, Phase::countdown(3));
        // The test for the last count follows the sleep, so 3, 2 and 1 each stay up for a full
        // tick.
        for (;;) {
            co_await wall_.sleep(tick(), token);
            throwIfCancelled(token);
            if (phase_.count <= 1)
                break;
            set(phase_, Phase::countdown(phase_.count - 1));
        }
        // Prepared ahead of the video, so that setup time does not fall inside the take. mic_ is
        // assigned only after prepare returns; if it throws, there is no half-ready microphone to
        // finish or discard.
        if (micEnabled && !AppInfo::isolatedSession()) {
            auto mic = std::make_unique<MicrophoneRecorder>();
            mic->prepare();
            mic_ = std::move(mic);
        }
        if (window && window_) {
            // The local pointer keeps the capture alive across the wait, since reset may move
            // window_ away meanwhile.
            const std::shared_ptr<WindowCapture> capture = window_;
            co_await capture->start(*window, token);
            throwIfCancelled(token);
        } else {
            const AspectRatio shape = aspect;
            const QSizeF points = RecordingRun::viewport(shape);
            const int scale = RecordingRun::pixelsPerPoint(shape);
            WebView& view = engine_->webView();
            frames_ = std::make_unique<WebViewFrames>(view);
            viewScale_ = view.pixelScale();
            // Divides by the window's own scale so it is not applied twice: 2 pixels per point on
            // a window scale of 2 sets 1, and an unknown window scale counts as 1. viewScale_
            // keeps the former value for endTake or reset to restore.
            view.setPixelScale(scale / frames_->windowScale().value_or(1));
            co_await frames_->settle(points.width(), scale, token);
            throwIfCancelled(token);
            webRecorder_ = std::make_shared<FrameRecorder>(*frames_, points * scale, *clock_, wall_);
            webRecorder_->start();
            clock_->resume();
        }
        if (mic_) {
            // The sound starts after the picture, so the take time is read just before recording
            // begins and kept as the offset that places the sound on the take's timeline.
            const double t = now();
            AudioRecorder* recorder = mic_->recorder();
            if (!recorder || !recorder->record())
                throw MicrophoneTake::Issue(MicrophoneTake::Issue::Case::missing);
            mic_->offset = t;
        }
    } catch (const Cancelled&) {
        co_return;
    } catch (const std::exception& error) {
        if (!token.stop_requested())
            fail(QString::fromUtf8(error.what()));
        co_return;
    }
    set(phase_, Phase{Kind::recording});
    // Must follow the change to recording: in another phase trackingLoop ends at once and track
    // drops its points.
    beginTracking();
}

// The time within the take. A window take counts from the start its capture reports, never below
// 0; a web take uses clock_, which runs from the recorder's start and stands still once stop
// pauses it.
double WalkthroughSession::now() const
{
    if (window_) {
        if (const std::optional<double> started = window_->startedAt())
            return std::max(0.0, wall_.now() - *started);
    }
    return clock_->now();
}

void WalkthroughSession::beginTracking()
{
    if (kind == CaptureSource::Kind::web) {
        // Without a point the script reads the opening heading, stored at time 0 so that the start
        // of the take can have a label before any click.
        readLabel(std::nullopt, 0);
        QQuickItem* item = engine_->webView().item();
        if (item && item->window()) {
            std::weak_ptr<bool> alive = alive_;
            // The only source of clicks on the web path; trackingLoop adds polled positions but
            // passes false for the click.
            mouseObserver_
                = std::make_unique<PointerMonitor>(*item->window(), [this, alive, item](QPointF at, bool press) {
                      if (alive.expired() || phase_.kind != Kind::recording)
                          return;
                      if (auto point = webPoint(item->mapFromScene(at)))
                          track(*point, press);
                  });
        }
    }
    // Starts from the real button state, so a button already held when recording begins is not
    // taken for a click until it is released and pressed again.
    wasDown_ = window_ ? window_->cursor().pressed
                       : bool(QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton));
    timer_.start([this](std::stop_token token) { return trackingLoop(std::move(token)); });
}

QCoro::Task<void> WalkthroughSession::trackingLoop(std::stop_token token)
{
    while (!token.stop_requested() && phase_.kind == Kind::recording) {
        const double t = now();
        if (t - elapsed_ >= publishInterval)
            publish(t);
        // stop cancels the timer this loop runs in, so the loop returns at once instead of going
        // on to another poll.
        if (t >= maxTake) {
            stop();
            co_return;
        }
        if (!AppInfo::isolatedSession() && window_) {
            const WindowCapture::Cursor cursor = window_->cursor();
            // wasDown_ follows the button even when there is no point to track; a press begun then
            // does not turn into a click when the point returns.
            if (cursor.point)
                track(*cursor.point, cursor.pressed && !wasDown_);
            wasDown_ = cursor.pressed;
        } else if (!AppInfo::isolatedSession()) {
            QQuickItem* item = engine_->webView().item();
            QWindow* window = item ? item->window() : nullptr;
            // When another application is in front, the pointer may lie over the page's area
            // without being meant for it, so those positions are left out.
            if (window && window->isActive()) {
                if (auto point = webPoint(item->mapFromGlobal(QCursor::pos())))
                    track(*point, false);
            }
        }
        co_await wall_.sleep(trackingPoll, token);
    }
}

void WalkthroughSession::publish(double time)
{
    set(elapsed_, time);
    if (!mic_)
        return;
    AudioRecorder* recorder = mic_->recorder();
    // Maps a power of -52 or less to 0, -26 to 0.5 and 0 to 1. A recorder that is not running
    // shows 0.
    const bool recording = recorder && recorder->isRecording();
    set(level_, recording ? std::clamp((recorder->averagePower(0) + 52) / 52, 0.0, 1.0) : 0.0);
    // Allows 0.4 s after the microphone's start before a silent recorder is reported. Only the
    // issue is set; the video take goes on.
    if (time - mic_->offset > 0.4 && !recording) {
        const MicrophoneTake::Issue stopped(MicrophoneTake::Issue::Case::stopped);
        set(micIssue_, std::optional<QString>(QString::fromUtf8(stopped.what())));
    }
}

void WalkthroughSession::track(QPointF point, bool clicked)
{
    // A NaN coordinate has to be refused here, because comparisons with it are false and it would
    // pass the distance filter below.
    if (phase_.kind != Kind::recording || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return;
    const double t = now();
    if (!events_.empty()) {
        const InteractionEvent last = events_.back();
        const double dt = t - last.timestamp;
        const double d = std::hypot(point.x() - last.cursorPoint.x(), point.y() - last.cursorPoint.y());
        // Thins out moves that come within 14 ms of the last event or travel less than 1.2 units.
        // Clicks are kept however close they are.
        if (!clicked && (dt < 0.014 || d < 1.2))
            return;
        // After a rest, repeats the old position just before the new one, so the path between
        // events does not read as a slow drift. With the last event at 2.0 s and a move at 3.0 s,
        // the pointer holds until 2.955 s. The gap of more than 0.14 s keeps the added event later
        // than the last one, so events stay in time order.
        if (dt > 0.14 && d > 1)
            events_.push_back(InteractionEvent{t - 0.045, last.cursorPoint, false, std::nullopt});
    }
    events_.push_back(InteractionEvent{t, point, clicked, std::nullopt});
    if (clicked && kind == CaptureSource::Kind::web)
        readLabel(point, t);
}

std::optional<QPointF> WalkthroughSession::webPoint(QPointF itemPoint) const
{
    QQuickItem* item = engine_->webView().item();
    if (!item)
        return std::nullopt;
    const QRectF bounds = item->boundingRect();
    // Rejects an empty item before the divisions below, and points outside the page. A point at x
    // = 200 on an item 800 wide lands a quarter of the way across the viewport, whatever size the
    // page is shown at.
    if (bounds.width() <= 0 || bounds.height() <= 0 || !bounds.contains(itemPoint))
        return std::nullopt;
    const QSizeF viewport = RecordingRun::viewport(aspect);
    return QPointF((itemPoint.x() - bounds.left()) * viewport.width() / bounds.width(),
        (itemPoint.y() - bounds.top()) * viewport.height() / bounds.height());
}

void WalkthroughSession::readLabel(std::optional<QPointF> point, double time)
{
    const QSizeF viewport = RecordingRun::viewport(aspect);
    Json arguments = Json::object();
    arguments["opening"] = !point.has_value();
    arguments["x"] = point ? point->x() / viewport.width() : 0.0;
    arguments["y"] = point ? point->y() / viewport.height() : 0.0;
    // Not awaited, so a slow page does not hold up tracking. The viewport point is turned into
    // fractions above, as the script multiplies them by the page's own inner size.
    storeLabel(this, alive_, sessionID_, time,
        engine_->webView().call(WebWorld::application, labelReader, std::move(arguments), reads_.get_token()));
}

// May outlive the session, so it takes the session as a plain pointer and relies on `alive` to
// tell whether that pointer can still be used.
QCoro::Task<void> WalkthroughSession::storeLabel(
    WalkthroughSession* session, std::weak_ptr<bool> alive, QUuid take, double time, QCoro::Task<Json> reading)
{
    Json result;
    try {
        result = co_await std::move(reading);
    } catch (...) {
        // A failed or cancelled reading costs only this label; the take goes on without it.
        co_return;
    }
    // The token is tested first, because the pointer must not be followed once the session is
    // gone.
    if (alive.expired() || session->sessionID_ != take || !result.is_string())
        co_return;
    if (auto label = WalkthroughText::label(QString::fromStdString(result.get<std::string>())))
        session->labels_[time] = *label;
}

void WalkthroughSession::endTracking()
{
    // Shared by stop and reset: ends both sources of pointer events, the polling and the event
    // filter, and then releases the control.
    timer_.cancel();
    mouseObserver_.reset();
    control_.reset();
}

void WalkthroughSession::stop()
{
    if (phase_.kind != Kind::recording || finished_)
        return;
    set(phase_, Phase{Kind::processing});
    if (mic_ && mic_->recorder())
        mic_->recorder()->stop();
    // Freezes the time that webTake reads as the duration, so the processing that follows does not
    // lengthen the take. The phase has already left recording, which also makes a second stop
    // return at once.
    clock_->pause();
    endTracking();
    if (window_ && !AppInfo::isolatedSession())
        activateApplication();
    task_.start([this](std::stop_token token) { return endTake(std::move(token)); });
}

void WalkthroughSession::activateApplication()
{
    QWindow* front = QGuiApplication::focusWindow();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // Without a focused window, takes the first visible ordinary one. Qt::Tool includes the
        // Qt::Window bit, so tool windows need the second test to be passed over.
        if (!front && window->isVisible() && window->flags().testFlag(Qt::Window)
            && !window->flags().testFlag(Qt::Tool))
            front = window;
    }
    if (front) {
        front->raise();
        front->requestActivate();
    }
}

QCoro::Task<Recording> WalkthroughSession::webTake(std::stop_token token)
{
    const double duration = clock_->now();
    // Thrown while webRecorder_ is still set, so the reset that follows through fail cancels the
    // unfinished recording.
    if (duration < 0.5)
        throw EngineError::actionFailed(QStringLiteral("Record at least one second."));
    const std::shared_ptr<FrameRecorder> recorder = webRecorder_;
    const QUrl movie = co_await recorder->finish(duration);
    throwIfCancelled(token);
    Recording take;
    take.rawURL = movie;
    take.duration = duration;
    take.viewport = RecordingRun::viewport(aspect);
    take.events = events_;
    take.media = Scratch::Media(movie.toLocalFile());
    co_return take;
}

QCoro::Task<void> WalkthroughSession::endTake(std::stop_token token)
{
    std::optional<WalkthroughEdit> edit;
    try {
        Recording take;
        if (webRecorder_) {
            take = co_await webTake(token);
            throwIfCancelled(token);
            webRecorder_.reset();
            // The exchange empties viewScale_ as the scale is restored, so a later reset does not
            // set it a second time.
            if (viewScale_)
                engine_->webView().setPixelScale(*std::exchange(viewScale_, std::nullopt));
        } else if (window_) {
            const std::shared_ptr<WindowCapture> capture = window_;
            take = co_await capture->finish(events_, token);
        } else {
            throw ExportError::noVideoTrack();
        }
        throwIfCancelled(token);

        if (micEnabled) {
            // Trouble with the sound does not cost the video: an error becomes micIssue_ and the
            // take goes on without a microphone track. Cancellation is the exception and ends the
            // whole task.
            try {
                if (AppInfo::isolatedSession() && fixtureMic) {
                    take.microphone = co_await MicrophoneTake::recording(*fixtureMic, 0, std::nullopt);
                } else if (mic_) {
                    take.microphone = co_await mic_->finish();
                }
                if (!take.microphone)
                    throw MicrophoneTake::Issue(MicrophoneTake::Issue::Case::invalid);
            } catch (const Cancelled&) {
                throw;
            } catch (const std::exception& error) {
                throwIfCancelled(token);
                set(micIssue_,
                    std::optional<QString>(QStringLiteral("Your video is safe. ") + QString::fromUtf8(error.what())));
            }
            mic_.reset();
        }
        throwIfCancelled(token);

        CaptureSource source;
        source.kind = kind;
        source.takeID = QUuid::createUuid();
        source.name = sourceName(title());
        edit = WalkthroughEdit::make(take, source, aspect, tighten, labels_);
        if (!edit)
            throw EngineError::actionFailed(
                QStringLiteral("This take is too short to edit. Record at least one second."));
    } catch (const Cancelled&) {
        co_return;
    } catch (const std::exception& error) {
        if (!token.stop_requested())
            fail(QString::fromUtf8(error.what()));
        co_return;
    }
    // Set before onClose, so a cancel called from that handler returns at once and onClose is not
    // called twice.
    finished_ = true;
    engine_->webView().stop();
    if (onClose)
        onClose(std::move(edit));
}

void WalkthroughSession::cancel()
{
    // A take being processed cannot be cancelled; it ends in endTake with an edit or a failure.
    // Closing without an edit is reported as nullopt.
    if (finished_ || phase_.kind == Kind::processing)
        return;
    finished_ = true;
    reset();
    if (onClose)
        onClose(std::nullopt);
}

void WalkthroughSession::reset()
{
    // Each resource is tested before it is released, so this can run from any phase, whether or
    // not a microphone, recorder or window was ever set up.
    task_.cancel();
    if (mic_) {
        mic_->discard();
        mic_.reset();
    }
    set(level_, 0.0);
    endTracking();
    clock_->pause();
    if (webRecorder_) {
        webRecorder_->cancel();
        webRecorder_.reset();
    }
    if (viewScale_)
        engine_->webView().setPixelScale(*std::exchange(viewScale_, std::nullopt));
    engine_->webView().stop();
    if (window_) {
        window_->stopObserving();
        // Moving the pointer out leaves window_ null, so the next choice makes a new capture. The
        // callbacks are cleared first, as a late onCancel or onFailure from the old capture would
        // otherwise change the phase of the new attempt.
        std::shared_ptr<WindowCapture> capture = std::move(window_);
        capture->onChoice = nullptr;
        capture->onCancel = nullptr;
        capture->onFailure = nullptr;
        capture->onSystemEnd = nullptr;
        discardCapture(std::move(capture));
    }
}

// Holds the capture by value, which keeps it alive until its asynchronous discard has finished,
// even if the session is gone by then.
QCoro::Task<void> WalkthroughSession::discardCapture(std::shared_ptr<WindowCapture> capture)
{
    co_await capture->discard();
}

QString WalkthroughSession::sourceName(const QString& title)
{
    QString name = title;
    // Slashes, colons and line breaks become spaces and runs of spaces shrink to one: "Docs/API:
    // Start" gives "Docs API Start". A title made only of these falls back to "Walkthrough".
    name.replace(QRegularExpression(QStringLiteral("[/:\\n]")), QStringLiteral(" "));
    name = name.simplified();
    if (name.isEmpty())
        return QStringLiteral("Walkthrough");
    // Trimmed again because the cut at 96 graphemes can fall right after a space.
    return text::truncatedToGraphemes(name, 96).trimmed();
}

} // namespace kestrava
