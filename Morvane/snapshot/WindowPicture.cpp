#include "snapshot/WindowSnapshot.h"

#include "base/Clock.h"
#include "shell/kit/PendingPicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace kestrava::WindowSnapshot {

namespace {

using namespace std::chrono_literals;

// How long a picture waits for its window to be shown on the display.
constexpr auto exposureLimit = 2s;
// How long a picture waits for the pictures its window draws off the main thread; on a loaded machine they come
// seconds late.
constexpr auto drawingLimit = 20s;

// Waits, within a limit, until the window system shows the window, so that what the picture holds is what the
// display would show.
QCoro::Task<void> awaitExposure(QPointer<QWidget> window)
{
    const auto deadline = std::chrono::steady_clock::now() + exposureLimit;
    while (window && window->windowHandle() && !window->windowHandle()->isExposed()
        && std::chrono::steady_clock::now() < deadline)
        co_await Clock::system().sleep(0.02, {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Replaces the file at `path` with the window's own drawing as PNG; false, and no file, when that fails or the
// window goes meanwhile.
QCoro::Task<bool> capture(QPointer<QWidget> window, QString path)
{
    QFile::remove(path);
    co_await settled(window);
    co_await awaitExposure(window);
    const QPixmap picture = window ? window->grab() : QPixmap();
    if (picture.isNull() || !picture.save(path, "PNG")) {
        QFile::remove(path);
        co_return false;
    }
    co_return true;
}

} // namespace

QCoro::Task<void> settled(QWidget* view)
{
    const QPointer<QWidget> window = view;
    const auto deadline = std::chrono::steady_clock::now() + drawingLimit;
    while (window && PendingPicture::anyIn(*window) && std::chrono::steady_clock::now() < deadline)
        co_await Clock::system().sleep(0.02, {});
}

QUrl besideOutput(const QUrl& output, const QString& suffix)
{
    const QFileInfo file(output.toLocalFile());
    return QUrl::fromLocalFile(QDir(file.absolutePath()).filePath(file.completeBaseName() + suffix));
}

QCoro::Task<bool> write(const QUrl& file)
{
    const QPointer<QWidget> main = vudovaWindow();
    if (!main) {
        std::fprintf(stderr, "Snapshot failed: no visible window (%d windows)\n",
            static_cast<int>(windowList().size()));
        std::fflush(stderr);
        co_return false;
    }
    // Each picture waits for its window's drawing, so windows may close before their turn.
    std::vector<QPointer<QWidget>> extras;
    for (const ListedWindow& listed : windowList())
        extras.emplace_back(listed.widget);
    for (const QPointer<QWidget>& extra : extras) {
        if (!extra || !main || !extra->isVisible() || extra == main || (!isPopover(*extra) && extra != sheet(*main)))
            continue;
        const QString suffix = isPopover(*extra) ? QStringLiteral("-popover.png") : QStringLiteral("-sheet.png");
        co_await capture(extra, besideOutput(file, suffix).toLocalFile());
    }
    co_return co_await capture(main, file.toLocalFile());
}

} // namespace kestrava::WindowSnapshot
