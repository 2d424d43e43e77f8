#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kestrava::test {

class LoopbackFakes;

// One e2e case: its folder under cases/ and what one run of the program under Xvfb gave.
struct CaseRun {
    // cases/NAME: commands.txt (the command file, optional), expected.txt (standard output) and probes.json.
    QString folder;
    QJsonObject probes;
    // The run's own folder, its current directory; "$DIR" in texts of the case.
    QString dir;
    // The loopback site's origin; "$SITE" in the command file and in the golden output.
    QString site;
    int status = -1;
    QByteArray out;
    QByteArray err;

    // Copies the case's files into `dir`, starts the fakes it names and runs the program there.
    void run(const LoopbackFakes& fakes);

    // `text` with the run folder written as "$DIR", the site's origin as "$SITE" and every UUID as "$ID".
    QString masked(const QString& text) const;
    // A path of the case's texts with "$DIR" put back.
    QString path(const QString& relative) const;
};

} // namespace kestrava::test
