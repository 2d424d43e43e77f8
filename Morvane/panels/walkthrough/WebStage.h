#pragma once

#include "base/TaskHandle.h"
#include "panels/walkthrough/DeskState.h"
#include "platform/web/WebViewPlace.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <stop_token>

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
    // While recording: ends the take at an Escape the page lets through, watching each document the page shows.
    void followTake();
    QCoro::Task<void> watchEscape(std::stop_token token);

    std::shared_ptr<WalkthroughSession> session_;
    WebViewPlace place_;
    std::optional<WebViewPlace::Hold> hold_;
    PageHost* page_ = nullptr;
    Outline* outline_ = nullptr;
    Countdown* countdown_ = nullptr;
    QWidget* failure_ = nullptr;
    KitLabel* message_ = nullptr;
    KitButton* reload_ = nullptr;
    TaskHandle escapeWatch_;
};

} // namespace kestrava
