#pragma once

#include "render/CameraState.h"

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

#include <memory>

namespace kestrava {

class MoviePlayer;

// The recorded movie on the stage: the player's current picture, placed so that the camera's window of it fills
// the view. While shown it looks for a new picture at every display frame, during playback and after a seek alike.
class PlayerView : public QWidget {
    Q_OBJECT

public:
    explicit PlayerView(QWidget* parent = nullptr);
    ~PlayerView() override;

    void setPlayer(std::shared_ptr<MoviePlayer> player);
    const std::shared_ptr<MoviePlayer>& player() const { return player_; }
    void setCamera(const CameraState& camera);
    // Where the whole recorded frame is drawn, in the view's points.
    QRectF imageRect() const;
    // The picture shown; null before the first.
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void present();
    void followPlayer();
    // The view's picture: white with the movie's picture scaled into imageRect(). Made again only when the picture,
    // the camera or the size changes, so the repaints the overlay above causes are plain copies.
    const QImage& composed();

    std::shared_ptr<MoviePlayer> player_;
    CameraState camera_;
    QImage picture_;
    QBasicTimer timer_;
    QImage composed_;
    qint64 composedPicture_ = 0;
    QRectF composedTarget_;
};

} // namespace kestrava
