#pragma once

#include "model/StepEffect.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QScrollArea;

namespace kestrava {

class EffectEditor;
class EffectPrompt;
class KitLabel;
class RefreshHub;
class VudovaModel;

// The effects panel: the selected scene's effects, the buttons that add one of each kind, the picker of the effect
// on show with its editor and remove button, and the AI area. It keeps no project state; while the script is
// locked only the close button answers.
class EffectsPanel : public QWidget {
    Q_OBJECT
public:
    EffectsPanel(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    void refresh();

    QAbstractButton& closeButton() const { return *close_; }
    QWidget& content() const { return *content_; }
    QLabel& emptyText() const { return *empty_; }
    QComboBox& stepPicker() const { return *steps_; }
    QLabel& hint() const;
    QAbstractButton& addButton(StepEffect::Kind kind) const;
    QWidget& effectRow() const { return *effectRow_; }
    QComboBox& effectPicker() const { return *effects_; }
    QAbstractButton& removeButton() const { return *remove_; }
    // The editor of the effect on show; none while the scene has no effect.
    EffectEditor* editor() const { return editor_; }
    EffectPrompt& prompt() const { return *prompt_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class AddButton;

    void add(StepEffect::Kind kind);
    void choose(int index);
    void remove();

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    QAbstractButton* close_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* empty_ = nullptr;
    QWidget* selected_ = nullptr;
    QComboBox* steps_ = nullptr;
    KitLabel* hint_ = nullptr;
    std::vector<AddButton*> adds_;
    QWidget* effectRow_ = nullptr;
    QComboBox* effects_ = nullptr;
    QAbstractButton* remove_ = nullptr;
    EffectEditor* editor_ = nullptr;
    std::optional<QUuid> editing_;
    EffectPrompt* prompt_ = nullptr;
};

} // namespace kestrava
