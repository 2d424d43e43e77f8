#pragma once

#include "model/ProjectSetup.h"
#include "model/VideoIntent.h"
#include "model/VideoLanguage.h"
#include "panels/newvideo/CreatorParts.h"
#include "panels/newvideo/CreatorText.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QMenu;
class QVBoxLayout;

namespace kestrava {

class AddressRow;
class FormatPicker;
class IntentPicker;
class KitButton;
class KitLabel;
class Popover;
class RefreshHub;
class Switch;
class VudovaModel;

// The form that sets up a new video from a web address: the address, what the video is for, six option rows, what
// will be sent where, and the two ways to start. It edits the host's setup and a few of the model's own settings,
// and never starts anything itself: a usable address goes to `automatic` or `manual`. Return anywhere in the form
// runs the automatic road.
class VideoCreator : public QWidget {
    Q_OBJECT
public:
    using Automatic = std::function<void(VideoIntent, VideoLanguage)>;

    VideoCreator(VudovaModel& model, RefreshHub& hub, ProjectSetup& setup, Automatic automatic,
        std::function<void()> manual, CreatorParts parts, QWidget* parent = nullptr);
    ~VideoCreator() override;

    VideoIntent intent() const { return intent_; }
    VideoLanguage language() const { return language_; }
    bool invalid() const { return invalid_; }
    QLineEdit& addressField() const;
    // Shows the setup's address again after the host changed it.
    void syncAddress();

Q_SIGNALS:
    // The form changed the setup.
    void setupChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CreatorText::Facts facts() const;
    void go(bool manualMode);
    void setIntent(VideoIntent intent);
    void changed();
    void refresh();
    void openPopover(QPointer<Popover>& popover, QWidget& anchor, QWidget* content);
    void openAccount();

    // The rows (CreatorRows.cpp).
    QWidget* row(const QString& title, const QString& icon, QWidget* content);
    void addRows(QVBoxLayout& options);
    QWidget* templateRow();
    QWidget* languageRow();
    QWidget* voiceRow();
    QWidget* musicRow();
    QWidget* directorRow();
    void refreshRows();

    QPointer<VudovaModel> model_;
    ProjectSetup& setup_;
    Automatic automatic_;
    std::function<void()> manual_;
    CreatorParts parts_;
    VideoIntent intent_ = VideoIntent::launch;
    VideoLanguage language_ = VideoLanguage::match;
    bool invalid_ = false;

    AddressRow* address_ = nullptr;
    KitLabel* error_ = nullptr;
    IntentPicker* intents_ = nullptr;
    QWidget* consent_ = nullptr;
    KitLabel* disclosure_ = nullptr;
    KitButton* create_ = nullptr;

    KitLabel* templateText_ = nullptr;
    std::function<void()> refreshTemplate_;
    FormatPicker* format_ = nullptr;
    KitButton* languageMenu_ = nullptr;
    QMenu* languages_ = nullptr;
    KitLabel* languagePlain_ = nullptr;
    QWidget* voiceAI_ = nullptr;
    KitLabel* voiceOff_ = nullptr;
    KitButton* voiceButton_ = nullptr;
    Switch* voiceSwitch_ = nullptr;
    KitLabel* voicePlain_ = nullptr;
    KitLabel* musicText_ = nullptr;
    KitButton* signIn_ = nullptr;
    KitButton* provider_ = nullptr;
    KitLabel* providerModel_ = nullptr;
    QPointer<Popover> voicePopover_;
    QPointer<Popover> providerPopover_;
};

} // namespace kestrava
