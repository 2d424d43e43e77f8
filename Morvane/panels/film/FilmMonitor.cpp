#include "panels/film/FilmMonitor.h"

#include "base/Cancelled.h"
#include "base/Clock.h"
#include "base/Worker.h"
#include "editor/VudovaModel.h"
#include "platform/audio/MoviePlayer.h"
#include "render/VudovaScene.h"
#include "shell/Theme.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// A display frame at 60 Hz, while playing.
constexpr int frameInterval = 16;
// Scrubbing reads a still only once the playhead rests this long.
constexpr double stillDelay = 0.016;
// A new canvas size is prepared only once it has held this long.
constexpr double resizeDelay = 0.028;
constexpr double longestSide = 1920;

// The failure notice: a rounded card of the panel colour.
class Notice : public QWidget {
public:
    explicit Notice(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::panel());
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

// Runs `work`: true when it failed while `token` still ran; one that fails once the token is stopped ends as
// Cancelled.
template <typename Work> QCoro::Task<bool> failsWhileRunning(std::stop_token token, Work work)
{
    try {
        co_await work();
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        if (token.stop_requested())
            throw Cancelled();
        co_return true;
    }
    co_return false;
}

} // namespace

FilmMonitor::FilmMonitor(VudovaModel& model, RefreshHub& hub, double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , clock_(model.clock())
    , cornerRadius_(cornerRadius)
{
    setObjectName(QStringLiteral("filmMonitor"));
    notice_ = new Notice(this);
    auto* column = new QVBoxLayout(notice_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(
        new KitLabel(QStringLiteral("Couldn\u2019t preview this template."), 13, QFont::Medium), 0, Qt::AlignCenter);
    useOriginal_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Use Original"));
    useOriginal_->setAccessibleName(useOriginal_->label());
    connect(useOriginal_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->chooseTemplate(std::nullopt);
    });
    column->addWidget(useOriginal_, 0, Qt::AlignCenter);
    notice_->hide();

    using P = EditorProperty;
    hub.watch(this,
        {{P::script, P::settings, P::recording, P::regions, P::liveEvents, P::music, P::mode, P::isPlaying, P::runState,
             P::player, P::framingRegionID},
            {EditorDerived::editingFrame}},
        [this] {
            rebuildScene();
            refresh();
        });
    hub.watchPlayhead(this, [this](double) { refresh(); });
}

FilmMonitor::~FilmMonitor() = default;

void FilmMonitor::rebuildScene()
{
    if (!model_ || width() < 1 || height() < 1) {
        scene_.reset();
        return;
    }
    const double k = std::min(devicePixelRatioF(), longestSide / std::max({double(width()), double(height()), 1.0}));
    scene_ = model_->stageScene(QSizeF(std::round(width() * k), std::round(height() * k)));
}

void FilmMonitor::refresh()
{
    if (!model_ || !isVisible())
        return;
    const VudovaModel& model = *model_;
    if (model.recording())
        present(model.player(), *model.recording(), model.playhead(), model.isPlaying());
    followPlayback();
}

void FilmMonitor::present(
    const std::shared_ptr<MoviePlayer>& player, const Recording& recording, double time, bool playing)
{
    // A scene without a film is the flat frame the stage shows in the monitor's place.
    if (!player || !scene_ || !scene_->film() || scene_->canvas().width() <= 1 || scene_->canvas().height() <= 1)
        return;
    if (player != item_) {
        detach();
        item_ = player;
    }
    time_ = time;
    const FilmRenderer::Artwork artwork(*scene_, scene_->film());
    if (!key_ || !(*key_ == artwork)) {
        setup_.cancel();
        rendering_.cancel();
        inFlight_ = false;
        refreshPending_ = false;
        renderer_.reset();
        const bool resized = key_ && key_->size != artwork.size;
        key_ = artwork;
        prepare(artwork, recording, resized);
    }
    if (playing) {
        std::optional<QImage> frame = item_->currentFrame();
        if (frame && frame->cacheKey() != movieFrame_) {
            seeking_.cancel();
            movieFrame_ = frame->cacheKey();
            source_ = std::move(*frame);
            stillTime_.reset();
        }
        if (source_) {
            displayFrame();
            return;
        }
        if (stillTime_)
            return;
    }
    const double target = std::min(std::max(recording.duration - 1.0 / 60, 0.0), time);
    if (stillTime_ != target)
        askStill(recording, target);
    else
        displayFrame();
}

void FilmMonitor::prepare(const FilmRenderer::Artwork& artwork, const Recording& recording, bool resized)
{
    setup_.start(
        [this, times = artwork.times, recording, scene = scene_, resized](std::stop_token token) -> QCoro::Task<void> {
            const bool failed = co_await failsWhileRunning(token, [&]() -> QCoro::Task<void> {
                if (resized)
                    co_await clock_.sleep(resizeDelay, token);
                std::map<int, QImage> stills = co_await FilmRenderer::stills(times, recording, token);
                throwIfCancelled(token);
                auto build = [scene, stills = std::move(stills)](
                                 std::stop_token) { return std::make_shared<const FilmRenderer>(*scene, stills); };
                std::shared_ptr<const FilmRenderer> made = co_await onWorker(token, std::move(build));
                renderer_ = std::move(made);
            });
            if (failed)
                report(true);
            else
                displayFrame();
        });
}

void FilmMonitor::askStill(const Recording& recording, double target)
{
    seeking_.cancel();
    stillTime_ = target;
    const bool wait = seekedBefore_;
    seekedBefore_ = true;
    seeking_.start([this, recording, target, wait](std::stop_token token) -> QCoro::Task<void> {
        std::optional<QImage> still;
        const bool failed = co_await failsWhileRunning(token, [&]() -> QCoro::Task<void> {
            if (wait)
                co_await clock_.sleep(stillDelay, token);
            std::map<int, double> times;
            times.emplace(1, target);
            std::map<int, QImage> read = co_await FilmRenderer::stills(std::move(times), recording, token);
            throwIfCancelled(token);
            if (const auto found = read.find(1); found != read.end() && !found->second.isNull())
                still = found->second;
        });
        if (failed) {
            report(true);
        } else if (still) {
            source_ = std::move(*still);
            displayFrame();
        }
    });
}

void FilmMonitor::displayFrame()
{
    if (!renderer_ || !scene_ || !source_)
        return;
    if (inFlight_) {
        refreshPending_ = true;
        return;
    }
    refreshPending_ = false;
    inFlight_ = true;
    ++renders_;
    rendering_.start([this, renderer = renderer_, scene = scene_, source = *source_, time = time_](
                         std::stop_token token) -> QCoro::Task<void> {
        const bool failed = co_await failsWhileRunning(token, [&]() -> QCoro::Task<void> {
            auto draw = [renderer, scene, source, time](std::stop_token stop) {
                throwIfCancelled(stop);
                return renderer->image(source, *scene, scene->film(), time, true);
            };
            QImage drawn = co_await onWorker(token, std::move(draw));
            picture_ = std::move(drawn);
            QWidget::update();
        });
        report(failed);
        inFlight_ = false;
        if (refreshPending_)
            displayFrame();
    });
}

void FilmMonitor::detach()
{
    setup_.cancel();
    seeking_.cancel();
    item_.reset();
    picture_ = QImage();
    rendering_.cancel();
    inFlight_ = false;
    refreshPending_ = false;
    source_.reset();
    movieFrame_ = 0;
    stillTime_.reset();
    key_.reset();
    renderer_.reset();
    QWidget::update();
}

void FilmMonitor::report(bool failed)
{
    if (failed == unavailable_)
        return;
    unavailable_ = failed;
    placeNotice();
    notice_->setVisible(failed);
    notice_->raise();
}

void FilmMonitor::placeNotice()
{
    notice_->adjustSize();
    notice_->move((width() - notice_->width()) / 2, (height() - notice_->height()) / 2);
}

void FilmMonitor::followPlayback()
{
    if (model_ && model_->isPlaying() && item_ && isVisible()) {
        if (!frames_.isActive())
            frames_.start(frameInterval, Qt::PreciseTimer, this);
    } else {
        frames_.stop();
    }
}

void FilmMonitor::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == frames_.timerId())
        refresh();
    else
        QWidget::timerEvent(event);
}

void FilmMonitor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    p.setClipPath(shape);
    p.fillRect(rect(), Theme::canvas());
    if (!picture_.isNull())
        p.drawImage(QRectF(rect()), picture_);
}

void FilmMonitor::resizeEvent(QResizeEvent*)
{
    placeNotice();
    rebuildScene();
    refresh();
}

void FilmMonitor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    rebuildScene();
    refresh();
}

void FilmMonitor::hideEvent(QHideEvent* event)
{
    // What the monitor showed goes with it: shown again, it starts afresh.
    frames_.stop();
    detach();
    report(false);
    QWidget::hideEvent(event);
}

} // namespace kestrava
