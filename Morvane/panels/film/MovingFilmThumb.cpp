#include "panels/film/MovingFilmThumb.h"

#include "base/Clock.h"
#include "base/Worker.h"
#include "panels/film/FilmThumb.h"
#include "shell/kit/Motion.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace kestrava {

MovingFilmThumb::MovingFilmThumb(Clock& clock, QWidget* parent)
    : QWidget(parent)
    , clock_(clock)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    thumb_ = new FilmThumb(width);
    column->addWidget(thumb_);
    setAccessibleName(QStringLiteral("Motion preview"));
    // The setting is part of the play request: a change starts the preview over or stops it at the poster.
    Motion::onChange(this, [this](bool) {
        if (isVisible())
            restart();
    });
}

MovingFilmThumb::~MovingFilmThumb()
{
    // A stopped play resumes on this thread's event loop to unwind, and holds its samples and this view until it
    // has; what the user does meanwhile waits for the loop after this one.
    task_.reset();
    while (task_.isRunning() && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void MovingFilmThumb::setFilm(
    std::shared_ptr<const FilmSamples> samples, FilmTemplate film, const QImage& poster, int replay)
{
    if (film_ != film) {
        // Another template is another view: nothing of the last one's play carries over.
        task_.reset();
        current_.reset();
        displayed_.reset();
        lastReplay_ = 0;
    }
    film_ = film;
    samples_ = std::move(samples);
    poster_ = poster;
    replay_ = replay;
    setAccessibleName(samples_ && samples_->isExample ? QStringLiteral("Motion preview with Velmora")
                                                      : QStringLiteral("Motion preview"));
    thumb_->setImage(shown());
    if (isVisible())
        restart();
}

QImage MovingFilmThumb::shown() const
{
    if (current_ && displayed_ == film_)
        return *current_;
    return poster_;
}

void MovingFilmThumb::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    restart();
}

void MovingFilmThumb::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    task_.reset();
    setCurrent(std::nullopt, displayed_);
}

void MovingFilmThumb::restart()
{
    if (!film_)
        return;
    Key key{*film_, samples_ ? std::optional<qint64>(samples_->source.cacheKey()) : std::nullopt, replay_,
        Motion::reduced()};
    task_.request(key, [this, key, samples = samples_](std::stop_token token, PreviewTask<Key>::Current current) {
        return run(key, samples, std::move(token), std::move(current));
    });
}

void MovingFilmThumb::setCurrent(std::optional<QImage> frame, std::optional<FilmTemplate> displayed)
{
    const bool same
        = current_.has_value() == frame.has_value() && (!frame || frame->cacheKey() == current_->cacheKey());
    current_ = std::move(frame);
    displayed_ = displayed;
    if (same)
        return;
    thumb_->setImage(shown());
    Q_EMIT pictureChanged();
}

QCoro::Task<void> MovingFilmThumb::run(
    Key key, std::shared_ptr<const FilmSamples> samples, std::stop_token token, PreviewTask<Key>::Current current)
{
    setCurrent(std::nullopt, displayed_);
    if (!samples)
        co_return;
    if (key.reduce && (key.replay <= 0 || key.replay == lastReplay_))
        co_return;
    lastReplay_ = key.replay;
    // Hovering quickly across rows cancels here, before anything renders.
    co_await clock_.sleep(startDelay, token);
    const FilmTemplate film = key.film;
    std::shared_ptr<const FilmSamples::Screen> screen;
    try {
        auto build = [samples, film](std::stop_token stop) {
            return std::make_shared<const FilmSamples::Screen>(samples->screen(film, canvasWidth, stop));
        };
        screen = co_await onWorker(token, std::move(build));
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception&) {
        co_return;
    }
    for (int i = 0; i < frameCount; ++i) {
        std::optional<QImage> frame;
        try {
            auto draw
                = [screen, i](std::stop_token stop) { return screen->picture(double(i) / (frameCount - 1), stop); };
            frame = co_await onWorker(token, std::move(draw));
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception&) {
            // Stops where it is: the last frame shown stays.
            co_return;
        }
        if (!current())
            co_return;
        setCurrent(std::move(frame), film);
        co_await clock_.sleep(frameSpacing, token);
    }
    co_await clock_.sleep(hold, token);
    if (current())
        setCurrent(std::nullopt, displayed_);
}

} // namespace kestrava
