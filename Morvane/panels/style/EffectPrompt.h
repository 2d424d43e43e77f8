#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace kestrava {

class KitButton;
class RefreshHub;
class VudovaModel;

// The "Edit with AI" area of the effects panel: the toggle and the model button, and while open the prompt field,
// "Add effects" with its progress, "Undo" while the last AI edit can be taken back, and the note or the outcome.
class EffectPrompt : public QWidget {
    Q_OBJECT
public:
    EffectPrompt(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    void refresh();
    // Opens the area when a typed prompt or an unread outcome waits, and closes it otherwise.
    void reopen();
    bool expanded() const { return expanded_; }

    QAbstractButton& toggle() const;
    QAbstractButton& modelButton() const;
    QPlainTextEdit& field() const;
    QAbstractButton& sendButton() const;
    QAbstractButton& undoButton() const;
    QLabel& note() const { return *note_; }

private:
    class Field;

    void setExpanded(bool expanded);

    QPointer<VudovaModel> model_;
    RefreshHub& hub_;
    bool expanded_ = false;
    KitButton* toggle_ = nullptr;
    KitButton* modelButton_ = nullptr;
    QWidget* area_ = nullptr;
    Field* field_ = nullptr;
    KitButton* send_ = nullptr;
    KitButton* undo_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace kestrava
