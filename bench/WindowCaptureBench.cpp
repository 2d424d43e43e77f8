// Frames per second that a window stream records of another application's window, at three sizes, against the
// goal of 60 a second. Needs an X11 display large enough for the biggest window and the test window program:
//   xvfb-run -a -s "-screen 0 3840x2160x24" window_capture_bench build/tests/support/kestrava_test_window

#include "platform/media/MediaInfo.h"
#include "platform/screen/WindowStream.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace kestrava;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_capture_bench PATH-OF-kestrava_test_window\n");
        return 2;
    }
    const QTemporaryDir folder;
    for (const QSize size : {QSize(640, 360), QSize(1920, 1080), QSize(3840, 2160)}) {
        QProcess window;
        window.start(QString::fromLocal8Bit(argv[1]),
            {QStringLiteral("Bench"), QString::number(size.width()), QString::number(size.height())});
        uint32_t id = 0;
        while (id == 0 && window.waitForReadyRead(10000))
            id = window.readLine().trimmed().toUInt();
        if (id == 0) {
            std::fprintf(stderr, "the test window did not open\n");
            return 1;
        }
        const QString movie = QDir(folder.path()).filePath(QStringLiteral("bench.mp4"));
        QFile::remove(movie);
        {
            WindowStream stream(id, movie, {size, 60}, {});
            std::this_thread::sleep_for(std::chrono::seconds(3));
            stream.stop();
        }
        window.kill();
        window.waitForFinished();
        const MediaInfo info = probeMedia(movie);
        const double rate = info.video ? static_cast<double>(info.video->frameCount) / info.video->duration : 0;
        std::printf("%dx%d: recorded %.1f frames/s, ratio to the goal of 60: %.2f\n", size.width(), size.height(),
            rate, rate / 60);
        std::fflush(stdout);
    }
    return 0;
}
