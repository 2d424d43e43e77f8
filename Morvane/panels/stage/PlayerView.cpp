/*
 * Shows a movie by polling its player from a timer and painting the latest picture under the
 * camera. present() fetches a picture and asks for a repaint if it is new; paintEvent() copies a
 * cached composition that composed() renews when its inputs change. The timer runs only while the
 * view is visible and has a player.
 */
#include "panels/stage/PlayerView.h"

#include "platform/audio/MoviePlayer.h"

#include <QPainter>
#include <QTimerEvent>

namespace kestrava {

namespace {

// A display frame at 60 Hz.
constexpr int frameInterval = 16;

} // namespace

PlayerView::PlayerView(QWidget* parent)
    : QWidget(parent)
{
    // Qt skips clearing the background, which holds because composed() fills the whole view with
    // white first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PlayerView::~PlayerView() = default;

void PlayerView::setPlayer(std::shared_ptr<MoviePlayer> player)
{
    if (player == player_)
        return;
    player_ = std::move(player);
    // Drops the old movie's picture, so the view is white until the new player delivers one.
    picture_ = QImage();
    followPlayer();
    // Takes a picture that is ready now instead of waiting for the first tick.
    present();
    update();
}

void PlayerView::setCamera(const CameraState& camera)
{
    if (camera == camera_)
        return;
    camera_ = camera;
    update();
}

QRectF PlayerView::imageRect() const
{
    return camera_.imageRect(QRectF(rect()));
}

void PlayerView::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(QPointF(0, 0), composed());
}

const QImage& PlayerView::composed()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The cache is valid only if pixel size, device ratio, picture and target all match; a new
    // input to the drawing must join this test.
    const QRectF target = imageRect();
    if (composed_.size() == pixels && composed_.devicePixelRatio() == ratio && composedPicture_ == picture_.cacheKey()
        && composedTarget_ == target)
        return composed_;
    composed_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter below works in the view's points, the unit of the target
    // rectangle.
    composed_.setDevicePixelRatio(ratio);
    composedPicture_ = picture_.cacheKey();
    composedTarget_ = target;
    QPainter p(&composed_);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size())), Qt::white);
    if (!picture_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture_);
    }
    return composed_;
}

void PlayerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followPlayer();
}

void PlayerView::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

void PlayerView::followPlayer()
{
    if (player_ && isVisible())
        timer_.start(frameInterval, Qt::PreciseTimer, this);
    else
        timer_.stop();
}

void PlayerView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timer_.timerId())
        present();
    else
        QWidget::timerEvent(event);
}

void PlayerView::present()
{
    if (!player_)
        return;
    std::optional<QImage> frame = player_->currentFrame();
    // Equal cache keys mean the same image data, so a paused movie causes no repaints.
    if (!frame || frame->cacheKey() == picture_.cacheKey())
        return;
    picture_ = std::move(*frame);
    update();
}

} // namespace kestrava
