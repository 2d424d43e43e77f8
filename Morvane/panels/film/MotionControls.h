#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;

namespace kestrava {

class KitButton;
class KitLabel;
class RefreshHub;
class Slider;
class VudovaModel;
struct FilmStyle;
struct MotionState;

// The active camera style's controls in the motion panel: intensity, titles, the template's background, the
// result-first opening with its result frame, and the note shown before a recording exists.
class MotionControls : public QWidget {
    Q_OBJECT
public:
    MotionControls(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    Slider& intensity() const { return *intensity_; }
    const KitLabel& percent() const { return *percent_; }
    QCheckBox& titles() const { return *titles_; }
    QCheckBox& backdrop() const { return *backdrop_; }
    QCheckBox& result() const { return *result_; }
    QWidget& resultRow() const { return *resultFrame_; }
    KitButton& heroTime() const { return *heroTime_; }
    KitButton& useFrame() const { return *useFrame_; }
    const KitLabel& noRoom() const { return *noRoom_; }
    const KitLabel& recordingNote() const { return *recordingNote_; }

    // Shows the active style of `state`; the panel calls it only while a style is active.
    void showState(const MotionState& state);

private:
    QCheckBox* toggle(const QString& label, const QString& action, void (*change)(bool, FilmStyle&));
    QWidget* intensityRow();
    QWidget* resultFrame();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    Slider* intensity_ = nullptr;
    KitLabel* percent_ = nullptr;
    QCheckBox* titles_ = nullptr;
    QCheckBox* backdrop_ = nullptr;
    QCheckBox* result_ = nullptr;
    QWidget* resultFrame_ = nullptr;
    QWidget* resultRow_ = nullptr;
    KitButton* heroTime_ = nullptr;
    KitButton* useFrame_ = nullptr;
    KitLabel* noRoom_ = nullptr;
    KitLabel* recordingNote_ = nullptr;
};

} // namespace kestrava
