#pragma once

#include "shell/kit/Popover.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kestrava {

class DesktopServices;
class KitButton;
class RefreshHub;
class Spinner;
class VudovaModel;

// The voice-over group of the transport bar: what the voice-over is doing, the repairs that fit the moment, the
// button that speaks the missing lines and the one that opens the voice settings, whose popover follows the
// model's `showVoiceSettings`. It keeps no state of its own.
class VoiceControls : public QWidget {
    Q_OBJECT
public:
    VoiceControls(VudovaModel& model, RefreshHub& hub, DesktopServices* desktop = nullptr, QWidget* parent = nullptr);
    ~VoiceControls() override;

    // The open voice settings popover, if any.
    Popover* popover() const { return popover_; }
    void refresh();

private:
    void followPopover();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    DesktopServices* desktop_ = nullptr;
    QWidget* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QWidget* failed_ = nullptr;
    QLabel* failedText_ = nullptr;
    QWidget* overlaps_ = nullptr;
    QLabel* overlapText_ = nullptr;
    KitButton* stop_ = nullptr;
    KitButton* tighten_ = nullptr;
    QWidget* soundMenu_ = nullptr;
    KitButton* fit_ = nullptr;
    KitButton* generate_ = nullptr;
    KitButton* settings_ = nullptr;
    QPointer<Popover> popover_;
};

} // namespace kestrava
