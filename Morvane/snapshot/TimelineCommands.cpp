// Moving the playhead.

#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"

#include <cmath>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

// A time that is not finite moves nothing; the model keeps the playhead within the video.
Task seek(Command& c)
{
    if (c.numbers().empty() || !std::isfinite(c.numbers().front()))
        co_return;
    c.model().seek(c.numbers().front());
    co_await c.pause(0.25);
}

} // namespace

void addTimelineCommands(CommandTable& table)
{
    table.add(96, {{"seek", "SECONDS", "move the playhead"}}, seek);
}

} // namespace kestrava
