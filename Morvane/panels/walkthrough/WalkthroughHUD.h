#pragma once

#include "capture/WalkthroughSession.h"

#include <QAbstractButton>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <optional>

namespace kestrava {

class KitLabel;
class MicrophoneLevel;
class RefreshHub;

// The floating control of a window take: a dark bar with a grip, the recording light, the countdown or the
// elapsed time, the microphone level and one button, "Cancel" during the countdown and "Stop" while recording.
// Made by make() as its own window above all others that never takes the focus, dragged by its background.
class WalkthroughHUD : public QWidget {
    Q_OBJECT
public:
    // Bottom edge above the bottom of the screen's available area.
    static constexpr int bottomGap = 28;

    // The control of `session` as a window of its own, not yet shown, kept current by `hub`'s notices.
    static std::unique_ptr<WalkthroughSession::Control> make(WalkthroughSession& session, RefreshHub* hub);
    // Where the control of `width` goes on a screen with `available` space: centred, `bottomGap` above its bottom.
    static QPoint origin(const QRect& available, int width);

    explicit WalkthroughHUD(WalkthroughSession& session, QWidget* parent = nullptr);

    void refresh();
    QAbstractButton& button() const;
    const KitLabel& clock() const { return *clock_; }
    bool meterShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Button;

    WalkthroughSession& session_;
    KitLabel* clock_ = nullptr;
    MicrophoneLevel* level_ = nullptr;
    Button* button_ = nullptr;
    // Where the pointer took the window, while it is moved by hand.
    std::optional<QPoint> grab_;
};

} // namespace kestrava
