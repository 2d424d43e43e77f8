#include "export/CommandLine.h"

namespace kestrava {

CommandLine CommandLine::choose(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("--store-voice-key")))
        return {Road::storeVoiceKey, {}};
    const qsizetype option = arguments.indexOf(QStringLiteral("--export"));
    if (option >= 0 && option + 1 < arguments.size())
        return {Road::exportSample, arguments.at(option + 1)};
    return {Road::application, {}};
}

} // namespace kestrava
