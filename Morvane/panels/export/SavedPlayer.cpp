#include "panels/export/SavedPlayer.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/MoviePlayer.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/MovieOpening.h"
#include "shell/kit/Slider.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimerEvent>

#include <cmath>

namespace kestrava {

namespace {

constexpr int frameMilliseconds = 16;
constexpr double endReach = 0.01;
constexpr int barHeight = 32;
constexpr int barInset = 10;
constexpr double cornerRadius = 12;

// The floating bar behind the controls.
class Bar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        QColor fill = Theme::panel();
        fill.setAlphaF(0.92);
        p.fillPath(shape, fill);
        p.setPen(QPen(Theme::hairline(), 1));
        p.drawPath(shape);
    }
};

} // namespace

SavedPlayer::SavedPlayer(
    QString path, std::function<std::shared_ptr<AudioEngine>()> engine, bool muted, QWidget* parent)
    : QWidget(parent)
    , path_(std::move(path))
    , engine_(std::move(engine))
    , muted_(muted)
{
    setFocusPolicy(Qt::ClickFocus);
    controls_ = new Bar(this);
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(8);
    play_ = new KitButton(PlainButtonStyle{});
    play_->setFixedSize(24, barHeight);
    connect(play_, &QAbstractButton::clicked, this, [this] { toggle(); });
    row->addWidget(play_);
    elapsed_ = new KitLabel({}, 11);
    elapsed_->setFont(Fonts::mono(11));
    row->addWidget(elapsed_);
    scrubber_ = new Slider(0, 1, 0.01);
    scrubber_->setAccessibleName(QStringLiteral("Playback position"));
    connect(scrubber_, &Slider::edited, this, [this](double time) { seek(time); });
    row->addWidget(scrubber_, 1);
    length_ = new KitLabel({}, 11, QFont::Normal, Theme::muted);
    length_->setFont(Fonts::mono(11));
    row->addWidget(length_);
    refresh();
}

SavedPlayer::~SavedPlayer()
{
    // Closing stops the sound at once; the player's sound leaves the engine with it.
    if (player_)
        player_->pause();
}

double SavedPlayer::duration() const
{
    return player_ ? player_->duration() : 0;
}

bool SavedPlayer::controlsShown() const
{
    return controls_->isVisible();
}

std::optional<QImage> SavedPlayer::picture() const
{
    return player_ ? player_->currentFrame() : std::nullopt;
}

void SavedPlayer::open()
{
    if (player_ || opening_ || failed_)
        return;
    const std::shared_ptr<AudioEngine> engine = engine_ ? engine_() : nullptr;
    if (!engine) {
        failed_ = true;
        refresh();
        return;
    }
    opening_ = true;
    const qreal ratio = devicePixelRatioF();
    const QSize size(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    openMovie(this, engine, path_, size, [this](std::shared_ptr<MoviePlayer> player) { opened(std::move(player)); });
}

void SavedPlayer::opened(std::shared_ptr<MoviePlayer> player)
{
    opening_ = false;
    if (!player || player->status() != MoviePlayer::Status::readyToPlay) {
        failed_ = true;
        refresh();
        return;
    }
    player->setMuted(muted_);
    player_ = std::move(player);
    const QPointer<SavedPlayer> self = this;
    player_->seek(0, [self](bool) {
        if (self)
            self->update();
    });
    refresh();
}

void SavedPlayer::toggle()
{
    if (!player_)
        return;
    if (playing_) {
        stop();
        return;
    }
    if (time_ >= duration() - endReach)
        time_ = 0;
    playing_ = true;
    startPlaying();
    refresh();
}

void SavedPlayer::startPlaying()
{
    start_.start(
        player_, time_, [this] { frames_.start(frameMilliseconds, this); }, [this] { stop(); });
}

void SavedPlayer::stop()
{
    start_.cancel();
    frames_.stop();
    if (player_) {
        player_->pause();
        time_ = player_->currentTime();
    }
    playing_ = false;
    refresh();
}

void SavedPlayer::seek(double time)
{
    if (!player_)
        return;
    time_ = std::clamp(time, 0.0, duration());
    if (playing_) {
        startPlaying();
    } else {
        const QPointer<SavedPlayer> self = this;
        player_->seek(time_, [self](bool) {
            if (self)
                self->update();
        });
    }
    refresh();
}

void SavedPlayer::tick()
{
    if (!playing_ || !player_)
        return;
    if (player_->status() == MoviePlayer::Status::failed) {
        failed_ = true;
        stop();
        return;
    }
    const double now = player_->currentTime();
    if (std::isfinite(now))
        time_ = std::clamp(now, 0.0, duration());
    if (time_ >= duration() - endReach) {
        time_ = duration();
        stop();
        return;
    }
    refresh();
}

void SavedPlayer::refresh()
{
    const bool usable = player_ && !failed_;
    const QString symbol = playing_ ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
    if (play_->symbol() != symbol)
        play_->setSymbol(symbol, std::nullopt, 13);
    const QString help = playing_ ? QStringLiteral("Pause") : QStringLiteral("Play");
    play_->setToolTip(help);
    play_->setAccessibleName(help);
    elapsed_->sync(Format::clock(time_));
    length_->sync(Format::clock(duration()));
    scrubber_->sync(time_, 0, std::max(duration(), 0.01));
    for (QWidget* control : std::initializer_list<QWidget*>{play_, scrubber_})
        control->setEnabled(usable);
    controls_->setVisible(!failed_ && (!playing_ || hovered_));
    update();
}

void SavedPlayer::paintEvent(QPaintEvent*)
{
    // A file that cannot be played leaves the empty frame under it.
    if (failed_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    p.setClipPath(shape);
    p.fillRect(rect(), Qt::black);
    const std::optional<QImage> frame = picture();
    if (!frame)
        return;
    const QSizeF fitted = QSizeF(frame->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), *frame);
}

void SavedPlayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    controls_->setGeometry(barInset, height() - barInset - barHeight, width() - 2 * barInset, barHeight);
}

void SavedPlayer::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    refresh();
}

void SavedPlayer::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    refresh();
}

void SavedPlayer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

void SavedPlayer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (playing_)
        stop();
}

void SavedPlayer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == frames_.timerId())
        tick();
}

void SavedPlayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && player_) {
        toggle();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kestrava
