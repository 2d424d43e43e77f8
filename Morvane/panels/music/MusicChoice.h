#pragma once

#include "model/MusicBrief.h"
#include "shell/kit/Binding.h"
#include "shell/kit/Popover.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QActionGroup;
class QMenu;

namespace kestrava {

class DesktopServices;
class KitButton;
class VudovaModel;

// The one-line background-music choice of a video about to be made: with an ElevenLabs key a menu of "Off" and
// the four ready-made styles, without one a button that opens the key prompt. It writes only its caller's brief
// (none is no music) and never composes anything.
class MusicChoice : public QWidget {
    Q_OBJECT
public:
    MusicChoice(VudovaModel& model, Binding<std::optional<MusicBrief>> brief, DesktopServices* desktop = nullptr,
        QWidget* parent = nullptr);
    ~MusicChoice() override;

    KitButton& menuButton() const { return *menuButton_; }
    KitButton& connectButton() const { return *connectButton_; }
    QMenu& menu() const { return *menu_; }
    Popover* keyPrompt() const { return keySetup_; }
    // Shows the binding's brief and the face for the model's key.
    void refresh();

private:
    void fillMenu();
    void choose(std::optional<MusicBrief> brief);
    void openKeyPrompt();

    QPointer<VudovaModel> model_;
    Binding<std::optional<MusicBrief>> brief_;
    DesktopServices* desktop_ = nullptr;
    KitButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
    QActionGroup* items_ = nullptr;
    KitButton* connectButton_ = nullptr;
    QPointer<Popover> keySetup_;
};

} // namespace kestrava
