// Cold start of the program's windows: from starting the process to the first paint of the editor window with the
// sample project's page loaded, against a bare Qt Widgets window of the same size started in the same run, each the
// median of five starts; then the idle memory of the editor (proportional set size of the program and all its
// processes, the browser engine's included). Run on a display: `ninja startup_bench` (a virtual one of its own).
// The two measured roles are this program itself, started with "--editor" or "--bare".

#include "app/WindowsRoad.h"
#include "editor/VudovaModel.h"
#include "shell/MorvaneApp.h"
#include "shell/VudovaView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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

// Calls `painted` once, after the first paint of `window`.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget& window, std::function<void()> painted)
        : painted_(std::move(painted))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && painted_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(painted_, {}));
        }
        return false;
    }

private:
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

// One start of `role` in fresh settings and cache folders: seconds until it says it is ready and, for the editor,
// its memory after `idle` seconds of rest.
std::optional<Start> start(const QString& role, int idle)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromUtf8(folder), home.path());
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
    std::vector<double> editorSeconds, bareSeconds, memory;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<Start> plain = start(QStringLiteral("--bare"), 0);
        const std::optional<Start> full = start(QStringLiteral("--editor"), 3);
        if (!plain || !full) {
            std::fputs("A start did not get ready within a minute.\n", stderr);
            return 1;
        }
        bareSeconds.push_back(plain->seconds);
        editorSeconds.push_back(full->seconds);
        memory.push_back(double(full->memory) / 1e6);
        std::printf("round %d: editor %.3f s, bare window %.3f s, editor memory %.0f MB\n", round + 1, full->seconds,
            plain->seconds, memory.back());
    }
    const double editorMedian = median(editorSeconds);
    const double bareMedian = median(bareSeconds);
    std::printf("cold start to the painted editor with the page loaded: %.3f s (goal under 1.5 s)\n", editorMedian);
    std::printf(
        "bare Qt Widgets window: %.3f s; the editor takes %.1f times as long\n", bareMedian, editorMedian / bareMedian);
    std::printf("idle memory of the editor and its processes (PSS): %.0f MB (goal under 600 MB)\n", median(memory));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QString role = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (role == u"--editor")
        return editor(argc, argv);
    if (role == u"--bare")
        return bare(argc, argv);
    return drive(argc, argv);
}
