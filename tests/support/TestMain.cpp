#include <gtest/gtest.h>

#if KESTRAVA_TEST_APP == 2
#include <QApplication>
using TestApplication = QApplication;
#elif KESTRAVA_TEST_APP == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <unistd.h>

#ifdef KESTRAVA_SOFTWARE_DRIVER
#include <dlfcn.h>
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium refuses to start its sandbox as root; users never run as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#ifdef KESTRAVA_SOFTWARE_DRIVER
    // Mesa unloads its software driver with the last display it drove, and what the driver keeps for good would
    // then show at exit as a leak in an unknown module. Opened here once more, it stays loaded, and the leak check
    // finds the driver's own pointers to what it keeps.
    dlopen(KESTRAVA_SOFTWARE_DRIVER, RTLD_NOW | RTLD_NODELETE);
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
