#pragma once

#include "panels/walkthrough/DeskState.h"
#include "platform/web/WebViewPlace.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace kestrava {

class KitButton;
class KitLabel;
class PageHost;
class WalkthroughSession;

// The stage of a web-page take: the session's own page, laid out at its viewport and scaled to fit the free space
// by the stage's transform alone, with the countdown over it and the card of a failed load.
class WebStage : public QWidget {
    Q_OBJECT
public:
    static constexpr int inset = 16;
    static constexpr double cornerRadius = 10;

    explicit WebStage(std::shared_ptr<WalkthroughSession> session, QWidget* parent = nullptr);
    ~WebStage() override;

    void refresh();

    PageHost& page() const { return *page_; }
    // The page's frame in the stage.
    QRect pageFrame() const;
    KitButton& reload() const { return *reload_; }
    bool failureShown() const;
    bool countdownShown() const;
    // The countdown's number is changing to the next.
    bool countdownChanging() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Outline;
    class Countdown;
    void place();

    std::shared_ptr<WalkthroughSession> session_;
    WebViewPlace place_;
    std::optional<WebViewPlace::Hold> hold_;
    PageHost* page_ = nullptr;
    Outline* outline_ = nullptr;
    Countdown* countdown_ = nullptr;
    QWidget* failure_ = nullptr;
    KitLabel* message_ = nullptr;
    KitButton* reload_ = nullptr;
};

} // namespace kestrava
