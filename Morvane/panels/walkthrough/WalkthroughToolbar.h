#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace kestrava {

class KitButton;
class KitLabel;
class MicrophoneLevel;
class Spinner;
class VudovaMark;
class WalkthroughSession;

// The desk's row above the stage once a take has left its setup: the mark or the recording dot and time, the
// source's title, the microphone level, the hint, and the take's cancel or discard, start and stop controls.
class WalkthroughToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 58;

    // `discard` opens the desk's discard confirmation.
    WalkthroughToolbar(
        std::shared_ptr<WalkthroughSession> session, std::function<void()> discard, QWidget* parent = nullptr);

    void refresh();

    KitButton& quiet() const { return *quiet_; }
    KitButton& start() const { return *start_; }
    KitButton& stop() const { return *stop_; }

private:
    std::shared_ptr<WalkthroughSession> session_;
    std::function<void()> discard_;
    VudovaMark* mark_ = nullptr;
    QWidget* dot_ = nullptr;
    KitLabel* elapsed_ = nullptr;
    KitLabel* title_ = nullptr;
    MicrophoneLevel* level_ = nullptr;
    KitLabel* hint_ = nullptr;
    KitButton* quiet_ = nullptr;
    Spinner* progress_ = nullptr;
    KitButton* start_ = nullptr;
    KitButton* stop_ = nullptr;
    KitButton* building_ = nullptr;
    bool discards_ = false;
};

} // namespace kestrava
