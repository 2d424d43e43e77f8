#pragma once

#include "model/DemoStep.h"
#include "model/EffectEditing.h"
#include "model/StepEffect.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;

namespace kestrava {

class Field;
class Slider;
class VudovaModel;

// The form for one effect of a scene: its label (badges and titles), tint, position, size and time span. It keeps
// only a copy of the effect as the owner last passed it; every change goes to the model at once as an "Edit
// Effect" step, after which the playhead moves to show the effect when it is off screen or its times changed.
class EffectEditor : public QWidget {
    Q_OBJECT
public:
    // One slider of the form: caption, field and the text of its value.
    struct Row {
        EffectField field;
        QString caption;
        Slider* slider = nullptr;
        QLabel* value = nullptr;
    };

    EffectEditor(VudovaModel& model, StepEffect effect, DemoStep step, double start, QWidget* parent = nullptr);

    // Takes a fresh copy of the effect, its scene and the scene's start, and shows it.
    void refresh(const StepEffect& effect, const DemoStep& step, double start);
    const StepEffect& effect() const { return effect_; }

    // Writes one field as a control does.
    void write(EffectField field, const std::function<void(StepEffect&)>& change);

    // None for the kinds without a label.
    Field* label() const { return label_; }
    QAbstractButton& tint(StepEffect::Tint tint) const;
    // Across, Down, Size, Start, End.
    const Row& row(EffectField field) const;

private:
    class Swatch;

    void present();

    QPointer<VudovaModel> model_;
    StepEffect effect_;
    DemoStep step_;
    double start_;
    Field* label_ = nullptr;
    std::vector<Swatch*> tints_;
    std::vector<Row> rows_;
};

} // namespace kestrava
