#include "ProgramRun.h"
#include "platform/media/AudioReader.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaInfo.h"
#include "support/EndedProcess.h"
#include "support/NonUtf8Folder.h"
#include "support/TempDir.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <vector>

using namespace kestrava;
using test::endedProcess;
using test::ProgramRun;

namespace {

// Share of sampled pixels that differ clearly between two pictures of one size.
double changed(const QImage& a, const QImage& b)
{
    int differing = 0, total = 0;
    for (int y = 0; y < a.height(); y += 12)
        for (int x = 0; x < a.width(); x += 12, ++total) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60)
                ++differing;
        }
    return static_cast<double>(differing) / total;
}

// Root mean square of the first channel between two times.
double loudness(const QString& path, double from, double to)
{
    AudioReader reader(path, AudioFormat{44100, 1});
    reader.seek(from);
    const PcmBuffer pcm = reader.read(static_cast<int64_t>((to - from) * 44100));
    double sum = 0;
    for (int64_t i = 0; i < pcm.frames(); ++i)
        sum += pcm.sample(i, 0) * pcm.sample(i, 0);
    return pcm.frames() > 0 ? std::sqrt(sum / static_cast<double>(pcm.frames())) : 0;
}

// The children of `parent` that are still running (not ended and waiting to be reaped).
QStringList runningChildren(qint64 parent)
{
    QStringList children;
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + name + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (name) state parent …
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
        if (fields.size() > 1 && fields[0] != "Z" && fields[1].toLongLong() == parent)
            children << name;
    }
    return children;
}

// One run of the program with standard error on a pseudo-terminal, which is also its controlling terminal (so
// that Ctrl+C typed there interrupts it), and standard output on a pipe.
struct TerminalRun {
    int status = -1;
    QByteArray terminal;
    QByteArray out;
};

// Runs $KESTRAVA_PROGRAM so; types Ctrl+C once the terminal shows `interruptAt`, when given.
TerminalRun runOnTerminal(const QStringList& arguments, const QProcessEnvironment& environment, const QString& folder,
    const QByteArray& interruptAt = {})
{
    std::vector<QByteArray> texts{qEnvironmentVariable("KESTRAVA_PROGRAM").toLocal8Bit()};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variables;
    for (const QString& variable : environment.toStringList())
        variables.push_back(variable.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const QByteArray where = folder.toLocal8Bit();

    TerminalRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    int terminal = -1;
    winsize size{24, 100, 0, 0};
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (::chdir(where.constData()) == 0)
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (child < 0) {
        ::close(out[0]);
        return run;
    }
    QElapsedTimer waited;
    waited.start();
    bool interrupted = interruptAt.isEmpty();
    pollfd ends[2] = {{terminal, POLLIN, 0}, {out[0], POLLIN, 0}};
    QByteArray* into[2] = {&run.terminal, &run.out};
    int open = 2;
    while (open > 0 && waited.elapsed() < 240000) {
        if (::poll(ends, 2, 100) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || !(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t read = ::read(ends[i].fd, buffer, sizeof buffer);
            if (read > 0) {
                into[i]->append(buffer, read);
                continue;
            }
            // The terminal reports EIO once the program and its children have closed it.
            ::close(ends[i].fd);
            ends[i].fd = -1;
            --open;
        }
        if (!interrupted && run.terminal.contains(interruptAt)) {
            interrupted = ::write(terminal, "\x03", 1) == 1;
        }
    }
    for (const pollfd& end : ends)
        if (end.fd >= 0) {
            ::kill(child, SIGKILL);
            ::close(end.fd);
        }
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

class HeadlessExportE2E : public ::testing::Test {
protected:
    // The program's environment: a runtime and a cache folder of its own.
    QProcessEnvironment environment(bool withoutDisplay = false) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime());
        environment.insert("XDG_CACHE_HOME", folder.file("cache"));
        if (withoutDisplay) {
            environment.remove("QT_QPA_PLATFORM");
            environment.remove("DISPLAY");
            environment.remove("WAYLAND_DISPLAY");
        }
        return environment;
    }

    // Exports the sample into the temporary folder under `name`, with a scratch place of its own.
    ProgramRun exportAs(const QString& name, bool withoutDisplay)
    {
        return ProgramRun::of({"--export", name}, {}, environment(withoutDisplay), folder.path(), 240);
    }

    QString scratchBase() const { return folder.file("cache/kestrava"); }

    QStringList scratchFolders() const
    {
        return QDir(scratchBase()).entryList({"morvane-*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QString runtime() const
    {
        QDir(folder.path()).mkpath("cache");
        QDir(folder.path()).mkdir("runtime");
        QFile::setPermissions(folder.file("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder.file("runtime");
    }

    void expectNoScratchLeft() const
    {
        EXPECT_TRUE(QDir(folder.file("runtime")).entryList({"morvane-*"}, QDir::AllEntries).isEmpty());
        EXPECT_EQ(scratchFolders(), QStringList{});
    }

    test::TempDir folder;
};

} // namespace

TEST_F(HeadlessExportE2E, NarratedMp4WithoutADisplay)
{
    const ProgramRun run = exportAs("sample.mp4", true);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString movie = folder.file("sample.mp4");
    EXPECT_EQ(run.out, ("Exported " + movie + "\n").toUtf8());
    EXPECT_EQ(run.err.toStdString(), "") << "a successful export says nothing on standard error";
    expectNoScratchLeft();

    const MediaInfo info = probeMedia(movie);
    ASSERT_TRUE(info.video);
    EXPECT_EQ(info.video->size, QSize(1920, 1080));
    EXPECT_NEAR(info.video->frameRate, 60, 0.01);
    EXPECT_NEAR(info.video->duration, 15, 1.0 / 60);
    ASSERT_TRUE(info.audio);
    EXPECT_EQ(info.audioStreams, 1);

    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype avcC = bytes.indexOf("avcC");
    ASSERT_GE(avcC, 0);
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(avcC + 5)), 100) << "H.264 High";

    FrameReader reader(MediaFile{movie});
    const auto opening = reader.frame(1.0);
    const auto closing = reader.frame(14.0);
    ASSERT_TRUE(opening && closing);
    EXPECT_GT(changed(*opening, *closing), 0.02) << "the picture should change over the film";

    // The first narration line plays from 0.2 s.
    EXPECT_GT(loudness(movie, 0.4, 1.8), 0.01);
}

// On a terminal the phases and how far each has come are shown on standard error, redrawn on one line that is
// cleared at the end; the result line on standard output stays as it is. (In a pipe standard error stays empty:
// NarratedMp4WithoutADisplay.)
TEST_F(HeadlessExportE2E, ShowsProgressOnATerminal)
{
    const TerminalRun run = runOnTerminal({"--export", "sample.mp4"}, environment(true), folder.path());
    ASSERT_EQ(run.status, 0) << run.terminal.toStdString();
    EXPECT_EQ(run.out, ("Exported " + folder.file("sample.mp4") + "\n").toUtf8());
    const QByteArray redraw = "\r\x1b[K";
    const qsizetype recording = run.terminal.indexOf(redraw + "Recording the page: 0.0 s of 15.0 s");
    const qsizetype recorded = run.terminal.indexOf(redraw + "Recording the page: 15.0 s of 15.0 s");
    const qsizetype composing = run.terminal.indexOf(redraw + "Composing and encoding: 0%");
    const qsizetype halfway = run.terminal.indexOf(redraw + "Composing and encoding: 50%");
    const qsizetype writing = run.terminal.indexOf(redraw + "Writing the movie…");
    EXPECT_GE(recording, 0) << run.terminal.toStdString();
    EXPECT_GT(recorded, recording);
    EXPECT_GT(composing, recorded);
    EXPECT_GT(halfway, composing);
    EXPECT_GT(writing, halfway);
    EXPECT_TRUE(run.terminal.endsWith(redraw)) << "the progress line is taken off at the end";
    EXPECT_FALSE(run.terminal.contains('\n')) << "one line, redrawn in place: " << run.terminal.toStdString();
    expectNoScratchLeft();
}

// Ctrl+C typed on the terminal cancels the export: the progress line gives way to the failure line.
TEST_F(HeadlessExportE2E, CtrlCOnTheTerminalCancels)
{
    const TerminalRun run
        = runOnTerminal({"--export", "sample.mp4"}, environment(true), folder.path(), "Composing and encoding: 1");
    EXPECT_EQ(run.status, 1) << run.terminal.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.terminal.contains("\r\x1b[KExport failed: The export was cancelled.\r\n"))
        << run.terminal.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    expectNoScratchLeft();
}

TEST_F(HeadlessExportE2E, GifByAnyCaseOfItsExtension)
{
    const ProgramRun run = exportAs("sample.GIF", false);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString movie = folder.file("sample.GIF");
    EXPECT_EQ(run.out, ("Exported " + movie + "\n").toUtf8());
    EXPECT_EQ(run.err.toStdString(), "") << "a successful export says nothing on standard error";
    expectNoScratchLeft();

    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("GIF89a"));
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(6)) | static_cast<unsigned char>(bytes.at(7)) << 8, 960);
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(8)) | static_cast<unsigned char>(bytes.at(9)) << 8, 540);
    const qsizetype loop = bytes.indexOf("NETSCAPE2.0");
    ASSERT_GE(loop, 0) << "the GIF should loop";
    EXPECT_EQ(bytes.mid(loop + 11, 4), QByteArray::fromHex("03010000")) << "looping for ever";
    EXPECT_GT(bytes.count(QByteArray::fromHex("0021f904")), 100) << "many frames";
}

// A signal ends the run like a failure: no output, no partial file, no scratch folder, and the folders of
// ended runs are gone too.
TEST_F(HeadlessExportE2E, ASignalEndsTheRunCleanlyAtAnyStage)
{
    const struct {
        int signal;
        const char* stage; // a scratch file of this prefix shows the stage is running
    } cases[] = {{SIGTERM, "raw-"}, {SIGINT, "export-picture-"}};
    for (const auto& c : cases) {
        const QString stale = scratchBase() + "/morvane-" + QString::number(endedProcess());
        ASSERT_TRUE(QDir().mkpath(stale));
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(folder.path());
        process.start(qEnvironmentVariable("KESTRAVA_PROGRAM"), {"--export", "sample.mp4"});
        ASSERT_TRUE(process.waitForStarted());
        const QString own = scratchBase() + "/morvane-" + QString::number(process.processId());
        QElapsedTimer waited;
        waited.start();
        while (QDir(own).entryList({QString::fromUtf8(c.stage) + "*"}, QDir::Files).isEmpty()
            && process.state() == QProcess::Running && waited.elapsed() < 180000)
            process.waitForFinished(20);
        ASSERT_EQ(process.state(), QProcess::Running) << c.stage << process.readAllStandardError().toStdString();
        EXPECT_FALSE(QFileInfo::exists(stale)) << c.stage;
        ::kill(static_cast<pid_t>(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(120000)) << c.stage;
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.stage;
        EXPECT_EQ(process.exitCode(), 1) << c.stage;
        EXPECT_TRUE(err.contains("Export failed: The export was cancelled.\n")) << c.stage << err.toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << c.stage;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{}) << c.stage;
        expectNoScratchLeft();
    }
}

// The web engine's helper processes serve the recording only: they are gone while the film is composed.
TEST_F(HeadlessExportE2E, ThePageHelpersEndBeforeTheFilmIsComposed)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(folder.path());
    process.start(qEnvironmentVariable("KESTRAVA_PROGRAM"), {"--export", "sample.mp4"});
    ASSERT_TRUE(process.waitForStarted());
    const qint64 pid = process.processId();
    const QString own = scratchBase() + "/morvane-" + QString::number(pid);
    QElapsedTimer waited;
    waited.start();
    while (runningChildren(pid).isEmpty() && process.state() == QProcess::Running && waited.elapsed() < 180000)
        process.waitForFinished(20);
    ASSERT_FALSE(runningChildren(pid).isEmpty()) << "the page is recorded with the engine's helpers";
    while (QDir(own).entryList({"export-picture-*"}, QDir::Files).isEmpty() && process.state() == QProcess::Running
        && waited.elapsed() < 180000)
        process.waitForFinished(20);
    ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    EXPECT_EQ(runningChildren(pid), QStringList{});
    ASSERT_TRUE(process.waitForFinished(180000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.file("sample.mp4")));
}

// The movie would go into a folder made up from the decoded name, beside the one named.
TEST_F(HeadlessExportE2E, ADestinationWhosePathDoesNotSurviveAsTextIsRefused)
{
    const test::NonUtf8Folder odd(folder);
    ASSERT_TRUE(odd.made);
    const ProgramRun run = ProgramRun::of({"--export", "movie.mp4"}, {}, environment(true), odd.link, 60);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
        "Export failed: The file’s path holds characters that can’t be read. Rename its folder or file and try "
        "again.\n");
    EXPECT_TRUE(QDir(odd.link).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(odd.bytes))) << "a folder made up from the decoded name";
}
