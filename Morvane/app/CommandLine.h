#pragma once

#include <QString>
#include <QStringList>

namespace kestrava {

// Which of the program's roads a command line takes.
struct CommandLine {
    enum class Road { storeVoiceKey, exportSample, snapshot, help, missingExportPath, windows };

    Road road = Road::windows;
    // The output path of the export road, as given.
    QString exportPath;
    // The windows' project file to open: the first argument that is not an option; empty for none.
    QString document;

    // `arguments` without the program's path. "--store-voice-key" anywhere wins; otherwise the first "--export"
    // exports to the argument after it, whatever it is, and one without an argument after it is an error; then
    // "--snapshot" with an argument after it, "--help" or "-h", and otherwise the windows.
    static CommandLine choose(const QStringList& arguments);

    // What `kestrava --help` prints: what the program does, its options and the snapshot command words.
    static QString usage();

    bool operator==(const CommandLine&) const = default;
};

} // namespace kestrava
