/*
 * Builds two icon buttons that call the same model method with a flag for the direction, and sets
 * their enabled state from the model on each hub notice.
 */
#include "panels/script/EditHistory.h"

#include "editor/VudovaModel.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Shortcuts.h"

#include <QHBoxLayout>

namespace kestrava {

EditHistory::EditHistory(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Captures by reference, which is fine for a helper used only inside the constructor. The
    // click handler outlives it and therefore copies redo.
    const auto button = [&](const QString& name, const QString& symbol, Shortcut keys, bool redo) {
        auto* b = new KitButton(IconButtonStyle{26, false});
        b->setSymbol(symbol);
        b->setAccessibleName(name);
        b->setToolTip(Shortcuts::help(name, keys));
        connect(b, &QAbstractButton::clicked, this, [this, redo] {
            if (model_)
                model_->performHistory(redo);
        });
        row->addWidget(b);
        return b;
    };
    undo_ = button(QStringLiteral("Undo"), QStringLiteral("arrow.uturn.backward"), Shortcut::undo, false);
    redo_ = button(QStringLiteral("Redo"), QStringLiteral("arrow.uturn.forward"), Shortcut::redo, true);

    using D = EditorDerived;
    hub.watch(this, {{}, {D::canUndo, D::canRedo, D::scriptLocked}}, [this] { refresh(); });
    refresh();
}

void EditHistory::refresh()
{
    if (!model_)
        return;
    const UndoHistory& history = model_->history();
    // Disabling the parent disables both buttons whatever their own state. The two flags set below
    // count again once the lock ends.
    setEnabled(!model_->scriptLocked());
    undo_->setEnabled(history.canUndo());
    redo_->setEnabled(history.canRedo());
}

} // namespace kestrava
