#include "DesktopTestWindow.h"

#include <QProcessEnvironment>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace kestrava::test {

DesktopTestWindow::DesktopTestWindow(const QString& title, QSize size)
    : c_(xcb_connect(nullptr, nullptr))
{
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process_.setProcessEnvironment(environment);
    process_.start(qEnvironmentVariable("KESTRAVA_TEST_WINDOW"),
        {title, QString::number(size.width()), QString::number(size.height())});
    while (id_ == 0 && process_.waitForReadyRead(10000)) {
        if (process_.canReadLine())
            id_ = process_.readLine().trimmed().toUInt();
    }
}

DesktopTestWindow::~DesktopTestWindow()
{
    close();
    xcb_disconnect(c_);
}

std::optional<DesktopWindow> DesktopTestWindow::listed() const
{
    for (const DesktopWindow& window : listDesktopWindows()) {
        if (window.id == id_)
            return window;
    }
    return std::nullopt;
}

void DesktopTestWindow::movePointer(int x, int y)
{
    xcb_test_fake_input(
        c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    sync();
}

void DesktopTestWindow::click()
{
    xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void DesktopTestWindow::focus()
{
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, id_, XCB_CURRENT_TIME);
    sync();
}

void DesktopTestWindow::moveTo(int x, int y)
{
    const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
    xcb_configure_window(c_, id_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    sync();
}

void DesktopTestWindow::close()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished(5000);
}

void DesktopTestWindow::sync()
{
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

} // namespace kestrava::test
