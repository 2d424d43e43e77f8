#pragma once

#include "model/DemoStep.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;

namespace kestrava {

class Hairline;
class KitButton;
class RefreshHub;
class Slider;
class StepField;
class SymbolMark;
class TextLabel;
class VudovaModel;

// The editor of one scene: its action and the action's values, its duration, caption and narration, and deleting
// it. Every control shows the step as the model holds it and sends every change to the model at once; nothing
// shows when the step is gone. Embedded in the scene inspector (`inline`) or in a scene row's popover.
class StepEditor : public QWidget {
    Q_OBJECT
public:
    // The fields below the action row, in order.
    enum class Field { target, typedText, scrollDistance, zoomScale };

    StepEditor(VudovaModel& model, RefreshHub& hub, const QUuid& id, bool inlined, std::function<void()> dismiss,
        QWidget* parent = nullptr);

    static std::vector<Field> fields(StepAction::Kind kind);
    // "Target (optional)" for a zoom, "Target" otherwise.
    static QString targetLabel(StepAction::Kind kind);
    // The step after the target field was set to `text`.
    static StepAction withTarget(const StepAction& action, const QString& text);
    // Half a second shorter, or longer, within 0.5 s and 3600 s.
    static double shorter(double duration);
    static double longer(double duration);

    const QUuid& id() const { return id_; }
    StepField& target() const { return *target_; }
    StepField& typedText() const { return *typed_; }
    StepField& scrollDistance() const { return *scroll_; }
    StepField& caption() const { return *caption_; }
    StepField& voiceover() const { return *voiceover_; }
    QComboBox& actionPicker() const { return *picker_; }
    Slider& zoomScale() const { return *zoom_; }
    KitButton& shorterButton() const { return *minus_; }
    KitButton& longerButton() const { return *plus_; }
    KitButton& closeButton() const { return *close_; }
    KitButton& deleteButton() const { return *delete_; }
    KitButton& doneButton() const { return *done_; }
    const TextLabel& durationText() const { return *duration_; }
    const TextLabel& takeNote() const { return *note_; }
    bool showsRecorded() const;

    void refresh();

private:
    const DemoStep* step() const;
    void edit(bool structural, const std::function<void(DemoStep&)>& mutation);
    void closeEditor();
    void deleteScene();
    void scrollTyped(const QString& text);

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    QUuid id_;
    bool inline_;
    std::function<void()> dismiss_;
    QWidget* content_ = nullptr;
    SymbolMark* kindSymbol_ = nullptr;
    KitButton* close_ = nullptr;
    QComboBox* picker_ = nullptr;
    QWidget* recorded_ = nullptr;
    KitButton* minus_ = nullptr;
    TextLabel* duration_ = nullptr;
    KitButton* plus_ = nullptr;
    StepField* target_ = nullptr;
    StepField* typed_ = nullptr;
    StepField* scroll_ = nullptr;
    QWidget* zoomRow_ = nullptr;
    Slider* zoom_ = nullptr;
    TextLabel* zoomText_ = nullptr;
    TextLabel* note_ = nullptr;
    StepField* caption_ = nullptr;
    StepField* voiceover_ = nullptr;
    KitButton* delete_ = nullptr;
    KitButton* done_ = nullptr;
};

} // namespace kestrava
