#pragma once

#include "shell/kit/KitButton.h"

#include <QMessageBox>
#include <QPointer>

namespace kestrava {

class RefreshHub;
class VudovaModel;

// The compact menu of a recording's microphone sound: whether the movie narrates with the original microphone or
// the generated voice, tightening the microphone's pauses, making the voice-over, reviewing the walkthrough,
// muting the narration track and removing the microphone recording after a confirmation. Every item calls the
// model.
class RecordingSoundMenu : public KitButton {
    Q_OBJECT
public:
    RecordingSoundMenu(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    // The items as the menu shows them now, dividers as empty texts.
    QStringList items();
    // The removal alert while it shows.
    QMessageBox* confirmation() const { return confirmation_; }
    void confirmRemoval();

    void refresh();

private:
    void fill();

    QPointer<VudovaModel> model_;
    QPointer<QMessageBox> confirmation_;
};

} // namespace kestrava
