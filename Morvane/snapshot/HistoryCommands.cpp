// Undo, redo and deleting a scene. Undo and redo go through the model's gated history, as the keyboard does,
// so they are refused while long work holds the document.

#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

void printHistory(const Command& c)
{
    const VudovaModel& model = c.model();
    c.print(c.word() + QStringLiteral(": ") + QString::number(model.script().steps.size()) + QStringLiteral(" steps, ")
        + QString::number(model.voice().size()) + QStringLiteral(" clips, MP4 ")
        + report::truth(model.firstCutURL().has_value()));
}

Task history(Command& c)
{
    if (c.word() == QLatin1String("delete")) {
        if (c.scene())
            c.model().deleteStep(c.scene()->id);
    } else {
        c.model().performHistory(c.word() == QLatin1String("redo"));
    }
    co_await c.pause(0.35);
    printHistory(c);
}

} // namespace

void addHistoryCommands(CommandTable& table)
{
    table.add(69,
        {{"delete", "SCENE", "delete scene SCENE"}, {"undo", "", "undo the last change"},
            {"redo", "", "redo the change undone last"}},
        history);
}

} // namespace kestrava
