#pragma once

#include "shell/kit/FadeIn.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kestrava {

class FadingPicture;
class RefreshHub;
class SetupCard;
class VudovaModel;
class WalkthroughSession;
class WalkthroughToolbar;
class WebStage;
class WindowStage;

// What covers the editor window while the model holds a walkthrough session: in setup the dimmed window with the
// setup card, in every later phase the toolbar over the web or window stage. It keeps only view state; a new
// session gets new views.
class WalkthroughDesk : public QWidget {
    Q_OBJECT
public:
    // `voiceSettings` makes the set-up form of the voice settings, for the card's "Connect ElevenLabs…".
    WalkthroughDesk(
        VudovaModel& model, RefreshHub& hub, std::function<QWidget*()> voiceSettings, QWidget* parent = nullptr);
    ~WalkthroughDesk() override;

    void refresh();

    // The views of the current session; null when it has none or they do not show.
    SetupCard* setupCard() const { return card_; }
    WalkthroughToolbar* toolbar() const { return toolbar_; }
    WebStage* webStage() const { return web_; }
    WindowStage* windowStage() const { return window_; }
    QMessageBox* discardAlert() const { return discard_; }
    // The set-up card and its backdrop are fading in.
    bool appearing() const { return appear_.running(); }
    // The set-up is fading out over the toolbar and stage; the picture it leaves never takes the pointer.
    QWidget* leaving() const;

    // Opens the confirmation that discards the running take.
    void askDiscard();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void bind(std::shared_ptr<WalkthroughSession> session);
    void layOut();
    // The set-up as it shows now, to fade out over what replaces it.
    void fadeOutSetup();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    std::function<QWidget*()> voiceSettings_;
    std::shared_ptr<WalkthroughSession> session_;
    SetupCard* card_ = nullptr;
    QWidget* column_ = nullptr;
    WalkthroughToolbar* toolbar_ = nullptr;
    WebStage* web_ = nullptr;
    WindowStage* window_ = nullptr;
    QPointer<QMessageBox> discard_;
    // What the desk draws: the set-up, or the toolbar and stage; it changes with the session's phase.
    bool setupShown_ = false;
    FadeIn appear_;
    FadingPicture* leaving_ = nullptr;
};

} // namespace kestrava
