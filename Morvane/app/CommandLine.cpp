#include "app/CommandLine.h"

namespace kestrava {

CommandLine CommandLine::choose(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("--store-voice-key")))
        return {Road::storeVoiceKey, {}, {}};
    if (const qsizetype option = arguments.indexOf(QStringLiteral("--export")); option >= 0)
        return option + 1 < arguments.size() ? CommandLine{Road::exportSample, arguments.at(option + 1), {}}
                                             : CommandLine{Road::missingExportPath, {}, {}};
    if (const qsizetype option = arguments.indexOf(QStringLiteral("--snapshot"));
        option >= 0 && option + 1 < arguments.size())
        return {Road::snapshot, {}, {}};
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return {Road::help, {}, {}};
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-')))
            return {Road::windows, {}, argument};
    return {};
}

const char* CommandLine::usage()
{
    return "Usage:\n"
           "  kestrava                       open the editor\n"
           "  kestrava FILE.kestrava         open a project in the editor (in the running program, if there is one)\n"
           "  kestrava --export PATH         export the sample project to PATH (MP4, or GIF for a .gif path)\n"
           "  kestrava --store-voice-key     store the ElevenLabs key read from standard input\n"
           "  kestrava --snapshot OUT.png [--script=FILE] [--onboarding]\n"
           "                                 play a command file against the windows, then picture them\n";
}

} // namespace kestrava
