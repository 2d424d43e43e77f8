#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kestrava::test {

// One finished run of the kestrava program ($KESTRAVA_PROGRAM).
struct ProgramRun {
    int status = -1;
    QByteArray out;
    QByteArray err;

    static ProgramRun of(const QStringList& arguments, const QByteArray& input = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(), const QString& folder = {},
        int timeoutSeconds = 60);
};

} // namespace kestrava::test
