#pragma once

#include "base/TaskHandle.h"
#include "model/MusicBrief.h"
#include "shell/kit/Popover.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QMenu;

namespace kestrava {

class DescriptionField;
class DesktopServices;
class KitButton;
class KitLabel;
class MusicMix;
class MusicProgress;
class RefreshHub;
class VudovaModel;

// The editor window's side panel for the background music: import a file, the mix of the project's track, and
// the composer that generates a track with the ElevenLabs music service from a style or a description. It keeps no
// music state; composing and importing run in the model's music task, which its "Stop" cancels.
class MusicPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 290;

    MusicPanel(VudovaModel& model, RefreshHub& hub, DesktopServices* desktop = nullptr, QWidget* parent = nullptr);
    ~MusicPanel() override;

    MusicMix& mix() const { return *mix_; }
    DescriptionField& description() const { return *description_; }
    Popover* keyPrompt() const { return keyPrompt_; }
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* header();
    QWidget* errorRow();
    QWidget* composer();
    void fillStyles();
    void chooseFile();
    void openKeyPrompt();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    DesktopServices* desktop_ = nullptr;
    std::optional<MusicMood> shownMood_;
    TaskHandle choosing_;

    KitButton* import_ = nullptr;
    QWidget* error_ = nullptr;
    KitLabel* errorText_ = nullptr;
    MusicMix* mix_ = nullptr;
    QWidget* mixLine_ = nullptr;
    MusicProgress* importing_ = nullptr;
    QWidget* composer_ = nullptr;
    KitButton* style_ = nullptr;
    QMenu* styles_ = nullptr;
    DescriptionField* description_ = nullptr;
    KitLabel* costNote_ = nullptr;
    MusicProgress* composing_ = nullptr;
    KitButton* generate_ = nullptr;
    KitButton* connect_ = nullptr;
    QPointer<Popover> keyPrompt_;
};

} // namespace kestrava
