#include "support/TestWindow.h"

namespace kestrava::test {

TestWindow::TestWindow(const QString& title, QSize size)
{
    const QString program = qEnvironmentVariable("KESTRAVA_TEST_WINDOW");
    if (program.isEmpty())
        return;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, {title, QString::number(size.width()), QString::number(size.height())});
    if (!process_.waitForStarted(5000))
        return;
    while (!process_.canReadLine() && process_.waitForReadyRead(5000)) { }
    bool ok = false;
    const uint32_t id = QString::fromLatin1(process_.readLine()).trimmed().toUInt(&ok);
    if (ok)
        id_ = id;
}

TestWindow::~TestWindow()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000))
        kill();
}

void TestWindow::kill()
{
    process_.kill();
    process_.waitForFinished(3000);
}

} // namespace kestrava::test
