#include "platform/web/WebProcess.h"

#include <QApplication>

#include <gtest/gtest.h>

// The test main of suites that show web pages: the web engine must be readied, and the
// program's private scheme registered, before the application object exists.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kestrava::prepareWebProcess({QByteArrayLiteral("vudova")});
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
