#include "capture/WindowCapture.h"

#include "base/Cancelled.h"
#include "base/MainThread.h"
#include "base/Worker.h"
#include "capture/EngineError.h"
#include "model/ExportError.h"
#include "model/Scratch.h"
#include "platform/media/MediaInfo.h"
#include "platform/screen/PointerWatch.h"
#include "platform/screen/WindowPicker.h"
#include "platform/screen/WindowStream.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// X11 windows are measured in pixels.
constexpr double pointScale = 1;

int evenSide(double points, double k)
{
    return std::max(32, 2 * static_cast<int>(std::lround(points * k * 0.5)));
}

// Lets a stopping or dropped stream finish on a worker thread, so the main thread never waits for it.
QCoro::Task<void> release(std::shared_ptr<WindowStream> stream, bool stop)
{
    auto work = [stream = std::move(stream), stop](std::stop_token) mutable {
        if (stop)
            stream->stop();
        stream.reset();
    };
    try {
        co_await onWorker({}, std::move(work));
    } catch (...) {
    }
}

} // namespace

WindowCapture::WindowCapture(Clock& wall)
    : wall_(wall)
    , pointer_(PointerWatch::open())
{
}

WindowCapture::~WindowCapture()
{
    alive_.reset();
    activeStream_.reset();
    if (movie_)
        QFile::remove(*movie_);
}

std::function<void(std::function<void(WindowCapture&)>)> WindowCapture::poster()
{
    return [this, alive = std::weak_ptr<bool>(alive_)](std::function<void(WindowCapture&)> work) {
        postToMainThread([this, alive, work = std::move(work)] {
            if (!alive.expired())
                work(*this);
        });
    };
}

void WindowCapture::presentPicker()
{
    if (observing_)
        return;
    if (!picker_) {
        const auto post = poster();
        WindowPicker::Handlers handlers;
        handlers.chosen = [post](const DesktopWindow& window) {
            post([window](WindowCapture& capture) {
                if (capture.observing_ && !capture.activeStream_ && capture.onChoice)
                    capture.onChoice(window);
            });
        };
        handlers.cancelled = [post] {
            post([](WindowCapture& capture) {
                if (!capture.observing_ || capture.activeStream_)
                    return;
                capture.stopObserving();
                if (capture.onCancel)
                    capture.onCancel();
            });
        };
        handlers.failed = [post](const QString& message) {
            post([message](WindowCapture& capture) {
                capture.stopObserving();
                if (capture.onFailure)
                    capture.onFailure(message);
            });
        };
        picker_ = std::make_unique<WindowPicker>(std::move(handlers));
    }
    observing_ = true;
    picker_->present();
}

void WindowCapture::stopObserving()
{
    if (!observing_)
        return;
    observing_ = false;
    if (picker_)
        picker_->close();
}

void WindowCapture::prepare(const DesktopWindow& window)
{
    lastScreenRect_ = QRectF(window.frame);
    baseSize_ = QSizeF(window.frame.size());
    sourcePID_ = window.pid;
    hasWindow_ = true;
    if (!window.application.isEmpty())
        chosenName_ = window.application;
}

QSize WindowCapture::streamSize(QSizeF base, double scale)
{
    const double longer = std::max(base.width(), base.height());
    const double k = std::min(maxPixels / longer, std::min(std::max(scale, 1.0), 2.0));
    return {evenSide(base.width(), k), evenSide(base.height(), k)};
}

QPointF WindowCapture::contentPoint(QPointF screenPoint, QRectF screenRect, QSizeF base)
{
    const double s = std::min(base.height() / screenRect.height(), base.width() / screenRect.width());
    return {base.width() * 0.5 + s * (screenPoint.x() - screenRect.center().x()),
        base.height() * 0.5 + s * (screenPoint.y() - screenRect.center().y())};
}

QCoro::Task<void> WindowCapture::start(DesktopWindow window, std::stop_token token)
{
    if (activeStream_ || baseSize_.width() < 32 || baseSize_.height() < 32)
        throw EngineError::actionFailed(QStringLiteral("Choose an open window to record."));
    WindowStream::Settings settings;
    settings.size = streamSize(baseSize_, pointScale);
    settings.frameRate = frameRate;

    const auto post = poster();
    WindowStream::Handlers handlers;
    handlers.started = [post] {
        post([](WindowCapture& capture) {
            if (!capture.startedAt_)
                capture.startedAt_ = capture.wall_.now();
        });
    };
    handlers.moved = [post](QRect frame) {
        post([frame](WindowCapture& capture) {
            if (capture.activeStream_ && !frame.isEmpty())
                capture.lastScreenRect_ = QRectF(frame);
        });
    };
    handlers.finished = [post] {
        post([](WindowCapture& capture) {
            capture.written_ = true;
            if (capture.activeStream_ && capture.onSystemEnd)
                capture.onSystemEnd();
        });
    };
    handlers.failed = [post](const QString& message) {
        post([message](WindowCapture& capture) {
            capture.issue_ = message;
            if (capture.activeStream_ && capture.onFailure)
                capture.onFailure(message);
        });
    };
    handlers.ended = [post] {
        post([](WindowCapture& capture) {
            if (capture.activeStream_ && capture.onSystemEnd)
                capture.onSystemEnd();
        });
    };

    const QString movie = Scratch::file(QStringLiteral("window"), QStringLiteral("mp4"));
    activeStream_ = std::make_shared<WindowStream>(window.id, movie, settings, std::move(handlers));
    movie_ = movie;

    bool cancelled = false;
    for (int i = 0; i < 90 && !startedAt_ && !issue_; ++i) {
        try {
            co_await wall_.sleep(0.035, token);
        } catch (const Cancelled&) {
            cancelled = true;
            break;
        }
    }
    if (cancelled || !startedAt_) {
        const std::optional<QString> issue = issue_;
        co_await discard();
        if (cancelled)
            throw Cancelled();
        throw EngineError::actionFailed(
            issue.value_or(QStringLiteral("No frames arrived. Keep the chosen window open and try again.")));
    }
    if (issue_) {
        const QString issue = *issue_;
        co_await discard();
        throw EngineError::actionFailed(issue);
    }
}

WindowCapture::Cursor WindowCapture::cursor()
{
    Cursor result;
    const std::optional<PointerWatch::State> state = pointer_ ? pointer_->read() : std::nullopt;
    if (!state)
        return result;
    result.pressed = state->pressed;
    if (!startedAt_ || lastScreenRect_.width() <= 0 || lastScreenRect_.height() <= 0)
        return result;
    if (sourcePID_ && pointer_->frontmostProcess() != sourcePID_)
        return result;
    if (!lastScreenRect_.contains(state->position))
        return result;
    result.point = contentPoint(state->position, lastScreenRect_, baseSize_);
    return result;
}

QCoro::Task<Recording> WindowCapture::finish(std::vector<InteractionEvent> events, std::stop_token token)
{
    if (!activeStream_ || !movie_)
        throw EngineError::actionFailed(QStringLiteral("Select a window before starting."));
    std::shared_ptr<WindowStream> stream = std::move(activeStream_);
    activeStream_.reset();
    std::optional<Scratch::Media> media = Scratch::Media(*movie_);
    const QString movie = *movie_;

    std::exception_ptr failure;
    if (!written_)
        co_await release(std::move(stream), true);
    else
        co_await release(std::move(stream), false);
    for (int i = 0; i < 160 && !written_ && !issue_; ++i) {
        try {
            co_await wall_.sleep(0.05, token);
        } catch (const Cancelled&) {
            failure = std::current_exception();
            break;
        }
    }
    Recording take;
    if (!failure) {
        try {
            if (issue_)
                throw EngineError::actionFailed(*issue_);
            if (!written_)
                throw EngineError::actionFailed(QStringLiteral("The window recording didn’t finish writing."));
            const MediaInfo info = probeMedia(movie);
            if (!info.video)
                throw ExportError::noVideoTrack();
            const double duration = info.video->duration;
            if (duration < 0.5)
                throw EngineError::actionFailed(QStringLiteral("Record at least one second before stopping."));
            take.rawURL = QUrl::fromLocalFile(movie);
            take.duration = duration;
            take.viewport = baseSize_;
            for (const InteractionEvent& event : events) {
                if (event.timestamp <= duration)
                    take.events.push_back(event);
            }
            take.media = std::move(media);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    cleanUp();
    if (failure)
        std::rethrow_exception(failure);
    co_return take;
}

QCoro::Task<void> WindowCapture::discard()
{
    std::shared_ptr<WindowStream> stream = std::move(activeStream_);
    activeStream_.reset();
    if (stream)
        co_await release(std::move(stream), true);
    stopObserving();
    startedAt_.reset();
    if (movie_) {
        QFile::remove(*movie_);
        movie_.reset();
    }
}

void WindowCapture::cleanUp()
{
    stopObserving();
    movie_.reset();
    startedAt_.reset();
}

} // namespace kestrava
