#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;

namespace kestrava {

class KitButton;
class PlayButton;
class RefreshHub;
class Slider;
class Spinner;
class VudovaModel;

// The strip at the top of the timeline, three clusters in a row. On the left the collapse toggle, the time
// readout and one slot: "Cancel video" while a video is made, "Stop recording" during a recording run, else the
// record button with the split button after it. In the middle loop, previous scene, play, next scene and focus
// mode. On the right the music progress or a music problem, the voice controls and, while the tracks are open, the
// timeline zoom. It keeps no state: every control reads the model and calls one command or writes one property.
// Ctrl+R, Space and Ctrl+Shift+F act only while their button shows and is enabled.
class TransportBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 52;

    TransportBar(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    // The voice-over controls of the status cluster; the bar takes them.
    void setVoiceControls(QWidget* controls);

    KitButton& toggle() const { return *toggle_; }
    PlayButton& play() const { return *play_; }
    Slider& zoom() const { return *zoom_; }
    // The playhead's time in the readout.
    QString timeText() const;
    // The video's length in the readout.
    QString lengthText() const;

    void refresh();

private:
    KitButton* iconButton(double size, const QString& symbol, const QString& help, double points = 0);
    QAction* keys(int shortcut, std::function<void()> run);
    void showTime(double seconds);
    void refreshSplit();
    // Runs `command` on the model, then refreshes the bar so that a refused write shows the model again.
    void act(const std::function<void(VudovaModel&)>& command);

    QPointer<VudovaModel> model_;
    RefreshHub* hub_ = nullptr;

    KitButton* toggle_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* duration_ = nullptr;
    KitButton* cancel_ = nullptr;
    KitButton* stop_ = nullptr;
    KitButton* record_ = nullptr;
    QWidget* splitLine_ = nullptr;
    KitButton* split_ = nullptr;

    QWidget* playback_ = nullptr;
    KitButton* loop_ = nullptr;
    PlayButton* play_ = nullptr;
    KitButton* focus_ = nullptr;

    QWidget* status_ = nullptr;
    QWidget* musicProgress_ = nullptr;
    QLabel* musicText_ = nullptr;
    KitButton* musicProblem_ = nullptr;
    QWidget* voiceSlot_ = nullptr;
    QWidget* zoomLine_ = nullptr;
    KitButton* zoomOut_ = nullptr;
    Slider* zoom_ = nullptr;
    KitButton* zoomIn_ = nullptr;

    QAction* run_ = nullptr;
    QAction* playKey_ = nullptr;
    QAction* focusKey_ = nullptr;
};

} // namespace kestrava
