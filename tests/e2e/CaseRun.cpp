/*
 * Prepares a private folder for one case, runs the program in it and keeps its exit status and
 * output. The setup copies the case's files, puts in the site's address, and writes the settings,
 * tones and speech that the probes ask for. A generated shell script then stores keys and starts
 * the program under Xvfb, with the XDG folders pointing into the run folder. Setup errors and a
 * program that does not end are thrown as exceptions, whereas the program's own exit code is just
 * recorded for the caller to judge. `dir`, `folder` and `probes` must be filled in before run().
 */
#include "CaseRun.h"

#include "LoopbackFakes.h"
#include "fakes/AudioFixtures.h"
#include "support/Speech.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace kestrava::test {

namespace {

// A word for the shell, quoted.
QString quoted(const QString& word)
{
    QString text = word;
    // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString shellLine(const QStringList& words)
{
    QStringList quotedWords;
    for (const QString& word : words)
        quotedWords.append(quoted(word));
    return quotedWords.join(u' ');
}

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy() does not overwrite, so an existing target has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
}

// Writes the site's origin where the command file says "$SITE".
void placeSite(const QString& commands, const QString& site)
{
    QFile file(commands);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + commands.toStdString());
    const QString text = QString::fromUtf8(file.readAll()).replace(QStringLiteral("$SITE"), site);
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + commands.toStdString());
}

// The desktop's settings as GSettings' keyfile back end reads them: one group per schema path.
void writeDesktopSettings(const QJsonObject& groups, const QString& folder)
{
    QByteArray text;
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        text += '[' + group.key().toUtf8() + "]\n";
        const QJsonObject keys = group.value().toObject();
        // Values are written as they stand, so the case must give them in GVariant text form, with
        // a string's own quotes included. A JSON value that is not a string would come out empty.
        for (auto key = keys.begin(); key != keys.end(); ++key)
            text += key.key().toUtf8() + '=' + key.value().toString().toUtf8() + '\n';
    }
    QFile file(folder + QStringLiteral("/keyfile"));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
}

} // namespace

QString CaseRun::path(const QString& relative) const
{
    QString text = relative;
    text.replace(QStringLiteral("$DIR"), dir);
    // A relative name is resolved against the run folder, while one that began with "$DIR" is
    // already absolute and stays as it is.
    return QDir(dir).absoluteFilePath(text);
}

QString CaseRun::masked(const QString& text) const
{
    static const QRegularExpression uuid(
        QStringLiteral("\\{?[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}?"));
    QString result = text;
    result.replace(dir, QStringLiteral("$DIR"));
    // Replacing an empty string would put "$SITE" between all the characters, so a run without a
    // site skips this.
    if (!site.isEmpty())
        result.replace(site, QStringLiteral("$SITE"));
    result.replace(uuid, QStringLiteral("$ID"));
    return result;
}

void CaseRun::run(const LoopbackFakes& fakes)
{
    // Set first, because placeSite() below and masked() after the run both depend on it.
    site = fakes.siteAddress();
    const QDir root(dir);
    for (const char* folder : {"config", "cache", "data", "runtime"})
        root.mkpath(QString::fromLatin1(folder));
    // The XDG rules want the runtime folder open to its owner alone; Qt warns on standard error
    // about looser permissions, and the test compares that output.
    QFile::setPermissions(
        root.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QDir source(folder);
    for (const QString& name : source.entryList(QDir::Files))
        copyFile(source.filePath(name), root.filePath(name));
    if (!site.isEmpty())
        placeSite(root.filePath(QStringLiteral("commands.txt")), site);
    const QJsonObject desktop = probes.value(QStringLiteral("gsettings")).toObject();
    // This is where the keyfile back end looks below XDG_CONFIG_HOME, which is set to the run's
    // config folder further down.
    if (!desktop.isEmpty())
        writeDesktopSettings(desktop, root.filePath(QStringLiteral("config/glib-2.0/settings")));
    for (const QJsonValue& value : probes.value(QStringLiteral("tones")).toArray()) {
        const QJsonObject tone = value.toObject();
        QFile file(root.filePath(tone.value(QStringLiteral("file")).toString()));
        const std::string wav = wavFile(sineTone(tone.value(QStringLiteral("seconds")).toDouble(), 44100, 2), 44100);
        if (!file.open(QIODevice::WriteOnly) || file.write(wav.data(), qint64(wav.size())) != qint64(wav.size()))
            throw std::runtime_error("cannot write " + file.fileName().toStdString());
    }
    for (const QJsonValue& value : probes.value(QStringLiteral("speech")).toArray()) {
        const QJsonObject speech = value.toObject();
        if (!test::speak(speech.value(QStringLiteral("text")).toString(),
                root.filePath(speech.value(QStringLiteral("file")).toString()), 60000))
            throw std::runtime_error(
                "espeak-ng cannot speak " + speech.value(QStringLiteral("file")).toString().toStdString());
    }

    QStringList arguments;
    // An "arguments" probe replaces the default command line entirely, even when its array is
    // empty. Without one, the program takes a snapshot to out.png and gets the command file if the
    // case has one.
    if (probes.contains(QStringLiteral("arguments"))) {
        for (const QJsonValue& argument : probes.value(QStringLiteral("arguments")).toArray())
            arguments.append(argument.toString().replace(QStringLiteral("$DIR"), dir));
    } else {
        arguments = {QStringLiteral("--snapshot"), QStringLiteral("out.png")};
        if (source.exists(QStringLiteral("commands.txt")))
            arguments.append(QStringLiteral("--script=commands.txt"));
    }

    // The program runs on a display of its own, bounded in time; stored keys go into a private keyring first.
    QStringList lines{QStringLiteral("set -e")};
    // Each member is an account name with its secret. printf %s adds no newline, which would
    // otherwise become part of the stored secret, and "set -e" stops the script before the program
    // starts if storing fails.
    const QJsonObject keys = probes.value(QStringLiteral("keys")).toObject();
    for (auto key = keys.begin(); key != keys.end(); ++key)
        lines.append(QStringLiteral("printf %s ") + quoted(key.value().toString())
            + QStringLiteral(" | secret-tool store --label=Kestrava xdg:schema app.kestrava.Kestrava account ")
            + quoted(key.key()));
    // xvfb-run -a looks for a free display number, so several cases can run at once. After 300
    // seconds timeout ends the program and exits with 124, which then becomes the status.
    lines.append(QStringLiteral("exec ")
        + shellLine(QStringList{QStringLiteral("xvfb-run"), QStringLiteral("-a"), QStringLiteral("-s"),
                        QStringLiteral("-screen 0 1920x1080x24 -nolisten tcp"), QStringLiteral("timeout"),
                        QStringLiteral("300"), qEnvironmentVariable("KESTRAVA_PROGRAM")}
            + arguments));
    const QString script = root.filePath(QStringLiteral(".run.sh"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0)
        throw std::runtime_error("cannot write the run script");
    // Closing flushes the script to disk before the shell reads it.
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited platform or display would draw the program away from the display that xvfb-run
    // gives it.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    if (!desktop.isEmpty())
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    // The browser engine's own error lines (its graphics process complains when the machine is busy) are not the
    // program's output: only fatal ones reach standard error.
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--log-level=3"));
    if (environment.value(QStringLiteral("LC_ALL")).isEmpty())
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Applied last, so a case can override the variables set above.
    const QJsonObject extra = probes.value(QStringLiteral("environment")).toObject();
    for (auto entry = extra.begin(); entry != extra.end(); ++entry)
        environment.insert(entry.key(), entry.value().toString().replace(QStringLiteral("$DIR"), dir));

    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessEnvironment(environment);
    QStringList command{QStringLiteral("/bin/sh"), script};
    // The wrapper named by the variable goes in front and receives the shell and the script as its
    // arguments.
    if (!keys.isEmpty())
        command.prepend(qEnvironmentVariable("KESTRAVA_WITH_KEYRING"));
    // start() takes the list by reference, so it sees it without the program name whichever
    // argument is evaluated first.
    process.start(command.takeFirst(), command);
    // The 360 seconds here are longer than the script's own 300, so normally timeout acts first
    // and this is the fallback.
    if (!process.waitForStarted(10000) || !process.waitForFinished(360000)) {
        process.kill();
        process.waitForFinished();
        throw std::runtime_error("the program did not end");
    }
    // A process ended by a signal has no exit code of its own and is recorded as -1.
    status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    out = process.readAllStandardOutput();
    err = process.readAllStandardError();
}

} // namespace kestrava::test
