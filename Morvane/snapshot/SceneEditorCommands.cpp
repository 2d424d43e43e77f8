// Opening a scene's editor.

#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

// Opens the numbered scene's editor beside its row, or closes it without such a scene.
Task stepEditor(Command& c)
{
    c.model().setEditingStepID(c.scene() ? std::optional<QUuid>(c.scene()->id) : std::nullopt);
    co_await c.pause(0.5);
}

} // namespace

void addSceneEditorCommands(CommandTable& table)
{
    table.add(
        78, {{"stepEditor", "SCENE", "open the inline editor on scene SCENE (close it without a scene)"}}, stepEditor);
}

} // namespace kestrava
