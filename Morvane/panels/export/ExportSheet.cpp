/*
 * Wraps an ExportPopover in a sheet and ties its showing to the model's export flag. install()
 * gives the binding a way to read the flag, a way to clear it and a factory, which builds a new
 * sheet with its own popover.
 */
#include "panels/export/ExportSheet.h"

#include "editor/VudovaModel.h"
#include "panels/export/ExportPopover.h"
#include "shell/VudovaView.h"
#include "shell/kit/SheetBinding.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kestrava {

ExportSheet::ExportSheet(QWidget& window, VudovaModel& model, RefreshHub& hub, DesktopServices& desktop, bool isolated)
    : Sheet(&window)
{
    setWindowTitle(QStringLiteral("Export video"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The sheet takes its size from the popover and follows it as the content changes.
    column->setSizeConstraint(QLayout::SetFixedSize);
    popover_ = new ExportPopover(model, hub, desktop, isolated);
    column->addWidget(popover_);
    popover_->setDefaultHook([this](QAbstractButton* button) { setDefaultButton(button); });
    // Asked through a guarded pointer: once the model is gone the answer is false, and closing is
    // no longer blocked.
    setCloseBlocked([model = QPointer<VudovaModel>(&model)] {
        return model && model->exportState().kind == ExportState::Kind::exporting;
    });
}

SheetBinding* ExportSheet::install(VudovaView& view, DesktopServices& desktop, bool isolated)
{
    VudovaModel& model = view.model();
    RefreshHub& hub = view.hub();
    const QPointer<VudovaModel> target = &model;
    SheetBinding::Flag flag{{EditorProperty::showExport}, [target] { return target && target->showExport(); },
        [target] {
            if (target)
                target->setShowExport(false);
        }};
    return new SheetBinding(view, hub, std::move(flag), [&model, &hub, &desktop, isolated](QWidget& window) -> Sheet* {
        return new ExportSheet(window, model, hub, desktop, isolated);
    });
}

} // namespace kestrava
