#include "capture/ScriptRunner.h"

#include "base/Cancelled.h"
#include "capture/EngineError.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace kestrava {

struct ScriptRunner::Step {
    const DemoStep& step;
    double start;
    double duration;
    // When the pointer arrives at the step's element.
    double arrival() const { return start + std::clamp(0.4 * duration, 0.3, 0.9); }
};

namespace {

// Resumes the recording clock however the wait that paused it ends.
struct ResumeOnExit {
    RecordingClock& clock;
    ~ResumeOnExit() { clock.resume(); }
};

QStringList graphemes(const QString& text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    while (finder.toNextBoundary() != -1) {
        result << text.mid(from, finder.position() - from);
        from = finder.position();
    }
    return result;
}

QString failureText(const std::exception& error)
{
    if (const auto* engine = dynamic_cast<const EngineError*>(&error))
        return engine->description();
    return QString::fromUtf8(error.what());
}

} // namespace

QCoro::Task<RunResult> ScriptRunner::run(DemoScript script, QSizeF viewport, RecordingClock& clock,
    bool usingLoadedPage, StepStatusHandler onStatus, std::stop_token token)
{
    clock_ = &clock;
    viewport_ = viewport;
    usingLoadedPage_ = usingLoadedPage;
    url_ = script.url;
    pointer_ = QPointF(0.55 * viewport.width(), 0.62 * viewport.height());
    live_.events = {InteractionEvent{0, pointer_, false, std::nullopt}};
    live_.focus.clear();
    const auto report = [&onStatus](const QUuid& id, const StepStatus& status) {
        if (onStatus)
            onStatus(id, status);
    };

    const std::vector<double> starts = script.startTimes();
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        throwIfCancelled(token);
        const Step step{script.steps[i], starts[i], script.steps[i].duration};
        report(step.step.id, StepStatus::running());
        std::optional<QString> failure;
        try {
            co_await perform(step, token);
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception& error) {
            failure = failureText(error);
        }
        report(step.step.id, failure ? StepStatus::failed(*failure) : StepStatus::done());
        co_await sleepUntil(step.start + step.duration, token);
    }
    RunResult result = live_;
    co_return result;
}

QCoro::Task<void> ScriptRunner::perform(const Step& step, std::stop_token token)
{
    const StepAction& action = step.step.action;
    const QUuid& id = step.step.id;
    if (action.is<StepAction::Navigate>()) {
        clock_->pause();
        const ResumeOnExit resume{*clock_};
        if (!(usingLoadedPage_ && step.start == 0))
            co_await page_.load(url_, token);
    } else if (const auto* hover = action.as<StepAction::Hover>()) {
        const QRectF rect = co_await page_.locate(hover->target, token);
        co_await moveCursor(rect, step.arrival(), token);
        co_await page_.perform(QString::fromUtf8("hover()"), Json::object(),
            QString::fromUtf8("The hover could not be delivered."), token);
    } else if (const auto* click = action.as<StepAction::Click>()) {
        const QRectF rect = co_await page_.locate(click->target, token);
        live_.focus[id] = normalised(rect.center());
        co_await moveCursor(rect, step.arrival(), token);
        co_await this->click(rect, token);
    } else if (const auto* typing = action.as<StepAction::Type>()) {
        const QRectF rect = co_await page_.locate(typing->target, token);
        live_.focus[id] = normalised(rect.center());
        co_await moveCursor(rect, step.arrival(), token);
        co_await this->click(rect, token);
        co_await type(step, typing->target, typing->text, token);
    } else if (const auto* scroll = action.as<StepAction::Scroll>()) {
        Json arguments = Json::object();
        arguments["dy"] = scroll->deltaY;
        co_await page_.perform(QString::fromUtf8("scrollBy(dy)"), std::move(arguments),
            QString::fromUtf8("The page could not be scrolled."), token);
    } else if (const auto* zoom = action.as<StepAction::Zoom>()) {
        if (!zoom->target || zoom->target->isEmpty()) {
            live_.focus[id] = normalised(pointer_);
            co_return;
        }
        if (usingLoadedPage_) {
            if (const auto section = co_await page_.frameSection(*zoom->target, token)) {
                live_.focus[id] = normalised(section->center());
                const QPointF below(
                    std::min(section->center().x() + std::min(0.3 * section->width(), 92.0), viewport_.width() - 22),
                    std::min(section->bottom() + 9, viewport_.height() - 18));
                co_await moveCursor(QRectF(below, QSizeF(0, 0)), step.arrival(), token);
                co_return;
            }
        }
        const QRectF rect = co_await page_.locate(*zoom->target, token);
        live_.focus[id] = normalised(rect.center());
    }
    // A wait step only lasts its duration.
}

QCoro::Task<void> ScriptRunner::sleepUntil(double time, std::stop_token token)
{
    for (;;) {
        throwIfCancelled(token);
        if (clock_->isPaused()) {
            if (clock_->accumulated() >= time)
                co_return;
            co_await wall_.sleep(0.02, token);
        } else {
            const double now = clock_->now();
            if (now >= time)
                co_return;
            co_await wall_.sleep((std::floor(std::min(time - now, 0.02) * 1000) + 1) / 1000, token);
        }
    }
}

QCoro::Task<void> ScriptRunner::moveCursor(QRectF rect, double arrival, std::stop_token token)
{
    const QPointF target = rect.center();
    const double now = clock_->now();
    const double arrives = std::max(arrival, now + 0.25);
    live_.events.push_back(InteractionEvent{now, pointer_, false, std::nullopt});
    live_.events.push_back(InteractionEvent{arrives, target, false, rect});
    pointer_ = target;
    co_await sleepUntil(arrives, token);
}

QCoro::Task<void> ScriptRunner::click(QRectF rect, std::stop_token token)
{
    live_.events.push_back(InteractionEvent{clock_->now(), pointer_, true, rect});
    co_await page_.perform(
        QString::fromUtf8("click()"), Json::object(), QString::fromUtf8("The click could not be delivered."), token);
    co_await wall_.sleep(0.12, token);
    if (!page_.isLoading())
        co_return;
    // The click started a navigation: its load stays out of the recording.
    clock_->pause();
    const ResumeOnExit resume{*clock_};
    const double paused = wall_.now();
    while (page_.isLoading() && wall_.now() - paused < 20)
        co_await wall_.sleep(0.03, token);
}

QCoro::Task<void> ScriptRunner::type(
    const Step& step, const QString& target, const QString& text, std::stop_token token)
{
    const QStringList characters = graphemes(text);
    const double started = clock_->now();
    const double count = std::max<double>(characters.size(), 1);
    const double spread = std::max(step.start + step.duration - started - 0.4, 0.2) / count;
    // Whole milliseconds; the small allowance keeps 0.02 from reading as 19.999... ms.
    const double interval = std::floor(std::min(spread, 0.09) * 1000 + 1e-6) / 1000;
    const QString failure = QString::fromUtf8("“") + target + QString::fromUtf8("” does not accept typed text.");
    for (const QString& character : characters) {
        Json arguments = Json::object();
        arguments["ch"] = character.toStdString();
        co_await page_.perform(QString::fromUtf8("typeChar(ch)"), std::move(arguments), failure, token);
        co_await wall_.sleep(interval, token);
    }
}

QPointF ScriptRunner::normalised(QPointF point) const
{
    const auto fraction
        = [](double value, double extent) { return extent > 0 ? std::clamp(value / extent, 0.0, 1.0) : 0.0; };
    return QPointF(fraction(point.x(), viewport_.width()), fraction(point.y(), viewport_.height()));
}

} // namespace kestrava
