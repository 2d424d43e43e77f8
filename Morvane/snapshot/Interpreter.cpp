#include "snapshot/WindowSnapshot.h"

#include "snapshot/CommandTable.h"

namespace kestrava::WindowSnapshot {

QCoro::Task<void> perform(const QString& line, VudovaModel& model, const CommandSetting& setting)
{
    Command command(model, line, setting);
    if (command.word().isEmpty())
        co_return;
    const CommandTable::Row* row = CommandTable::standard().match(command.text());
    if (!row) {
        command.print(QStringLiteral("unknown command: ") + line);
        co_return;
    }
    co_await row->run(command);
}

} // namespace kestrava::WindowSnapshot
