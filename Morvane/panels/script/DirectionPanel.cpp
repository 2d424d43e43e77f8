/*
 * Creates the inspector when a recording appears and deletes it when the recording goes, so
 * repeated refreshes without a change keep the same one.
 */
#include "panels/script/DirectionPanel.h"

#include "editor/VudovaModel.h"
#include "panels/script/ShotInspector.h"
#include "shell/kit/RefreshHub.h"

#include <QVBoxLayout>

namespace kestrava {

DirectionPanel::DirectionPanel(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    setObjectName(QStringLiteral("directionPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 14, 12, 14);
    column->addStretch(1);
    hub.watch(this, {{EditorProperty::recording, EditorProperty::directingShots}, {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    refresh();
}

void DirectionPanel::refresh()
{
    if (!model_)
        return;
    const bool recorded = model_->recording().has_value();
    if (recorded && !inspector_) {
        inspector_ = new ShotInspector(*model_, hub_);
        // Index 0 places it above the stretch, which holds it at the top. The layout makes it a
        // child of the panel.
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, inspector_);
    } else if (!recorded && inspector_) {
        delete inspector_;
        // A plain pointer does not clear itself, and the next refresh tests it.
        inspector_ = nullptr;
    }
    setEnabled(!model_->scriptLocked() || model_->directingShots());
}

} // namespace kestrava
