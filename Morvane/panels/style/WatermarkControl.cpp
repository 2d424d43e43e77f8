/*
 * Specialises SwitchRow for the watermark setting and disables the row while an export is running.
 */
#include "panels/style/WatermarkControl.h"

#include "editor/VudovaModel.h"
#include "panels/style/StyleBinding.h"
#include "shell/kit/RefreshHub.h"

namespace kestrava {

WatermarkControl::WatermarkControl(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : SwitchRow(
        QStringLiteral("Kestrava watermark"), styleBinding<StyleField::watermark>(model), 13, QFont::Medium, parent)
    , model_(&model)
{
    setToolTip(QStringLiteral("Place a Kestrava signature at the bottom right of the video."));
    // Watching exportState lets the row lock and unlock as an export starts and ends, without
    // waiting for its owner to refresh it.
    hub.watch(this, {EditorProperty::settings, EditorProperty::exportState}, [this] { refresh(); });
    refresh();
}

void WatermarkControl::refresh()
{
    // The base call updates the switch position; the lines after it decide only whether the row
    // can be used.
    SwitchRow::refresh();
    if (model_)
        setEnabled(model_->exportState().kind != ExportState::Kind::exporting);
}

} // namespace kestrava
