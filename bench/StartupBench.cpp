// Cold start of the program's windows as a user who has finished the first-run setup meets them, on both roads: to
// the first paint of the welcome window, and to the first paint of the editor window on the sample project (its
// recording and narration from the build's resource files) with its page loaded, each against a bare Qt Widgets
// window of the editor's size started in the same run, the median of five starts; then the idle memory of each
// (proportional set size of the program and all its processes, the browser engine's included). Run on a display:
// `ninja startup_bench` (a virtual one of its own). The measured roles are this program itself, started with
// "--welcome", "--editor" or "--bare".

#include "app/WindowsRoad.h"
#include "editor/VudovaModel.h"
#include "shell/FirstLaunch.h"
#include "shell/MorvaneApp.h"
#include "shell/VudovaView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kestrava;

namespace {

// Calls `painted` once, after the first paint in `window`: of the window itself or of a view in it (opaque views
// that cover a window leave the window itself unpainted).
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget& window, std::function<void()> painted)
        : window_(&window)
        , painted_(std::move(painted))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (event->type() == QEvent::Paint && painted_ && widget && widget->window() == window_) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(painted_, {}));
        }
        return false;
    }

private:
    const QWidget* window_;
    std::function<void()> painted_;
};

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int editor(int argc, char** argv)
{
    std::unique_ptr<FirstPaint> watch;
    return WindowsRoad::run(argc, argv, [&watch](MorvaneApp& app) {
        auto ready = std::make_shared<int>(0);
        const auto step = [ready] {
            if (++*ready == 2)
                say("ready");
        };
        VudovaModel& model = app.model();
        const auto loaded = [&model] { return model.loadState().kind == PageLoadState::Kind::loaded; };
        if (loaded())
            step();
        else
            QObject::connect(
                &model, &VudovaModel::notified, &app, [loaded, step, done = std::make_shared<bool>(false)] {
                    if (!*done && loaded()) {
                        *done = true;
                        step();
                    }
                });
        watch = std::make_unique<FirstPaint>(app.editor(), step);
    });
}

int welcome(int argc, char** argv)
{
    std::unique_ptr<FirstPaint> watch;
    return WindowsRoad::run(argc, argv, [&watch](MorvaneApp& app) {
        QWidget* window = app.window(WindowID::welcome);
        if (!window) {
            std::fputs("The welcome window did not open.\n", stderr);
            QCoreApplication::exit(1);
            return;
        }
        watch = std::make_unique<FirstPaint>(*window, [] { say("ready"); });
    });
}

int bare(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(VudovaView::defaultSize);
    const FirstPaint watch(window, [] {
        say("ready");
        QCoreApplication::exit(0);
    });
    window.show();
    return QApplication::exec();
}

// Proportional set size in bytes of `pid` and every process below it.
qint64 treeMemory(qint64 pid)
{
    qint64 total = 0;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly))
        for (const QByteArray& line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').front().toLongLong() * 1024;
    for (const QString& task :
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray& child : children.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    total += treeMemory(child.trimmed().toLongLong());
    }
    return total;
}

struct Start {
    double seconds = 0;
    qint64 memory = 0;
};

// One start of `role` in fresh settings and cache folders, the first-run setup done and the welcome window shown at
// start or not: seconds until it says it is ready and its memory after `idle` seconds of rest.
std::optional<Start> start(const QString& role, bool chooser, int idle)
{
    QTemporaryDir home;
    {
        QSettings settings(home.filePath(QStringLiteral("Kestrava/Kestrava.conf")), QSettings::IniFormat);
        settings.setValue(FirstLaunch::completedKey, true);
        settings.setValue(FirstLaunch::chooserKey, chooser);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromUtf8(folder), home.path());
    if (!environment.contains(QStringLiteral("KESTRAVA_RESOURCES")))
        environment.insert(QStringLiteral("KESTRAVA_RESOURCES"), QStringLiteral(KESTRAVA_BENCH_RESOURCES));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {role});
    while (!process.canReadLine())
        if (!process.waitForReadyRead(60000))
            return std::nullopt;
    Start result{double(timer.nsecsElapsed()) / 1e9, 0};
    if (idle > 0) {
        QThread::sleep(idle);
        result.memory = treeMemory(process.processId());
        ::kill(pid_t(process.processId()), SIGTERM);
    }
    if (!process.waitForFinished(60000))
        process.kill();
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int drive(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    constexpr int rounds = 5;
    std::vector<double> editorSeconds, welcomeSeconds, bareSeconds, editorMemory, welcomeMemory;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<Start> plain = start(QStringLiteral("--bare"), false, 0);
        const std::optional<Start> chooser = start(QStringLiteral("--welcome"), true, 3);
        const std::optional<Start> full = start(QStringLiteral("--editor"), false, 3);
        if (!plain || !chooser || !full) {
            std::fputs("A start did not get ready within a minute.\n", stderr);
            return 1;
        }
        bareSeconds.push_back(plain->seconds);
        welcomeSeconds.push_back(chooser->seconds);
        editorSeconds.push_back(full->seconds);
        welcomeMemory.push_back(double(chooser->memory) / 1e6);
        editorMemory.push_back(double(full->memory) / 1e6);
        std::printf("round %d: welcome %.3f s, editor %.3f s, bare window %.3f s; memory welcome %.0f MB, editor %.0f "
                    "MB\n",
            round + 1, chooser->seconds, full->seconds, plain->seconds, welcomeMemory.back(), editorMemory.back());
    }
    const double bareMedian = median(bareSeconds);
    const double welcomeMedian = median(welcomeSeconds);
    const double editorMedian = median(editorSeconds);
    std::printf("bare Qt Widgets window: %.3f s\n", bareMedian);
    std::printf("cold start to the painted welcome window: %.3f s, %.1f times the bare window's\n", welcomeMedian,
        welcomeMedian / bareMedian);
    std::printf("cold start to the painted editor on the sample project, its page loaded: %.3f s (goal under 1.5 s), "
                "%.1f times the bare window's\n",
        editorMedian, editorMedian / bareMedian);
    std::printf("idle memory with its processes (PSS): welcome window %.0f MB, editor %.0f MB (goal under 600 MB)\n",
        median(welcomeMemory), median(editorMemory));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QString role = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (role == u"--editor")
        return editor(argc, argv);
    if (role == u"--welcome")
        return welcome(argc, argv);
    if (role == u"--bare")
        return bare(argc, argv);
    return drive(argc, argv);
}
