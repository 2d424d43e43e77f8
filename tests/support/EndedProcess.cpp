#include "support/EndedProcess.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace kestrava::test {

qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    EXPECT_TRUE(process.waitForStarted());
    const qint64 pid = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    return pid;
}

} // namespace kestrava::test
