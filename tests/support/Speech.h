#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace kestrava::test {

// Whether espeak-ng, which speaks the tests' sentences, is installed.
inline bool canSpeak()
{
    return !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty();
}

// Writes `sentence` spoken by espeak-ng in American English to the WAV file `wav`; false when it could not.
inline bool speak(const QString& sentence, const QString& wav, int milliseconds = 30000)
{
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"),
        {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("120"),
            QStringLiteral("-w"), wav, sentence});
    return espeak.waitForFinished(milliseconds) && espeak.exitStatus() == QProcess::NormalExit
        && espeak.exitCode() == 0;
}

} // namespace kestrava::test
