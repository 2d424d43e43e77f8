#pragma once

#include <QWidget>

#include <memory>

namespace kestrava {

class KitLabel;
class Spinner;
class WalkthroughSession;

// The stage of a window take: a panel that says where the take stands, since the recorded window is elsewhere on
// the screen and the floating control stops it.
class WindowStage : public QWidget {
    Q_OBJECT
public:
    explicit WindowStage(std::shared_ptr<WalkthroughSession> session, QWidget* parent = nullptr);

    void refresh();

    const KitLabel& text() const { return *text_; }
    const KitLabel& hint() const { return *hint_; }

private:
    std::shared_ptr<WalkthroughSession> session_;
    KitLabel* text_ = nullptr;
    KitLabel* hint_ = nullptr;
    Spinner* progress_ = nullptr;
};

} // namespace kestrava
