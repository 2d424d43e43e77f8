/*
 * Sorts the program's arguments into one road by testing the options in a fixed order, and builds
 * the help text. The first match wins wherever it stands, so the order of the tests is the
 * precedence between options. Nothing is opened or checked here; paths are passed on as typed.
 */
#include "app/CommandLine.h"

#include "snapshot/CommandTable.h"

namespace kestrava {

CommandLine CommandLine::choose(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("--store-voice-key")))
        return {Road::storeVoiceKey, {}, {}};
    // With "--export a.mp4 --help" the film is exported, because this test comes before the one
    // for help.
    if (const qsizetype option = arguments.indexOf(QStringLiteral("--export")); option >= 0)
        return option + 1 < arguments.size() ? CommandLine{Road::exportSample, arguments.at(option + 1), {}}
                                             : CommandLine{Road::missingExportPath, {}, {}};
    // A trailing "--snapshot" does not match and falls through to the later tests, unlike a
    // trailing "--export". The picture's path is not kept in the result.
    if (const qsizetype option = arguments.indexOf(QStringLiteral("--snapshot"));
        option >= 0 && option + 1 < arguments.size())
        return {Road::snapshot, {}, {}};
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return {Road::help, {}, {}};
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-')))
            return {Road::windows, {}, argument};
    // The defaults stand for the windows without a document.
    return {};
}

// The command words come from the command table itself, so this list follows the table.
QString CommandLine::usage()
{
    return QStringLiteral(
               "Kestrava makes short narrated product-demo videos: it records a web page from a step script, or one\n"
               "window with the microphone, and composes a film with camera moves, captions, a voice-over and music.\n"
               "\n"
               "Usage:\n"
               "  kestrava                       open the welcome window; later starts open the editor on the sample\n"
               "                                 project once \"Show Project Chooser on Launch\" is off\n"
               "  kestrava FILE.kestrava         open a project in the editor (of the running program, if any)\n"
               "  kestrava --export PATH         export the sample project to PATH (MP4, or GIF for a .gif path)\n"
               "  kestrava --store-voice-key     store the ElevenLabs key read from standard input\n"
               "  kestrava --snapshot OUT.png [--script=FILE] [--onboarding]\n"
               "                                 play a command file against the windows, then picture them\n"
               "\n"
               "The command file's words, one command a line:\n")
        + CommandTable::standard().help();
}

} // namespace kestrava
