// Moving the playhead.

#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"

#include <cmath>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

// A time that is not a finite, non-negative number moves nothing.
Task seek(Command& c)
{
    if (c.numbers().empty())
        co_return;
    const double time = c.numbers().front();
    if (!std::isfinite(time) || time < 0)
        co_return;
    c.model().seek(time);
    co_await c.pause(0.25);
}

} // namespace

void addTimelineCommands(CommandTable& table)
{
    table.add(96, {{"seek", "SECONDS", "move the playhead"}}, seek);
}

} // namespace kestrava
