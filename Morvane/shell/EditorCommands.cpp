/*
 * Carries out the multi-step commands shared by several controls, using only the model passed in.
 */
#include "shell/EditorCommands.h"

#include "editor/VudovaModel.h"
#include "shell/FrameStep.h"

namespace kestrava {

void EditorCommands::stepFrame(VudovaModel& model, int sign)
{
    // Read before pausing, so the step starts from the time at which the user asked.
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
    model.chooseProject([&model](const QUrl& url) { model.openProject(url); });
}

} // namespace kestrava
