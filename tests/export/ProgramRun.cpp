#include "ProgramRun.h"

#include <QProcess>

namespace kestrava::test {

ProgramRun ProgramRun::of(const QStringList& arguments, const QByteArray& input, const QProcessEnvironment& environment,
    const QString& folder, int timeoutSeconds)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(qEnvironmentVariable("KESTRAVA_PROGRAM"), arguments);
    ProgramRun run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace kestrava::test
