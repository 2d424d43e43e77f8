#pragma once

#include <QPointer>
#include <QWidget>

namespace kestrava {

class KitButton;
class RefreshHub;
class VudovaModel;

// The Undo and Redo buttons of the top bar. They act on the document's history through the model's gated undo,
// never on a focused text field's own, and follow its availability and the editing lock.
class EditHistory : public QWidget {
    Q_OBJECT
public:
    EditHistory(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    KitButton& undoButton() const { return *undo_; }
    KitButton& redoButton() const { return *redo_; }

    void refresh();

private:
    QPointer<VudovaModel> model_;
    KitButton* undo_ = nullptr;
    KitButton* redo_ = nullptr;
};

} // namespace kestrava
