#pragma once

#include "shell/kit/MovieStart.h"
#include "shell/kit/PendingPicture.h"

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kestrava {

class AudioEngine;
class KitButton;
class KitLabel;
class MoviePlayer;
class Slider;

// A saved movie that plays in place: its picture fitted into the view, under floating controls (play or pause,
// the time, a scrubber and the length) shown while it is paused or the pointer is over it. It does not start by
// itself, and hiding or closing it stops its sound at once.
class SavedPlayer : public QWidget, public PendingPicture {
    Q_OBJECT
public:
    // `engine` gives the sound output when the movie is opened; `muted` plays the pictures alone.
    SavedPlayer(
        QString path, std::function<std::shared_ptr<AudioEngine>()> engine, bool muted, QWidget* parent = nullptr);
    ~SavedPlayer() override;

    bool ready() const { return player_ != nullptr; }
    // While the movie opens and until its first picture is decoded.
    bool picturePending() const override { return opening_ || (player_ && !failed_ && !picture()); }
    bool failed() const { return failed_; }
    bool playing() const { return playing_; }
    bool controlsShown() const;
    double time() const { return time_; }
    double duration() const;
    // The picture shown now; none before the first is decoded.
    std::optional<QImage> picture() const;

    void toggle();
    void seek(double time);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open();
    void opened(std::shared_ptr<MoviePlayer> player);
    void startPlaying();
    void stop();
    void tick();
    void refresh();

    QString path_;
    std::function<std::shared_ptr<AudioEngine>()> engine_;
    const bool muted_;
    std::shared_ptr<MoviePlayer> player_;
    bool opening_ = false;
    bool failed_ = false;
    bool playing_ = false;
    bool hovered_ = false;
    MovieStart start_;
    double time_ = 0;
    QBasicTimer frames_;

    QWidget* controls_ = nullptr;
    KitButton* play_ = nullptr;
    KitLabel* elapsed_ = nullptr;
    Slider* scrubber_ = nullptr;
    KitLabel* length_ = nullptr;
};

} // namespace kestrava
