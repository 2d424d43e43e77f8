#include "shell/EditorCommands.h"

#include "editor/VudovaModel.h"
#include "shell/FrameStep.h"

#include <QPointer>

namespace kestrava {

namespace {

QCoro::Task<void> openChosen(QPointer<VudovaModel> model)
{
    const std::optional<QUrl> chosen = co_await model->chooseProject();
    if (model && chosen)
        model->openProject(*chosen);
}

} // namespace

void EditorCommands::stepFrame(VudovaModel& model, int sign)
{
    const double time = model.playhead();
    if (model.isPlaying())
        model.pause();
    model.seek(frameStep(time, sign, model.exportSettings()));
}

void EditorCommands::openExport(VudovaModel& model)
{
    model.pause();
    if (model.exportState().kind != ExportState::Kind::exporting)
        model.setExportState(ExportState::idle());
    model.setShowExport(true);
}

void EditorCommands::openChosenProject(VudovaModel& model)
{
    openChosen(&model);
}

} // namespace kestrava
