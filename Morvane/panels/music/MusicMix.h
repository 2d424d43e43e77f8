#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;

namespace kestrava {

class KitButton;
class KitLabel;
class MusicScrubber;
class RefreshHub;
class Slider;
class VudovaModel;

// The music panel's mix section for the project's track: play or pause the video with its sound, the title and
// length, remove; the waveform to scrub on; mute, level and ducking under speech. Every control is one model call.
class MusicMix : public QWidget {
    Q_OBJECT
public:
    MusicMix(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    MusicScrubber& scrubber() const { return *scrubber_; }
    // Shows the model's track; nothing while there is none.
    void refresh();

private:
    QWidget* titleRow();
    QWidget* volumeRow();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    KitButton* play_ = nullptr;
    KitLabel* title_ = nullptr;
    KitLabel* detail_ = nullptr;
    MusicScrubber* scrubber_ = nullptr;
    KitButton* mute_ = nullptr;
    Slider* volume_ = nullptr;
    KitLabel* percent_ = nullptr;
    QCheckBox* duck_ = nullptr;
};

} // namespace kestrava
