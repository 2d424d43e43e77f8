#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace kestrava::bench {

// One run of `kestrava --export` as users start it, watched from outside: its wall time, its peak resident
// memory (megabytes of 10^6 bytes), alone and with the web engine's helper processes, and its resident memory while it
// records (the recording ends when its raw movie appears).
struct ProgramExport {
    double seconds = 0;
    double peakMegabytes = 0;
    // The most the process and its helpers (its children and theirs) held at once, sampled; pages shared between them
    // count in each.
    double peakWithHelpersMegabytes = 0;
    // The most helper processes running at once while the film was composed (its picture being written).
    int helpersWhileComposing = 0;
    // From the start to the raw movie's appearance.
    double recordingSeconds = 0;
    // Least-squares slope of resident memory over the recording, its first 5 s left out (the page loading).
    double growthPerSecond = 0;

    // Exports into `folder`/sample.mp4, with a runtime and cache folder of its own there. Throws when the
    // program cannot start or fails.
    static ProgramExport run(const QString& program, const QString& folder)
    {
        using Clock = std::chrono::steady_clock;
        const QString runtime = folder + QStringLiteral("/runtime");
        QDir(runtime).removeRecursively();
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        std::vector<std::string> variables{
            "XDG_RUNTIME_DIR=" + runtime.toStdString(), "XDG_CACHE_HOME=" + runtime.toStdString()};
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry(*variable);
            if (!entry.starts_with("XDG_RUNTIME_DIR=") && !entry.starts_with("XDG_CACHE_HOME="))
                variables.push_back(entry);
        }
        std::vector<char*> environment;
        for (std::string& entry : variables)
            environment.push_back(entry.data());
        environment.push_back(nullptr);
        std::string path = program.toStdString();
        std::string flag = "--export";
        std::string output = (folder + QStringLiteral("/sample.mp4")).toStdString();
        QFile::remove(QString::fromStdString(output));
        char* arguments[] = {path.data(), flag.data(), output.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

        const auto start = Clock::now();
        pid_t child = 0;
        const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error("cannot start " + path);

        const auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
        std::vector<std::pair<double, double>> resident; // seconds, megabytes
        ProgramExport result;
        result.recordingSeconds = -1;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            const double now = since();
            // The peak is read from the process itself: the kernel's account of a child spawned without a copy of
            // this process starts from this process's own peak.
            const auto [current, peak] = memoryOf(child);
            resident.emplace_back(now, current);
            result.peakMegabytes = std::max(result.peakMegabytes, peak);
            const std::vector<pid_t> helpers = descendantsOf(child);
            double withHelpers = current;
            for (const pid_t helper : helpers)
                withHelpers += memoryOf(helper).first;
            result.peakWithHelpersMegabytes = std::max(result.peakWithHelpersMegabytes, withHelpers);
            if (result.recordingSeconds < 0 && scratchExists(runtime, QStringLiteral("raw-*.mp4")))
                result.recordingSeconds = now;
            if (scratchExists(runtime, QStringLiteral("export-picture-*")))
                result.helpersWhileComposing = std::max(result.helpersWhileComposing, static_cast<int>(helpers.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        result.seconds = since();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("kestrava --export failed");
        result.growthPerSecond = slope(resident, 5, result.recordingSeconds);
        QDir(runtime).removeRecursively();
        return result;
    }

private:
    // Resident and peak resident megabytes of a running process.
    static std::pair<double, double> memoryOf(pid_t process)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process));
        if (!status.open(QIODevice::ReadOnly))
            return {0, 0};
        double current = 0, peak = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            const double megabytes = line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024 / 1e6;
            if (line.startsWith("VmRSS:"))
                current = megabytes;
            else if (line.startsWith("VmHWM:"))
                peak = megabytes;
        }
        return {current, peak};
    }

    // The running processes that `parent` started, and those that they started, and so on.
    static std::vector<pid_t> descendantsOf(pid_t parent)
    {
        std::vector<pid_t> found;
        for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(QStringLiteral("/proc/") + name + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            // pid (name) state parent …
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
            if (fields.size() > 1 && fields[0] != "Z" && fields[1].toInt() == parent)
                found.push_back(name.toInt());
        }
        for (size_t i = 0, direct = found.size(); i < direct; ++i)
            for (const pid_t grandchild : descendantsOf(found[i]))
                found.push_back(grandchild);
        return found;
    }

    // Whether a file matching `pattern` is in the run's scratch folder: the raw movie appears once it is complete, the
    // export's picture file while the film is composed.
    static bool scratchExists(const QString& runtime, const QString& pattern)
    {
        for (const QFileInfo& scratch : QDir(runtime + QStringLiteral("/kestrava")).entryInfoList({"morvane-*"}))
            if (!QDir(scratch.filePath()).entryList({pattern}, QDir::Files).isEmpty())
                return true;
        return false;
    }

    static double slope(const std::vector<std::pair<double, double>>& samples, double from, double to)
    {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& [x, y] : samples) {
            if (x < from || x > to || y <= 0)
                continue;
            n += 1;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double spread = n * sxx - sx * sx;
        return n > 2 && spread > 0 ? (n * sxy - sx * sy) / spread : 0;
    }
};

} // namespace kestrava::bench
