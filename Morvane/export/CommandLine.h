#pragma once

#include <QString>
#include <QStringList>

namespace kestrava {

// Which of the program's roads a command line takes.
struct CommandLine {
    enum class Road { storeVoiceKey, exportSample, application };

    Road road = Road::application;
    // The output path of the export road, as given.
    QString exportPath;

    // `arguments` without the program's path. "--store-voice-key" anywhere wins; otherwise the first
    // "--export" with an argument after it exports to that argument, whatever it is.
    static CommandLine choose(const QStringList& arguments);

    bool operator==(const CommandLine&) const = default;
};

} // namespace kestrava
