#include "snapshot/WindowSnapshot.h"

#include "base/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace kestrava::WindowSnapshot {

namespace {

using namespace std::chrono_literals;

// How long a picture waits for its window to be shown on the display.
constexpr auto exposureLimit = 2s;

// Waits, within a limit, until the window system shows the window, so that what the picture holds is what the
// display would show.
QCoro::Task<void> awaitExposure(QWidget& window)
{
    const auto deadline = std::chrono::steady_clock::now() + exposureLimit;
    while (window.windowHandle() && !window.windowHandle()->isExposed() && std::chrono::steady_clock::now() < deadline)
        co_await Clock::system().sleep(0.02, {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Replaces the file at `path` with the window's own drawing as PNG; false, and no file, when that fails.
QCoro::Task<bool> capture(QWidget& window, QString path)
{
    QFile::remove(path);
    co_await awaitExposure(window);
    const QPixmap picture = window.grab();
    if (picture.isNull() || !picture.save(path, "PNG")) {
        QFile::remove(path);
        co_return false;
    }
    co_return true;
}

} // namespace

QUrl besideOutput(const QUrl& output, const QString& suffix)
{
    const QFileInfo file(output.toLocalFile());
    return QUrl::fromLocalFile(QDir(file.absolutePath()).filePath(file.completeBaseName() + suffix));
}

QCoro::Task<bool> write(const QUrl& file)
{
    QWidget* main = vudovaWindow();
    if (!main) {
        std::fprintf(stderr, "Snapshot failed: no visible window (%d windows)\n",
            static_cast<int>(windowList().size()));
        std::fflush(stderr);
        co_return false;
    }
    for (const ListedWindow& listed : windowList()) {
        QWidget* extra = listed.widget;
        if (!extra || !extra->isVisible() || extra == main || (!isPopover(*extra) && extra != sheet(*main)))
            continue;
        const QString suffix = isPopover(*extra) ? QStringLiteral("-popover.png") : QStringLiteral("-sheet.png");
        co_await capture(*extra, besideOutput(file, suffix).toLocalFile());
    }
    co_return co_await capture(*main, file.toLocalFile());
}

} // namespace kestrava::WindowSnapshot
